# The portable Windows archive dist/Brellum-<version>-win32.zip (or -win64): both programs,
# statically linked so that nothing else goes beside them, a README and the licence, in
# one folder of the archive's name.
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
include(CPack)
