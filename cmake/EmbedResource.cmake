# embed_resource(TARGET NAME FILE): compiles FILE into TARGET as the named text resource, registered
# with the host's resource table when the library is loaded.
function(embed_resource target name file)
  get_filename_component(abs "${file}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/res_${name}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DIN=${abs} -DOUT=${out}
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedResourceFile.cmake"
    DEPENDS "${abs}" "${PROJECT_SOURCE_DIR}/cmake/EmbedResourceFile.cmake"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
