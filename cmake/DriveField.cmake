# Shared build rules. A module is a folder: its *.cpp files (recursively) form one static
# library, except *_test.cpp (the module's test executable) and *_bench.cpp (benchmarks).
# Globbing keeps adding a file a one-step change; CONFIGURE_DEPENDS re-globs on build.

set(DF_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
set(DF_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${DF_WARNINGS}>")
if(DF_SANITIZE)
  add_compile_options(${DF_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()
include_directories(${CMAKE_SOURCE_DIR})

find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
add_library(SndFile::sndfile ALIAS PkgConfig::SNDFILE)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
add_library(df::zip ALIAS PkgConfig::LIBZIP)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(df::bullet ALIAS PkgConfig::BULLET)

set(DF_ALL_MODULES "" CACHE INTERNAL "")
set(DF_PLATFORM_MODULES "" CACHE INTERNAL "")

function(df_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  # EXCLUDE names sub-folders that are modules of their own.
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER all_sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${excluded}/")
  endforeach()
  set(sources ${all_sources})
  set(tests ${all_sources})
  list(FILTER sources EXCLUDE REGEX "_(test|bench)\\.cpp$")
  list(FILTER tests INCLUDE REGEX "_test\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_link_libraries(${name} ${scope} ${ARG_DEPS} ${ARG_LIBS} nlohmann_json::nlohmann_json)
  set(DF_ALL_MODULES ${DF_ALL_MODULES} ${name} CACHE INTERNAL "")
  if(name MATCHES "^platform_")
    set(DF_PLATFORM_MODULES ${DF_PLATFORM_MODULES} ${name} CACHE INTERNAL "")
  endif()
  if(tests)
    add_executable(${name}_tests ${tests})
    # Every test may use the shared fixtures (local HTTP server, headless helpers).
    target_link_libraries(${name}_tests PRIVATE ${name} test_support GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name}_tests PRIVATE DF_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${name}_tests
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "DF_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endif()
endfunction()
