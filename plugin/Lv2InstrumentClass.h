#pragma once

#include <string>

/** Marks the plug-in in a written manifest.ttl as an instrument, and declares the
    instrument class there as LV2's core bundle does: a host that reads only the
    plug-in's own bundle (LV2's own bundles not installed) then still knows
    the class and routes the plug-in as an instrument. Returns false, with the
    reason in error, when the manifest cannot be read, changed or written. */
bool markManifestAsInstrument (const std::string& manifestPath, std::string& error);
