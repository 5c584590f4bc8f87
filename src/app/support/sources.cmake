# Files of src/app/support, relative to src/app.
list(APPEND APP_SOURCES
    support/async_operation.cpp
    support/async_operation.h
    support/application_id.h
    support/change_announcer.h
    support/detached_task.cpp
    support/detached_task.h
    support/error_text.cpp
    support/error_text.h
    support/failures.cpp
    support/failures.h
    support/language_change.h
    support/library_export.h
    support/process_end.h
    support/tool_use_gate.cpp
    support/tool_use_gate.h
)
