/*
 * Checks export and import of single programs through the processor: which record is written,
 * which file names and sizes are accepted, how FXP files are converted, and which dialog each
 * outcome raises. SoundSnapshot captures everything an import could change, so a refused import
 * can be shown to leave it all untouched. ProgramTransfer drains start-up messages, formats raised
 * dialogs and turns knobs through a processed block, so the engine sees each change.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "LibraryFixture.h"
#include "ProcessorLibraryFixture.h"
#include "ProgramFileSupport.h"
#include "library/ProgramFiles.h"

using namespace korvane;
using namespace korvane::test;

namespace
{

/** Everything an import may change: slot, applied and stored records, parameters, engine. */
struct SoundSnapshot
{
    // The current slot is read first, because the applied and bank records are fetched for that
    // slot.
    explicit SoundSnapshot (const Korvane_bisAudioProcessor& p)
        : program (p.getLibrary().getCurrentProgram()),
          applied (p.getLibrary().getAppliedProgram (program)),
          stored (p.getLibrary().getBankProgram (program))
    {
        for (int i = 0; i < numParameters; ++i)
        {
            normalised[(size_t) i] = p.getTableParameter (i).getValue();
            engine[(size_t) i] = p.getEngine().getLastAppliedValue (i);
        }
    }

    void expectSameAs (const SoundSnapshot& other) const
    {
        EXPECT_EQ (program, other.program);
        EXPECT_TRUE (sameBytes (applied, other.applied)) << "applied record";
        EXPECT_TRUE (sameBytes (stored, other.stored)) << "bank record";
        EXPECT_EQ (normalised, other.normalised) << "parameters";
        EXPECT_EQ (engine, other.engine) << "engine";
    }

    int program;
    Program applied, stored;
    std::array<float, numParameters> normalised {};
    std::array<int, numParameters> engine {};
};

class ProgramTransfer : public ProcessorLibraryFixture
{
protected:
    ProgramTransfer()
    {
        // Drained so that each test sees only the dialogs its own calls raise.
        processor->userMessages.takeKept(); // whatever start-up said
    }

    juce::File file (const char* name) const { return folder.root.getChildFile (name); }

    /** The dialogs raised since the last call, as "title / text / first / second". */
    std::vector<juce::String> dialogs() const
    {
        std::vector<juce::String> out;

        // takeKept empties the kept messages, so each call reports only what arrived since the
        // previous call, and every message must be a dialog.
        for (const auto& m : processor->userMessages.takeKept())
        {
            EXPECT_EQ (m.kind, UserMessages::Kind::dialog) << m.title << ": " << m.text;
            out.push_back (m.title + " / " + m.text + " / " + m.firstButton + " / " + m.secondButton);
        }

        return out;
    }

    /** Turns a knob as the editor does and lets a block hand it to the engine. */
    void turnKnob (int index, int value)
    {
        auto& param = processor->getTableParameter (index);
        // The value is normalised by the parameter's maximum, so 100 of 127 is set as 100/127. The
        // empty block that follows hands it to the engine.
        param.setValueNotifyingHost ((float) value / (float) param.getMaxValue());
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    void expectSound (int index, int value) const
    {
        EXPECT_EQ (intValue (*processor, index), value) << parameterTable[index].id;
        // Both are checked because a value can sit in the parameter before a block applies it.
        EXPECT_EQ (processor->getEngine().getLastAppliedValue (index), value) << parameterTable[index].id << " in the engine";
    }

    std::unique_ptr<Korvane_bisAudioProcessor> processor = makeProcessor();
};

const juce::String exported = "Export Program / Program exported successfully. / OK|1000 / CANCEL";
const juce::String writeError = "Export Program / There was an error trying to write the requested file. / OK / CANCEL";
const juce::String imported = "Import Program / Program imported successfully. Not saved to back yet. / OK|2500 / CANCEL";
const juce::String readError = "Import Program / There was an error trying to read the requested file. / OK / CANCEL";
const juce::String fxpImported = "Import Program / FXP imported correctly. / OK / CANCEL";
const juce::String fxpFailed = "Import Program / FXP failed to load. / OK / CANCEL";

using Strings = std::vector<juce::String>;

} // namespace

//==============================================================================
using ProgramExport = ProgramTransfer;

