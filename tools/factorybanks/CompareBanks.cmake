# Runs the bank writer on the descriptions into OUT_DIR and compares each bank
# file with the committed one in REF_DIR, byte for byte; REF_DIR must hold no
# other bank files.
#
#   cmake -DGENERATOR=<exe> -DDESCRIPTIONS=<programs dir> -DOUT_DIR=<scratch dir>
#         -DREF_DIR=<resources/FactoryBanks> -P CompareBanks.cmake

foreach(var GENERATOR DESCRIPTIONS OUT_DIR REF_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CompareBanks.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${OUT_DIR}")

execute_process(COMMAND "${GENERATOR}" "${DESCRIPTIONS}" "${OUT_DIR}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "The bank writer failed (${result}):\n${output}")
endif()

file(GLOB written RELATIVE "${OUT_DIR}" "${OUT_DIR}/*.KorvaneBank")
file(GLOB committed RELATIVE "${REF_DIR}" "${REF_DIR}/*.KorvaneBank")
list(SORT written)
list(SORT committed)

if(NOT written STREQUAL committed)
    message(FATAL_ERROR "Bank files differ:\n  written: ${written}\n  committed: ${committed}")
endif()

set(mismatches "")

foreach(bank IN LISTS written)
    file(SHA256 "${REF_DIR}/${bank}" expected)
    file(SHA256 "${OUT_DIR}/${bank}" actual)

    if(NOT expected STREQUAL actual)
        list(APPEND mismatches "${bank}")
    endif()
endforeach()

if(mismatches)
    list(JOIN mismatches "\n  " report)
    message(FATAL_ERROR "The committed factory banks are not what the descriptions give:\n  ${report}\n"
        "If the change is intended, rewrite them with: korvane-factory-banks ${DESCRIPTIONS} ${REF_DIR}")
endif()

list(LENGTH written count)
message(STATUS "All ${count} factory banks match ${REF_DIR} byte for byte.")
