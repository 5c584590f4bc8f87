# Files of src/app/services, relative to src/app.
list(APPEND APP_SOURCES
    services/file_work.h services/file_work.cpp
    services/ui_language.h services/ui_language.cpp
    services/work_folders.h services/work_folders.cpp
    services/source_cache.h services/source_cache.cpp
    services/pipeline_state.h services/pipeline_state.cpp
    services/source_probe.h services/source_probe.cpp
    services/source_download.h services/source_download.cpp
    services/webvtt_cues.h services/webvtt_cues.cpp
    services/clip_subtitles.h services/clip_subtitles.cpp
    services/clip_encoder.h services/clip_encoder.cpp
    services/clip_check.h services/clip_check.cpp
    services/clip_pipeline.h services/clip_pipeline.cpp)
list(APPEND APP_SOURCES services/tool_process.h services/tool_process.cpp)
list(APPEND APP_SOURCES services/bundled_tools.h services/bundled_tools.cpp)
list(APPEND APP_SOURCES services/cookie_source.h services/cookie_source.cpp)
list(APPEND APP_SOURCES services/subtitle_metadata.h services/subtitle_metadata.cpp)
list(APPEND APP_SOURCES services/subtitle_catalog.h services/subtitle_catalog.cpp)
list(APPEND APP_SOURCES services/preference_store.h services/preference_store.cpp)
list(APPEND APP_SOURCES services/output_folder_preferences.h services/output_folder_preferences.cpp)
list(APPEND APP_SOURCES services/clipboard_service.h services/clipboard_service.cpp)
list(APPEND APP_SOURCES
    services/tool_version.h services/tool_version.cpp
    services/tool_inventory.h services/tool_inventory.cpp
    services/yt_dlp_updater.h services/yt_dlp_updater.cpp
    services/yt_dlp_trouble.h services/yt_dlp_trouble.cpp
    services/tool_releases.h services/tool_releases.cpp
    services/tool_readiness.h services/tool_readiness.cpp
    services/tool_fetcher.h services/tool_fetcher.cpp)
list(APPEND APP_SOURCES services/desktop_shell.h services/desktop_shell.cpp)
# The freedesktop services over D-Bus where Qt has it (not on Windows).
if(NOT WIN32)
    find_package(Qt6 QUIET COMPONENTS DBus)
    if(Qt6DBus_FOUND)
        set(TESSARO_HAVE_DBUS ON)
        list(APPEND APP_SOURCES services/freedesktop_shell.h services/freedesktop_shell.cpp)
    endif()
endif()
list(APPEND APP_SOURCES services/frame_grabber.h services/frame_grabber.cpp)
