#include "HelpTexts.h"

namespace korvane
{

// One line per control: |id|text. The block starts with a line break, so the
// empty id finds the empty first line and gets an empty text.
static const char* const HelpTextTable =
    "\n"
    "|volume|Master gain\n"
    "|vol1|Oscillator 1 Gain\n"
    "|pw1|Pulse Width of Square Wave Osc1\n"
    "|range1|Octave Osc1\n"
    "|waveform1|Choose waveshape or set Off\n"
    "|vol2|Oscillator 2 Gain\n"
    "|fine2|Oscillator 2 Detune\n"
    "|range2|Octave Osc2\n"
    "|waveform2|Choose waveshape or set Off\n"
    "|masterpitch|Master Tuning\n"
    "|noise|Noise Gain\n"
    "|attack1|Attack time for Envelope 1, max 10 seconds\n"
    "|sustain1|Sustain level for Envelope 1\n"
    "|decay1|Decay and Release time for Envelope 1, max 10 seconds\n"
    "|attack2|Attack time for Envelope 2, max 10 seconds\n"
    "|decay2|Decay and Release time for Envelope 2, max 10 seconds\n"
    "|delay2|Delay time for Envelope 2, when at absolute zero the envelope is in repeat mode. "
    "You can click the the small led button to turn repeat off, still keeping almost zero delay.\n"
    "|filterfreq|Cutoff Freq. of Filter\n"
    "|filterrez|Resonance of Filter\n"
    "|filtermod|Depth of Filter Modulation by Envelope 2\n"
    "|filtertype|Select the Filter Mode: LP/BP/HP\n"
    "|lforate|Set LFO rate\n"
    "|lfowave|Select LFO waveshape : \"SYNC\" is the Sample&Hold mode\n"
    "|lfopitch|Depth of Pitch Modulation by LFO\n"
    "|lfofilter|Depth of Filter Modulation by LFO\n"
    "|glide|Glide Time: also it turns voices to 1 (monophonic)\n"
    "|glideauto|Keyboard Glide Mode\n"
    "|maxvoices|Maximum voices, only when Glide knob is at zero\n"
    "|voltype|\"Weird Echo\" Amount\n"
    "|prsneq|Presence EQ, cleans lows and boosts highs\n"
    "|velocity|MIDI Velocity: Sensivity for Volume\n"
    "|filtervelo|MIDI Velocity: Sensivity for Filter Frequency\n"
    "|filtersmooth|Smooth the Filter Modulations, lagging the FREQ. parameter\n"
    "|quality|Select Filter Type\n"
    "|filterkt|Filter Keytracking by MIDI note number\n"
    "|synclfo|Set LFO rate to fractions of host BPM, LFO resets on note on\n"
    "|boost|Turn on the speaker equalization/saturation\n"
    "|proglabel|Click to open the Program list, right click to edit the Program name.\n"
    "|banklabel|The name you see here doesn't mean that the current program/patch belongs to this bank. "
    "This is just the last selected bank. Click on the program name to open its relative bank.\n"
    "|rename|Click to rename the current patch, you then must save it: either using WRITE to update the "
    "USER bank, or using 'Overwrite' in the FILE menu if you wish to update the current bank (Factory or USER).\n"
    "|write|Click to open the USER bank and save your patch as single program.\n"
    "|file|Import/Export presets/banks or 'Overwrite' a Factory bank.\n";

juce::String getHelpText (const juce::String& id)
{
    juce::StringArray lines;
    lines.addTokens (HelpTextTable, "\n", {});

    for (const auto& line : lines)
    {
        // Split at every bar, without quoting; an empty line has no fields.
        juce::StringArray fields;
        if (line.isNotEmpty())
            fields.addTokens (line, "|", {});

        const juce::String key = fields.size() >= 2 ? fields[1] : juce::String();
        if (key == id)
            return fields.size() >= 3 ? fields[2] : juce::String();
    }

    return "As the name label say...";
}

} // namespace korvane
