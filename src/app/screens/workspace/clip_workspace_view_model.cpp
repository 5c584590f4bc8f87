/*
 * Holds the clip form's inputs and carries them to the controller as a checked request. Every
 * input change goes through a setter that stores the text, emits its signal and brings the derived
 * values up to date: duration, matching chapter and frame previews. Creating a clip and choosing a
 * folder are coroutines, each with a flag that admits one at a time and a check after each wait
 * that the model still exists and is not disposed. The controller is set once, start() begins the
 * work that needs it, and dispose() ends it.
 */
#include "screens/workspace/clip_workspace_view_model.h"

#include "domain/time_text.h"
#include "domain/video_facts.h"
#include "support/detached_task.h"
#include "support/error_text.h"
#include "support/failures.h"
#include "support/language_change.h"

#include <QCoroFuture>
#include <QDebug>
#include <QDir>
#include <QMetaMethod>
#include <QPointer>
#include <QPromise>

using namespace Qt::StringLiterals;

// The coroutines here await named tasks and futures only: g++ 12 destroys some temporaries of a
// co_await expression twice.

namespace tessaro {

namespace {

// Leading and trailing UTF-16 code units the old and new text share, the trailing run never
// reaching into the leading one: what lies between is what the edit inserted.
qsizetype insertedCount(const QString &before, const QString &after) {
    // For "01:30" changed to "01:45" the prefix is 3 and the suffix 0, so 5 - 3 - 0 = 2 units were
    // inserted. A pure deletion gives 0.
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    // Keeps the two runs from overlapping. From "aa" to "aaa" the prefix is 2 and the limit 0,
    // which gives 1; an unlimited suffix of 2 would give -1.
    const qsizetype limit = std::min(before.size() - prefix, after.size() - prefix);
    qsizetype suffix = 0;
    while (suffix < limit && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return after.size() - prefix - suffix;
}

} // namespace

// One open question to the screen. The promise carries no value and only wakes the waiting
// coroutine, which then reads the answer from choice.
struct ClipWorkspaceViewModel::PendingChoice {
    QPromise<void> answered;
    FolderChoice choice;
};

ClipWorkspaceViewModel::ClipWorkspaceViewModel(QObject *parent) : QObject(parent) {
    // The default chooser asks through a signal; setFolderChooser() can put another in its place.
    m_folderChooser = [this] { return askScreenForFolder(); };
    // The duration is kept as finished text and must be built again in the new language. The
    // button text and quality labels are built on reading, so their signals are enough.
    onLanguageChange(this, [this] {
        refreshDuration();
        Q_EMIT createButtonTextChanged();
        Q_EMIT qualityLabelsChanged();
    });
}

// The delegated constructor runs first, so the default chooser and the language handler are in
// place before the controller arrives.
ClipWorkspaceViewModel::ClipWorkspaceViewModel(std::unique_ptr<ClipController> controller,
                                               QObject *parent)
    : ClipWorkspaceViewModel(parent) {
    m_ownedController = std::move(controller);
    setController(m_ownedController.get());
}

ClipWorkspaceViewModel::~ClipWorkspaceViewModel() {
    dispose();
}

void ClipWorkspaceViewModel::setController(ClipController *controller) {
    // The first controller stays for the model's life; a later one, or null, is ignored. The
    // connections below therefore never need undoing.
    if (m_controller || !controller)
        return;
    m_controller = controller;
    connect(m_controller->queue(), &JobQueue::drainingChanged, this,
            &ClipWorkspaceViewModel::createButtonTextChanged);
    connect(m_controller->details(), &VideoDetails::changed, this,
            &ClipWorkspaceViewModel::updateChapterIndex);
    Q_EMIT controllerChanged();
    Q_EMIT createButtonTextChanged();
}

QString ClipWorkspaceViewModel::input(Field field) const {
    switch (field) {
    case Field::UrlField:
        return m_url;
    case Field::StartField:
        return m_start;
    case Field::EndField:
        return m_end;
    }
    return {};
}

// The position in allVideoQualities is the index in the drop-down, because qualityLabels() walks
// the same array.
int ClipWorkspaceViewModel::qualityIndex() const {
    return int(std::find(allVideoQualities.begin(), allVideoQualities.end(), m_quality) -
               allVideoQualities.begin());
}

QStringList ClipWorkspaceViewModel::qualityLabels() {
    QStringList labels;
    for (const VideoQuality quality : allVideoQualities)
        labels << label(quality);
    return labels;
}

ClipRequestPtr ClipWorkspaceViewModel::parse() const {
    ClipRequest::Fields fields;
    fields.url = m_url;
    fields.start = m_start;
    fields.end = m_end;
    fields.outputDirectory = m_output;
    fields.quality = m_quality;
    fields.includeSubtitles = m_includeSubtitles;
    if (m_controller)
        fields.subtitleTracks = m_controller->selectedSubtitleTracks();
    return ClipRequest::parse(fields);
}

// Adds to parse() the one check that needs the loaded video facts. With a length of 90 an end of
// 90 passes and 91 raises FormatFailure; with no known length the end is not checked here.
ClipRequestPtr ClipWorkspaceViewModel::checkedRequest() const {
    ClipRequestPtr request = parse();
    const VideoDetails *details = m_controller ? m_controller->details() : nullptr;
    // The facts may belong to the video the field held a moment ago.
    if (details && details->facts() && details->videoId() == request->videoId()) {
        const std::optional<qint64> length = details->facts()->lengthSeconds;
        if (length && request->endSeconds() > *length)
            throw FormatFailure(endPastVideoMessage(*length));
    }
    return request;
}

std::optional<qint64> ClipWorkspaceViewModel::timeOf(Field field) const {
    try {
        // Only whether the field reads as a time matters here, not the wording of its error.
        return parseTimeText(input(field), field == Field::StartField ? u"Start"_s : u"End"_s);
    } catch (const FormatFailure &) {
        return std::nullopt;
    }
}

int ClipWorkspaceViewModel::chapterIndex() const {
    return m_chapterIndex;
}

// Runs both when the details change and when an input does, as either can make or break the match.
// If a time does not read or there are no facts, the index is -1, meaning no chapter.
void ClipWorkspaceViewModel::updateChapterIndex() {
    int index = -1;
    const VideoDetails *details = m_controller ? m_controller->details() : nullptr;
    const std::optional<qint64> start = timeOf(Field::StartField);
    const std::optional<qint64> end = timeOf(Field::EndField);
    if (details && details->facts() && start && end)
        index = details->facts()->chapterIndex(*start, *end);
    if (index == m_chapterIndex)
        return;
    m_chapterIndex = index;
    Q_EMIT chapterIndexChanged();
}

int ClipWorkspaceViewModel::nudgeStep(int key, int modifiers) {
    const int direction = key == Qt::Key_Up ? 1 : key == Qt::Key_Down ? -1 : 0;
    // Alt would be a frame, which whole-second times cannot hold; Control is the field's own.
    if (modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return 0;
    // Shift makes the step ten times as large: Shift with Down gives -10. Any key other than Up
    // and Down has direction 0 and so gives 0 here too.
    return modifiers & Qt::ShiftModifier ? direction * 10 : direction;
}

// The result tells whether the field was changed; on false the text and the form error are as
// before.
bool ClipWorkspaceViewModel::nudge(Field field, int deltaSeconds) {
    if (field == Field::UrlField || deltaSeconds == 0 || !isActive())
        return false;
    // Stays empty unless the loaded facts belong to the video now in the link field, so another
    // video's length never limits the move.
    std::optional<qint64> length;
    const VideoDetails *details = m_controller->details();
    const std::optional<YouTubeLink> link = YouTubeLink::tryParse(m_url);
    if (details->facts() && link && details->videoId() == link->videoId())
        length = details->facts()->lengthSeconds;
    const std::optional<QString> moved = nudgeTimeText(input(field), deltaSeconds, length);
    if (!moved)
        return false;
    replaceInput(field, *moved);
    inputChanged();
    return true;
}

void ClipWorkspaceViewModel::updatePreviews() {
    if (!m_started || !isActive())
        return;
    std::optional<qint64> start = timeOf(Field::StartField);
    // A blank Start is the link's own time, or the video's beginning.
    if (m_start.trimmed().isEmpty()) {
        const std::optional<YouTubeLink> link = YouTubeLink::tryParse(m_url);
        // A link carrying 90 seconds gives 90; a link without a time, or text that is no link,
        // gives 0. A Start that is filled in but unreadable stays none.
        start = link ? link->startSeconds().value_or(0) : 0;
    }
    FramePreviews *previews = m_controller->previews();
    previews->show(FramePreviews::Side::start, m_url, start);
    previews->show(FramePreviews::Side::end, m_url, timeOf(Field::EndField));
}

void ClipWorkspaceViewModel::chooseChapter(int index) {
    const VideoDetails *details = isActive() ? m_controller->details() : nullptr;
    if (!details || !details->facts() || index < 0 || index >= details->facts()->chapters.size())
        return;
    // A copy, because each replaceInput() emits signals, and a handler could change the facts
    // before the end time is read.
    const VideoChapter chapter = details->facts()->chapters.at(index);
    replaceInput(Field::StartField, formatTimestamp(chapter.startSeconds));
    replaceInput(Field::EndField, formatTimestamp(chapter.endSeconds));
    inputChanged();
}

// Uses parse() and not checkedRequest(), so the duration can show for a clip that ends past the
// video; that is reported on create.
ClipRequestPtr ClipWorkspaceViewModel::preview() const {
    try {
        return parse();
    } catch (const FormatFailure &) {
        return nullptr; // no error is shown before the user presses create
    }
}

// A start of 60 and an end of 150 show as a length of 90 seconds, "01:30". While the form does not
// parse, the text is empty.
void ClipWorkspaceViewModel::refreshDuration() {
    const ClipRequestPtr request = preview();
    QString text =
        //: Under the time fields: the clip's length in the fields' own form, e.g. "Duration 01:30".
        request ? tr("Duration %1")
                      .arg(formatTimestamp(request->endSeconds() - request->startSeconds()))
                : QString();
    if (text == m_durationText)
        return;
    m_durationText = std::move(text);
    Q_EMIT durationTextChanged();
}

QString ClipWorkspaceViewModel::createButtonText() const {
    return m_controller && m_controller->isDraining() ? tr("Add to queue") : tr("Create clip");
}

void ClipWorkspaceViewModel::start() {
    // A second call must not put the default folder back over an edited one or start the restoring
    // again.
    if (m_started || !isActive())
        return;
    // Until the remembered folder is read, the field shows the default one.
    setOutputInput(m_controller->outputDirectory());
    // From here on the link field's changes reach the subtitle choices.
    m_started = true;
    startDetached(restoreOutputDirectory(), "Restoring the output folder");
    m_controller->initializeCache();
}

void ClipWorkspaceViewModel::dispose() {
    if (m_disposed)
        return;
    // Set before the chooser is answered: the waiting coroutine then resumes to a disposed model
    // and leaves the form alone.
    m_disposed = true;
    // A chooser still open answers nobody.
    answerChooser({});
    if (m_controller)
        m_controller->dispose();
}

QCoro::Task<void> ClipWorkspaceViewModel::restoreOutputDirectory() {
    // The model may be deleted during the wait, so self is tested before any member, m_disposed
    // included.
    const QPointer<ClipWorkspaceViewModel> self(this);
    QCoro::Task<void> restoring = m_controller->restoreOutputDirectory();
    co_await std::move(restoring);
    if (!self || m_disposed)
        co_return;
    // An edit made meanwhile is already the controller's folder, so this leaves it alone.
    setOutputInput(m_controller->outputDirectory());
}

// Changes the field only and does not tell the controller. Callers passing on a user's choice also
// call editOutputDirectory(); the restored folder comes from the controller and must not return to
// it as an edit.
void ClipWorkspaceViewModel::setOutputInput(const QString &text) {
    if (m_output == text)
        return;
    m_output = text;
    Q_EMIT outputInputChanged();
    // The folder is among the fields parse() reads.
    refreshDuration();
}

// The one place where the three text inputs change, by typing or by program. Unchanged text stops
// here, before any signal or lookup.
void ClipWorkspaceViewModel::setInputText(Field field, const QString &text) {
    QString &stored = field == Field::UrlField     ? m_url
                      : field == Field::StartField ? m_start
                                                   : m_end;
    if (stored == text)
        return;
    stored = text;
    switch (field) {
    case Field::UrlField:
        Q_EMIT urlInputChanged();
        break;
    case Field::StartField:
        Q_EMIT startInputChanged();
        break;
    case Field::EndField:
        Q_EMIT endInputChanged();
        break;
    }
    refreshDuration();
    // The details get the new link before updateChapterIndex() asks them for chapters.
    if (field == Field::UrlField && m_started && !m_disposed) {
        m_controller->setSubtitleSource(text);
        m_controller->details()->setSource(text);
    }
    updateChapterIndex();
    updatePreviews();
}

// Takes what the user typed or pasted into any of the three fields. A link carrying 90 seconds,
// pasted into the link field or Start, leaves its plain address in the link field and "01:30" in
// Start; pasted into End, it sets End instead.
void ClipWorkspaceViewModel::linkInputChanged(Field field, const QString &text) {
    const QString before = m_lastInputs.value(field);
    m_lastInputs.insert(field, text);
    setInputText(field, text);
    // Single keystrokes never fill anything: only a paste or a replacement of 2 or more units.
    if (insertedCount(before, text) >= 2) {
        const std::optional<YouTubeLink> link = YouTubeLink::tryParse(text);
        // A link without a time stays as it was pasted. One with a time is replaced by its
        // canonical address, which has no time, since that time now stands in a field of its own.
        if (link && link->startSeconds()) {
            replaceInput(Field::UrlField, link->url());
            replaceInput(field == Field::UrlField ? Field::StartField : field,
                         formatTimestamp(*link->startSeconds()));
        }
    }
    inputChanged();
}

void ClipWorkspaceViewModel::replaceInput(Field field, const QString &text) {
    // Recorded as the last input before any signal goes out. If the field reports the new text
    // back, linkInputChanged() counts 0 inserted units and fills nothing again.
    m_lastInputs.insert(field, text);
    setInputText(field, text);
    Q_EMIT inputReplaced(field);
}

void ClipWorkspaceViewModel::inputChanged() {
    setFormError(std::nullopt);
}

void ClipWorkspaceViewModel::outputChanged(const QString &text) {
    setOutputInput(text);
    if (isActive())
        m_controller->editOutputDirectory(text);
    inputChanged();
}

void ClipWorkspaceViewModel::setIncludeSubtitles(bool include) {
    // The form error stays: turning subtitles off is not an answer to it by itself.
    if (include == m_includeSubtitles)
        return;
    m_includeSubtitles = include;
    Q_EMIT includeSubtitlesChanged();
}

void ClipWorkspaceViewModel::setQuality(VideoQuality quality) {
    if (quality != m_quality) {
        m_quality = quality;
        Q_EMIT qualityIndexChanged();
    }
    // Choosing the same quality again also clears the error, though it emits no quality change.
    setFormError(std::nullopt);
}

void ClipWorkspaceViewModel::setQualityIndex(int index) {
    // An index outside the list is ignored, such as the -1 a combo box has without a selection.
    if (index >= 0 && index < int(allVideoQualities.size()))
        setQuality(allVideoQualities[std::size_t(index)]);
}

void ClipWorkspaceViewModel::setIncludeAutoGeneratedSubtitles(bool include) {
    if (isActive())
        m_controller->setIncludeAutoGeneratedSubtitles(include);
    setFormError(std::nullopt);
}

void ClipWorkspaceViewModel::requestSubtitles(bool retry) {
    if (isActive())
        m_controller->loadSubtitles(m_url, retry);
}

void ClipWorkspaceViewModel::retry(const QString &jobId) {
    if (isActive())
        m_controller->queue()->retryJob(jobId);
}

void ClipWorkspaceViewModel::setFormError(std::optional<QString> error) {
    if (error == m_formError)
        return;
    m_formError = std::move(error);
    Q_EMIT formErrorChanged();
}

void ClipWorkspaceViewModel::setCreating(bool creating) {
    if (creating == m_creating)
        return;
    m_creating = creating;
    Q_EMIT creatingChanged();
}

void ClipWorkspaceViewModel::setChoosingDirectory(bool choosing) {
    if (choosing == m_choosingDirectory)
        return;
    m_choosingDirectory = choosing;
    Q_EMIT choosingDirectoryChanged();
}

void ClipWorkspaceViewModel::createClip() {
    startDetached(create(), "Creating a clip");
}

// Checks the form, loads the subtitle languages if they are wanted, checks again and queues the
// clip. A FormatFailure becomes the form's error; other exceptions go on to whoever holds the
// task.
QCoro::Task<void> ClipWorkspaceViewModel::create() {
    // The button is disabled meanwhile; Enter in the folder field still arrives here.
    if (m_creating || !isActive())
        co_return;
    // Set before the first wait, so a second call finds it and returns.
    setCreating(true);
    const QPointer<ClipWorkspaceViewModel> self(this);
    std::exception_ptr otherFailure;
    try {
        // Kept to notice a change of video during the wait: a subtitle choice made for one video
        // must not go with another.
        const QString startedWith = YouTubeLink::parse(m_url).videoId();
        // Every field is checked before any subtitle work.
        (void)checkedRequest();
        if (m_includeSubtitles) {
            const QFuture<void> loading = m_controller->loadSubtitles(m_url).future();
            co_await loading;
            if (!self || m_disposed)
                co_return;
            // The user may have edited the form meanwhile: read it all again.
            if (YouTubeLink::parse(m_url).videoId() != startedWith) {
                throw FormatFailure(
                    tr("The source changed. Review subtitle languages and submit again."));
            }
            // The switch is read afresh, so turning subtitles off during the wait lets the clip
            // through without them.
            switch (m_includeSubtitles ? m_controller->subtitleProblem()
                                       : ClipController::SubtitleProblem::none) {
            case ClipController::SubtitleProblem::notLoaded:
                throw FormatFailure(m_controller->subtitleError().value_or(
                    tr("Load subtitle languages or turn Download subs off.")));
            case ClipController::SubtitleProblem::noneChosen:
                throw FormatFailure(tr("Select subtitle languages or turn Download subs off."));
            case ClipController::SubtitleProblem::none:
                break;
            }
        }
        // The video's length may have arrived during the wait.
        m_controller->add(checkedRequest());
        setFormError(std::nullopt);
    } catch (const FormatFailure &failure) {
        // The request is not queued; the inputs stay as they are for the user to mend.
        setFormError(failure.message());
    } catch (...) {
        // Held back until the creating flag is cleared below; leaving at once would skip that and
        // keep the form busy.
        otherFailure = std::current_exception();
    }
    if (self && !m_disposed)
        setCreating(false);
    if (otherFailure)
        std::rethrow_exception(otherFailure);
}

void ClipWorkspaceViewModel::setFolderChooser(FolderChooser chooser) {
    m_folderChooser = std::move(chooser);
}

void ClipWorkspaceViewModel::chooseDirectory() {
    startDetached(chooseDirectoryAndWait(), "Choosing a folder");
}

// The folder field, the controller and the form error change only after the answer is in.
QCoro::Task<void> ClipWorkspaceViewModel::chooseDirectoryAndWait() {
    // One chooser at a time; the button is disabled while one is open.
    if (m_choosingDirectory || !isActive())
        co_return;
    setChoosingDirectory(true);
    const QPointer<ClipWorkspaceViewModel> self(this);
    FolderChoice choice;
    try {
        QCoro::Task<FolderChoice> choosing = m_folderChooser();
        choice = co_await std::move(choosing);
    } catch (const std::exception &failure) {
        // A chooser that throws is treated like one that reports a failure, so both reach the same
        // message below.
        choice = FolderChoice{std::nullopt, errorText(failure)};
    }
    if (!self || m_disposed)
        co_return;
    // A choice with neither folder nor failure is a cancel: the folder and any form error stay.
    if (choice.folder) {
        setOutputInput(*choice.folder);
        m_controller->editOutputDirectory(*choice.folder);
        setFormError(std::nullopt);
    } else if (choice.failure) {
        //: %1 is the reason the system gave.
        setFormError(tr("Could not open the folder chooser. Make sure your desktop file chooser "
                        "is available, then try again. %1")
                         .arg(*choice.failure));
    }
    setChoosingDirectory(false);
}

QCoro::Task<FolderChoice> ClipWorkspaceViewModel::askScreenForFolder() {
    // With nobody connected to the signal no answer would ever come, and the wait below would not
    // end.
    if (!isSignalConnected(
            QMetaMethod::fromSignal(&ClipWorkspaceViewModel::folderChooserRequested)))
        co_return FolderChoice{std::nullopt, tr("No folder chooser is available.")};
    // Held by this frame too: the answer may come after the model is gone.
    const auto pending = std::make_shared<PendingChoice>();
    pending->answered.start();
    // The slot is filled and the future taken before the signal goes out, because a connected
    // handler may answer while it is still being emitted.
    m_pendingChoice = pending;
    const QFuture<void> answered = pending->answered.future();
    //: The folder chooser's confirm button.
    Q_EMIT folderChooserRequested(tr("Save clips here"));
    co_await answered;
    co_return pending->choice;
}

void ClipWorkspaceViewModel::answerChooser(FolderChoice choice) {
    // Emptying the slot first makes the first answer the only one: a cancel after a choice, or
    // dispose() later, finds nothing to answer.
    const std::shared_ptr<PendingChoice> pending = std::exchange(m_pendingChoice, nullptr);
    if (!pending)
        return;
    // Stored before finish(), since the coroutine reads it as soon as it resumes.
    pending->choice = std::move(choice);
    pending->answered.finish();
}

void ClipWorkspaceViewModel::folderChosen(const QString &folder) {
    answerChooser(FolderChoice{folder, std::nullopt});
}

void ClipWorkspaceViewModel::folderUrlChosen(const QUrl &folder) {
    folderChosen(QDir::toNativeSeparators(folder.toLocalFile()));
}

void ClipWorkspaceViewModel::folderChoiceCancelled() {
    answerChooser({});
}

void ClipWorkspaceViewModel::folderChooserFailed(const QString &reason) {
    answerChooser(FolderChoice{std::nullopt, reason});
}

} // namespace tessaro
