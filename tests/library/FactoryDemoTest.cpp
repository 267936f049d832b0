// The demo the install script renders (resources/demo/factory-demo.mid, made by
// tools/render/make-demo-midi.py) plays designed programs of every factory bank:
// each program change after its bank select lands on a designed slot of the
// shipped banks, and the first note already has one.

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <set>

#include "library/BankFile.h"
#include "library/BankTable.h"

using namespace korvane;

// The demo must pick a designed program before its first note, and every factory bank must be
// heard.
TEST (FactoryDemo, PlaysDesignedProgramsOfEveryFactoryBankFromTheFirstNote)
{
    juce::FileInputStream in (juce::File (KORVANE_DEMO_MIDI));
    ASSERT_TRUE (in.openedOk());
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (in));

    juce::MidiMessageSequence events;

    // All tracks are merged at time offset zero and sorted, so bank selects, program changes and
    // notes from different tracks are walked in playing order.
    for (int t = 0; t < midi.getNumTracks(); ++t)
        events.addSequence (*midi.getTrack (t), 0.0);

    events.sort();

    struct Bank
    {
        BankPrograms programs;
    };

    std::vector<std::unique_ptr<Bank>> banks;

    for (int b = 0; b < numBanks; ++b)
    {
        banks.push_back (std::make_unique<Bank>());
        ASSERT_TRUE (loadBankFile (juce::File (KORVANE_SHIPPED_FACTORY_BANKS).getChildFile (bankTable[b].fileName), banks.back()->programs));
    }

    // The current bank starts at 0 and changes only on a controller 0 message. programChosen stays
    // false until the first program change, so any note before one fails.
    int bank = 0;
    bool programChosen = false;
    std::set<int> banksPlayed;
    int notes = 0;

    for (const auto* holder : events)
    {
        const auto& m = holder->message;

        if (m.isController() && m.getControllerNumber() == 0)
        {
            ASSERT_LT (m.getControllerValue(), userBankIndex) << "a bank select to the user bank or beyond";
            bank = m.getControllerValue();
        }
        else if (m.isProgramChange())
        {
            // The program number indexes a slot of the bank last selected. Every bank was loaded
            // above, so the lookup always has a bank to read.
            const auto name = getProgramName (banks[(size_t) bank]->programs[m.getProgramChangeNumber()]);
            EXPECT_NE (name, "Init Program") << "bank " << bank << " slot " << m.getProgramChangeNumber();
            programChosen = true;
            banksPlayed.insert (bank);
        }
        else if (m.isNoteOn())
        {
            EXPECT_TRUE (programChosen) << "a note before any program was chosen";
            ++notes;
        }
    }

    EXPECT_GT (notes, 50);
    // The assertion on bank selects keeps every entry below userBankIndex, so a set of exactly
    // that size means each factory bank was played.
    EXPECT_EQ ((int) banksPlayed.size(), userBankIndex) << "every factory bank is heard";
}