// The file holds the record as last applied: a knob turned since is not in it.
// Imported into another slot, it gives back that sound.
TEST_F (ProgramExport, WritesTheRecordAsAppliedBeforeAKnobTurn)
{
    auto record = makeInitProgram (0);
    setNameField (record.name, "Before");
    record.entries[param::filterfreq].setMidiValue (20);
    // Entry 100 lies past the parameter table. Giving it the glide id shows that import applies
    // such entries by id, which is why glide later reads 9.
    std::memcpy (record.entries[100].id, "glide", 6);
    record.entries[100].setMidiValue (9);
    processor->applyProgram (record);

    turnKnob (param::filterfreq, 100);
    expectSound (param::filterfreq, 100);

    // Export appends the program extension to the chosen name and writes exactly one record of
    // 6696 bytes.
    EXPECT_EQ (processor->exportProgram (file ("Turned")), TransferOutcome::done);
    EXPECT_EQ (dialogs(), Strings { exported });

    const auto written = file ("Turned.KorvaneProgram");
    EXPECT_EQ (written.getSize(), 6696);
    const auto onDisk = loadProgramFile (written);
    ASSERT_TRUE (onDisk);
    // The file matches the applied record, so it holds filterfreq 20 rather than the 100 the knob
    // now shows.
    EXPECT_TRUE (sameBytes (*onDisk, record));
    expectSound (param::filterfreq, 100); // exporting changes nothing

    processor->selectProgram (4);
    processor->userMessages.takeKept();
    // Import fills the current slot, here 4, bringing back filterfreq 20, glide 9 and the name.
    EXPECT_EQ (processor->importProgram (file ("Turned")), TransferOutcome::done);
    EXPECT_EQ (dialogs(), Strings { imported });
    EXPECT_EQ (processor->getCurrentProgram(), 4);
    EXPECT_TRUE (sameBytes (processor->getLibrary().getAppliedProgram (4), record));
    expectSound (param::filterfreq, 20);
    expectSound (param::glide, 9);
    EXPECT_EQ (processor->getProgramName (4), "Before");
}

TEST_F (ProgramExport, KeepsTheExtensionInAnyCaseAndReportsAFailedWrite)
{
    // A name already ending in the extension, in any letter case, is not extended again. Export
    // does not recognise .fxp, so the extension is appended to it.
    EXPECT_EQ (processor->exportProgram (file ("a.korvaneprogram")), TransferOutcome::done);
    EXPECT_TRUE (file ("a.korvaneprogram").existsAsFile());
    EXPECT_FALSE (file ("a.korvaneprogram.KorvaneProgram").exists());

    EXPECT_EQ (processor->exportProgram (file ("b.fxp")), TransferOutcome::done);
    EXPECT_TRUE (file ("b.fxp.KorvaneProgram").existsAsFile()) << "saving knows no FXP";
    EXPECT_EQ (dialogs(), (Strings { exported, exported }));

    // A folder stands where the file would go: the write fails and says so.
    file ("taken.KorvaneProgram").createDirectory();
    EXPECT_EQ (processor->exportProgram (file ("taken")), TransferOutcome::failed);
    EXPECT_EQ (dialogs(), Strings { writeError });
    EXPECT_TRUE (file ("taken.KorvaneProgram").isDirectory());

    // An empty file stands for a cancelled chooser: nothing is written and no dialog appears.
    EXPECT_EQ (processor->exportProgram (juce::File()), TransferOutcome::cancelled);
    EXPECT_TRUE (dialogs().empty());
}

//==============================================================================
using ProgramImport = ProgramTransfer;

