// Writes the LV2 description (the .ttl files) of a built plug-in library, as
// JUCE's own helper does, but in isolation: describing the plug-in constructs its
// processor, which must neither read nor create the banks and settings of whoever
// runs the build, nor depend on a display. So the processor sees an empty,
// temporary data folder and no X display. JUCE's description is then corrected
// where LV2's validator finds fault with it, the manifest names the plug-in an
// instrument, for hosts that read nothing but the plug-in's own bundle, and lists
// the factory banks' programs as presets.
//
// Usage: DescribeLv2Bundle <path of the plug-in's .so inside its .lv2 folder>

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "library/FactoryBanks.h"
#include "Lv2InstrumentClass.h"
#include "Lv2Presets.h"
#include "Lv2ValidDescription.h"

namespace
{

// The layout of LV2's plug-in descriptor (a stable ABI); only extension_data is used.
struct Lv2Descriptor
{
    const char* uri;
    void* instantiate;
    void* connectPort;
    void* activate;
    void* run;
    void* deactivate;
    void* cleanup;
    const void* (*extensionData) (const char* uri);
};

// JUCE's extension through which its LV2 client writes its own description.
struct TurtleRecall
{
    int (*doRecall) (const char* libraryPath);
};

constexpr const char* turtleRecallUri = "https://lv2-extensions.juce.com/turtle_recall";

int describe (const char* libraryPath)
{
    auto* handle = dlopen (libraryPath, RTLD_LAZY);

    if (handle == nullptr)
    {
        std::fprintf (stderr, "cannot load %s: %s\n", libraryPath, dlerror());
        return 1;
    }

    using GetDescriptor = const Lv2Descriptor* (*) (std::uint32_t);
    auto getDescriptor = reinterpret_cast<GetDescriptor> (dlsym (handle, "lv2_descriptor"));
    const auto* descriptor = getDescriptor != nullptr ? getDescriptor (0) : nullptr;
    const auto* recall = descriptor != nullptr && descriptor->extensionData != nullptr
                             ? static_cast<const TurtleRecall*> (descriptor->extensionData (turtleRecallUri))
                             : nullptr;

    if (recall == nullptr || recall->doRecall == nullptr)
    {
        std::fprintf (stderr, "%s does not describe itself as a JUCE LV2 plug-in\n", libraryPath);
        return 1;
    }

    if (const int status = recall->doRecall (libraryPath); status != 0)
        return status;

    const auto library = juce::File (juce::String (juce::CharPointer_UTF8 (libraryPath)));
    const auto bundle = library.getParentDirectory();
    juce::String bundleError;

    if (! korvane::lv2::correctDescription (bundle, KORVANE_LV2_URI, bundleError)
        || ! writeFactoryPresets (bundle, korvane::findFactoryBankFolderFor (library), KORVANE_LV2_URI, bundleError))
    {
        std::fprintf (stderr, "%s\n", bundleError.toRawUTF8());
        return 1;
    }

    std::string error;

    if (! markManifestAsInstrument ((std::filesystem::path (libraryPath).parent_path() / "manifest.ttl").string(), error))
    {
        std::fprintf (stderr, "%s\n", error.c_str());
        return 1;
    }

    return 0;
}

} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <plug-in library inside its .lv2 folder>\n", argv[0]);
        return 1;
    }

    std::error_code error;
    const auto tempRoot = std::filesystem::temp_directory_path (error);
    std::string pattern = (error ? std::filesystem::path ("/tmp") : tempRoot) / "korvane-lv2-XXXXXX";

    if (mkdtemp (pattern.data()) == nullptr)
    {
        std::perror ("cannot create a temporary data folder");
        return 1;
    }

    setenv ("XDG_CONFIG_HOME", pattern.c_str(), 1);
    unsetenv ("DISPLAY");

    const int result = describe (argv[1]);

    std::filesystem::remove_all (pattern, error);
    return result;
}
