// The standard, Qt and QCoro headers that most of the project's files include, compiled once per
// build folder (cmake/precompiled_headers.cmake) instead of once per file. Only outside headers
// belong here: a header of ours would make every file rebuild whenever it changes.
//
// Every file still includes what it uses itself; this list only makes that cheaper. Keep it to
// headers whose modules every target links (Core, Gui, Qml, Quick, Concurrent, QCoro's Core):
// QtTest stays out, as its headers test macros whose values differ per test folder
// (QT_TESTCASE_SOURCEDIR), and GCC refuses a precompiled header made with other macros.
#pragma once

#include "precompiled_core.h"

#include <QtGui/QColor>
#include <QtGui/QGuiApplication>

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtQuick/QQuickWindow>
