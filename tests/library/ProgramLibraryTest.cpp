/*
 * Tests ProgramLibrary over LibraryFixture. It covers start-up, which creates the user bank and
 * copies missing factory banks, and program changes with the guard after a state restore. It also
 * covers program names, bank selection, storing, deleting and swapping in the user bank, the
 * clipboard, rewriting a whole bank, and the UserMessages queue. The results are read through the
 * fixture's sound counters, the messages collected in raised, and the bank files on disk.
 * PlayingLibrary adds a start in which one slot of bank 0 has already been applied.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "LibraryFixture.h"

using namespace korvane;
using korvane::test::LibraryFixture;

namespace
{

bool sameRecord (const Program& a, const Program& b)
{
    // Compares whole records, unused entries and reserved bytes included.
    return std::memcmp (&a, &b, sizeof (Program)) == 0;
}

/** The library fixture with the start most tests here share. */
class PlayingLibrary : public LibraryFixture
{
protected:
    /** Starts the library over a full factory folder and plays the slot of bank 0. */
    ProgramLibrary& startPlaying (int slot)
    {
        // The factory folder is filled before start so the banks get copied. One slot is applied,
        // so tests built on this start with plansApplied at 1.
        fillFactory();
        auto& lib = start();
        lib.setCurrentProgram (slot);
        return lib;
    }
};

} // namespace

//==============================================================================
using LibraryStartUp = LibraryFixture;

TEST_F (LibraryStartUp, CreatesTheUserBankCopiesFactoryBanksAndReadsBankZero)
{
    fillFactory();
    auto& lib = start();

    // The user bank is created from initial records before anything is copied,
    // so the bundle's copy of it is not needed.
    const auto user = test::readBank (bankFile (userBankIndex));
    ASSERT_NE (user, nullptr);
    // The shown name is the same for every initial record, while the second name field carries the
    // slot number.
    EXPECT_EQ (getProgramName ((*user)[3]), "Init Program");
    EXPECT_STREQ ((*user)[3].nameCopy, "Init Program 3");

    // Each factory bank below userBankIndex has been copied into the data folder.
    for (int b = 0; b < userBankIndex; ++b)
        EXPECT_TRUE (bankFile (b).existsAsFile()) << bankTable[b].fileName;

    EXPECT_EQ (lib.getCurrentBank(), 0);
    EXPECT_EQ (bankName (17), "F0 17");
    // No program is current until one is set, and start-up neither posts messages nor applies a
    // sound.
    EXPECT_EQ (lib.getCurrentProgram(), -1);
    EXPECT_TRUE (raised.empty());
    EXPECT_EQ (sound.plansApplied, 0);
}

TEST_F (LibraryStartUp, MissingBankZeroKeepsTheInitialRecordsAndSaysSo)
{
    // Without fillFactory bank 0 is missing, so the initial records stay in memory and one warning
    // is posted.
    auto& lib = start();

    EXPECT_EQ (texts(), std::vector<juce::String> { "Warning: Could not load default bank. Check your installation" });
    EXPECT_EQ (lib.getCurrentBank(), 0);
    EXPECT_EQ (bankName (4), "Init Program");
    EXPECT_STREQ (lib.getBankProgram (4).nameCopy, "Init Program 4");
}

TEST_F (LibraryStartUp, UserBankThatCannotBeCreatedIsReported)
{
    // The data folder cannot exist: a plain file holds its parent's place.
    folder.dataFolder().getParentDirectory().deleteRecursively();
    folder.dataFolder().getParentDirectory().replaceWithText ("in the way");
    start();

    // The user bank warning comes before the bank 0 warning.
    EXPECT_EQ (texts(), (std::vector<juce::String> { "Warning: Could not create USER_Sounds.KorvaneBank",
                                                      "Warning: Could not load default bank. Check your installation" }));
}

