# Files of src/app/support, relative to src/app.
list(APPEND APP_SOURCES
    support/failures.h support/failures.cpp
)
