#pragma once

// Structure-aware mutation of plug-in state blocks: the envelope (magic, length,
// text, terminating zero) is taken apart, the XML text changes an attribute
// value, an element or a piece of markup at a time, and the envelope is written
// back, mostly with the length that fits and sometimes with one that disagrees.
// The scale and mapping texts of a "TUNING" element change a line at a time
// (TuningTextMutation.h). A share of inputs gets plain byte mutation so a broken
// envelope is still tried.

#include <cctype>
#include <string>
#include <vector>

#include "engine/ParameterInfo.h"
#include "MutationKit.h"
#include "TuningTextMutation.h"

namespace korvane::fuzz
{

namespace state
{
    constexpr char magic[4] = { 'V', 'C', '2', '!' };

    struct Span
    {
        std::size_t begin, end;
    };

    /** The elements of the text, each from its '<' to the end of its closing tag
        (or of its start tag when none follows). */
    inline std::vector<Span> findElements (const std::string& text)
    {
        std::vector<Span> spans;

        for (std::size_t at = text.find ('<'); at != std::string::npos; at = text.find ('<', at + 1))
        {
            std::size_t nameEnd = at + 1;

            while (nameEnd < text.size() && std::isalnum ((unsigned char) text[nameEnd]))
                ++nameEnd;

            const auto close = text.find ('>', nameEnd);

            if (nameEnd == at + 1 || close == std::string::npos)
                continue;

            std::size_t end = close + 1;

            if (text[close - 1] != '/')
            {
                const auto closing = text.find ("</" + text.substr (at + 1, nameEnd - at - 1) + ">", close);

                if (closing != std::string::npos)
                    end = text.find ('>', closing) + 1;
            }

            spans.push_back ({ at, end });
        }

        return spans;
    }

    struct Attribute
    {
        std::string name;
        Span value; // between the quotes
    };

    inline std::vector<Attribute> findAttributes (const std::string& text)
    {
        std::vector<Attribute> attributes;

        for (std::size_t at = text.find ("=\""); at != std::string::npos; at = text.find ("=\"", at + 1))
        {
            const auto close = text.find ('"', at + 2);

            if (close == std::string::npos)
                break;

            std::size_t nameBegin = at;

            while (nameBegin > 0 && std::isalnum ((unsigned char) text[nameBegin - 1]))
                --nameBegin;

            attributes.push_back ({ text.substr (nameBegin, at - nameBegin), { at + 2, close } });
            at = close;
        }

        return attributes;
    }

    /** Decimal text as a reader that works like atoi meets it: plain, signed,
        padded, with trailing junk, too long for 32 bits, or no digits at all. */
    inline std::string integerText (Random& random, std::int32_t maximum)
    {
        const auto number = std::to_string (edgeInteger (random, maximum));

        static const char* const spaces[] = { " ", "\t", "&#10;", "&#11;", "&#12;", "&#13;", "  \t" };
        static const char* const signs[] = { "+-1", "-+1", "--1", "-", "+", "00000000000000000042" };

        switch (random.below (10))
        {
            case 0:  return random.pick (spaces) + number;
            case 1:  return "+" + number;
            case 2:  return number + (random.chance (50) ? "abc" : " 5");
            case 3:  return random.chance (50) ? "99999999999999999999" : "-2147483649";
            case 4:  return random.chance (50) ? "" : "x";
            case 5:  return "0x1F";
            case 6:  return random.pick (signs);
            default: return number;
        }
    }

    /** Text with what an XML reader must decode: references of every kind, well
        formed or not, and multi-byte or malformed UTF-8. */
    inline std::string nameText (Random& random)
    {
        static const char* const pieces[] = { "Bass", "&amp;", "&lt;", "&quot;", "&#65;", "&#x42;", "&#0;", "&#xD800;",
                                              "&#x110000;", "&#x41", "&unknown;", "&", "\xc3\xa9", "\xf0\x9f\x8e\xb9",
                                              "\xff", "\xc3", "'", "\t", "]]>" };
        std::string text;

        for (auto n = random.below (random.chance (10) ? 200 : 6); n > 0; --n)
            text += random.pick (pieces);

        return text;
    }

    inline std::string parameterId (Random& random)
    {
        std::string id = parameterTable[random.below (numParameters)].id;

        if (random.chance (20))
        {
            switch (random.below (3))
            {
                case 0:  id[0] = (char) std::toupper ((unsigned char) id[0]); break;
                case 1:  id += " "; break;
                default: id.pop_back(); break;
            }
        }

        return id;
    }

