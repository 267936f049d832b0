# Read by cpack before it packages (CPACK_PROJECT_CONFIG_FILE): stops with the
# reason KorvanePackage.cmake found at configure time, if any.
if(CPACK_KORVANE_REFUSAL)
    message(FATAL_ERROR "${CPACK_KORVANE_REFUSAL}")
endif()
