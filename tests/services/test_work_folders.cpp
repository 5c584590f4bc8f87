// What runs that died leave behind (a work folder in the temp folder, a partial clip in an output
// folder) is removed; what a live run uses, in this process or another, is never touched.
#include "entry_holder.h"
#include "services/pipeline/work_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tessaro;

namespace {

void writeFile(const QString &path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data");
}

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

} // namespace

class TestWorkFolders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sweepTakesOnlyDeadRunsFolders() {
        QTemporaryDir temp;
        test::EntryHolder live;
        test::EntryHolder killed;
        const QString liveFolder = live.holdWorkFolder(temp.path());
        const QString killedFolder = killed.holdWorkFolder(temp.path());
        QVERIFY(!liveFolder.isEmpty());
        QVERIFY(!killedFolder.isEmpty());
        writeFile(QDir(killedFolder).filePath(u"source.mp4"_s));
        QVERIFY(killed.crash()); // its lock stays behind, naming a process that is gone
        const workFolders::WorkFolder own = workFolders::create(temp.path());
        const workFolders::WorkFolder listing =
            workFolders::create(temp.path(), workFolders::catalogPrefix());
        // Folders with no lock at all (runs and listings of an older version, or dead ones), and
        // one that is not ours.
        QVERIFY(QDir(temp.path()).mkdir(u"yt-clip-older000"_s));
        QVERIFY(QDir(temp.path()).mkdir(u"tessaro-catalog-older000"_s));
        writeFile(QDir(temp.path()).filePath(u"tessaro-catalog-older000/metadata.info.json"_s));
        QVERIFY(QDir(temp.path()).mkdir(u"unrelated"_s));

        QCOMPARE(workFolders::sweepDead(temp.path()), 3);
        const QString liveName = QFileInfo(liveFolder).fileName();
        const QString ownName = QFileInfo(own.path).fileName();
        const QString listingName = QFileInfo(listing.path).fileName();
        QStringList kept{liveName,    liveName + u".lock"_s,    ownName,       ownName + u".lock"_s,
                         listingName, listingName + u".lock"_s, u"unrelated"_s};
        kept.sort();
        QCOMPARE(entries(temp.path()), kept);

        // Once a run is over, its folder is no longer protected.
        QVERIFY(live.release());
        QCOMPARE(workFolders::sweepDead(temp.path()), 1);
        QVERIFY(!QFileInfo::exists(liveFolder));
        QVERIFY(QFileInfo::exists(own.path));
    }

    void partialClipsOfDeadRunsGo() {
        QTemporaryDir temp;
        QTemporaryDir out;
        test::EntryHolder live;
        test::EntryHolder killed;
        const QString liveRun = QFileInfo(live.holdWorkFolder(temp.path())).fileName();
        const QString killedRun = QFileInfo(killed.holdWorkFolder(temp.path())).fileName();
        QVERIFY(killed.crash());
        const QStringList dead{u".abcdefghijk_0-2.mkv.partial-"_s + killedRun,
                               u".abcdefghijk_0-2.mkv.partial-yt-clip-gone0000"_s};
        const QStringList kept{u".abcdefghijk_0-2.mkv.partial-"_s + liveRun,
                               // Not our pattern: never looked at.
                               u"abcdefghijk_0-2.mkv.partial-yt-clip-gone0000"_s,
                               u".notes.partial-backup"_s, u"abcdefghijk_0-2.mkv"_s};
        for (const QString &name : dead + kept)
            writeFile(QDir(out.path()).filePath(name));

        QCOMPARE(workFolders::sweepDeadPartials(out.path(), temp.path()), 2);
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(entries(out.path()), expected);
    }
};

QTEST_GUILESS_MAIN(TestWorkFolders)
#include "test_work_folders.moc"
