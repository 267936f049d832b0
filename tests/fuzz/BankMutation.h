#pragma once

// Structure-aware mutation of bank file images: the input is read as a run of
// program records, one field of a record changes at a time, records are copied,
// swapped, cut or repeated, and a share of inputs gets plain byte mutation so a
// broken outer structure is still tried.

#include <array>

#include "library/BankFile.h"
#include "ProgramMutation.h"

namespace korvane::fuzz
{

constexpr std::size_t recordSize = sizeof (Program);

/** A slot to change: mostly those the processor applies (the first record, and
    the first four of a run), otherwise any whole record of the input. */
inline std::size_t pickSlot (Random& random, std::size_t records) noexcept
{
    if (random.chance (50))
        return 0;

    if (random.chance (40))
        return random.below (std::min<std::size_t> (records, 4));

    return random.below (records);
}

/** A length that disagrees with the bank's: cut at a record, one byte short or
    long, a record repeated at the end, or back to the exact size. */
inline std::size_t mutateBankLength (Random& random, std::uint8_t* data, std::size_t size, std::size_t maxSize) noexcept
{
    const std::size_t records = size / recordSize;

    switch (random.below (5))
    {
        case 0:
            return recordSize * (1 + random.below (records));

        case 1:
            return size - 1;

        case 2:
            if (size < maxSize)
                data[size] = (std::uint8_t) random.next();
            return std::min (size + 1, maxSize);

        case 3: // a repeated record
            if (size + recordSize > maxSize)
                return size;
            std::memcpy (data + size, data + recordSize * random.below (records), recordSize);
            return size + recordSize;

        default: // the exact size again, short records filled with copies of the first
            if (bankFileSize > maxSize)
                return size;
            for (std::size_t at = size; at < bankFileSize; at += recordSize)
                std::memcpy (data + at, data, std::min (recordSize, bankFileSize - at));
            return bankFileSize;
    }
}

inline std::size_t mutateBank (unsigned int seed, std::uint8_t* data, std::size_t size, std::size_t maxSize)
{
    Random random (seed);
    const std::size_t records = size / recordSize;
    const int choice = (int) random.below (100);

    if (records == 0 || choice < 10)
        return LLVMFuzzerMutate (data, size, maxSize);

    if (choice < 70)
    {
        mutateRecord (random, data + recordSize * pickSlot (random, records));
        return size;
    }

    if (choice < 80) // byte mutation inside one record; the records around it stay whole
    {
        static std::array<std::uint8_t, recordSize> scratch;
        auto* record = data + recordSize * pickSlot (random, records);
        std::memcpy (scratch.data(), record, recordSize);
        const auto length = LLVMFuzzerMutate (scratch.data(), recordSize, recordSize);
        std::memset (scratch.data() + length, 0, recordSize - length);
        std::memcpy (record, scratch.data(), recordSize);
        return size;
    }

    if (choice < 90) // a record copied over another, or two swapped
    {
        auto* a = data + recordSize * pickSlot (random, records);
        auto* b = data + recordSize * random.below (records);

        if (random.chance (50))
            std::swap_ranges (a, a + recordSize, b);
        else if (a != b)
            std::memcpy (a, b, recordSize);
        return size;
    }

    return mutateBankLength (random, data, size, maxSize);
}

/** Slot by slot, a run of records of the second input replaces the same slots of the first. */
inline std::size_t crossOverBanks (unsigned int seed, const std::uint8_t* a, std::size_t sizeA,
                                   const std::uint8_t* b, std::size_t sizeB, std::uint8_t* out, std::size_t maxSize)
{
    Random random (seed);
    const std::size_t size = std::min (sizeA, maxSize);
    std::memcpy (out, a, size);

    const std::size_t records = std::min (size, sizeB) / recordSize;

    if (records > 0)
    {
        const std::size_t first = pickSlot (random, records);
        const std::size_t count = 1 + random.below (std::min<std::size_t> (records - first, 8));
        std::memcpy (out + recordSize * first, b + recordSize * first, recordSize * count);
    }

    return size;
}

} // namespace korvane::fuzz
