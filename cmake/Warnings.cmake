# One place for the flags every target of ours gets.
add_library(jelly_flags INTERFACE)
target_compile_options(jelly_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers)
# No a·b + c fused into one rounding where the processor could: a room plays to the same bits
# with every compiler and on every machine (clang for WebAssembly fuses nothing; gcc and clang for
# phones would).
target_compile_options(jelly_flags INTERFACE -ffp-contract=off)
# Test programs opt out of shadow warnings (JELLY_NO_SHADOW_WARNINGS): the parameterised-test
# macros declare names of their own that a test's name generator cannot avoid.
set(jelly_shadow_ok "$<NOT:$<BOOL:$<TARGET_PROPERTY:JELLY_NO_SHADOW_WARNINGS>>>")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(jelly_flags INTERFACE "$<${jelly_shadow_ok}:-Wshadow=local>")
else()
  target_compile_options(jelly_flags INTERFACE "$<${jelly_shadow_ok}:-Wshadow-uncaptured-local>")
endif()
if(JELLY_WERROR)
  target_compile_options(jelly_flags INTERFACE -Werror)
endif()
if(JELLY_FUZZ)
  # clang 14 cannot emit UBSan's function-type check with coverage sections in coroutines
  # ("Cannot represent a difference across sections"): that one check is left out.
  target_compile_options(jelly_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                                               -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(jelly_flags INTERFACE -fsanitize=address,undefined)
endif()
if(JELLY_SANITIZE)
  target_compile_options(jelly_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # dlclose of cmake/SanitizerDefaults.cpp.in must be the one the GL loader calls.
  target_link_options(jelly_flags INTERFACE -fsanitize=address,undefined "LINKER:--export-dynamic-symbol=dlclose")
endif()
