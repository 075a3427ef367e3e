# One place for the flags every target of ours gets.
add_library(jelly_flags INTERFACE)
target_compile_options(jelly_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(jelly_flags INTERFACE -Wno-shadow-field-in-constructor)
endif()
if(JELLY_WERROR)
  target_compile_options(jelly_flags INTERFACE -Werror)
endif()
if(JELLY_SANITIZE)
  target_compile_options(jelly_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(jelly_flags INTERFACE -fsanitize=address,undefined)
endif()