// Only a file of one record with a program tag is imported; every refused file
// leaves the slot and the sound as they were, a knob turned since included.
TEST_F (ProgramImport, RefusedFilesChangeNothing)
{
    auto record = makeInitProgram (0);
    setNameField (record.name, "Good");
    record.entries[param::filterfreq].setMidiValue (7);
    std::memcpy (record.tag, "6Vrn", 4);

    // Builds file content of the given size from the record, cut short or zero-padded, with its
    // first four bytes replaced by the tag.
    const auto bytesOf = [&record] (std::size_t size, const char* tag)
    {
        std::vector<std::uint8_t> bytes (size, 0);
        std::memcpy (bytes.data(), &record, std::min (size, sizeof (record)));
        std::memcpy (bytes.data(), tag, 4);
        return bytes;
    };

    // Sizes one byte above and one byte below the record, and an unknown tag, must all be refused.
    writeBytes (file ("long.KorvaneProgram"), bytesOf (6697, "kVrn"));
    writeBytes (file ("short.KorvaneProgram"), bytesOf (6695, "kVrn"));
    writeBytes (file ("tag.KorvaneProgram"), bytesOf (6696, "kVrx"));
    writeBytes (file ("Lead.FXP"), makeFxpBytes ("Lead", fxpValuesOf (0.5f)));
    writeBytes (file ("program.fxp"), bytesOf (6696, "kVrn"));
    writeBytes (file ("other.fxp"), makeFxpBytes ("Other", fxpValuesOf (0.5f), "Tevx"));
    // Only the first 19 bytes of a valid FXP are written, leaving a file too short to read.
    writeBytes (file ("tiny.fxp"), makeFxpBytes ("Tiny", fxpValuesOf (0.5f)).data(), 19);
    file ("folder.KorvaneProgram").createDirectory();

    struct Case { const char* chosen; juce::String dialog; };
    const Case cases[] = {
        { "long", readError },        { "short", readError },       { "tag", readError },
        { "missing", readError },     { "folder", readError },
        { "Lead.FXP", readError },    // not FXP: ".KorvaneProgram" is appended, and no such file exists
        { "program.fxp", fxpFailed }, { "other.fxp", fxpFailed },   { "tiny.fxp", fxpFailed },
    };

    // The knob is turned first, so the checks show that refused imports also keep an unsaved
    // change.
    processor->selectProgram (2);
    turnKnob (param::glide, 33);
    processor->userMessages.takeKept();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        const SoundSnapshot before (*processor);
        EXPECT_EQ (processor->importProgram (file (c.chosen)), TransferOutcome::failed);
        EXPECT_EQ (dialogs(), Strings { c.dialog });
        const SoundSnapshot after (*processor);
        after.expectSameAs (before);
        expectSound (param::glide, 33);
    }

    // The same record in a file of the right size imports, "6Vrn" tag and all.
    writeBytes (file ("good.KorvaneProgram"), bytesOf (6696, "6Vrn"));
    // Both the file and the expected record carry the 6Vrn tag, so this tag is accepted along with
    // kVrn. Importing also returns glide to its default, replacing the turned knob.
    EXPECT_EQ (processor->importProgram (file ("good")), TransferOutcome::done);
    EXPECT_EQ (dialogs(), Strings { imported });
    EXPECT_TRUE (sameBytes (processor->getLibrary().getAppliedProgram (2), record));
    expectSound (param::filterfreq, 7);
    expectSound (param::glide, parameterTable[param::glide].defaultValue);

    EXPECT_EQ (processor->importProgram (juce::File()), TransferOutcome::cancelled);
    EXPECT_TRUE (dialogs().empty());
}

// An FXP file becomes the current slot's sound through the conversion table;
// the bank and its file stay as they were until the user writes the sound.
TEST_F (ProgramImport, FxpBecomesTheCurrentSlotsSound)
{
    // Storing makes the user bank current and writes its file. The file's bytes are kept to show
    // that the import leaves them alone.
    processor->storeProgram (5, "Stored"); // the user bank, with its file, is current now
    processor->selectProgram (5);
    const auto bankFile = processor->getLibrary().getBankFile (processor->getLibrary().getCurrentBank());
    const auto bankBefore = fileBytes (bankFile);
    const Program storedBefore = processor->getLibrary().getBankProgram (5);

    auto values = fxpValuesOf (0.5f);
    values[param::delay2] = 0.005f;
    values[param::sustain1] = 0.0f;
    values[param::volume] = 1.0f;
    values[param::boost] = 1.0f;
    values[param::voltype] = 1.0f;
    values[param::filterfreq] = 2.0f;
    writeBytes (file ("Lead.fxp"), makeFxpBytes ("Twenty chars long!!!", values));
    processor->userMessages.takeKept();

    EXPECT_EQ (processor->importProgram (file ("Lead.fxp")), TransferOutcome::done);
    EXPECT_EQ (dialogs(), Strings { fxpImported });

    EXPECT_EQ (processor->getCurrentProgram(), 5);
    // The slot name keeps only the first 15 characters of the FXP program name.
    EXPECT_EQ (processor->getProgramName (5), "Twenty chars lo");
    // Conversion is per parameter, not a single scale. 0.005 gives delay2 1, and volume 1.0 gives
    // 101. Boost and voltype 1.0 give 0, while 0.5 gives glide 63 but maxvoices 8.
    expectSound (param::delay2, 1);
    expectSound (param::sustain1, 0);
    expectSound (param::volume, 101);
    expectSound (param::boost, 0);
    expectSound (param::voltype, 0);
    expectSound (param::filterfreq, 127); // 2.0 is limited to 1.0
    expectSound (param::glide, 63);
    expectSound (param::maxvoices, 8);

    // The bank record and the bank file are unchanged: the imported sound lives only in the
    // applied record until the user stores it.
    EXPECT_TRUE (sameBytes (processor->getLibrary().getBankProgram (5), storedBefore));
    EXPECT_EQ (fileBytes (bankFile), bankBefore);

    // The processor's FXP import reads whatever file it is given, whatever its name.
    writeBytes (file ("Upper.FXP"), makeFxpBytes ("Upper", fxpValuesOf (0.25f)));
    // importFxp takes the file as given, so an upper-case extension still loads, and 0.25 gives
    // glide 31.
    EXPECT_EQ (processor->importFxp (file ("Upper.FXP")), TransferOutcome::done);
    EXPECT_EQ (dialogs(), Strings { fxpImported });
    expectSound (param::glide, 31);
}
