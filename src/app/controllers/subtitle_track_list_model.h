// A list of subtitle tracks as a list model for QML. A new list is applied as row removals, moves
// and insertions rather than a reset, so the delegates of tracks that stay (a chip with a focused
// delete button, a suggestion row under the pointer) keep their identity.
#pragma once

#include "domain/subtitle_track.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

class SubtitleTrackListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Subtitle track lists are handed out by their owners.")

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        TrackIdRole = Qt::UserRole + 1,
        CodeRole,
        NameRole,
        KindRole, // the kind's name: manual, automatic, translated
        LabelRole,
    };
    Q_ENUM(Role)

    explicit SubtitleTrackListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return int(m_tracks.size()); }
    [[nodiscard]] const SubtitleTrackList &tracks() const { return m_tracks; }
    // The track ids in row order.
    [[nodiscard]] Q_INVOKABLE QStringList trackIds() const;

    // Turns the rows into `tracks`, row by row. Equal tracks (by id) are taken as the same row.
    void setTracks(const SubtitleTrackList &tracks);

Q_SIGNALS:
    void countChanged();

private:
    SubtitleTrackList m_tracks;
};

} // namespace tessaro
