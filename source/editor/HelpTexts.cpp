/*
 * Looks up a control's tooltip help: a parameter id first through the parameter table, otherwise
 * the program bar's own short list, with a fixed fallback text for any id found in neither.
 */
#include "HelpTexts.h"

#include "processor/ParameterPresentation.h"

namespace korvane
{

namespace
{
struct BarHelp
{
    const char* id;
    const char* text;
};

// The program bar's controls; the parameters' texts live beside the parameter table.
const BarHelp barHelp[] = {
    { "proglabel", "Click to open the Program list, right click to edit the Program name." },
    { "banklabel", "The name you see here doesn't mean that the current program/patch belongs to this bank. "
                   "This is just the last selected bank. Click on the program name to open its relative bank." },
    { "rename", "Click to rename the current patch, you then must save it: either using WRITE to update the "
                "USER bank, or using 'Overwrite' in the FILE menu if you wish to update the current bank (Factory or USER)." },
    { "write", "Click to open the USER bank and save your patch as single program." },
    { "file", "Import/Export presets/banks or 'Overwrite' a Factory bank." },
};
} // namespace

juce::String getHelpText (const juce::String& id)
{
    if (id.isEmpty())
        return {};

    // An id that names a parameter never reaches the bar's list; a parameter whose helpText is
    // null gets the fallback text.
    const int index = findParameterIndex (id.toRawUTF8());
    if (index >= 0 && index < numParameters)
    {
        if (const char* text = presentationOf (index).helpText)
            return text;
    }
    else
    {
        // Exact, case-sensitive comparison against each bar id in turn.
        for (const auto& row : barHelp)
            if (id == row.id)
                return row.text;
    }

    return "As the name label say...";
}

} // namespace korvane
