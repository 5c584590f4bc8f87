// Whether the tools folder can make clips, and getting what it lacks. The check runs once the
// window is up (never before the first frame); when a tool is missing or not working, the
// workspace says so in one sentence and offers to get the tools that come as downloads (yt-dlp
// and Deno; FFmpeg too on Windows, while Linux takes it from the distribution's package).
#pragma once

#include "services/tools/bundled_tools.h"
#include "services/tools/tool_inventory.h"
#include "services/tools/tool_releases.h"
#include "support/tool_use_gate.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace tessaro {

class ToolFetcher;

class ToolSetup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The controller owns the tool setup.")

    // The sentence about what is missing; empty when every tool works (or before the check).
    Q_PROPERTY(QString missingText READ missingText NOTIFY missingChanged)
    // Some of what is missing can be got here.
    Q_PROPERTY(bool canGetTools READ canGetTools NOTIFY missingChanged)
    Q_PROPERTY(bool getting READ isGetting NOTIFY gettingChanged)
    // "Downloading yt-dlp… 3.1 MB of 12.4 MB" while getting (or what it waits for).
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    // The share of the current download, 0 to 1; negative while its size is unknown.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    // Why the last try failed; empty after a success, a cancel or a new try.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    // Makes the fetcher for a folder and releases; tests hand in one that speaks to their server.
    using FetcherSource =
        std::function<std::unique_ptr<ToolFetcher>(const QString &folder, QList<ToolRelease>)>;

    // Getting tools replaces files that clips and listings run: it takes `gate` for itself, as an
    // update of yt-dlp does, waiting for the uses that run.
    ToolSetup(BundledTools tools, std::shared_ptr<ToolInventory> inventory,
              std::shared_ptr<ToolUseGate> gate, FetcherSource fetcher = {},
              QObject *parent = nullptr);
    ~ToolSetup() override;

    [[nodiscard]] QString missingText() const { return missingSentence(m_unusable); }
    [[nodiscard]] bool canGetTools() const { return !m_releases.isEmpty(); }
    [[nodiscard]] bool isGetting() const { return m_getting; }
    [[nodiscard]] QString progressText() const { return m_progressText; }
    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] QString error() const { return m_error; }

    // Reads the tools folder afresh.
    Q_INVOKABLE void check();
    // The screen's first look, once its first frame is up; nothing when the controller was made
    // without it (tests of other things).
    Q_INVOKABLE void checkAtStart() {
        if (m_checksAtStart)
            check();
    }
    void setChecksAtStart(bool checks) { m_checksAtStart = checks; }
    // Gets the missing tools that come as downloads, then checks again.
    Q_INVOKABLE void getTools();
    Q_INVOKABLE void cancel();
    void dispose();

    // The sentence for these missing (or broken) tools; empty when none is.
    [[nodiscard]] static QString missingSentence(const QStringList &missing);
    // "3.1 MB of 12.4 MB", "3.1 MB" while the size is unknown.
    [[nodiscard]] static QString bytesText(qint64 received, qint64 total);

Q_SIGNALS:
    void missingChanged();
    void gettingChanged();
    void progressChanged();
    void errorChanged();
    // Once after every change of this object's state, after the property signals.
    void changed();
    // The tools were got and every one works now.
    void toolsReady();

private:
    QCoro::Task<void> runCheck();
    QCoro::Task<void> runGet();
    void onProgress(const QString &label, qint64 received, qint64 total);
    void setProgress(const QString &text, double share);
    void setError(const QString &error);

    BundledTools m_tools;
    std::shared_ptr<ToolInventory> m_inventory;
    std::shared_ptr<ToolUseGate> m_gate;
    FetcherSource m_makeFetcher;
    QPointer<ToolFetcher> m_fetcher;
    // The tools the last check found missing or broken; the sentence is made when read, so that
    // it follows the user's language.
    QStringList m_unusable;
    QList<ToolRelease> m_releases;
    bool m_checking = false;
    bool m_checksAtStart = true;
    bool m_getting = false;
    bool m_disposed = false;
    QString m_progressText;
    double m_progress = -1;
    QString m_error;
};

} // namespace tessaro
