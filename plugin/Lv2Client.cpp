// The LV2 entry points: JUCE's LV2 client, with the parameters as input control
// ports around it.
//
// JUCE publishes parameters only as patch properties, which it reports when they
// change and never on request, so hosts that ask for values (or keep controls of
// their own) see none. Here every parameter is a control port instead, owned by
// the host: a port's change reaches the parameter before the block, the editor
// tells the host of every value that changes inside the plug-in, and a restored
// state is not overwritten by ports that still hold the previous values. JUCE's
// property reports are taken out of its output. Everything else (audio, MIDI,
// time, state, the editor) is JUCE's client, reached through its descriptors,
// whose entry points are renamed in the build.

#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "CreatedProcessor.h"
#include "Lv2ControlPorts.h"
#include "processor/Korvane_bisAudioProcessor.h"

extern "C" const LV2_Descriptor* juceLv2Descriptor (uint32_t index);
extern "C" const LV2UI_Descriptor* juceLv2UiDescriptor (uint32_t index);

namespace
{

using korvane::numParameters;

constexpr const char* turtleRecallUri = "https://lv2-extensions.juce.com/turtle_recall";

struct TurtleRecall
{
    int (*doRecall) (const char* libraryPath);
};

const LV2_Descriptor& juceDescriptor() { return *juceLv2Descriptor (0); }
const LV2UI_Descriptor& juceUiDescriptor() { return *juceLv2UiDescriptor (0); }

template <typename Extension>
const Extension* juceExtension (const char* uri)
{
    return static_cast<const Extension*> (juceDescriptor().extension_data (uri));
}

template <typename Extension>
const Extension* juceUiExtension (const char* uri)
{
    return static_cast<const Extension*> (juceUiDescriptor().extension_data (uri));
}

/** The URIDs of the atoms the output's filter looks at. */
struct Urids
{
    explicit Urids (const LV2_URID_Map& map)
        : sequence (map.map (map.handle, LV2_ATOM__Sequence)),
          object (map.map (map.handle, LV2_ATOM__Object)),
          blank (map.map (map.handle, LV2_ATOM__Blank)),
          patchSet (map.map (map.handle, LV2_PATCH__Set))
    {
    }

    LV2_URID sequence, object, blank, patchSet;
};

/** Takes JUCE's reports of changed parameters (patch:Set of properties the
    description no longer declares, which hosts warn about) out of an output
    sequence, in place; everything else stays, in order. */
void dropParameterMessages (LV2_Atom_Sequence* sequence, const Urids& urids) noexcept
{
    if (sequence == nullptr || sequence->atom.type != urids.sequence)
        return;

    auto* const body = reinterpret_cast<char*> (&sequence->body);
    const uint32_t size = sequence->atom.size;
    uint32_t read = sizeof (LV2_Atom_Sequence_Body), write = read;

    while (read + sizeof (LV2_Atom_Event) <= size)
    {
        const auto* event = reinterpret_cast<const LV2_Atom_Event*> (body + read);
        const uint32_t eventSize = lv2_atom_pad_size ((uint32_t) sizeof (LV2_Atom_Event) + event->body.size);
        const bool isObject = event->body.type == urids.object || event->body.type == urids.blank;
        const bool isParameter = isObject && reinterpret_cast<const LV2_Atom_Object*> (&event->body)->body.otype == urids.patchSet;

        if (! isParameter)
        {
            if (write != read)
                std::memmove (body + write, body + read, eventSize);

            write += eventSize;
        }

        read += eventSize;
    }

    sequence->atom.size = write;
}

struct Instance
{
    Instance (LV2_Handle innerIn, Korvane_bisAudioProcessor& processorIn, const LV2_URID_Map& map)
        : inner (innerIn), processor (processorIn),
          firstControlPort ((uint32_t) (processor.getTotalNumInputChannels() + processor.getTotalNumOutputChannels() + 5)),
          outputPort ((uint32_t) (processor.getTotalNumInputChannels() + processor.getTotalNumOutputChannels() + 1)),
          urids (map),
          follower (parametersOf (processor))
    {
    }

    static std::array<TableParameter*, numParameters> parametersOf (Korvane_bisAudioProcessor& processor)
    {
        std::array<TableParameter*, numParameters> result {};

        for (int i = 0; i < numParameters; ++i)
            result[(size_t) i] = &processor.getTableParameter (i);

        return result;
    }

    int rowOfPort (uint32_t port) const noexcept
    {
        return port >= firstControlPort && port < firstControlPort + (uint32_t) numParameters ? (int) (port - firstControlPort) : -1;
    }