// Missing factory banks come back from the bundle; what the user has is kept.
TEST_F (LibraryStartUp, FactoryCopyRules)
{
    fillFactory();
    // The data folder is made first so files and folders can be placed before start.
    folder.dataFolder().createDirectory();

    enum class Before { nothing, ownFile, emptyFolder, fullFolder };
    struct Case { int bank; Before before; bool expectFactoryFile; };
    // An absent file is copied, and an empty folder in its place is replaced by the factory file.
    // The user's own file is kept, and a folder with contents is left as it is.
    const Case cases[] = {
        { 1, Before::nothing, true },
        { 2, Before::ownFile, false },
        { 3, Before::emptyFolder, true },
        { 4, Before::fullFolder, false },
    };

    for (const auto& c : cases)
    {
        const auto target = bankFile (c.bank);

        if (c.before == Before::ownFile)
            test::writeBankTo (target, *test::makeNamedBank ("Mine"));
        else if (c.before == Before::emptyFolder)
            target.createDirectory();
        else if (c.before == Before::fullFolder)
            putFullFolderAt (target);
    }

    start();

    for (const auto& c : cases)
    {
        const auto target = bankFile (c.bank);
        const auto bank = test::readBank (target);

        if (c.before == Before::fullFolder)
        {
            EXPECT_TRUE (target.isDirectory()) << c.bank;
            EXPECT_EQ (bank, nullptr);
            continue;
        }

        ASSERT_NE (bank, nullptr) << c.bank;
        // Slot 1's name shows where the file came from: "F<bank> 1" from the factory, "Mine 1"
        // from the user.
        EXPECT_EQ (getProgramName ((*bank)[1]), (c.expectFactoryFile ? "F" + juce::String (c.bank) : juce::String ("Mine")) + " 1");
    }

    // Without a factory folder nothing is copied and nothing is said about it.
    bankFile (5).deleteFile();
    // Bank 5 was deleted first, so its absence after this start shows nothing was copied.
    factory.deleteRecursively();
    raised.clear();
    start();
    EXPECT_FALSE (bankFile (5).exists());
    EXPECT_TRUE (raised.empty());
}

//==============================================================================
using ProgramChange = PlayingLibrary;

TEST_F (ProgramChange, SameSlotDoesNothingSelectReapplies)
{
    fillFactory();
    // start is used instead of startPlaying so the first program change is counted here.
    auto& lib = start();

    // One change applies the record once, announces the change once and announces the plan once.
    lib.setCurrentProgram (0);
    EXPECT_EQ (sound.plansApplied, 1);
    EXPECT_EQ (sound.programChanges, 1);
    EXPECT_EQ (sound.plansAnnounced, 1);

    lib.setCurrentProgram (0);
    EXPECT_EQ (sound.plansApplied, 1);
    EXPECT_EQ (sound.programChanges, 1);

    lib.selectProgram (0);
    EXPECT_EQ (sound.plansApplied, 2);
    EXPECT_EQ (lib.getCurrentProgram(), 0);

    // Slots outside 0..127 are ignored by both methods and do not disturb the current slot.
    for (const int outside : { -1, 128, 100000 })
    {
        lib.setCurrentProgram (outside);
        lib.selectProgram (outside);
    }

    EXPECT_EQ (lib.getCurrentProgram(), 0);
    EXPECT_EQ (sound.plansApplied, 2);
}

TEST_F (ProgramChange, AppliesTheBankRecordAndRemembersIt)
{
    auto& lib = startPlaying (0);
    // Volume is set to 3 first, so the 100 written by the change is visible.
    sound.values[param::volume] = 3;

    lib.setCurrentProgram (9);
    EXPECT_EQ (sound.values[param::volume], 100);
    // The applied record for slot 9 is a byte copy of the bank's record.
    EXPECT_TRUE (sameRecord (lib.getAppliedProgram (9), lib.getBankProgram (9)));
    EXPECT_EQ (lib.getProgramName (9), "F0 9");
}

// Within 200 ms of a state restore the slot changes but the sound stays.
TEST_F (ProgramChange, StateRestoreGuardBothWays)
{
    auto& lib = startPlaying (0);

    struct Case { juce::int64 after; bool applies; };
    // The edge sits at 200 ms: 199 ms after a restore the sound is kept, and 200 ms applies it.
    const Case cases[] = { { 0, false }, { 150, false }, { 199, false }, { 200, true }, { 250, true } };
    int slot = 1;

    for (const auto& c : cases)
    {
        lib.setState ("no state", 8); // only the time of the restore counts here
        EXPECT_EQ (lib.getLastStateRestoreTime(), now);

        now += c.after;
        const int applied = sound.plansApplied;
        const int changes = sound.programChanges;
        // A new slot each time, so the same-slot rule never hides the change.
        lib.setCurrentProgram (slot);

        EXPECT_EQ (lib.getCurrentProgram(), slot);
        // The program change is always announced; only the apply depends on the time.
        EXPECT_EQ (sound.programChanges, changes + 1) << c.after;
        EXPECT_EQ (sound.plansApplied, applied + (c.applies ? 1 : 0)) << c.after << " ms";
        ++slot;
    }
}

