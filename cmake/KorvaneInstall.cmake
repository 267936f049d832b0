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

# The standalone application's desktop entry and icon (drawn by
# `korvane-skin-generator --icon`).
install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/korvane-bis.desktop"
    DESTINATION share/applications)
install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/korvane-bis.png"
    DESTINATION share/icons/hicolor/256x256/apps)

# `cmake --install --strip` (and the package, which installs that way) strips the
# plug-in libraries and the programs too: they are installed as folders and
# files, which CMake does not strip by itself.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
        foreach(place IN ITEMS \"${KORVANE_INSTALL_VST3_DIR}/Korvane-bis.vst3/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux/Korvane-bis.so\"
                               \"${KORVANE_INSTALL_LV2_DIR}/Korvane-bis.lv2/libKorvane-bis.so\"
                               \"${KORVANE_INSTALL_APP_DIR}/Korvane-bis\"
                               \"${KORVANE_INSTALL_APP_DIR}/korvane-render\")
            if(IS_ABSOLUTE \"\${place}\")
                set(binary \"\$ENV{DESTDIR}\${place}\")
            else()
                set(binary \"\${root}/\${place}\")
            endif()
            message(STATUS \"Stripping: \${binary}\")
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${binary}\" RESULT_VARIABLE failed)
            if(failed)
                message(FATAL_ERROR \"cannot strip \${binary}\")
            endif()
        endforeach()
    endif()")
