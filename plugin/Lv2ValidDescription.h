#pragma once

#include <juce_core/juce_core.h>

/** Corrections of the description JUCE's LV2 client writes, so that the bundle
    passes LV2's validator while hosts read from it what they read before.

    - JUCE states the maintainer and release on the plug-in, which DOAP allows on
      a project only: they move to the plug-in's project (lv2:project), where
      hosts look for the maintainer when the plug-in names none. Empty homepage
      and mail URIs (which would name the description file itself) are left out.
    - The state is saved under a property of JUCE's, which nothing defines: it is
      defined beside the plug-in, with a label.
    - The editor's lists name ui:noUserResize as extension data and
      opts:interface as a feature: both come out of the list where they do not
      belong (each stays where it does). */
namespace korvane::lv2
{

/** The property the plug-in's whole state is saved under (JUCE's choice: hosts
    keep it in their sessions and presets, so it never changes). */
juce::String statePropertyUri (const juce::String& pluginUri);

/** The plug-in's description (dsp.ttl) with the maintainer and release on its
    project and the state property defined. Empty, with the reason in error,
    when the text does not describe the plug-in as JUCE does. */
juce::String correctedPluginDescription (const juce::String& turtle, const juce::String& pluginUri, juce::String& error);

/** The editor's description (ui.ttl) with each of its lists naming only what
    belongs in it. */
juce::String correctedUiDescription (const juce::String& turtle);

/** Corrects dsp.ttl and ui.ttl in the bundle folder, each written whole. Returns
    false with the reason in error. */
bool correctDescription (const juce::File& bundle, const juce::String& pluginUri, juce::String& error);

} // namespace korvane::lv2
