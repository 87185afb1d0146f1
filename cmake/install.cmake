# What `cmake --install` puts where, in install components that the packages choose from
# (cmake/package.cmake):
#   program  the program in CMAKE_INSTALL_BINDIR and the licence in the doc directory
#   common   the manual page (not on Windows) and the README
#   debian   for the .deb only (cmake/debian.cmake)
# A plain install (cmake --install, [--strip]) takes program and common.

if(WIN32)
  # The .zip is one folder: the .exe beside the README and the licence.
  set(CMAKE_INSTALL_BINDIR . CACHE PATH "User executables (bin)")
  set(CMAKE_INSTALL_DOCDIR . CACHE PATH "Documentation root (DATAROOTDIR/doc/PROJECT_NAME)")
endif()
include(GNUInstallDirs)

install(TARGETS zombie-city RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)

if(WIN32)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME LICENSE.txt
          COMPONENT program)
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.txt
          COMPONENT common)
  return()
endif()
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT program)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT common)

# Files read while configuring: a change to them configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS CHANGELOG.md LICENSE)

# The release date is that of this version's entry in CHANGELOG.md.
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md release_heading
     REGEX "^## ${version_pattern} \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
if(NOT release_heading MATCHES "\\((.*)\\)")
  message(FATAL_ERROR "CHANGELOG.md has no heading \"## ${PROJECT_VERSION} (YYYY-MM-DD)\"")
endif()
set(ZOMBIE_CITY_RELEASE_DATE ${CMAKE_MATCH_1})

# zombie_city_gzip(<target> <file>...): <file>.gz beside each file of the build directory,
# made by <target> (built by default) as Debian wants it: gzip -9n, the best compression and no
# name or time stamp, so the same file always gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(zombie_city_gzip target)
  set(outputs)
  foreach(file IN LISTS ARGN)
    add_custom_command(OUTPUT ${file}.gz
                       COMMAND ${GZIP_PROGRAM} -9nkf ${file}
                       DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${file}
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)
    list(APPEND outputs ${file}.gz)
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

# The manual page, with the version and the date filled in.
configure_file(docs/zombie-city.6.in zombie-city.6 @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zombie-city.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT common)

zombie_city_gzip(zombie-city-manual zombie-city.6)
