# Settings every target of the project shares.
add_library(lottery_options INTERFACE)
# Text never turns into bytes or back without saying which encoding, and iterators of
# Qt's containers are checked types.
target_compile_definitions(lottery_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_STRICT_ITERATORS
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_NO_KEYWORDS)
target_compile_options(lottery_options INTERFACE
  -Wall -Wextra -Wpedantic -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor)
if(LOTTERY_WERROR)
  target_compile_options(lottery_options INTERFACE -Werror)
endif()

# lottery_add_gtest(<name> SOURCES ... LIBS ...): one GoogleTest program, registered with ctest.
# Tests run on Qt's offscreen platform so they never need a display.
function(lottery_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE lottery_options GTest::gtest GTest::gmock ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    LOTTERY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    LOTTERY_BIN_DIR="${LOTTERY_BIN_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# lottery_add_benchmark(<name> SOURCES ... LIBS ...): one Google Benchmark program (not a test).
function(lottery_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE lottery_options benchmark::benchmark ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    LOTTERY_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    LOTTERY_BIN_DIR="${LOTTERY_BIN_DIR}")
endfunction()
