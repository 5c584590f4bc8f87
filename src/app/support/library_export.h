#pragma once

#include <QtGlobal>

// Classes of the app library that the programs built on it use by address: a signal handed to
// QObject::connect from tessaro-clip or the host. On Windows such a program must import them: the
// address of a library function it does not import is a stub of its own, which Qt does not
// recognise as the signal ("signal not found"), so the connection is never made. Every other
// symbol is exported without this (src/app/CMakeLists.txt); elsewhere it means nothing.
#if defined(Q_OS_WIN) && defined(app_EXPORTS)
#define TESSARO_APP_EXPORT Q_DECL_EXPORT
#elif defined(Q_OS_WIN)
#define TESSARO_APP_EXPORT Q_DECL_IMPORT
#else
#define TESSARO_APP_EXPORT
#endif
