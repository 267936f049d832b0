# The JUCE modules, compiled once into one static library with one set of JUCE_*
# definitions that the plug-in wrappers, the shared code and the tests all see.

# Debian's JUCE decodes images with the system libraries; the static library must
# carry them to whatever links it, after itself on the link line.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

add_library(korvane_juce STATIC)

target_link_libraries(korvane_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_audio_devices
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        PNG::PNG
        JPEG::JPEG
        juce::juce_recommended_config_flags)

target_compile_definitions(korvane_juce
    PUBLIC
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        # Parameter ids seen by VST3 hosts are the parameter indexes, so automation
        # stays attached to the same parameter across versions.
        JUCE_FORCE_USE_LEGACY_PARAM_IDS=1
        # The tests load the built bundles the way a host does.
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_LV2=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1
    INTERFACE
        $<TARGET_PROPERTY:korvane_juce,COMPILE_DEFINITIONS>)

# Its headers reach a consumer through one of the two views in KorvaneLayers.cmake:
# the headless modules only, or every module.

set_target_properties(korvane_juce PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    VISIBILITY_INLINES_HIDDEN TRUE
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

# The standalone application offers JACK beside ALSA. JUCE loads libjack when it
# is present (nothing links it), and only the device module's own source reads
# the switch, so it is set there alone.
set_source_files_properties("${JUCE_MODULES_DIR}/juce_audio_devices/juce_audio_devices.cpp"
    TARGET_DIRECTORY korvane_juce
    PROPERTIES COMPILE_DEFINITIONS "JUCE_JACK=1;JUCE_JACK_CLIENT_NAME=\"Korvane-bis\"")

# JUCE's own sources are not ours to warn about.
target_compile_options(korvane_juce PRIVATE -w)

function(korvane_project_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()
