/*
 * Runs probeSource over a folder of small made-up files and checks which file it picks for video
 * and for audio, the duration it reports, or the failure it raises. Before each test, init builds
 * fresh fake tools and an empty folder, which make then fills. The test wraps the tools in a
 * PipelineState and lets test::runTask drive the task to an outcome holding a value or an
 * exception. The table covers results and plain messages, while the tests after it rethrow the
 * exception to check its type.
 */
#include "fake_tools.h"
#include "media_checks.h"
#include "test_support.h"

#include "services/pipeline/source_probe.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// How each file of a probed folder is made.
enum class Content { videoOnly, audioOnly, both, empty, damaged, noDuration, text };

} // namespace

class TestSourceProbe : public QObject {
    Q_OBJECT

    std::unique_ptr<test::FakeTools> m_fake;
    QString m_folder;

    // Needs the folder from init. By default a failed QVERIFY leaves just this helper, not the
    // calling test: the failure is recorded, but the caller still goes on to probe.
    void make(const QString &name, Content content) {
        const QString path = QDir(m_folder).filePath(name);
        switch (content) {
        case Content::videoOnly:
            QVERIFY(test::makeMedia(path, {.video = true, .audio = false, .duration = 2}));
            break;
        // The audio lasts 3 seconds against 2 for the video, so the duration check in probe can
        // tell which of the two was reported.
        case Content::audioOnly:
            QVERIFY(test::makeMedia(path, {.video = false, .audio = true, .duration = 3}));
            break;
        case Content::both:
            QVERIFY(test::makeMedia(path, {.video = true, .audio = true, .duration = 2}));
            break;
        // Nothing here removes the duration. The row pairs this content with a .h264 name, and a
        // raw H.264 stream has no container that records its length.
        case Content::noDuration:
            QVERIFY(test::makeMedia(path, {.video = true, .audio = false, .duration = 1}));
            break;
        case Content::damaged:
            QVERIFY(test::makeDamagedMedia(path));
            break;
        case Content::empty:
        case Content::text: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Opening for writing has already created the zero-byte file that Content::empty
            // needs.
            if (content == Content::text)
                file.write("not media at all");
            break;
        }
        }
    }