//==============================================================================
using ProgramNames = PlayingLibrary;

TEST_F (ProgramNames, AppliedNameFirstThenTheBanks)
{
    auto& lib = startPlaying (0);

    EXPECT_EQ (lib.getProgramName (0), "F0 0");
    EXPECT_EQ (lib.getProgramName (1), "F0 1"); // never applied: the bank's name

    // The rename changes only the copy in memory.
    lib.changeProgramName (1, "Renamed");
    EXPECT_EQ (lib.getProgramName (1), "Renamed");
    EXPECT_EQ (getProgramName ((*test::readBank (bankFile (0)))[1]), "F0 1") << "rename is not written";

    lib.changeProgramName (0, "Renamed 0");
    // Slot 0 was applied, and the applied record's name is shown instead of the renamed one.
    EXPECT_EQ (lib.getProgramName (0), "F0 0") << "the applied record's name comes first";

    // 100 two-byte characters make 200 bytes. The name kept is 126 bytes, 63 whole characters.
    lib.changeProgramName (2, juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 100));
    EXPECT_EQ (lib.getProgramName (2).getNumBytesAsUTF8(), 126u);

    // Outside slots give an empty name, and their renames are ignored.
    for (const int outside : { -1, 128 })
    {
        lib.changeProgramName (outside, "x");
        EXPECT_EQ (lib.getProgramName (outside), juce::String());
    }
}

//==============================================================================
using BankSelection = PlayingLibrary;

TEST_F (BankSelection, ReadsTheBankAndKeepsTheShownName)
{
    auto& lib = startPlaying (4);

    int shown = -1;
    lib.onBankShown = [&] (int bank) { shown = bank; };

    // Bank 3 is read and announced, and the names shown become bank 3's. The slot applied from
    // bank 0 keeps its name and is not applied again.
    ASSERT_TRUE (lib.selectBank (3));
    EXPECT_EQ (lib.getCurrentBank(), 3);
    EXPECT_EQ (shown, 3);
    EXPECT_EQ (bankName (4), "F3 4");
    EXPECT_EQ (lib.getProgramName (4), "F0 4") << "the sound playing keeps its name";
    EXPECT_EQ (lib.getCurrentProgram(), 4);
    EXPECT_EQ (sound.plansApplied, 1);
}

// A bank that cannot be read changes nothing, so a later overwrite writes the
// bank in memory back into its own file.
TEST_F (BankSelection, FailedReadKeepsTheFormerBank)
{
    auto& lib = startPlaying (0);
    ASSERT_TRUE (lib.selectBank (2));

    bankFile (5).replaceWithText ("not a bank");
    bankFile (6).deleteFile();
    const auto bank5Before = test::fileBytes (bankFile (5));

    // A damaged file, a missing file, -1 and 8 all fail. Each failure keeps bank 2 current with
    // its names in memory and no callback.
    for (const int index : { 5, 6, -1, 8 })
    {
        int shown = -1;
        lib.onBankShown = [&] (int bank) { shown = bank; };
        EXPECT_FALSE (lib.selectBank (index)) << index;
        EXPECT_EQ (lib.getCurrentBank(), 2) << index;
        EXPECT_EQ (bankName (7), "F2 7");
        EXPECT_EQ (shown, -1);
    }

    // The rewrite goes to bank 2's file; bank 5's bytes stay as they were and bank 6 stays
    // missing.
    lib.overwriteCurrentBank ("Edited");
    EXPECT_TRUE (test::fileBytes (bankFile (5)) == bank5Before);
    EXPECT_FALSE (bankFile (6).exists());
    EXPECT_EQ (getProgramName ((*test::readBank (bankFile (2)))[0]), "Edited");
    EXPECT_EQ (getProgramName ((*test::readBank (bankFile (2)))[7]), "F2 7");
}

//==============================================================================
using StoreProgram = PlayingLibrary;

