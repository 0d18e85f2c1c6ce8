# One helper declares each library, one each test executable.
#
# qv_library(NAME <target> DIRS <folders...> [DEPS <targets...>] [NO_PRECOMPILED_HEADERS])
#   A static library from every .cpp in the listed folders (relative to src/).
#   Sources are globbed, so adding a class is adding its two files. It reuses the precompiled
#   core or window headers (cmake/QvPrecompiledHeaders.cmake) unless told not to.
#
# qv_fuzzer(NAME <name> DEPS <targets...>)
#   The libFuzzer harness fuzz_<name> from fuzz/<name>.cpp; its seed corpus is fuzz/corpus/<name>/.
#
# qv_test(NAME <target> DIRS <folders...> LABEL <labels...> [SOURCES <files...>] [DEPS <targets...>]
#         [XVFB | TOOLKIT | SLOW] [SLOW_SUITES <suites...>])
#   A GoogleTest executable from every .cpp in the listed folders and the listed files (relative
#   to tests/; a fixture another program's folder holds), registered
#   with CTest under the label, with a time limit: each suite as <target>.<Suite>, or with XVFB
#   (tests that need an X display; scripts/test runs them under xvfb-run) each case as
#   <target>.<Suite>.<Case>. TOOLKIT is XVFB for a program that opens windows of its own: it
#   starts the window toolkit once (tests/support/wxtestenvironment.cpp). The cases of
#   SLOW_SUITES get QV_SLOW_WINDOW_TEST_TIMEOUT. The suites of a SLOW headless program (whole
#   corpora read, laid out and printed) get QV_SLOW_TEST_TIMEOUT. A suite named in tests/labels/<label>.txt also
#   carries <label> (cmake/QvSuiteLabels.cmake).

include(GoogleTest)

# Seconds one headless test suite or one window test case may run before CTest stops it;
# sanitizer builds raise them.
set(QV_TEST_TIMEOUT 60 CACHE STRING "Time limit of one headless test suite, in seconds")
set(QV_SLOW_TEST_TIMEOUT 300 CACHE STRING
    "Time limit of one headless test suite of a program named slow, in seconds")
set(QV_WINDOW_TEST_TIMEOUT 90 CACHE STRING "Time limit of one window test case, in seconds")
set(QV_SLOW_WINDOW_TEST_TIMEOUT 240 CACHE STRING
    "Time limit of one window test case of a suite a program names slow, in seconds")

# The fuzz harnesses need clang's libFuzzer; the whole build is then instrumented for coverage
# and checked by AddressSanitizer and UndefinedBehaviorSanitizer (scripts/fuzz sets this up).
option(QV_BUILD_FUZZERS "Build the libFuzzer harnesses in fuzz/ (clang only)" OFF)
if(QV_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QV_BUILD_FUZZERS needs clang (scripts/fuzz uses clang++-19)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

set(QV_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)
set(QV_FUZZ_ROOT ${PROJECT_SOURCE_DIR}/fuzz)
set(QV_TEST_ROOT ${PROJECT_SOURCE_DIR}/tests)
set(QV_WINDOW_TEST_ENVIRONMENT ${QV_TEST_ROOT}/support/wxtestenvironment.cpp)

# Test code compiles without debug information in RelWithDebInfo builds: GoogleTest names the
# file and line of a failure itself, and test files are the costliest to compile (-g0 saves about
# a fifth of their time). -DQV_TEST_DEBUG_INFO=-g puts it back for a debugger.
set(QV_TEST_DEBUG_INFO -g0 CACHE STRING "Debug information option of test code in RelWithDebInfo builds")
# Test code is also optimised less than the libraries it tests (-Og compiles a test file in about
# two thirds of the time -O1 takes, and -O1 a quarter faster than -O2; the libraries keep -O2, so
# the tests run the code that ships). -Og still runs the flow analysis that warns of a variable
# read before it is set.
set(QV_TEST_OPTIMIZATION -Og CACHE STRING "Optimisation option of test code in RelWithDebInfo builds")
function(qv_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:${QV_TEST_DEBUG_INFO}>
                                           $<$<CONFIG:RelWithDebInfo>:${QV_TEST_OPTIMIZATION}>)
endfunction()

function(qv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

function(qv_glob_sources out root)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${root}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(qv_library)
  cmake_parse_arguments(ARG "NO_PRECOMPILED_HEADERS" "NAME" "DIRS;DEPS" ${ARGN})
  qv_glob_sources(sources ${QV_SOURCE_ROOT} ${ARG_DIRS})
  if(NOT sources)
    # A layer whose folders hold only headers so far.
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${QV_SOURCE_ROOT})
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS})
    return()
  endif()
  qv_unity_sources(sources ${ARG_NAME} ${QV_SOURCE_ROOT} ${sources})
  add_library(${ARG_NAME} STATIC ${sources})
  qv_unity_options(${ARG_NAME})
  target_include_directories(${ARG_NAME} PUBLIC ${QV_SOURCE_ROOT})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  qv_warnings(${ARG_NAME})
  if(NOT ARG_NO_PRECOMPILED_HEADERS)
    qv_precompiled_headers(${ARG_NAME} core ${ARG_DEPS})
  endif()
endfunction()