private Q_SLOTS:
    void init() {
        m_fake = std::make_unique<test::FakeTools>();
        QVERIFY(m_fake->isValid());
        m_folder = QDir(m_fake->rootDirectory()).filePath(u"folder"_s);
        QVERIFY(QDir().mkpath(m_folder));
    }

    void probe_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<Content>>("contents");
        QTest::addColumn<QString>("video"); // expected names, or empty when the probe fails
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("failure");

        const QString noSource = u"No usable source video and audio found. Choose a finished "
                                 "video with audio and an available format at the requested "
                                 "quality."_s;
        QTest::addRow("separate video and audio")
            << QStringList{u"source.137.mp4"_s, u"source.140.m4a"_s}
            << QList<Content>{Content::videoOnly, Content::audioOnly} << u"source.137.mp4"_s
            << u"source.140.m4a"_s << QString();
        QTest::addRow("one combined file")
            << QStringList{u"source.18.mp4"_s} << QList<Content>{Content::both}
            << u"source.18.mp4"_s << u"source.18.mp4"_s << QString();
        QTest::addRow("marker and other files passed over")
            << QStringList{u"source.18.mp4"_s, u"complete"_s, u"captions-manual.en.vtt"_s}
            << QList<Content>{Content::both, Content::empty, Content::text} << u"source.18.mp4"_s
            << u"source.18.mp4"_s << QString();
        // The two finished files succeed by themselves in the first row, so the failure here comes
        // from the .part file alone.
        QTest::addRow("leftover .part beside finished files")
            << QStringList{u"source.137.mp4"_s, u"source.140.m4a"_s, u"source.137.mp4.part"_s}
            << QList<Content>{Content::videoOnly, Content::audioOnly, Content::text} << QString()
            << QString() << u"Source download is incomplete."_s;
        QTest::addRow("download state file")
            << QStringList{u"source.18.mp4"_s, u"source.18.mp4.ytdl"_s}
            << QList<Content>{Content::both, Content::text} << QString() << QString()
            << u"Source download is incomplete."_s;
        QTest::addRow("zero bytes")
            << QStringList{u"source.18.mp4"_s} << QList<Content>{Content::empty} << QString()
            << QString() << u"Source media is empty."_s;
        // The second file would do by itself, as an earlier row shows. One file without a duration
        // still fails the probe and is not passed over.
        QTest::addRow("video without duration")
            << QStringList{u"source.137.h264"_s, u"source.18.mp4"_s}
            << QList<Content>{Content::noDuration, Content::both} << QString() << QString()
            << u"Source media has no usable duration."_s;
        QTest::addRow("empty folder")
            << QStringList{} << QList<Content>{} << QString() << QString() << noSource;
        QTest::addRow("audio only")
            << QStringList{u"source.140.m4a"_s} << QList<Content>{Content::audioOnly} << QString()
            << QString() << noSource;
    }
    void probe() {
        QFETCH(QStringList, names);
        QFETCH(QList<Content>, contents);
        QFETCH(QString, video);
        QFETCH(QString, audio);
        QFETCH(QString, failure);
        // The two lists run in parallel, so a row must give one content per name; a shorter
        // contents list would be read past its end.
        for (qsizetype i = 0; i < names.size(); ++i)
            make(names.at(i), contents.at(i));

        auto state = std::make_shared<PipelineState>(m_fake->tools(), QString());
        auto outcome = test::runTask(probeSource(state, m_folder));
        QVERIFY(outcome.finished);
        // An empty failure text marks a row that must succeed. Its video and audio are bare names,
        // joined to the folder here because the probe returns full paths.
        if (failure.isEmpty()) {
            QVERIFY(!outcome.error);
            QCOMPARE(outcome.value->video, QDir(m_folder).filePath(video));
            QCOMPARE(outcome.value->audio, QDir(m_folder).filePath(audio));
            QVERIFY(outcome.value->duration);
            QVERIFY(qAbs(*outcome.value->duration - 2) < 0.1);
            return;
        }
        // The exception is stored in the outcome, so it has to be rethrown to reach its message.
        // One not derived from Failure escapes the handler and cannot pass unnoticed.
        QVERIFY(outcome.error);
        try {
            std::rethrow_exception(outcome.error);
        } catch (const Failure &caught) {
            QCOMPARE(caught.message(), failure);
        }
    }

    void damagedMedia() {
        make(u"source.93.ts"_s, Content::damaged);
        auto state = std::make_shared<PipelineState>(m_fake->tools(), QString());
        auto outcome = test::runTask(probeSource(state, m_folder));
        QVERIFY(outcome.error);
        try {
            std::rethrow_exception(outcome.error);
        } catch (const FormatFailure &caught) {
            // What follows the bracket is detail that varies, so just the start is compared, and
            // the end must not keep a line break.
            QVERIFY2(caught.message().startsWith(u"Source media is damaged: ["_s),
                     qPrintable(caught.message()));
            QVERIFY(!caught.message().endsWith(u'\n'));
        }
    }

    void unreadableMediaIsAToolFailure() {
        // The file is not empty, so it gets past the zero-byte refusal and fails in the inspecting
        // tool: the label names the step, the message carries the tool's words.
        make(u"source.18.mp4"_s, Content::text);
        auto state = std::make_shared<PipelineState>(m_fake->tools(), QString());
        auto outcome = test::runTask(probeSource(state, m_folder));
        QVERIFY(outcome.error);
        try {
            std::rethrow_exception(outcome.error);
        } catch (const ToolFailure &caught) {
            QCOMPARE(caught.label(), u"Unable to inspect source media"_s);
            QVERIFY(caught.message().contains(u"Invalid data found"_s));
        }
    }

    void stoppedProbeRunsNothing() {
        make(u"source.18.mp4"_s, Content::both);
        auto state = std::make_shared<PipelineState>(m_fake->tools(), QString());
        // Stopping comes before the probe starts, so a file that succeeds in the table must now
        // give a StateFailure.
        state->dispose();
        auto outcome = test::runTask(probeSource(state, m_folder));
        QVERIFY(outcome.error);
        QVERIFY_THROWS_EXCEPTION(StateFailure, std::rethrow_exception(outcome.error));
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestSourceProbe)
#include "test_source_probe.moc"
