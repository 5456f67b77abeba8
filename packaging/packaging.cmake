# Installation and the Debian package of calcul K306.
#
# `cmake --install <build> --prefix P` puts the window program and k306-capacity in P/bin and the
# desktop entry, the AppStream metainfo, the hicolor icons, the manual pages, k306-capacity's bash
# completion, the copyright and the changelog in P/share. `cpack -G DEB` in the build directory
# turns the same install tree, rooted at /usr, into calcul-k306_<version>_<arch>.deb. The programs'
# install rules live beside them in qt/ and cli/ (the manual page and completion with
# k306-capacity); the desktop files'
# rules in resources/install.cmake.

include(${PROJECT_SOURCE_DIR}/resources/install.cmake)

# The window's manual page, and the copyright and changelog every Debian package carries in
# /usr/share/doc/calcul-k306, all compressed as Debian ships them (gzip -9, no name or time inside).
# The changelog's entry is dated SOURCE_DATE_EPOCH when it is set (a release), else today.
set(docs ${PROJECT_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/calcul-k306.1 ${docs}/calcul-k306.1 @ONLY)
string(TIMESTAMP K306_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${docs}/changelog @ONLY)
find_program(K306_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${docs}/calcul-k306.1.gz ${docs}/changelog.gz
  COMMAND ${K306_GZIP} -9 -n -k -f calcul-k306.1 changelog
  DEPENDS ${docs}/calcul-k306.1 ${docs}/changelog
  WORKING_DIRECTORY ${docs}
  VERBATIM)
add_custom_target(k306-package-docs ALL DEPENDS ${docs}/calcul-k306.1.gz ${docs}/changelog.gz)
install(FILES ${docs}/calcul-k306.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${docs}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/calcul-k306)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME calcul-k306)
set(CPACK_PACKAGE_VENDOR "Atelier Ohmique")
set(CPACK_PACKAGE_CONTACT "Atelier Ohmique <contact@atelierohmique.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://atelierohmique.example/calcul-k306/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "recording capacity calculator for Telvarine power-quality recorders")
# Lines of at most 79 characters: Debian's tools show them indented by one space in 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "calcul K306 tells how long a planned recording of a Telvarine K306 or K304
portable power-quality recorder fits in the recorder's memory, and the date
and time at which the memory will be full. The recording is described by the
device type and firmware generation, the wiring of the measured network, the
quantities and harmonic ranks to record, the integration period, the share of
memory already in use and the start date. The window speaks English, French
and German.
.
The package also holds k306-capacity, the same calculation from the command
line, which also answers the reverse question: the shortest integration period
that lasts a given number of days or until a given date. It writes text or
JSON and comes with a manual page and a bash completion.")

# The package installs under /usr whatever CMAKE_INSTALL_PREFIX the build was configured with.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships stripped programs. The version data the window shows in its title is an ELF
# section of its own, which strip keeps.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Atelier Ohmique <contact@atelierohmique.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the programs' needed libraries and writes the Depends line (Qt 6, libc,
# libstdc++...) with the versions this build requires, rather than a list typed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ICU's common library is opened at run time, when a text is not printable ASCII, and linked by
# neither program: dpkg-shlibdeps cannot see it. Its dependency is declared here as the package
# holding the library that the build found states it in its shlibs file, which is the clause
# dpkg-shlibdeps itself would write for a program linked to it.
if(K306_ICU_UC_FILE)
  set(icu_owner "")
  string(REGEX REPLACE "^/usr/" "/" icu_without_usr "${K306_ICU_UC_FILE}")
  # /lib and /usr/lib are one directory, which dpkg knows by one of its names.
  foreach(candidate "${K306_ICU_UC_FILE}" "/usr${icu_without_usr}" "${icu_without_usr}")
    execute_process(COMMAND dpkg-query -S "${candidate}" OUTPUT_VARIABLE found
                    RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT failed AND found MATCHES "^([^ ,]+): ")
      set(icu_owner "${CMAKE_MATCH_1}")
      break()
    endif()
  endforeach()
  if(icu_owner)
    execute_process(COMMAND dpkg-query --control-show "${icu_owner}" shlibs
                    OUTPUT_VARIABLE icu_shlibs ERROR_QUIET)
    string(REGEX REPLACE ":.*" "" icu_dependency "${icu_owner}")
    if(icu_shlibs MATCHES "(^|\n)libicuuc ${K306_ICU_MAJOR} ([^\n]+)")
      set(icu_dependency "${CMAKE_MATCH_2}")
    endif()
    list(APPEND k306_depends "${icu_dependency}")
  else()
    message(WARNING "No Debian package holds ${K306_ICU_UC_FILE}: the package will not depend on "
                    "ICU, which k306-capacity and the window open at run time")
  endif()
endif()
# The window's layout is measured with Liberation Sans (the metrics of Arial): with another face
# some texts no longer fit their controls.
list(APPEND k306_depends fonts-liberation2)
list(JOIN k306_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Qt's Wayland platform, without which a Wayland session falls back to XWayland (or, without it,
# the window cannot open), and Qt's translations of its own texts (the fields' context menus).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
# calcul-k306_<version>_amd64.deb: Debian's own naming, with the architecture from dpkg.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Directories 0755 and files 0644/0755 in the archive, whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# A source package made with `cpack --config CPackSourceConfig.cmake` leaves out build trees and git.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

include(CPack)
