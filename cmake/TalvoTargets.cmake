# Helpers shared by every folder's CMakeLists.

# The project's own code builds warning-free; third-party headers are system includes.
function(talvo_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  # GCC 12 at -O3 reports impossible overlaps inside std::string concatenation
  # (its bugs 105329 and 105651); the warning says nothing about our code there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# One GoogleTest executable per folder, registered with CTest under the folder's label.
# Tests find their fixtures through TALVO_TESTDATA_DIR.
function(talvo_add_test_executable target label)
  add_executable(${target} ${ARGN})
  talvo_strict(${target})
  target_link_libraries(${target} PRIVATE GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    TALVO_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/testdata")
  # Test names keep gtest's own parameter suffixes: printed parameter values
  # may hold addresses, which differ from run to run.
  gtest_discover_tests(${target}
    NO_PRETTY_VALUES NO_PRETTY_TYPES
    PROPERTIES LABELS ${label}
    DISCOVERY_TIMEOUT 60)
  # tests-<label> builds every test executable of the label, so that a run of
  # one label (the sanitizer runs of CI) cannot miss a newly added executable.
  if(NOT TARGET tests-${label})
    add_custom_target(tests-${label})
  endif()
  add_dependencies(tests-${label} ${target})
endfunction()

# Registers a window test with CTest: run on the offscreen platform under the
# label app, and built by tests-app (the sanitizer run of CI builds that alone).
function(talvo_register_app_test target test_name)
  add_test(NAME ${test_name} COMMAND ${target})
  set_tests_properties(${test_name} PROPERTIES LABELS app ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(NOT TARGET tests-app)
    add_custom_target(tests-app)
  endif()
  add_dependencies(tests-app ${target})
endfunction()
