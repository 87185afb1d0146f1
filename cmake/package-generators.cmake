# Read by cpack for each generator: the install components (cmake/install.cmake) it packs.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(components common debian)
else()
  set(components common program)
endif()
# The default is the whole install of this build: "<build directory>;<project>;ALL;/".
list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build_dir)
list(GET CPACK_INSTALL_CMAKE_PROJECTS 1 project)
set(CPACK_INSTALL_CMAKE_PROJECTS)
foreach(component IN LISTS components)
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${build_dir} ${project} ${component} /)
endforeach()
