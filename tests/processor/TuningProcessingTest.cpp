/*
 * Checks that scale (.scl) and keyboard-mapping (.kbm) files loaded into the processor change the
 * rendered pitches by the ratios they describe. It also checks that a standard 12-step tuning
 * renders exactly like no tuning, and that a failed load leaves the tuning in force untouched.
 * TuningFolder writes the file text into a temporary folder, and equalScale builds that text.
 * playPhrase and keyHz drive a ProcessorHarness through a fixed series of blocks and return, or
 * measure, the left channel. Every test builds its own harnesses and folders, so no tuning state
 * carries from one test to another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/ProcessorHarness.h"
#include "support/SignalAnalysis.h"

using korvane::test::ProcessorHarness;

namespace
{

/** Tuning files written into a temporary folder of the test's own. */
class TuningFolder
{
public:
    juce::File write (const juce::String& name, const juce::String& text) const
    {
        // The temporary file's path is used as a folder, and the name may hold a subfolder, such
        // as "missing/none.scl".
        const auto file = folder.getFile().getChildFile (name);
        // Creates the parent folder as well, so a name with a subfolder can be written on first
        // use.
        file.getParentDirectory().createDirectory();
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

private:
    // Only its path is used; nothing is written at that path until write creates the folder there.
    juce::TemporaryFile folder;
};

// Scala scale text: a description line, the pitch count, steps - 1 cent values, then 2/1 closing
// the octave. For steps = 12 the values are 100.000000 to 1100.000000 plus 2/1, twelve pitches in
// all; for 19 the first value is 63.157895.
juce::String equalScale (int steps)
{
    // The first line is the description, which getTuningDescription is expected to report back.
    juce::String text = juce::String (steps) + " equal steps\n" + juce::String (steps) + "\n";

    for (int i = 1; i < steps; ++i)
        text << juce::String (1200.0 * i / steps, 6) << "\n";

    return text + "2/1\n";
}

/** The left channel of a phrase: chords, a bend and legato glides over several blocks. */
std::vector<float> playPhrase (ProcessorHarness& h)
{
    std::vector<float> out;
    // Renders one 512-sample block with the given events and appends its left channel; the whole
    // phrase is 75 blocks, or 38400 samples.
    const auto take = [&] (juce::MidiBuffer midi)
    {
        const auto& b = h.process (std::move (midi), 512);
        out.insert (out.end(), b.getReadPointer (0), b.getReadPointer (0) + 512);
    };

    juce::MidiBuffer chord;
    // Each note-on's sample offset equals its key number (48 to 76), so the six notes start
    // staggered within the first block.
    for (const int key : { 48, 55, 60, 64, 69, 76 })
        chord.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), key);

    take (chord);
    for (int i = 0; i < 20; ++i)
        take ({});

    // 12000 is above the centre value of 8192, a bend up of (12000 - 8192) / 8192, about 0.46 of
    // the bend range.
    take (ProcessorHarness::single (juce::MidiMessage::pitchWheel (1, 12000), 100));
    for (int i = 0; i < 20; ++i)
        take ({});

    juce::MidiBuffer off;
    for (const int key : { 48, 55, 60, 64, 69, 76 })
        off.addEvent (juce::MidiMessage::noteOff (1, key), 3);

    // The wheel goes back to centre one sample after the note-offs, so the glide notes start
    // unbent.
    off.addEvent (juce::MidiMessage::pitchWheel (1, 8192), 4);
    take (off);

    // Monophonic with glide (controller-free: straight through the parameter).
    auto& glide = h.processor->getTableParameter (korvane::param::glide);
    glide.setValueNotifyingHost (0.3f);
    take (ProcessorHarness::single (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90)));
    // Key 62 gets no note-off, so 67 arrives while it is held and the glide between them is heard.
    take (ProcessorHarness::single (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 90), 200));

    for (int i = 0; i < 30; ++i)
        take ({});

    return out;
}

/** The measured pitch of key played alone by a fresh processor: oscillator 1's
    sawtooth at 4', the filter open, with the tuning files given loaded. */
double keyHz (int key, const juce::File& scale = {}, const juce::File& mapping = {})
{
    // A fresh harness for every measurement, so no voice, tuning or parameter state leaks between
    // the keys being compared.
    ProcessorHarness h;
    const std::pair<int, float> values[] = { { korvane::param::waveform2, 0.0f }, { korvane::param::filterfreq, 1.0f },
                                             { korvane::param::quality, 1.0f }, { korvane::param::sustain1, 1.0f },
                                             { korvane::param::range1, 0.75f }, { korvane::param::filtermod, 64.0f / 127.0f },
                                             { korvane::param::lfofilter, 64.0f / 127.0f } };

    for (const auto& [index, value] : values)
        h.processor->getTableParameter (index).setValueNotifyingHost (value);

    // A default-constructed File means "none"; only the files given are loaded.
    if (scale != juce::File())
        EXPECT_TRUE (h.processor->loadTuningScale (scale).wasOk());

    if (mapping != juce::File())
        EXPECT_TRUE (h.processor->loadTuningMapping (mapping).wasOk());

    // The note is never released, so it sounds at a steady level throughout the measured stretch.
    h.process (ProcessorHarness::single (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100)), 512);

    std::vector<float> out;
    for (int i = 0; i < 90; ++i)
    {
        const auto& b = h.process (512);
        // The first 8 blocks (4096 samples, about 93 ms at 44100 Hz) are skipped while the attack
        // settles. The remaining 82 blocks, 41984 samples, are measured.
        if (i >= 8)
            out.insert (out.end(), b.getReadPointer (0), b.getReadPointer (0) + 512);
    }

    return korvane::test::measureFrequency (out, 44100.0);
}

} // namespace

