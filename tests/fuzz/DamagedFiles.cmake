# The damaged-file corpus (tests/data/damaged, made by make_damaged.py) run
# through `korvalen --render` and the tervex tool, in the release and the
# sanitizer builds alike.
if(TARGET korvalen AND TARGET tervex_tool)
  add_test(NAME damaged_files_never_crash
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/damaged_files_test.sh
            ${PROJECT_SOURCE_DIR}/tests/data/damaged $<TARGET_FILE:korvalen>
            $<TARGET_FILE:tervex_tool> ${CMAKE_CURRENT_BINARY_DIR}/damaged)
  set_tests_properties(damaged_files_never_crash PROPERTIES
    TIMEOUT 1200
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;ASAN_OPTIONS=detect_leaks=1")
endif()
