/*
 * Works out from the given lists, the loading state and the search text which tracks are offered,
 * which row is highlighted, what the status line says and whether the floating list shows. A
 * change rebuilds the matches first, then refreshDerived signals the values that differ, and a
 * queued applyOverlay settles visibility last. Selection runs in a loop: add and removeChip only
 * report the wanted ids and leave the `selected` model alone, and the matches follow once that
 * model changes.
 */
#include "screens/workspace/picker/subtitle_picker_view_model.h"

#include "controls/popup_placement.h"
#include "support/language_change.h"

#include <QQuickItem>
#include <QSet>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// No model counts as an empty list, also when the QPointer was cleared by the model's deletion.
SubtitleTrackList tracksOf(const SubtitleTrackListModel *model) {
    return model ? model->tracks() : SubtitleTrackList();
}

std::optional<SubtitleTrack> findById(const SubtitleTrackList &tracks, const QString &id) {
    for (const SubtitleTrack &track : tracks) {
        if (track.id() == id)
            return track;
    }
    return std::nullopt;
}

} // namespace

SubtitlePickerViewModel::SubtitlePickerViewModel(QObject *parent)
    : QObject(parent), m_matches(new SubtitleTrackListModel(this)) {
    // A new language changes the text but not the status value, so refreshDerived would not notice
    // it.
    onLanguageChange(this, [this] { Q_EMIT statusChanged(); });
}

void SubtitlePickerViewModel::setTracks(SubtitleTrackListModel *tracks) {
    if (tracks == m_tracks)
        return;
    if (m_tracks)
        disconnect(m_tracks, nullptr, this, nullptr);
    m_tracks = tracks;
    watch(tracks);
    Q_EMIT tracksChanged();
    parametersChanged();
}

void SubtitlePickerViewModel::setSelected(SubtitleTrackListModel *selected) {
    if (selected == m_selected)
        return;
    if (m_selected)
        disconnect(m_selected, nullptr, this, nullptr);
    m_selected = selected;
    watch(selected);
    Q_EMIT selectedChanged();
    parametersChanged();
}

