/*
 * Turns the command-line words into RenderOptions and checks them, returning the first problem as
 * a usage Failure. parseArguments resets the options and walks the words once. Each option takes
 * its value after '=' or from the next word, and numbers go through range-checked parsers built on
 * strtol and strtod. Notes and parameter settings are parsed by parseNote, which relies on
 * parseNoteName, and by parseParameter. After the loop come the checks that need the whole command
 * line; for a render these require exactly one note source and an output. helpText returns the
 * usage text that main prints.
 */
#include "RenderOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "ParameterLookup.h"
#include "engine/ParameterInfo.h"
#include "OutputTarget.h"

namespace korvane::render
{

namespace
{
    Failure usageError (const juce::String& message)
    {
        return { exitStatus::usage, message };
    }

    /** The whole text as a finite decimal number. */
    bool parseReal (const juce::String& text, double& result)
    {
        // Trimming allows spaces around the number, so ' 2.5 ' reads as 2.5.
        const auto utf8 = text.trim().toStdString();

        if (utf8.empty())
            return false;

        char* end = nullptr;
        errno = 0;
        const double value = std::strtod (utf8.c_str(), &end);

        // The end check rejects trailing text such as '2.5s'; ERANGE rejects '1e999'; isfinite
        // rejects 'inf' and 'nan', which strtod accepts.
        if (end != utf8.c_str() + utf8.size() || errno == ERANGE || ! std::isfinite (value))
            return false;

        result = value;
        return true;
    }

    /** The whole text as a decimal integer. */
    bool parseInteger (const juce::String& text, long& result)
    {
        const auto utf8 = text.trim().toStdString();

        if (utf8.empty())
            return false;

        char* end = nullptr;
        errno = 0;
        // Base 10, so '010' is ten, and '0x10' stops at the x and is refused by the end check
        // below.
        const long value = std::strtol (utf8.c_str(), &end, 10);

        // ERANGE catches values beyond the range of long, which strtol clamps.
        if (end != utf8.c_str() + utf8.size() || errno == ERANGE)
            return false;

        result = value;
        return true;
    }

    Failure parseIntegerIn (const juce::String& option, const juce::String& text, long low, long high, int& result)
    {
        long value = 0;

        // Both bounds are inclusive: --bank 7 passes, and --bank 8 fails with 'from 0 to 7'.
        if (! parseInteger (text, value) || value < low || value > high)
            return usageError (option + " needs a whole number from " + juce::String (low) + " to "
                               + juce::String (high) + ", not '" + text + "'");

        // The narrowing cast keeps the value, as every range passed in this file lies within int.
        result = (int) value;
        return Failure::none();
    }

    Failure parseRealIn (const juce::String& option, const juce::String& text, double low, double high,
                         bool lowIncluded, double& result)
    {
        double value = 0.0;

        // With lowIncluded false the low end itself is refused: a --note length of 0 fails while
        // 0.001 passes, and the message reads 'above 0 up to 86400'.
        if (! parseReal (text, value) || value > high || value < low || (! lowIncluded && value == low))
            return usageError (option + " needs a number " + (lowIncluded ? "from " : "above ")
                               + juce::String (low) + (lowIncluded ? " to " : " up to ") + juce::String (high)
                               + ", not '" + text + "'");

        result = value;
        return Failure::none();
    }

