// The frame previews' tool work against the real ffmpeg: a picture equals ffmpeg's own frame at
// that time, from a local file and from a stream on a loopback server that counts what it sent
// (a seek reads a small part), and the stream address comes from yt-dlp -g with the preview's
// format selector; the form's pictures of a video that is not cached take that path, and a refused
// address reads as the refusal.
#include "controllers/frame_previews.h"
#include "controllers/tool_updates.h"
#include "fake_tools.h"
#include "services/pipeline/frame_grabber.h"
#include "support/error_text.h"
#include "support/failures.h"
#include "test_support.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

using test::runTask;

namespace {

// Mean absolute difference per channel, 0 to 255; -1 when the sizes differ.
double difference(const QImage &a, const QImage &b) {
    if (a.size() != b.size() || a.isNull())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row);
        const uchar *q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i)
            sum += std::abs(int(p[i]) - int(q[i]));
    }
    return double(sum) / (qint64(x.width()) * x.height() * 3);
}

bool runFfmpeg(const QStringList &arguments) {
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s,
                 QStringList{u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-y"_s} + arguments);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        qWarning() << ffmpeg.readAllStandardError();
        return false;
    }
    return true;
}

} // namespace

class TestFrameGrabber : public QObject {
    Q_OBJECT

    test::FakeTools m_fake;
    QTemporaryDir m_served;
    QString m_video;
    QProcess m_server;
    QString m_base;

