# Shared build rules: warnings, the code page of narrow literals, sanitizers,
# and helpers that give every folder one library target.

# Narrow literals are Shift_JIS (code page 932) so that literals, data files and
# byte-level text handling agree. Sources stay UTF-8.
set(VORN_EXEC_CHARSET_FLAGS -finput-charset=UTF-8 -fexec-charset=CP932)
# Clang has no code page 932 execution charset: the libFuzzer build keeps its
# literals in UTF-8, which no reader's memory safety depends on.
if(VORN_LIBFUZZER)
  set(VORN_EXEC_CHARSET_FLAGS -finput-charset=UTF-8)
endif()

add_library(vorn_build_flags INTERFACE)
# Standard headers that need a code-page-safe stand-in come first on the path.
target_include_directories(vorn_build_flags BEFORE INTERFACE ${CMAKE_CURRENT_LIST_DIR}/compat)
target_compile_options(vorn_build_flags INTERFACE
  -Wall -Wextra -Wformat=2 -ffp-contract=off -fno-fast-math
  $<$<COMPILE_LANGUAGE:CXX>:${VORN_EXEC_CHARSET_FLAGS}>)
if(VORN_SANITIZE)
  target_compile_options(vorn_build_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vorn_build_flags INTERFACE -fsanitize=address,undefined)
endif()
if(VORN_LIBFUZZER)
  # Clang 14 cannot compile the standard <source_location>: a stand-in first.
  target_include_directories(vorn_build_flags BEFORE INTERFACE ${CMAKE_CURRENT_LIST_DIR}/compat-clang14)
  target_compile_options(vorn_build_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vorn_build_flags INTERFACE -fsanitize=address,undefined)
endif()
# Programs of a sanitized build that run during the build or under CTest.
# The runtime's __tls_get_addr hook (GCC 12's and older) takes a dynamic TLS
# block that happens to start 16 bytes into a page for one with a pre-2.25
# glibc header, and the leak check at exit then scans a range read from the
# heap block before it and crashes ("Tracer caught signal 11"), after every
# test passed. Only libraries loaded with dlopen have such blocks, here the GL
# driver and what it loads; the project's own thread-locals are static TLS,
# which the leak check still scans.
if(VORN_SANITIZE OR VORN_LIBFUZZER)
  set(VORN_SANITIZER_ENV "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:intercept_tls_get_addr=0")
endif()
if(VORN_TSAN)
  target_compile_options(vorn_build_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(vorn_build_flags INTERFACE -fsanitize=thread)
endif()

# vorn_library(<target> [PUBLIC deps...] [PRIVATE deps...] [INCLUDE dir])
# Builds every .cpp/.c of the calling folder (not its subfolders) into one static
# library; a folder without sources yet becomes an interface library so that the
# dependency graph can be declared before the code exists.
function(vorn_library target)
  cmake_parse_arguments(ARG "" "INCLUDE" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(_sources)
    add_library(${target} STATIC ${_sources})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} vorn_build_flags PRIVATE ${ARG_PRIVATE})
    if(ARG_INCLUDE)
      target_include_directories(${target} PUBLIC ${ARG_INCLUDE})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC} vorn_build_flags)
    if(ARG_INCLUDE)
      target_include_directories(${target} INTERFACE ${ARG_INCLUDE})
    endif()
  endif()
endfunction()

# vorn_gtest(<name> [GAME] SOURCES files... LIBS targets... [LABELS labels...] [SERIAL])
# One test executable, its cases registered with CTest one by one. GAME says
# that its cases run the game's code (its libraries or the headless game) in
# the test's own process. SERIAL runs its cases alone (tests that send real key
# presses to the display).
function(vorn_gtest name)
  cmake_parse_arguments(ARG "GAME;SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vorn_test_support GTest::gtest GTest::gmock vorn_build_flags)
  target_precompile_headers(${name} REUSE_FROM vorn_test_support)
  set(_props "")
  if(ARG_LABELS)
    list(APPEND _props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_SERIAL)
    list(APPEND _props RUN_SERIAL TRUE)
  endif()
  # A sanitized build's tests, and the game programs they start, leave out the
  # leaks of libraries outside the project, and catch a pointer kept to a
  # returned function's locals (such as a message's CREATESTRUCT).
  if(VORN_SANITIZE)
    list(APPEND _props ENVIRONMENT "${VORN_SANITIZER_ENV};ASAN_OPTIONS=detect_stack_use_after_return=1")
  endif()
  if(_props)
    set(_props PROPERTIES ${_props})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} ${_props})
  # The game's executables are also run whole in a shuffled order
  # (scripts/test.sh): one game per process must not depend on the order.
  if(ARG_GAME)
    set_property(GLOBAL APPEND PROPERTY VORN_GAME_TEST_EXECUTABLES "$<TARGET_FILE:${name}>")
  endif()
endfunction()

# vorn_benchmark(<name> SOURCES files... LIBS targets...)
function(vorn_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark vorn_build_flags)
endfunction()
