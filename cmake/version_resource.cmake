# brellum_add_version_resource(<target> [FILE_FLAGS <flags>] [FILE_FLAGS_MASK <mask>])
# Compiles a VERSIONINFO resource with the project's version, and the application manifest
# (resource 1 of type RT_MANIFEST), into a Windows executable;
# the flags default to BRELLUM_FILE_FLAGS and BRELLUM_FILE_FLAGS_MASK.
function(brellum_add_version_resource target)
  cmake_parse_arguments(ARG "" "FILE_FLAGS;FILE_FLAGS_MASK" "" ${ARGN})
  set(BRELLUM_RC_FILE_FLAGS ${BRELLUM_FILE_FLAGS})
  set(BRELLUM_RC_FILE_FLAGS_MASK ${BRELLUM_FILE_FLAGS_MASK})
  if(DEFINED ARG_FILE_FLAGS)
    set(BRELLUM_RC_FILE_FLAGS ${ARG_FILE_FLAGS})
  endif()
  if(DEFINED ARG_FILE_FLAGS_MASK)
    set(BRELLUM_RC_FILE_FLAGS_MASK ${ARG_FILE_FLAGS_MASK})
  endif()
  set(BRELLUM_RC_FILE_NAME "$<TARGET_FILE_NAME:${target}>")
  set(BRELLUM_RC_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/brellum.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/src/shell/version_resource.rc.in ${rc}.in @ONLY)
  file(GENERATE OUTPUT ${rc} INPUT ${rc}.in)
  target_sources(${target} PRIVATE ${rc})
  # The resource compiler reads the manifest too; a change to it remakes the resource.
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS ${BRELLUM_RC_MANIFEST})
endfunction()
