# Files of src/app/services, relative to src/app.
list(APPEND APP_SOURCES
    services/file_work.h services/file_work.cpp
    services/source_cache.h services/source_cache.cpp)
list(APPEND APP_SOURCES services/tool_process.h services/tool_process.cpp)
list(APPEND APP_SOURCES services/bundled_tools.h services/bundled_tools.cpp)
list(APPEND APP_SOURCES services/subtitle_metadata.h services/subtitle_metadata.cpp)
list(APPEND APP_SOURCES services/subtitle_catalog.h services/subtitle_catalog.cpp)
