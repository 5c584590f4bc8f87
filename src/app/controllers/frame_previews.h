// The pictures of the frames at the form's Start and End. Each follows its time once the time has
// stopped changing for a moment (a pause in typing or nudging), from the cached source when there
// is one, else from a small stream of the video. Only the newest request of a side may show:
// a slow answer for an older time never replaces a newer picture. A picture that cannot be made
// says why in its place and holds up nothing else.
#pragma once

#include "controllers/tool_updates.h"
#include "services/pipeline/frame_grabber.h"

#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessaro {

// One side's picture as the screen shows it.
class FramePicture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The frame previews own their pictures.")

    // A local file; empty while there is no picture.
    Q_PROPERTY(QUrl source READ source NOTIFY changed)
    Q_PROPERTY(bool busy READ isBusy NOTIFY changed)
    // Why there is no picture; empty when there is one or none was asked for.
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    // The time the picture shows, as the form writes times; empty without a time.
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] QUrl source() const { return m_source; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QString failure() const { return m_failure; }
    [[nodiscard]] QString timeText() const { return m_timeText; }
    // The picture's file; empty without one.
    [[nodiscard]] QString file() const { return m_source.toLocalFile(); }

    void set(QUrl source, bool busy, QString failure, QString timeText);

Q_SIGNALS:
    void changed();

private:
    QUrl m_source;
    bool m_busy = false;
    QString m_failure;
    QString m_timeText;
};

class FramePreviews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The controller owns the frame previews.")

    Q_PROPERTY(tessaro::FramePicture *start READ start CONSTANT)
    Q_PROPERTY(tessaro::FramePicture *end READ end CONSTANT)

public:
    enum class Side { start, end };
    using GrabberSource = std::function<std::shared_ptr<FrameGrabber>()>;

    FramePreviews(GrabberSource grabber, ToolUpdates *tools, QObject *parent = nullptr);
    ~FramePreviews() override;

    [[nodiscard]] FramePicture *start() const { return m_sides[0].picture; }
    [[nodiscard]] FramePicture *end() const { return m_sides[1].picture; }
    [[nodiscard]] FramePicture *picture(Side side) const { return m_sides[int(side)].picture; }

    // The side should show the frame at `seconds` of the link's video; none (an invalid link or
    // time) takes the picture away. Asked again for what it shows already, it does nothing.
    void show(Side side, const QString &link, std::optional<qint64> seconds);
    // How long a time must stay unchanged before its picture is made (300 ms).
    void setPause(std::chrono::milliseconds pause);
    // Pictures made so far, for the benchmark and the tests.
    [[nodiscard]] int picturesMade() const { return m_picturesMade; }

    void dispose();

Q_SIGNALS:
    // A side's picture, failure or busy state changed.
    void changed();

private:
    struct SideState {
        FramePicture *picture = nullptr;
        QTimer *pause = nullptr;
        QString videoId;
        QString url;
        std::optional<qint64> seconds;
        quint64 generation = 0;
    };

    void startPicture(Side side);
    QCoro::Task<void> makePicture(Side side, quint64 generation, QString videoId, QString url,
                                  qint64 seconds);
    QCoro::Task<QString> streamFor(QString videoId, QString url);
    QCoro::Task<QString> askStream(QString url);
    [[nodiscard]] QString pictureFolder();
    void replaceFile(SideState &side, const QString &file);

    GrabberSource m_grabberSource;
    std::shared_ptr<FrameGrabber> m_grabber;
    ToolUpdates *m_tools;
    SideState m_sides[2];
    // The stream address of each video asked for this session; one call per video.
    QHash<QString, QFuture<QString>> m_streams;
    QString m_folder;
    int m_picturesMade = 0;
    bool m_disposed = false;
};

} // namespace tessaro
