# Runs the bank writer on copies of the descriptions with one fault put into
# one of them, case by case: each run must fail, name the fault, and write no
# bank file.
#
#   cmake -DGENERATOR=<exe> -DDESCRIPTIONS=<programs dir> -DWORK_DIR=<scratch dir>
#         -P CheckFaultyDescriptions.cmake

foreach(var GENERATOR DESCRIPTIONS WORK_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CheckFaultyDescriptions.cmake needs -D${var}=...")
    endif()
endforeach()

string(REPEAT "x" 128 longName)
string(REPEAT "x" 127 longestName)

function(run_writer descriptions out status_var output_var)
    execute_process(COMMAND "${GENERATOR}" "${descriptions}" "${out}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    set(${status_var} "${result}" PARENT_SCOPE)
    set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

set(failures "")

# Appends addition to a copy of Basses.txt; the writer must fail with a message
# matching the regular expression expected, and write nothing.
function(expect_refusal title addition expected)
    file(REMOVE_RECURSE "${WORK_DIR}")
    file(COPY "${DESCRIPTIONS}/" DESTINATION "${WORK_DIR}/programs")
    file(APPEND "${WORK_DIR}/programs/Basses.txt" "\n${addition}\n")

    run_writer("${WORK_DIR}/programs" "${WORK_DIR}/out" status output)
    file(GLOB written "${WORK_DIR}/out/*")

    if(status EQUAL 0 OR NOT output MATCHES "${expected}" OR written)
        set(failures "${failures}\n${title}: status ${status}, output:\n${output}" PARENT_SCOPE)
    endif()
endfunction()

expect_refusal("unknown id" "[Bad Id]\nfilterfrequency = 10"
    "Basses.txt:[0-9]+: unknown parameter id \"filterfrequency\"")
expect_refusal("value above the maximum" "[Too High]\nwaveform1 = 3"
    "waveform1 = 3 in \"Too High\": the value must be a whole number from 0 to 2")
expect_refusal("negative value" "[Negative]\nvolume = -1"
    "volume = -1 in \"Negative\": the value must be a whole number from 0 to 127")
expect_refusal("value not a number" "[Words]\nvolume = loud" "volume = loud in \"Words\"")
expect_refusal("long name" "[${longName}]" "is 128 bytes of UTF-8; at most 127 fit")
expect_refusal("duplicate name" "[Twice]\n[Twice]" "a second program named \"Twice\" in this bank")
expect_refusal("parameter set twice" "[Double]\nvolume = 10\nvolume = 20" "volume is set twice in \"Double\"")
expect_refusal("line that is neither" "[Odd]\nvolume 10" "expected \"\\[Name\\]\" or \"id = value\"")
expect_refusal("unknown expectation" "[Loud]\nexpect loudness >= 3 dB" "an expectation is .* not \"expect loudness >= 3 dB\"")
expect_refusal("expectation with the wrong unit" "[Slow Thing]\nexpect fade-in >= 3 dB" "not \"expect fade-in >= 3 dB\"")
expect_refusal("expectation given twice" "[Swell]\nexpect fade-in >= 200 ms\nexpect fade-in >= 300 ms" "expect fade-in is given twice in \"Swell\"")
expect_refusal("settings in the initial record" "[Init Program]\nvolume = 10" "marks an initial record and sets nothing")

# A description no bank reads, and a missing one.
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${DESCRIPTIONS}/" DESTINATION "${WORK_DIR}/programs")
file(RENAME "${WORK_DIR}/programs/Leads.txt" "${WORK_DIR}/programs/Lead.txt")
run_writer("${WORK_DIR}/programs" "${WORK_DIR}/out" status output)

if(status EQUAL 0 OR NOT output MATCHES "Lead.txt: no bank of that name" OR NOT output MATCHES "Leads.txt: missing")
    list(APPEND failures "renamed description: status ${status}, output:\n${output}")
endif()

# The longest name that fits is accepted, so the limit is where it should be.
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${DESCRIPTIONS}/" DESTINATION "${WORK_DIR}/programs")
file(APPEND "${WORK_DIR}/programs/Basses.txt" "\n[${longestName}]\nvolume = 90\n")
run_writer("${WORK_DIR}/programs" "${WORK_DIR}/out" status output)

if(NOT status EQUAL 0)
    list(APPEND failures "a 127-byte name: status ${status}, output:\n${output}")
endif()

if(failures)
    list(JOIN failures "\n" report)
    message(FATAL_ERROR "The bank writer accepted or misreported faulty descriptions:\n${report}")
endif()

message(STATUS "Every faulty description was refused with its message.")
