/*
 * Serves the tracks to views row by row and applies a new list in two passes: rows whose track is
 * gone are removed, then a walk over the new list keeps, moves or inserts one row per track. Each
 * change is announced to the views as it is made, so their rows stay in step. countChanged comes
 * last, and only if the size differs.
 */
#include "controllers/subtitle_track_list_model.h"

#include "controllers/row_runs.h"
#include "controllers/rows_on_language_change.h"

#include <QSet>

namespace tessaro {

SubtitleTrackListModel::SubtitleTrackListModel(QObject *parent) : QAbstractListModel(parent) {
    reannounceRowsOnLanguageChange(this);
}

int SubtitleTrackListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_tracks.size());
}

QVariant SubtitleTrackListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SubtitleTrack &track = m_tracks.at(index.row());
    switch (role) {
    case TrackIdRole:
        return track.id();
    case CodeRole:
        return track.code();
    case NameRole:
        return track.name();
    case KindRole:
        return name(track.kind());
    case Qt::DisplayRole:
    case LabelRole:
        return track.label();
    default:
        return {};
    }
}

QHash<int, QByteArray> SubtitleTrackListModel::roleNames() const {
    return {
        {TrackIdRole, "trackId"}, {CodeRole, "code"},   {NameRole, "name"},
        {KindRole, "kind"},       {LabelRole, "label"},
    };
}

QStringList SubtitleTrackListModel::trackIds() const {
    QStringList ids;
    ids.reserve(m_tracks.size());
    for (const SubtitleTrack &track : m_tracks)
        ids << track.id();
    return ids;
}

// Rows A, B, C given C, A, D: B is removed, C moves from row 1 to row 0, A stays at row 1 and D is
// inserted at row 2. The count is 3 before and after, so countChanged stays quiet.
void SubtitleTrackListModel::setTracks(const SubtitleTrackList &tracks) {
    const int oldCount = count();
    // Rows whose track is gone.
    const QSet<SubtitleTrack> wanted(tracks.cbegin(), tracks.cend());
    removeMatchingRuns(
        m_tracks, [&wanted](const SubtitleTrack &track) { return !wanted.contains(track); },
        [this](qsizetype first, qsizetype end) {
            // Qt wants the last row itself, while `end` is one past it: rows 2 and 3 come as first
            // 2, end 4.
            beginRemoveRows({}, int(first), int(end - 1));
            m_tracks.remove(first, end - first);
            endRemoveRows();
        });
    // Then, position by position: keep, move up from further down, or insert. A list given with
    // the same track twice keeps its first place.
    int row = 0;
    QSet<SubtitleTrack> placed;
    for (const SubtitleTrack &track : tracks) {
        if (placed.contains(track))
            continue;
        placed.insert(track);
        if (row < count() && m_tracks.at(row) == track) {
            // Equal tracks can still differ in name, so a kept row may need the new one.
            if (m_tracks.at(row).name() != track.name()) {
                m_tracks[row] = track;
                Q_EMIT dataChanged(index(row), index(row));
            }
            ++row;
            continue;
        }
        // Rows above `row` are already in their final place, so the search starts there.
        const qsizetype from = m_tracks.indexOf(track, row);
        if (from >= 0) {
            beginMoveRows({}, int(from), int(from), {}, row);
            m_tracks.move(from, row);
            endMoveRows();
            if (m_tracks.at(row).name() != track.name()) {
                m_tracks[row] = track;
                Q_EMIT dataChanged(index(row), index(row));
            }
        } else {
            beginInsertRows({}, row, row);
            m_tracks.insert(row, track);
            endInsertRows();
        }
        ++row;
    }
    if (count() != oldCount)
        Q_EMIT countChanged();
}

} // namespace tessaro
