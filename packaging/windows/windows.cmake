# What goes to Windows users: the Win32 window and k306-capacity.exe, stripped, in an NSIS
# installer (calcul-k306-<version>-setup.exe) and in a zip with a short read-me
# (calcul-k306-<version>-windows.zip), both at the top of the build directory.

# uninstall.exe, which the installer puts beside the programs: it runs the uninstaller NSIS writes
# (uninstall-core.exe) and returns once everything that one removes is gone.
add_executable(k306-uninstall WIN32 ${CMAKE_CURRENT_LIST_DIR}/uninstall.cpp)
target_compile_definitions(k306-uninstall PRIVATE UNICODE _UNICODE NOMINMAX)
target_link_options(k306-uninstall PRIVATE -municode)
set_target_properties(k306-uninstall PROPERTIES OUTPUT_NAME uninstall RUNTIME_OUTPUT_DIRECTORY
                                                ${CMAKE_CURRENT_BINARY_DIR}/packaging/windows)
set(uninstall_description ${CMAKE_CURRENT_BINARY_DIR}/packaging/windows/uninstall.desc)
configure_file(${PROJECT_SOURCE_DIR}/resources/version/uninstall.desc.in ${uninstall_description}
               @ONLY)
k306_embed_version_data(k306-uninstall DESCRIPTION ${uninstall_description}
                        MANIFEST ${CMAKE_CURRENT_LIST_DIR}/uninstall.manifest)
k306_sign_after_link(k306-uninstall)

# Release programs carry no debugging data.
set_property(TARGET calcul-k306 k306-capacity k306-uninstall APPEND
             PROPERTY LINK_OPTIONS $<$<CONFIG:Release,MinSizeRel>:-s>)

# Every program (win/ and cli/ sign theirs after linking), installer, uninstaller and package
# handed out is signed when K306_SIGN_CERT and K306_SIGN_KEY name a certificate and its key at
# build time, and says "unsigned" otherwise.
set(K306_SIGN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/sign.cmake)

set(K306_WINDOWS_NAME calcul-k306-${PROJECT_VERSION})
set(K306_WINDOWS_README ${CMAKE_CURRENT_BINARY_DIR}/packaging/windows/README.txt)
# With Windows line ends, so that Notepad of any age shows its lines.
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt ${K306_WINDOWS_README} @ONLY
               NEWLINE_STYLE CRLF)
# The licence, shipped in the zip and installed by both installers.
set(K306_WINDOWS_LICENCE ${CMAKE_CURRENT_BINARY_DIR}/packaging/windows/LICENSE.txt)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${K306_WINDOWS_LICENCE} @ONLY NEWLINE_STYLE CRLF)

# The zip holds one folder with the two programs, the read-me and the licence, its entries in the order of
# their names, dated SOURCE_DATE_EPOCH, with fixed modes (scripts/pack-zip.py): the same bytes from
# every build of the same sources.
# Debian's python3, with Debian's python3-olefile, before any other on the PATH; looked up at every
# configuration, so that a build folder configured before olefile was needed finds it too.
unset(K306_PYTHON3 CACHE)
find_program(K306_PYTHON3 python3 HINTS /usr/bin NO_CACHE REQUIRED)
set(zip ${PROJECT_BINARY_DIR}/${K306_WINDOWS_NAME}-windows.zip)
set(staging ${CMAKE_CURRENT_BINARY_DIR}/packaging/windows/zip)
add_custom_command(
  OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${staging}/${K306_WINDOWS_NAME}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:calcul-k306> $<TARGET_FILE:k306-capacity>
          ${K306_WINDOWS_README} ${K306_WINDOWS_LICENCE} ${staging}/${K306_WINDOWS_NAME}
  COMMAND ${K306_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/pack-zip.py ${zip}
          ${staging}/${K306_WINDOWS_NAME} ${K306_WINDOWS_NAME}
  DEPENDS calcul-k306 k306-capacity ${K306_WINDOWS_README} ${K306_WINDOWS_LICENCE}
          ${PROJECT_SOURCE_DIR}/scripts/pack-zip.py
  COMMENT "Packing ${K306_WINDOWS_NAME}-windows.zip"
  VERBATIM)
add_custom_target(windows-zip ALL DEPENDS ${zip})

# The installer, where NSIS is at hand (Debian's nsis builds it on Linux).
find_program(K306_MAKENSIS makensis)
if(K306_MAKENSIS)
  set(installer ${PROJECT_BINARY_DIR}/${K306_WINDOWS_NAME}-setup.exe)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/packaging/windows/installer.nsi)
  set(K306_WINDOWS_ICON ${PROJECT_SOURCE_DIR}/resources/icon.ico)
  set(K306_WINDOWS_INSTALLER ${installer})
  # The installer's languages and messages, from the program's languages and text catalogue.
  set(K306_INSTALLER_LANGUAGES ${CMAKE_CURRENT_BINARY_DIR}/packaging/windows/languages.nsh)
  k306_generate_language_list(OUTPUT ${K306_INSTALLER_LANGUAGES} MODE nsis)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/installer.nsi.in ${script}.in @ONLY)
  # The programs' paths are known at generation time only.
  file(GENERATE OUTPUT ${script} INPUT ${script}.in)
  add_custom_command(
    OUTPUT ${installer}
    COMMAND ${K306_MAKENSIS} -V2 -NOCD -INPUTCHARSET UTF8 ${script}
    DEPENDS calcul-k306 k306-capacity k306-uninstall ${script} ${K306_WINDOWS_ICON}
            ${K306_INSTALLER_LANGUAGES} ${K306_WINDOWS_LICENCE} ${K306_SIGN_SCRIPT}
    COMMENT "Building ${K306_WINDOWS_NAME}-setup.exe with NSIS"
    VERBATIM)
  add_custom_target(windows-installer ALL DEPENDS ${installer})
