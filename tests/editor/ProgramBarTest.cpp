/*
 * Checks the program bar. This covers its buttons' texts, places and colours, stepping through
 * programs, a typed name that stays unsaved until written, and the zoom control with its stored
 * setting. It also covers the bank menu and program export and import through a recorded file
 * chooser. ProgramBarWindow opens the editor in SetUp, so each test finds the bar ready.
 * ChooserRecorder replaces the file chooser for its lifetime, records every request and answers
 * with a preset file; an empty file plays the part of a cancelled choice. Tests that change the
 * processor directly pump messages for a few poll intervals or a few hundred milliseconds so the
 * editor catches up before anything is read.
 */
#include "EditorFixture.h"

#include "editor/HelpTexts.h"
#include "library/DataFolder.h"
#include "library/GlobalSettings.h"

namespace korvane::test
{

class ProgramBarWindow : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditor();
    }

    // Dereferences the bar without a check, so it relies on the editor opened in SetUp.
    ProgramBar& bar() { return *window().getProgramBar(); }
};

TEST_F (ProgramBarWindow, ControlsCarryTheirTextsIdsAndTooltips)
{
    // The colour is an ARGB value compared with the button's buttonColourId.
    struct Case { const char* text; juce::Rectangle<int> bounds; juce::uint32 colour; };
    const Case buttons[] = {
        { "FILE", { 41, 12, 60, 29 }, 0xaa111155 }, { "BANKS", { 108, 12, 60, 29 }, 0xaa111111 },
        { "RENAME", { 326, 12, 60, 29 }, 0xaa115511 }, { "WRITE", { 392, 12, 60, 29 }, 0xaa551111 },
        { "<", { 734, 12, 32, 29 }, 0xaa111111 }, { ">", { 766, 12, 32, 29 }, 0xaa111111 },
        { "SETTINGS", { 804, 12, 95, 29 }, 0xaa111111 }, { "HELP", { 906, 12, 59, 29 }, 0xaa111111 },
    };
    // Each button is looked up by its text, so the text serves as the key and the case list
    // doubles as a check that every text finds its button.
    for (const auto& c : buttons)
    {
        auto& b = bar().getButton (c.text);
        EXPECT_EQ (b.getButtonText(), c.text);
        EXPECT_EQ (b.getBounds(), c.bounds) << c.text;
        EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), juce::Colour (c.colour)) << c.text;
    }

    // Each id names a child component that is also a SettableTooltipClient, and its tooltip must
    // equal the help text stored under the same id.
    for (const char* id : { "proglabel", "banklabel", "rename", "write", "file" })
    {
        auto* control = bar().findChildWithID (id);
        ASSERT_NE (control, nullptr) << id;
        EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient*> (control)->getTooltip(), getHelpText (id)) << id;
    }

    // The bar keeps its 1065-wide bounds even though the editor opens 958 wide, as the zoom test
    // below shows.
    EXPECT_EQ (bar().getBounds(), juce::Rectangle<int> (0, 704, 1065, 48));
    EXPECT_EQ (bar().getBankLabel().getText(), "-Miscellanea");
    EXPECT_EQ (bar().getBankLabel().findColour (juce::Label::textColourId), juce::Colour (0xaaffff00));
    EXPECT_EQ (bar().getProgramNumberLabel().getText(), juce::String (processor->getCurrentProgram()));
}

TEST_F (ProgramBarWindow, StepsThroughProgramsAndStopsAtBothEnds)
{
    struct Case { int from; const char* button; int to; };
    // Programs run from 0 to 127 and neither wrap nor leave that range: "<" on 0 stays at 0 and
    // ">" on 127 stays at 127. The middle cases check one step each way.
    for (const Case c : { Case { 0, "<", 0 }, Case { 5, ">", 6 }, Case { 6, "<", 5 }, Case { 127, ">", 127 } })
    {
        processor->setCurrentProgram (c.from);
        clickCentre (bar().getButton (c.button));
        EXPECT_EQ (processor->getCurrentProgram(), c.to) << c.from << c.button;
        EXPECT_EQ (bar().getProgramNumberLabel().getText(), juce::String (c.to));
        EXPECT_EQ (bar().getProgramNameLabel().getText(), processor->getProgramName (c.to));
    }
}