    QString servedUrl() const { return m_base + u"video.mov"_s; }
    qint64 bytesSent() {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(m_base + u"count/sent"_s)));
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished() && !done.wait(10000))
            return -1;
        const qint64 sent = reply->readAll().toLongLong();
        reply->deleteLater();
        return sent;
    }
    // ffmpeg's own frame at `seconds`, decoded exactly (the seek after the input), scaled alike.
    QImage referenceFrame(double seconds) {
        const QString path = m_served.filePath(u"reference-%1.png"_s.arg(seconds));
        if (!runFfmpeg({u"-i"_s, m_video, u"-ss"_s, QString::number(seconds), u"-frames:v"_s,
                        u"1"_s, u"-vf"_s, u"scale=-2:%1"_s.arg(FrameGrabber::pictureHeight), path}))
            return {};
        return QImage(path);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_fake.isValid());
        QVERIFY(m_served.isValid());
        // 20 seconds with a key frame each second, the index first, as a streaming site serves.
        // Loud uncompressed noise makes it 30 MB: much more than the sockets on both sides hold,
        // so that what the server sent is close to what ffmpeg read.
        m_video = m_served.filePath(u"video.mov"_s);
        QVERIFY(runFfmpeg({u"-f"_s,        u"lavfi"_s,
                           u"-i"_s,        u"testsrc=size=640x360:rate=25:duration=20"_s,
                           u"-f"_s,        u"lavfi"_s,
                           u"-i"_s,        u"anoisesrc=d=20:r=192000"_s,
                           u"-ac"_s,       u"2"_s,
                           u"-c:v"_s,      u"libx264"_s,
                           u"-preset"_s,   u"ultrafast"_s,
                           u"-g"_s,        u"25"_s,
                           u"-pix_fmt"_s,  u"yuv420p"_s,
                           u"-c:a"_s,      u"pcm_s32le"_s,
                           u"-movflags"_s, u"+faststart"_s,
                           m_video}));
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(u"python3"_s, {qEnvironmentVariable("TESSARO_SOURCE_DIR") +
                                          u"/tests/support/release-server.py"_s,
                                      m_served.path()});
        QVERIFY(m_server.waitForReadyRead());
        const int port = m_server.readLine().trimmed().toInt();
        QVERIFY(port > 0);
        m_base = u"http://127.0.0.1:%1/"_s.arg(port);
    }
    void cleanupTestCase() {
        m_server.closeWriteChannel();
        QVERIFY(m_server.waitForFinished());
    }

    void thePictureIsFfmpegsOwnFrame_data() {
        QTest::addColumn<bool>("overHttp");
        QTest::addColumn<double>("seconds");
        QTest::addRow("cached file, between key frames") << false << 7.48;
        QTest::addRow("through the loopback server") << true << 15.0;
    }
    void thePictureIsFfmpegsOwnFrame() {
        QFETCH(bool, overHttp);
        QFETCH(double, seconds);
        FrameGrabber grabber(m_fake.tools(), nullptr);
        const QString picture = m_served.filePath(u"picture.png"_s);
        const qint64 sentBefore = bytesSent();
        const auto made = runTask(grabber.grab(overHttp ? servedUrl() : m_video, seconds, picture));
        QVERIFY2(!made.error, qPrintable(made.error ? errorText(made.error) : QString()));
        const QImage image(picture);
        QCOMPARE(image.height(), FrameGrabber::pictureHeight);
        QCOMPARE(image.width(), 320);
        // The frame itself: the test source's counter and moving parts show which one it is.
        QCOMPARE_LT(difference(image, referenceFrame(seconds)), 2.0);
        QCOMPARE_GT(difference(image, referenceFrame(seconds + 0.2)), 2.0);
        if (overHttp) {
            // The seek read a small part of the video, not all of it.
            const qint64 sent = bytesSent() - sentBefore;
            QCOMPARE_GT(sent, 0);
            QCOMPARE_LT(sent, QFileInfo(m_video).size() / 2);
        }
    }

    void noFrameAfterTheEnd() {
        FrameGrabber grabber(m_fake.tools(), nullptr);
        const auto made = runTask(grabber.grab(m_video, 25.0, m_served.filePath(u"after.png"_s)));
        QVERIFY(made.error);
        try {
            std::rethrow_exception(made.error);
        } catch (const FormatFailure &failure) {
            QCOMPARE(failure.message(), u"The video has no frame at this time."_s);
        }
    }

    // A video with no cached source: the form's picture comes through the stream address that
    // yt-dlp gives, asked once per video; a refused address shows our sentence first.
    void picturesOfAVideoNotCached_data() {
        QTest::addColumn<QJsonObject>("urlAction");
        QTest::addColumn<QString>("failure"); // how the picture's failure begins; empty: none
        QTest::addRow("streamed") << QJsonObject{{u"stdout"_s, QJsonArray{servedUrl()}}}
                                  << QString();
        QTest::addRow("refused")
            << QJsonObject{{u"failure"_s, u"session-limit"_s}}
            << u"YouTube has limited this connection's session for up to an hour"_s;
    }
    void picturesOfAVideoNotCached() {
        QFETCH(QJsonObject, urlAction);
        QFETCH(QString, failure);
        m_fake.setScenario(QJsonObject{{u"url"_s, urlAction}});
        const qsizetype callsBefore = m_fake.calls().size();
        const auto ytDlp = std::make_shared<YtDlp>(m_fake.tools());
        ToolUpdates tools(ytDlp, {}, [] { return false; });
        const QTemporaryDir emptyCache;
        FramePreviews previews(
            [&] {
                return std::make_shared<FrameGrabber>(
                    ytDlp, std::make_shared<SourceCache>(emptyCache.path()));
            },
            &tools);
        previews.setPause(std::chrono::milliseconds(0));
        const QString link = u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s;
        previews.show(FramePreviews::Side::start, link, 3);
        previews.show(FramePreviews::Side::end, link, 12);
        for (FramePicture *picture : {previews.start(), previews.end()}) {
            QTRY_VERIFY_WITH_TIMEOUT(!picture->isBusy() && (!picture->source().isEmpty() ||
                                                            !picture->failure().isEmpty()),
                                     60000);
            if (failure.isEmpty()) {
                QVERIFY2(picture->failure().isEmpty(), qPrintable(picture->failure()));
                QCOMPARE(QImage(picture->source().toLocalFile()).height(),
                         FrameGrabber::pictureHeight);
            } else {
                QVERIFY2(picture->failure().startsWith(failure), qPrintable(picture->failure()));
            }
        }
        if (failure.isEmpty())
            QCOMPARE(m_fake.calls().size() - callsBefore, 1);
        previews.dispose();
    }

    // yt-dlp -g with the small format: the first address it prints (a format of video and audio
    // apart prints two).
    void theStreamAddressComesFromYtDlp() {
        m_fake.setScenario(QJsonObject{
            {u"url"_s, QJsonObject{{u"stdout"_s, QJsonArray{servedUrl(), m_base + u"audio"_s}}}}});
        FrameGrabber grabber(m_fake.tools(), nullptr);
        const auto asked =
            runTask(grabber.streamUrl(u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s));
        QVERIFY(!asked.error);
        QCOMPARE(*asked.value, servedUrl());
        const QStringList call = m_fake.calls().last();
        const QStringList common = m_fake.tools().ytDlpArguments();
        QCOMPARE(call.mid(0, common.size()), common);
        QCOMPARE(call.mid(common.size()),
                 (QStringList{u"--no-playlist"_s, u"--socket-timeout"_s, u"30"_s, u"-f"_s,
                              QString::fromLatin1(previewFormat), u"-g"_s, u"--"_s,
                              u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s}));
        QCOMPARE(m_fake.callKinds().last(), u"url"_s);
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestFrameGrabber)
#include "test_frame_grabber.moc"
