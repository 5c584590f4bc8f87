/*
 * Pins the fixed facts of the domain's small value types: the numbers, names and labels of job
 * statuses, subtitle kinds and video qualities, and how jobs and tracks behave as values. The
 * tables state each fact in full instead of computing it, so changing an enum's order or a word
 * shows up as a failing row. Jobs are made from someRequest, and one test checks that resetting a
 * job clears the outcome of its last run. Another checks that tracks compare, hash and collect in
 * sets by ID alone.
 */
#include "domain/clip_job.h"
#include "domain/subtitle_track.h"
#include "domain/video_quality.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// Calls the constructor directly, so these tests do not rely on ClipRequest::parse. The clip runs
// from 0 to 10 seconds without subtitles.
ClipRequestPtr someRequest() {
    return std::make_shared<const ClipRequest>(
        u"aBc123_-XyZ"_s, u"https://www.youtube.com/watch?v=aBc123_-XyZ"_s, u"/clips"_s, 0, 10,
        false, SubtitleTrackList(), VideoQuality::best);
}

} // namespace

class TestModelRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void jobStatuses_data() {
        QTest::addColumn<ClipJobStatus>("status");
        // Written out because it can't be read off the row's position: waiting is 6, right after
        // failed with 4.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("finished");
        // Queued is neither running nor finished, so one flag is not the opposite of the other.
        QTest::addRow("queued") << ClipJobStatus::queued << 0 << u"queued"_s << u"Queued"_s << false
                                << false;
        QTest::addRow("downloading") << ClipJobStatus::downloading << 1 << u"downloading"_s
                                     << u"Downloading"_s << true << false;
        QTest::addRow("cutting") << ClipJobStatus::cutting << 2 << u"cutting"_s << u"Cutting"_s
                                 << true << false;
        QTest::addRow("completed")
            << ClipJobStatus::completed << 3 << u"completed"_s << u"Completed"_s << false << true;
        QTest::addRow("failed") << ClipJobStatus::failed << 4 << u"failed"_s << u"Failed"_s << false
                                << true;
        // Waiting counts as running, unlike queued, so code that asks isRunning sees a waiting job
        // as under way.
        QTest::addRow("waiting") << ClipJobStatus::waiting << 6 << u"waiting"_s << u"Waiting"_s
                                 << true << false;
    }
    void jobStatuses() {
        QFETCH(ClipJobStatus, status);
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, word);
        QFETCH(bool, running);
        QFETCH(bool, finished);
        QCOMPARE(static_cast<int>(status), index);
        // The fetched variable hides the function of the same name, so the call needs its
        // namespace.
        QCOMPARE(tessaro::name(status), name);
        QCOMPARE(displayWord(status), word);
        QCOMPARE(isRunning(status), running);
        QCOMPARE(isFinished(status), finished);
    }

    void newJobIsQueuedAndEmpty() {
        const ClipJob job(u"1"_s, someRequest());
        QCOMPARE(job.status, ClipJobStatus::queued);
        // A job that has not started has no progress at all, which differs from a progress of 0.0.
        QCOMPARE(job.progress, std::nullopt);
        QCOMPARE(job.error, std::nullopt);
        QCOMPARE(job.warning, std::nullopt);
        QCOMPARE(job.outputPath, std::nullopt);
    }

    void retryClearsTheLastRun_data() {
        QTest::addColumn<ClipJobStatus>("status");
        QTest::addRow("failed") << ClipJobStatus::failed;
        QTest::addRow("completed") << ClipJobStatus::completed;
    }
    void retryClearsTheLastRun() {
        QFETCH(ClipJobStatus, status);
        const ClipRequestPtr request = someRequest();
        ClipJob job(u"7"_s, request);
        job.status = status;
        // Every outcome field is filled, whatever the status, so that one left behind by the reset
        // shows up.
        job.progress = 1.0;
        job.error = u"Download failed"_s;
        job.warning = u"Subtitles skipped"_s;
        job.outputPath = u"/clips/a.mkv"_s;
        job.resetForRetry();
        QCOMPARE(job.status, ClipJobStatus::queued);
        QCOMPARE(job.progress, std::nullopt);
        QCOMPARE(job.error, std::nullopt);
        QCOMPARE(job.warning, std::nullopt);
        QCOMPARE(job.outputPath, std::nullopt);
        // The ID and the request must survive, since they say which job it is and what to run
        // again. The request is compared as a pointer, so it has to be the same object, not an
        // equal copy.
        QCOMPARE(job.id, u"7"_s);
        QCOMPARE(job.request, request);
    }

    void subtitleTracks_data() {
        QTest::addColumn<SubtitleKind>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("label");
        // The ID is the kind's name, a colon and the code: manual with en gives manual:en. The
        // label is the name plus a suffix for the kind, and manual tracks get none.
        QTest::addRow("manual") << SubtitleKind::manual << u"en"_s << u"English"_s << 0
                                << u"manual:en"_s << u"English"_s;
        QTest::addRow("automatic")
            << SubtitleKind::automatic << u"en-orig"_s << u"English (Original)"_s << 1
            << u"automatic:en-orig"_s << u"English (Original) (automatic)"_s;
        QTest::addRow("translated") << SubtitleKind::translated << u"de"_s << u"German"_s << 2
                                    << u"translated:de"_s << u"German (auto translated)"_s;
        // de-DE keeps its upper case in the ID; folding it would give a different key.
        QTest::addRow("code kept as given")
            << SubtitleKind::manual << u"de-DE"_s << u"German (Germany)"_s << 0 << u"manual:de-DE"_s
            << u"German (Germany)"_s;
    }
    void subtitleTracks() {
        QFETCH(SubtitleKind, kind);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, id);
        QFETCH(QString, label);
        const SubtitleTrack track(code, name, kind);
        QCOMPARE(static_cast<int>(track.kind()), index);
        QCOMPARE(track.code(), code);
        QCOMPARE(track.name(), name);
        QCOMPARE(track.id(), id);
        QCOMPARE(track.label(), label);
        QVERIFY(track.id().startsWith(tessaro::name(kind) + u':'));
    }

    void trackIdentityIsTheId() {
        const SubtitleTrack manual(u"en"_s, u"English"_s, SubtitleKind::manual);
        const SubtitleTrack automatic(u"en"_s, u"English"_s, SubtitleKind::automatic);
        const SubtitleTrack renamed(u"en"_s, u"English (US)"_s, SubtitleKind::manual);
        QVERIFY(!(manual == automatic));
        QVERIFY(manual != automatic);
        QVERIFY(manual == renamed);
        // Equal tracks must hash alike under the same seed, here 11, or QSet could store both.
        QCOMPARE(qHash(manual, 11), qHash(renamed, 11));
        const QSet<SubtitleTrack> set{manual, automatic, renamed};
        QCOMPARE(set.size(), 2);
        QVERIFY(set.contains(SubtitleTrack(u"en"_s, u"anything"_s, SubtitleKind::automatic)));
        QVERIFY(!set.contains(SubtitleTrack(u"en"_s, u"English"_s, SubtitleKind::translated)));
    }

    void qualities_data() {
        QTest::addColumn<VideoQuality>("quality");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("height"); // 0 for no cap
        QTest::addRow("best") << VideoQuality::best << 0 << u"best"_s << u"Best available"_s << 0;
        QTest::addRow("p2160") << VideoQuality::p2160 << 1 << u"p2160"_s << u"2160p (4K)"_s << 2160;
        QTest::addRow("p1440") << VideoQuality::p1440 << 2 << u"p1440"_s << u"1440p"_s << 1440;
        QTest::addRow("p1080") << VideoQuality::p1080 << 3 << u"p1080"_s << u"1080p"_s << 1080;
        QTest::addRow("p720") << VideoQuality::p720 << 4 << u"p720"_s << u"720p"_s << 720;
        QTest::addRow("p480") << VideoQuality::p480 << 5 << u"p480"_s << u"480p"_s << 480;
        QTest::addRow("p360") << VideoQuality::p360 << 6 << u"p360"_s << u"360p"_s << 360;
    }
    void qualities() {
        QFETCH(VideoQuality, quality);
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(int, height);
        // The enum number is also the index into allVideoQualities, so the two orders must be
        // changed together.
        QCOMPARE(static_cast<int>(quality), index);
        QCOMPARE(allVideoQualities.at(index), quality); // drop-down order
        QCOMPARE(tessaro::name(quality), name);
        QCOMPARE(tessaro::label(quality), label);
        // The table's 0 becomes an empty optional: best has no cap, while p720 must give 720.
        QCOMPARE(maxHeight(quality), height ? std::optional<int>(height) : std::nullopt);
        QCOMPARE(videoQualityFromName(name), std::optional<VideoQuality>(quality));
    }

    // Names match exactly, without trimming or case folding, and an unknown one gives nullopt
    // instead of falling back to a quality.
    void unknownQualityNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addRow("empty") << QString();
        QTest::addRow("other case") << u"P720"_s;
        QTest::addRow("label instead of name") << u"720p"_s;
        QTest::addRow("padded") << u" p720"_s;
    }
    void unknownQualityNames() {
        QFETCH(QString, name);
        QCOMPARE(videoQualityFromName(name), std::nullopt);
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestModelRecords)
#include "test_model_records.moc"