TEST_F (ProgramBarWindow, ATypedNameOnlyChangesTheDisplayUntilStored)
{
    processor->setCurrentProgram (3);
    // Three poll intervals let the editor pick up program 3 from the processor before the stored
    // name is read.
    pumpMessages (3 * EditorContent::pollIntervalMs);
    const auto stored = processor->getProgramName (3);

    auto& name = bar().getProgramNameLabel();
    name.showEditor();
    ASSERT_NE (name.getCurrentTextEditor(), nullptr);
    name.getCurrentTextEditor()->setText ("My Bass", false);
    // Return commits the label edit, which reaches only the bar's display.
    pressKey (juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_EQ (bar().getProgramNameText(), "My Bass");
    EXPECT_EQ (processor->getProgramName (3), stored);

    // Stepping away and back reloads the name from the processor, which drops the unsaved typed
    // one.
    clickCentre (bar().getButton (">"));
    clickCentre (bar().getButton ("<"));
    EXPECT_EQ (bar().getProgramNameText(), stored);
}

TEST_F (ProgramBarWindow, ZoomResizesTheWindowAndSavesTheSetting)
{
    ASSERT_EQ (editor->getWidth(), 958);
    // The slider value is the stored setting itself. sendNotificationSync makes the resize and the
    // save finish before the next line.
    bar().getSizeSlider().setValue (3, juce::sendNotificationSync);

    EXPECT_EQ (editor->getWidth(), 1065);
    EXPECT_EQ (processor->globalSettings[setting::windowSize].load(), 3);
    const auto settings = userDataFolder().getChildFile ("Settings.xml").loadFileAsString();
    // The saved settings file in the user data folder must hold the value under the ID glb_wsz.
    EXPECT_TRUE (settings.contains ("ID=\"glb_wsz\" Value=\"3\"")) << settings;
}

TEST_F (ProgramBarWindow, TheZoomButtonsAreSeeThroughAndTakeClicksOverTheirWholeDrawnArea)
{
    processor->changeSetting (setting::windowSize, 0); // "Smaller", where the control is smallest
    openEditor();
    pumpMessages (100);
    ASSERT_EQ (editor->getWidth(), 639); // 1065 x 0.6

    auto& zoom = bar().getSizeSlider();
    int buttons = 0;
    // Only Button children are counted. There must be exactly two, and both must have a fully
    // transparent fill.
    for (auto* child : zoom.getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (child))
        {
            ++buttons;
            EXPECT_EQ (b->findColour (juce::TextButton::buttonColourId).getAlpha(), 0) << b->getButtonText();
        }
    EXPECT_EQ (buttons, 2);

    // On the "ZOOM" caption under the buttons: its right half zooms in, its left half out.
    // Widths worked out by hand: 1065 x 0.8 = 852, 1065 x 0.9 = 958.5, cut to 958.
    struct Case { float x; int size; int width; };
    // The cases build on each other from size 0: two clicks on the right half step 0 to 1 to 2,
    // and one on the left half steps back to 1.
    for (const Case c : { Case { 1030.0f, 1, 852 }, Case { 1030.0f, 2, 958 }, Case { 995.0f, 1, 852 } })
    {
        // The point is in the bar's own coordinates, with y 38 on the caption.
        click (bar(), { c.x, 38.0f });
        pumpMessages (50);
        EXPECT_EQ (processor->globalSettings[setting::windowSize].load(), c.size) << c.x;
        EXPECT_EQ (editor->getWidth(), c.width) << c.x;
    }

    // The settings panel shows the size in force.
    clickCentre (bar().getButton ("SETTINGS"));
    pumpMessages (250);
    // The size control must be a ComboBox; any other type makes the cast give null and fails the
    // assert.
    auto* size = dynamic_cast<juce::ComboBox*> (window().getSettingsPanel()->getSettingControl (setting::windowSize));
    ASSERT_NE (size, nullptr);
    // The last click left the setting at 1. Combo box IDs run one above the setting values (in the
    // settings panel test, ID 4 stores 3), hence ID 2.
    EXPECT_EQ (size->getSelectedId(), 2);
}

TEST_F (ProgramBarWindow, AHostStateRestoreShowsUpWithinTwoHundredMilliseconds)
{
    // The state is captured while program 9 is current and restored while 2 is shown. The bar must
    // therefore follow the host restore through message pumping alone, with no call into the
    // editor.
    processor->setCurrentProgram (9);
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    processor->setCurrentProgram (2);
    pumpMessages (3 * EditorContent::pollIntervalMs);
    ASSERT_EQ (bar().getProgramNumberLabel().getText(), "2");

    processor->setStateInformation (state.getData(), (int) state.getSize());
    pumpMessages (200);
    EXPECT_EQ (bar().getProgramNumberLabel().getText(), "9");
    EXPECT_EQ (bar().getProgramNameText(), processor->getProgramName (9));
}

TEST_F (ProgramBarWindow, ABankChosenFromTheMenuOpensItsPageAndItsProgramShowsItsBank)
{
    // Bank index 7 is the one the bank menu lists as item 8 ("-USER Sounds"), so menu item IDs run
    // one above bank indices, as -Basses at ID 2 and bank 1 also show.
    ASSERT_TRUE (processor->selectBank (7));
    pumpMessages (200);
    auto& list = *window().getProgramList();
    ASSERT_TRUE (list.isVisible());
    EXPECT_EQ (list.getShownBank(), 7);

    clickCentre (*list.getEntry (4));
    pumpMessages (50);
    EXPECT_EQ (processor->getCurrentProgram(), 4);
    // The bank label takes the name of the bank the clicked program came from, not the one shown
    // before.
    EXPECT_EQ (bar().getBankLabel().getText(), "-USER Sounds");
    EXPECT_EQ (bar().getBankLabel().findColour (juce::Label::textColourId), juce::Colour (0xaa00ff00));
}

} // namespace korvane::test

