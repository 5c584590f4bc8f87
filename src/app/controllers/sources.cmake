# Files of src/app/controllers, relative to src/app.
list(APPEND APP_SOURCES
    controllers/cache_maintenance.cpp
    controllers/cache_maintenance.h
    controllers/desktop_presence.cpp
    controllers/desktop_presence.h
    controllers/clip_controller.cpp
    controllers/clip_controller.h
    controllers/clip_job_list_model.cpp
    controllers/clip_job_list_model.h
    controllers/job_queue.cpp
    controllers/job_queue.h
    controllers/output_folder.cpp
    controllers/output_folder.h
    controllers/row_runs.h
    controllers/subtitle_choices.cpp
    controllers/subtitle_choices.h
    controllers/subtitle_track_list_model.cpp
    controllers/subtitle_track_list_model.h
    controllers/tool_setup.cpp
    controllers/tool_setup.h
    controllers/tool_updates.cpp
    controllers/tool_updates.h
    controllers/frame_previews.cpp
    controllers/frame_previews.h
    controllers/video_details.cpp
    controllers/video_details.h
)
