// The factory banks as shipped in resources/FactoryBanks: every designed
// program (every slot not named "Init Program") is read with the library's bank
// reader, applied to a new processor as a program change applies it, and
// played as a musician plays it: note-on at
// velocity 100, held, released, with a short chord where the program is
// polyphonic. None may be silent, clip or sit off zero, no two programs of one
// bank may be the same sound, and each keeps the promises written beside it in
// its description (resources/FactoryBanks/programs), which its name and its
// bank oblige it to make. A change of the engine that breaks a shipped sound
// fails here.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "ProgramDescriptions.h"
#include "library/BankFile.h"
#include "library/BankTable.h"
#include "processor/Korvane_bisAudioProcessor.h"
#include "support/SignalAnalysis.h"
#include "support/SoundFingerprint.h"
#include "support/SoundPromises.h"

using namespace korvane;

namespace
{

const juce::File shippedFolder { KORVANE_SHIPPED_FACTORY_BANKS };
const juce::File descriptionsFolder { KORVANE_FACTORY_DESCRIPTIONS };

constexpr double sampleRate = 44100.0;
constexpr int blockSize = 256;
constexpr int minimumDesignedPerBank = 32;

// Loud enough to hear beside the others, at least 1 dB of headroom, and no
// offset a speaker would push against.
constexpr float quietestHeldRms = 0.01f;
constexpr float loudestPeak = 0.89f;
constexpr double largestMean = 0.01;

// The velocities whose levels a velocity promise compares.
constexpr int softVelocity = 30, hardVelocity = 127;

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

using Measure = factorybanks::Expectation::Measure;

/** What a name promises: a program with one of these words in its name (or a
    plural of it), or that sits in the bank named, must expect the measure at
    least this much. */
struct NamePromise
{
    Measure measure;
    double atLeast;
    std::vector<juce::String> words;
    int wholeBank;
};

// Banks (as in the bank table) whose every program makes a promise.
constexpr int padsBank = 3, drumKitBank = 6, noBank = -1;

const NamePromise namePromises[] = {
    // Pads, strings, swells, slow sounds and soft wind instruments fade in.
    { Measure::fadeIn, 150.0, { "pad", "string", "swell", "slow", "breathy", "flute", "horn", "ocarina" }, padsBank },
    // Drums and plucked or struck sounds follow the player's touch.
    { Measure::velocity, 10.0,
      { "kick", "snare", "tom", "hat", "clap", "rim", "cowbell", "conga", "bongo", "cymbal", "crash", "shaker",
        "block", "clave", "drum", "pluck", "plucked", "pizzicato", "harp", "marimba", "vibraphone", "xylophone",
        "bell", "piano", "mallet", "kalimba", "guitar", "struck", "harpsichord", "clav", "clavinet", "dulcimer",
        "celesta", "glockenspiel", "koto", "banjo", "sitar", "clang", "timbale", "tambourine", "triangle", "snap" },
      drumKitBank },
    // Sweeps, sirens and drops travel.
    { Measure::sweep, 1.0, { "sweep", "siren", "drop", "riser", "rising", "zap" }, noBank },
};

bool namePromisesMeasure (const NamePromise& promise, const juce::String& name, int bankIndex)
{
    if (bankIndex == promise.wholeBank)
        return true;

    for (const auto& word : juce::StringArray::fromTokens (name.toLowerCase(), " -", ""))
        for (const auto& promised : promise.words)
            if (word == promised || word == promised + "s" || word == promised + "es")
                return true;

    return false;
}

/** The description of one factory bank, read as the bank writer reads it. */
factorybanks::BankDescription readDescription (int bankIndex)
{
    const auto file = descriptionsFolder.getChildFile (juce::String (bankTable[bankIndex].menuName).trimCharactersAtStart ("-") + ".txt");
    return factorybanks::parseBankDescription (file.loadFileAsString(), file.getFileName());
}

const factorybanks::ProgramDescription* findDescription (const factorybanks::BankDescription& bank, const juce::String& name)
{
    for (const auto& program : bank.programs)
        if (program.name == name)
            return &program;

    return nullptr;
}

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
Render play (const Program& record, const Performance& performance, bool monophonic, int velocity = 100)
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
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), 0);
            else if (b == holdBlocks)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        }

        buffer.clear();
        processor->processBlock (buffer, midi);
        render.left.insert (render.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }

    return render;
}

