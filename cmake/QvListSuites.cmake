# Run after a headless test program is linked (cmake -P): registers one CTest test per
# GoogleTest suite of the program, which runs the suite's cases in one process. Starting a
# test process costs more than most headless cases take, so a case per process would spend most
# of the test run starting processes; GoogleTest's own output still names the failing case.
#
# Variables: EXECUTABLE, PREFIX (test names are <PREFIX><Suite>), OUTPUT (the CTest file
# written), WORKING_DIRECTORY, LABELS (separated by commas), SUITE_LABELS (<Suite>:<label>
# pairs separated by commas: a further label for one suite's test), TIMEOUT.

execute_process(COMMAND ${EXECUTABLE} --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()

string(REPLACE "," ";" LABELS "${LABELS}")
string(REPLACE "," ";" SUITE_LABELS "${SUITE_LABELS}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends its name with a dot; case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    set(name "${PREFIX}${suite}")
    set(labels ${LABELS})
    foreach(pair IN LISTS SUITE_LABELS)
      if(pair MATCHES "^${suite}:(.+)$")
        list(APPEND labels ${CMAKE_MATCH_1})
      endif()
    endforeach()
    string(APPEND content
           "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${name}]==] PROPERTIES\n"
           "  WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] LABELS [==[${labels}]==]"
           " TIMEOUT ${TIMEOUT})\n")
  endif()
endforeach()
file(WRITE ${OUTPUT} "${content}")
