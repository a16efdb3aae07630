# What `cmake --install` puts on a Linux system, as a desktop user expects it: both
# programs in bin (the window as `brellum`), the manual page, the desktop entry with its
# icon, the type of OziExplorer track files so that a file manager offers Brellum for
# them, the AppStream metadata that software centres show, and the copyright file.
include(GNUInstallDirs)

set(brellum_app_id org.brellum.Brellum)
set(brellum_packaging ${PROJECT_SOURCE_DIR}/packaging/linux)
set(brellum_generated ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${brellum_generated})

install(TARGETS brellum-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET Brellum)
  install(TARGETS Brellum RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Debian wants manual pages and changelogs compressed, without a time stamp inside.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(brellum_gzip input output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${input} > ${output}
    DEPENDS ${input} VERBATIM)
endfunction()

brellum_gzip(${PROJECT_BINARY_DIR}/src/cli/brellum-cli.1 ${brellum_generated}/brellum-cli.1.gz)
brellum_gzip(${brellum_packaging}/brellum.1 ${brellum_generated}/brellum.1.gz)

# The icon is drawn once, as SVG; the bitmaps that some desktops want are made from it.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(brellum_icons)
foreach(size 48 256)
  set(png ${brellum_generated}/icons/${size}/${brellum_app_id}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${brellum_generated}/icons/${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${brellum_packaging}/brellum.svg -o ${png}
    DEPENDS ${brellum_packaging}/brellum.svg VERBATIM)
  list(APPEND brellum_icons ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

execute_process(COMMAND date -u -R -d "${BRELLUM_RELEASE_DATE}" OUTPUT_VARIABLE BRELLUM_RELEASE_DATE_RFC2822
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(SUBSTRING "${BRELLUM_RELEASE_DATE}" 0 4 BRELLUM_COPYRIGHT_YEARS)
configure_file(${brellum_packaging}/${brellum_app_id}.metainfo.xml.in
  ${brellum_generated}/${brellum_app_id}.metainfo.xml @ONLY)
configure_file(${brellum_packaging}/copyright.in ${brellum_generated}/copyright @ONLY)
configure_file(${brellum_packaging}/changelog.in ${brellum_generated}/changelog @ONLY)
brellum_gzip(${brellum_generated}/changelog ${brellum_generated}/changelog.gz)

add_custom_target(brellum-packaging-files ALL
  DEPENDS ${brellum_generated}/brellum-cli.1.gz ${brellum_generated}/brellum.1.gz ${brellum_generated}/changelog.gz
  ${brellum_icons})
add_dependencies(brellum-packaging-files brellum-cli-man)

install(FILES ${brellum_generated}/brellum-cli.1.gz ${brellum_generated}/brellum.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${brellum_packaging}/brellum.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${brellum_app_id}.svg)
install(FILES ${brellum_packaging}/${brellum_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${brellum_packaging}/${brellum_app_id}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ${brellum_app_id}.xml)
install(FILES ${brellum_generated}/${brellum_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${brellum_generated}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brellum)
# A version without a Debian revision makes a native package, whose changelog has this name.
install(FILES ${brellum_generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brellum)
