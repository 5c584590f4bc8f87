/*
 * Checks, row by row, how an output folder path is turned into the label shown for it. Each row
 * pairs a path with its expected label, and one test body feeds the path to outputFolderLabel and
 * portalPathSuffix. Only a well-formed document portal path is shortened to the part after its
 * document id; the rest must come back unchanged, character for character.
 */
#include "screens/workspace/portal_path_presentation.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

class TestPortalPathPresentation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void labels_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("label");
        QTest::addRow("windows default folder") << u"C:\\Users\\ana\\Videos\\YouTube Clips"_s
                                                << u"C:\\Users\\ana\\Videos\\YouTube Clips"_s;
        QTest::addRow("plain folder") << u"/home/ana/Clips"_s << u"/home/ana/Clips"_s;
        QTest::addRow("portal, two pieces")
            << u"/run/user/1000/doc/3f2a91/Videos/Clips"_s << u"Videos/Clips"_s;
        // Trailing slashes do not count as empty pieces and are dropped from the label, while a
        // double slash between two pieces leaves the path unshortened.
        QTest::addRow("portal, trailing slash")
            << u"/run/user/1000/doc/3f2a91/Clips/"_s << u"Clips"_s;
        QTest::addRow("portal, trailing slashes")
            << u"/run/user/1000/doc/3f2a91/Clips///"_s << u"Clips"_s;
        QTest::addRow("nothing after the document id")
            << u"/run/user/1000/doc/3f2a91/"_s << u"/run/user/1000/doc/3f2a91/"_s;
        QTest::addRow("only slashes after the document id")
            << u"/run/user/1000/doc/3f2a91///"_s << u"/run/user/1000/doc/3f2a91///"_s;
        QTest::addRow("empty piece")
            << u"/run/user/1000/doc/3f2a91/a//b"_s << u"/run/user/1000/doc/3f2a91/a//b"_s;
        QTest::addRow("dot-dot piece")
            << u"/run/user/1000/doc/3f2a91/a/../b"_s << u"/run/user/1000/doc/3f2a91/a/../b"_s;
        QTest::addRow("dot piece")
            << u"/run/user/1000/doc/3f2a91/./a"_s << u"/run/user/1000/doc/3f2a91/./a"_s;
        QTest::addRow("user part not digits")
            << u"/run/user/me/doc/3f2a91/a"_s << u"/run/user/me/doc/3f2a91/a"_s;
        QTest::addRow("prefix not at the start") << u"/home/user/run/user/1000/doc/3f2a91/a"_s
                                                 << u"/home/user/run/user/1000/doc/3f2a91/a"_s;
        QTest::addRow("line break inside the rest")
            << u"/run/user/1000/doc/3f2a91/a\nb"_s << u"/run/user/1000/doc/3f2a91/a\nb"_s;
        // The row above has the break inside the rest; here it is the last character, which a
        // pattern whose end anchor also matches before a final newline would let through.
        QTest::addRow("line break at the end")
            << u"/run/user/1000/doc/3f2a91/a\n"_s << u"/run/user/1000/doc/3f2a91/a\n"_s;
    }
    void labels() {
        QFETCH(QString, path);
        QFETCH(QString, label);
        QCOMPARE(outputFolderLabel(path), label);
        // Ties the two functions together: a suffix exists exactly when the label differs from the
        // path.
        QCOMPARE(portalPathSuffix(path).has_value(), label != path);
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestPortalPathPresentation)
#include "test_portal_path_presentation.moc"