TEST (TuningProcessing, TwelveEqualStepsRendersBitIdenticalToNoTuning)
{
    TuningFolder files;
    ProcessorHarness plain, tuned;

    ASSERT_TRUE (tuned.processor->loadTuningScale (files.write ("12.scl", equalScale (12))).wasOk());
    // Keyboard-mapping lines: map size 0 (every key linear), first key 0, last key 127, middle key
    // 60, reference key 69 at 440 Hz, octave at scale degree 12.
    ASSERT_TRUE (tuned.processor->loadTuningMapping (files.write ("std.kbm", "0\n0\n127\n60\n69\n440.0\n12\n")).wasOk());
    EXPECT_EQ (tuned.processor->getTuningDescription(), "12 equal steps");

    const auto a = playPhrase (plain);
    const auto b = playPhrase (tuned);
    ASSERT_EQ (a.size(), b.size());
    // Without this, two silent renders would match trivially.
    EXPECT_GT (korvane::test::peakOf (a), 0.05f);

    // Exact float equality: the tuned path must not even round differently. ASSERT stops at the
    // first mismatch and reports its index.
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ (a[i], b[i]) << "sample " << i;
}

TEST (TuningProcessing, LoadedFilesPlayTheirPitches)
{
    TuningFolder files;
    const auto nineteen = files.write ("19.scl", equalScale (19));
    // Same layout as the standard mapping, but the reference frequency is 432 and the octave
    // degree is 0.
    const auto at432 = files.write ("432.kbm", "0\n0\n127\n60\n69\n432\n0\n");

    // Adjacent keys in 19 equal steps differ by 2^(1/19), about 1.0371. Each keyHz call builds its
    // own processor.
    EXPECT_NEAR (keyHz (61, nineteen) / keyHz (60, nineteen), std::exp2 (1.0 / 19.0), 2e-4);
    // Key 69 under the 432 Hz mapping against key 69 untuned should give 432 / 440, about 0.98182.
    EXPECT_NEAR (keyHz (69, {}, at432) / keyHz (69), 432.0 / 440.0, 2e-4);

    ProcessorHarness h;
    ASSERT_TRUE (h.processor->loadTuningScale (nineteen).wasOk());
    EXPECT_EQ (h.processor->getTuningDescription(), "19 equal steps");
    ASSERT_TRUE (h.processor->loadTuningMapping (at432).wasOk());

    // An engine rebuilt for another rate plays the tuning too.
    const auto inForce = h.processor->getEngine().getKeyTuning();
    ASSERT_FALSE (inForce.isStandard());
    h.processor->prepareToPlay (48000.0, 512);
    EXPECT_EQ (h.processor->getEngine().getKeyTuning(), inForce);

    // After a reset, the description, the engine's tuning and the list of loaded files all return
    // to their empty or standard state.
    h.processor->resetTuning();
    EXPECT_EQ (h.processor->getTuningDescription(), "");
    EXPECT_TRUE (h.processor->getEngine().getKeyTuning().isStandard());
    EXPECT_TRUE (h.processor->getLoadedTuningFiles().isEmpty());
}

TEST (TuningProcessing, AMalformedOrUnreadableFileKeepsTheTuningInForce)
{
    TuningFolder files;
    ProcessorHarness h;
    ASSERT_TRUE (h.processor->loadTuningScale (files.write ("19.scl", equalScale (19))).wasOk());
    // Snapshots taken after a good 19-step load. Every failed load below must leave them
    // unchanged.
    const auto inForce = h.processor->getEngine().getKeyTuning();
    const auto filesInForce = h.processor->getLoadedTuningFiles();

    // The cases are: a scale whose pitch line holds a word; a mapping with a negative reference
    // frequency; a one-entry mapping whose only entry is x, so key 69 has no degree; and a sibling
    // of a written file that is itself never written. Each message starts with the file's name.
    const struct { juce::File file; bool isMapping; const char* message; } cases[] = {
        { files.write ("bad.scl", "bad\n3\n100.0\nfifth\n"), false,
          "bad.scl, line 4: expected pitch 2 of 3 (cents with a dot, or a ratio such as 3/2), found \"fifth\"" },
        { files.write ("bad.kbm", "12\n0\n127\n60\n69\n-5\n"), true,
          "bad.kbm, line 6: expected the reference frequency in Hz (a number above 0), found \"-5\"" },
        { files.write ("x.kbm", "1\n0\n127\n60\n69\n440\n0\nx\n"), true,
          "x.kbm, the reference key 69 is unmapped (x) in the keyboard mapping, so no key can be given a frequency" },
        { files.write ("missing/none.scl", {}).getSiblingFile ("absent.scl"), false,
          "absent.scl, the file cannot be read" },
    };

    for (const auto& c : cases)
    {
        // Scale and mapping loads are both tried against the same state, one after another.
        const auto result = c.isMapping ? h.processor->loadTuningMapping (c.file) : h.processor->loadTuningScale (c.file);
        EXPECT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), juce::String (c.message));
        // Checked after every case, so one failure that changed the state could not be hidden by a
        // later one.
        EXPECT_EQ (h.processor->getEngine().getKeyTuning(), inForce);
        EXPECT_TRUE (h.processor->getLoadedTuningFiles() == filesInForce);
        EXPECT_EQ (h.processor->getTuningDescription(), "19 equal steps");
    }
}