void SubtitlePickerViewModel::watch(SubtitleTrackListModel *model) {
    if (!model)
        return;
    // Every change of a list is a new parameter; the lists change row by row, so all of these.
    const auto changed = [this] { parametersChanged(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
}

void SubtitlePickerViewModel::setLoading(bool loading) {
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
    parametersChanged();
}

void SubtitlePickerViewModel::setLoaded(bool loaded) {
    if (loaded == m_loaded)
        return;
    m_loaded = loaded;
    Q_EMIT loadedChanged();
    parametersChanged();
}

void SubtitlePickerViewModel::setLoadError(const QString &loadError) {
    if (loadError == m_loadError)
        return;
    m_loadError = loadError;
    Q_EMIT loadErrorChanged();
    parametersChanged();
}

void SubtitlePickerViewModel::parametersChanged() {
    // Comes before refreshDerived, which looks up the highlight's row in the new matches.
    updateMatches();
    refreshDerived();
    // The list shows as soon as the languages arrive, and goes when they are gone.
    syncOverlay();
}

void SubtitlePickerViewModel::updateMatches() {
    m_matches->setTracks(matches());
}

void SubtitlePickerViewModel::refreshDerived() {
    const Status newStatus = status();
    if (newStatus != m_lastStatus) {
        // Stored before the signal, so a handler that leads back here finds the value already
        // told.
        m_lastStatus = newStatus;
        Q_EMIT statusChanged();
    } else if (newStatus == Status::LoadError) {
        Q_EMIT statusChanged(); // the message itself may be another one
    }
    const bool note = isRateLimitNoteShown();
    if (note != m_lastRateLimitNote) {
        m_lastRateLimitNote = note;
        Q_EMIT rateLimitNoteShownChanged();
    }
    const int index = highlightIndex();
    const QString id = highlightedId();
    // Both are compared because either can change alone: when a track above the highlighted row 2
    // is chosen, the id stays and the row becomes 1.
    if (index != m_lastHighlightIndex || id != m_lastHighlightedId) {
        m_lastHighlightIndex = index;
        m_lastHighlightedId = id;
        Q_EMIT highlightChanged();
    }
}

QString SubtitlePickerViewModel::highlightedId() const {
    return m_highlighted ? m_highlighted->id() : QString();
}

int SubtitlePickerViewModel::highlightIndex() const {
    return highlightIndex(m_matches->tracks(), m_highlighted);
}

SubtitleTrackList SubtitlePickerViewModel::matches() const {
    return matches(tracksOf(m_tracks), tracksOf(m_selected), m_searchText);
}

SubtitlePickerViewModel::Status SubtitlePickerViewModel::status() const {
    if (!m_loadError.isEmpty())
        return Status::LoadError;
    if (m_loaded && tracksOf(m_tracks).isEmpty())
        return Status::NoSubtitles;
    // While loading without an error no case applies, so the line stays empty.
    if (!m_loaded && !m_loading)
        return Status::EnterLink;
    return Status::None;
}

QString SubtitlePickerViewModel::statusText() const {
    switch (status()) {
    case Status::LoadError:
        return m_loadError;
    case Status::NoSubtitles:
        return tr("No subtitles available. You can still create this clip.");
    case Status::EnterLink:
        return tr("Enter a valid YouTube URL, then focus here to load languages.");
    case Status::None:
        break;
    }
    return {};
}

bool SubtitlePickerViewModel::isRateLimitNoteShown() const {
    // Five selected tracks do not show the note; six do.
    return tracksOf(m_selected).size() > rateLimitNoteAbove;
}

SubtitleTrackList SubtitlePickerViewModel::matches(const SubtitleTrackList &tracks,
                                                   const SubtitleTrackList &selected,
                                                   const QString &searchText) {
    // A blank search becomes an empty query, which every string contains, so all unselected tracks
    // are offered. " EN " becomes "en" and finds a code such as "en-GB".
    const QString query = searchText.trimmed().toLower();
    // Track equality builds ids; hashed once each, the chosen ones are looked up cheaply.
    const QSet<SubtitleTrack> chosen(selected.cbegin(), selected.cend());
    SubtitleTrackList result;
    for (const SubtitleTrack &track : tracks) {
        if (chosen.contains(track))
            continue;
        if (track.label().toLower().contains(query) || track.code().toLower().contains(query))
            result.append(track);
    }
    return result;
}

int SubtitlePickerViewModel::highlightIndex(const SubtitleTrackList &list,
                                            const std::optional<SubtitleTrack> &highlighted) {
    if (!highlighted)
        return 0;
    // indexOf gives -1 for a track that is not in the list, raised here to 0. An empty list gives
    // 0 too, so callers must check for rows before using the result as an index.
    return int(qMax(qsizetype(0), list.indexOf(*highlighted)));
}

// With rows 64 high, row 5 spans 320 to 384. In a viewport of 200 at offset 100 its bottom is cut
// off, so the target is 384 - 200 = 184; at offset 350 its top is cut off, so the target is 320. A
// row already whole keeps the offset.
qreal SubtitlePickerViewModel::scrollOffsetFor(int index, qreal offset, qreal viewportHeight,
                                               qreal maxOffset) {
    const qreal top = qreal(index) * suggestionRowHeight;
    qreal target = offset;
    if (top < offset)
        target = top;
    else if (top + suggestionRowHeight > offset + viewportHeight)
        target = top + suggestionRowHeight - viewportHeight;
    // The outer limit is 0, so a negative `maxOffset`, from content shorter than the viewport,
    // gives 0.
    return qMax(qreal(0), qMin(qMax(qreal(0), maxOffset), target));
}

bool SubtitlePickerViewModel::overlayWanted() const {
    // Looks at all tracks, not at the matches, so a search that finds nothing does not hide the
    // list.
    return m_open && m_focused && m_loaded && !tracksOf(m_tracks).isEmpty();
}

void SubtitlePickerViewModel::highlight(const SubtitleTrack &track, bool scroll) {
    m_highlighted = track;
    refreshDerived();
    if (!scroll)
        return;
    // Once the frame that shows the highlight (and maybe the list itself) is under way; dropped
    // with the picker.
    const QString id = track.id();
    // Carries the id rather than the row, because the matches may change before the call runs;
    // scrollTarget looks the row up again.
    QMetaObject::invokeMethod(
        this, [this, id] { Q_EMIT scrollRequested(id); }, Qt::QueuedConnection);
}

qreal SubtitlePickerViewModel::scrollTarget(const QString &trackId, qreal offset,
                                            qreal viewportHeight, qreal maxOffset) const {
    const std::optional<SubtitleTrack> track = findById(m_matches->tracks(), trackId);
    if (!track)
        return offset; // no longer offered: nothing to bring into view
    return scrollOffsetFor(int(m_matches->tracks().indexOf(*track)), offset, viewportHeight,
                           maxOffset);
}

void SubtitlePickerViewModel::add(const SubtitleTrack &track) {
    SubtitleTrackList selection = tracksOf(m_selected);
    selection.append(track);
    QStringList ids;
    for (const SubtitleTrack &each : selection)
        ids << each.id();
    // The receiver may delete the picker (the form hides it); nothing of ours runs after that.
    const QPointer<SubtitlePickerViewModel> self(this);
    // The ids are complete before this goes out: a receiver may change the selection during the
    // signal, which rebuilds the matches.
    Q_EMIT selectionEdited(ids);
    if (!self)
        return;
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        Q_EMIT searchTextChanged();
        updateMatches();
    }
    // With no highlight kept, the first of the remaining matches counts as highlighted.
    m_highlighted.reset();
    if (!m_open) {
        m_open = true;
        Q_EMIT openChanged();
    }
    refreshDerived();
    Q_EMIT focusRequested();
    // The focus handler may have deleted the picker as well, so it is tested again.
    if (self)
        syncOverlay();
}

void SubtitlePickerViewModel::setOpen(bool open) {
    if (open != m_open) {
        m_open = open;
        Q_EMIT openChanged();
    }
    // Runs even when `open` stays the same, because focus counts too and focusChanged relies on
    // this call to bring the overlay in line.
    syncOverlay();
}

void SubtitlePickerViewModel::syncOverlay() {
    if (m_overlaySyncPending)
        return;
    // Further requests before the queued call runs are folded into it.
    m_overlaySyncPending = true;
    // Never in the middle of a frame: after the events at hand, and only while this picker
    // exists (a queued call on a deleted object is dropped).
    QMetaObject::invokeMethod(this, &SubtitlePickerViewModel::applyOverlay, Qt::QueuedConnection);
}

void SubtitlePickerViewModel::applyOverlay() {
    // Cleared first, so that a handler of overlayShownChanged can queue another round.
    m_overlaySyncPending = false;
    // Judged now and not when the sync was requested: a list opened and closed again in between
    // causes no signal.
    const bool wanted = overlayWanted();
    if (wanted == m_overlayShown)
        return;
    m_overlayShown = wanted;
    Q_EMIT overlayShownChanged();
}

void SubtitlePickerViewModel::focusChanged(bool focused) {
    if (focused != m_focused) {
        m_focused = focused;
        Q_EMIT focusedChanged();
    }
    // The focus flag changes at once, opening or closing follows from the event loop. Each call
    // carries its own value and they run in order, so a gain followed by a loss ends closed.
    QMetaObject::invokeMethod(
        this, [this, focused] { applyFocus(focused); }, Qt::QueuedConnection);
}

void SubtitlePickerViewModel::applyFocus(bool focused) {
    if (!focused) {
        setOpen(false);
        return;
    }
    setOpen(true);
    Q_EMIT loadRequested();
}

// A tap on a field that already has the focus brings no focus change, so this is what reopens the
// list after Escape.
void SubtitlePickerViewModel::tapped() {
    setOpen(true);
    Q_EMIT loadRequested();
}

void SubtitlePickerViewModel::textEdited(const QString &text) {
    if (text != m_searchText) {
        m_searchText = text;
        Q_EMIT searchTextChanged();
        updateMatches();
    }
    // The old highlight goes with every edit: the index falls back to 0 and the id to empty, so
    // Enter takes the first match.
    m_highlighted.reset();
    refreshDerived();
    setOpen(true);
    Q_EMIT scrollToTopRequested();
}

void SubtitlePickerViewModel::reset() {
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        Q_EMIT searchTextChanged();
        updateMatches();
    }
    m_highlighted.reset();
    refreshDerived();
    setOpen(false);
}

