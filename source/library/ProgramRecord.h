#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/ParameterInfo.h"

namespace korvane
{

//==============================================================================
/** One stored parameter value of a program record: 24 bytes, also on disk.
    The numbers are kept as little-endian bytes, so the record has no padding,
    no alignment needs and the same bytes on every machine. */
struct ProgramParam
{
    char id[16];                    // parameter id, zero-terminated ASCII
    std::uint8_t midiValueBytes[4]; // int32: the value on the parameter's 0..maximum scale
    std::uint8_t valueBytes[4];     // float32: normalised value, written but never read

    std::int32_t getMidiValue() const noexcept;
    void setMidiValue (std::int32_t v) noexcept;
    float getValue() const noexcept;
    void setValue (float v) noexcept;
};

static_assert (sizeof (ProgramParam) == 24);
static_assert (alignof (ProgramParam) == 1);
static_assert (offsetof (ProgramParam, id) == 0);
static_assert (offsetof (ProgramParam, midiValueBytes) == 16);
static_assert (offsetof (ProgramParam, valueBytes) == 20);

//==============================================================================
/** A program: name and stored values. 6696 bytes; this is exactly the on-disk
    form of one slot of a bank file. */
struct Program
{
    static constexpr int numEntries = 256;
    static constexpr int maxNameBytes = 127; // plus the terminating zero

    char tag[4];                  // "kVrn" ("6Vrn" is accepted in bank files)
    std::uint8_t version[4];      // 0x00 0x01 0x03 0x00
    char name[128];               // UTF-8, zero-terminated
    char nameCopy[128];           // the name again; "Init Program <slot>" in initial records; never read
    char category[32];            // "Instrument|Synth"
    ProgramParam entries[numEntries];
    std::uint8_t reserved[256];   // zero
};

static_assert (sizeof (Program) == 6696);
static_assert (alignof (Program) == 1);
static_assert (offsetof (Program, tag) == 0);
static_assert (offsetof (Program, version) == 4);
static_assert (offsetof (Program, name) == 8);
static_assert (offsetof (Program, nameCopy) == 136);
static_assert (offsetof (Program, category) == 264);
static_assert (offsetof (Program, entries) == 296);
static_assert (offsetof (Program, reserved) == 6440);
static_assert (std::is_trivially_copyable_v<Program> && std::is_standard_layout_v<Program>);

//==============================================================================
/** The record a fresh slot holds: every parameter at its default, name "Init
    Program", the name copy "Init Program <slot>". */
Program makeInitProgram (int slot) noexcept;

/** The record's name: the bytes up to the terminator (at most the whole field),
    with malformed UTF-8 replaced rather than trusted. */
juce::String getProgramName (const Program& record);

/** The text of a name field, read as getProgramName reads it. */
juce::String readNameField (const char (&field)[128]);

/** Writes text into a name field: UTF-8, cut at a character boundary to at most
    127 bytes, zero-terminated, the rest of the field zeroed. Code points that
    UTF-8 cannot carry (surrogates, beyond U+10FFFF) are written as U+FFFD. */
void setNameField (char (&field)[128], const juce::String& text) noexcept;

/** Rebuilds a record from the current sound, as a store does: tag, version,
    both names, category, and entries 0..37 with the table ids and the given
    integer values. The entries' float values and every other byte stay as they were. */
void storeSoundInRecord (Program& record, const juce::String& name,
                         const std::array<int, numParameters>& values) noexcept;

/** Zeroes entries 38..255 and the reserved tail, which no written file carries. */
void clearUnusedEntries (Program& record) noexcept;

/** The row index of an entry's id, or -1 (an empty or unterminated id matches nothing). */
int findEntryParameter (const ProgramParam& entry) noexcept;

//==============================================================================
/** What applying a record does to the parameters, worked out without touching
    them: every parameter first goes to its default, then each entry whose id
    names a parameter sets it, in entry order (so a later duplicate wins). An
    entry's value reaches the engine only when it lies within 0..127. */
struct ProgramPlan
{
    struct Step
    {
        int parameter;
        std::int32_t midiValue;

        bool reachesEngine() const noexcept { return midiValue >= 0 && midiValue <= 127; }
    };

    std::array<Step, Program::numEntries> steps;
    int numSteps = 0;
};

/** Fills plan from record. Never allocates: safe on the audio thread. */
void planProgram (const Program& record, ProgramPlan& plan) noexcept;

} // namespace korvane
