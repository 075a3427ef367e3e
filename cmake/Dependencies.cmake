# Every library comes from Debian packages (scripts/install-deps.sh; the browser build's from
# scripts/build-web.sh).
if(EMSCRIPTEN)
  include(cmake/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(Bullet REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

# Debian's Bullet config lists bare library names; make one target of them.
add_library(jelly_bullet INTERFACE)
target_include_directories(jelly_bullet SYSTEM INTERFACE "${BULLET_ROOT_DIR}/${BULLET_INCLUDE_DIR}")
target_link_libraries(jelly_bullet INTERFACE BulletDynamics BulletCollision LinearMath)

# stb ships headers only.
add_library(jelly_stb INTERFACE)
target_include_directories(jelly_stb SYSTEM INTERFACE /usr/include/stb)

if(JELLY_BUILD_TESTS AND JELLY_GTEST_FROM_SOURCE)
  # Debian's GoogleTest libraries are built for libstdc++; a libc++ build compiles its own from
  # the source Debian ships in /usr/src/googletest.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # It names its targets GTest::gtest, GTest::gmock, ... as the installed package does.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
elseif(JELLY_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(JELLY_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
