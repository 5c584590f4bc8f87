# Files of src/app/services, relative to src/app.
list(APPEND APP_SOURCES
    services/file_work.h services/file_work.cpp
    services/source_cache.h services/source_cache.cpp)
