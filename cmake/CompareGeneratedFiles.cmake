# Runs a generator into OUT_DIR and checks that it writes exactly the committed
# files of REF_DIR that match PATTERN, byte for byte.
#
#   cmake -DGENERATOR=<exe> [-DGENERATOR_ARGS=<args before the output folder>]
#         -DOUT_DIR=<scratch dir> -DREF_DIR=<committed folder> -DPATTERN=<glob>
#         -DWHAT=<what the files are> -P CompareGeneratedFiles.cmake

foreach(var GENERATOR OUT_DIR REF_DIR PATTERN WHAT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CompareGeneratedFiles.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${OUT_DIR}")
file(MAKE_DIRECTORY "${OUT_DIR}")

execute_process(COMMAND "${GENERATOR}" ${GENERATOR_ARGS} "${OUT_DIR}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "The generator of the ${WHAT} failed (${result}):\n${output}")
endif()

file(GLOB written RELATIVE "${OUT_DIR}" "${OUT_DIR}/${PATTERN}")
file(GLOB committed RELATIVE "${REF_DIR}" "${REF_DIR}/${PATTERN}")
list(SORT written)
list(SORT committed)

if(NOT written STREQUAL committed)
    message(FATAL_ERROR "The ${WHAT} differ in their files:\n  written: ${written}\n  committed: ${committed}")
endif()

set(mismatches "")

foreach(name IN LISTS written)
    file(SHA256 "${REF_DIR}/${name}" expected)
    file(SHA256 "${OUT_DIR}/${name}" actual)

    if(NOT expected STREQUAL actual)
        list(APPEND mismatches "${name}")
    endif()
endforeach()

if(mismatches)
    list(JOIN mismatches "\n  " report)
    list(JOIN GENERATOR_ARGS " " args)
    message(FATAL_ERROR "The committed ${WHAT} are not what the generator writes:\n  ${report}\n"
        "If the change is intended, regenerate them with: ${GENERATOR} ${args} ${REF_DIR}")
endif()

list(LENGTH written count)
message(STATUS "All ${count} ${WHAT} match ${REF_DIR} byte for byte.")
