# Test seams: what lets the tests reach into a library (fault switches,
# setters of its private state, observers) exists only in the build that
# tests link, never in an installed program.
#
# plotvue_test_seams(LIBRARY SOURCES a.cpp ... [TESTING_SOURCES t.cpp ...])
# The SOURCES are compiled twice, as objects of their own beside LIBRARY: as
# they are, and with PLOTVUE_TEST_SEAMS defined to 1 (their seams behind
# `#if PLOTVUE_TEST_SEAMS`), the latter together with the TESTING_SOURCES
# (the seams alone). An executable linking LIBRARY gets the seamed objects
# when its own PLOTVUE_TEST_SEAMS property is true (plotvue_test() and
# plotvue_test_program() set it), the plain ones otherwise. The objects are
# compiled as LIBRARY's own sources are (its include directories,
# definitions and options, its dependencies' too), without linking it.
function(plotvue_test_seams library)
  cmake_parse_arguments(S "" "" "SOURCES;TESTING_SOURCES" ${ARGN})
  add_library(${library}_plain OBJECT ${S_SOURCES})
  add_library(${library}_seams OBJECT ${S_SOURCES} ${S_TESTING_SOURCES})
  target_compile_definitions(${library}_seams PRIVATE PLOTVUE_TEST_SEAMS=1)
  foreach(kind plain seams)
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
      set_property(TARGET ${library}_${kind} APPEND PROPERTY ${property} "$<TARGET_PROPERTY:${library},${property}>")
    endforeach()
  endforeach()
  target_link_libraries(${library} INTERFACE
    "$<IF:$<BOOL:$<TARGET_PROPERTY:PLOTVUE_TEST_SEAMS>>,$<TARGET_OBJECTS:${library}_seams>,$<TARGET_OBJECTS:${library}_plain>>")
endfunction()

# plotvue_test_program(TARGET): an executable that tests run or link, built
# with the test seams; never installed.
function(plotvue_test_program target)
  set_target_properties(${target} PROPERTIES PLOTVUE_TEST_SEAMS ON)
endfunction()
