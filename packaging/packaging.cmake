# Packages made with CPack from the installed tree of cmake/install_layout.cmake: a Debian
# package on Linux (scripts/package), a per-user installer on Windows.
set(CPACK_PACKAGE_NAME tessaro)
set(CPACK_PACKAGE_VENDOR Morvane)
set(CPACK_PACKAGE_CONTACT "Morvane <tessaro@morvane.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://morvane.com/tessaro)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cut a section out of an online video and save it as a clip")
set(CPACK_PACKAGE_DESCRIPTION [=[
Tessaro! cuts a section out of an online video and saves it as a clip. Paste a
link (a timestamped link fills the start or end time by itself), give a start
and an end time, pick a resolution cap, optionally choose subtitle languages
and pick a folder. Jobs run one at a time in a queue; each clip is saved as a
Matroska file with H.264 video, AAC audio and WebVTT subtitles, under a name
that never overwrites an existing file. tessaro-clip makes one clip from the
command line.]=])
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tessaro)
set(CPACK_PACKAGE_EXECUTABLES tessaro "Tessaro!")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/;/build.*/")

# Debian. The Qt and QCoro libraries come from dpkg-shlibdeps; the QML modules that the screens
# import, the platform plugins and ffmpeg are named here.
set(CPACK_DEBIAN_PACKAGE_VERSION "0.5.0~beta+1")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS /usr/${TESSARO_INSTALL_PRIVATE_DIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg, qt6-qpa-plugins, qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-dialogs, qml6-module-qt-labs-folderlistmodel")
# Titles and paths in any script show as letters with these fonts, not as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package's tools folder: Debian's ffmpeg and ffprobe, and the yt-dlp and deno that the README
# tells people to put into /usr/local/bin (Debian ships no usable build of either).
set(TESSARO_DEBIAN_TOOL_LINKS
    "ffmpeg.exe=/usr/bin/ffmpeg;ffprobe.exe=/usr/bin/ffprobe;yt-dlp.exe=/usr/local/bin/yt-dlp;deno.exe=/usr/local/bin/deno")

# Windows: an NSIS installer for the current user alone, into %LOCALAPPDATA%\Programs\Tessaro.
# There the tools folder stays writable, so yt-dlp.exe can be replaced or update itself without
# administrator rights whenever the video service changes; under Program Files it could not.
# scripts/package-windows makes it from Linux (cpack --preset windows-cross) with Debian's makensis.
set(CPACK_NSIS_PACKAGE_NAME "Tessaro!")
set(CPACK_NSIS_DISPLAY_NAME "Tessaro!")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/src/host/win/tessaro.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\tessaro.exe")
set(CPACK_NSIS_URL_INFO_ABOUT https://morvane.com/tessaro)
set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\\\Programs")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ${TESSARO_INSTALL_PRIVATE_DIR})
set(CPACK_NSIS_MUI_FINISHPAGE_RUN tessaro.exe)
# The uninstall entry's key, the same for every version, so that an installer finds the version
# before it and uninstalls that first.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tessaro)
# The list of programs shows the version as people see it.
set(CPACK_TESSARO_DISPLAY_VERSION ${TESSARO_DISPLAY_VERSION})
# The Start-menu shortcut carries the AppUserModelID that tessaro.exe gives itself
# (src/host/win/win_identity.h), and uninstalling also removes the tools the program downloaded;
# packaging/nsis/tessaro.nsh says how and why. (Quotes are escaped twice, as backslashes are above:
# CPackConfig.cmake is written without escaping them.)
set(CPACK_NSIS_DEFINES "!include \\\"${PROJECT_SOURCE_DIR}/packaging/nsis/tessaro.nsh\\\"")
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "!insertmacro TessaroSetStartMenuShortcutIdentity \\\"Tessaro!\\\" \\\"${TESSARO_APP_ID}\\\"")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!insertmacro TessaroRemoveProgramTools")

# CPack's own NSIS template asks for administrator rights and, for administrators, installs for
# all users. The per-user variant below asks for none, keeps shortcuts, the uninstall entry and
# the default folder with the current user, and is found before the stock one. A text that is not
# in the stock template (another CMake's) stops a Windows build's configuration.
set(nsis_template ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in)
if(EXISTS ${nsis_template})
    file(READ ${nsis_template} text)
    function(tessaro_nsis_replace old new)
        string(FIND "${text}" "${old}" at)
        if(at EQUAL -1)
            if(WIN32)
                message(FATAL_ERROR "CPack's NSIS template has no \"${old}\" to change")
            endif()
            message(WARNING "CPack's NSIS template has no \"${old}\" to change")
        endif()
        string(REPLACE "${old}" "${new}" replaced "${text}")
        set(text "${replaced}" PARENT_SCOPE)
    endfunction()
    # A 64-bit installer and uninstaller (amd64-unicode stubs, which Debian's nsis has): they see
    # the 64-bit registry and folders, as the program does. A makensis without those stubs (NSIS's
    # own Windows download has 32-bit ones only) makes a 32-bit Unicode one, which works the same
    # for a per-user installation.
    tessaro_nsis_replace("  !include \"MUI.nsh\""
        "!if /FileExists \"\${NSISDIR}/Stubs/lzma-amd64-unicode\"
  Target amd64-unicode
!else
  !warning \"no 64-bit stubs in \${NSISDIR}: the installer is 32-bit\"
  Unicode true
!endif
  !include \"MUI.nsh\"")
    tessaro_nsis_replace("RequestExecutionLevel admin" "RequestExecutionLevel user")
    tessaro_nsis_replace("SetShellVarContext all" "SetShellVarContext current")
    tessaro_nsis_replace("$SV_ALLUSERS \"AllUsers\"" "$SV_ALLUSERS \"JustMe\"")
    tessaro_nsis_replace("HKLM \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
        "HKCU \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall")
    tessaro_nsis_replace("$DOCUMENTS\\@CPACK_PACKAGE_INSTALL_DIRECTORY@"
        "@CPACK_NSIS_INSTALL_ROOT@\\@CPACK_PACKAGE_INSTALL_DIRECTORY@")
    # The stock template keeps the installation folder and the Start-menu folder under
    # Software\<vendor>\<key>, which is HKCU\Software\Morvane\Tessaro here: the program's own
    # settings (QSettings), and its uninstaller deletes that key. They go to the uninstall entry
    # instead, which goes with the program; the settings stay when the program is uninstalled.
    tessaro_nsis_replace("WriteRegStr SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\" \"\" $INSTDIR"
        "WriteRegStr SHCTX \"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\" \"InstallLocation\" $INSTDIR")
    tessaro_nsis_replace("\"Software\\@CPACK_PACKAGE_VENDOR@\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\""
        "\"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@\"")
    tessaro_nsis_replace("Push \"DisplayVersion\"\n  Push \"@CPACK_PACKAGE_VERSION@\""
        "Push \"DisplayVersion\"\n  Push \"@CPACK_TESSARO_DISPLAY_VERSION@\"")
    # Replacing an installed version: its uninstaller leaves the downloaded tools (tessaro.nsh).
    tessaro_nsis_replace("ExecWait '\"$0\" /S _?=$3'" "ExecWait '\"$0\" /S /KEEPTOOLS _?=$3'")
    file(WRITE ${CMAKE_BINARY_DIR}/packaging/nsis/NSIS.template.in "${text}")
    list(PREPEND CPACK_MODULE_PATH ${CMAKE_BINARY_DIR}/packaging/nsis)
endif()
# Inno Setup (CMake 3.27 and later, cpack -G INNOSETUP): "lowest" privileges install into the
# user's own programs folder as well.
set(CPACK_INNOSETUP_SETUP_PrivilegesRequired lowest)
set(CPACK_INNOSETUP_ICON_FILE ${PROJECT_SOURCE_DIR}/src/host/win/tessaro.ico)
set(CPACK_INNOSETUP_PROGRAM_MENU_FOLDER .)

if(WIN32)
    set(CPACK_GENERATOR NSIS)
else()
    # What Debian expects of every package beside the program: its copyright and changelog.
    set(debian_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
    add_custom_command(OUTPUT ${debian_changelog}
        COMMAND sh -c "gzip -9 -n -c '${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/changelog' > '${debian_changelog}'"
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/debian/changelog
        VERBATIM)
    add_custom_target(debian_changelog ALL DEPENDS ${debian_changelog})
    install(FILES packaging/debian/copyright ${debian_changelog}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tessaro)
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    # Runs on the staged tree, after the install and before the package is made.
    set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/package_tool_links.cmake)
    set(CPACK_TESSARO_TOOLS_DIR ${TESSARO_INSTALL_PRIVATE_DIR}/tools)
    set(CPACK_TESSARO_TOOL_LINKS ${TESSARO_DEBIAN_TOOL_LINKS})
endif()

include(CPack)