    Failure parseNote (const juce::String& text, NoteSpec& note)
    {
        // There are no quote characters, so every colon splits: 'C4:90:0.5:2' gives four fields.
        const auto fields = juce::StringArray::fromTokens (text, ":", "");

        if (fields.size() > 4)
            return usageError ("--note takes NOTE[:VELOCITY[:START[:LENGTH]]], not '" + text + "'");

        // Reset first, so fields left out keep NoteSpec's defaults and not a previous note's
        // values.
        note = NoteSpec {};
        // For an empty text fields[0] is an empty string, which parseNoteName refuses with -1.
        note.note = parseNoteName (fields[0]);

        if (note.note < 0)
            return usageError ("'" + fields[0] + "' is not a note: give 0 to 127 or a name such as C4, F#3 or Bb2");

        if (fields.size() > 1)
            if (auto f = parseIntegerIn ("the velocity of --note", fields[1], 1, 127, note.velocity); f.failed())
                return f;

        if (fields.size() > 2)
            if (auto f = parseRealIn ("the start of --note", fields[2], 0.0, 86400.0, true, note.startSeconds); f.failed())
                return f;

        if (fields.size() > 3)
            if (auto f = parseRealIn ("the length of --note", fields[3], 0.0, 86400.0, false, note.lengthSeconds); f.failed())
                return f;

        return Failure::none();
    }