    /** A value for the attribute called name, on and beyond the edges of its field. */
    inline std::string attributeValue (Random& random, const std::string& name)
    {
        if (name == "NUMBERBNK")  return integerText (random, 7);
        if (name == "NUMBER")     return integerText (random, 127);
        if (name == "ID")         return parameterId (random);
        if (name == "NAME")       return nameText (random);
        if (name == "ValueMidi")  return integerText (random, parameterTable[random.below (numParameters)].maxValue);

        return random.chance (50) ? integerText (random, 127) : nameText (random);
    }

    inline bool isTuningText (const std::string& name) { return name == "SCL" || name == "KBM"; }

    /** An attribute to change; the tuning's texts, two among some eighty, get a fair share. */
    inline const Attribute& pickAttribute (Random& random, const std::vector<Attribute>& attributes)
    {
        if (random.chance (30))
        {
            std::vector<const Attribute*> texts;

            for (const auto& a : attributes)
                if (isTuningText (a.name))
                    texts.push_back (&a);

            if (! texts.empty())
                return *texts[random.below (texts.size())];
        }

        return attributes[random.below (attributes.size())];
    }

    /** A new value for an attribute: its bytes mutated by libFuzzer, a tuning text
        changed a line at a time, or a value made for its name. */
    inline std::string changedValue (Random& random, const std::string& name, const std::string& value)
    {
        if (random.chance (25))
            return mutateFieldBytes (value);

        if (isTuningText (name) && random.chance (90))
            return tuning::mutateTuningText (random, value, "&#10;", name == "KBM");

        return attributeValue (random, name);
    }

    inline std::string newElement (Random& random)
    {
        switch (random.below (5))
        {
            case 0:  return "<BANK NUMBERBNK=\"" + integerText (random, 7) + "\"/>";
            case 1:  return "<PROGRAM NAME=\"" + nameText (random) + "\" NUMBER=\"" + integerText (random, 127) + "\"/>";
            case 2:  return "<PARAM ID=\"" + parameterId (random) + "\">x</PARAM>";
            case 3:  return "<TUNING SCL=\"" + tuning::joinLines (tuning::freshScale (random), "&#10;") + "\" KBM=\""
                          + (random.chance (50) ? "" : tuning::joinLines (tuning::freshMapping (random), "&#10;")) + "\"/>";
            default: return "<PARAM NUM=\"0\" ID=\"" + parameterId (random) + "\" ValueMidi=\""
                          + integerText (random, 127) + "\" ValueFloat=\"0.5\">Volume</PARAM>";
        }
    }

    /** Markup beside the elements: comments, character data, processing
        instructions, a document type, references, stray text and nesting. */
    inline std::string markup (Random& random)
    {
        static const char* const pieces[] = {
            "<!-- note -->", "<![CDATA[<PARAM ID=\"glide\" ValueMidi=\"9\"/>]]>", "<?pi data?>",
            "<!DOCTYPE PRESET>", "<!DOCTYPE PRESET [<!ENTITY e \"x\">]>", "&amp;", "&#x41;", "&e;", " ", "\n", "text",
            "<PARAM><PARAM ID=\"glide\" ValueMidi=\"1\"/></PARAM>", "</PRESET>", "<PRESET>", "<BANK NUMBERBNK='3'/>",
            "<BANK NUMBERBNK=\"1\" NUMBERBNK=\"2\"/>", "\xef\xbb\xbf", "<", ">", "\"", "<a:b c=\"d\"/>",
        };
        return random.pick (pieces);
    }

