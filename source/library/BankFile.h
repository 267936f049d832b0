#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

#include "ProgramRecord.h"

namespace korvane
{

constexpr int programsPerBank = 128;

/** A bank file is the raw image of 128 records, slot 0 first, nothing else. */
constexpr std::size_t bankFileSize = sizeof (Program) * (std::size_t) programsPerBank;
static_assert (bankFileSize == 857088);

using BankPrograms = Program[programsPerBank];

/** Copies a bank file image into dest if it is one: exactly bankFileSize bytes
    whose first record carries the tag "kVrn" or "6Vrn" (the other tags are not
    checked). Returns false and leaves dest untouched otherwise. */
bool readBankImage (const void* data, std::size_t size, BankPrograms& dest) noexcept;

/** Reads the bank file at path into dest; false (dest untouched) for an empty
    path, a missing or unreadable file, a file of any size but bankFileSize, or
    a first tag that is not a program tag. */
bool loadBankFile (const juce::File& path, BankPrograms& dest);

enum class BankWriteResult
{
    Failed,
    Written,
    AlreadyExists
};

/** Writes src to path. With overwrite false an existing file is left alone
    (AlreadyExists, src untouched). Otherwise entries 38..255 and the reserved
    tail of every record are zeroed in src itself, and the file is replaced
    whole or not at all (Failed: the former file stays as it was). */
BankWriteResult writeBankFile (const juce::File& path, bool overwrite, BankPrograms& src);

/** Replaces the file at path with exactly the bytes of src, whole or not at
    all; for callers that cleared the unused entries themselves. */
bool writeBankImage (const juce::File& path, const BankPrograms& src);

} // namespace korvane
