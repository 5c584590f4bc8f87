/*
 * Drives SourceCache against real folders in a temporary directory and judges it by what is left
 * on disk as well as by what it returns. An entry is a folder named `<video>-<quality>` under
 * `sources`, holding media files and a `complete` marker whose modification time decides the
 * entry's age. Tests plant entries by hand with chosen marker times, run a cache operation to its
 * end through `test::runTask`, then look at the folders again. Where two processes matter,
 * `test::EntryHolder` plays the other one. `init` gives each run a cache path of its own, so an
 * entry or lock left by one run can't affect the next.
 */
#include "entry_holder.h"
#include "services/pipeline/source_cache.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// Creates the file or replaces its content; the parent folder must exist already. A failed check
// here records the failure but returns only from this helper, so the calling test runs on.
void writeFile(const QString &path, const QByteArray &content = "media") {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

void setModified(const QString &path, const QDateTime &time) {
    QFile file(path);
    // ReadWrite rather than WriteOnly, which would truncate the file. The file has to be open for
    // `setFileTime` to work.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Hidden and system items are listed too, so leftovers such as dot files or dangling links show up
// in comparisons. The list is sorted by name, and is empty for a missing folder as well as for an
// empty one.
QStringList entries(const QString &folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QString folderOf(const std::optional<SourceCache::Entry> &entry) {
    return entry ? entry->folder : QString();
}

// The message of a `Failure`, or an empty string when the task had no error. An exception of
// another type isn't caught here and leaves the helper.
template <typename T> QString failureMessage(const test::Outcome<T> &outcome) {
    try {
        if (outcome.error)
            std::rethrow_exception(outcome.error);
    } catch (const Failure &failure) {
        return failure.message();
    }
    return {};
}

} // namespace

class TestSourceCache : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The folder handed to SourceCache; the cache makes `sources` (and `source-locks`) below it.
    QString m_location;
    QString m_root;

    // An entry folder with one media file whose marker was last modified at `markerTime`.
    QString makeEntry(const QString &name, std::optional<QDateTime> markerTime) {
        const QString entry = QDir(m_root).filePath(name);
        QDir().mkpath(entry);
        writeFile(QDir(entry).filePath(u"source.18.mp4"_s));
        // Without a marker time the folder stays an unfinished entry: media but no `complete`. The
        // marker is empty, since only its presence and time are used here.
        if (markerTime) {
            writeFile(QDir(entry).filePath(u"complete"_s), {});
            setModified(QDir(entry).filePath(u"complete"_s), *markerTime);
        }
        return entry;
    }

private Q_SLOTS:
    // Runs before each test and each data row. Only the paths change (`cache-1`, `cache-2`, ...);
    // nothing is created, so a test starts with no cache folder at all. `m_dir` itself is shared,
    // so folders such as `work` persist from one test to the next.
    void init() {
        QVERIFY(m_dir.isValid());
        static int run = 0;
        m_location = QDir(m_dir.path()).filePath(u"cache-%1"_s.arg(++run));
        m_root = QDir(m_location).filePath(u"sources"_s);
    }

    void findOnEmptyCacheCreatesTheRoot() {
        SourceCache cache(m_location);
        auto found = test::runTask(cache.find(u"abcdefghijk"_s, u"p720"_s));
        QVERIFY(!found.error);
        // A miss is a value holding an empty optional, not an error.
        QVERIFY(!found.value->has_value());
        QVERIFY(QFileInfo(m_root).isDir());
    }

    // Freshness ends at exactly 24 hours: an age of 86399 seconds is still fresh, 86400 is not. A
    // marker from the future, as after a clock change, counts as fresh.
    void freshness_data() {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("fresh");
        QTest::addRow("a minute in the future") << qint64(-60) << true;
        QTest::addRow("just written") << qint64(0) << true;
        QTest::addRow("23 hours") << qint64(23 * 3600) << true;
        QTest::addRow("one second short of 24 hours") << qint64(24 * 3600 - 1) << true;
        QTest::addRow("exactly 24 hours") << qint64(24 * 3600) << false;
        QTest::addRow("two days") << qint64(48 * 3600) << false;
    }
    void freshness() {
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, fresh);
        // The age is subtracted from now, so -60 puts the marker one minute ahead. The row one
        // second short of the limit relies on the checks running within that second.
        const QString entry =
            makeEntry(u"abcdefghijk-p720"_s, QDateTime::currentDateTime().addSecs(-ageSeconds));
        SourceCache cache(m_location);
        // Asked before `find`, because `find` deletes a stale entry and there would be no marker
        // left to judge.
        QCOMPARE(SourceCache::isFresh(entry), fresh);

        auto found = test::runTask(cache.find(u"abcdefghijk"_s, u"p720"_s));
        QVERIFY(!found.error);
        QCOMPARE(found.value->has_value(), fresh);
        if (fresh)
            QCOMPARE(folderOf(*found.value), entry);
        // `find` removes what it rejects: a stale entry is gone from the disk, not merely skipped.
        QCOMPARE(QFileInfo::exists(entry), fresh);

        // prune makes the same decision
        makeEntry(u"abcdefghijk-p720"_s, QDateTime::currentDateTime().addSecs(-ageSeconds));
        QVERIFY(test::runTask(cache.prune()).value);
        QCOMPARE(QFileInfo::exists(entry), fresh);
    }

    // Both `find` and `prune` delete an entry without a marker, however new its media is. It is
    // made a second time because `find` has already removed the first.
    void unfinishedEntryIsNeverReturned() {
        const QString entry = makeEntry(u"abcdefghijk-best"_s, std::nullopt);
        SourceCache cache(m_location);
        auto found = test::runTask(cache.find(u"abcdefghijk"_s, u"best"_s));
        QVERIFY(!found.error);
        QVERIFY(!found.value->has_value());
        QVERIFY(!QFileInfo::exists(entry));

        makeEntry(u"abcdefghijk-best"_s, std::nullopt);
        QVERIFY(test::runTask(cache.prune()).value);
        QVERIFY(!QFileInfo::exists(entry));
    }

    void touchRenewsFreshness() {
        const QString entry =
            makeEntry(u"abcdefghijk-p720"_s, QDateTime::currentDateTime().addSecs(-23 * 3600));
        SourceCache cache(m_location);
        // One second of slack on both sides, as file times can be coarser than the clock. The
        // 23-hour-old marker is still fresh by itself, so the test compares the times instead of
        // asking `isFresh`.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QVERIFY(test::runTask(cache.touch(entry)).value);
        const QDateTime modified = QFileInfo(QDir(entry).filePath(u"complete"_s)).lastModified();
        QVERIFY(modified >= before);
        QVERIFY(modified <= QDateTime::currentDateTime().addSecs(1));
    }

    // `touch` renews an existing marker; on an unfinished entry it ends with a
    // `FileSystemFailure`.
    void touchWithoutMarkerFails() {
        const QString entry = makeEntry(u"abcdefghijk-p720"_s, std::nullopt);
        SourceCache cache(m_location);
        auto touched = test::runTask(cache.touch(entry));
        QVERIFY(touched.error);
        QVERIFY_THROWS_EXCEPTION(FileSystemFailure, std::rethrow_exception(touched.error));
    }

    void pruneRemovesStrayItemsButNotLinkTargets() {
        const QString fresh = makeEntry(u"abcdefghijk-p720"_s, QDateTime::currentDateTime());
        writeFile(QDir(m_root).filePath(u"stray.txt"_s));
        // Modified just now, so the stray file is removed for not being an entry and not for its
        // age.
        setModified(QDir(m_root).filePath(u"stray.txt"_s), QDateTime::currentDateTime());
        const QString outside = QDir(m_dir.path()).filePath(u"outside"_s);
        QDir().mkpath(outside);
        writeFile(QDir(outside).filePath(u"keep.txt"_s));
        // The link's name has the shape of an entry name, and it points to a folder outside the
        // cache. `prune` must remove the link itself without following it, or `keep.txt` would be
        // deleted.
        QVERIFY(QFile::link(outside, QDir(m_root).filePath(u"linked-p720"_s)));

        SourceCache cache(m_location);
        QVERIFY(test::runTask(cache.prune()).value);
        QCOMPARE(entries(m_root), QStringList{u"abcdefghijk-p720"_s});
        QVERIFY(QFileInfo::exists(QDir(fresh).filePath(u"complete"_s)));
        QVERIFY(QFileInfo::exists(QDir(outside).filePath(u"keep.txt"_s)));
    }

    void storeReplacesTheOldEntry_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addRow("video and audio") << QStringList{u"source.137.mp4"_s, u"source.140.m4a"_s};
        QTest::addRow("one combined file") << QStringList{u"source.18.mp4"_s};
    }
    // The old entry is fresh and holds `source.18.mp4` and `source.999.webm`; neither may survive
    // beside the new files. In the row with one combined file the name is the same as an old one,
    // so only the content tells them apart: 5 bytes before, 13000 after.
    void storeReplacesTheOldEntry() {
        QFETCH(QStringList, names);
        const QString old = makeEntry(u"abcdefghijk-p720"_s, QDateTime::currentDateTime());
        writeFile(QDir(old).filePath(u"source.999.webm"_s));
        const QString work = QDir(m_dir.path()).filePath(u"work"_s);
        QDir().mkpath(work);
        QStringList files;
        for (const QString &name : names) {
            files << QDir(work).filePath(name);
            // Each file repeats its own name, so a swapped or shortened copy would be noticed.
            writeFile(files.last(), name.toUtf8().repeated(1000));
        }

        SourceCache cache(m_location);
        auto stored = test::runTask(cache.store(u"abcdefghijk"_s, u"p720"_s, files));
        QVERIFY(!stored.error);
        QStringList expected = names;
        expected << u"complete"_s;
        expected.sort();
        QCOMPARE(entries(old), expected);
        for (const QString &name : names) {
            QFile copy(QDir(old).filePath(name));
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), name.toUtf8().repeated(1000));
        }
        // The stored entry has to be usable at once, which also shows that `store` wrote a fresh
        // marker.
        auto found = test::runTask(cache.find(u"abcdefghijk"_s, u"p720"_s));
        QCOMPARE(folderOf(*found.value), old);
    }

    // The first file exists and the second doesn't, so the failure can come after a good copy.
    // Even then no partial entry may remain under the final name.
    void failedStoreLeavesNoEntry() {
        const QString work = QDir(m_dir.path()).filePath(u"work"_s);
        QDir().mkpath(work);
        writeFile(QDir(work).filePath(u"source.137.mp4"_s));
        SourceCache cache(m_location);
        auto stored = test::runTask(cache.store(
            u"abcdefghijk"_s, u"p720"_s,
            {QDir(work).filePath(u"source.137.mp4"_s), QDir(work).filePath(u"missing.m4a"_s)}));
        QVERIFY(stored.error);
        QVERIFY_THROWS_EXCEPTION(FileSystemFailure, std::rethrow_exception(stored.error));
        QVERIFY(!QFileInfo::exists(QDir(m_root).filePath(u"abcdefghijk-p720"_s)));
    }

    void stoppedStoreLeavesNoEntry() {
        const QString work = QDir(m_dir.path()).filePath(u"work"_s);
        QDir().mkpath(work);
        writeFile(QDir(work).filePath(u"source.18.mp4"_s), QByteArray(3 * 262144, 'x'));
        // The flag is already set when the store begins, so the stop doesn't depend on timing. It
        // is shared with the cache through the constructor.
        auto stop = std::make_shared<std::atomic<bool>>(true);
        SourceCache cache(m_location, stop);
        auto stored = test::runTask(
            cache.store(u"abcdefghijk"_s, u"p720"_s, {QDir(work).filePath(u"source.18.mp4"_s)}));
        QCOMPARE(failureMessage(stored), u"Processing was stopped."_s);
        QVERIFY(!QFileInfo::exists(QDir(m_root).filePath(u"abcdefghijk-p720"_s)));
    }

    void qualitiesAreIndependent() {
        const QString best = makeEntry(u"abcdefghijk-best"_s, QDateTime::currentDateTime());
        const QString p720 = makeEntry(u"abcdefghijk-p720"_s, QDateTime::currentDateTime());
        SourceCache cache(m_location);
        // Invalidating takes one entry's folder, so the same video in another quality stays and
        // can still be found.
        QVERIFY(test::runTask(cache.invalidate(p720)).value);
        QVERIFY(!QFileInfo::exists(p720));
        auto found = test::runTask(cache.find(u"abcdefghijk"_s, u"best"_s));
        QCOMPARE(folderOf(*found.value), best);
        // invalidating what is already gone is fine
        QVERIFY(test::runTask(cache.invalidate(p720)).value);
    }

    // `clear` ignores age: the entry is fresh and goes anyway, along with the root. The next
    // `find` makes the root again, so the cache object stays usable.
    void clearRemovesTheRoot() {
        makeEntry(u"abcdefghijk-best"_s, QDateTime::currentDateTime());
        SourceCache cache(m_location);
        QVERIFY(test::runTask(cache.clear()).value);
        QVERIFY(!QFileInfo::exists(m_root));
        auto found = test::runTask(cache.find(u"abcdefghijk"_s, u"best"_s));
        QVERIFY(!found.error);
        QVERIFY(!found.value->has_value());
        QVERIFY(QFileInfo(m_root).isDir());
        QVERIFY(entries(m_root).isEmpty());
    }

    // Another process holds an entry that it is still writing, beside a stale one that nobody
    // holds: the held entry survives every operation until the other process lets it go.
    void entryHeldByAnotherProcess_data() {
        QTest::addColumn<QString>("operation");
        QTest::addRow("find") << u"find"_s;
        QTest::addRow("store") << u"store"_s;
        QTest::addRow("prune") << u"prune"_s;
        QTest::addRow("clear") << u"clear"_s;
    }
    void entryHeldByAnotherProcess() {
        QFETCH(QString, operation);
        // Having no marker, this entry would be deleted by `find`, `prune` or `clear` if nobody
        // held it. Its survival can therefore only come from the hold.
        const QString held = makeEntry(u"abcdefghijk-p720"_s, std::nullopt);
        const QString free =
            makeEntry(u"zyxwvutsrqp-best"_s, QDateTime::currentDateTime().addSecs(-48 * 3600));
        const QString work = QDir(m_dir.path()).filePath(u"work"_s);
        QDir().mkpath(work);
        const QString download = QDir(work).filePath(u"source.22.mp4"_s);
        writeFile(download, "this run's download");

        SourceCache cache(m_location);
        // Brings the operations to one result type. For `find` the value says whether an entry was
        // found, and stays empty if the task failed; an entry it did find is let go when the
        // lambda returns.
        auto apply = [&]() -> test::Outcome<bool> {
            if (operation == u"find"_s) {
                auto found = test::runTask(cache.find(u"abcdefghijk"_s, u"p720"_s));
                return {found.value ? std::optional(found.value->has_value()) : std::nullopt,
                        found.error, found.finished};
            }
            if (operation == u"store"_s)
                return test::runTask(cache.store(u"abcdefghijk"_s, u"p720"_s, {download}));
            return test::runTask(operation == u"prune"_s ? cache.prune() : cache.clear());
        };

        test::EntryHolder other;
        QVERIFY(other.hold(m_location, u"abcdefghijk-p720"_s));
        const auto whileHeld = apply();
        QVERIFY2(!whileHeld.error, qPrintable(failureMessage(whileHeld)));
        // find finds nothing and store stores nothing; prune and clear count as done.
        QCOMPARE(*whileHeld.value, operation == u"prune"_s || operation == u"clear"_s);
        // Still just the original media file: no marker and no download were added to the other
        // process's entry.
        QCOMPARE(entries(held), QStringList{u"source.18.mp4"_s});
        // `find` and `store` deal only with the entry they are asked for and leave the stale one
        // alone; `prune` and `clear` remove it even though its neighbour is held.
        QCOMPARE(QFileInfo::exists(free), operation == u"find"_s || operation == u"store"_s);

        QVERIFY(other.release());
        // The same call again, now with nothing holding the entry: `store` replaces the old media
        // with its download and a marker, and the other operations delete the folder.
        const auto afterwards = apply();
        QVERIFY2(!afterwards.error, qPrintable(failureMessage(afterwards)));
        if (operation == u"store"_s) {
            QCOMPARE(*afterwards.value, true);
            QCOMPARE(entries(held), (QStringList{u"complete"_s, u"source.22.mp4"_s}));
        } else {
            QVERIFY(!QFileInfo::exists(held));
        }
        // Only `clear` takes the root away, and only once no entry in it is held.
        QCOMPARE(QFileInfo::exists(m_root), operation != u"clear"_s);
    }

    // A holder that died without letting go leaves a lock file whose process no longer runs.
    void lockOfAVanishedProcessIsTakenOver() {
        // Two days old, so `prune` will delete it as soon as it can take the lock; the entry's
        // disappearance is the sign that the dead holder's lock was taken over.
        const QString entry =
            makeEntry(u"abcdefghijk-p720"_s, QDateTime::currentDateTime().addSecs(-48 * 3600));
        test::EntryHolder other;
        QVERIFY(other.hold(m_location, u"abcdefghijk-p720"_s));
        QVERIFY(other.crash());
        // Makes sure the crash did leave a lock file behind; otherwise the test would pass without
        // a takeover. Locks lie in `source-locks`, beside `sources`, so they never appear among
        // the entries.
        QVERIFY(!QDir(QDir(m_location).filePath(u"source-locks"_s)).isEmpty());
        SourceCache cache(m_location);
        QVERIFY(test::runTask(cache.prune()).value);
        QVERIFY(!QFileInfo::exists(entry));
    }

    // A run holds what find gave it: another process gets nothing until the run lets it go.
    void foundEntryIsHeldUntilReleased() {
        const QString entry = makeEntry(u"abcdefghijk-p720"_s, QDateTime::currentDateTime());
        SourceCache cache(m_location);
        auto found = test::runTask(cache.find(u"abcdefghijk"_s, u"p720"_s));
        QCOMPARE(folderOf(*found.value), entry);
        {
            test::EntryHolder other;
            QVERIFY(!other.hold(m_location, u"abcdefghijk-p720"_s));
        }
        // Destroying the Entry inside the optional is what releases the hold; `found` itself lives
        // on to the end of the test.
        found.value->reset();
        test::EntryHolder other;
        QVERIFY(other.hold(m_location, u"abcdefghijk-p720"_s));
        QVERIFY(other.release());
    }

    // `prefix` is the sentence that `prune` and `clear` put before the underlying cause. `find`
    // adds none, so its message begins directly with "Creation failed".
    void unusableCacheFolder_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("prefix");
        QTest::addRow("find") << u"find"_s << QString();
        QTest::addRow("prune") << u"prune"_s
                               << u"Could not prune the source cache. Check cache folder access "
                                  "and retry. "_s;
        QTest::addRow("clear") << u"clear"_s
                               << u"Could not clear the source cache. Check cache folder access "
                                  "and retry. "_s;
    }
    void unusableCacheFolder() {
        QFETCH(QString, operation);
        QFETCH(QString, prefix);
        // A regular file where the cache folder should be: no folder can be made below it.
        const QString blocker = QDir(m_dir.path()).filePath(u"blocker"_s);
        writeFile(blocker);
        SourceCache cache(QDir(blocker).filePath(u"cache"_s));
        test::Outcome<bool> outcome;
        // `find` has another result type, so only its error is carried over; the value isn't
        // needed, as each row must fail.
        if (operation == u"find"_s) {
            auto found = test::runTask(cache.find(u"abcdefghijk"_s, u"best"_s));
            outcome.error = found.error;
        } else {
            outcome = test::runTask(operation == u"prune"_s ? cache.prune() : cache.clear());
        }
        QVERIFY(outcome.error);
        try {
            std::rethrow_exception(outcome.error);
        } catch (const FileSystemFailure &failure) {
            QVERIFY2(failure.message().startsWith(prefix + u"Creation failed"_s),
                     qPrintable(failure.message()));
            // The failure also carries the path and the system's own error text, apart from the
            // message.
            QVERIFY(!failure.path().isEmpty());
            QVERIFY(!failure.osError().isEmpty());
        }
    }
};

} // namespace tessaro

// Runs the slots under a QCoreApplication, so no display is needed. The moc include below is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tessaro::TestSourceCache)
#include "test_source_cache.moc"
