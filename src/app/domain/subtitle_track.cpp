#include "domain/subtitle_track.h"

using namespace Qt::StringLiterals;

namespace tessaro {

QString name(SubtitleKind kind) {
    switch (kind) {
    case SubtitleKind::manual:
        return u"manual"_s;
    case SubtitleKind::automatic:
        return u"automatic"_s;
    case SubtitleKind::translated:
        return u"translated"_s;
    }
    return {};
}

SubtitleTrack::SubtitleTrack(QString code, QString name, SubtitleKind kind)
    : m_code(std::move(code)), m_name(std::move(name)), m_kind(kind) {}

QString SubtitleTrack::id() const {
    return tessaro::name(m_kind) + u':' + m_code;
}

QString SubtitleTrack::label() const {
    switch (m_kind) {
    case SubtitleKind::manual:
        break;
    case SubtitleKind::automatic:
        return m_name + u" (automatic)"_s;
    case SubtitleKind::translated:
        return m_name + u" (auto translated)"_s;
    }
    return m_name;
}

size_t qHash(const SubtitleTrack &track, size_t seed) noexcept {
    return qHash(track.id(), seed);
}

} // namespace tessaro
