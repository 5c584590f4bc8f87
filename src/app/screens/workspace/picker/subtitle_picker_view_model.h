// The behaviour of the subtitle picker, beside SubtitlePicker.qml: which languages are offered
// for the search text, which one is highlighted, what the keys do, when the floating list shows
// and where it goes. The picker owns no subtitle data: it shows the lists it is given and reports
// a new selection through selectionEdited(); the selection comes back as its `selected` list.
#pragma once

#include "controllers/subtitle_track_list_model.h"
#include "controls/popup_placement.h"
#include "domain/subtitle_track.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessaro {

class SubtitlePickerViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Parameters.
    Q_PROPERTY(
        tessaro::SubtitleTrackListModel *tracks READ tracks WRITE setTracks NOTIFY tracksChanged)
    Q_PROPERTY(tessaro::SubtitleTrackListModel *selected READ selected WRITE setSelected NOTIFY
                   selectedChanged)
    Q_PROPERTY(bool loading READ isLoading WRITE setLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool loaded READ isLoaded WRITE setLoaded NOTIFY loadedChanged)
    Q_PROPERTY(QString loadError READ loadError WRITE setLoadError NOTIFY loadErrorChanged)

    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(bool focused READ isFocused NOTIFY focusedChanged)
    Q_PROPERTY(QString highlightedId READ highlightedId NOTIFY highlightChanged)
    Q_PROPERTY(int highlightIndex READ highlightIndex NOTIFY highlightChanged)
    Q_PROPERTY(tessaro::SubtitleTrackListModel *matches READ matchesModel CONSTANT)
    Q_PROPERTY(bool overlayShown READ isOverlayShown NOTIFY overlayShownChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    Q_PROPERTY(bool rateLimitNoteShown READ isRateLimitNoteShown NOTIFY rateLimitNoteShownChanged)
    Q_PROPERTY(int rowHeight READ rowHeight CONSTANT)

public:
    // The one status line under the field, in order of precedence.
    enum class Status { None, LoadError, NoSubtitles, EnterLink };
    Q_ENUM(Status)

    static constexpr int suggestionRowHeight = 64;
    // More selected languages than this bring up the note on YouTube's rate limit.
    static constexpr int rateLimitNoteAbove = 5;

    explicit SubtitlePickerViewModel(QObject *parent = nullptr);

    [[nodiscard]] SubtitleTrackListModel *tracks() const { return m_tracks; }
    void setTracks(SubtitleTrackListModel *tracks);
    [[nodiscard]] SubtitleTrackListModel *selected() const { return m_selected; }
    void setSelected(SubtitleTrackListModel *selected);
    [[nodiscard]] bool isLoading() const { return m_loading; }
    void setLoading(bool loading);
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded);
    [[nodiscard]] QString loadError() const { return m_loadError; }
    void setLoadError(const QString &loadError);

    [[nodiscard]] QString searchText() const { return m_searchText; }
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] bool isFocused() const { return m_focused; }
    [[nodiscard]] QString highlightedId() const;
    [[nodiscard]] int highlightIndex() const;
    [[nodiscard]] SubtitleTrackList matches() const;
    [[nodiscard]] SubtitleTrackListModel *matchesModel() const { return m_matches; }
    [[nodiscard]] bool isOverlayShown() const { return m_overlayShown; }
    [[nodiscard]] Status status() const;
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] bool isRateLimitNoteShown() const;
    [[nodiscard]] int rowHeight() const { return suggestionRowHeight; }

    // The languages offered: those of `tracks`, in their order, that are not selected and whose
    // label or code contains the trimmed, lower-cased query.
    [[nodiscard]] static SubtitleTrackList matches(const SubtitleTrackList &tracks,
                                                   const SubtitleTrackList &selected,
                                                   const QString &searchText);
    // The highlighted track's place in `list`; the first row when there is none or it is not there.
    [[nodiscard]] static int highlightIndex(const SubtitleTrackList &list,
                                            const std::optional<SubtitleTrack> &highlighted);
    // The scroll offset that shows row `index` whole, moving as little as possible.
    [[nodiscard]] Q_INVOKABLE static qreal scrollOffsetFor(int index, qreal offset,
                                                           qreal viewportHeight, qreal maxOffset);
    // Where the list is to scroll to bring the row of `trackId` into view; `offset` when that
    // track is no longer offered.
    [[nodiscard]] Q_INVOKABLE qreal scrollTarget(const QString &trackId, qreal offset,
                                                 qreal viewportHeight, qreal maxOffset) const;
    // The room a list of `listHeight` wants under the field, for a page to make by scrolling: its
    // height, but at least the room below which it would open upwards and at most its tallest.
    [[nodiscard]] Q_INVOKABLE static qreal roomBelowFor(qreal listHeight) {
        return qBound(PopupPlacement::preferredRoomBelow, listHeight,
                      PopupPlacement::maximumHeight);
    }
    // Whether the floating list is to be shown now.
    [[nodiscard]] bool overlayWanted() const;

    void highlight(const SubtitleTrack &track, bool scroll);
    void add(const SubtitleTrack &track);
    Q_INVOKABLE void setOpen(bool open);
    // Brings the overlay in line with overlayWanted() once the current frame is done.
    Q_INVOKABLE void syncOverlay();

    // Events of the QML side.
    Q_INVOKABLE void focusChanged(bool focused);
    Q_INVOKABLE void tapped();
    Q_INVOKABLE void textEdited(const QString &text);
    Q_INVOKABLE void hoverRow(int row);
    Q_INVOKABLE void clickRow(int row);
    Q_INVOKABLE void removeChip(const QString &trackId);
    Q_INVOKABLE void pressedOutside();
    // Back to how a new picker starts: no search text, nothing highlighted, the list closed. The
    // selection is the controller's and stays.
    Q_INVOKABLE void reset();
    // A key press or repeat (`pressed` true) or release reaching the search field before its own
    // handling; true when the picker consumed it.
    Q_INVOKABLE bool key(int key, int modifiers, bool pressed = true);

    // The floating list's place against `field`, in the coordinates of `overlay`: left, width,
    // maxHeight, edge and upwards; an empty map when nothing is to be shown. Opening upwards it
    // stays clear of `head` too (the picker, whose chips stand above the field).
    Q_INVOKABLE QVariantMap placeSuggestions(QQuickItem *field, QQuickItem *head,
                                             QQuickItem *overlay) const;

