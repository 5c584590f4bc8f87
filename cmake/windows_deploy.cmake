# Run at install time on Windows builds (cmake/install_layout.cmake generates the variables at the
# top): lays out beside tessaro.exe everything it needs on a Windows machine with nothing
# installed, without Qt's windeployqt, which cannot deploy a MinGW program from Linux:
#   - the Qt plugins the program loads (the Windows platform, TLS back ends, image formats),
#   - the QML modules our QML imports, found by qmlimportscanner over src/app, with the modules
#     they depend on,
#   - every DLL that the executables, app.dll, the plugins and the QML plugins load, found in their
#     import tables (objdump) within Qt's and the MinGW run-time's folders; what is not found there
#     is Windows' own,
#   - qt.conf, so that Qt looks for plugins and QML modules in this folder only.
set(bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TESSARO_DEPLOY_BIN_DIR}")
set(qml_root "${TESSARO_QT_PREFIX}/qml")

# Plugins.
set(plugin_files)
foreach(plugin IN LISTS TESSARO_DEPLOY_PLUGINS)
    get_filename_component(folder "${plugin}" DIRECTORY)
    file(INSTALL "${TESSARO_QT_PREFIX}/plugins/${plugin}" DESTINATION "${bin}/${folder}")
    list(APPEND plugin_files "${bin}/${plugin}")
endforeach()

# QML modules: each module folder that the scanner names (inside Qt's qml folder), without its
# sub-folders, which are modules of their own and named when used.
execute_process(
    COMMAND "${TESSARO_QMLIMPORTSCANNER}" -rootPath "${TESSARO_QML_SOURCE_DIR}"
            -importPath "${qml_root}"
    OUTPUT_VARIABLE imports RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "qmlimportscanner failed over ${TESSARO_QML_SOURCE_DIR}")
endif()
string(JSON count LENGTH "${imports}")
math(EXPR last "${count} - 1")
set(module_folders)
foreach(index RANGE ${last})
    string(JSON type ERROR_VARIABLE no_type GET "${imports}" ${index} type)
    string(JSON path ERROR_VARIABLE no_path GET "${imports}" ${index} path)
    if(no_type OR no_path OR NOT type STREQUAL "module")
        continue()
    endif()
    file(REAL_PATH "${path}" path)
    string(FIND "${path}/" "${qml_root}/" at)
    if(NOT at EQUAL 0)
        continue() # our own module, compiled into app.dll
    endif()
    list(APPEND module_folders "${path}")
endforeach()
list(REMOVE_DUPLICATES module_folders)
set(qml_plugin_files)
foreach(folder IN LISTS module_folders)
    file(RELATIVE_PATH relative "${qml_root}" "${folder}")
    file(GLOB files LIST_DIRECTORIES false "${folder}/*")
    file(INSTALL ${files} DESTINATION "${bin}/qml/${relative}")
    foreach(file IN LISTS files)
        if(file MATCHES "\\.dll$")
            get_filename_component(name "${file}" NAME)
            list(APPEND qml_plugin_files "${bin}/qml/${relative}/${name}")
        endif()
    endforeach()
endforeach()

# DLLs. The resolver compares DLL names as Windows does, in lower case, and looks for that name
# in the folders, which on Linux is another file than Qt6Core.dll: it searches a folder of
# lower-case links to the DLLs of Qt and the run-time instead.
set(names "${TESSARO_DEPLOY_WORK_DIR}/dll-names")
file(REMOVE_RECURSE "${names}")
file(MAKE_DIRECTORY "${names}")
foreach(folder "${TESSARO_QT_PREFIX}/bin" ${TESSARO_RUNTIME_DLL_DIRS})
    file(GLOB dlls LIST_DIRECTORIES false "${folder}/*.dll")
    foreach(dll IN LISTS dlls)
        get_filename_component(name "${dll}" NAME)
        string(TOLOWER "${name}" name)
        if(NOT EXISTS "${names}/${name}")
            file(CREATE_LINK "${dll}" "${names}/${name}" SYMBOLIC)
        endif()
    endforeach()
endforeach()
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM "windows+pe")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${TESSARO_OBJDUMP}")
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${TESSARO_DEPLOY_EXECUTABLES}
    LIBRARIES ${TESSARO_DEPLOY_LIBRARIES} ${plugin_files} ${qml_plugin_files}
    DIRECTORIES "${names}"
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR unresolved
    CONFLICTING_DEPENDENCIES_PREFIX conflicting
    # Our own app.dll is installed as a target.
    PRE_EXCLUDE_REGEXES "^app\\.dll$")
# A DLL found twice is ours in the folder of lower-case links and a copy an earlier install left
# beside the executables: the link's is the one to install.
foreach(name IN LISTS conflicting_FILENAMES)
    foreach(candidate IN LISTS conflicting_${name})
        if(candidate MATCHES "^${names}/")
            list(APPEND resolved "${candidate}")
        endif()
    endforeach()
endforeach()
foreach(dll IN LISTS resolved)
    file(REAL_PATH "${dll}" dll)
    file(INSTALL "${dll}" DESTINATION "${bin}")
endforeach()
# What is left must be Windows' own: a Qt or run-time DLL among it would be missing on a machine
# without Qt.
foreach(dll IN LISTS unresolved)
    if(dll MATCHES "^(qt6|libqcoro|libstdc|libgcc|libwinpthread)")
        message(FATAL_ERROR "${dll} is needed and was not found in Qt's or the run-time's folders")
    endif()
endforeach()
list(LENGTH resolved resolved_count)
message(STATUS "Deployed ${resolved_count} DLLs; left to Windows: ${unresolved}")

file(WRITE "${bin}/qt.conf" "[Paths]\nPrefix = .\nPlugins = .\nQmlImports = qml\n")
