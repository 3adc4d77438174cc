# The distribution's hardening flags, as its own packages are built with:
# fortified C library calls, stack protection, format checks, and a
# read-only relocation table bound at start-up. They change no arithmetic.
# Taken from dpkg-buildflags where it exists (Debian and its derivatives) and
# only its hardening parts: the optimisation and debug flags stay the build
# type's. Elsewhere, in cross builds and with SRCBEAM_HARDENING=OFF (the
# sanitizer and fuzzing builds) nothing is added.
option(SRCBEAM_HARDENING "Compile and link with the hardening flags of dpkg-buildflags" ON)
if(NOT SRCBEAM_HARDENING OR CMAKE_CROSSCOMPILING)
  return()
endif()
find_program(SRCBEAM_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT SRCBEAM_DPKG_BUILDFLAGS)
  return()
endif()

function(srcbeam_dpkg_buildflags kind out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${SRCBEAM_DPKG_BUILDFLAGS} --get ${kind}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

srcbeam_dpkg_buildflags(CPPFLAGS hardening_cppflags)
srcbeam_dpkg_buildflags(CXXFLAGS hardening_cxxflags)
srcbeam_dpkg_buildflags(LDFLAGS hardening_ldflags)
# _FORTIFY_SOURCE works only on optimised code and warns without it.
foreach(flag IN LISTS hardening_cppflags)
  if(flag MATCHES "^-D_FORTIFY_SOURCE")
    add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${flag}>)
  else()
    add_compile_options(${flag})
  endif()
endforeach()
add_compile_options(${hardening_cxxflags})
add_link_options(${hardening_ldflags})
message(STATUS "Hardening flags: ${hardening_cppflags} ${hardening_cxxflags} ${hardening_ldflags}")
