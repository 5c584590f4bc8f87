// What yt-dlp's refusals mean: each sample of what yt-dlp really prints (kept with where it comes
// from in tests/support/fixtures/yt-dlp-failures.json) is read as its kind, every kind but unknown
// has a sentence, and only a failure of a yt-dlp call gets one.
#include "fake_tools.h"
#include "table_translator.h"

#include "services/ytdlp/yt_dlp.h"
#include "services/ytdlp/yt_dlp_trouble.h"
#include "support/failures.h"

#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

class TestYtDlpTrouble : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusalInWhatYtDlpPrinted_data() {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("refusal");
        const QJsonObject samples = test::ytDlpFailureSamples();
        QVERIFY(!samples.isEmpty());
        for (auto it = samples.begin(); it != samples.end(); ++it) {
            const QJsonObject sample = it.value().toObject();
            QTest::addRow("%s", qPrintable(it.key()))
                << sample.value(u"stdout"_s).toString() + sample.value(u"stderr"_s).toString()
                << sample.value(u"refusal"_s).toString();
        }
        // Letter case as other yt-dlp versions and sites print it.
        QTest::addRow("too many requests, lower case")
            << u"ERROR: unable to download video data: too many requests"_s << u"tooManyRequests"_s;
        QTest::addRow("empty") << QString() << u"unknown"_s;
    }

    void refusalInWhatYtDlpPrinted() {
        QFETCH(QString, printed);
        QFETCH(QString, refusal);
        QCOMPARE(name(ytDlpRefusalIn(printed)), refusal);
    }

    // Every kind the table can give has a sentence (unknown has none); a browser without a
    // profile is named.
    void everyKindHasItsSentence() {
        for (int kind = 0; kind <= int(YtDlpRefusal::outOfDate); ++kind) {
            const auto refusal = YtDlpRefusal(kind);
            QCOMPARE(ytDlpAdvice(refusal).has_value(), refusal != YtDlpRefusal::unknown);
            QVERIFY2(name(refusal) != u"unknown"_s || refusal == YtDlpRefusal::unknown,
                     qPrintable(QString::number(kind)));
        }
        const std::optional<QString> firefox =
            ytDlpAdvice(YtDlpRefusalNote{YtDlpRefusal::noBrowserProfile, u"firefox"_s});
        QVERIFY(firefox && firefox->startsWith(u"Firefox has no profile"_s));
    }

    // Only the failure of a yt-dlp call carries a refusal, and an old yt-dlp is suspected only
    // where an update may help: not for a time-out of some other tool.
    void adviceOnlyForYtDlpFailures() {
        const auto limited = std::make_exception_ptr(
            YtDlpFailure(YtDlpCall::download, {YtDlpRefusal::sessionLimit, {}},
                         u"Download failed"_s, u"ERROR: [youtube] x: …"_s));
        QCOMPARE(ytDlpAdvice(limited), ytDlpAdvice(YtDlpRefusal::sessionLimit));
        QVERIFY(!mayBeOutdatedYtDlp(limited));
        const auto outdated = std::make_exception_ptr(YtDlpFailure(
            YtDlpCall::listing, {YtDlpRefusal::outOfDate, {}}, u"yt-dlp failed"_s, u"403"_s));
        QVERIFY(mayBeOutdatedYtDlp(outdated));
        QVERIFY(!mayBeOutdatedYtDlp(
            std::make_exception_ptr(TimeoutFailure(u"timed out"_s, std::chrono::microseconds(1)))));

        const QString printed = u"ERROR: [youtube] dQw4w9WgXcQ: Video unavailable"_s;
        for (const auto &other :
             {std::make_exception_ptr(ToolFailure(u"Encoding failed"_s, {}, printed)),
              std::make_exception_ptr(FormatFailure(printed)), std::exception_ptr()}) {
            QVERIFY(!ytDlpAdvice(other));
            QVERIFY(!ytDlpRefusalOf(other));
            QVERIFY(!mayBeOutdatedYtDlp(other));
        }
        QCOMPARE(adviceFirst(u"Sentence."_s, u"Download failed: x"_s),
                 u"Sentence.\nDownload failed: x"_s);
        QCOMPARE(adviceFirst(std::nullopt, u"Download failed: x"_s), u"Download failed: x"_s);
    }

    // The sentence is made when it is shown, in the user's language of that moment.
    void sentenceInTheUsersLanguage() {
        const QString german = u"Keine Verbindung zu YouTube."_s;
        const auto failure = std::make_exception_ptr(
            YtDlpFailure(YtDlpCall::download, {YtDlpRefusal::noConnection, {}},
                         u"Download failed"_s, u"Failed to resolve 'www.youtube.com'"_s));
        const QString english = ytDlpAdvice(failure).value_or(QString());
        {
            const test::TableTranslator translator({{english, german}});
            QCOMPARE(ytDlpAdvice(failure), german);
        }
        QCOMPARE(ytDlpAdvice(failure), english);
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestYtDlpTrouble)
#include "test_yt_dlp_trouble.moc"
