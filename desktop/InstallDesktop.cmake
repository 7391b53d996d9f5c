# Runs at install time, so the entries name the prefix actually installed to.
set(_dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
file(MAKE_DIRECTORY "${_dest}")
set(PREFIX "${CMAKE_INSTALL_PREFIX}")
foreach(_name discora glimpo tintora tarvik)
  configure_file("${SUITE_DESKTOP_DIR}/${_name}.desktop.in" "${_dest}/${_name}.desktop" @ONLY)
  message(STATUS "Installing: ${_dest}/${_name}.desktop")
endforeach()
