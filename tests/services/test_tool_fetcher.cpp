// The release table: the checksums files as the release servers publish them, and a mirror that
// takes the place of the official server.
#include "services/tool_releases.h"

#include <QCryptographicHash>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

QByteArray sha256Hex(const QByteArray &content) {
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

} // namespace

class TestToolFetcher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsChecksums_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("hash"); // empty: none
        const QByteArray a = sha256Hex("a");
        const QByteArray b = sha256Hex("b");
        const QByteArray listed = "  yt-dlp_linux_aarch64\n" + b + "  yt-dlp_linux\n";
        QTest::addRow("one name among others") << a + listed << u"yt-dlp_linux"_s << b;
        QTest::addRow("a name that another one starts with")
            << a + listed << u"yt-dlp_linux_aarch"_s << QByteArray();
        QTest::addRow("binary-mode entry") << a + " *tool.zip\n" << u"tool.zip"_s << a;
        QTest::addRow("CRLF lines") << b + "  other\r\n" + a + "  tool.zip\r\n"
                                    << u"tool.zip"_s << a;
        QTest::addRow("a byte-order mark") << "\xEF\xBB\xBF" + a + "  tool.zip\n"
                                           << u"tool.zip"_s << a;
        QTest::addRow("uppercase hex") << a.toUpper() + "  tool.zip\n" << u"tool.zip"_s << a;
        QTest::addRow("a file of one hash") << a + "\n" << u"anything"_s << a;
        QTest::addRow("a file of one hash, CRLF") << a + "\r\n" << u"anything"_s << a;
        QTest::addRow("name missing") << a + "  other.zip\n" << u"tool.zip"_s << QByteArray();
        QTest::addRow("hash too short") << a.first(63) + "  tool.zip\n"
                                        << u"tool.zip"_s << QByteArray();
        QTest::addRow("hash not hex") << "g" + a.mid(1) + "  tool.zip\n"
                                      << u"tool.zip"_s << QByteArray();
        QTest::addRow("one space") << a + " tool.zip\n" << u"tool.zip"_s << QByteArray();
        QTest::addRow("empty file") << QByteArray() << u"tool.zip"_s << QByteArray();
        const QByteArray fileHash = "\r\nAlgorithm : SHA256\r\nHash      : " + a.toUpper() +
                                    "\r\nPath      : D:\\a\\deno\\target\\release\\tool.zip\r\n";
        QTest::addRow("Get-FileHash list") << fileHash << u"tool.zip"_s << a;
        QTest::addRow("Get-FileHash list of another file")
            << fileHash << u"other.zip"_s << QByteArray();
    }
    void readsChecksums() {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(QByteArray, hash);
        QCOMPARE(checksumFor(file, name).value_or(QByteArray()), hash);
    }

    void aMirrorTakesEveryAddress() {
        const QString mirror = u"https://mirror.example.org/tools"_s;
        const QList<ToolRelease> official = toolReleases(officialReleaseBase());
        qputenv("TESSARO_TOOLS_MIRROR", mirror.toUtf8());
        const QString base = releaseBase();
        const QList<ToolRelease> mirrored = toolReleases();
        qunsetenv("TESSARO_TOOLS_MIRROR");
        QCOMPARE(base, mirror + u'/');
        QCOMPARE(releaseBase(), officialReleaseBase());
        QCOMPARE(mirrored.size(), official.size());
        for (qsizetype i = 0; i < official.size(); ++i) {
            for (const auto &[from, to] :
                 {std::pair(official[i].file, mirrored[i].file),
                  std::pair(official[i].checksums, mirrored[i].checksums)}) {
                QVERIFY(from.toString().startsWith(officialReleaseBase()));
                QCOMPARE(to.toString(), base + from.toString().mid(officialReleaseBase().size()));
            }
        }
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestToolFetcher)
#include "test_tool_fetcher.moc"