Q_SIGNALS:
    void tracksChanged();
    void selectedChanged();
    void loadingChanged();
    void loadedChanged();
    void loadErrorChanged();
    void searchTextChanged();
    void openChanged();
    void focusedChanged();
    void highlightChanged();
    void overlayShownChanged();
    void statusChanged();
    void rateLimitNoteShownChanged();

    void loadRequested();
    // The complete new selection, as track ids.
    void selectionEdited(const QStringList &selection);
    // The search field is to take the focus, or give it up.
    void focusRequested();
    void focusReleaseRequested();
    // The row of `trackId` is to be scrolled into view once the next frame is drawn.
    void scrollRequested(const QString &trackId);
    void scrollToTopRequested();

private:
    void watch(SubtitleTrackListModel *model);
    void parametersChanged();
    void updateMatches();
    void applyOverlay();
    void applyFocus(bool focused);
    // Emits the change signals of the values derived from the parameters.
    void refreshDerived();

    QPointer<SubtitleTrackListModel> m_tracks;
    QPointer<SubtitleTrackListModel> m_selected;
    bool m_loading = false;
    bool m_loaded = false;
    QString m_loadError;

    SubtitleTrackListModel *m_matches = nullptr;
    QString m_searchText;
    bool m_open = false;
    bool m_focused = false;
    std::optional<SubtitleTrack> m_highlighted;
    bool m_overlayShown = false;
    bool m_overlaySyncPending = false;

    // Last values told to QML, to signal only real changes.
    Status m_lastStatus = Status::EnterLink;
    bool m_lastRateLimitNote = false;
    int m_lastHighlightIndex = 0;
    QString m_lastHighlightedId;
};

} // namespace tessaro
