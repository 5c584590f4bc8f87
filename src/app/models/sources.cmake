# Files of src/app/models, relative to src/app.
list(APPEND APP_SOURCES
    models/clip_request.h models/clip_request.cpp models/clip_request_detail.h
    models/clip_job.h models/clip_job.cpp
    models/subtitle_track.h models/subtitle_track.cpp
    models/video_quality.h models/video_quality.cpp
)
