#include "Lv2ValidDescription.h"

namespace korvane::lv2
{

namespace
{
    juce::String projectUri (const juce::String& pluginUri) { return pluginUri + ":project"; }

    struct Span
    {
        int start = -1, end = -1;

        bool found() const noexcept { return start >= 0 && end > start; }
    };

    // "\t<property> [\n … \t] ;\n" (a bracketed value of one statement) from from on.
    Span bracketedStatement (const juce::String& turtle, const juce::String& property, int from)
    {
        const int start = turtle.indexOf (from, "\t" + property + " [\n");

        if (start < 0)
            return {};

        const int close = turtle.indexOf (start, "\n\t] ;\n");
        return close < 0 ? Span {} : Span { start, close + 6 };
    }

    // The lines of a bracketed value, without those that give an empty URI.
    juce::String withoutEmptyUris (const juce::String& block)
    {
        juce::StringArray lines;
        lines.addLines (block);
        lines.removeEmptyStrings();

        for (int i = lines.size(); --i >= 0;)
            if (lines[i].endsWith (" <> ;"))
                lines.remove (i);

        return lines.joinIntoString ("\n") + "\n";
    }

    // The plug-in's statements run from "<uri>\n" to the first line ending in " .".
    Span pluginStatements (const juce::String& turtle, const juce::String& pluginUri)
    {
        // A line of its own: found after a line break put before the text, at
        // the index the subject has in the text.
        const int start = ("\n" + turtle).indexOf ("\n<" + pluginUri + ">\n");

        if (start < 0)
            return {};

        const int end = turtle.indexOf (start, " .\n");
        return end < 0 ? Span {} : Span { start, end + 3 };
    }

    juce::String withProject (const juce::String& turtle, const juce::String& pluginUri, juce::String& error)
    {
        const auto project = "<" + projectUri (pluginUri) + ">";

        if (turtle.contains ("\tlv2:project " + project + " ;\n"))
            return turtle; // moved already

        const auto plugin = pluginStatements (turtle, pluginUri);
        const auto maintainer = bracketedStatement (turtle, "doap:maintainer", plugin.start);
        const auto release = bracketedStatement (turtle, "doap:release", plugin.start);

        if (! plugin.found() || ! maintainer.found() || ! release.found() || maintainer.end != release.start
            || release.end > plugin.end)
        {
            error = "the description does not give the plug-in's maintainer and release as expected";
            return {};
        }

        const auto statements = turtle.substring (plugin.start, plugin.end);
        const auto name = statements.fromFirstOccurrenceOf ("\tdoap:name ", true, false).upToFirstOccurrenceOf ("\n", true, false);

        const auto projectStatements = project + "\n"
                                       + "\ta doap:Project ;\n"
                                       + name
                                       + withoutEmptyUris (turtle.substring (maintainer.start, maintainer.end))
                                       + withoutEmptyUris (turtle.substring (release.start, release.end)).dropLastCharacters (3)
                                       + " .\n";

        return turtle.substring (0, maintainer.start) + "\tlv2:project " + project + " ;\n"
               + turtle.substring (release.end, plugin.end) + "\n" + projectStatements
               + turtle.substring (plugin.end);
    }

    juce::String withStateProperty (const juce::String& turtle, const juce::String& pluginUri)
    {
        const auto property = "<" + statePropertyUri (pluginUri) + ">";

        if (turtle.contains ("\n" + property + "\n"))
            return turtle;

        // JUCE stores the state as an atom:String.
        return turtle + "\n" + property + "\n"
               + "\ta rdf:Property ;\n"
               + "\trdfs:label \"state\" ;\n"
               + "\trdfs:comment \"The plug-in's whole state (its bank, program and values), encoded as text.\" ;\n"
               + "\trdfs:range atom:String .\n";
    }

    // A multi-line list ("\t<property>\n\t\ta ,\n\t\tb ;\n") without entry, if it
    // names it; the list's other entries keep their order.
    juce::String withoutListEntry (const juce::String& turtle, const juce::String& property, const juce::String& entry)
    {
        const int list = turtle.indexOf ("\t" + property + "\n");

        if (list < 0)
            return turtle;

        const int listEnd = turtle.indexOf (list, " ;\n");
        const auto line = "\t\t" + entry;

        for (int at = turtle.indexOf (list, line); at >= 0 && at < listEnd; at = turtle.indexOf (at + 1, line))
        {
            const auto rest = turtle.substring (at + line.length());

            if (rest.startsWith (" ,\n"))
                return turtle.substring (0, at) + rest.substring (3);

            if (rest.startsWith (" ;\n"))
            {
                // The last entry: the one before it ends the list, or the list goes.
                const auto before = turtle.substring (0, at);
                return before.endsWith (" ,\n") ? before.dropLastCharacters (3) + " ;\n" + rest.substring (3)
                                                : turtle.substring (0, list) + rest.substring (3);
            }
        }

        return turtle;
    }
}

juce::String statePropertyUri (const juce::String& pluginUri)
{
    return pluginUri + ":StateString";
}

juce::String correctedPluginDescription (const juce::String& turtle, const juce::String& pluginUri, juce::String& error)
{
    const auto withItsProject = withProject (turtle, pluginUri, error);
    return withItsProject.isEmpty() ? juce::String() : withStateProperty (withItsProject, pluginUri);
}

juce::String correctedUiDescription (const juce::String& turtle)
{
    // ui:noUserResize is a feature (JUCE also offers it as one when the editor
    // cannot be resized); opts:interface is the editor's extension data.
    return withoutListEntry (withoutListEntry (turtle, "lv2:extensionData", "ui:noUserResize"),
                             "lv2:optionalFeature", "opts:interface");
}

bool correctDescription (const juce::File& bundle, const juce::String& pluginUri, juce::String& error)
{
    const auto dsp = bundle.getChildFile ("dsp.ttl");
    const auto ui = bundle.getChildFile ("ui.ttl");
    const auto plugin = correctedPluginDescription (dsp.loadFileAsString(), pluginUri, error);

    if (plugin.isEmpty())
    {
        error = dsp.getFullPathName() + ": " + error;
        return false;
    }

    if (! dsp.replaceWithText (plugin, false, false, "\n"))
    {
        error = "cannot write " + dsp.getFullPathName();
        return false;
    }

    // Without an editor there is no description of it.
    if (ui.existsAsFile() && ! ui.replaceWithText (correctedUiDescription (ui.loadFileAsString()), false, false, "\n"))
    {
        error = "cannot write " + ui.getFullPathName();
        return false;
    }

    return true;
}

} // namespace korvane::lv2
