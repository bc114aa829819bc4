# The tests of the Windows build while it holds only the libraries below the drawing library
# (see the top CMakeLists.txt): textio and state, with GoogleTest's own main, run under the
# emulator. Once the drawing library builds for Windows, tests/CMakeLists.txt takes over.
include(GoogleTest)

function(pelidor_windows_tests folder)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*_test.cpp
       ${PROJECT_SOURCE_DIR}/tests/${folder}/win32/*_test.cpp)
  add_executable(tests_${folder} ${sources})
  target_link_libraries(tests_${folder} PRIVATE GTest::gtest_main ${ARGN})
  target_compile_definitions(tests_${folder} PRIVATE GTEST_DONT_DEFINE_TEST=1
    PELIDOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # The first listing under Wine waits for the emulator's prefix to be made.
  gtest_discover_tests(tests_${folder} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${folder})
endfunction()

pelidor_windows_tests(textio textio)
pelidor_windows_tests(state state)