else()
  message(STATUS "makensis not found: no Windows installer")
endif()

# The MSI package for deployment by policy, where wixl (Debian's msitools) is at hand. Its
# product code follows from the version: one version, one product code, in every build. The files
# go into its cabinet dated SOURCE_DATE_EPOCH, and its package code and times are set after wixl
# (scripts/msi-reproducible.py): the same bytes from every build of the same sources.
find_program(K306_WIXL wixl)
find_program(K306_MSIBUILD msibuild)
if(K306_WIXL AND K306_MSIBUILD)
  set(msi ${PROJECT_BINARY_DIR}/${K306_WINDOWS_NAME}.msi)
  set(wxs ${CMAKE_CURRENT_LIST_DIR}/calcul-k306.wxs)
  set(reproducible ${PROJECT_SOURCE_DIR}/scripts/msi-reproducible.py)
  string(UUID product_code NAMESPACE 2F01987E-CCEA-481F-8CCA-440E7611758A
         NAME ${PROJECT_VERSION} TYPE SHA1 UPPER)
  # wixl finds the files from relative paths only.
  set(msi_files packaging/windows/msi)
  file(RELATIVE_PATH icon ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/resources/icon.ico)
  add_custom_command(
    OUTPUT ${msi}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${msi_files}
    COMMAND ${K306_PYTHON3} ${reproducible} stage ${msi_files} $<TARGET_FILE:calcul-k306>
            $<TARGET_FILE:k306-capacity> ${K306_WINDOWS_LICENCE}
    COMMAND ${K306_WIXL} -a x64 -D Version=${PROJECT_VERSION} -D ProductCode=${product_code}
            -D Window=${msi_files}/$<TARGET_FILE_NAME:calcul-k306>
            -D Capacity=${msi_files}/$<TARGET_FILE_NAME:k306-capacity>
            -D Licence=${msi_files}/LICENSE.txt -D Icon=${icon} -o ${msi} ${wxs}
    # The PATH entry of the PathEntry feature's component, appended to the system's PATH and
    # taken out again at removal ("=-*": set at install, removed at removal, for the system),
    # and the standard actions that apply Environment rows, where Windows Installer places them.
    COMMAND ${K306_MSIBUILD} ${msi}
            -q "CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)"
            -q "INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) VALUES ('PathEntry', '=-*PATH', '[~];[INSTALLDIR]', 'CommandLinePath')"
            -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)"
            -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)"
    COMMAND ${K306_PYTHON3} ${reproducible} summary ${msi}
    COMMAND ${CMAKE_COMMAND} -DFILES=${msi} -P ${K306_SIGN_SCRIPT}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DEPENDS calcul-k306 k306-capacity ${wxs} ${PROJECT_SOURCE_DIR}/resources/icon.ico
            ${K306_WINDOWS_LICENCE} ${reproducible} ${K306_SIGN_SCRIPT}
    COMMENT "Building ${K306_WINDOWS_NAME}.msi with wixl"
    VERBATIM)
  add_custom_target(windows-msi ALL DEPENDS ${msi})
else()
  message(STATUS "wixl or msibuild not found: no MSI package")
endif()
