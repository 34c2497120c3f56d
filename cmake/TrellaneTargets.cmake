# Helpers that declare the system's own libraries and test programs.
#
# Sources are collected from the listed folders, so adding a file needs no
# edit here; the glob re-runs on every build (CONFIGURE_DEPENDS).

# A batch of sources is not its own main file, so the compiler would take a
# fixture in an anonymous namespace for one declared in a header.
set(TRELLANE_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers -Wno-subobject-linkage)

# The tests' own code (fixtures, drivers and checks, and the fuzz programs'
# drivers) is more than half of each build's compile time, and its speed
# decides no test: the code under test keeps its build's flags, and the test
# code is not optimised, which takes a sixth off its compile time. In the
# optimised build it has no debug information either, which takes a tenth
# more (a failed check names its own file and line); the sanitizer trees keep
# it, since the framework-assertion check names a test's own file as the
# caller it found. Under AddressSanitizer a test that keeps a reference to a
# dead temporary is reported at its use all the same. There the test code
# carries the address checks only: the undefined-behaviour checks look for
# faults of the code under test, whose own files keep them, and in the tests'
# code they cost a seventh of the tree's compile time. A program that reads the tests'
# precompiled header must be compiled at the same level: the compiler can
# fail on a header made at another.
if(TRELLANE_ASAN)
  set(TRELLANE_TEST_CODE_OPTIONS -O0 -fno-sanitize=undefined)
elseif(NOT TRELLANE_TSAN AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
  set(TRELLANE_TEST_CODE_OPTIONS -O0 -g0)
else()
  set(TRELLANE_TEST_CODE_OPTIONS "")
endif()

# Each library and test program compiles its sources in batches of a few files
# to one translation unit: most of a file's compile time is the framework's
# headers and the code of the framework's inline functions and templates,
# made again in every unit that uses them, so a batch costs little more than
# one file, and the test command stays within its time on a small machine
# (under the sanitizers batches of sixteen took a tenth less processor time
# than batches of eight; at -O3 the two were even). Names local to a file (anonymous
# namespaces, static functions, file-level macros) must therefore be unique
# within their target.
option(TRELLANE_UNITY_BUILD "Compile the system's sources in batches" ON)
set(TRELLANE_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per batch of a batched build")
function(trellane_batched_sources target)
  if(TRELLANE_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TRELLANE_UNITY_BATCH_SIZE})
  endif()
endfunction()

# A library's folders hold its sources, sub-folders included, except a
# sub-folder that another library names as its own (debugger/views under
# debugger/): the files of a folder belong to the library that names the
# nearest folder above them, whichever was declared first.
define_property(GLOBAL PROPERTY TRELLANE_LIBRARY_DIRS
  BRIEF_DOCS "Every library folder, as dir=library"
  FULL_DOCS "Every folder named by a trellane_library call, as dir=library.")

# Leaves out of SOURCES the files below any of NESTED (folders relative to the
# source root).
function(trellane_without_nested out sources nested)
  set(kept)
  foreach(file IN LISTS sources)
    set(keep TRUE)
    foreach(dir IN LISTS nested)
      string(FIND "${file}" "${CMAKE_SOURCE_DIR}/${dir}/" at)
      if(at EQUAL 0)
        set(keep FALSE)
      endif()
    endforeach()
    if(keep)
      list(APPEND kept "${file}")
    endif()
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

function(trellane_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  get_property(known GLOBAL PROPERTY TRELLANE_LIBRARY_DIRS)
  set(sources)
  set(inner)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${found})
    foreach(entry IN LISTS known)
      string(REGEX REPLACE "=.*" "" other "${entry}")
      string(REGEX REPLACE ".*=" "" otherLibrary "${entry}")
      string(FIND "${other}/" "${dir}/" below)
      string(FIND "${dir}/" "${other}/" above)
      if(below EQUAL 0 AND NOT other STREQUAL dir)
        # An earlier library's folder lies inside this one's.
        list(APPEND inner "${other}")
      elseif(above EQUAL 0 AND NOT other STREQUAL dir)
        # This folder lies inside an earlier library's: take its files back.
        get_target_property(theirs ${otherLibrary} SOURCES)
        trellane_without_nested(theirs "${theirs}" "${dir}")
        set_target_properties(${otherLibrary} PROPERTIES SOURCES "${theirs}")
      endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY TRELLANE_LIBRARY_DIRS "${dir}=${name}")
  endforeach()
  trellane_without_nested(sources "${sources}" "${inner}")
  add_library(${name} ${TRELLANE_LIBRARY_KIND} ${sources})
  # No export macro: the libraries share one precompiled header, which a
  # definition of their own would make unusable for all but its maker.
  set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC trellane_juce ${ARG_DEPS})
  target_compile_options(${name} PRIVATE ${TRELLANE_WARNINGS})
  trellane_batched_sources(${name})
  # One precompiled framework header for every library: the lowest library
  # makes it and the others reuse it, so the framework's headers are compiled
  # once per build, not once per library.
  if(name STREQUAL "trellane_platform")
    target_precompile_headers(${name} PRIVATE "${CMAKE_SOURCE_DIR}/platform/JuceIncludes.h")
  else()
    target_precompile_headers(${name} REUSE_FROM trellane_platform)
  endif()
endfunction()

