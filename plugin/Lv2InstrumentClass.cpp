/*
 * Rewrites the manifest's one plug-in type statement so that it also names the instrument class,
 * and appends declarations of the generator and instrument classes. The whole file is read into
 * memory, edited as text and written back in one truncating write.
 */
#include "Lv2InstrumentClass.h"

#include <fstream>
#include <sstream>

namespace
{
    // The plug-in's own type statement in the manifest JUCE writes.
    constexpr const char* pluginType = "\ta lv2:Plugin ;";
    constexpr const char* instrumentType = "\ta lv2:Plugin , lv2:InstrumentPlugin ;";

    // The two classes as lv2core.ttl has them (equal statements merge when a host
    // has LV2's core bundle too).
    constexpr const char* classDeclarations =
        "\n"
        "lv2:GeneratorPlugin\n"
        "\ta rdfs:Class ;\n"
        "\trdfs:subClassOf lv2:Plugin ;\n"
        "\trdfs:label \"Generator\" .\n"
        "\n"
        "lv2:InstrumentPlugin\n"
        "\ta rdfs:Class ;\n"
        "\trdfs:subClassOf lv2:GeneratorPlugin ;\n"
        "\trdfs:label \"Instrument\" .\n";
}

bool markManifestAsInstrument (const std::string& manifestPath, std::string& error)
{
    std::ifstream in (manifestPath, std::ios::binary);

    if (! in)
    {
        error = "cannot read " + manifestPath;
        return false;
    }

    std::stringstream content;
    content << in.rdbuf();
    in.close();
    std::string text = content.str();

    // A manifest that already names the instrument class is returned unchanged, so running this
    // twice never appends the declarations a second time.
    if (text.find (instrumentType) != std::string::npos)
        return true; // marked already

    const auto at = text.find (pluginType);

    // The edit needs exactly one statement to replace: finding none, or a second one after the
    // first, leaves the file as it was and reports an error.
    if (at == std::string::npos || text.find (pluginType, at + 1) != std::string::npos)
    {
        error = manifestPath + " does not state the plug-in's type once, as expected";
        return false;
    }

    text.replace (at, std::char_traits<char>::length (pluginType), instrumentType);
    text += classDeclarations;

    std::ofstream out (manifestPath, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();

    // The state is checked after close, so a failure of the final flush also counts as a failed
    // write.
    if (! out)
    {
        error = "cannot write " + manifestPath;
        return false;
    }

    return true;
}