    LV2_Handle inner;
    Korvane_bisAudioProcessor& processor;
    const uint32_t firstControlPort;
    const uint32_t outputPort; // JUCE's atom output
    const Urids urids;
    LV2_Atom_Sequence* output = nullptr;
    korvane::lv2::PortFollower follower;
};

Instance* instanceOf (LV2_Handle handle) { return static_cast<Instance*> (handle); }

LV2_Handle instantiate (const LV2_Descriptor*, double rate, const char* bundle, const LV2_Feature* const* features)
{
    korvane::processorCreatedOnThisThread() = nullptr;
    LV2_Handle inner = juceDescriptor().instantiate (&juceDescriptor(), rate, bundle, features);
    auto* processor = dynamic_cast<Korvane_bisAudioProcessor*> (korvane::processorCreatedOnThisThread());
    korvane::processorCreatedOnThisThread() = nullptr;

    if (inner == nullptr)
        return nullptr;

    const LV2_URID_Map* map = nullptr;

    for (auto* feature = features; feature != nullptr && *feature != nullptr; ++feature)
        if (std::strcmp ((*feature)->URI, LV2_URID__map) == 0)
            map = static_cast<const LV2_URID_Map*> ((*feature)->data);

    if (processor == nullptr || map == nullptr)
    {
        juceDescriptor().cleanup (inner);
        return nullptr;
    }

    return new Instance (inner, *processor, *map);
}

void connectPort (LV2_Handle handle, uint32_t port, void* data)
{
    auto* instance = instanceOf (handle);

    if (const int row = instance->rowOfPort (port); row >= 0)
    {
        instance->follower.connect (row, static_cast<const float*> (data));
        return;
    }

    if (port == instance->outputPort)
        instance->output = static_cast<LV2_Atom_Sequence*> (data);

    juceDescriptor().connect_port (instance->inner, port, data);
}

void activate (LV2_Handle handle) { juceDescriptor().activate (instanceOf (handle)->inner); }
void deactivate (LV2_Handle handle) { juceDescriptor().deactivate (instanceOf (handle)->inner); }

void run (LV2_Handle handle, uint32_t samples)
{
    auto* instance = instanceOf (handle);
    instance->follower.follow();
    juceDescriptor().run (instance->inner, samples);
    dropParameterMessages (instance->output, instance->urids);
}

void cleanup (LV2_Handle handle)
{
    auto* instance = instanceOf (handle);
    juceDescriptor().cleanup (instance->inner);
    delete instance;
}

LV2_State_Status saveState (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state,
                            uint32_t flags, const LV2_Feature* const* features)
{
    // A value the host has just written to a port belongs in the state even
    // when no block has run since.
    auto* instance = instanceOf (handle);
    instance->follower.follow();

    const auto* juce = juceExtension<LV2_State_Interface> (LV2_STATE__interface);
    return juce->save (instance->inner, store, state, flags, features);
}

LV2_State_Status restoreState (LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state,
                               uint32_t flags, const LV2_Feature* const* features)
{
    auto* instance = instanceOf (handle);
    const auto* juce = juceExtension<LV2_State_Interface> (LV2_STATE__interface);
    const auto status = juce->restore (instance->inner, retrieve, state, flags, features);

    if (status == LV2_STATE_SUCCESS)
        instance->follower.takePortsAsSeen();

    return status;
}

// Writing the description: JUCE's, with the control ports added.
int describe (const char* libraryPath)
{
    const auto* juce = juceExtension<TurtleRecall> (turtleRecallUri);

    if (const int status = juce->doRecall (libraryPath); status != 0)
        return status;

    const auto library = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (libraryPath));
    juce::String error;

    if (! korvane::lv2::addControlPortsToDescription (library.getSiblingFile ("dsp.ttl"), error))
    {
        std::fprintf (stderr, "%s\n", error.toRawUTF8());
        return 1;
    }

    return 0;
}

const void* extensionData (const char* uri)
{
    static const LV2_State_Interface state { saveState, restoreState };
    static const TurtleRecall recall { describe };

    if (std::strcmp (uri, LV2_STATE__interface) == 0)
        return &state;

    if (std::strcmp (uri, turtleRecallUri) == 0)
        return &recall;

    return juceDescriptor().extension_data (uri);
}

//==============================================================================
// The editor: JUCE's, given JUCE's instance, telling the host of the values that
// changed inside the plug-in so its controls follow.
struct Ui
{
    Ui (Instance& instanceIn, LV2UI_Write_Function writeIn, LV2UI_Controller controllerIn)
        : instance (instanceIn), write (writeIn), controller (controllerIn)
    {
        hostValues.fill (std::numeric_limits<float>::quiet_NaN());
    }

    void portEvent (int row, float value) { hostValues[(size_t) row] = value; }

