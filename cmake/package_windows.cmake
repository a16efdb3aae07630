# The portable Windows archive dist/Brellum-<version>-win32.zip (or -win64): both programs,
# statically linked so that nothing else goes beside them, a README and the licence, in
# one folder of the archive's name. The 32-bit build, the one OziExplorer's API library
# works with, also makes the installer dist/Brellum-<version>-setup.exe: the same files in
# Program Files, Start menu entries for the window and an uninstaller; /S runs it silently.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(BRELLUM_WINDOWS_ARCH win32)
else()
  set(BRELLUM_WINDOWS_ARCH win64)
endif()
set(brellum_generated ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${brellum_generated}/README.txt @ONLY NEWLINE_STYLE CRLF)
file(CONFIGURE OUTPUT ${brellum_generated}/LICENCE.txt CONTENT "@BRELLUM_LICENCE_TEXT@\n" @ONLY NEWLINE_STYLE CRLF)

install(TARGETS brellum-cli Brellum RUNTIME DESTINATION .)
install(FILES ${brellum_generated}/README.txt ${brellum_generated}/LICENCE.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Brellum)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Brellum-${PROJECT_VERSION}-${BRELLUM_WINDOWS_ARCH})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
if(BRELLUM_WINDOWS_ARCH STREQUAL win32)
  list(APPEND CPACK_GENERATOR NSIS)
  set(CPACK_PACKAGE_VENDOR "${BRELLUM_MAINTAINER_NAME}")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Brellum)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Brellum)
  set(CPACK_NSIS_PACKAGE_NAME Brellum)
  set(CPACK_NSIS_DISPLAY_NAME "Brellum ${PROJECT_VERSION}")
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  set(CPACK_PACKAGE_EXECUTABLES Brellum Brellum)
  set(CPACK_NSIS_INSTALLED_ICON_NAME Brellum.exe)
  set(CPACK_NSIS_URL_INFO_ABOUT "${BRELLUM_HOMEPAGE}")
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  set(CPACK_RESOURCE_FILE_LICENSE ${brellum_generated}/LICENCE.txt)
  # The installer's own name; the archive keeps the one above.
  set(CPACK_PROJECT_CONFIG_FILE ${brellum_generated}/cpack_per_generator.cmake)
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
    "if(CPACK_GENERATOR STREQUAL NSIS)\n  set(CPACK_PACKAGE_FILE_NAME Brellum-${PROJECT_VERSION}-setup)\nendif()\n")
endif()
include(CPack)
