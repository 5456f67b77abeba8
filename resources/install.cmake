# Install rules for the desktop integration of calcul K306: the desktop entry,
# the AppStream metainfo and the icon in the hicolor theme at 16, 32 and 48
# pixels plus the scalable artwork. Meant to be include()d by the top-level
# CMakeLists.txt; paths are taken relative to this file.

include(GNUInstallDirs)

set(K306_APP_ID org.atelierohmique.CalculK306)
set(_k306_resources ${CMAKE_CURRENT_LIST_DIR})

install(FILES ${_k306_resources}/desktop/${K306_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The metainfo's release carries the project's version number.
configure_file(${_k306_resources}/desktop/${K306_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${K306_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${K306_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(_size IN ITEMS 16 32 48)
  install(FILES ${_k306_resources}/icon${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
          RENAME ${K306_APP_ID}.png)
endforeach()
install(FILES ${_k306_resources}/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${K306_APP_ID}.svg)

unset(_size)
unset(_k306_resources)
