# plotvue_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1 l2] [ENV VAR=value] [SERIAL])
# A GoogleTest executable whose tests CTest discovers one by one. SERIAL
# tests run alone (windows of parallel tests would take the keyboard focus).
function(plotvue_test name)
  cmake_parse_arguments(T "SERIAL" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    PLOTVUE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PLOTVUE_BINARY_DIR="${PROJECT_BINARY_DIR}"
    PLOTVUE_PROJECT_VERSION="${PROJECT_VERSION}")
  set(props LABELS "${T_LABELS}")
  list(LENGTH T_ENV env_count)
  if(env_count GREATER 1)
    # The discovered tests' properties cannot carry a list.
    message(FATAL_ERROR "plotvue_test(${name}): give at most one ENV value")
  endif()
  if(T_ENV)
    list(APPEND props ENVIRONMENT "${T_ENV}")
  endif()
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} PROPERTIES ${props} DISCOVERY_TIMEOUT 60)
endfunction()
