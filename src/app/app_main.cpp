/*
 * Gives a front end the pieces it starts, shows and ends the program with. A host prepares its
 * engine, has the controller built as the root item's initial properties, and shows the root item;
 * finishWork() later finds that controller again through the engine that owns it. The engine is
 * thus what these functions share: the controller is its direct child and the theme its singleton.
 * The identity is set on QCoreApplication, for the whole process.
 */
#include "app_main.h"

#include "controllers/clip_controller.h"
#include "controls/accessible_controls.h"
#include "services/pipeline/work_folders.h"
#include "services/system/desktop_shell.h"
#include "services/system/ui_language.h"
#include "theme/app_theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {
struct ApplicationTexts {
    Q_DECLARE_TR_FUNCTIONS(Application)
};
} // namespace

void applyApplicationIdentity() {
    QCoreApplication::setOrganizationName(u"Morvane"_s);
    QCoreApplication::setOrganizationDomain(u"morvane.com"_s);
    QCoreApplication::setApplicationName(u"Tessaro"_s);
    QCoreApplication::setApplicationVersion(u"0.5.0-beta+1"_s);
}

QString applicationTitle() {
    //: The window's title: the program's name and its motto.
    return ApplicationTexts::tr("Tessaro! – Paste a Link. Grab Your Clip.");
}

void initializeEngine(QQmlEngine &engine, const QStringList &arguments) {
    Q_UNUSED(arguments);
    engine.setUiLanguage(uiLanguage::apply(uiLanguage::remembered()));
    engine.addImportPath(u"qrc:/"_s);
    installAccessibleControls();
}

QIcon applicationIcon() {
    // Rendered sizes rather than the SVG: each stays sharp, and no image plugin is needed.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(u":/Tessaro/icons/%1.png"_s.arg(size), QSize(size, size));
    return icon;
}

QVariantMap createApplication(QQmlEngine &engine, std::optional<BundledTools> tools) {
    // What runs that died left in the temp folder; never waited for.
    workFolders::sweepDeadInBackground(QDir::tempPath());
    ClipController::Services services;
    services.desktopShell = &DesktopShell::current();
    services.tools = std::move(tools);
    auto *controller = new ClipController(std::move(services), &engine);
    return {{u"controller"_s, QVariant::fromValue(controller)}};
}

void finishWork(QQmlEngine &engine, std::chrono::milliseconds limit) {
    auto *controller = engine.findChild<ClipController *>(QString(), Qt::FindDirectChildrenOnly);
    if (!controller)
        return;
    controller->dispose();
    if (!controller->isWorking())
        return;
    QEventLoop loop;
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    // The lambda captures nothing, as its object is gone at the end of this statement while the
    // coroutine runs on; parameters are copied into the coroutine's frame. Work was still running
    // at the check above, so workEnded() waits at least once and quit() cannot come before exec().
    [](ClipController *working, QEventLoop *ended) -> QCoro::Task<void> {
        // When the limit ends the wait first, the loop on the stack is gone before the coroutine
        // resumes, and this pointer is then null.
        const QPointer<QEventLoop> loop(ended);
        QCoro::Task<void> ending = working->workEnded();
        co_await std::move(ending);
        if (loop)
            loop->quit();
    }(controller, &loop);
    loop.exec();
}

void followDarkTheme(QQmlEngine &engine, QObject *context, std::function<void(bool dark)> apply) {
    auto *theme = engine.singletonInstance<AppTheme *>(qmlTypeId("Tessaro", 1, 0, "AppTheme"));
    if (!theme)
        return;
    // Called before the connection below takes the function over by move.
    apply(theme->isDark());
    QObject::connect(theme, &AppTheme::darkChanged, context,
                     [theme, apply = std::move(apply)] { apply(theme->isDark()); });
}

QUrl rootItemUrl() {
    return QUrl(u"qrc:/Tessaro/TessaroApp.qml"_s);
}

} // namespace tessaro
