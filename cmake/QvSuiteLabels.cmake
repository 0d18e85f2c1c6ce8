# Labels a test by its GoogleTest suite beside the labels of its program: each file
# tests/labels/<label>.txt names, a line each, the suites that carry <label> (an issue's tests
# spread over the area programs). Lines starting with "#" are comments.

# The labels whose files name the suite, into out.
function(qv_suite_labels dir suite out)
  set(labels "")
  file(GLOB label_files "${dir}/*.txt")
  foreach(label_file IN LISTS label_files)
    file(STRINGS "${label_file}" suites REGEX "^[^#]")
    list(TRANSFORM suites STRIP)
    list(FIND suites "${suite}" found)
    if(NOT found EQUAL -1)
      get_filename_component(label "${label_file}" NAME_WE)
      list(APPEND labels ${label})
    endif()
  endforeach()
  set(${out} ${labels} PARENT_SCOPE)
endfunction()

# Sets the test's labels: base and those of its suite. (CTest's reading of the test list
# cannot append to a property.)
function(qv_label_test test suite dir base)
  qv_suite_labels("${dir}" "${suite}" labels)
  set_tests_properties("${test}" PROPERTIES LABELS "${base};${labels}")
endfunction()

# Window tests, a CTest test per case named <prefix><Suite>.<Case>: each case takes base and the
# labels of its suite.
function(qv_label_cases prefix dir base)
  string(LENGTH "${prefix}" prefix_length)
  foreach(test IN LISTS ARGN)
    string(SUBSTRING "${test}" ${prefix_length} -1 name)
    string(FIND "${name}" "." dot)
    string(SUBSTRING "${name}" 0 ${dot} suite)
    qv_label_test("${test}" "${suite}" "${dir}" "${base}")
  endforeach()
endfunction()
