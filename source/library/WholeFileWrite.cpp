/*
 * Writes a byte buffer through a hidden temporary file beside the target, and replaces the target
 * only after every write and check has succeeded.
 */
#include "WholeFileWrite.h"

namespace korvane
{

bool writeWholeFile (const juce::File& target, const void* data, std::size_t size)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    if (! target.getParentDirectory().createDirectory().wasOk())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk())
            return false;

        if (size > 0 && ! out.write (data, size))
            return false;

        out.flush(); // also syncs the file to the disk

        if (! out.getStatus().wasOk())
            return false;
    }

    // The size on disk must equal size; an early return lets the TemporaryFile delete the
    // temporary file.
    if (temporary.getFile().getSize() != (juce::int64) size)
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

} // namespace korvane
