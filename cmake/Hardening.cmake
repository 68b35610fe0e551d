# The hardening a distribution's own packages get (Debian's dpkg-buildflags
# with hardening=+all): position-independent executables, full RELRO with
# immediate binding, the fortified C library functions and the strong stack
# protector. A packager's CFLAGS, CXXFLAGS and LDFLAGS come in as CMake
# reads them from the environment at the first configure (CMAKE_<LANG>_FLAGS,
# CMAKE_EXE_LINKER_FLAGS); this adds only what they leave out, so a plain
# build is hardened alike. The sanitizers and the fuzzer build keep the
# plain C library functions, which their run-time intercepts: no
# _FORTIFY_SOURCE there.
option(PLOTVUE_HARDENING "Build hardened: PIE, RELRO with BIND_NOW, _FORTIFY_SOURCE=2, -fstack-protector-strong" ON)
if(NOT PLOTVUE_HARDENING)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(compile_flags "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}")
set(link_flags "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_SHARED_LINKER_FLAGS} ${CMAKE_MODULE_LINKER_FLAGS}")

if(NOT compile_flags MATCHES "-fstack-protector")
  add_compile_options(-fstack-protector-strong)
endif()
# The fortified functions need the optimizer; a Debug build has none.
if(NOT compile_flags MATCHES "_FORTIFY_SOURCE" AND NOT PLOTVUE_SANITIZE AND NOT PLOTVUE_FUZZ)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
if(NOT link_flags MATCHES "relro")
  add_link_options(LINKER:-z,relro)
endif()
if(NOT link_flags MATCHES "-z,now|-z now")
  add_link_options(LINKER:-z,now)
endif()