void SubtitlePickerViewModel::hoverRow(int row) {
    const SubtitleTrackList &offered = m_matches->tracks();
    // A row outside the current matches is ignored. No scrolling is asked for, since that would
    // move the rows under the pointer.
    if (row >= 0 && row < offered.size())
        highlight(offered.at(row), false);
}

void SubtitlePickerViewModel::clickRow(int row) {
    const SubtitleTrackList &offered = m_matches->tracks();
    if (row >= 0 && row < offered.size())
        add(offered.at(row));
}

void SubtitlePickerViewModel::removeChip(const QString &trackId) {
    SubtitleTrackList selection = tracksOf(m_selected);
    QStringList ids;
    // An id that is not selected leaves the selection as it was, and it is reported all the same.
    for (const SubtitleTrack &track : selection) {
        if (track.id() != trackId)
            ids << track.id();
    }
    Q_EMIT selectionEdited(ids);
}

void SubtitlePickerViewModel::pressedOutside() {
    // Closes without waiting for the focus to leave; the loss that follows finds the list already
    // closed.
    setOpen(false);
    Q_EMIT focusReleaseRequested();
}

bool SubtitlePickerViewModel::key(int key, int modifiers, bool pressed) {
    if (!pressed)
        return false;
    // Consumed even when the list is closed already.
    if (key == Qt::Key_Escape) {
        setOpen(false);
        return true;
    }
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
        const int step = key == Qt::Key_Down ? 1 : -1;
        // A copy, so that handlers of openChanged cannot change it between the choice of the row
        // and its use.
        const SubtitleTrackList offered = m_matches->tracks();
        // Read before setOpen, which would hide that the list was closed. From a closed list
        // either arrow goes to row 0; in an open one of ten rows, Down on row 9 aims at 10 and is
        // held at 9, and Up on row 0 stays there.
        const int target = m_open ? highlightIndex() + step : 0;
        setOpen(true);
        if (!offered.isEmpty())
            highlight(offered.at(qBound(0, target, int(offered.size()) - 1)), true);
        return true;
    }
    // With the list closed, Enter is left to the field.
    if (!m_open)
        return false;
    // The main Enter key only: the keypad's Enter reports itself as Key_Enter, and a main key
    // never carries the keypad modifier.
    if (key == Qt::Key_Return && !(modifiers & Qt::KeypadModifier)) {
        const SubtitleTrackList offered = m_matches->tracks();
        if (!offered.isEmpty())
            add(offered.at(highlightIndex()));
        // Consumed without a match too, so Enter in an open list does not reach the field.
        return true;
    }
    return false;
}

