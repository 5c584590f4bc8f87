# Where `cmake --install` puts the program. The program looks for its tools in `tools/` beside
# its own executable (links resolved), so the executables, the app library and `tools/` stay
# together in one private folder: lib/tessaro on Linux, with links to the executables in bin/;
# bin on Windows, inside a per-user installation whose tools folder the user can update (see
# packaging/packaging.cmake).
include(GNUInstallDirs)

if(WIN32)
    set(TESSARO_INSTALL_PRIVATE_DIR ${CMAKE_INSTALL_BINDIR})
else()
    set(TESSARO_INSTALL_PRIVATE_DIR lib/tessaro CACHE STRING
        "Folder, relative to the installation prefix, for the executables, the app library and tools/")
endif()

# The app library needs no run path of its own: Qt's setup would give it one pointing at a lib/
# folder beside the private folder, which does not exist.
set_target_properties(app PROPERTIES INSTALL_RPATH "")
install(TARGETS tessaro tessaro-clip app
    RUNTIME DESTINATION ${TESSARO_INSTALL_PRIVATE_DIR}
    LIBRARY DESTINATION ${TESSARO_INSTALL_PRIVATE_DIR}
    ARCHIVE DESTINATION ${TESSARO_INSTALL_PRIVATE_DIR} EXCLUDE_FROM_ALL)
# The tools folder exists from the start, so that a person sees where yt-dlp.exe and the others
# go; scripts/provision-tools fills it with links.
install(DIRECTORY DESTINATION ${TESSARO_INSTALL_PRIVATE_DIR}/tools)
# A builder of a self-contained installation (the Windows installer above all) names a folder
# with the four programs, and they are installed into tools/.
set(TESSARO_BUNDLED_TOOLS_DIR "" CACHE PATH
    "Folder with yt-dlp.exe, ffmpeg.exe, ffprobe.exe and deno.exe to install into tools/")
if(TESSARO_BUNDLED_TOOLS_DIR)
    foreach(tool yt-dlp ffmpeg ffprobe deno)
        if(NOT EXISTS ${TESSARO_BUNDLED_TOOLS_DIR}/${tool}.exe)
            message(FATAL_ERROR "TESSARO_BUNDLED_TOOLS_DIR has no ${tool}.exe")
        endif()
        install(PROGRAMS ${TESSARO_BUNDLED_TOOLS_DIR}/${tool}.exe
            DESTINATION ${TESSARO_INSTALL_PRIVATE_DIR}/tools)
    endforeach()
endif()

if(NOT WIN32)
    # Relative links, so that the installed tree can be moved or staged (DESTDIR, packages).
    set(link_dir ${CMAKE_CURRENT_BINARY_DIR}/install_links)
    file(MAKE_DIRECTORY ${link_dir})
    file(RELATIVE_PATH to_private /${CMAKE_INSTALL_BINDIR} /${TESSARO_INSTALL_PRIVATE_DIR})
    foreach(program tessaro tessaro-clip)
        file(CREATE_LINK ${to_private}/${program} ${link_dir}/${program} SYMBOLIC)
        install(FILES ${link_dir}/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
    endforeach()
endif()

if(WIN32 AND CMAKE_CROSSCOMPILING)
    # Built on Linux with MinGW: cmake/windows_deploy.cmake lays out the Qt and run-time DLLs, the
    # plugins and the QML modules beside tessaro.exe (windeployqt cannot, from Linux).
    get_target_property(qmlimportscanner Qt6::qmlimportscanner IMPORTED_LOCATION)
    if(NOT qmlimportscanner)
        get_target_property(qmlimportscanner Qt6::qmlimportscanner LOCATION)
    endif()
    find_program(TESSARO_OBJDUMP NAMES ${CMAKE_CXX_COMPILER_TARGET}-objdump x86_64-w64-mingw32-objdump
        REQUIRED)
    # The MinGW run-time DLLs (libstdc++, libgcc, winpthread) of the compiler in use.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
        OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
        OUTPUT_VARIABLE winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(libstdcxx_dir "${libstdcxx}" DIRECTORY)
    get_filename_component(winpthread_dir "${winpthread}" DIRECTORY)
    get_filename_component(qt_prefix "${QT6_INSTALL_PREFIX}" ABSOLUTE)
    set(tessaro_deploy_script ${CMAKE_CURRENT_BINARY_DIR}/deploy_tessaro.cmake)
    file(GENERATE OUTPUT ${tessaro_deploy_script} CONTENT "
set(TESSARO_DEPLOY_BIN_DIR \"${TESSARO_INSTALL_PRIVATE_DIR}\")
set(TESSARO_QT_PREFIX \"${qt_prefix}\")
set(TESSARO_QMLIMPORTSCANNER \"${qmlimportscanner}\")
set(TESSARO_QML_SOURCE_DIR \"${PROJECT_SOURCE_DIR}/src/app\")
set(TESSARO_OBJDUMP \"${TESSARO_OBJDUMP}\")
set(TESSARO_DEPLOY_WORK_DIR \"${CMAKE_CURRENT_BINARY_DIR}/windows-deploy\")
set(TESSARO_RUNTIME_DLL_DIRS \"${libstdcxx_dir};${winpthread_dir}\")
set(TESSARO_DEPLOY_PLUGINS platforms/qwindows.dll tls/qschannelbackend.dll tls/qcertonlybackend.dll
    imageformats/qico.dll imageformats/qgif.dll)
set(TESSARO_DEPLOY_EXECUTABLES
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TESSARO_INSTALL_PRIVATE_DIR}/$<TARGET_FILE_NAME:tessaro>\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TESSARO_INSTALL_PRIVATE_DIR}/$<TARGET_FILE_NAME:tessaro-clip>\")
set(TESSARO_DEPLOY_LIBRARIES
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TESSARO_INSTALL_PRIVATE_DIR}/$<TARGET_FILE_NAME:app>\")
include(\"${PROJECT_SOURCE_DIR}/cmake/windows_deploy.cmake\")
")
    install(SCRIPT ${tessaro_deploy_script})
elseif(WIN32)
    # Qt's libraries, plugins and QML modules beside tessaro.exe: windeployqt, run at install time
    # through Qt's deploy support. The script Qt generates (qt_generate_deploy_app_script) deploys
    # the executable alone; the QML module lives in the app library, so this one also names the
    # library, tessaro-clip and the folder whose QML files say which Qt Quick modules to copy.
    set(tessaro_deploy_script ${CMAKE_CURRENT_BINARY_DIR}/deploy_tessaro.cmake)
    file(GENERATE OUTPUT ${tessaro_deploy_script} CONTENT "
include(\"${QT_DEPLOY_SUPPORT}\")
set(__qt_deploy_tool_extra_options --qmldir \"${PROJECT_SOURCE_DIR}/src/app\" --no-translations)
qt_deploy_runtime_dependencies(
    EXECUTABLE \"\${QT_DEPLOY_BIN_DIR}/$<TARGET_FILE_NAME:tessaro>\"
    ADDITIONAL_EXECUTABLES \"\${QT_DEPLOY_BIN_DIR}/$<TARGET_FILE_NAME:tessaro-clip>\"
    ADDITIONAL_LIBRARIES \"\${QT_DEPLOY_BIN_DIR}/$<TARGET_FILE_NAME:app>\"
    GENERATE_QT_CONF)
")
    install(SCRIPT ${tessaro_deploy_script})
endif()