    Failure parseParameter (const juce::String& text, ParameterSetting& setting)
    {
        // The id is everything before the first '=', so in 'Glide Amt=20' it is 'Glide Amt' and
        // the value is '20'.
        const auto id = text.upToFirstOccurrenceOf ("=", false, false).trim();

        if (! text.containsChar ('='))
            return usageError ("--param takes ID=VALUE or NAME=VALUE, not '" + text + "'");

        // A negative index means neither an id nor a display name matched.
        setting.index = findParameterByIdOrName (id);

        if (setting.index < 0)
        {
            // Suggests near names when there are any, and otherwise points at --list-parameters.
            const auto close = closeParameterMatches (id);
            return usageError ("unknown parameter '" + id + "'"
                               + (close.isEmpty() ? juce::String (" (--list-parameters shows them)")
                                                  : "; close matches: " + close.joinIntoString (", ")));
        }

        const auto& row = parameterTable[setting.index];
        // The range comes from the table row, so each parameter is checked against its own
        // maximum.
        return parseIntegerIn ("parameter " + id, text.fromFirstOccurrenceOf ("=", false, false),
                               0, row.maxValue, setting.value);
    }
}

// Returns the MIDI note number for a number from 0 to 127, or for a name made of a letter, an
// optional '#' or 'b' and an octave from -1 to 9; anything else gives -1.
int parseNoteName (const juce::String& textIn)
{
    const auto text = textIn.trim();
    long number = 0;

    // A plain number is tried before name parsing: '60' is 60, while '128' and '-3' are -1.
    if (parseInteger (text, number))
        return number >= 0 && number <= 127 ? (int) number : -1;

    if (text.isEmpty())
        return -1;

    // Middle C (note 60) is C4.
    static const int pitchClasses[] = { 9, 11, 0, 2, 4, 5, 7 }; // A B C D E F G
    // Only the letter ignores case; the flat sign must be a lowercase 'b', so 'bb2' is B flat 2.
    const auto letter = juce::CharacterFunctions::toUpperCase (text[0]);

    if (letter < 'A' || letter > 'G')
        return -1;

    int pitch = pitchClasses[letter - 'A'];
    int rest = 1;

    // text[1] is 0 past the end of a one-character text, so 'C' falls through and fails at the
    // octave.
    if (text[1] == '#')
    {
        ++pitch;
        ++rest;
    }
    else if (text[1] == 'b')
    {
        --pitch;
        ++rest;
    }

    long octave = 0;

    // The octave is the rest of the text after the letter and the sign: 'F#3' gives '3'. An empty
    // or non-numeric rest is refused.
    if (! parseInteger (text.substring (rest), octave) || octave < -1 || octave > 9)
        return -1;

    // Worked: 'F#3' is (3+1)*12 + 6 = 54, 'Bb2' is 36 + 10 = 46 and 'C4' is 60; 'Cb-1' gives -1
    // and 'G#9' gives 128, and both are refused.
    const long note = (octave + 1) * 12 + pitch;
    return note >= 0 && note <= 127 ? (int) note : -1;
}

Failure parseArguments (const juce::StringArray& args, RenderOptions& options)
{
    // Starts from defaults, so nothing from an earlier call survives.
    options = RenderOptions {};
    juce::StringArray inputs;

    for (int i = 0; i < args.size(); ++i)
    {
        auto arg = args[i];
        juce::String value;
        bool hasInlineValue = false;

        // Only long options split at '=': '--param=volume=90' gives option '--param' and value
        // 'volume=90', while '-o=x' stays whole and is an unknown option.
        if (arg.startsWith ("--") && arg.containsChar ('='))
        {
            value = arg.fromFirstOccurrenceOf ("=", false, false);
            arg = arg.upToFirstOccurrenceOf ("=", false, false);
            hasInlineValue = true;
        }

        // Fetches the option's value: after '=' or the next argument.
        auto next = [&] (juce::String& result) -> Failure
        {
            if (hasInlineValue)
            {
                result = value;
                return Failure::none();
            }

            // Consumes the following word whatever it looks like, so '-o -' takes '-' as the
            // output name.
            if (i + 1 >= args.size())
                return usageError (arg + " needs a value");

            result = args[++i];
            return Failure::none();
        };

        auto takesNoValue = [&]() -> Failure
        {
            // A flag given as '--mpe=yes' is refused, not accepted with its value ignored.
            return hasInlineValue ? usageError (arg + " takes no value") : Failure::none();
        };

        juce::String text;
        Failure f;

        // Scalar options keep the last value given; --note and --param append, so they can repeat.
        if (arg == "-h" || arg == "--help")
        {
            if (f = takesNoValue(); ! f.failed())
                options.action = RenderOptions::Action::help;
        }
        else if (arg == "--version")
        {
            if (f = takesNoValue(); ! f.failed())
                options.action = RenderOptions::Action::version;
        }
        else if (arg == "--list-parameters")
        {
            if (f = takesNoValue(); ! f.failed())
                options.action = RenderOptions::Action::listParameters;
        }
        else if (arg == "--list-programs")
        {
            if (f = takesNoValue(); ! f.failed())
                options.action = RenderOptions::Action::listPrograms;
        }
        else if (arg == "--all")
        {
            if (f = takesNoValue(); ! f.failed())
                options.listAllPrograms = true;
        }
        else if (arg == "--bank")
        {
            if (f = next (text); ! f.failed())
                f = parseIntegerIn ("--bank", text, 0, 7, options.bank);
        }
        else if (arg == "--program")
        {
            if (f = next (text); ! f.failed())
                f = parseIntegerIn ("--program", text, 0, 127, options.program);
        }
        else if (arg == "--program-name")
        {
            if (f = next (text); ! f.failed())
            {
                // A name of only spaces is refused, but a name that is given is stored untrimmed.
                if (text.trim().isEmpty())
                    f = usageError ("--program-name needs a name");
                else
                    options.programName = text;
            }
        }
        else if (arg == "--program-file")
        {
            if (f = next (text); ! f.failed())
            {
                // A relative path is resolved against the working directory now, as for every file
                // option here.
                if (text.isEmpty())
                    f = usageError ("--program-file needs a file");
                else
                    options.programFile = juce::File::getCurrentWorkingDirectory().getChildFile (text);
            }
        }
        else if (arg == "--scl" || arg == "--kbm")
        {
            if (f = next (text); ! f.failed())
            {
                if (text.isEmpty())
                    f = usageError (arg + " needs a file");
                else
                    (arg == "--scl" ? options.scaleFile : options.mappingFile) = juce::File::getCurrentWorkingDirectory().getChildFile (text);
            }
        }
        else if (arg == "--mpe")
        {
            if (f = takesNoValue(); ! f.failed())
                options.mpe = true;
        }
        else if (arg == "-q" || arg == "--quiet")
        {
            if (f = takesNoValue(); ! f.failed())
                options.quiet = true;
        }
        else if (arg == "-o" || arg == "--output")
        {
            if (f = next (text); ! f.failed())
            {
                if (text.isEmpty())
                    f = usageError ("--output needs a file name");
                else
                    options.output = outputFileNamed (text);
            }
        }
        else if (arg == "-n" || arg == "--note")
        {
            NoteSpec note;

            if (f = next (text); ! f.failed())
                if (f = parseNote (text, note); ! f.failed())
                    options.notes.push_back (note);
        }
        else if (arg == "-p" || arg == "--param")
        {
            ParameterSetting setting;

            if (f = next (text); ! f.failed())
                if (f = parseParameter (text, setting); ! f.failed())
                    options.parameters.push_back (setting);
        }
        else if (arg == "-r" || arg == "--rate")
        {
            int rate = 0;

            if (f = next (text); ! f.failed())
                if (f = parseIntegerIn ("--rate", text, 16000, 384000, rate); ! f.failed())
                    options.sampleRate = rate;
        }
        else if (arg == "-b" || arg == "--block")
        {
            if (f = next (text); ! f.failed())
                f = parseIntegerIn ("--block", text, 1, 16384, options.blockSize);
        }
        else if (arg == "--bits")
        {
            // The range check gives a clear message for values such as 8; the second check then
            // refuses 20 or 25, which lie inside the range.
            if (f = next (text); ! f.failed())
                if (f = parseIntegerIn ("--bits", text, 16, 32, options.bitsPerSample); ! f.failed())
                    if (options.bitsPerSample != 16 && options.bitsPerSample != 24 && options.bitsPerSample != 32)
                        f = usageError ("--bits takes 16, 24 or 32 (float), not '" + text + "'");
        }
        else if (arg == "-t" || arg == "--tail")
        {
            // A tail of 0 is allowed and stops right after the last event.
            if (f = next (text); ! f.failed())
                f = parseRealIn ("--tail", text, 0.0, 3600.0, true, options.tailSeconds);
        }
        else if (arg == "--tempo")
        {
            if (f = next (text); ! f.failed())
                if (f = parseRealIn ("--tempo", text, 1.0, 999.0, true, options.tempo); ! f.failed())
                    options.tempoGiven = true;
        }
        else if (arg == "--config-home")
        {
            if (f = next (text); ! f.failed())
            {
                if (text.isEmpty())
                    f = usageError ("--config-home needs a folder");
                else
                    options.configHome = juce::File::getCurrentWorkingDirectory().getChildFile (text);
            }
        }
        else if (arg == "-")
        {
            // Caught before the general '-' test, so a lone '-' gets its own message and not
            // 'unknown option'.
            f = usageError ("reading MIDI from standard input is not supported; give a file");
        }
        else if (arg.startsWith ("-"))
        {
            f = usageError ("unknown option '" + arg + "' (see --help)");
        }
        else
        {
            // Words that do not start with '-' are inputs, checked after the loop once the action
            // is known.
            inputs.add (arg);
        }

        // The first failing argument ends parsing; later ones are not looked at.
        if (f.failed())
            return f;
    }

    // bank and program count as given when non-negative, since their parsers take only 0 and up.
    if (options.programName.isNotEmpty() && options.program >= 0)
        return usageError ("give either --program or --program-name, not both");

    if (options.programFile != juce::File() && (options.bank >= 0 || options.program >= 0 || options.programName.isNotEmpty()))
        return usageError ("--program-file brings its own program: give it without --bank, --program or --program-name");

    // This check and the ones above hold for every action, listing included.
    if (options.listAllPrograms && options.action != RenderOptions::Action::listPrograms)
        return usageError ("--all goes with --list-programs");

    // Help, version and the two lists need no input or output, so the remaining checks apply to
    // renders only; their positional words are ignored.
    if (options.action != RenderOptions::Action::render)
        return Failure::none();

    // Names the first two inputs, for example 'a.mid' and 'b.mid', even when three or more are
    // given.
    if (inputs.size() > 1)
        return usageError ("one MIDI file at most, got '" + inputs[0] + "' and '" + inputs[1] + "'");

    if (inputs.size() == 1)
        options.midiFile = juce::File::getCurrentWorkingDirectory().getChildFile (inputs[0]);

    // A render needs notes from exactly one source: a file or --note.
    if (options.midiFile == juce::File() && options.notes.empty())
        return usageError ("nothing to play: give a MIDI file or --note (see --help)");

    if (options.midiFile != juce::File() && ! options.notes.empty())
        return usageError ("give either a MIDI file or --note, not both");

    // --tempo only affects --note renders, so giving it with a file is refused, not ignored.
    if (options.midiFile != juce::File() && options.tempoGiven)
        return usageError ("--tempo applies to --note; a MIDI file sets its own tempo");

    if (options.output == juce::File())
        return usageError ("no output file: give -o FILE.wav");

    return Failure::none();
}

juce::String helpText()
{
    // Printed with fputs, which adds no newline, so the text ends with its own.
    return R"(Usage: korvane-render [options] -o OUT.wav (MIDI-FILE | --note NOTE...)

Renders a Standard MIDI File, or notes given here, through the Korvane-bis
processor (the same code the plug-in runs) into a WAV file. The same inputs
always give the same bytes. Nothing is written unless the render succeeds.

Input:
  MIDI-FILE                 a Standard MIDI File (type 0 or 1); its tempo
                            changes reach the processor as the host tempo, a
                            bank select (controller 0) loads that bank for
                            the program changes after it, and notes still
                            held at its end are released there (with a
                            warning, as for a file without notes)
  -n, --note NOTE[:VEL[:START[:LENGTH]]]
                            a note: 0..127 or a name (C4 = 60, F#3, Bb2),
                            velocity 1..127 (100), start and length in
                            seconds (0 and 1); repeat for more notes
      --tempo BPM           host tempo for --note renders (120)

Sound (the processor starts on program 0 of bank 0, as the plug-in does):
      --bank N              the bank to play from, 0..7 (7 is the user bank)
      --program N           the program slot, 0..127
      --program-name NAME   the first program with this name (exact, else
                            ignoring case), in --bank or else in banks 0..7
      --program-file FILE   a program file (.KorvaneProgram) or an FXP program
                            of this plug-in, told apart by their contents
      --list-programs       lists the designed programs of every bank (or of
                            --bank) under the bank names
      --all                 with --list-programs, the "Init Program" slots too
  -p, --param ID=VALUE      sets a parameter by id or display name, in any
                            case ("-p volume=90", "-p 'Glide Amt=20'"), to a
                            whole value from 0 to its maximum, after the
                            program; repeatable
      --list-parameters     lists the parameter ids, ranges and defaults
      --scl FILE            plays in the tuning of a scale file (.scl)
      --kbm FILE            with the keyboard mapping of a .kbm file (with
                            twelve equal steps when no --scl is given)
      --mpe                 plays MPE from the start (a lower zone of 15
                            member channels) for a file that does not set it
                            up itself; a file's MPE Configuration Message
                            (RPN 6 on channel 1) is always followed

Output:
  -o, --output FILE         the WAV file to write (stereo); .aif or .aiff writes
                            AIFF, and - writes the WAV to standard output
  -r, --rate HZ             sample rate, 16000..384000 (44100)
  -b, --block N             block size the processor is run with, 1..16384
                            (64); events apply at their own sample, so every
                            block size gives the same samples
      --bits N              16 or 24 (integer) or 32 (float) (24)
  -t, --tail SECONDS        time rendered after the last event (by default
                            until the output has stayed below -90 dBFS for
                            0.25 s, at most 60 s)

Data:
      --config-home DIR     read banks and settings from DIR/Brevant/Korvane-bis
                            instead of the user's folder ($XDG_CONFIG_HOME or
                            ~/.config); the render works on a private copy, so
                            it never changes them

  -q, --quiet               no progress bar and no summary
  -h, --help                this text
      --version             the version

Exit status: 0 done; 64 bad option, number, parameter or program name; 65 an
input file or bank is not valid; 66 an input file or folder is missing; 70
render failure; 73 the output file cannot be written; 128 + the signal number
when interrupted (nothing is written).
)";
}

} // namespace korvane::render