TEST_F (StoreProgram, StoresTheSoundIntoTheUserBankFile)
{
    // A user bank whose slots are named "U n" is written before start.
    writeUserBank();
    auto& lib = startPlaying (0);
    ASSERT_TRUE (lib.loadBank (userBankIndex));

    for (int i = 0; i < numParameters; ++i)
        sound.values[(size_t) i] = i % 3;

    int shown = -1;
    lib.onBankShown = [&] (int bank) { shown = bank; };
    lib.storeProgram (3, "Bass");

    const auto onDisk = test::readBank (bankFile (userBankIndex));
    ASSERT_NE (onDisk, nullptr);
    EXPECT_TRUE (sameRecord ((*onDisk)[3], lib.getBankProgram (3)));
    EXPECT_TRUE (sameRecord (lib.getAppliedProgram (3), lib.getBankProgram (3)));
    EXPECT_EQ (getProgramName ((*onDisk)[3]), "Bass");
    EXPECT_STREQ ((*onDisk)[3].nameCopy, "Bass");

    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ ((*onDisk)[3].entries[i].getMidiValue(), i % 3) << parameterTable[i].id;

    EXPECT_EQ (getProgramName ((*onDisk)[2]), "U 2") << "other slots are kept";
    EXPECT_EQ (lib.getCurrentProgram(), 3);
    EXPECT_EQ (lib.getCurrentBank(), userBankIndex);
    EXPECT_EQ (shown, userBankIndex);
    // Storing to a slot other than 0 posts exactly one message with this kind, title and text.
    ASSERT_EQ (raised.size(), 1u);
    EXPECT_EQ (raised[0].kind, UserMessages::Kind::programStored);
    EXPECT_EQ (raised[0].title, "Program stored.");
    EXPECT_EQ (raised[0].text, "Program <<Bass>> Stored to location n. 3");

    raised.clear();
    lib.storeProgram (0, "First");
    EXPECT_TRUE (raised.empty()) << "slot 0 shows no dialog";
    EXPECT_EQ (getProgramName ((*test::readBank (bankFile (userBankIndex)))[0]), "First");
}

// Storing while a factory bank is current reads the user bank first, and a
// following overwrite rewrites the user bank, never the factory bank.
TEST_F (StoreProgram, FromAFactoryBankGoesToTheUserBank)
{
    writeUserBank();
    auto& lib = startPlaying (0);
    // The factory file's bytes are kept to show later that it was never rewritten.
    const auto factoryBefore = test::fileBytes (bankFile (0));

    // Storing makes the user bank current and reads its other slots from disk.
    lib.storeProgram (5, "Lead");
    EXPECT_EQ (lib.getCurrentBank(), userBankIndex);
    EXPECT_EQ (bankName (6), "U 6");

    // The rewrite now targets the user bank's slot 5.
    lib.overwriteCurrentBank ("Lead 2");
    EXPECT_TRUE (test::fileBytes (bankFile (0)) == factoryBefore);
    const auto user = test::readBank (bankFile (userBankIndex));
    EXPECT_EQ (getProgramName ((*user)[5]), "Lead 2");
    EXPECT_EQ (getProgramName ((*user)[6]), "U 6");
}

// A user bank file that is there but unreadable is never overwritten.
TEST_F (StoreProgram, UnreadableUserBankIsLeftAlone)
{
    auto& lib = startPlaying (0);
    bankFile (userBankIndex).replaceWithText ("damaged");

    // The store leaves the damaged file as it is, keeps bank 0 current and posts one warning.
    lib.storeProgram (5, "Lead");
    EXPECT_EQ (bankFile (userBankIndex).loadFileAsString(), "damaged");
    EXPECT_EQ (lib.getCurrentBank(), 0);
    EXPECT_EQ (bankName (5), "F0 5");
    EXPECT_EQ (texts(), std::vector<juce::String> { "Warning: Not Saved to file" });

    // A missing one is started afresh.
    bankFile (userBankIndex).deleteFile();
    raised.clear();
    // With no file, the bank starts from initial records: slot 5 gets the store and slot 6 keeps
    // its initial record.
    lib.storeProgram (5, "Lead");
    const auto user = test::readBank (bankFile (userBankIndex));
    ASSERT_NE (user, nullptr);
    EXPECT_EQ (getProgramName ((*user)[5]), "Lead");
    EXPECT_STREQ ((*user)[6].nameCopy, "Init Program 6");
}

TEST_F (StoreProgram, FailedWriteKeepsTheStoreInMemoryAndSaysSo)
{
    // No factory folder, so the bank 0 warning is the first message.
    auto& lib = start();
    lib.setCurrentProgram (0);
    ASSERT_TRUE (lib.loadBank (userBankIndex));

    // A folder with contents at the user bank's path makes the write fail.
    putFullFolderAt (bankFile (userBankIndex));

    // The slot is renamed in memory anyway. The failure warning comes before the stored message.
    lib.storeProgram (2, "Pad");
    EXPECT_EQ (bankName (2), "Pad");
    EXPECT_EQ (texts(), (std::vector<juce::String> { "Warning: Could not load default bank. Check your installation",
                                                      "Warning: Not Saved to file",
                                                      "Program stored.: Program <<Pad>> Stored to location n. 2" }));
}

