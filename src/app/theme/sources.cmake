# Files of src/app/theme, relative to src/app.
list(APPEND APP_SOURCES
    theme/theme_mode.h theme/theme_mode.cpp
    theme/color_scheme.h theme/color_scheme.cpp
    theme/typography.h theme/typography.cpp
    theme/field_decoration.h theme/field_decoration.cpp
    theme/app_theme.h theme/app_theme.cpp
    theme/system_appearance.h theme/system_appearance.cpp
)
# The desktop portal's colour scheme is read over D-Bus where Qt has it (services/sources.cmake
# looks for it; not on Windows).
if(TESSARO_HAVE_DBUS)
    set(TESSARO_HAVE_PORTAL ON)
    list(APPEND APP_SOURCES theme/portal_color_scheme.h theme/portal_color_scheme.cpp)
endif()