namespace korvane::test
{

// Installs a file-chooser override for its lifetime that records each request and answers at once
// with answer. The override captures this, so the recorder must stay in place while installed; its
// destructor removes the override.
struct ChooserRecorder
{
    ChooserRecorder()
    {
        FileChoosing::setOverride ([this] (const FileChoosing::Request& r, FileChoosing::Result result)
        {
            requests.push_back (r);
            // The result is delivered inside the call, so the import or export has finished by the
            // time the calling method returns.
            result (answer);
        });
    }
    ~ChooserRecorder() { FileChoosing::setOverride (nullptr); }

    juce::File answer;
    std::vector<FileChoosing::Request> requests;
};

TEST_F (ProgramBarWindow, BankMenuLeavesOutMissingBankFiles)
{
    // With these two bank files gone their menu items vanish, but the other items keep their IDs:
    // 1, 2, 5, 6, 7, 8.
    for (const char* missing : { "Tonefold-Leads.KorvaneBank", "Tonefold-Pads.KorvaneBank" })
        userDataFolder().getChildFile (missing).deleteFile();

    juce::StringArray items;
    const auto menu = bar().buildBankMenu();
    // Flattens the menu to text: section headers in brackets, separators as "|", and ordinary
    // items as text=itemID.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.add (it.getItem().isSectionHeader ? "[" + it.getItem().text + "]"
                   : it.getItem().isSeparator   ? juce::String ("|")
                                                : it.getItem().text + "=" + juce::String (it.getItem().itemID));
    EXPECT_EQ (items.joinIntoString (","),
               juce::CharPointer_UTF8 ("[LOAD BANK],-Miscellanea=1,-Basses=2,-SoundFX=5,-Extra Sounds=6,"
                                       "-Drum Kit And More=7,-USER Sounds=8,|,Find Program\xe2\x80\xa6=100"));
}

TEST_F (ProgramBarWindow, ExportAndImportGoThroughTheChooserAndReport)
{
    ChooserRecorder chooser;
    // A Uuid in the folder name keeps each run's temporary folder apart from earlier ones.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("korvane-export-" + juce::Uuid().toString());
    folder.createDirectory();
    auto& dialog = window().getDialog();

    // Export: the chooser starts at the name in the remembered folder; success is reported.
    processor->setCurrentProgram (4);
    window().getProgramBrowsing().showCurrentProgram();
    bar().lastProgramFolder = folder;
    // The chosen name has no extension; the export adds ".KorvaneProgram", as the existence check
    // shows.
    chooser.answer = folder.getChildFile ("mine");
    bar().exportProgram();
    ASSERT_EQ (chooser.requests.size(), 1u);
    EXPECT_TRUE (chooser.requests[0].save);
    EXPECT_EQ (chooser.requests[0].initial.getParentDirectory(), folder);
    EXPECT_TRUE (chooser.requests[0].initial.getFileName().endsWith (".KorvaneProgram"));
    EXPECT_TRUE (folder.getChildFile ("mine.KorvaneProgram").existsAsFile());
    EXPECT_EQ (dialog.getMessageLabel().getText(), "Program exported successfully.");
    // Closing the report keeps the next message check from reading stale text.
    dialog.close (1);

    // Import into another slot: the sound and the name follow the file.
    const auto exportedName = processor->getProgramName (4);
    processor->setCurrentProgram (9);
    chooser.answer = folder.getChildFile ("mine.KorvaneProgram");
    bar().importProgram();
    // The import replaces program 9 in memory only, as the message says, and its name follows the
    // file.
    EXPECT_EQ (dialog.getMessageLabel().getText(), "Program imported successfully. Not saved to back yet.");
    EXPECT_EQ (bar().getProgramNameText(), exportedName);
    dialog.close (1);

    // A file that is not a program changes nothing and says so; the next choice
    // still starts in its folder. A cancelled choice says nothing.
    const auto elsewhere = folder.getChildFile ("elsewhere");
    elsewhere.createDirectory();
    const auto junk = elsewhere.getChildFile ("junk.KorvaneProgram");
    // The extension matches but the contents are not a program, so reading fails.
    junk.replaceWithText ("not a program");
    chooser.answer = junk;
    bar().importProgram();
    EXPECT_EQ (dialog.getMessageLabel().getText(), "There was an error trying to read the requested file.");
    // The remembered folder moves to the chosen file's folder even when reading fails.
    EXPECT_EQ (bar().lastProgramFolder, elsewhere);
    dialog.close (1);

    // An empty File stands for a cancelled choice: nothing is imported and no dialog opens.
    chooser.answer = juce::File();
    bar().importProgram();
    EXPECT_FALSE (dialog.isOpen());

    // An export into a folder that cannot exist fails and says so.
    chooser.answer = juce::File ("/proc/korvane-no-such-folder/mine");
    bar().exportProgram();
    EXPECT_EQ (dialog.getMessageLabel().getText(), "There was an error trying to write the requested file.");
    dialog.close (1);

    folder.deleteRecursively();
}

