// The facts of the video in the form's link field: its title, length and chapters, loaded once
// per video with one metadata call and kept for the session, so that going back to a video shows
// them at once. A load still running for a link that is no longer in the field counts for
// nothing. A failure is one quiet line: clipping never depends on the facts.
#pragma once

#include "controllers/tool_updates.h"
#include "domain/video_facts.h"
#include "services/ytdlp/subtitle_catalog.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace tessaro {

class VideoDetails : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The controller owns the video's details.")

    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool known READ isKnown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The length as the form writes times ("12:34"); empty when unknown.
    Q_PROPERTY(QString lengthText READ lengthText NOTIFY changed)
    Q_PROPERTY(QString error READ errorMessage NOTIFY changed)
    // One row per chapter, in order: title and range.
    Q_PROPERTY(QStringList chapterLabels READ chapterLabels NOTIFY changed)

public:
    using CatalogSource = std::function<std::shared_ptr<SubtitleCatalog>()>;
    // Hands the tracks the same call listed to whoever keeps the subtitle choices.
    using TracksListed = std::function<void(const QString &videoId, const SubtitleTrackList &)>;

    VideoDetails(CatalogSource catalog, ToolUpdates *tools, TracksListed tracksListed,
                 QObject *parent = nullptr);

    [[nodiscard]] std::optional<QString> videoId() const { return m_videoId; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isKnown() const { return m_facts.has_value(); }
    // The current video's facts, once loaded.
    [[nodiscard]] const std::optional<VideoFacts> &facts() const { return m_facts; }
    [[nodiscard]] std::optional<QString> error() const { return m_error; }
    [[nodiscard]] QString title() const { return m_facts ? m_facts->title : QString(); }
    [[nodiscard]] QString lengthText() const;
    [[nodiscard]] QStringList chapterLabels() const;

    // Follows the link field: a new valid link shows the facts kept for its video or starts
    // loading them.
    void setSource(const QString &link);
    // Yields the facts of the link's video, loading them when they are not kept yet (the command
    // line). Raises the load's failure.
    QCoro::Task<VideoFacts> factsFor(QString link);

    void dispose() { m_disposed = true; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> runLoad(QString url, QString videoId, quint64 generation);
    QCoro::Task<VideoMetadata> fetch(QString url);
    [[nodiscard]] QString errorMessage() const { return m_error.value_or(QString()); }

    CatalogSource m_catalog;
    ToolUpdates *m_tools;
    TracksListed m_tracksListed;
    std::optional<QString> m_videoId;
    std::optional<VideoFacts> m_facts;
    std::optional<QString> m_error;
    bool m_loading = false;
    quint64 m_generation = 0;
    bool m_disposed = false;
    // Every video loaded this session, by id.
    QHash<QString, VideoFacts> m_known;
};

} // namespace tessaro
