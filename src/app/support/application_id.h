// The program's identity on the desktop: the name of its desktop entry, AppStream component and
// icon, its launcher path on D-Bus and its Windows AppUserModelID (which Start-menu shortcuts
// carry, so that the taskbar groups the windows under them). Written here alone: the build reads
// it from this line for the desktop files and the installer (the top CMakeLists.txt). A macro, so
// that both UTF-16 (u"") and wide (L"") literals can be made of it.
#pragma once

#define TESSARO_APPLICATION_ID "com.morvane.tessaro"