//==============================================================================
using UserBankEdits = PlayingLibrary;

TEST_F (UserBankEdits, DeleteResetsTheSlotInMemoryAndOnDisk)
{
    writeUserBank();
    auto& lib = startPlaying (0);
    ASSERT_TRUE (lib.loadBank (userBankIndex));

    // The slot becomes exactly the initial record for 12, on disk and in memory, and its
    // neighbours are kept.
    lib.deleteProgram (12);
    const auto onDisk = test::readBank (bankFile (userBankIndex));
    EXPECT_EQ (getProgramName ((*onDisk)[12]), "Init Program");
    EXPECT_STREQ ((*onDisk)[12].nameCopy, "Init Program 12");
    EXPECT_TRUE (sameRecord ((*onDisk)[12], makeInitProgram (12)));
    EXPECT_EQ (getProgramName ((*onDisk)[11]), "U 11");
    EXPECT_EQ (sound.plansApplied, 1) << "the sound is not touched";
}

TEST_F (UserBankEdits, SwapExchangesTwoSlotsInMemoryAndOnDisk)
{
    fillFactory();
    writeUserBank();
    auto& lib = start();
    ASSERT_TRUE (lib.loadBank (userBankIndex));

    // Both slots are exchanged in memory and in the file.
    lib.swapPrograms (1, 126);
    EXPECT_EQ (bankName (1), "U 126");
    EXPECT_EQ (bankName (126), "U 1");

    const auto onDisk = test::readBank (bankFile (userBankIndex));
    EXPECT_EQ (getProgramName ((*onDisk)[1]), "U 126");
    EXPECT_EQ (getProgramName ((*onDisk)[126]), "U 1");
}

// Deleting or swapping while another bank is current would write that bank's
// programs into the user bank file: nothing happens.
TEST_F (UserBankEdits, OnlyWhileTheUserBankIsCurrent)
{
    fillFactory();
    auto& lib = start();
    const auto userBefore = test::fileBytes (bankFile (userBankIndex));
    const auto factoryBefore = test::fileBytes (bankFile (0));

    // Bank 0 is current, so both calls are refused without a message and neither file changes.
    lib.deleteProgram (3);
    lib.swapPrograms (3, 4);

    EXPECT_EQ (bankName (3), "F0 3");
    EXPECT_EQ (bankName (4), "F0 4");
    EXPECT_TRUE (test::fileBytes (bankFile (userBankIndex)) == userBefore);
    EXPECT_TRUE (test::fileBytes (bankFile (0)) == factoryBefore);
    EXPECT_TRUE (raised.empty());
}

//==============================================================================
using Clipboard = PlayingLibrary;

TEST_F (Clipboard, CopyThenPasteWritesTheCurrentBank)
{
    auto& lib = startPlaying (6);
    // Slot 6 was applied from bank 0, then bank 2 is selected. The copy takes bank 2's record for
    // slot 6, "F2 6".
    ASSERT_TRUE (lib.selectBank (2));

    lib.copyProgram();
    EXPECT_EQ (texts(), std::vector<juce::String> { "Warning: current_Program: F2 6 into clipboard" });
    EXPECT_TRUE (sameRecord (lib.getClipboard(), lib.getBankProgram (6)));

    raised.clear();
    sound.values[param::volume] = 1;
    // Pasting applies the clipboard, writes it into slot 9 and the current slot 6, and rewrites
    // bank 2's file. Slot 8 is left as it was.
    lib.pasteProgram (9);

    // The clipboard is the sound now, and lands in both the target and the current slot.
    EXPECT_EQ (sound.values[param::volume], 100);
    EXPECT_EQ (lib.getProgramName (6), "F2 6");
    EXPECT_EQ (texts(), (std::vector<juce::String> { "Warning: writing: F2 6 into slot:9",
                                                      "Done: File has been overwritten 100%" }));

    const auto onDisk = test::readBank (bankFile (2));
    EXPECT_EQ (getProgramName ((*onDisk)[9]), "F2 6");
    EXPECT_EQ (getProgramName ((*onDisk)[6]), "F2 6");
    EXPECT_EQ ((*onDisk)[9].entries[param::volume].getMidiValue(), 100);
    EXPECT_EQ (getProgramName ((*onDisk)[8]), "F2 8");
    EXPECT_TRUE (sameRecord ((*onDisk)[9], lib.getBankProgram (9)));
}

