// The workspace screen's behaviour over a controller whose pipeline, catalog and store are fakes:
// link auto-fill, the create checks and their order, the folder chooser, start-up and disposal.
#include "controller_fakes.h"
#include "screens/workspace/clip_workspace_view_model.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

using Field = ClipWorkspaceViewModel::Field;

namespace {

const QString videoId = u"dQw4w9WgXcQ"_s;
// Full watch link with the same video id as the short links below. A paste that carries a
// timestamp is rewritten to this form in the link field, so many rows compare against it.
const QString canonical = u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s;
const QString otherCanonical = u"https://www.youtube.com/watch?v=aBc123_-XyZ"_s;
const QString selectLanguages = u"Select subtitle languages or turn Download subs off."_s;
// Ends in a space because the cause is appended directly after it, as in the folderChooser rows.
const QString chooserFailed = u"Could not open the folder chooser. Make sure your desktop file "
                              u"chooser is available, then try again. "_s;

// Builds a hand-made track whose display name is just the code in capitals, so "de" is shown as
// "DE". Two calls with the same code give equal tracks, which the comparisons of whole track lists
// rely on.
SubtitleTrack manual(const QString &code) {
    return SubtitleTrack(code, code.toUpper(), SubtitleKind::manual);
}

// A screen model over the harness's controller; `h` keeps the pointers to the fakes.
struct Workspace {
    // Declared before the model and so destroyed after it. The fakes can still be inspected
    // through it once a test has reset the model.
    ControllerHarness h;
    std::unique_ptr<ClipWorkspaceViewModel> model;
    // Borrowed from the model, which owns the controller. It dangles after model.reset(), so a
    // test that deletes the screen must not go through it afterwards.
    ClipController *controller = nullptr;

    Workspace() {
        // Hands the harness's controller to the model. From here on it is reached through
        // model->controller(), not through h.controller.
        model = std::make_unique<ClipWorkspaceViewModel>(std::move(h.controller));
        controller = model->controller();
    }
    // A form that passes every check but the subtitle ones.
    void fillValidForm() {
        // The link has no timestamp, so filling it in does not touch Start or End. The range is 10
        // to 40 seconds, a 30 second clip. Subtitles are on by default, so a create with this form
        // still has to wait for the subtitle load.
        model->linkInputChanged(Field::UrlField, canonical);
        model->linkInputChanged(Field::StartField, u"0:10"_s);
        model->linkInputChanged(Field::EndField, u"0:40"_s);
        model->outputChanged(u"/tmp/clips"_s);
    }
    // The form error a create with this form ends in, or none.
    std::optional<QString> createOnce() {
        // A create may finish at once or only after the event loop has run, so the wait covers
        // both. On a timeout the text "still creating" is returned in place of a form error, which
        // makes the caller's comparison fail with a readable reason.
        model->createClip();
        if (!QTest::qWaitFor([this] { return !model->isCreating(); }, 20000))
            return u"still creating"_s;
        return model->formError();
    }
    // The catalog's next load, once it has been asked for.
    bool waitForLoad(qsizetype count = 1) {
        // The catalog pointer is checked first because it can still be null here. The count must
        // match exactly: one load too many makes the wait time out just as a missing one does.
        // After a true result, loads[count - 1] can be indexed.
        return QTest::qWaitFor(
            [this, count] { return h.catalog && h.catalog->loads.size() == count; }, 20000);
    }
};

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Every test builds its own Workspace, so no form, job or saved folder carries over
// between tests or rows.
class TestClipWorkspaceViewModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Points Qt's standard locations at separate test directories before any test runs, so that
    // nothing looked up through them lands in the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row gives a field, its old text and the successive texts the field reports, then the
    // three inputs expected at the end. A paste is recognised from the difference between one text
    // and the next, so the rows vary how much is inserted at once.
    void linkAutoFill_data() {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("before"); // set from code first, as the field's old text
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");

        const QString shortLink = u"https://youtu.be/dQw4w9WgXcQ?t=90"_s;
        // Collects every prefix of the link: "h", "ht" and so on up to all 33 characters. Each
        // edit adds a single character, so even the last one, which completes a valid link with a
        // timestamp, is not taken for a paste.
        QStringList typed;
        for (qsizetype n = 1; n <= shortLink.size(); ++n)
            typed << shortLink.left(n);
        QTest::addRow("typed one character at a time fills nothing")
            << Field::UrlField << QString() << typed << shortLink << QString() << QString();
        // The 90 seconds of t=90 become 01:30. A timestamp pasted into the link field goes to
        // Start, while one pasted into Start or End stays in that field.
        QTest::addRow("short link pasted into the link field")
            << Field::UrlField << QString() << QStringList{shortLink} << canonical << u"01:30"_s
            << QString();
        QTest::addRow("the same link pasted into End")
            << Field::EndField << QString() << QStringList{shortLink} << canonical << QString()
            << u"01:30"_s;
        // 3725 is 1 * 3600 + 2 * 60 + 5. From one hour on the text gains an hours part without a
        // leading zero, hence 1:02:05 beside 01:30 for the shorter times.
        QTest::addRow("3725 seconds pasted into Start")
            << Field::StartField << QString()
            << QStringList{u"https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=3725"_s} << canonical
            << u"1:02:05"_s << QString();
        QTest::addRow("a link without a timestamp stays as pasted")
            << Field::UrlField << QString() << QStringList{u"youtu.be/dQw4w9WgXcQ"_s}
            << u"youtu.be/dQw4w9WgXcQ"_s << QString() << QString();
        // The old text ends in "9ab" and the new one in "90". Up to the 9 they agree, so two
        // characters went and only one came in. The result is a complete link with a timestamp,
        // yet one inserted character counts as typing.
        QTest::addRow("two characters replaced by one is no paste")
            << Field::UrlField << u"https://youtu.be/dQw4w9WgXcQ?t=9ab"_s << QStringList{shortLink}
            << shortLink << QString() << QString();
        // The whole of "0:10" gives way to the link, so the inserted part is long enough for a
        // paste. The link moves to the link field and Start receives the time in place of its old
        // text.
        QTest::addRow("a link pasted over a selection")
            << Field::StartField << u"0:10"_s << QStringList{shortLink} << canonical << u"01:30"_s
            << QString();
        // The inserted part alone would be a valid link, but it is the field's full text, "see "
        // included, that gets parsed. That fails, so the field keeps what was pasted.
        QTest::addRow("a link pasted beside other text parses as a whole and fails")
            << Field::UrlField << u"see "_s << QStringList{u"see "_s + shortLink}
            << u"see "_s + shortLink << QString() << QString();
        QTest::addRow("another video pasted into End replaces the link")
            << Field::EndField << QString() << QStringList{u"https://youtu.be/aBc123_-XyZ?t=75"_s}
            << otherCanonical << QString() << u"01:15"_s;
    }
    void linkAutoFill() {
        QFETCH(Field, field);
        QFETCH(QString, before);
        QFETCH(QStringList, edits);
        QFETCH(QString, url);
        QFETCH(QString, start);
        QFETCH(QString, end);
        Workspace w;
        w.model->start();
        // The old text is set from code, so it is not itself judged as a paste. It must come
        // before the spy below, or its own replacement would be counted.
        if (!before.isEmpty())
            w.model->replaceInput(field, before);
        QSignalSpy replaced(w.model.get(), &ClipWorkspaceViewModel::inputReplaced);
        for (const QString &edit : edits)
            w.model->linkInputChanged(field, edit);
        QCOMPARE(w.model->urlInput(), url);
        QCOMPARE(w.model->startInput(), start);
        QCOMPARE(w.model->endInput(), end);
        // Every filled field puts its caret at the end; nothing else is touched from code.
        const bool filled = w.model->input(field) != edits.last();
        // Two replacements per filled paste: the link field gets the full link and one time field
        // gets the timestamp. For a paste into the link field the second one is Start. Text that
        // stays as the user entered it must not be replaced, since that would move the caret.
        QCOMPARE(replaced.size(), filled ? 2 : 0);
        // The link's listener runs for text set from code too.
        if (filled)
            QCOMPARE(w.controller->subtitleVideoId(), YouTubeLink::parse(url).videoId());
    }

