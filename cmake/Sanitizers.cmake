# Builds that look for faults the ordinary build cannot see (scripts/check-sanitizers.sh).
#
# LOTTERY_SANITIZE=ON: everything is built with AddressSanitizer (LeakSanitizer included) and
#   UndefinedBehaviorSanitizer; the first undefined behaviour stops the program.
# LOTTERY_FUZZ=ON: the libFuzzer targets of fuzz/ (clang only). Everything is built with
#   both sanitizers and the fuzzer's coverage; only the libraries of the readers the targets
#   reach are built, no windows, tests or benchmarks.
option(LOTTERY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LOTTERY_FUZZ "Build the libFuzzer targets of fuzz/ (needs clang) instead of the program" OFF)

set(LOTTERY_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
if(LOTTERY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LOTTERY_FUZZ needs clang's libFuzzer: configure with CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link ${LOTTERY_SANITIZER_FLAGS})
  add_link_options(${LOTTERY_SANITIZER_FLAGS})
elseif(LOTTERY_SANITIZE)
  add_compile_options(${LOTTERY_SANITIZER_FLAGS})
  add_link_options(${LOTTERY_SANITIZER_FLAGS})
endif()