TEST_F (ProgramBarWindow, TheFileMenuOpensTheChoosersWhereTheLastChoiceEnded)
{
    ChooserRecorder chooser;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("korvane-choice-" + juce::Uuid().toString());
    const auto unwritable = juce::File ("/proc/korvane-no-such-folder");
    folder.createDirectory();

    // An export that fails still moves the start folder to where the user chose.
    chooser.answer = unwritable.getChildFile ("mine");
    clickCentre (bar().getButton ("FILE"));
    ASSERT_TRUE (chooseMenuItem ("Export Korvane program"));
    window().getDialog().close (1);

    chooser.answer = folder.getChildFile ("nothing-here.KorvaneProgram");
    clickCentre (bar().getButton ("FILE"));
    ASSERT_TRUE (chooseMenuItem ("Import Korvane program"));
    window().getDialog().close (1);

    // Request 0 is the export and request 1 the import. The import starts in the failed export's
    // folder itself.
    ASSERT_EQ (chooser.requests.size(), 2u);
    EXPECT_TRUE (chooser.requests[0].save);
    EXPECT_EQ (chooser.requests[1].initial, unwritable);
    EXPECT_FALSE (chooser.requests[1].save);
    // The open dialog keeps a typed file name when the user changes folder.
    EXPECT_NE (chooser.requests[1].browserFlags() & juce::FileBrowserComponent::doNotClearFileNameOnRootChange, 0);
    EXPECT_EQ (chooser.requests[1].browserFlags() & juce::FileBrowserComponent::saveMode, 0);
    EXPECT_NE (chooser.requests[0].browserFlags() & juce::FileBrowserComponent::warnAboutOverwriting, 0);
    // After importing a file that does not exist, the remembered folder is still that file's
    // folder.
    EXPECT_EQ (bar().lastProgramFolder, folder);

    folder.deleteRecursively();
}

TEST_F (ProgramBarWindow, FxpFilesImportOnlyWithTheirIdentifier)
{
    ChooserRecorder chooser;
    auto& dialog = window().getDialog();
    // KORVANE_FXP_CORPUS is a path supplied at build time; each seed file in it is copied under a
    // .fxp name before import.
    const juce::File corpus (KORVANE_FXP_CORPUS);
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("korvane-fxp-" + juce::Uuid().toString());
    folder.createDirectory();

    struct Case { const char* seed; const char* message; };
    for (const Case c : { Case { "typical", "FXP imported correctly." }, Case { "wrong-identifier", "FXP failed to load." } })
    {
        SCOPED_TRACE (c.seed);
        const auto fxp = folder.getChildFile (juce::String (c.seed) + ".fxp");
        ASSERT_TRUE (corpus.getChildFile (c.seed).copyFileTo (fxp));
        const auto folderBefore = bar().lastProgramFolder;
        chooser.answer = fxp;
        bar().importProgram();
        EXPECT_EQ (dialog.getMessageLabel().getText(), c.message);
        EXPECT_EQ (bar().lastProgramFolder, folderBefore); // an FXP leaves the folder as it was
        dialog.close (1);
    }

    folder.deleteRecursively();
}

} // namespace korvane::test
