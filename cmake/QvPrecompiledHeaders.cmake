# Precompiled headers: the heavy third-party and standard headers that most files include are
# parsed once per build for each set of compile flags, not once per file.
#
#   qv_pch_core        the headless libraries and the benchmarks
#   qv_pch_test        core plus GoogleTest and toml++: test executables and test support
#   qv_pch_windowtest  test plus wxWidgets: test executables that link the windows
#
# The window libraries and the program have none: their files are small, and loading a header
# precompiled with wxWidgets (over 300 MB) cost them more than parsing the few wx headers each
# one includes.
#
# Each is a small host target whose usage requirements give it the defines and flags of the
# targets that reuse its header; GCC checks that they agree (CMake adds -Winvalid-pch, so a
# mismatch is a warning, never a silent slow build). Only GCC builds use them: the clang fuzz
# build compiles as before. -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON turns them off.
#
# The headers are system headers only (angle brackets), so the generated header reads the same
# in every clone and ccache (sloppiness pch_defines,time_macros, set by scripts/setup) shares
# the results between folders.

set(QV_PCH_CORE_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <expected> <filesystem>
    <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <set> <span> <sstream>
    <string> <string_view> <thread> <unordered_map> <utility> <vector>
    <fmt/format.h> <spdlog/spdlog.h> <gsl/pointers>
    <boost/signals2/connection.hpp> <boost/signals2/signal.hpp>)
set(QV_PCH_WINDOWS_HEADERS <wx/wx.h>)
set(QV_PCH_TEST_HEADERS <gmock/gmock.h> <gtest/gtest.h> <toml++/toml.h> <regex>)

# The dependencies that give the core libraries their defines and flags.
set(QV_PCH_CORE_DEPS spdlog::spdlog fmt::fmt Microsoft.GSL::GSL Boost::boost PkgConfig::TOMLPP
                     Threads::Threads)
# The targets whose users are window targets.
set(QV_WINDOW_TARGETS qv_wx qv_ui qv_gui qv_app)

set(QV_USE_PRECOMPILED_HEADERS OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
  set(QV_USE_PRECOMPILED_HEADERS ON)
endif()

function(qv_pch_host name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  set(source ${PROJECT_BINARY_DIR}/precompiled/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiled only for its precompiled header.\n")
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  qv_warnings(${name})
endfunction()

if(QV_USE_PRECOMPILED_HEADERS)
  qv_pch_host(qv_pch_core HEADERS ${QV_PCH_CORE_HEADERS} DEPS ${QV_PCH_CORE_DEPS})
  qv_pch_host(qv_pch_test HEADERS ${QV_PCH_CORE_HEADERS} ${QV_PCH_TEST_HEADERS}
              DEPS ${QV_PCH_CORE_DEPS} GTest::gmock GTest::gtest_main)
  qv_test_code(qv_pch_test)
  qv_pch_host(qv_pch_windowtest
              HEADERS ${QV_PCH_CORE_HEADERS} ${QV_PCH_WINDOWS_HEADERS} ${QV_PCH_TEST_HEADERS}
              DEPS ${QV_PCH_CORE_DEPS} qv_wx PkgConfig::GTK3 GTest::gmock GTest::gtest_main)
  qv_test_code(qv_pch_windowtest)
endif()

# qv_precompiled_headers(<target> <kind> <deps...>)
#   Lets the target reuse the precompiled header of its kind (core or test), the window variant
#   of test when one of the dependencies is a window target; a window target of kind core gets
#   none.
function(qv_precompiled_headers target kind)
  if(NOT QV_USE_PRECOMPILED_HEADERS)
    return()
  endif()
  set(windows OFF)
  foreach(dep IN LISTS ARGN)
    if(dep IN_LIST QV_WINDOW_TARGETS)
      set(windows ON)
    endif()
  endforeach()
  set(host qv_pch_${kind})
  if(windows)
    if(NOT kind STREQUAL "test")
      return()
    endif()
    set(host qv_pch_windowtest)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
endfunction()