TEST_F (Clipboard, PasteWithNothingCopiedChangesNothing)
{
    auto& lib = startPlaying (0);
    const auto before = test::fileBytes (bankFile (0));

    // With an empty clipboard nothing is applied, written or posted.
    lib.pasteProgram (9);

    EXPECT_EQ (bankName (9), "F0 9");
    EXPECT_TRUE (test::fileBytes (bankFile (0)) == before);
    EXPECT_EQ (sound.plansApplied, 1);
    EXPECT_TRUE (raised.empty());
}

//==============================================================================
using OverwriteBank = PlayingLibrary;

TEST_F (OverwriteBank, StoresTheSoundAndRewritesTheWholeFile)
{
    fillFactory();

    // A factory file with bytes in places this program never fills.
    auto odd = test::makeNamedBank ("F3");
    test::writeBankTo (factory.getChildFile (bankTable[3].fileName), *odd);
    auto data = test::fileBytes (factory.getChildFile (bankTable[3].fileName));
    // The file's bytes are treated as an array of records to set entry 250 of record 40 and a
    // reserved byte of record 41.
    auto* records = static_cast<Program*> (data.getData());
    records[40].entries[250].setMidiValue (9);
    records[41].reserved[0] = 1;
    factory.getChildFile (bankTable[3].fileName).replaceWithData (data.getData(), data.getSize());

    auto& lib = start();
    // Slot 10 is applied before bank 3 is selected, so the rewrite stores the sound into slot 10.
    lib.setCurrentProgram (10);
    ASSERT_TRUE (lib.selectBank (3));
    // Reading the bank keeps those odd bytes in memory.
    EXPECT_EQ (lib.getBankProgram (40).entries[250].getMidiValue(), 9);

    sound.values[param::glide] = 77;
    // The rewrite stores the sound as "Mine" into slot 10 and writes every record. Entry 250 and
    // the reserved byte come back as 0, both on disk and in memory.
    lib.overwriteCurrentBank ("Mine");

    const auto onDisk = test::readBank (bankFile (3));
    ASSERT_NE (onDisk, nullptr);
    EXPECT_EQ (getProgramName ((*onDisk)[10]), "Mine");
    EXPECT_EQ ((*onDisk)[10].entries[param::glide].getMidiValue(), 77);
    EXPECT_EQ ((*onDisk)[40].entries[250].getMidiValue(), 0);
    EXPECT_EQ ((*onDisk)[41].reserved[0], 0);
    EXPECT_EQ (lib.getBankProgram (40).entries[250].getMidiValue(), 0);
    EXPECT_TRUE (sameRecord (lib.getAppliedProgram (10), (*onDisk)[10]));
    EXPECT_EQ (texts(), std::vector<juce::String> { "Done: File has been overwritten 100%" });
}

TEST_F (OverwriteBank, FailedWriteSaysSo)
{
    auto& lib = startPlaying (0);
    // A folder with contents at bank 0's path makes the write fail, and the folder stays.
    putFullFolderAt (bankFile (0));

    lib.overwriteCurrentBank ("Mine");
    EXPECT_TRUE (bankFile (0).isDirectory());
    EXPECT_EQ (texts(), std::vector<juce::String> { "Warning: Not Saved to file" });
}

//==============================================================================
TEST (UserMessagesQueue, KeptUntilAPresenterComesThenShownInOrder)
{
    UserMessages messages;
    // With no presenter set, posted messages are kept.
    messages.post (UserMessages::Kind::warning, "Warning", "one");
    messages.post (UserMessages::Kind::information, "Done", "two");

    std::vector<juce::String> shown;
    // Setting a presenter first shows the kept messages in order, then each new one as it is
    // posted.
    messages.setPresenter ([&] (const UserMessages::Message& m) { shown.push_back (m.text); });
    messages.post (UserMessages::Kind::warning, "Warning", "three");
    EXPECT_EQ (shown, (std::vector<juce::String> { "one", "two", "three" }));

    // An empty presenter goes back to keeping. Of 100 posts only maxKept remain, and the last is
    // "99", so the oldest are dropped.
    messages.setPresenter ({});
    for (int i = 0; i < 100; ++i)
        messages.post (UserMessages::Kind::warning, "Warning", juce::String (i));

    const auto kept = messages.takeKept();
    ASSERT_EQ (kept.size(), UserMessages::maxKept);
    EXPECT_EQ (kept.back().text, "99");
    // takeKept empties the queue.
    EXPECT_TRUE (messages.takeKept().empty());
}
