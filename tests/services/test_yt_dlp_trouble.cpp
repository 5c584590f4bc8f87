// The sentence added to a yt-dlp failure: each sample of what yt-dlp really prints (kept with
// where it comes from in tests/support/fixtures/yt-dlp-failures.json) gives its sentence, unknown
// output none, and only the download's and the listing's failures get one.
#include "fake_tools.h"
#include "table_translator.h"

#include "services/yt_dlp_trouble.h"
#include "support/failures.h"

#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

class TestYtDlpTrouble : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void adviceForWhatYtDlpPrinted_data() {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("advice");
        const QJsonObject samples = test::ytDlpFailureSamples();
        QVERIFY(!samples.isEmpty());
        for (auto it = samples.begin(); it != samples.end(); ++it) {
            const QJsonObject sample = it.value().toObject();
            QTest::addRow("%s", qPrintable(it.key()))
                << sample.value(u"stderr"_s).toString().trimmed()
                << sample.value(u"advice"_s).toString();
        }
        // Letter case as other yt-dlp versions and sites print it.
        QTest::addRow("too many requests, lower case")
            << u"ERROR: unable to download video data: too many requests"_s
            << u"YouTube is limiting requests from your connection; wait a few minutes, then "
               u"retry."_s;
        QTest::addRow("empty") << QString() << QString();
    }

    void adviceForWhatYtDlpPrinted() {
        QFETCH(QString, printed);
        QFETCH(QString, advice);
        QCOMPARE(ytDlpFailureAdvice(printed).value_or(QString()), advice);
    }

    void adviceOnlyForYtDlpFailures_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("advised");
        QTest::addColumn<bool>("rateLimitedDownload");
        QTest::addRow("download") << u"Download failed"_s << true << true;
        QTest::addRow("subtitle listing")
            << u"Unable to load subtitle choices. Retry this video."_s << true << false;
        QTest::addRow("encoding") << u"Encoding failed"_s << false << false;
    }

    void adviceOnlyForYtDlpFailures() {
        QFETCH(QString, label);
        QFETCH(bool, advised);
        QFETCH(bool, rateLimitedDownload);
        const QString printed =
            u"ERROR: [youtube] dQw4w9WgXcQ: Unable to download API page: HTTP Error 429: Too "
            u"Many Requests"_s;
        const auto failure = std::make_exception_ptr(ToolFailure(label, {}, printed));
        QCOMPARE(ytDlpFailureAdvice(failure).has_value(), advised);
        QCOMPARE(isRateLimitedDownload(failure), rateLimitedDownload);
        const QString text = u"Failed: "_s + printed;
        QCOMPARE(withYtDlpFailureAdvice(text, failure),
                 advised ? text + u'\n' + *ytDlpFailureAdvice(printed) : text);
        QVERIFY(!ytDlpFailureAdvice(std::make_exception_ptr(FormatFailure(printed))));
        QVERIFY(!ytDlpFailureAdvice(std::exception_ptr()));
    }

    // The labels and warnings are other parts' texts, said in the language of their moment:
    // the user's, or English from before a switch. The sentence comes in the user's language.
    void recognisedInTheUsersLanguage_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("passWarning");
        QTest::addRow("German") << u"Download fehlgeschlagen"_s
                                << u"Einige manuelle Untertitel konnten nicht heruntergeladen "
                                   u"werden.\nERROR: HTTP Error 403"_s;
        QTest::addRow("English from before the switch")
            << u"Download failed"_s
            << u"Some manual subtitles could not be downloaded; continuing with available "
               u"tracks.\nERROR: HTTP Error 403"_s;
    }
    void recognisedInTheUsersLanguage() {
        QFETCH(QString, label);
        QFETCH(QString, passWarning);
        const QString advice = u"YouTube begrenzt die Anfragen Ihrer Verbindung."_s;
        const test::TableTranslator german({
            {u"Download failed"_s, u"Download fehlgeschlagen"_s},
            {u"Some manual subtitles could not be downloaded; continuing with available "
             u"tracks.\n%1"_s,
             u"Einige manuelle Untertitel konnten nicht heruntergeladen werden.\n%1"_s},
            {u"YouTube is limiting requests from your connection; wait a few minutes, then "
             u"retry."_s,
             advice},
        });
        const auto failure = std::make_exception_ptr(ToolFailure(
            label, {}, u"ERROR: [youtube] dQw4w9WgXcQ: HTTP Error 429: Too Many Requests"_s));
        QVERIFY(isFailedDownload(failure));
        QVERIFY(isRateLimitedDownload(failure));
        QCOMPARE(ytDlpFailureAdvice(failure), advice);
        QVERIFY(isFailedSubtitlePass(passWarning));
        QVERIFY(!isFailedSubtitlePass(u"Einige"_s));
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestYtDlpTrouble)
#include "test_yt_dlp_trouble.moc"
