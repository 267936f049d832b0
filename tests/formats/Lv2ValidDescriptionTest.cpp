// The corrections of JUCE's LV2 description for the cases the built bundle does
// not show (lv2-validate.sh checks the built bundle itself): an editor that cannot
// be resized, and a description that is not as JUCE writes it.

#include <gtest/gtest.h>

#include "Lv2ValidDescription.h"
#include "support/CaseName.h"

namespace
{

struct UiCase
{
    const char* name;
    const char* resizeFeature; // what JUCE offers as a feature for its editor's size
};

void PrintTo (const UiCase& c, std::ostream* os) { *os << c.name; }

// The editor's lists as JUCE writes them.
juce::String juceUiLists (const juce::String& resizeFeature)
{
    return "<urn:example:ui>\n"
           "\tlv2:extensionData\n"
           "\t\tui:idleInterface ,\n"
           "\t\topts:interface ,\n"
           "\t\tui:noUserResize ,\n"
           "\t\tui:resize ;\n"
           "\n"
           "\tlv2:optionalFeature\n"
           "\t\t" + resizeFeature + " ,\n"
           "\t\topts:interface ,\n"
           "\t\topts:options ;\n"
           "\n"
           "\topts:supportedOption\n"
           "\t\tui:scaleFactor .\n";
}

class Lv2UiLists : public ::testing::TestWithParam<UiCase>
{
};

// ui:noUserResize is a feature only, opts:interface extension data only: each
// leaves the list where it does not belong and stays where it does.
TEST_P (Lv2UiLists, NameEachFeatureAndExtensionWhereItBelongs)
{
    const juce::String resizeFeature = GetParam().resizeFeature;
    const auto corrected = korvane::lv2::correctedUiDescription (juceUiLists (resizeFeature));

    EXPECT_EQ (corrected, "<urn:example:ui>\n"
                          "\tlv2:extensionData\n"
                          "\t\tui:idleInterface ,\n"
                          "\t\topts:interface ,\n"
                          "\t\tui:resize ;\n"
                          "\n"
                          "\tlv2:optionalFeature\n"
                          "\t\t" + resizeFeature + " ,\n"
                          "\t\topts:options ;\n"
                          "\n"
                          "\topts:supportedOption\n"
                          "\t\tui:scaleFactor .\n");

    EXPECT_EQ (korvane::lv2::correctedUiDescription (corrected), corrected) << "a second pass changes nothing";
}

INSTANTIATE_TEST_SUITE_P (JuceEditors, Lv2UiLists,
                          ::testing::Values (UiCase { "resizable", "ui:resize" },
                                             UiCase { "fixed size", "ui:noUserResize" }),
                          korvane::test::CaseName());

// A description without the maintainer where JUCE puts it is refused with a
// reason, not written half corrected.
TEST (Lv2PluginDescription, WithoutJucesMaintainerItIsRefused)
{
    const juce::String turtle = "<urn:example:plugin>\n"
                                "\ta lv2:InstrumentPlugin ;\n"
                                "\tdoap:name \"Example\" ;\n"
                                "\tlv2:optionalFeature lv2:hardRTCapable .\n";
    juce::String error;

    EXPECT_TRUE (korvane::lv2::correctedPluginDescription (turtle, "urn:example:plugin", error).isEmpty());
    EXPECT_TRUE (error.contains ("maintainer")) << error;
}

} // namespace
