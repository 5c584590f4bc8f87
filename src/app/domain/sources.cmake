# Files of src/app/domain, relative to src/app.
list(APPEND APP_SOURCES
    domain/clip_job.cpp
    domain/clip_job.h
    domain/clip_request.cpp
    domain/clip_request.h
    domain/clip_request_detail.h
    domain/subtitle_track.cpp
    domain/subtitle_track.h
    domain/time_text.cpp
    domain/time_text.h
    domain/video_facts.cpp
    domain/video_facts.h
    domain/video_quality.cpp
    domain/video_quality.h
    domain/youtube_link.cpp
    domain/youtube_link.h
    domain/youtube_link_detail.h
    domain/yt_dlp_refusal.cpp
    domain/yt_dlp_refusal.h
)