# Under AddressSanitizer a program's start and end are a large part of a
# small test's time (its shared libraries' shadow memory, the leak check):
# about a quarter of a second a test, several minutes for the tree. A
# program whose tests need no process of their own (no JVM, which a process
# starts only once) therefore runs as one CTest test, its tests one after
# another (a SERIAL program's on one X server of its own, which no neighbour
# shares); a leak or a fault fails it all the same, and
# the failing tests are named in its output. The tests of OpenGL contexts run
# as a second test of the program, without the leak check.
function(trellane_whole_program_tests name filter labels environment gl)
  set(arguments --gtest_brief=1)
  if(filter)
    list(GET filter 1 pattern)
    list(APPEND arguments "--gtest_filter=${pattern}")
  endif()
  add_test(NAME ${name} COMMAND ${name} ${arguments})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 900 ${environment})
  if(gl)
    list(JOIN gl ":" gl)
    add_test(NAME ${name}.OpenGL COMMAND ${name} --gtest_brief=1 "--gtest_filter=${gl}")
    set_tests_properties(${name}.OpenGL PROPERTIES LABELS "${labels}" TIMEOUT 900
      ${environment} ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
  endif()
endfunction()

# One test program per folder of tests/ (not its sub-folders, which have
# programs of their own); every TEST in it becomes a CTest test.
# LABELS "display" marks programs that need an X display (the test command
# runs CTest under Xvfb); such a program refuses to run without one.
function(trellane_test name)
  # SERIAL: the tests check keyboard focus, which a window of a test running
  # beside them on the same display would take away: each test process gets
  # an X server of its own (TRELLANE_OWN_DISPLAY, see tests/support/OwnDisplay.h)
  # and runs beside the others.
  # ALONE: tests left out of the discovered list, registered by the caller
  # as tests that run alone.
  # JVM: the program, or a program it starts, embeds a JVM.
  # GL: gtest filters of tests that make OpenGL contexts. Under
  # AddressSanitizer their leaks are not looked for: the framework never
  # frees the visual information it asks the X server for when it attaches a
  # context, and the driver keeps memory inside a library it has unloaded by
  # the end of the process, where no stack can name it.
  # SANITIZED: for a program the sanitizer trees otherwise leave to the
  # optimised run (TRELLANE_OPTIMISED_ONLY), the gtest filter of the tests
  # they run all the same.
  # SPEED: gtest filters of the speed guards, which the sanitizer trees leave
  # to the optimised run: there an instrumented step's time is the
  # instruments', and the code they drive runs under the sanitizers in the
  # tests of the same steps at smaller sizes.
  cmake_parse_arguments(ARG "SERIAL;JVM" "SANITIZED" "DIRS;LIBS;LABELS;ALONE;GL;SPEED" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if("display" IN_LIST ARG_LABELS)
    list(APPEND sources "${CMAKE_SOURCE_DIR}/tests/support/DisplayRequired.cpp")
  endif()
  # A sanitizer tree builds only the programs its job runs (see
  # TRELLANE_OPTIMISED_ONLY).
  set(unsanitized FALSE)
  if((TRELLANE_ASAN OR TRELLANE_TSAN) AND name IN_LIST TRELLANE_OPTIMISED_ONLY AND NOT ARG_SANITIZED)
    set(unsanitized TRUE)
  endif()
  if(unsanitized)
    add_executable(${name} EXCLUDE_FROM_ALL ${sources})
  else()
    add_executable(${name} ${sources})
  endif()
  target_link_libraries(${name} PRIVATE trellane_test_support ${ARG_LIBS})
  target_compile_options(${name} PRIVATE ${TRELLANE_WARNINGS} ${TRELLANE_TEST_CODE_OPTIONS})
  target_precompile_headers(${name} REUSE_FROM trellane_test_support)
  trellane_batched_sources(${name})
  add_dependencies(${name} trellane_common_data)
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels "headless")
  endif()
  set(environment "")
  if(ARG_JVM)
    # Under AddressSanitizer: the JVM handles SIGSEGV itself (safepoints,
    # null checks) and keeps its memory to the end of the process.
    set(environment ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0:handle_segv=0")
  endif()
  if(ARG_SERIAL)
    list(APPEND environment ENVIRONMENT TRELLANE_OWN_DISPLAY=1)
  endif()
  if(unsanitized)
    return()
  endif()
  set(filter "")
  set(apart ${ARG_ALONE} ${ARG_GL})
  if(TRELLANE_ASAN OR TRELLANE_TSAN)
    list(APPEND apart ${ARG_SPEED})
  endif()
  if((TRELLANE_ASAN OR TRELLANE_TSAN) AND ARG_SANITIZED)
    set(filter TEST_FILTER "${ARG_SANITIZED}")
  elseif(apart)
    list(JOIN apart ":" apart)
    set(filter TEST_FILTER "-${apart}")
  endif()
  if(TRELLANE_ASAN AND NOT ARG_JVM)
    trellane_whole_program_tests(${name} "${filter}" "${labels}" "${environment}" "${ARG_GL}")
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    ${filter}
    PROPERTIES LABELS "${labels}" TIMEOUT 300 ${environment})
  if(ARG_GL)
    list(JOIN ARG_GL ":" gl)
    if(NOT ARG_JVM)
      list(APPEND environment ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
    endif()
    gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "${gl}"
      PROPERTIES LABELS "${labels}" TIMEOUT 300 ${environment})
  endif()
endfunction()
