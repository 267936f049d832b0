# Runs the wave table generator into OUT_DIR and compares each table with the
# committed one in REF_DIR, byte for byte.
#
#   cmake -DGENERATOR=<exe> -DOUT_DIR=<scratch dir> -DREF_DIR=<resources/wavetables> -P CompareTables.cmake

foreach(var GENERATOR OUT_DIR REF_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CompareTables.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${OUT_DIR}")
file(MAKE_DIRECTORY "${OUT_DIR}")

execute_process(COMMAND "${GENERATOR}" "${OUT_DIR}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "The wave table generator failed (${result}):\n${output}")
endif()

set(mismatches "")

foreach(table sawtooth.raw square.raw noise.raw)
    if(NOT EXISTS "${REF_DIR}/${table}")
        list(APPEND mismatches "${table}: missing from ${REF_DIR}")
    elseif(NOT EXISTS "${OUT_DIR}/${table}")
        list(APPEND mismatches "${table}: not written by the generator")
    else()
        file(SHA256 "${REF_DIR}/${table}" expected)
        file(SHA256 "${OUT_DIR}/${table}" actual)

        if(NOT expected STREQUAL actual)
            file(SIZE "${REF_DIR}/${table}" expectedSize)
            file(SIZE "${OUT_DIR}/${table}" actualSize)
            list(APPEND mismatches
                "${table}: committed ${expectedSize} bytes (sha256 ${expected}), regenerated ${actualSize} bytes (sha256 ${actual})")
        endif()
    endif()
endforeach()

if(mismatches)
    list(JOIN mismatches "\n  " report)
    message(FATAL_ERROR
        "The generator no longer reproduces the committed wave tables:\n  ${report}\n"
        "If the change is intended, regenerate them with: korvane-wavetable-generator ${REF_DIR}")
endif()

message(STATUS "All three wave tables match ${REF_DIR} byte for byte.")
