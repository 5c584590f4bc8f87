/*
 * Checks how subtitle codes typed by a user become tracks of a fixed offer. tracksForCodes()
 * either returns the matching tracks, which are compared by id, or throws a FormatFailure whose
 * message is compared word for word. The offer has English twice, once manual and once automatic,
 * so that preference, duplicates and the list of codes in the message can all be tested with it.
 */
#include "subtitle_codes.h"

#include "support/failures.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// Sorted as the controller offers them: manual, then automatic, then translated.
const SubtitleTrackList offered{
    {u"de"_s, u"German"_s, SubtitleKind::manual},
    {u"en"_s, u"English"_s, SubtitleKind::manual},
    {u"pt-BR"_s, u"Portuguese (Brazil)"_s, SubtitleKind::manual},
    {u"en"_s, u"English"_s, SubtitleKind::automatic},
    {u"fr"_s, u"French"_s, SubtitleKind::translated},
};

} // namespace

class TestSubtitleCodes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void picksTracks_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("ids");
        QTest::addRow("in the order asked")
            << QStringList{u"en"_s, u"de"_s} << QStringList{u"manual:en"_s, u"manual:de"_s};
        // The plain code fits two tracks of the offer, and one is picked.
        QTest::addRow("manual before automatic")
            << QStringList{u"en"_s} << QStringList{u"manual:en"_s};
        // The kind before the colon reaches the automatic track that the plain code passes over.
        QTest::addRow("a kind by id")
            << QStringList{u"automatic:en"_s} << QStringList{u"automatic:en"_s};
        // The id keeps the spelling of the offer, not that of the request.
        QTest::addRow("letter case ignored")
            << QStringList{u"PT-br"_s} << QStringList{u"manual:pt-BR"_s};
        QTest::addRow("only translated") << QStringList{u"fr"_s} << QStringList{u"translated:fr"_s};
        // Both spellings lead to the same track, which must not be embedded twice.
        QTest::addRow("a track picked twice once")
            << QStringList{u"en"_s, u"manual:en"_s} << QStringList{u"manual:en"_s};
        QTest::addRow("nothing asked") << QStringList{} << QStringList{};
    }
    void picksTracks() {
        QFETCH(QStringList, codes);
        QStringList ids;
        for (const SubtitleTrack &track : tracksForCodes(codes, offered))
            ids.append(track.id());
        QTEST(ids, "ids");
    }

    void namesTheMissingCode_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<SubtitleTrackList>("tracks");
        QTest::addColumn<QString>("message");
        // Two codes are missing and the first is named. "en" is listed once although two tracks
        // have it.
        QTest::addRow("codes on offer once each")
            << QStringList{u"en"_s, u"es"_s, u"it"_s} << offered
            << u"No subtitle track has the code \"es\". Codes on offer: de, en, pt-BR, fr."_s;
        QTest::addRow("a region is not the language")
            << QStringList{u"pt"_s} << offered
            << u"No subtitle track has the code \"pt\". Codes on offer: de, en, pt-BR, fr."_s;
        // German is on offer, but as a manual track; a kind that was asked for is not swapped for
        // another.
        QTest::addRow("a kind that is not offered")
            << QStringList{u"automatic:de"_s} << offered
            << u"No subtitle track has the code \"automatic:de\". Codes on offer: de, en, pt-BR, fr."_s;
    }
    void namesTheMissingCode() {
        QFETCH(QStringList, codes);
        QFETCH(SubtitleTrackList, tracks);
        // Returning normally is the error here: QFAIL is reached when nothing was thrown.
        try {
            (void)tracksForCodes(codes, tracks);
            QFAIL("no failure");
        } catch (const FormatFailure &failure) {
            QTEST(failure.message(), "message");
        }
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestSubtitleCodes)
#include "test_subtitle_codes.moc"
