# A fuzzing build instruments everything it compiles, libraries included, for
# coverage and with AddressSanitizer and UndefinedBehaviorSanitizer, so that a
# fault deep in the codec or the picture loader is caught where it happens.
if(VELMIC_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELMIC_FUZZ needs clang (libFuzzer): use the fuzz preset")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
