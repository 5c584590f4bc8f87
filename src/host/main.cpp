// The desktop host: starts the Qt application and shows the app library's root item in one window.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QTextStream>

#include "app_main.h"

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"Tessaro"_s);
    QGuiApplication::setOrganizationName(u"Morvane"_s);
    QGuiApplication::setDesktopFileName(u"com.morvane.tessaro"_s);

    QQuickView view;
    tessaro::initializeEngine(*view.engine(), app.arguments().mid(1));
    view.setTitle(u"Tessaro! – Paste a Link. Grab Your Clip."_s);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(tessaro::rootItemUrl());
    if (view.status() != QQuickView::Ready || !view.rootObject()) {
        QTextStream(stderr) << "Failed to create view controller.\n";
        return 1;
    }
    view.setPosition(10, 10);
    view.resize(1200, 800);
    view.setMinimumSize(QSize(800, 600));
    view.show();
    return app.exec();
}
