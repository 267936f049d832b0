/*
 * Moves banks between files and memory as one raw image of 128 records. Every read ends in
 * readBankImage, which copies only an image of exactly bankFileSize bytes that starts with one of
 * the two tags. loadBankFile also checks the file's size before reading it. writeBankFile clears
 * the unused entries in the caller's array, then writes the image whole through writeBankImage.
 */
#include "BankFile.h"

#include <cstring>

#include "WholeFileWrite.h"

namespace korvane
{

bool readBankImage (const void* data, std::size_t size, BankPrograms& dest) noexcept
{
    if (data == nullptr || size != bankFileSize)
        return false;

    const auto* tag = static_cast<const char*> (data);

    if (std::memcmp (tag, "kVrn", 4) != 0 && std::memcmp (tag, "6Vrn", 4) != 0)
        return false;

    std::memcpy (dest, data, bankFileSize);
    return true;
}

bool loadBankFile (const juce::File& path, BankPrograms& dest)
{
    if (path == juce::File() || ! path.existsAsFile() || path.getSize() != (juce::int64) bankFileSize)
        return false;

    juce::MemoryBlock data;

    if (! path.loadFileAsData (data))
        return false;

    // A file that changed size since it was measured is refused as a whole.
    return readBankImage (data.getData(), data.getSize(), dest);
}

BankWriteResult writeBankFile (const juce::File& path, bool overwrite, BankPrograms& src)
{
    if (path.existsAsFile() && ! overwrite)
        return BankWriteResult::AlreadyExists;

    // These checks come before the clearing, so a refused path leaves src unchanged.
    if (path == juce::File() || path.isDirectory() || ! path.getParentDirectory().createDirectory().wasOk())
        return BankWriteResult::Failed;

    for (auto& record : src)
        clearUnusedEntries (record);

    return writeBankImage (path, src) ? BankWriteResult::Written : BankWriteResult::Failed;
}

bool writeBankImage (const juce::File& path, const BankPrograms& src)
{
    return writeWholeFile (path, src, bankFileSize);
}

} // namespace korvane
