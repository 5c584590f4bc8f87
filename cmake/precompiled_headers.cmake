# Precompiled headers: the standard, Qt and QCoro headers of cmake/precompiled.h are parsed once
# per build folder, by the small object library tessaro_pch, and every target that links the app
# library reuses that one precompiled header (tessaro_use_precompiled_headers).
#
# GCC takes a precompiled header only when the file that uses it is compiled with the same
# code-generation options (-fPIC, the sanitizers, -O, -g) and with every macro the header was made
# with, defined the same way. tessaro_pch links just the modules every user links (it has no
# app_EXPORTS, no QT_TESTLIB_LIB), so its macros are a subset of each user's; the build-wide
# options (the sanitizers included) are the same for all. A file that cannot use it still builds,
# only slower, from the header text; CMake passes -Winvalid-pch, which says so in the build log.
#
# Off with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON. Not used with MSVC, whose reuse of a
# precompiled header across targets also ties their debug-information files together.
if(MSVC OR CMAKE_DISABLE_PRECOMPILE_HEADERS)
    function(tessaro_use_precompiled_headers)
    endfunction()
    return()
endif()

add_library(tessaro_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/precompiled.cpp)
target_link_libraries(tessaro_pch PRIVATE
    Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::Concurrent QCoro6::Core)
target_precompile_headers(tessaro_pch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/precompiled.h)
set_target_properties(tessaro_pch PROPERTIES AUTOMOC OFF)

# tessaro_use_precompiled_headers(TARGET...): the targets compile with tessaro_pch's header.
# Loading it costs a second or two per file, more than an executable's moc collection file is
# worth: an executable's classes are moc'ed into a .moc its .cpp includes, which leaves that file
# empty, so it is compiled without.
function(tessaro_use_precompiled_headers)
    foreach(target IN LISTS ARGN)
        target_precompile_headers(${target} REUSE_FROM tessaro_pch)
        get_target_property(type ${target} TYPE)
        get_target_property(automoc ${target} AUTOMOC)
        if(type STREQUAL "EXECUTABLE" AND automoc)
            get_target_property(binary_dir ${target} BINARY_DIR)
            set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()
