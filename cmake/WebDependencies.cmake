# The browser build's libraries: SDL2, SDL2_mixer, Bullet and SQLite as built to WebAssembly by
# scripts/build-web.sh (each from its Debian source package), nlohmann-json and stb as Debian's
# headers. Every one is named outright: searched for, the emscripten toolchain would offer its
# download ports or the host's /usr/include. Gives them the target names the desktop build uses.
foreach(prefix JELLY_WEB_SDL2 JELLY_WEB_MIXER JELLY_WEB_BULLET JELLY_WEB_SQLITE)
  if(NOT IS_DIRECTORY "${${prefix}}")
    message(FATAL_ERROR "${prefix} must name a built library folder (scripts/build-web.sh sets it)")
  endif()
endforeach()

# A package's _DIR is taken as it is (search paths would be moved under the toolchain's sysroot).
set(SDL2_DIR "${JELLY_WEB_SDL2}/lib/cmake/SDL2" CACHE PATH "" FORCE)
set(SDL2_mixer_DIR "${JELLY_WEB_MIXER}/lib/cmake/SDL2_mixer" CACHE PATH "" FORCE)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
# SDL2's config names its static library SDL2::SDL2 already; the mixer's only has -static.
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
  target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2_mixer::SDL2_mixer-static)
endif()

add_library(jelly_bullet INTERFACE)
target_include_directories(jelly_bullet SYSTEM INTERFACE "${JELLY_WEB_BULLET}/include/bullet")
target_link_libraries(jelly_bullet INTERFACE
  "${JELLY_WEB_BULLET}/lib/libBulletDynamics.a" "${JELLY_WEB_BULLET}/lib/libBulletCollision.a"
  "${JELLY_WEB_BULLET}/lib/libLinearMath.a")

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE "${JELLY_WEB_SQLITE}/include")
target_link_libraries(SQLite::SQLite3 INTERFACE "${JELLY_WEB_SQLITE}/lib/libsqlite3.a")

# Header-only libraries from Debian, through folders that hold nothing else of /usr/include.
set(jelly_web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${jelly_web_headers}")
file(CREATE_LINK /usr/include/nlohmann "${jelly_web_headers}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${jelly_web_headers}")
add_library(jelly_stb INTERFACE)
target_include_directories(jelly_stb SYSTEM INTERFACE /usr/include/stb)

# WebGL 2 stands in for libepoxy (web/include/epoxy/gl.h); no threads are needed.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_include_directories(PkgConfig::EPOXY INTERFACE "${PROJECT_SOURCE_DIR}/web/include")
add_library(Threads::Threads INTERFACE IMPORTED)

# Exceptions are caught where content is parsed (a broken file is refused, not fatal).
add_compile_options(-fexceptions)
# EM_ASM blocks are JavaScript with $0-style arguments inside a C++ macro.
target_compile_options(jelly_flags INTERFACE -Wno-dollar-in-identifier-extension -Wno-gnu-zero-variadic-macro-arguments)
add_link_options(-fexceptions)

# CMake 3.25 knows no whole-archive linking for emscripten; its linker (wasm-ld) has the flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