    // A parameter that differs from the port value the plug-in took last was
    // changed inside the plug-in: its value is written to the port. Not while the
    // host has a newer value the plug-in has not taken yet (that change is on its
    // way to the parameter), nor before the first block, nor twice.
    void tellHostOfChanges()
    {
        if (write == nullptr)
            return;

        for (int row = 0; row < numParameters; ++row)
        {
            const float seen = instance.follower.seenValue (row);
            const float host = hostValues[(size_t) row];

            if (std::isnan (seen) || (! std::isnan (host) && host != seen))
                continue;

            const float value = korvane::lv2::portValueOf (instance.processor.getTableParameter (row));

            if (value == seen)
                continue;

            hostValues[(size_t) row] = value;
            write (controller, instance.firstControlPort + (uint32_t) row, sizeof (float), 0, &value);
        }
    }

    Instance& instance;
    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    LV2UI_Handle inner = nullptr;
    std::array<float, numParameters> hostValues; // as the host's port events said, or as written
};

Ui* uiOf (LV2UI_Handle handle) { return static_cast<Ui*> (handle); }

LV2UI_Handle instantiateUi (const LV2UI_Descriptor*, const char* pluginUri, const char* bundle,
                            LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                            const LV2_Feature* const* features)
{
    Instance* instance = nullptr;
    std::vector<LV2_Feature> juceFeatures;

    for (auto* feature = features; feature != nullptr && *feature != nullptr; ++feature)
    {
        juceFeatures.push_back (**feature);

        if (std::strcmp ((*feature)->URI, LV2_INSTANCE_ACCESS_URI) == 0 && (*feature)->data != nullptr)
        {
            instance = instanceOf ((*feature)->data);
            juceFeatures.back().data = instance->inner;
        }
    }

    if (instance == nullptr)
        return nullptr; // the editor needs the instance

    std::vector<const LV2_Feature*> list;

    for (auto& feature : juceFeatures)
        list.push_back (&feature);

    list.push_back (nullptr);

    auto ui = std::make_unique<Ui> (*instance, write, controller);
    ui->inner = juceUiDescriptor().instantiate (&juceUiDescriptor(), pluginUri, bundle, write, controller, widget, list.data());
    return ui->inner != nullptr ? ui.release() : nullptr;
}

void cleanupUi (LV2UI_Handle handle)
{
    std::unique_ptr<Ui> ui (uiOf (handle));
    juceUiDescriptor().cleanup (ui->inner);
}

void uiPortEvent (LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    auto* ui = uiOf (handle);

    if (const int row = ui->instance.rowOfPort (port); row >= 0)
    {
        if (format == 0 && size == sizeof (float) && buffer != nullptr)
            ui->portEvent (row, *static_cast<const float*> (buffer));
    }
    else
    {
        juceUiDescriptor().port_event (ui->inner, port, size, format, buffer);
    }
}

int uiIdle (LV2UI_Handle handle)
{
    auto* ui = uiOf (handle);
    const auto* juce = juceUiExtension<LV2UI_Idle_Interface> (LV2_UI__idleInterface);
    const int status = juce->idle (ui->inner);
    ui->tellHostOfChanges();
    return status;
}

int uiResize (LV2UI_Feature_Handle handle, int width, int height)
{
    const auto* juce = juceUiExtension<LV2UI_Resize> (LV2_UI__resize);
    return juce->ui_resize (uiOf (handle)->inner, width, height);
}

uint32_t uiGetOptions (LV2_Handle handle, LV2_Options_Option* options)
{
    return juceUiExtension<LV2_Options_Interface> (LV2_OPTIONS__interface)->get (uiOf (handle)->inner, options);
}

uint32_t uiSetOptions (LV2_Handle handle, const LV2_Options_Option* options)
{
    return juceUiExtension<LV2_Options_Interface> (LV2_OPTIONS__interface)->set (uiOf (handle)->inner, options);
}

const void* uiExtensionData (const char* uri)
{
    static const LV2UI_Idle_Interface idle { uiIdle };
    static const LV2UI_Resize resize { nullptr, uiResize };
    static const LV2_Options_Interface options { uiGetOptions, uiSetOptions };

    if (std::strcmp (uri, LV2_UI__idleInterface) == 0)
        return &idle;

    if (std::strcmp (uri, LV2_UI__resize) == 0)
        return &resize;

    if (std::strcmp (uri, LV2_OPTIONS__interface) == 0)
        return &options;

    return juceUiDescriptor().extension_data (uri);
}

} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    static const LV2_Descriptor descriptor { juceDescriptor().URI, instantiate, connectPort, activate, run,
                                             deactivate, cleanup, extensionData };
    return index == 0 ? &descriptor : nullptr;
}

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    static const LV2UI_Descriptor descriptor { juceUiDescriptor().URI, instantiateUi, cleanupUi, uiPortEvent,
                                               uiExtensionData };
    return index == 0 ? &descriptor : nullptr;
}
