/*
 * Tests the settings panel's tuning row in an open editor. SetUp opens the settings with its
 * button and routes the file chooser to a recorder that notes the requested patterns and answers
 * with answerFile. Each test sets answerFile before clicking a button. TearDown removes the
 * override before deleting the temporary folder. The tests load a scale, then a mapping, then go
 * back to equal steps, and check that malformed files raise a "Tuning" alert while the tuning in
 * force stays.
 */
#include "EditorFixture.h"

namespace korvane::test
{

// The settings panel's tuning row, used as a musician does: buttons clicked at
// their places, files given to the (recorded) chooser.
class TuningRowInWindow : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        folder.createDirectory();
        openEditor();
        clickCentre (window().getProgramBar()->getButton ("SETTINGS"));
        pumpMessages (250);

        // The recorder answers synchronously, so a click's load is finished when clickCentre
        // returns.
        FileChoosing::setOverride ([this] (const FileChoosing::Request& request, FileChoosing::Result result)
        {
            requestedPatterns.add (request.patterns);
            result (answerFile);
        });
    }

    void TearDown() override
    {
        FileChoosing::setOverride (nullptr);
        folder.deleteRecursively();
        EditorFixture::TearDown();
    }

    TuningRow& row() { return window().getSettingsPanel()->getTuningRow(); }

    juce::File write (const juce::String& name, const juce::String& text) const
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText (text);
        return file;
    }

    // A fresh Uuid in the folder name keeps concurrent or repeated runs from sharing files.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("korvane-tuning-" + juce::Uuid().toString());
    juce::File answerFile;
    juce::StringArray requestedPatterns;
};

TEST_F (TuningRowInWindow, LoadsAScaleAndAMappingThenGoesBackToEqualSteps)
{
    EXPECT_EQ (row().getDescription().getText(), "12 equal steps (standard)");

    // A seven-step scale; the line starting with "!" is skipped and the next line becomes the
    // description.
    answerFile = write ("pelog.scl", "! a comment\nPelog, approximately\n7\n120.0\n270.0\n540.0\n670.0\n785.0\n950.0\n2/1\n");
    clickCentre (row().getButton (0));
    EXPECT_EQ (row().getDescription().getText(), "Pelog, approximately");
    EXPECT_EQ (processor->getTuningDescription(), "Pelog, approximately");
    EXPECT_FALSE (processor->getEngine().getKeyTuning().isStandard());

    answerFile = write ("432.kbm", "0\n0\n127\n60\n69\n432\n0\n");
    clickCentre (row().getButton (1));
    // The mapping loads while the scale stays, and both files' text is kept as given; a valid load
    // raises no alert.
    EXPECT_EQ (processor->getLoadedTuningFiles().mapping, answerFile.loadFileAsString());
    EXPECT_EQ (processor->getLoadedTuningFiles().scale, folder.getChildFile ("pelog.scl").loadFileAsString());
    // Patterns are recorded in click order: scale button first, then mapping.
    EXPECT_EQ (requestedPatterns, juce::StringArray ("*.scl", "*.kbm"));
    EXPECT_EQ (findAlert(), nullptr);

    // The third button returns to standard equal steps and forgets both loaded files.
    clickCentre (row().getButton (2));
    EXPECT_EQ (row().getDescription().getText(), "12 equal steps (standard)");
    EXPECT_TRUE (processor->getEngine().getKeyTuning().isStandard());
    EXPECT_TRUE (processor->getLoadedTuningFiles().isEmpty());
}

TEST_F (TuningRowInWindow, AMalformedFileIsReportedAndTheTuningStays)
{
    // A valid one-step scale is loaded first, so a failed load has a non-standard tuning to keep.
    answerFile = write ("19.scl", "Nineteen\n1\n63.157895\n");
    clickCentre (row().getButton (0));
    ASSERT_EQ (processor->getTuningDescription(), "Nineteen");
    const auto inForce = processor->getEngine().getKeyTuning();

    // Each file ends before the lines its own header calls for; the scale, for one, declares two
    // steps but lists one.
    for (const auto& [name, text, button] : { std::make_tuple ("bad.scl", "Bad\n2\n100.0\n", 0),
                                              std::make_tuple ("bad.kbm", "12\n0\n200\n", 1) })
    {
        answerFile = write (name, text);
        clickCentre (row().getButton (button));

        auto* alert = findAlert();
        ASSERT_NE (alert, nullptr) << name;
        EXPECT_EQ (alert->getName(), "Tuning");
        // The alert is answered before the checks, so the row is looked at after the dialog is
        // gone.
        answer (1);

        EXPECT_EQ (row().getDescription().getText(), "Nineteen");
        EXPECT_EQ (processor->getEngine().getKeyTuning(), inForce);
    }
}

} // namespace korvane::test
