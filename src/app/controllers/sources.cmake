# Files of src/app/controllers, relative to src/app.
list(APPEND APP_SOURCES
    controllers/async_operation.h controllers/async_operation.cpp
    controllers/error_text.h controllers/error_text.cpp
    controllers/clip_job_list_model.h controllers/clip_job_list_model.cpp
    controllers/subtitle_track_list_model.h controllers/subtitle_track_list_model.cpp
    controllers/clip_controller.h controllers/clip_controller.cpp
    controllers/clip_controller_subtitles.cpp
    controllers/clip_controller_cache.cpp
    controllers/clip_controller_output.cpp
    controllers/clip_controller_tools.cpp
    controllers/tool_use_gate.h controllers/tool_use_gate.cpp
)
