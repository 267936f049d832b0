/*
 * Tests the bank file reader, the bank writer and the factory bank folder lookup against real
 * files in a temporary data folder. Reads check size and first tag, and that a refused file leaves
 * the destination bank as it was. Writes check the result code, the zeroing of entries in memory
 * as well as in the file, and that a failed or refused write keeps what was on disk. The lookup
 * checks which of two candidate folders wins.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "LibraryFixture.h"
#include "library/FactoryBanks.h"

using namespace korvane;
using korvane::test::TemporaryDataFolder;

namespace
{

// A bank with each slot set to makeInitProgram of its index, as a known starting point for loads
// and writes.
std::unique_ptr<test::TestBank> initBank()
{
    auto bank = std::make_unique<test::TestBank>();

    for (int i = 0; i < programsPerBank; ++i)
        (*bank)[i] = makeInitProgram (i);

    return bank;
}

} // namespace

// Only a file of exactly 128 records whose first tag is a program tag is a bank.
TEST (BankFile, SizesAndTagsAcceptedAndRefused)
{
    TemporaryDataFolder folder;
    folder.dataFolder().createDirectory();
    const auto file = folder.file ("test.KorvaneBank");

    struct Case { long long size; const char* tag; bool accepted; };
    // One size that is accepted, with one byte more or less refused, and a tag comparison that is
    // case-sensitive: "kvrn" fails where "kVrn" passes.
    const Case cases[] = {
        { 857088, "kVrn", true },
        { 857088, "6Vrn", true },
        { 857088, "kvrn", false },
        { 857088, "\0\0\0\0", false },
        { 857087, "kVrn", false },
        { 857089, "kVrn", false },
        { 6696, "kVrn", false },
        { 0, "", false },
    };

    for (const auto& c : cases)
    {
        // Zero-filled, so the first four bytes are the only difference between cases.
        juce::MemoryBlock data ((size_t) c.size, true);

        // The empty case gets no tag, since copying four bytes into a zero-sized block would write
        // past it.
        if (c.size >= 4)
            std::memcpy (data.getData(), c.tag, 4);

        ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));

        auto dest = initBank();
        // A sentinel name: it survives only if the load is refused, while an accepted all-zero
        // file leaves slot 0 with an empty name.
        setNameField ((*dest)[0].name, "untouched");
        const bool loaded = loadBankFile (file, *dest);

        EXPECT_EQ (loaded, c.accepted) << c.size << " bytes, tag " << c.tag;
        EXPECT_EQ (getProgramName ((*dest)[0]), loaded ? juce::String() : juce::String ("untouched"));
    }

    auto dest = initBank();
    // A default File, a missing path and a directory are each refused.
    EXPECT_FALSE (loadBankFile (juce::File(), *dest));
    EXPECT_FALSE (loadBankFile (folder.file ("missing.KorvaneBank"), *dest));
    EXPECT_FALSE (loadBankFile (folder.dataFolder(), *dest));
}

// The other records' tags are not checked: a zeroed slot loads and applies as
// all defaults with an empty name.
TEST (BankFile, ZeroedRecordBeyondTheFirstLoads)
{
    TemporaryDataFolder folder;
    auto bank = initBank();
    const auto file = folder.file ("zero.KorvaneBank");
    test::writeBankTo (file, *bank);

    auto data = test::fileBytes (file);
    // Records lie back to back, so record 5 starts at 5 * sizeof (Program).
    std::memset (static_cast<char*> (data.getData()) + 5 * sizeof (Program), 0, sizeof (Program));
    ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));

    auto loadedBank = initBank();
    auto& loaded = *loadedBank;
    ASSERT_TRUE (loadBankFile (file, loaded));
    EXPECT_EQ (getProgramName (loaded[5]), juce::String());

    ProgramPlan plan;
    planProgram (loaded[5], plan);
    EXPECT_EQ (plan.numSteps, 0);
    // Record 6 is compared byte for byte, showing the zeroing stayed within record 5.
    EXPECT_EQ (std::memcmp (&loaded[6], &(*bank)[6], sizeof (Program)), 0);
}

TEST (BankFile, WriteClearsUnusedEntriesInMemoryAndOnDisk)
{
    TemporaryDataFolder folder;
    // The subfolders do not exist yet, and the write is still expected to succeed.
    const auto file = folder.dataFolder().getChildFile ("new/sub/bank.KorvaneBank");
    auto bank = initBank();
    (*bank)[9].entries[100].setMidiValue (77);
    (*bank)[9].reserved[3] = 1;

    // The write zeroes the entry and reserved byte set above in the caller's bank, then the file
    // is compared with that cleared memory.
    ASSERT_EQ (writeBankFile (file, false, *bank), BankWriteResult::Written);
    EXPECT_EQ ((*bank)[9].entries[100].getMidiValue(), 0);
    EXPECT_EQ ((*bank)[9].reserved[3], 0);

    const auto data = test::fileBytes (file);
    ASSERT_EQ (data.getSize(), bankFileSize);
    EXPECT_EQ (std::memcmp (data.getData(), bank->programs, bankFileSize), 0);

    // Nothing is left beside the file, hidden or not: the temporary copy became the file.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST (BankFile, AlreadyExistsLeavesFileAndMemoryAlone)
{
    TemporaryDataFolder folder;
    const auto file = folder.file ("bank.KorvaneBank");
    auto first = initBank();
    test::writeBankTo (file, *first);
    const auto before = test::fileBytes (file);

    auto second = test::makeNamedBank ("Other");
    (*second)[0].entries[200].setMidiValue (3);

    // With false as the second argument an existing file is not replaced, and unlike a successful
    // write the bank in memory keeps its entry.
    EXPECT_EQ (writeBankFile (file, false, *second), BankWriteResult::AlreadyExists);
    EXPECT_EQ ((*second)[0].entries[200].getMidiValue(), 3);
    EXPECT_TRUE (test::fileBytes (file) == before);
}

// A write that cannot happen reports Failed and leaves what was there.
TEST (BankFile, FailedWritesReportFailedAndKeepTheFormerFile)
{
    TemporaryDataFolder folder;
    folder.dataFolder().createDirectory();
    auto bank = initBank();

    // A directory at the target path must not be replaced, and its contents must survive.
    const auto folderInTheWay = folder.file ("folder.KorvaneBank");
    folderInTheWay.getChildFile ("keep").create();
    EXPECT_EQ (writeBankFile (folderInTheWay, true, *bank), BankWriteResult::Failed);
    EXPECT_TRUE (folderInTheWay.getChildFile ("keep").existsAsFile());

    const auto fileAsParent = folder.file ("plain");
    fileAsParent.replaceWithText ("x");
    // The parent is a plain file, so no folder can be made for the bank.
    EXPECT_EQ (writeBankFile (fileAsParent.getChildFile ("bank.KorvaneBank"), true, *bank), BankWriteResult::Failed);
    EXPECT_EQ (fileAsParent.loadFileAsString(), "x");

    EXPECT_EQ (writeBankFile (juce::File(), true, *bank), BankWriteResult::Failed);
}

//==============================================================================
TEST (FactoryBankFolder, FoundInTheBundleResourcesOrBesideTheModule)
{
    TemporaryDataFolder folder;
    const auto bundle = folder.root.getChildFile ("Korvane-bis.vst3");
    const auto module = bundle.getChildFile ("Contents/x86_64-linux/Korvane-bis.so");
    module.create();

    // With neither candidate folder present, the lookup gives an empty File.
    EXPECT_EQ (findFactoryBankFolderFor (module), juce::File());

    const auto beside = module.getSiblingFile ("FactoryBanks");
    beside.createDirectory();
    EXPECT_EQ (findFactoryBankFolderFor (module), beside);

    const auto resources = bundle.getChildFile ("Contents/Resources/FactoryBanks");
    resources.createDirectory();
    // When both folders exist, the bundle's Resources folder is preferred over the one beside the
    // module.
    EXPECT_EQ (findFactoryBankFolderFor (module), resources);
}