/** Measures one expectation on a program; returns the amount in the expectation's unit. */
double measure (Measure what, const Program& record, const Performance& performance, const Render& render)
{
    switch (what)
    {
        case Measure::fadeIn:
            return 1000.0 * test::promises::secondsToNearPeak (render.left, (size_t) render.heldSamples, sampleRate);

        case Measure::velocity:
        {
            // One key, as a drummer or a player of plucked strings hits it.
            const Performance single { { performance.chord.front() }, performance.holdSeconds, performance.releaseSeconds };
            return test::promises::loudestFrameDb (play (record, single, true, hardVelocity).left, sampleRate)
                 - test::promises::loudestFrameDb (play (record, single, true, softVelocity).left, sampleRate);
        }

        case Measure::sweep:
            return test::promises::sweepOctaves (render.left, sampleRate);
    }

    return 0.0;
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
    const auto description = readDescription (bankIndex);
    ASSERT_TRUE (description.errors.isEmpty()) << description.errors.joinIntoString ("\n");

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
        EXPECT_LT (std::abs (test::promises::meanOf (render.left)), largestMean) << "carries DC";

        const auto* programDescription = findDescription (description, name);
        ASSERT_NE (programDescription, nullptr) << "no description of this name";

        for (const auto& promise : namePromises)
        {
            if (! namePromisesMeasure (promise, name, bankIndex))
                continue;

            const auto& written = programDescription->expectations;
            const bool kept = std::any_of (written.begin(), written.end(), [&] (const auto& e)
                                           { return e.measure == promise.measure && e.atLeast >= promise.atLeast; });
            EXPECT_TRUE (kept) << "the name or bank promises \"expect " << factorybanks::measureName (promise.measure)
                               << " >= " << promise.atLeast << " " << factorybanks::measureUnit (promise.measure)
                               << "\" or more, and the description does not say so";
        }

        for (const auto& expectation : programDescription->expectations)
        {
            const double amount = measure (expectation.measure, record, performance, render);
            EXPECT_GE (amount, expectation.atLeast) << "expect " << factorybanks::measureName (expectation.measure)
                                                    << " >= " << expectation.atLeast << " " << factorybanks::measureUnit (expectation.measure)
                                                    << ", measured " << amount;
        }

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

// A player does not keep to the middle of the keyboard: struck as hard as MIDI
// allows, low, middle and high, no program may reach full scale or fall silent.
TEST_P (FactoryBankSounds, EveryDesignedProgramSoundsWithoutClippingAcrossTheKeyboardAtFullVelocity)
{
    const int bankIndex = GetParam();
    const auto& performance = performances[bankIndex];
    const auto bank = loadShippedBank (bankIndex);
    ASSERT_NE (bank, nullptr) << bankTable[bankIndex].fileName;

    for (int slot = 0; slot < programsPerBank; ++slot)
    {
        const auto& record = bank->programs[slot];

        if (getProgramName (record) == "Init Program")
            continue;

        for (const int note : { 36, 60, 84 })
        {
            const Performance single { { note }, performance.holdSeconds, performance.releaseSeconds };
            const auto left = play (record, single, true, hardVelocity).left;
            const float peak = test::peakOf (left);
            const double loudestDb = test::promises::loudestFrameDb (left, sampleRate);
            EXPECT_LT (peak, 1.0f) << bankTable[bankIndex].menuName << " slot " << slot << " \"" << getProgramName (record)
                                   << "\" clips at note " << note << " (peak " << peak << ")";
            EXPECT_GE (loudestDb, 20.0 * std::log10 (quietestHeldRms)) << bankTable[bankIndex].menuName << " slot " << slot << " \""
                                   << getProgramName (record) << "\" is all but silent at note " << note;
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

// A new instance starts on slot 0 of bank 0: it stays the initial program, a
// clean point to design from, however the factory sounds change.
TEST (FactoryBankFiles, TheStartUpSlotIsTheInitialProgram)
{
    const auto bank = loadShippedBank (0);
    ASSERT_NE (bank, nullptr);
    EXPECT_TRUE (isInitialRecord (bank->programs[0], 0));
}
