# CPack pre-build script: puts the Debian package's tool links into the staged tools folder.
# Links to programs of other packages cannot come from `cmake --install`, which serves any prefix.
file(GLOB_RECURSE staged_tools LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/tools")
list(FILTER staged_tools INCLUDE REGEX "/${CPACK_TESSARO_TOOLS_DIR}$")
if(NOT staged_tools)
    message(FATAL_ERROR "No ${CPACK_TESSARO_TOOLS_DIR} in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(entry IN LISTS CPACK_TESSARO_TOOL_LINKS)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 target)
    foreach(folder IN LISTS staged_tools)
        # Relative, as Debian wants links within /usr to be.
        file(RELATIVE_PATH relative "${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_TESSARO_TOOLS_DIR}"
            "${target}")
        file(CREATE_LINK "${relative}" "${folder}/${name}" SYMBOLIC)
    endforeach()
endforeach()
