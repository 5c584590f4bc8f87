# Files of src/app/services, relative to src/app, one folder per concern.
# system/: files off the event loop, the preferences store, the language, the clipboard and the
# desktop shell.
list(APPEND APP_SOURCES
    services/system/file_work.h services/system/file_work.cpp
    services/system/ui_language.h services/system/ui_language.cpp
    services/system/preference_store.h services/system/preference_store.cpp
    services/system/output_folder_preferences.h services/system/output_folder_preferences.cpp
    services/system/clipboard_service.h services/system/clipboard_service.cpp
    services/system/desktop_shell.h services/system/desktop_shell.cpp)
# The freedesktop services over D-Bus where Qt has it (not on Windows).
if(NOT WIN32)
    find_package(Qt6 QUIET COMPONENTS DBus)
    if(Qt6DBus_FOUND)
        set(TESSARO_HAVE_DBUS ON)
        list(APPEND APP_SOURCES
            services/system/freedesktop_shell.h services/system/freedesktop_shell.cpp)
    endif()
endif()
# tools/: the tools folder, running a tool, its versions, getting the missing ones.
list(APPEND APP_SOURCES
    services/tools/tool_process.h services/tools/tool_process.cpp
    services/tools/bundled_tools.h services/tools/bundled_tools.cpp
    services/tools/tool_version.h services/tools/tool_version.cpp
    services/tools/tool_inventory.h services/tools/tool_inventory.cpp
    services/tools/tool_releases.h services/tools/tool_releases.cpp
    services/tools/tool_readiness.h services/tools/tool_readiness.cpp
    services/tools/tool_fetcher.h services/tools/tool_fetcher.cpp)
# ytdlp/: the one object every yt-dlp call goes through, what its refusals mean, the user's
# cookies, its update, and the metadata listing (subtitle tracks and the video's facts).
list(APPEND APP_SOURCES
    services/ytdlp/yt_dlp.h services/ytdlp/yt_dlp.cpp
    services/ytdlp/yt_dlp_trouble.h services/ytdlp/yt_dlp_trouble.cpp
    services/ytdlp/cookie_source.h services/ytdlp/cookie_source.cpp
    services/ytdlp/yt_dlp_updater.h services/ytdlp/yt_dlp_updater.cpp
    services/ytdlp/subtitle_metadata.h services/ytdlp/subtitle_metadata.cpp
    services/ytdlp/subtitle_catalog.h services/ytdlp/subtitle_catalog.cpp)
# pipeline/: making one clip (work folder, cached or downloaded source, probe, subtitles, encode,
# check, delivery) and the frame pictures.
list(APPEND APP_SOURCES
    services/pipeline/work_folders.h services/pipeline/work_folders.cpp
    services/pipeline/source_cache.h services/pipeline/source_cache.cpp
    services/pipeline/pipeline_state.h services/pipeline/pipeline_state.cpp
    services/pipeline/source_probe.h services/pipeline/source_probe.cpp
    services/pipeline/source_download.h services/pipeline/source_download.cpp
    services/pipeline/webvtt_cues.h services/pipeline/webvtt_cues.cpp
    services/pipeline/clip_subtitles.h services/pipeline/clip_subtitles.cpp
    services/pipeline/clip_encoder.h services/pipeline/clip_encoder.cpp
    services/pipeline/clip_check.h services/pipeline/clip_check.cpp
    services/pipeline/clip_pipeline.h services/pipeline/clip_pipeline.cpp
    services/pipeline/frame_grabber.h services/pipeline/frame_grabber.cpp)