QVariantMap SubtitlePickerViewModel::placeSuggestions(QQuickItem *field, QQuickItem *head,
                                                      QQuickItem *overlay) const {
    if (!field || !overlay)
        return {};
    // The head's top in the field's coordinates is negative when it lies above: a head starting 40
    // units higher gives -40, so 40 units are kept clear.
    const qreal clearAbove = head ? -field->mapFromItem(head, QPointF(0, 0)).y() : 0;
    // The field's transformation onto the overlay, from where three of its points land.
    const QPointF origin = field->mapToItem(overlay, QPointF(0, 0));
    // Subtracting the origin leaves the axis alone, scale included: at scale 2, with the origin at
    // (10, 20), the point (1, 0) lands on (12, 20) and the axis is (2, 0).
    const QPointF xAxis = field->mapToItem(overlay, QPointF(1, 0)) - origin;
    const QPointF yAxis = field->mapToItem(overlay, QPointF(0, 1)) - origin;
    // QTransform takes the image of the x axis first, then that of the y axis, then the
    // translation.
    const QTransform toOverlay(xAxis.x(), xAxis.y(), yAxis.x(), yAxis.y(), origin.x(), origin.y());
    const std::optional<PopupPlacement> placement =
        buildPopup(toOverlay, field->size(), QRectF(0, 0, overlay->width(), overlay->height()), {},
                   {}, clearAbove);
    if (!placement)
        return {};
    return {
        {u"left"_s, placement->left},           {u"width"_s, placement->width},
        {u"maxHeight"_s, placement->maxHeight}, {u"edge"_s, placement->edge},
        {u"upwards"_s, placement->upwards},
    };
}

} // namespace tessaro
