# plotvue_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1 l2] [ENV VAR=value ...] [SERIAL])
# A GoogleTest executable whose tests CTest discovers one by one. SERIAL
# tests run alone (windows of parallel tests would take the keyboard focus).
# Tests that need a real display (X or Wayland) carry the label `display`.
function(plotvue_test name)
  cmake_parse_arguments(T "SERIAL" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  plotvue_test_program(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    PLOTVUE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PLOTVUE_BINARY_DIR="${PROJECT_BINARY_DIR}"
    PLOTVUE_PROJECT_VERSION="${PROJECT_VERSION}")
  gtest_discover_tests(${name} TEST_LIST ${name}_TESTS DISCOVERY_TIMEOUT 60)

  # gtest_discover_tests writes its PROPERTIES out as one flat list, so a
  # value that is itself a list (two labels, two variables) would run into
  # the next property. The discovered tests get theirs from a file of our
  # own instead, which CTest reads after the list of discovered tests.
  set(props "")
  if(T_LABELS)
    string(APPEND props " LABELS [==[${T_LABELS}]==]")
  endif()
  if(T_ENV)
    string(APPEND props " ENVIRONMENT [==[${T_ENV}]==]")
  endif()
  if(T_SERIAL)
    string(APPEND props " RUN_SERIAL TRUE")
  endif()
  if(props)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
    file(WRITE ${file}
      "if(${name}_TESTS)\n"
      "  set_tests_properties(\${${name}_TESTS} PROPERTIES${props})\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
  endif()
endfunction()
