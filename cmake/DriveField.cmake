# Shared build rules. A module is a folder: its *.cpp files (recursively) form one static
# library, except *_test.cpp (the module's test executable) and *_bench.cpp (benchmarks).
# Globbing keeps adding a file a one-step change; CONFIGURE_DEPENDS re-globs on build.

set(DF_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# Line tables are all the sanitizers' stack traces need; full debug information costs about a
# fifth of the sanitizer build's compile time.
set(DF_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)

if(DF_WERROR)
  list(APPEND DF_WARNINGS -Werror)
endif()
# g++ 12's optimiser misreads libstdc++'s string concatenation as overlapping copies (a known
# false positive of -Wrestrict, fixed in g++ 13); it is off where it fires, in optimised builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13 AND NOT DF_SANITIZE)
  list(APPEND DF_WARNINGS -Wno-restrict)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${DF_WARNINGS}>")
if(DF_SANITIZE)
  add_compile_options(${DF_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()
include_directories(${CMAKE_SOURCE_DIR})

find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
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
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS;EXCLUDE;USES_HEADERS" ${ARGN})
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
  # USES_HEADERS: modules whose C headers this one reads without linking (a dlopen interface).
  df_declare_layer(${name} ${dir} DEPS ${ARG_DEPS} ${ARG_USES_HEADERS})
  if(name MATCHES "^platform_")
    set(DF_PLATFORM_MODULES ${DF_PLATFORM_MODULES} ${name} CACHE INTERNAL "")
  endif()
  if(tests)
    add_executable(${name}_tests ${tests})
    # Every test may use the shared fixtures (local HTTP server, headless helpers).
    target_link_libraries(${name}_tests PRIVATE ${name} test_support GTest::gtest_main GTest::gmock)
    df_discover_tests(${name}_tests)
  endif()
endfunction()

# Each case of a test program as a ctest test of its own. LONG: a gtest filter of the cases
# that take minutes under the sanitizers (whole-application replays). ctest starts them first,
# so that they run beside the short ones instead of last on their own; the shuffled repeats
# (tools/run-tests-shuffled.sh) leave them to this one run, as "long-tests.txt" in the build
# tree lists them.
set_property(GLOBAL PROPERTY DF_LONG_TESTS "")

function(df_discover_tests target)
  cmake_parse_arguments(ARG "" "LONG" "" ${ARGN})
  set(common WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_MODE PRE_TEST)
  set(environment ENVIRONMENT "DF_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(ARG_LONG)
    gtest_discover_tests(${target} ${common} TEST_FILTER "${ARG_LONG}" PROPERTIES ${environment} COST 1000)
    gtest_discover_tests(${target} ${common} TEST_FILTER "-${ARG_LONG}" PROPERTIES ${environment})
    set_property(GLOBAL APPEND PROPERTY DF_LONG_TESTS "${target} ${ARG_LONG}")
  else()
    gtest_discover_tests(${target} ${common} PROPERTIES ${environment})
  endif()
endfunction()

# Without DF_TESTS the test programs (and the session player only they link) stay out of
# `all`: an optimised build that checks the warnings of the code it ships.
function(df_leave_tests_out_of_all dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    if(target MATCHES "_tests$" OR target STREQUAL "session_player")
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    df_leave_tests_out_of_all(${subdirectory})
  endforeach()
endfunction()

function(df_write_long_tests)
  get_property(long GLOBAL PROPERTY DF_LONG_TESTS)
  list(JOIN long "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/long-tests.txt "# test program, then the gtest filter of its long cases\n${text}\n")
endfunction()

# The layer map: every module's folder and declared dependencies, written to the build tree
# as "layers.txt" for tools/check-layers.py. The declared dependencies are the one source of
# the include rule: a file may include its own module and what the module depends on.
set_property(GLOBAL PROPERTY DF_LAYERS "")

function(df_declare_layer name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(deps "")
  foreach(dep ${ARG_DEPS})
    if(dep STREQUAL "platform")
      list(APPEND deps ${DF_PLATFORM_MODULES})
    else()
      list(APPEND deps ${dep})
    endif()
  endforeach()
  list(JOIN deps " " deps_text)
  set_property(GLOBAL APPEND PROPERTY DF_LAYERS "${name} ${dir} : ${deps_text}")
endfunction()

function(df_write_layers)
  get_property(layers GLOBAL PROPERTY DF_LAYERS)
  list(JOIN layers "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "# module folder : declared dependencies\n${text}\n")
endfunction()
