# Run after a headless test program is linked (cmake -P): registers one CTest test per
# GoogleTest suite of the program, which runs the suite's cases in one process. Starting a
# test process costs more than most headless cases take, so a case per process would spend most
# of the test run starting processes; GoogleTest's own output still names the failing case.
#
# Variables: EXECUTABLE, PREFIX (test names are <PREFIX><Suite>), OUTPUT (the CTest file
# written), WORKING_DIRECTORY, LABELS (separated by commas), TIMEOUT, SUITE_LABELS_DIR (the
# files of labels by suite, read when CTest reads the list: cmake/QvSuiteLabels.cmake).

execute_process(COMMAND ${EXECUTABLE} --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()

string(REPLACE "," ";" LABELS "${LABELS}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "include([==[${CMAKE_CURRENT_LIST_DIR}/QvSuiteLabels.cmake]==])\n")
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends its name with a dot; case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    set(name "${PREFIX}${suite}")
    string(APPEND content
           "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${name}]==] PROPERTIES\n"
           "  WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] TIMEOUT ${TIMEOUT})\n"
           "qv_label_test([==[${name}]==] [==[${suite}]==] [==[${SUITE_LABELS_DIR}]==]"
           " [==[${LABELS}]==])\n")
  endif()
endforeach()
file(WRITE ${OUTPUT} "${content}")
