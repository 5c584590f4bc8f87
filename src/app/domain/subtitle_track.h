// One subtitle track a video offers: a code from the video's metadata, a display name and a kind.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace tessaro {

enum class SubtitleKind { manual, automatic, translated };

// manual, automatic, translated
[[nodiscard]] QString name(SubtitleKind kind);

class SubtitleTrack {
public:
    SubtitleTrack() = default;
    SubtitleTrack(QString code, QString name, SubtitleKind kind);

    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] SubtitleKind kind() const { return m_kind; }

    // The kind's name, ":" and the code (manual:en). Identity: equality and hashing use it alone.
    [[nodiscard]] QString id() const;
    // The name with the kind's suffix: "German (auto translated)".
    [[nodiscard]] QString label() const;

    friend bool operator==(const SubtitleTrack &a, const SubtitleTrack &b) {
        return a.id() == b.id();
    }

private:
    QString m_code;
    QString m_name;
    SubtitleKind m_kind = SubtitleKind::manual;
};

size_t qHash(const SubtitleTrack &track, size_t seed = 0) noexcept;

using SubtitleTrackList = QList<SubtitleTrack>;

} // namespace tessaro
