// What the workspace says about missing tools and how it gets them: the sentence, which
// releases serve which tools, and the whole flow against a release server of the test's own.
#include "controllers/tool_setup.h"
#include "services/tool_fetcher.h"
#include "test_support.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;

class TestToolSetup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void missingSentence_data() {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("sentence");
        QTest::addRow("nothing") << QStringList() << QString();
        QTest::addRow("yt-dlp") << QStringList{u"yt-dlp"_s}
                                << u"yt-dlp is missing or not working, so clips cannot be made "
                                   u"yet."_s;
        QTest::addRow("yt-dlp and deno")
            << QStringList{u"yt-dlp"_s, u"deno"_s}
            << u"yt-dlp and Deno are missing or not working, so clips cannot be made yet."_s;
#ifndef Q_OS_WIN
        QTest::addRow("ffmpeg and ffprobe")
            << QStringList{u"ffmpeg"_s, u"ffprobe"_s}
            << u"FFmpeg is missing or not working, so clips cannot be made yet: install ffmpeg "
               u"with your package manager."_s;
        QTest::addRow("everything")
            << QStringList{u"yt-dlp"_s, u"ffmpeg"_s, u"ffprobe"_s, u"deno"_s}
            << u"yt-dlp and Deno are missing or not working, so clips cannot be made yet. "
               u"FFmpeg is missing too: install ffmpeg with your package manager."_s;
#endif
    }
    void missingSentence() {
        QFETCH(QStringList, missing);
        QTEST(ToolSetup::missingSentence(missing), "sentence");
    }

    // Only the releases that hold a missing tool are fetched.
    void releasesForTheMissingOnly() {
        const QList<ToolRelease> table = toolReleases(u"https://mirror.example/"_s);
        const auto labels = [](const QList<ToolRelease> &releases) {
            QStringList result;
            for (const ToolRelease &release : releases)
                result << release.label;
            return result;
        };
        QCOMPARE(labels(ToolSetup::releasesFor({}, table)), QStringList());
        QCOMPARE(labels(ToolSetup::releasesFor({u"deno"_s}, table)), QStringList{u"Deno"_s});
        QCOMPARE(labels(ToolSetup::releasesFor({u"deno"_s, u"yt-dlp"_s}, table)),
                 (QStringList{u"yt-dlp"_s, u"Deno"_s}));
    }

    // A yt-dlp that answers its version but refuses the options every call starts with (an old
    // release) counts as not working; a current one does not.
    void anOldYtDlpCountsAsNotWorking_data() {
        QTest::addColumn<bool>("old");
        QTest::addColumn<QString>("sentence");
        QTest::addRow("old") << true
                             << u"yt-dlp is missing or not working, so clips cannot be made yet."_s;
        QTest::addRow("current") << false << QString();
    }
    void anOldYtDlpCountsAsNotWorking() {
        QFETCH(bool, old);
        QTemporaryDir tools;
        QVERIFY(tools.isValid());
        const auto script = [&](const QString &name, const QByteArray &body) {
            QFile file(tools.filePath(name + u".exe"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n" + body);
            file.close();
            QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
        };
        script(u"yt-dlp"_s,
               old ? "for a; do [ \"$a\" = --no-plugin-dirs ] && { echo 'yt-dlp: error: no such "
                     "option: --no-plugin-dirs' >&2; exit 2; }; done\necho 2023.03.04\n"
                   : "echo 2026.12.01\n");
        script(u"deno"_s, "echo 'deno 2.1.0'\n");
        script(u"ffmpeg"_s, "echo 'ffmpeg version 5.1.6'\n");
        script(u"ffprobe"_s, "echo 'ffprobe version 5.1.6'\n");
        const BundledTools bundled(tools.path());
        ToolSetup setup(bundled, std::make_shared<ToolInventory>(bundled));
        QSignalSpy changed(&setup, &ToolSetup::changed);
        setup.check();
        QTRY_VERIFY(!changed.isEmpty());
        QTEST(setup.missingText(), "sentence");
        QCOMPARE(setup.canGetTools(), old);
    }

    void bytesText_data() {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::addRow("size known") << qint64(3'100'000) << qint64(12'400'000)
                                    << u"3.1 MB of 12.4 MB"_s;
        QTest::addRow("size unknown") << qint64(3'100'000) << qint64(-1) << u"3.1 MB"_s;
        QTest::addRow("nothing yet") << qint64(0) << qint64(12'400'000) << u"0 bytes of 12.4 MB"_s;
    }
    void bytesText() {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QTEST(ToolSetup::bytesText(received, total), "text");
    }
};

QTEST_GUILESS_MAIN(TestToolSetup)
#include "test_tool_setup.moc"
