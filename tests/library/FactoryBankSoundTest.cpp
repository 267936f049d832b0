// The factory banks as shipped in resources/FactoryBanks: every designed
// program (every slot not named "Init Program") is read with the library's bank
// reader, applied to a new processor as a program change applies it, and
// played as a musician plays it: note-on at
// velocity 100, held, released, with a short chord where the program is
// polyphonic. None may be silent or clip, and no two programs of one bank may
// be the same sound. A change of the engine that breaks a shipped sound fails here.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "library/BankFile.h"
#include "library/BankTable.h"
#include "processor/Korvane_bisAudioProcessor.h"
#include "support/SignalAnalysis.h"
#include "support/SoundFingerprint.h"

using namespace korvane;

namespace
{

const juce::File shippedFolder { KORVANE_SHIPPED_FACTORY_BANKS };

constexpr double sampleRate = 44100.0;
constexpr int blockSize = 256;
constexpr int minimumDesignedPerBank = 16;

// Loud enough to hear beside the others, and at least 1 dB of headroom.
constexpr float quietestHeldRms = 0.01f;
constexpr float loudestPeak = 0.89f;

// Two programs of a bank must differ by at least this much, in dB, in their
// level contour or in their spectral balance (mean absolute differences).
constexpr double smallestDifferenceDb = 1.0;

/** How each bank is played: the chord (a monophonic program plays its first
    note), how long the keys are held and how long the release is listened to. */
struct Performance
{
    std::vector<int> chord;
    double holdSeconds, releaseSeconds;
};

const Performance performances[numBanks - 1] = {
    { { 60, 64, 67 }, 1.2, 1.0 }, // Miscellanea
    { { 36, 43 }, 1.2, 0.8 },     // Basses
    { { 60, 64, 67 }, 1.2, 1.0 }, // Leads
    { { 60, 64, 67 }, 2.5, 1.5 }, // Pads: long enough for slow attacks and releases
    { { 60, 64, 67 }, 1.8, 1.2 }, // SoundFX
    { { 60, 64, 67 }, 1.2, 1.0 }, // Extra Sounds
    { { 48 }, 0.3, 1.2 },         // Drum Kit And More: single hits
};

struct Bank
{
    BankPrograms programs;
};

std::unique_ptr<Bank> loadShippedBank (int index)
{
    auto bank = std::make_unique<Bank>();
    return loadBankFile (shippedFolder.getChildFile (bankTable[index].fileName), bank->programs) ? std::move (bank) : nullptr;
}

bool isInitialRecord (const Program& record, int slot)
{
    const auto initial = makeInitProgram (slot);
    return std::memcmp (&record, &initial, sizeof (Program)) == 0;
}

/** The parameter values a record gives when applied: defaults, then its entries. */
std::array<int, numParameters> appliedValues (const Program& record)
{
    std::array<int, numParameters> values {};

    for (int i = 0; i < numParameters; ++i)
        values[(size_t) i] = parameterTable[i].defaultValue;

    ProgramPlan plan;
    planProgram (record, plan);

    for (int s = 0; s < plan.numSteps; ++s)
        values[(size_t) plan.steps[(size_t) s].parameter] = plan.steps[(size_t) s].midiValue;

    return values;
}

struct Render
{
    std::vector<float> left;
    int heldSamples = 0;
};

/** Makes record the sound of a new processor and plays the performance on it;
    returns the left channel (both channels carry the same signal). */
Render play (const Program& record, const Performance& performance, bool monophonic)
{
    auto processor = std::make_unique<Korvane_bisAudioProcessor>();
    processor->setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    processor->applyProgram (record);

    const auto notes = monophonic ? std::vector<int> { performance.chord.front() } : performance.chord;
    const int holdBlocks = (int) (performance.holdSeconds * sampleRate) / blockSize;
    const int totalBlocks = holdBlocks + (int) (performance.releaseSeconds * sampleRate) / blockSize;

    Render render;
    render.heldSamples = holdBlocks * blockSize;
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int b = 0; b < totalBlocks; ++b)
    {
        juce::MidiBuffer midi;

        for (int note : notes)
        {
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            else if (b == holdBlocks)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        }

        buffer.clear();
        processor->processBlock (buffer, midi);
        render.left.insert (render.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }

    return render;
}

struct Played
{
    juce::String name;
    std::array<int, numParameters> values;
    test::SoundFingerprint fingerprint;
};

} // namespace

class FactoryBankSounds : public ::testing::TestWithParam<int>
{
};

TEST_P (FactoryBankSounds, EveryDesignedProgramSoundsWithoutClippingAndDiffersFromTheOthers)
{
    const int bankIndex = GetParam();
    const auto& performance = performances[bankIndex];
    const auto bank = loadShippedBank (bankIndex);
    ASSERT_NE (bank, nullptr) << bankTable[bankIndex].fileName;

    std::vector<Played> played;

    for (int slot = 0; slot < programsPerBank; ++slot)
    {
        const auto& record = bank->programs[slot];
        const auto name = getProgramName (record);

        if (name == "Init Program")
        {
            EXPECT_TRUE (isInitialRecord (record, slot)) << "slot " << slot << " is named Init Program but is not an initial record";
            continue;
        }

        SCOPED_TRACE (juce::String (bankTable[bankIndex].menuName) + " slot " + juce::String (slot) + " \"" + name + "\"");
        const auto values = appliedValues (record);
        const bool monophonic = values[param::glide] > 0;
        const auto render = play (record, performance, monophonic);

        const std::vector<float> held (render.left.begin(), render.left.begin() + render.heldSamples);
        EXPECT_GE (test::rmsOf (held), quietestHeldRms) << "too quiet to use";
        EXPECT_LT (test::peakOf (render.left), loudestPeak) << "clips or nearly clips";

        played.push_back ({ name, values, test::fingerprint (render.left, sampleRate) });
    }

    EXPECT_GE ((int) played.size(), minimumDesignedPerBank);

    for (size_t a = 0; a < played.size(); ++a)
    {
        for (size_t b = a + 1; b < played.size(); ++b)
        {
            const auto& p = played[a];
            const auto& q = played[b];
            EXPECT_NE (p.name, q.name);
            EXPECT_NE (p.values, q.values) << p.name << " and " << q.name << " are the same program";

            const double contour = test::contourDistance (p.fingerprint, q.fingerprint);
            const double spectrum = test::spectralDistance (p.fingerprint, q.fingerprint);
            EXPECT_GE (std::max (contour, spectrum), smallestDifferenceDb)
                << p.name << " and " << q.name << " sound alike: contour " << contour << " dB, spectrum " << spectrum << " dB apart";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (ShippedBanks, FactoryBankSounds, ::testing::Range (0, userBankIndex),
                          [] (const ::testing::TestParamInfo<int>& info)
                          {
                              return juce::String (bankTable[info.param].menuName).retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").toStdString();
                          });

// The user bank ships empty: every slot an initial record.
TEST (FactoryBankFiles, UserBankShipsWithInitialRecordsOnly)
{
    const auto bank = loadShippedBank (userBankIndex);
    ASSERT_NE (bank, nullptr);

    for (int slot = 0; slot < programsPerBank; ++slot)
        EXPECT_TRUE (isInitialRecord (bank->programs[slot], slot)) << "slot " << slot;
}