    void aPasteAfterReplacingComparesWithTheReplacedText() {
        Workspace w;
        // The fill swaps the pasted text for the longer full link, and the next edit has to be
        // compared with that new text. Measured against the short link, a single typed character
        // would look like a large insertion.
        w.model->linkInputChanged(Field::UrlField, u"https://youtu.be/dQw4w9WgXcQ?t=90"_s);
        QCOMPARE(w.model->urlInput(), canonical);
        // Typing one more character after the filled link is a keystroke, not a paste.
        w.model->linkInputChanged(Field::UrlField, canonical + u"&t=5"_s.left(1));
        QCOMPARE(w.model->startInput(), u"01:30"_s);
        // Three characters, "t=5", arrive at once after the "&", so this is a paste. The full text
        // now parses with a timestamp of 5 seconds, and 00:05 overwrites the 01:30 from the first
        // link.
        w.model->linkInputChanged(Field::UrlField, canonical + u"&t=5"_s);
        QCOMPARE(w.model->startInput(), u"00:05"_s);
    }

    void previewShowsTheDuration_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::addRow("valid") << u"0:10"_s << u"0:40"_s << u"/tmp/clips"_s << u"Duration 00:30"_s;
        // An empty Start counts as the beginning of the video. 1h1m5s is 3665 seconds, so the
        // duration reads 1:01:05.
        QTest::addRow("over an hour")
            << u""_s << u"1h1m5s"_s << u"/tmp/clips"_s << u"Duration 1:01:05"_s;
        QTest::addRow("end before start") << u"0:40"_s << u"0:10"_s << u"/tmp/clips"_s << QString();
        QTest::addRow("no end") << u"0:10"_s << u""_s << u"/tmp/clips"_s << QString();
        // A folder of spaces only counts as no folder, so there is no preview even though link and
        // times are valid.
        QTest::addRow("blank folder") << u"0:10"_s << u"0:40"_s << u"  "_s << QString();
    }
    void previewShowsTheDuration() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        // start() is deliberately not needed here: the preview follows from the four inputs alone.
        Workspace w;
        w.model->linkInputChanged(Field::UrlField, canonical);
        w.model->linkInputChanged(Field::StartField, start);
        w.model->linkInputChanged(Field::EndField, end);
        w.model->outputChanged(folder);
        QCOMPARE(w.model->durationText(), expected);
        // The duration text and the preview come and go together: a form that cannot be turned
        // into a request shows neither.
        QCOMPARE(w.model->preview() != nullptr, !expected.isEmpty());
        // No error shows before create.
        QCOMPARE(w.model->formError(), std::nullopt);
    }

    // Each row breaks one part of the form and names the error for it. Start stays empty
    // throughout, which is allowed. The missing end appears with subtitles on and off to show that
    // the switch does not change which error comes first.
    void formChecksComeBeforeAnySubtitleWork_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("subtitles");
        QTest::addColumn<QString>("error");
        QTest::addRow("no end, subtitles on") << canonical << QString() << u"/tmp/clips"_s << true
                                              << u"Enter an end time for the clip."_s;
        QTest::addRow("no end, subtitles off") << canonical << QString() << u"/tmp/clips"_s << false
                                               << u"Enter an end time for the clip."_s;
        QTest::addRow("no link") << QString() << u"0:40"_s << u"/tmp/clips"_s << true
                                 << u"Enter a valid YouTube video URL."_s;
        QTest::addRow("blank folder")
            << canonical << u"0:40"_s << u"  "_s << true << u"Choose a valid output directory."_s;
    }
    void formChecksComeBeforeAnySubtitleWork() {
        QFETCH(QString, url);
        QFETCH(QString, end);
        QFETCH(QString, folder);
        QFETCH(bool, subtitles);
        QFETCH(QString, error);
        Workspace w;
        w.model->start();
        w.model->linkInputChanged(Field::UrlField, url);
        w.model->linkInputChanged(Field::EndField, end);
        w.model->outputChanged(folder);
        w.model->setIncludeSubtitles(subtitles);
        QCOMPARE(w.createOnce(), error);
        // Either no catalog exists yet or it was never asked for subtitle languages. The calls for
        // a video's details are recorded separately, in videoLoads, and do not count here.
        QVERIFY(!w.h.catalog || w.h.catalog->loads.isEmpty());
        QVERIFY(w.controller->jobs().isEmpty());
        // The inputs stay as typed.
        QCOMPARE(w.model->urlInput(), url);
        QCOMPARE(w.model->endInput(), end);
    }

    // The rows cover what the catalog can answer while a create waits for it. When loadFails is
    // set the tracks are ignored. An empty error means that the clip must be queued with exactly
    // the codes in queuedCodes.
    void subtitleChecksAfterTheLoad_data() {
        QTest::addColumn<bool>("loadFails");
        QTest::addColumn<QList<SubtitleTrack>>("tracks");
        QTest::addColumn<QString>("error"); // empty: queued
        QTest::addColumn<QStringList>("queuedCodes");
        // There are languages to choose from but none is English, so nothing is preselected and
        // the create stops to ask for a choice.
        QTest::addRow("manual tracks without en")
            << false << QList<SubtitleTrack>{manual(u"de"_s), manual(u"fr"_s)} << selectLanguages
            << QStringList();
        QTest::addRow("English preselected")
            << false << QList<SubtitleTrack>{manual(u"de"_s), manual(u"en"_s)} << QString()
            << QStringList{u"en"_s};
        // With nothing to choose from, asking for a choice would block the user for good. The clip
        // is queued with subtitles still on and an empty track list.
        QTest::addRow("no subtitles at all: queued with subtitles and no tracks")
            << false << QList<SubtitleTrack>{} << QString() << QStringList();
        // Automatic tracks are hidden by default, and hidden ones do not count as a choice the
        // user has missed. The English track is not preselected either, so the clip goes ahead as
        // if the list were empty.
        QTest::addRow("only automatic tracks while they are hidden")
            << false
            << QList<SubtitleTrack>{SubtitleTrack(u"en"_s, u"English"_s, SubtitleKind::automatic)}
            << QString() << QStringList();
        // Only the fixed beginning of the message is given. The test compares with startsWith
        // because the cause of the failure follows it.
        QTest::addRow("the load fails")
            << true << QList<SubtitleTrack>{}
            << u"Could not load subtitle languages. Retry or turn Download subs off. "_s
            << QStringList();
    }
    void subtitleChecksAfterTheLoad() {
        QFETCH(bool, loadFails);
        QFETCH(QList<SubtitleTrack>, tracks);
        QFETCH(QString, error);
        QFETCH(QStringList, queuedCodes);
        Workspace w;
        w.model->start();
        w.fillValidForm();
        w.model->createClip();
        // The create stays pending until the fake's load is answered, which leaves room to inspect
        // or change things in between.
        QVERIFY(w.model->isCreating());
        QVERIFY(w.waitForLoad());
        QCOMPARE(w.h.catalog->loads[0].url, canonical);
        if (loadFails)
            w.h.catalog->loads[0].result.reject(FormatFailure(u"no network"_s));
        else
            w.h.catalog->loads[0].result.resolve(tracks);
        QTRY_VERIFY_WITH_TIMEOUT(!w.model->isCreating(), 20000);
        if (error.isEmpty()) {
            QCOMPARE(w.model->formError(), std::nullopt);
            QCOMPARE(w.controller->jobs().size(), 1);
            const ClipRequestPtr request = w.controller->jobs()[0]->request;
            // Subtitles stay switched on in the request even when the list of tracks is empty. The
            // two are separate facts about the clip.
            QVERIFY(request->includeSubtitles());
            QStringList codes;
            for (const SubtitleTrack &track : request->subtitleTracks())
                codes << track.code();
            QCOMPARE(codes, queuedCodes);
        } else {
            QVERIFY2(w.model->formError() && w.model->formError()->startsWith(error),
                     qPrintable(w.model->formError().value_or(u"none"_s)));
            QVERIFY(w.controller->jobs().isEmpty());
            // A second press neither repeats the load nor its failure's cause.
            QVERIFY(w.createOnce()->startsWith(error));
            // The failed load is remembered for this video: the second press reports the same
            // error from it and does not ask the catalog again.
            QCOMPARE(w.h.catalog->loads.size(), 1);
        }
        // The picker now lists what was loaded.
        QCOMPARE(w.controller->subtitlesLoaded(), !loadFails);
    }

    // The first press loads the languages and stops because neither de nor fr is preselected. Once
    // the user has picked fr, the second press finds the list loaded and a track selected, and
    // queues the clip.
    void aChosenLanguageLetsTheSecondPressQueue() {
        Workspace w;
        w.model->start();
        w.fillValidForm();
        w.model->createClip();
        QVERIFY(w.waitForLoad());
        w.h.catalog->loads[0].result.resolve({manual(u"de"_s), manual(u"fr"_s)});
        QTRY_COMPARE_WITH_TIMEOUT(w.model->formError(), std::optional(selectLanguages), 20000);
        w.controller->selectSubtitleTracks({manual(u"fr"_s)});
        QCOMPARE(w.createOnce(), std::nullopt);
        QCOMPARE(w.controller->jobs().size(), 1);
        QCOMPARE(w.controller->jobs()[0]->request->subtitleTracks(),
                 SubtitleTrackList{manual(u"fr"_s)});
        // The form keeps everything for the next clip.
        QCOMPARE(w.model->urlInput(), canonical);
        QCOMPARE(w.model->endInput(), u"0:40"_s);
    }

    void theLinkChangedToAnotherVideoWhileLoading() {
        Workspace w;
        w.model->start();
        w.fillValidForm();
        w.model->createClip();
        QVERIFY(w.waitForLoad());
        w.model->linkInputChanged(Field::UrlField, otherCanonical);
        // The answer belongs to the first video and contains English, which would normally let the
        // clip through. The link now names another video, so the create must end in an error and
        // not queue a clip with the wrong video's subtitles.
        w.h.catalog->loads[0].result.resolve({manual(u"en"_s)});
        QTRY_VERIFY_WITH_TIMEOUT(!w.model->isCreating(), 20000);
        QCOMPARE(w.model->formError(),
                 u"The source changed. Review subtitle languages and submit again."_s);
        QVERIFY(w.controller->jobs().isEmpty());
    }

    void subtitlesTurnedOffWhileWaiting() {
        Workspace w;
        w.model->start();
        w.fillValidForm();
        w.model->createClip();
        QVERIFY(w.waitForLoad());
        // The switch is read again after the wait. If the value from the time of the press were
        // used, the "de" track below would end in the request to select a language.
        w.model->setIncludeSubtitles(false);
        w.h.catalog->loads[0].result.resolve({manual(u"de"_s)}); // no en: nothing preselected
        QTRY_VERIFY_WITH_TIMEOUT(!w.model->isCreating(), 20000);
        QCOMPARE(w.model->formError(), std::nullopt);
        QCOMPARE(w.controller->jobs().size(), 1);
        QVERIFY(!w.controller->jobs()[0]->request->includeSubtitles());
    }

    void aSecondPressWhileWaitingDoesNothing() {
        Workspace w;
        w.model->start();
        w.fillValidForm();
        w.model->createClip();
        QVERIFY(w.waitForLoad());
        w.model->createClip(); // as Enter in the folder field would
        w.model->createClip();
        w.h.catalog->loads[0].result.resolve({manual(u"en"_s)});
        QTRY_VERIFY_WITH_TIMEOUT(!w.model->isCreating(), 20000);
        // Gives the event loop one more turn, so that a second job queued late would still show up
        // in the counts below.
        QTest::qWait(0);
        QCOMPARE(w.controller->jobs().size(), 1);
        QCOMPARE(w.h.catalog->loads.size(), 1);
    }

    void theScreenGoneWhileWaitingQueuesNothing() {
        Workspace w;
        w.model->start();
        w.fillValidForm();
        w.model->createClip();
        QVERIFY(w.waitForLoad());
        // A QPointer turns null when its object is destroyed, which the raw pointer in the
        // Workspace does not do.
        QPointer<ClipController> controller = w.controller;
        w.model.reset();
        QVERIFY(!controller); // the screen took its controller with it
        QVERIFY(w.h.catalog->disposed);
        QVERIFY(w.h.pipeline->disposed);
        // Answers the abandoned load after its screen is gone. The code that was waiting must
        // neither touch the deleted objects nor start a clip.
        w.h.catalog->loads[0].result.resolve({manual(u"en"_s)});
        QTest::qWait(20);
        // The job list went away with the controller, so the pipeline's event log is what can
        // still prove that no run was started.
        QVERIFY2(w.h.pipelineEvents->filter(u"run:"_s).isEmpty(),
                 qPrintable(w.h.pipelineEvents->join(u", "_s)));
    }

    void theButtonSaysAddToQueueWhileAClipIsMade() {
        Workspace w;
        w.model->start();
        w.fillValidForm();
        w.model->setIncludeSubtitles(false);
        QCOMPARE(w.model->createButtonText(), u"Create clip"_s);
        QSignalSpy label(w.model.get(), &ClipWorkspaceViewModel::createButtonTextChanged);
        QCOMPARE(w.createOnce(), std::nullopt);
        // createOnce returns when the clip is queued. The run itself starts a little later, so its
        // arrival is awaited separately.
        QTRY_COMPARE_WITH_TIMEOUT(w.h.pipeline->runs.size(), 1, 20000);
        QCOMPARE(w.model->createButtonText(), u"Add to queue"_s);
        QVERIFY(!label.isEmpty());
        // Pressed again, the new request waits behind the running one.
        w.model->linkInputChanged(Field::EndField, u"0:50"_s);
        QCOMPARE(w.createOnce(), std::nullopt);
        QCOMPARE(w.controller->jobs().size(), 2);
        QCOMPARE(name(w.controller->jobs()[1]->status), u"queued"_s);
        // Clips run one at a time: the second run appears only after the first is complete. The
        // label returns to "Create clip" only when the second is done as well.
        w.h.pipeline->complete(0, u"/tmp/clips/a.mkv"_s);
        QTRY_COMPARE_WITH_TIMEOUT(w.h.pipeline->runs.size(), 2, 20000);
        w.h.pipeline->complete(1, u"/tmp/clips/b.mkv"_s);
        QTRY_COMPARE_WITH_TIMEOUT(w.model->createButtonText(), u"Create clip"_s, 20000);
    }

    // Texts made in C++ are announced again after a change of language, so that the screen reads
    // them in the new one.
    void aLanguageChangeAnnouncesTheTexts() {
        Workspace w;
        QSignalSpy button(w.model.get(), &ClipWorkspaceViewModel::createButtonTextChanged);
        QSignalSpy qualities(w.model.get(), &ClipWorkspaceViewModel::qualityLabelsChanged);
        QSignalSpy missingTools(w.model->setup(), &ToolSetup::missingChanged);
        QEvent languageChange(QEvent::LanguageChange);
        // sendEvent delivers the event before it returns, so the signals can be counted straight
        // away. Exactly one of each is expected, and the model reacts without start() having been
        // called.
        QCoreApplication::sendEvent(QCoreApplication::instance(), &languageChange);
        QCOMPARE(button.size(), 1);
        QCOMPARE(qualities.size(), 1);
        QCOMPARE(missingTools.size(), 1);
    }

    // Changing an input that the error may be about removes the error. The Download subs switch is
    // the one action here that leaves it standing.
    void whatClearsTheFormError_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("clears");
        QTest::addRow("link edit") << u"url"_s << true;
        QTest::addRow("start edit") << u"start"_s << true;
        QTest::addRow("end edit") << u"end"_s << true;
        QTest::addRow("output folder edit") << u"output"_s << true;
        QTest::addRow("quality chosen") << u"quality"_s << true;
        QTest::addRow("auto generated switch") << u"auto"_s << true;
        QTest::addRow("Download subs switch") << u"subs"_s << false;
    }
    void whatClearsTheFormError() {
        QFETCH(QString, action);
        QFETCH(bool, clears);
        Workspace w;
        w.model->start();
        // Start-up fills in the default folder, so link and end time are what is missing. The
        // link's error is the one shown, which means it is checked before the end time.
        QCOMPARE(w.createOnce(), u"Enter a valid YouTube video URL."_s);
        if (action == u"url"_s)
            w.model->linkInputChanged(Field::UrlField, u"h"_s);
        else if (action == u"start"_s)
            w.model->linkInputChanged(Field::StartField, u"1"_s);
        else if (action == u"end"_s)
            w.model->linkInputChanged(Field::EndField, u"1"_s);
        else if (action == u"output"_s)
            w.model->outputChanged(u"/tmp"_s);
        else if (action == u"quality"_s)
            w.model->setQualityIndex(4);
        else if (action == u"auto"_s)
            w.model->setIncludeAutoGeneratedSubtitles(true);
        else
            w.model->setIncludeSubtitles(false);
        QCOMPARE(w.model->formError().has_value(), !clears);
    }

    void qualityAndAutoSwitchReachTheRequestAndController() {
        Workspace w;
        w.fillValidForm();
        QCOMPARE(w.model->qualityLabels(),
                 QStringList({u"Best available"_s, u"2160p (4K)"_s, u"1440p"_s, u"1080p"_s,
                              u"720p"_s, u"480p"_s, u"360p"_s}));
        QCOMPARE(w.model->qualityIndex(), 0);
        // Index 4 counts from "Best available" at 0, then 2160p, 1440p and 1080p, and so is 720p.
        // The preview carries the quality too, and it exists only because the form was filled
        // validly first.
        w.model->setQualityIndex(4);
        QCOMPARE(w.model->quality(), VideoQuality::p720);
        QCOMPARE(w.model->preview()->quality(), VideoQuality::p720);
        w.model->setIncludeAutoGeneratedSubtitles(true);
        QVERIFY(w.controller->includeAutoGeneratedSubtitles());
    }

    void folderChooser_data() {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("error");
        // The error left by a create made before the chooser opens. Cancelling must leave it in
        // place, choosing a folder clears it, and a failure replaces it.
        const QString earlier = u"Enter a valid YouTube video URL."_s;
        QTest::addRow("chosen") << u"chosen"_s << u"/media/clips"_s << QString();
        QTest::addRow("cancelled: nothing changes") << u"cancelled"_s << QString() << earlier;
        QTest::addRow("failed to open")
            << u"failed"_s << QString() << chooserFailed + u"portal not running"_s;
        // An exception from the chooser is reported like an ordinary failure. The expected text
        // holds the exception's full message, "Bad state: " included, although only "no dialog" is
        // passed to it.
        QTest::addRow("failed by throwing")
            << u"threw"_s << QString() << chooserFailed + u"Bad state: no dialog"_s;
    }
    void folderChooser() {
        QFETCH(QString, outcome);
        QFETCH(QString, folder);
        QFETCH(QString, error);
        Workspace w;
        w.model->start();
        const QString before = w.model->outputInput();
        QCOMPARE(w.createOnce(), u"Enter a valid YouTube video URL."_s);
        // Keeps the chooser open until the test resolves it, so that the state during the wait can
        // be checked.
        Pending<bool> opened;
        int calls = 0;
        // The outcome and folder captured here are read after the wait. They live in the lambda,
        // not in the coroutine's frame, which works because the model holding the lambda outlives
        // the wait in this test.
        w.model->setFolderChooser(
            [&opened, &calls, outcome, folder]() -> QCoro::Task<FolderChoice> {
                ++calls;
                const QFuture<bool> closed = opened.future();
                co_await closed;
                if (outcome == u"chosen"_s)
                    co_return FolderChoice{folder, std::nullopt};
                if (outcome == u"failed"_s)
                    co_return FolderChoice{std::nullopt, u"portal not running"_s};
                if (outcome == u"threw"_s)
                    throw StateFailure(u"no dialog"_s);
                // Neither a folder nor an error means that the user cancelled.
                co_return FolderChoice{};
            });
        w.model->chooseDirectory();
        QVERIFY(w.model->isChoosingDirectory());
        w.model->chooseDirectory(); // the button is disabled: a second chooser never opens
        QCOMPARE(calls, 1);
        opened.resolve(true);
        QTRY_VERIFY_WITH_TIMEOUT(!w.model->isChoosingDirectory(), 20000);
        QCOMPARE(w.model->outputInput(), folder.isEmpty() ? before : folder);
        QCOMPARE(w.controller->outputDirectory(), folder.isEmpty() ? before : folder);
        QCOMPARE(w.model->formError().value_or(QString()), error);
        // A chosen folder is saved at once.
        QCOMPARE(w.h.preferences->saves.size(), folder.isEmpty() ? 0 : 1);
    }

    void theScreensDialogAnswersTheDefaultChooser() {
        Workspace w;
        w.model->start();
        QString acceptLabel;
        // Having a receiver for this signal is what makes a dialog available. Without one,
        // chooseDirectory fails, as the next test shows. The request arrives during the call, so
        // the label can be checked right after it.
        connect(w.model.get(), &ClipWorkspaceViewModel::folderChooserRequested, this,
                [&acceptLabel](const QString &label) { acceptLabel = label; });
        w.model->chooseDirectory();
        QCOMPARE(acceptLabel, u"Save clips here"_s);
        QVERIFY(w.model->isChoosingDirectory());
        w.model->folderChosen(u"/srv/clips"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!w.model->isChoosingDirectory(), 20000);
        QCOMPARE(w.model->outputInput(), u"/srv/clips"_s);
    }

    void noDialogToAnswerIsAFailureTheUserSees() {
        Workspace w;
        w.model->start();
        // Nothing is connected to the request signal, so no answer could ever come. The choice
        // must end in a visible error and not leave the screen waiting for ever.
        w.model->chooseDirectory();
        QTRY_VERIFY_WITH_TIMEOUT(!w.model->isChoosingDirectory(), 20000);
        QCOMPARE(w.model->formError(), chooserFailed + u"No folder chooser is available."_s);
    }

    // An edit wakes only what it changed: its field's signal, and the duration's when the
    // duration changed with it.
    void anEditSignalsOnlyWhatItChanged() {
        Workspace w;
        w.fillValidForm();
        QCOMPARE(w.model->durationText(), u"Duration 00:30"_s);
        // The spies are attached after the form has been filled, so they count only the edits
        // below.
        QSignalSpy url(w.model.get(), &ClipWorkspaceViewModel::urlInputChanged);
        QSignalSpy end(w.model.get(), &ClipWorkspaceViewModel::endInputChanged);
        QSignalSpy output(w.model.get(), &ClipWorkspaceViewModel::outputInputChanged);
        QSignalSpy error(w.model.get(), &ClipWorkspaceViewModel::formErrorChanged);
        QSignalSpy duration(w.model.get(), &ClipWorkspaceViewModel::durationTextChanged);
        w.model->linkInputChanged(Field::EndField, u"0:45"_s);
        QCOMPARE(end.size(), 1);
        // The end moves from 40 to 45 seconds with the start at 10, so the duration changes from
        // 00:30 to 00:35 and is announced once.
        QCOMPARE(duration.size(), 1);
        QCOMPARE(w.model->durationText(), u"Duration 00:35"_s);
        // Another text for the same time: the duration stays, and says nothing.
        w.model->linkInputChanged(Field::EndField, u"00:45"_s);
        QCOMPARE(end.size(), 2);
        QCOMPARE(duration.size(), 1);
        QCOMPARE(url.size(), 0);
        QCOMPARE(output.size(), 0);
        QCOMPARE(error.size(), 0);
    }

    // The chooser answers with a folder only after the screen was disposed or deleted: the
    // abandoned wait ends without touching the form, the controller or the stored folder.
    void theScreenGoneWhileTheChooserIsOpen_data() {
        QTest::addColumn<bool>("deleted");
        QTest::addRow("disposed") << false;
        QTest::addRow("deleted") << true;
    }
    void theScreenGoneWhileTheChooserIsOpen() {
        QFETCH(bool, deleted);
        Workspace w;
        w.model->start();
        Pending<bool> closed;
        // Set only after the coroutine has resumed. Waiting for it ensures that the checks below
        // look at the state after the late answer, not before it.
        bool answered = false;
        // The lambda goes with the screen that holds it: what the coroutine uses after its wait is
        // copied into its own frame first.
        w.model->setFolderChooser([&closed, &answered]() -> QCoro::Task<FolderChoice> {
            bool *const answer = &answered;
            const QFuture<bool> done = closed.future();
            co_await done;
            *answer = true;
            co_return FolderChoice{u"/srv/picked"_s, std::nullopt};
        });
        w.model->chooseDirectory();
        QVERIFY(w.model->isChoosingDirectory());
        const QString shown = w.model->outputInput();
        if (deleted)
            w.model.reset();
        else
            w.model->dispose();
        closed.resolve(true);
        QTRY_VERIFY(answered);
        QVERIFY(w.h.preferences->saves.isEmpty());
        // Only a disposed screen can still be read. After the reset both the model and the
        // controller pointer are gone.
        if (!deleted) {
            QCOMPARE(w.model->outputInput(), shown);
            QVERIFY(w.controller->outputDirectory() != u"/srv/picked"_s);
        }
    }

    void startShowsTheDefaultThenTheRememberedFolder() {
        Workspace w;
        QCOMPARE(w.model->outputInput(), QString());
        // The stored folder is set before start(), but loadResult stays open. That holds the
        // restore back long enough to see the default folder first.
        w.h.preferences->stored = u"/remembered"_s;
        w.model->start();
        QCOMPARE(w.model->outputInput(), w.controller->defaultOutputDirectory());
        // The cache's upkeep starts with the screen.
        QVERIFY(w.h.pipeline);
        QTRY_COMPARE_WITH_TIMEOUT(w.h.pipeline->count(u"prune"_s), 1, 20000);
        w.h.preferences->loadResult.resolve(true);
        QTRY_COMPARE_WITH_TIMEOUT(w.model->outputInput(), u"/remembered"_s, 20000);
    }

    void anEditDuringTheRestoreWins() {
        Workspace w;
        w.h.preferences->stored = u"/remembered"_s;
        w.model->start();
        // The edit falls between the start of the restore and its answer. The remembered folder
        // arriving later must not overwrite it.
        w.model->outputChanged(u"/typed"_s);
        w.h.preferences->loadResult.resolve(true);
        QTest::qWait(20);
        // The single save is the user's edit. The restore neither replaces it nor saves anything
        // itself.
        QCOMPARE(w.h.preferences->saves.size(), 1);
        QCOMPARE(w.model->outputInput(), u"/typed"_s);
        QCOMPARE(w.controller->outputDirectory(), u"/typed"_s);
    }

    void theLinkListenerStartsWithTheScreen() {
        Workspace w;
        w.model->linkInputChanged(Field::UrlField, canonical);
        // Before start() the link is kept as text only, and the controller hears nothing of it.
        QCOMPARE(w.controller->subtitleVideoId(), std::nullopt);
        w.model->start();
        w.model->linkInputChanged(Field::UrlField, otherCanonical);
        QCOMPARE(w.controller->subtitleVideoId(), u"aBc123_-XyZ"_s);
    }

    // The video's facts: loaded once per video with the call that also lists its subtitles,
    // kept for the session, a newer link winning; the chapters fill the range; End past the
    // video's end is refused with its length.
    void theVideosFactsOnTheForm() {
        Workspace w;
        w.model->start();
        w.model->setIncludeSubtitles(false);
        w.model->outputChanged(u"/tmp/clips"_s);
        VideoDetails *details = w.model->details();
        // The details are requested by the link edit itself, without a create and with subtitles
        // off.
        w.model->linkInputChanged(Field::UrlField, canonical);
        QVERIFY(details->isLoading());
        QCOMPARE(w.h.catalog->videoLoads.size(), 1);
        QCOMPARE(w.h.catalog->videoLoads[0].url, canonical);

        // Another video meanwhile: its load starts, and the first one's answer counts for nothing
        // on the form (it is kept for later).
        w.model->linkInputChanged(Field::UrlField, otherCanonical);
        QCOMPARE(w.h.catalog->videoLoads.size(), 2);
        // A 600 second video in two chapters that meet at 90 seconds, with its subtitle track in
        // the same answer. It arrives when the link already names the other video.
        w.h.catalog->videoLoads[0].result.resolve(
            VideoMetadata{VideoFacts{u"Talk"_s, 600, {{u"Intro"_s, 0, 90}, {u"Main"_s, 90, 600}}},
                          SubtitleTrackList{manual(u"en"_s)}});
        QTest::qWait(0);
        QVERIFY(!details->isKnown());
        w.h.catalog->videoLoads[1].result.reject(FormatFailure(u"Video unavailable."_s));
        QTRY_COMPARE(
            details->error(),
            std::optional<QString>(u"Could not load the video's details. Video unavailable."_s));
        QVERIFY(!details->isLoading());

        // Back to the first video: its facts at once, without another call.
        w.model->linkInputChanged(Field::UrlField, u"https://youtu.be/dQw4w9WgXcQ"_s);
        QCOMPARE(w.h.catalog->videoLoads.size(), 2);
        QCOMPARE(details->title(), u"Talk"_s);
        QCOMPARE(details->lengthText(), u"10:00"_s);
        QCOMPARE(details->chapterLabels(),
                 (QStringList{u"Intro  00:00\u201301:30"_s, u"Main  01:30\u201310:00"_s}));
        QCOMPARE(details->error(), std::nullopt);

        QCOMPARE(w.model->chapterIndex(), -1);
        // Chapters count from 0, so 1 is "Main" with 90 to 600 seconds. Both times are filled in,
        // and the chapter index then follows from the range and not from the click.
        w.model->chooseChapter(1);
        QCOMPARE(w.model->startInput(), u"01:30"_s);
        QCOMPARE(w.model->endInput(), u"10:00"_s);
        QCOMPARE(w.model->chapterIndex(), 1);
        w.model->linkInputChanged(Field::EndField, u"9:5"_s);
        QCOMPARE(w.model->chapterIndex(), -1);
        // Ranges are compared in seconds: 600 equals 10:00, so the chapter is matched again
        // although the text differs.
        w.model->linkInputChanged(Field::EndField, u"600"_s); // the same range in another form
        QCOMPARE(w.model->chapterIndex(), 1);

        // Nudged within the video, in the form typed.
        QVERIFY(w.model->nudge(Field::EndField, 10));
        QCOMPARE(w.model->endInput(), u"600"_s);
        QVERIFY(w.model->nudge(Field::StartField, -10));
        QCOMPARE(w.model->startInput(), u"01:20"_s);

        // 601 seconds is one past the end and is refused. Exactly 10:00, used further down, is
        // accepted.
        w.model->linkInputChanged(Field::EndField, u"10:01"_s);
        QCOMPARE(w.createOnce(), u"End time exceeds the video duration (10:00)."_s);
        QCOMPARE(w.controller->jobCount(), 0);

        // The subtitle languages come from the same call: no second one.
        w.model->linkInputChanged(Field::EndField, u"10:00"_s);
        w.model->setIncludeSubtitles(true);
        QCOMPARE(w.createOnce(), std::nullopt);
        QCOMPARE(w.controller->jobCount(), 1);
        // The languages arrived with the video's details, so the create finds them at once and
        // English is already preselected. No separate subtitle load is made.
        QCOMPARE(w.h.catalog->loads.size(), 0);
        QCOMPARE(w.controller->jobs().first()->request->subtitleTracks(),
                 SubtitleTrackList{manual(u"en"_s)});
    }

    void disposeStopsTheController() {
        Workspace w;
        w.model->start();
        // Disposing stops the controller but deletes neither it nor the model, so both can still
        // be called. Edits and creates after this point must have no effect on the controller.
        w.model->dispose();
        QVERIFY(w.controller->isDisposed());
        QVERIFY(w.h.pipeline->disposed);
        // Nothing reaches the controller any more.
        w.model->linkInputChanged(Field::UrlField, otherCanonical);
        QCOMPARE(w.controller->subtitleVideoId(), std::nullopt);
        w.model->createClip();
        QVERIFY(!w.model->isCreating());
    }
};

// Supplies main() with an application object, whose event loop the waits above depend on. The
// class is declared in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(TestClipWorkspaceViewModel)
#include "test_clip_workspace_view_model.moc"
