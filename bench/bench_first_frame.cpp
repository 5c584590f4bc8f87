// Start-up: from process start to the first frame of the full workspace, against a window that
// shows one rectangle, both started the same way (a fresh process each, alternating) in the same
// run. Prints the medians and their ratio (goal: at most 1.5); asserts nothing.
#include "app_main.h"
#include "bench_support.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int runsPerKind = 7;

// The child: one window, the given content, and "frame" on standard output once it has drawn.
int showFirstFrame(int argc, char **argv, const QByteArray &kind) {
    const bool workspace = kind == "workspace";
    QGuiApplication app(argc, argv);
    tessaro::applyApplicationIdentity();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    QVariantMap properties;
    if (workspace) {
        tessaro::initializeEngine(engine);
        properties = tessaro::createApplication(engine);
        component.loadUrl(tessaro::rootItemUrl());
    } else {
        // "text" adds one line of text: what the font set-up alone costs.
        component.setData(kind == "text" ? "import QtQuick\nRectangle { color: \"#f3f3f5\"; "
                                           "Text { text: \"New clip\" } }"
                                         : "import QtQuick\nRectangle { color: \"#f3f3f5\" }",
                          QUrl());
    }
    QQuickWindow window;
    auto *root = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(1200, 800));
    window.resize(1200, 800);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [] {
        std::fputs("frame\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    window.show();
    const int code = app.exec();
    delete root;
    return code;
}

// Milliseconds from starting the child until it reports its first frame, or -1.
double timeChild(const QString &kind, const QProcessEnvironment &environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {u"--child"_s, kind});
    QByteArray output;
    while (!output.contains("frame\n")) {
        if (!child.waitForReadyRead(60000))
            return -1;
        output += child.readAllStandardOutput();
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    child.waitForFinished(60000);
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return showFirstFrame(argc, argv, QByteArray(argv[2]));

    QCoreApplication app(argc, argv);
    // The workspace reads and prunes per-user folders: give the children empty ones.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
    environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    if (!environment.contains(u"DISPLAY"_s) && !environment.contains(u"QT_QPA_PLATFORM"_s))
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    // One unmeasured start of each warms the file cache.
    timeChild(u"minimal"_s, environment);
    timeChild(u"workspace"_s, environment);

    std::vector<double> minimal;
    std::vector<double> text;
    std::vector<double> workspace;
    for (int i = 0; i < runsPerKind; ++i) {
        minimal.push_back(timeChild(u"minimal"_s, environment));
        text.push_back(timeChild(u"text"_s, environment));
        workspace.push_back(timeChild(u"workspace"_s, environment));
    }
    const auto failed = [](const std::vector<double> &times) {
        return std::count(times.begin(), times.end(), -1.0) > 0;
    };
    if (failed(minimal) || failed(text) || failed(workspace)) {
        std::fprintf(stderr, "A child never showed a frame.\n");
        return 1;
    }
    const double minimalMs = tessaro::bench::median(minimal);
    const double workspaceMs = tessaro::bench::median(workspace);
    std::printf("First frame, median of %d starts each (platform %s):\n", runsPerKind,
                qPrintable(environment.value(u"QT_QPA_PLATFORM"_s, u"default"_s)));
    std::printf("  one rectangle:  %8.1f ms\n", minimalMs);
    std::printf("  with one text:  %8.1f ms (for reference: the font set-up)\n",
                tessaro::bench::median(text));
    std::printf("  full workspace: %8.1f ms\n", workspaceMs);
    std::printf("  ratio:          %8.2f (goal: at most 1.5)\n", workspaceMs / minimalMs);
    return 0;
}
