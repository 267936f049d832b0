# The code comes in four layers, each one static library that links only the
# layers below it: engine, library, processor, editor. A layer's sources see an
# include root holding links to its own folder and those below it, and nothing
# else of source/, so an #include "editor/..." in the processor does not compile.
# In the same way the engine and the library see only JUCE's non-GUI modules.

set(KORVANE_LAYER_ROOTS "${CMAKE_BINARY_DIR}/layer-includes")

# An include root of links named after the given folders of `base`.
function(korvane_link_root root base)
    file(MAKE_DIRECTORY "${root}")
    foreach(name IN LISTS ARGN)
        if(NOT EXISTS "${root}/${name}")
            file(CREATE_LINK "${base}/${name}" "${root}/${name}" SYMBOLIC)
        endif()
    endforeach()
endfunction()

# The JUCE modules without a window system: what the engine and the library may use.
set(KORVANE_HEADLESS_JUCE_MODULES juce_core juce_audio_basics juce_audio_formats juce_dsp)
korvane_link_root("${KORVANE_LAYER_ROOTS}/juce-headless" "${JUCE_MODULES_DIR}" ${KORVANE_HEADLESS_JUCE_MODULES})

add_library(korvane_juce_headless INTERFACE)
target_link_libraries(korvane_juce_headless INTERFACE korvane_juce)
target_include_directories(korvane_juce_headless INTERFACE "${KORVANE_LAYER_ROOTS}/juce-headless")

add_library(korvane_juce_gui INTERFACE)
target_link_libraries(korvane_juce_gui INTERFACE korvane_juce)
target_include_directories(korvane_juce_gui INTERFACE $<TARGET_PROPERTY:korvane_juce,INCLUDE_DIRECTORIES>)

# korvane_add_layer(<target> <folder> SEES <lower folders...> LINKS <targets...>)
function(korvane_add_layer target folder)
    cmake_parse_arguments(LAYER "" "" "SEES;LINKS" ${ARGN})

    file(GLOB sources CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/source/${folder}/*.cpp"
        "${PROJECT_SOURCE_DIR}/source/${folder}/*.h")
    add_library(${target} STATIC ${sources})

    set(root "${KORVANE_LAYER_ROOTS}/${folder}")
    korvane_link_root("${root}" "${PROJECT_SOURCE_DIR}/source" ${folder} ${LAYER_SEES})
    target_include_directories(${target} PUBLIC "${root}")
    target_link_libraries(${target} PUBLIC ${LAYER_LINKS})

    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
    korvane_project_warnings(${target})
endfunction()
