// libFuzzer target: scale (.scl) and keyboard mapping (.kbm) files. The input is
// a scale file, optionally followed by a line "====" and a mapping file. Whatever
// the bytes, reading must not crash, hang or read out of bounds; a refused file
// says which line; a tuning that reads gives every key a finite factor that keeps
// it within the note table's range or marks it silent; and an engine playing it
// gives finite samples.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/KorvaneSynth.h"
#include "engine/NoteTable.h"
#include "library/ScalaTuning.h"
#include "library/XmlFiles.h"
#include "FuzzSupport.h"

namespace
{

using korvane::fuzz::check;

korvane::KorvaneSynth& engine()
{
    static korvane::KorvaneSynth synth (44100.0f);
    return synth;
}

void checkRefusal (const juce::String& error)
{
    check (error.startsWith ("line "));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) 1 << 20)
        return 0;

    const auto text = korvane::textFromBytes (data, size);
    const int split = text.indexOf ("\n====\n");
    korvane::TuningFiles files { split < 0 ? text : text.substring (0, split),
                                 split < 0 ? juce::String() : text.substring (split + 6) };

    const auto scale = korvane::readScale (files.scale);
    const auto mapping = korvane::readKeyboardMapping (files.mapping);

    if (! scale.value)
        checkRefusal (scale.error);
    else
        check (! scale.value->cents.empty() && scale.value->cents.back() > 0.0);

    if (! mapping.value)
        checkRefusal (mapping.error);

    const auto tuning = korvane::readTuning (files);

    if (! tuning.value)
    {
        check (tuning.error.isNotEmpty());
        return 0;
    }

    const auto& t = korvane::NoteTable::get();

    for (int key = 0; key < 128; ++key)
    {
        const float factor = tuning.value->keys.factors[(size_t) key];
        check (std::isfinite (factor) && factor >= 0.0f);

        if (factor > 0.0f)
            check (t[key] * factor >= t[0] && t[key] * factor <= t[127]);
    }

    auto& synth = engine();
    synth.setKeyTuning (tuning.value->keys);

    for (int key = 0; key < 128; key += 9)
        synth.noteOn (key, 100);

    for (int i = 0; i < 64; ++i)
        check (std::isfinite (synth.nextSample()));

    for (int key = 0; key < 128; key += 9)
        synth.noteOff (key);

    synth.silenceAndReset();
    return 0;
}