    /** One change to the XML text. */
    inline void mutateText (Random& random, std::string& text, std::size_t maxLength)
    {
        const auto elements = findElements (text);
        const auto attributes = findAttributes (text);

        switch (random.below (11))
        {
            case 0: case 1: case 2: case 3: // an attribute's value
                if (! attributes.empty())
                {
                    const auto& a = pickAttribute (random, attributes);
                    const auto length = a.value.end - a.value.begin;
                    text.replace (a.value.begin, length, changedValue (random, a.name, text.substr (a.value.begin, length)));
                    return;
                }
                break;

            case 4: // an element removed, or repeated after itself or elsewhere
                if (! elements.empty())
                {
                    const auto& e = elements[random.below (elements.size())];
                    const auto copy = text.substr (e.begin, e.end - e.begin);

                    if (random.chance (40))
                        text.erase (e.begin, e.end - e.begin);
                    else
                        text.insert (random.chance (50) ? e.end : elements[random.below (elements.size())].begin, copy);
                    return;
                }
                break;

            case 5: // a new element before another one
                if (! elements.empty())
                {
                    text.insert (elements[random.below (elements.size())].begin, newElement (random));
                    return;
                }
                break;

            case 6: // an element's tag renamed (its closing tag, if any, keeps the old name)
                if (! elements.empty())
                {
                    static const char* const tags[] = { "BANK", "PROGRAM", "PARAM", "PRESET", "TUNING", "Param", "bank" };
                    const auto& e = elements[random.below (elements.size())];
                    auto nameEnd = e.begin + 1;

                    while (nameEnd < text.size() && std::isalnum ((unsigned char) text[nameEnd]))
                        ++nameEnd;

                    text.replace (e.begin + 1, nameEnd - e.begin - 1, random.pick (tags));
                    return;
                }
                break;

            case 7: // markup at an element's edge
                if (! elements.empty())
                {
                    const auto& e = elements[random.below (elements.size())];
                    text.insert (random.chance (50) ? e.begin : e.end, markup (random));
                    return;
                }
                break;

            case 8: // cut short
                text.resize (random.below (text.size() + 1));
                return;

            case 9: // a run of up to sixteen elements removed, so inputs also shrink
                if (elements.size() > 1)
                {
                    const auto first = 1 + random.below (elements.size() - 1);
                    const auto next = first + 1 + random.below (16);
                    const auto end = next < elements.size() ? elements[next].begin : elements[first].end;

                    if (end >= elements[first].end)
                    {
                        text.erase (elements[first].begin, end - elements[first].begin);
                        return;
                    }
                }
                break;

            default:
                break;
        }

        // Byte mutation of the text alone: the envelope around it stays whole.
        const auto length = text.size();
        text.resize (std::max<std::size_t> (maxLength, length));
        text.resize (LLVMFuzzerMutate (reinterpret_cast<std::uint8_t*> (text.data()), length, text.size()));
    }

    /** Magic, length, text and its zero byte into out; mostly the length that
        fits, sometimes one that does not, and sometimes a changed end. */
    inline std::size_t writeEnvelope (Random& random, const std::string& text, std::uint8_t* out, std::size_t maxSize)
    {
        if (maxSize < 9)
            return 0;

        const auto length = std::min (text.size(), maxSize - 9);
        std::memcpy (out, magic, 4);
        std::memcpy (out + 8, text.data(), length);
        out[8 + length] = 0;

        std::uint32_t stored = (std::uint32_t) length;

        if (random.chance (10))
        {
            static const std::uint32_t odd[] = { 0, 1, 0x7fffffff, 0x80000000, 0xffffffff };
            stored = random.chance (50) ? random.pick (odd) : (std::uint32_t) (length + random.below (5) - 2);
        }

        writeInt32LE (out + 4, (std::int32_t) stored);

        if (random.chance (3))
            out[random.below (4)] ^= (std::uint8_t) (1 + random.below (255)); // another magic

        if (random.chance (5))
            return 8 + length; // no zero byte

        return 9 + length;
    }

    inline bool hasEnvelope (const std::uint8_t* data, std::size_t size) noexcept
    {
        return size >= 8 && std::memcmp (data, magic, 4) == 0;
    }

    /** The text of a state block, without the envelope and its last zero byte. */
    inline std::string textOf (const std::uint8_t* data, std::size_t size)
    {
        const auto* begin = reinterpret_cast<const char*> (data + 8);
        auto length = size - 8;

        if (length > 0 && begin[length - 1] == 0)
            --length;

        return std::string (begin, length);
    }
}

inline std::size_t mutateState (unsigned int seed, std::uint8_t* data, std::size_t size, std::size_t maxSize)
{
    Random random (seed);

    if (! state::hasEnvelope (data, size) || maxSize < 9 || random.chance (10))
        return LLVMFuzzerMutate (data, size, maxSize);

    auto text = state::textOf (data, size);
    state::mutateText (random, text, maxSize - 9);
    return state::writeEnvelope (random, text, data, maxSize);
}

/** The first state with an element of the second put in among its own. */
inline std::size_t crossOverStates (unsigned int seed, const std::uint8_t* a, std::size_t sizeA,
                                    const std::uint8_t* b, std::size_t sizeB, std::uint8_t* out, std::size_t maxSize)
{
    Random random (seed);

    if (! state::hasEnvelope (a, sizeA) || ! state::hasEnvelope (b, sizeB))
    {
        const auto size = std::min (sizeA, maxSize);
        std::memcpy (out, a, size);
        return size;
    }

    auto text = state::textOf (a, sizeA);
    const auto other = state::textOf (b, sizeB);
    const auto mine = state::findElements (text);
    const auto theirs = state::findElements (other);

    if (! mine.empty() && ! theirs.empty())
    {
        const auto& e = theirs[random.below (theirs.size())];
        text.insert (mine[random.below (mine.size())].end, other.substr (e.begin, e.end - e.begin));
    }

    return state::writeEnvelope (random, text, out, maxSize);
}

} // namespace korvane::fuzz
