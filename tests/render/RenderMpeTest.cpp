#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <vector>

#include "ExitStatus.h"
#include "render/RenderRun.h"
#include "support/SignalAnalysis.h"

using korvane::test::componentAmplitude;
using korvane::test::runRendererApart;

namespace
{

/** A chord of C4 on channel 2 and E4 on channel 3 for two seconds, with channel 2
    bent up by a quarter of its range (+12 semitones at the member range of 48)
    from the start; with configure, the file sets up MPE first. */
bool writeBentChordFile (const juce::File& file, bool configure)
{
    juce::MidiMessageSequence track;

    if (configure)
    {
        track.addEvent (juce::MidiMessage::controllerEvent (1, 101, 0), 0.0);
        track.addEvent (juce::MidiMessage::controllerEvent (1, 100, 6), 0.0);
        track.addEvent (juce::MidiMessage::controllerEvent (1, 6, 15), 0.0);
    }

    track.addEvent (juce::MidiMessage::pitchWheel (2, 8192 + 2048), 1.0);
    track.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 2.0);
    track.addEvent (juce::MidiMessage::noteOn (3, 64, (juce::uint8) 100), 2.0);
    track.addEvent (juce::MidiMessage::noteOff (2, 60), 1922.0);
    track.addEvent (juce::MidiMessage::noteOff (3, 64), 1922.0);

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);   // 120 bpm: 960 ticks a second
    midi.addTrack (track);

    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && midi.writeTo (out);
}

class RenderMpe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (scratch.getFile().createDirectory());
        ASSERT_TRUE (file ("config").createDirectory());
    }

    juce::File file (const juce::String& name) const { return scratch.getFile().getChildFile (name); }

    /** Renders the file and returns the left channel from 0.5 s to 1.5 s. */
    std::vector<float> render (const juce::String& midiName, juce::StringArray extra = {})
    {
        const auto out = file (midiName + juce::String (extra.size()) + ".wav");
        juce::StringArray args { "--config-home", file ("config").getFullPathName(), "-q", "--tail", "0.1",
                                 "--bits", "32", "-o", out.getFullPathName(), file (midiName).getFullPathName() };
        args.addArray (extra);
        const auto run = runRendererApart (args, scratch.getFile());
        EXPECT_EQ (run.status, korvane::render::exitStatus::ok);

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (out.createInputStream().release(), true));

        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> buffer (2, 44100);
        reader->read (&buffer, 0, 44100, 22050, true, true);
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + 44100 };
    }

    juce::TemporaryFile scratch;
};

} // namespace

// A plain sawtooth, wide open, without pitch modulation: note 69 sounds at about
// 220.25 Hz, so C4 (60) at about 131 Hz and E4 (64) at about 165 Hz. C4 is bent up an
// octave, onto its own second harmonic: the test looks at C4's fundamental (gone),
// at E4's (kept where it was) and at C5's (present).
TEST_F (RenderMpe, AFileThatConfiguresMpeOrTheOptionBendsOneNoteOfAChord)
{
    ASSERT_TRUE (writeBentChordFile (file ("configured.mid"), true));
    ASSERT_TRUE (writeBentChordFile (file ("plain.mid"), false));

    const juce::StringArray sound { "-p", "waveform1=1", "-p", "waveform2=0", "-p", "vol1=127", "-p", "noise=0",
                                    "-p", "filterfreq=127", "-p", "lfopitch=0", "-p", "glide=0", "-p", "range1=2" };
    auto withOption = sound;
    withOption.add ("--mpe");

    const double scale = 220.25 / 440.0;
    const double c4 = 261.6256 * scale, e4 = 329.6276 * scale;
    const auto withoutMpe = render ("plain.mid", sound);
    const auto configured = render ("configured.mid", sound);
    const auto byOption = render ("plain.mid", withOption);

    ASSERT_EQ (withoutMpe.size(), 44100u);
    ASSERT_EQ (configured.size(), 44100u);
    ASSERT_EQ (byOption.size(), 44100u);

    // Without MPE the bend is the wheel of both notes: a quarter of the hertz between
    // the note and two semitones above it. E4 has moved away from its own pitch.
    const double plainE = componentAmplitude (withoutMpe, e4, 44100.0);
    const double plainEBent = componentAmplitude (withoutMpe, e4 * (1.0 + 0.25 * (std::pow (2.0, 2.0 / 12.0) - 1.0)), 44100.0);
    EXPECT_GT (plainEBent, 5.0 * plainE);

    for (const auto* mpe : { &configured, &byOption })
    {
        const double c = componentAmplitude (*mpe, c4, 44100.0);
        const double e = componentAmplitude (*mpe, e4, 44100.0);
        const double c5 = componentAmplitude (*mpe, 2.0 * c4, 44100.0);
        EXPECT_LT (c, 0.05 * e);
        EXPECT_NEAR (e, plainEBent, 0.3 * plainEBent);
        EXPECT_GT (c5, 0.5 * e);
        EXPECT_LT (c5, 2.0 * e);
    }
}
