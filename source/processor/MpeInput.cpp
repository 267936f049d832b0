// Per-note expression from MIDI: the MPE zone, its RPNs, member-channel bend,
// pressure and slide, and aftertouch outside the zone.

#include "MpeInput.h"

namespace korvane
{

// Each field is read on its own with relaxed order, so a load taken while store() runs may mix old
// and new fields. beginBlock compares the whole snapshot with the applied one, so the rest of a
// change is picked up at the next block.
MpeSettings SharedMpeSettings::load() const noexcept
{
    MpeSettings s;
    s.memberChannels = memberChannels.load (std::memory_order_relaxed);
    s.memberBendRange = memberBendRange.load (std::memory_order_relaxed);
    s.pressureToLevel = pressureToLevel.load (std::memory_order_relaxed);
    s.pressureToCutoff = pressureToCutoff.load (std::memory_order_relaxed);
    s.slideToCutoff = slideToCutoff.load (std::memory_order_relaxed);
    s.polyAftertouch = polyAftertouch.load (std::memory_order_relaxed);
    s.channelPressure = channelPressure.load (std::memory_order_relaxed);
    return s;
}

void SharedMpeSettings::store (const MpeSettings& settings) noexcept
{
    // What is kept is the copy that settings.limited() returns, not settings as given, so the
    // audio thread reads only that copy's values.
    const auto s = settings.limited();
    memberChannels.store (s.memberChannels, std::memory_order_relaxed);
    memberBendRange.store (s.memberBendRange, std::memory_order_relaxed);
    pressureToLevel.store (s.pressureToLevel, std::memory_order_relaxed);
    pressureToCutoff.store (s.pressureToCutoff, std::memory_order_relaxed);
    slideToCutoff.store (s.slideToCutoff, std::memory_order_relaxed);
    polyAftertouch.store (s.polyAftertouch, std::memory_order_relaxed);
    channelPressure.store (s.channelPressure, std::memory_order_relaxed);
}

void SharedMpeSettings::configureZone (int members) noexcept
{
    // A configuration message always puts the bend range back to the default along with the count.
    // A count above maxMemberChannels is cut to it, and 0 switches the zone off.
    memberChannels.store (juce::jlimit (0, MpeSettings::maxMemberChannels, members), std::memory_order_relaxed);
    memberBendRange.store (MpeSettings::defaultBendRange, std::memory_order_relaxed);
}

void SharedMpeSettings::setMemberBendRange (int semitones) noexcept
{
    memberBendRange.store (juce::jlimit (0, MpeSettings::maxBendRange, semitones), std::memory_order_relaxed);
}

//==============================================================================
namespace
{
    /** Controller 74 around its centre: 0 gives 0, 64 exactly 0.5, 127 gives 1. */
    float slideOf (int value) noexcept
    {
        // The two halves have different slopes so that both ends land exactly: 32 gives 0.25, 64
        // gives 0.5 and 127 gives 0.5 + 63/126 = 1.
        return value <= 64 ? (float) value / 128.0f : 0.5f + (float) (value - 64) / 126.0f;
    }
}

void MpeInput::beginBlock (KorvaneSynth& engine, SharedMpeSettings& shared) noexcept
{
    const auto now = shared.load();

    // The same engine with unchanged settings is the common case for each block, and it leaves
    // both the engine and the channel state untouched.
    if (appliedTo == &engine && now == applied)
        return;

    // A first call, or a call with another engine, counts as fresh: that engine has heard none of
    // the stored channel state yet.
    const bool fresh = appliedTo != &engine;
    const bool zoneChanged = now.memberChannels != applied.memberChannels;
    const bool rangeChanged = now.memberBendRange != applied.memberBendRange;
    applied = now;
    appliedTo = &engine;
    applyAmounts (engine);

    // A new zone drops all stored expression. A new bend range only re-sends channels 2..16 so
    // their stored bend is scaled by the new range; this covers every possible member channel.
    if (fresh || zoneChanged)
        resetChannels (engine);
    else if (rangeChanged)
        for (int c = 2; c <= 16; ++c)
            sendChannel (c, engine);
}

void MpeInput::applyAmounts (KorvaneSynth& engine) const noexcept
{
    // The amounts are percentages: 50 becomes 0.5.
    engine.setExpressionAmounts ({ (float) applied.pressureToLevel / 100.0f,
                                   (float) applied.pressureToCutoff / 100.0f,
                                   (float) applied.slideToCutoff / 100.0f });
}

void MpeInput::resetChannels (KorvaneSynth& engine) noexcept
{
    // Index 0 is reset too, while RPN selections survive a reset.
    for (int c = 0; c < 17; ++c)
    {
        bend[c] = 8192;
        pressure[c] = 0;
        slide[c] = 64;
    }

    engine.resetExpression();
}

void MpeInput::sendChannel (int channel, KorvaneSynth& engine) const noexcept
{
    ChannelExpression e;
    // The 14-bit bend is centred on 8192. With a range of 48, a value of 12288 gives 4096 / 8192 ×
    // 48 = 24 semitones and 0 gives −48.
    e.bendSemitones = (float) (bend[channel] - 8192) / 8192.0f * (float) applied.memberBendRange;
    e.pressure = (float) pressure[channel] / 127.0f;
    e.slide = slideOf (slide[channel]);
    engine.setChannelExpression (channel, e);
}

MpeInput::Route MpeInput::route (const juce::MidiMessage& message, KorvaneSynth& engine, SharedMpeSettings& shared) noexcept
{
    const int channel = message.getChannel();

    // getChannel gives 0 for messages without a channel, such as SysEx, so these pass through as
    // ordinary.
    if (channel < 1 || channel > 16)
        return Route::ordinary;

    if (message.isController())
    {
        const int cc = message.getControllerNumber(), value = message.getControllerValue();

        // RPN selection is remembered per channel: CC 101 sets the MSB and CC 100 the LSB, and CC
        // 6 then enters data for that pair.
        if (cc == 101)
            rpnMsb[channel] = value;
        else if (cc == 100)
            rpnLsb[channel] = value;
        else if (cc == 6)
        {
            // Data entry for the selected RPN, then the settings take effect at once
            // (the notes that follow in this block already belong to the zone).
            if (rpnMsb[channel] == 0 && rpnLsb[channel] == 6 && channel == 1)
                shared.configureZone (value);
            else if (rpnMsb[channel] == 0 && rpnLsb[channel] == 0 && isMember (channel))
                shared.setMemberBendRange (value);
            else
                return isMember (channel) ? Route::member : (isOn() && channel == 1 ? Route::manager : Route::ordinary);

            // Applied at once, so the isMember test below and the messages that follow in this
            // block already see the new zone or range.
            beginBlock (engine, shared);
        }
    }

    // Every other message of a member channel is routed here, including the ones
    // handleMemberMessage ignores.
    if (isMember (channel))
        return Route::member;

    return isOn() && channel == 1 ? Route::manager : Route::ordinary;
}

void MpeInput::handleMemberMessage (const juce::MidiMessage& message, KorvaneSynth& engine) noexcept
{
    const int channel = message.getChannel();

    // Only the last raw value is stored; sendChannel then recomputes and sends all three values of
    // the channel.
    if (message.isPitchWheel())
        bend[channel] = message.getPitchWheelValue();
    else if (message.isChannelPressure())
        pressure[channel] = message.getChannelPressureValue();
    else if (message.isController() && message.getControllerNumber() == 74)
        slide[channel] = message.getControllerValue();
    else
        return;

    sendChannel (channel, engine);
}

void MpeInput::handlePressure (const juce::MidiMessage& message, KorvaneSynth& engine) noexcept
{
    const int midiChannel = message.getChannel();
    // With MPE on, channel 1 is the manager's own expression channel; every other case shares
    // channel 0.
    const int channel = isOn() && midiChannel == 1 ? 1 : 0;

    if (message.isChannelPressure())
    {
        // The current expression is read first so that its bend and slide stay as they are. For
        // example, pressure 127 with an amount of 50 gives 0.5.
        ChannelExpression e = engine.getChannelExpression (channel);
        e.pressure = (float) message.getChannelPressureValue() / 127.0f * (float) applied.channelPressure / 100.0f;
        engine.setChannelExpression (channel, e);
    }
    else if (message.isAftertouch())
    {
        engine.setKeyPressure (channel, message.getNoteNumber(),
                               (float) message.getAfterTouchValue() / 127.0f * (float) applied.polyAftertouch / 100.0f);
    }
}

int MpeInput::noteOnChannel (int midiChannel, int note) noexcept
{
    // An out-of-range channel or note maps to 0 and stores nothing.
    if (midiChannel < 1 || midiChannel > 16 || note < 0 || note > 127)
        return 0;

    // The bound 1 + members also admits channel 1, so the manager keeps its own channel. The value
    // is remembered so the note-off uses it even if the zone changes in between.
    const int channel = isOn() && midiChannel <= 1 + applied.memberChannels ? midiChannel : 0;
    noteChannel[midiChannel][note] = (std::uint8_t) channel;
    return channel;
}

int MpeInput::noteOffChannel (int midiChannel, int note) const noexcept
{
    if (midiChannel < 1 || midiChannel > 16 || note < 0 || note > 127)
        return 0;

    // A note that never had a note-on reads 0, because the table starts zeroed.
    return noteChannel[midiChannel][note];
}

} // namespace korvane
