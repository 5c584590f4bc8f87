#include "domain/subtitle_track.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct SubtitleTrackTexts {
    Q_DECLARE_TR_FUNCTIONS(SubtitleTrack)
};

} // namespace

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
        //: A subtitle track YouTube made from the speech; %1 is its language.
        return SubtitleTrackTexts::tr("%1 (automatic)").arg(m_name);
    case SubtitleKind::translated:
        //: A subtitle track YouTube translated by machine; %1 is its language.
        return SubtitleTrackTexts::tr("%1 (auto translated)").arg(m_name);
    }
    return m_name;
}

size_t qHash(const SubtitleTrack &track, size_t seed) noexcept {
    return qHash(track.id(), seed);
}

} // namespace tessaro
