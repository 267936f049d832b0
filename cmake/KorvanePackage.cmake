# A Debian package of what `cmake --install` lays out under /usr (see
# KorvaneInstall.cmake): `cmake --build <build> --target package` writes
# korvane-bis_<version>_<arch>.deb into the build folder. The plug-in folders
# must be the default ones (relative to the prefix) for a package: a package of
# a build that installs them elsewhere (the per-user install's ~/.vst3 and ~/.lv2)
# would carry them where that build puts them, so CPack refuses it.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane-bis)
set(CPACK_PACKAGE_VENDOR Brevant)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Brevant <support@brevant.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "virtual-analog synthesizer (VST3, LV2 and standalone)")
set(CPACK_PACKAGE_DESCRIPTION
    "Two table oscillators four times oversampled, noise, two envelopes, a multimode
filter in three characters, an LFO, glide and up to 16 voices, with 128 programs
per bank in seven factory banks and a user bank. Installs the VST3 and LV2
instrument plug-ins, the standalone application with a desktop entry, and
korvane-render, which renders MIDI files or notes into WAV files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries every part links, as dpkg-shlibdeps finds them, and the X11
# libraries the windows load at run time (which no link names).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrender1, libxrandr2")
# The standalone application loads libjack for JACK when it is present.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libjack-jackd2-0 | libjack0")

set(korvane_own_folders "")
foreach(folder IN ITEMS KORVANE_INSTALL_VST3_DIR KORVANE_INSTALL_LV2_DIR)
    if(IS_ABSOLUTE "${${folder}}")
        list(APPEND korvane_own_folders "${folder}=${${folder}}")
    endif()
endforeach()

set(CPACK_KORVANE_REFUSAL "")
if(korvane_own_folders)
    list(JOIN korvane_own_folders ", " korvane_own_folders)
    string(CONCAT CPACK_KORVANE_REFUSAL
        "No package of this build (${CMAKE_BINARY_DIR}): it installs plug-ins into folders of its own "
        "(${korvane_own_folders}), as the per-user install of scripts/build-and-install.sh does, and a package "
        "would carry them there. Package a build configured with the default install folders, such as `build` "
        "as scripts/test.sh configures it: cmake --build build --target package")
endif()
# Read by cpack itself, so a cpack run by hand refuses too.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/KorvanePackageRefusal.cmake")

include(CPack)