function(qv_test)
  # LOCK names a resource the cases must not share with each other (the X clipboard).
  cmake_parse_arguments(ARG "XVFB;TOOLKIT;SLOW" "NAME;LOCK" "DIRS;DEPS;LABEL;SOURCES;SLOW_SUITES" ${ARGN})
  qv_glob_sources(sources ${QV_TEST_ROOT} ${ARG_DIRS})
  foreach(file IN LISTS ARG_SOURCES)
    list(APPEND sources ${QV_TEST_ROOT}/${file})
  endforeach()
  if(NOT sources)
    return()
  endif()
  if(ARG_TOOLKIT)
    list(APPEND sources ${QV_WINDOW_TEST_ENVIRONMENT})
    set(ARG_XVFB TRUE)
  endif()
  qv_unity_sources(sources ${ARG_NAME} ${QV_TEST_ROOT} ${sources})
  add_executable(${ARG_NAME} ${sources})
  qv_unity_options(${ARG_NAME})
  target_include_directories(${ARG_NAME} PRIVATE ${QV_TEST_ROOT})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} qv_testpaths GTest::gmock GTest::gtest_main)
  qv_warnings(${ARG_NAME})
  qv_test_code(${ARG_NAME})
  qv_precompiled_headers(${ARG_NAME} test ${ARG_DEPS})
  set(labels ${ARG_LABEL})
  if(ARG_XVFB)
    list(APPEND labels xvfb)
  endif()
  # The labels, a line each, for scripts that pick test programs before building them.
  list(JOIN labels "\n" label_lines)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.labels "${label_lines}\n")
  if(NOT ARG_XVFB)
    set(timeout ${QV_TEST_TIMEOUT})
    if(ARG_SLOW)
      set(timeout ${QV_SLOW_TEST_TIMEOUT})
    endif()
    qv_register_suites(${ARG_NAME} "${labels}" ${timeout})
    return()
  endif()
  set(timeout ${QV_WINDOW_TEST_TIMEOUT})
  set(lock "")
  if(ARG_LOCK)
    set(lock " RESOURCE_LOCK ${ARG_LOCK}")
  endif()
  # Each window test case is its own CTest test, so a failure or a hang names the case. Labels
  # and time limit are set from a file of our own, read after the discovered list: the discovery
  # script would split a list of labels.
  gtest_discover_tests(${ARG_NAME}
                       TEST_PREFIX "${ARG_NAME}."
                       TEST_LIST ${ARG_NAME}_TESTS
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT 60)
  set(slow "")
  foreach(suite IN LISTS ARG_SLOW_SUITES)
    string(APPEND slow
           "  foreach(test IN LISTS ${ARG_NAME}_TESTS)\n"
           "    if(test MATCHES [==[^${ARG_NAME}\\.${suite}\\.]==])\n"
           "      set_tests_properties(\${test} PROPERTIES TIMEOUT ${QV_SLOW_WINDOW_TEST_TIMEOUT})\n"
           "    endif()\n"
           "  endforeach()\n")
  endforeach()
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_properties.cmake)
  file(WRITE ${properties_file}
       "if(${ARG_NAME}_TESTS)\n"
       "  set_tests_properties(\${${ARG_NAME}_TESTS} PROPERTIES\n"
       "                       TIMEOUT ${timeout}${lock})\n"
       "${slow}"
       "  include([==[${PROJECT_SOURCE_DIR}/cmake/QvSuiteLabels.cmake]==])\n"
       "  qv_label_cases([==[${ARG_NAME}.]==] [==[${QV_TEST_ROOT}/labels]==] [==[${labels}]==]\n"
       "                 \${${ARG_NAME}_TESTS})\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()

# A headless test program is registered a suite per CTest test (cmake/QvListSuites.cmake), the
# list written when the program is linked.
function(qv_register_suites target labels timeout)
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  # A list would reach the script as separate arguments.
  string(REPLACE ";" "," labels "${labels}")
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -D EXECUTABLE=$<TARGET_FILE:${target}>
                             -D PREFIX=${target}. -D OUTPUT=${suites}
                             -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
                             -D LABELS=${labels} -D TIMEOUT=${timeout}
                             -D SUITE_LABELS_DIR=${QV_TEST_ROOT}/labels
                             -P ${PROJECT_SOURCE_DIR}/cmake/QvListSuites.cmake
                     BYPRODUCTS ${suites}
                     VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  file(WRITE ${include_file}
       "if(EXISTS \"${suites}\")\n"
       "  include(\"${suites}\")\n"
       "else()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

function(qv_fuzzer)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  add_executable(fuzz_${ARG_NAME} ${QV_FUZZ_ROOT}/${ARG_NAME}.cpp)
  target_include_directories(fuzz_${ARG_NAME} PRIVATE ${QV_FUZZ_ROOT})
  target_link_libraries(fuzz_${ARG_NAME} PRIVATE ${ARG_DEPS})
  target_link_options(fuzz_${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  qv_warnings(fuzz_${ARG_NAME})
endfunction()

# The folders of support/ that the program looks for beside itself; the documentation folder
# beside them is built (QV_DOCUMENTATION_DIR). The build links them, the install copies them.
set(QV_SHIPPED_FOLDERS support fonts examples templates icons)

# The program finds its shipped folders beside its executable. In a build tree these are
# links into support/ of the source tree, and to the documents the build typesets, made beside
# the folder that holds the program.
function(qv_link_support_folders folder)
  file(MAKE_DIRECTORY ${folder})
  foreach(name ${QV_SHIPPED_FOLDERS})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/support/${name} ${folder}/${name} SYMBOLIC)
  endforeach()
  file(CREATE_LINK ${QV_DOCUMENTATION_DIR} ${folder}/documentation SYMBOLIC)
endfunction()
