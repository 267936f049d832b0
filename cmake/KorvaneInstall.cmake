# What `cmake --install` puts under the prefix, for packagers (prefix /usr):
#   lib/vst3/Korvane-bis.vst3          the VST3 bundle (factory banks inside)
#   lib/lv2/Korvane-bis.lv2            the LV2 bundle (factory banks inside)
#   lib/korvane-bis/                   the standalone application and the
#                                      renderer, with the factory banks beside them
#   bin/Korvane-bis, bin/korvane-render  links to those two
# The plug-in folders can be moved elsewhere (the per-user install puts them in
# ~/.vst3 and ~/.lv2) with the two cache variables below.

set(KORVANE_INSTALL_VST3_DIR "lib/vst3" CACHE STRING "Where the VST3 bundle is installed (relative to the prefix, or absolute)")
set(KORVANE_INSTALL_LV2_DIR "lib/lv2" CACHE STRING "Where the LV2 bundle is installed (relative to the prefix, or absolute)")
set(KORVANE_INSTALL_APP_DIR "lib/korvane-bis")

install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:KorvaneBis_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
    DESTINATION "${KORVANE_INSTALL_VST3_DIR}"
    USE_SOURCE_PERMISSIONS)

install(DIRECTORY "$<TARGET_FILE_DIR:KorvaneBis_LV2>"
    DESTINATION "${KORVANE_INSTALL_LV2_DIR}"
    USE_SOURCE_PERMISSIONS)

# The executables find their factory banks beside their real path, which the
# links in bin resolve to.
install(PROGRAMS "$<TARGET_FILE:KorvaneBis_Standalone>" "$<TARGET_FILE:korvane-render>"
    DESTINATION "${KORVANE_INSTALL_APP_DIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/resources/FactoryBanks"
    DESTINATION "${KORVANE_INSTALL_APP_DIR}")

foreach(program IN ITEMS Korvane-bis korvane-render)
    install(CODE "
        set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
        file(MAKE_DIRECTORY \"\${bin}\")
        file(CREATE_LINK \"../${KORVANE_INSTALL_APP_DIR}/${program}\" \"\${bin}/${program}\" SYMBOLIC)
        message(STATUS \"Installing: \${bin}/${program}\")")
endforeach()
