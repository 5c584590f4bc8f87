#include "engine_window.h"

#include "app_main.h"
#include "support/language_change.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QTextStream>

#ifdef Q_OS_WIN
#include "win/title_bar_filter.h"
#include "win/win_title_bar.h"
#include "win/windows_shell.h"
#endif

using namespace Qt::StringLiterals;

namespace tessaro::host {

namespace {

// Where and how large the window opens, and how small it may get, in logical pixels of the whole
// window, frame included; Qt scales them for each monitor's DPI.
constexpr QPoint origin(10, 10);
constexpr QSize openingSize(1200, 800);
constexpr QSize minimumOuterSize(800, 600);

QSize withoutFrame(QSize outer, const QMargins &frame) {
    return outer.shrunkBy(frame);
}

} // namespace

EngineWindow::EngineWindow(const QStringList &arguments) {
#ifdef Q_OS_WIN
    // Before the application is made: its queue shows its progress on this window's button.
    DesktopShell::install(std::make_unique<WindowsShell>(*this));
#endif
    initializeEngine(*engine(), arguments);
    setInitialProperties(createApplication(*engine()));
    setTitle(applicationTitle());
    onLanguageChange(this, [this] { setTitle(applicationTitle()); });
    setResizeMode(QQuickView::SizeRootObjectToView);
}

bool EngineWindow::open(const QUrl &root) {
    setSource(root);
    if (status() != QQuickView::Ready || !rootObject()) {
        for (const QQmlError &error : errors())
            QTextStream(stderr) << error.toString() << '\n';
        QTextStream(stderr) << "Failed to create view controller.\n";
        return false;
    }
    // The platform window exists from here on, still hidden; its frame is known where the
    // platform reports it before the window is shown (Windows does, X11 does not).
    create();
#ifdef Q_OS_WIN
    followTitleBarTheme(*this);
    // The frame follows the theme the user chose; under "Use system theme" that is the system's.
    followDarkTheme(*engine(), this, [this](bool dark) {
        setTitleBarTheme(*this, dark ? win::TitleBarTheme::dark : win::TitleBarTheme::light);
    });
#endif
    const QMargins frame = frameMargins();
    setMinimumSize(withoutFrame(minimumOuterSize, frame));
    resize(withoutFrame(openingSize, frame));
    setFramePosition(origin);
    // Whatever show mode the program was started with, the window opens in its normal state.
    showNormal();
    return true;
}

int run(QGuiApplication &app, const QUrl &root, const QStringList &arguments) {
    using namespace std::chrono_literals;
    EngineWindow window(arguments);
    if (!window.open(root))
        return 1;
    // On a quit, and when the session ends (Windows then ends the process as soon as this has
    // returned), the running clips are stopped and remove their work folders first. A quit never
    // hangs on the clean-up: what is not removed by then is swept at a later start.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &window,
                     [&window] { finishWork(*window.engine(), 2s); });
    return app.exec();
}

} // namespace tessaro::host
