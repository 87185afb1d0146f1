# The packages, made by cpack from a release build (make package): on Linux a .deb and a
# .tar.gz, for Windows a .zip. Each takes its own install components (cmake/install.cmake);
# cmake/package-generators.cmake picks them when cpack runs.

set(CPACK_PACKAGE_CONTACT "the zombie-city authors <zombie-city@example.org>" CACHE STRING
    "The packages' maintainer: name <address>")
set(CPACK_PACKAGE_DESCRIPTION
    "A city of 20 x 20 cells in the terminal, with 100 humans and 5 zombies at the
start. Humans wander and give birth; zombies eat the humans beside them,
convert some into zombies and turn back into humans when they starve. Every
day the board is redrawn in colour, until one kind has died out or 1000 days
have passed; a census follows, and another run if you wish.
.
It needs a UTF-8 terminal with colours, 55 x 48 for the full board (40 x 23
for a compact one).")
set(CPACK_STRIP_FILES ON)
# Directories as Debian wants them (755), whatever the umask of the one who packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB TGZ)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the Depends from the binary, by dpkg-shlibdeps

if(NOT WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
endif()

set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package-generators.cmake)
include(CPack)
