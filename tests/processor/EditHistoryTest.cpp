/*
 * Checks that the editor connection's undo history turns each gesture of a window control into one
 * named step, and that undo and redo set values through the host as a begin, value, end gesture.
 * The fixture owns a processor harness, the connection built on it, and a listener that records
 * what the host hears; drag plays a control's begin, values, end sequence. Further tests check
 * that undo is refused while a gesture is open, that only the newest maxSteps steps are kept, and
 * that outside changes end the redo branch without becoming steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "processor/EditorConnection.h"
#include "support/CaseName.h"
#include "support/ProcessorHarness.h"

namespace korvane::test
{

/** Records the gestures and values the host hears. */
struct GestureRecorder : juce::AudioProcessorListener
{
    // Host callbacks are stored in the order they arrive; begin and end store a value of 0, so
    // only 'v' events carry a meaningful value.
    struct Event { char kind; int index; float value; }; // 'b' begin, 'v' value, 'e' end
    std::vector<Event> events;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float v) override { events.push_back ({ 'v', i, v }); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { events.push_back ({ 'b', i, 0 }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { events.push_back ({ 'e', i, 0 }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

/** A processor with the window's connection to it, as the window's controls use it. */
class EditHistoryTest : public ::testing::Test
{
protected:
    // The listener is added in the constructor body, after every member exists, and removed in the
    // destructor body, which runs before the harness and its processor are destroyed.
    EditHistoryTest() { processor().addListener (&host); }
    ~EditHistoryTest() override { processor().removeListener (&host); }

    Korvane_bisAudioProcessor& processor() { return *harness.processor; }
    EditHistory& history() { return connection.getEditHistory(); }
    float valueOf (int index) { return processor().getTableParameter (index).getValue(); }

    /** A drag of the window's control of index through the given values. */
    void drag (int index, std::initializer_list<float> values)
    {
        // With an empty list this is a click: a begin and an end with no value between them, which
        // the history is expected not to record.
        connection.beginParameterGesture (index);
        for (float v : values)
            connection.setParameterValue (index, v);
        connection.endParameterGesture (index);
    }

    std::vector<float> allValues()
    {
        std::vector<float> values;
        for (int i = 0; i < numParameters; ++i)
            values.push_back (valueOf (i));
        return values;
    }

    // Must stay declared before connection: members are built in declaration order, and
    // connection's initializer calls processor(), which dereferences the harness's processor.
    ProcessorHarness harness;
    EditorConnection connection { processor() };
    GestureRecorder host;
};

TEST_F (EditHistoryTest, AGestureIsOneStepThatUndoAndRedoSetThroughTheHost)
{
    const float start = valueOf (param::filterfreq);
    drag (param::filterfreq, { 0.3f, 0.5f, 0.7f });
    drag (param::filterrez, {}); // a click that moved nothing is no step

    EXPECT_EQ (history().getUndoName(), "Frequency");
    EXPECT_FALSE (history().canRedo());

    // Cleared so only the undo's own notifications are counted: exactly a begin, one value equal
    // to the start value, and an end.
    host.events.clear();
    EXPECT_TRUE (history().undo().done);
    EXPECT_EQ (valueOf (param::filterfreq), start);
    ASSERT_EQ (host.events.size(), 3u);
    EXPECT_EQ (host.events[0].kind, 'b');
    EXPECT_EQ (host.events[1].kind, 'v');
    EXPECT_EQ (host.events[1].value, start);
    EXPECT_EQ (host.events[2].kind, 'e');
    EXPECT_FALSE (history().canUndo());
    EXPECT_FALSE (history().undo().done);
    EXPECT_EQ (history().getRedoName(), "Frequency");

    // Redo is expected to give the gesture's last value, 0.7, not the intermediate 0.3 or 0.5.
    EXPECT_TRUE (history().redo().done);
    EXPECT_FLOAT_EQ (valueOf (param::filterfreq), 0.7f);

    // A new step after an undo ends the redo branch.
    history().undo();
    drag (param::volume, { 0.1f });
    EXPECT_FALSE (history().canRedo());
    EXPECT_EQ (history().getUndoName(), "Volume");
}

TEST_F (EditHistoryTest, NothingIsUndoneWhileAGestureIsOpen)
{
    drag (param::filterfreq, { 0.3f });
    connection.beginParameterGesture (param::volume);
    connection.setParameterValue (param::volume, 0.9f);

    // Volume's gesture is still open, so undo reports not done and the earlier frequency step's
    // 0.3 stays; once the gesture ends, volume becomes the newest step.
    EXPECT_FALSE (history().undo().done);
    EXPECT_FLOAT_EQ (valueOf (param::filterfreq), 0.3f);

    connection.endParameterGesture (param::volume);
    EXPECT_EQ (history().getUndoName(), "Volume");
}

TEST_F (EditHistoryTest, KeepsTheNewestStepsBeyondItsLimit)
{
    static_assert (EditHistory::maxSteps >= 100);
    const int total = EditHistory::maxSteps + 5;
    // Each step sets its own value, e.g. step 0 sets 1/256 and step 4 sets 5/256, so the value
    // left after undoing everything shows which step was the oldest kept.
    const auto valueAfter = [] (int step) { return (float) (step + 1) / 256.0f; };

    for (int i = 0; i < total; ++i)
        drag (param::volume, { valueAfter (i) });

    int undone = 0;
    while (history().undo().done)
        ++undone;

    // With total = maxSteps + 5, steps 0 to 4 are dropped; undoing kept step 5 gives back
    // valueAfter(4), which is 5/256.
    EXPECT_EQ (undone, EditHistory::maxSteps);
    // The oldest steps are gone: the first kept one puts back the value of the step before it.
    EXPECT_FLOAT_EQ (valueOf (param::volume), valueAfter (total - EditHistory::maxSteps - 1));
}

struct OutsideChange
{
    const char* name;
    std::function<void (Korvane_bisAudioProcessor&, ProcessorHarness&)> make;
};

// gtest finds this overload by argument-dependent lookup and prints the case's name in failure
// messages.
void PrintTo (const OutsideChange& c, std::ostream* os) { *os << c.name; }

class OutsideChanges : public EditHistoryTest, public ::testing::WithParamInterface<OutsideChange> {};

TEST_P (OutsideChanges, EndTheRedoBranchAndAreNeverUndone)
{
    // Values of whole steps, which a restored state gives back bit for bit.
    const float cutoffBefore = valueOf (param::filterfreq);
    drag (param::filterfreq, { 32.0f / 127.0f });
    drag (param::filterrez, { 96.0f / 127.0f });
    // Undoing the resonance step leaves a redo branch for the outside change to end.
    history().undo();
    ASSERT_TRUE (history().canRedo());

    GetParam().make (processor(), harness);
    // Snapshot of every parameter after the outside change; it is the baseline for what the
    // following undo may touch.
    const auto afterOutside = allValues();

    EXPECT_FALSE (history().canRedo());
    EXPECT_EQ (history().getUndoName(), "Frequency"); // the outside change is no step

    // The undo puts back only the step's own value.
    ASSERT_TRUE (history().undo().done);
    // The expected state is the snapshot with only the frequency put back to its start value;
    // every other parameter keeps what the outside change left.
    auto expected = afterOutside;
    expected[(size_t) param::filterfreq] = cutoffBefore;
    EXPECT_EQ (allValues(), expected);
    EXPECT_FALSE (history().canUndo());
}

INSTANTIATE_TEST_SUITE_P (
    EditHistory, OutsideChanges,
    ::testing::Values (
        OutsideChange { "host automation", [] (Korvane_bisAudioProcessor& p, ProcessorHarness&)
                        {
                            auto& volume = p.getTableParameter (param::volume);
                            volume.beginChangeGesture();
                            volume.setValueNotifyingHost (0.125f);
                            volume.endChangeGesture();
                        } },
        OutsideChange { "mapped MIDI controller", [] (Korvane_bisAudioProcessor&, ProcessorHarness& h)
                        {
                            // A controller message run through one 64-sample block, so the change
                            // arrives through the processor's MIDI handling rather than through
                            // the window's connection.
                            h.process (ProcessorHarness::single (juce::MidiMessage::controllerEvent (1, 1, 100)), 64);
                        } },
        OutsideChange { "host program change", [] (Korvane_bisAudioProcessor& p, ProcessorHarness&) { p.setCurrentProgram (3); } },
        // The same values as before: only the restore itself tells.
        OutsideChange { "state restore", [] (Korvane_bisAudioProcessor& p, ProcessorHarness&)
                        {
                            // A round trip through getStateInformation and setStateInformation
                            // with the same bytes.
                            juce::MemoryBlock state;
                            p.getStateInformation (state);
                            p.setStateInformation (state.getData(), (int) state.getSize());
                        } }),
    CaseName());

TEST_F (EditHistoryTest, AnOutsideChangeAloneIsNoStep)
{
    // A host value change and a program change with no earlier window edit must leave both undo
    // and redo unavailable.
    processor().getTableParameter (param::volume).setValueNotifyingHost (0.125f);
    processor().setCurrentProgram (4);

    EXPECT_FALSE (history().canUndo());
    EXPECT_FALSE (history().canRedo());
    EXPECT_EQ (history().getUndoName(), "");
}

} // namespace korvane::test
