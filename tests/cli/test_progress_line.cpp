/*
 * Compares the exact text that ProgressLine builds for a terminal and for a log. Qt Test runs each
 * function ending in `_data` first, then calls its partner once per row of the table. Drawing a
 * bar and adding a title are static calls, so one input and one expected line make up a row there.
 * logLine() depends on the calls before it, so its rows hold a sequence of steps and the lines
 * that should come out of them.
 */
#include "progress_line.h"

#include "table_translator.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace tessaro {

using Step = std::pair<ClipJobStatus, std::optional<double>>;

class TestProgressLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The status is stored as an int and cast back in render(). The expected lines are for a bar
    // of 10 cells.
    void render_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<double>>("progress");
        QTest::addColumn<QString>("line");
        // Without a fraction the bar has dots, and five spaces stand where " 100%" would, so the
        // line is as long as the others.
        QTest::addRow("indeterminate") << int(ClipJobStatus::downloading) << std::optional<double>()
                                       << u"Downloading [..........]     "_s;
        QTest::addRow("start") << int(ClipJobStatus::cutting) << std::optional<double>(0.0)
                               << u"Cutting     [----------]   0%"_s;
        // Both figures round down: 0.999 fills 9 of 10 cells and gives 99%, so an unfinished step
        // never reads 100%.
        QTest::addRow("rounds down") << int(ClipJobStatus::cutting) << std::optional<double>(0.999)
                                     << u"Cutting     [#########-]  99%"_s;
        QTest::addRow("half") << int(ClipJobStatus::downloading) << std::optional<double>(0.5)
                              << u"Downloading [#####-----]  50%"_s;
        QTest::addRow("done") << int(ClipJobStatus::completed) << std::optional<double>(1.0)
                              << u"Completed   [##########] 100%"_s;
        QTest::addRow("beyond the end") << int(ClipJobStatus::cutting) << std::optional<double>(1.7)
                                        << u"Cutting     [##########] 100%"_s;
        // NaN compares false with any bound, so it has to end up as 0% by a rule of its own.
        QTest::addRow("not a number")
            << int(ClipJobStatus::cutting)
            << std::optional<double>(std::numeric_limits<double>::quiet_NaN())
            << u"Cutting     [----------]   0%"_s;
    }
    void render() {
        QFETCH(int, status);
        QFETCH(std::optional<double>, progress);
        QTEST(ProgressLine::render(ClipJobStatus(status), progress, 10), "line");
    }

    // Redrawing in place relies on every line covering the one before, in any language.
    void everyLineHasTheSameWidth_data() {
        QTest::addColumn<QString>("waiting");
        QTest::addRow("English") << QString();
        QTest::addRow("a longer word") << u"Wartet auf Freigabe"_s;
    }
    // The queued line gives the width that the other statuses must match, with and without a
    // fraction.
    void everyLineHasTheSameWidth() {
        QFETCH(QString, waiting);
        const test::TableTranslator translator({{u"Waiting"_s, waiting}});
        const qsizetype width = ProgressLine::render(ClipJobStatus::queued, std::nullopt).size();
        // Shows that the translation is really in use. The longer word has 19 characters against
        // 11 in "Downloading", so it sets the column and the bracket follows after one space.
        QVERIFY(ProgressLine::render(ClipJobStatus::waiting, 0.5)
                    .startsWith(waiting.isEmpty() ? u"Waiting "_s : waiting + u" ["_s));
        for (const ClipJobStatus status :
             {ClipJobStatus::downloading, ClipJobStatus::cutting, ClipJobStatus::completed,
              ClipJobStatus::failed, ClipJobStatus::waiting}) {
            QCOMPARE(ProgressLine::render(status, std::nullopt).size(), width);
            QCOMPARE(ProgressLine::render(status, 0.42).size(), width);
        }
    }

    // The room is 10 UTF-16 units. A missing title and an empty one both leave the line without
    // trailing spaces.
    void titleFollowsTheLine_data() {
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<QString>("line");
        QTest::addRow("unknown") << std::optional<QString>() << u"Cutting"_s;
        QTest::addRow("empty") << std::optional<QString>(u""_s) << u"Cutting"_s;
        QTest::addRow("short") << std::optional<QString>(u"Ein Lied"_s) << u"Cutting  Ein Lied"_s;
        // Twelve letters do not fit in 10 units, so nine stay and the ellipsis takes the tenth.
        QTest::addRow("cut") << std::optional<QString>(u"abcdefghijkl"_s)
                             << u"Cutting  abcdefghi…"_s;
        // 😀 is two UTF-16 units: the cut never splits it.
        QTest::addRow("cut before a pair") << std::optional<QString>(u"abcdefgh😀xyz"_s)
                                           << u"Cutting  abcdefgh…"_s;
        // Ten letters in a room of 10 stay whole; a cut made one unit too early would show here.
        QTest::addRow("exactly the room") << std::optional<QString>(u"abcdefghij"_s)
                                          << u"Cutting  abcdefghij"_s;
    }
    void titleFollowsTheLine() {
        QFETCH(std::optional<QString>, title);
        QTEST(ProgressLine::withTitle(u"Cutting"_s, title, 10), "line");
    }

    void logLines_data() {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QStringList>("lines");
        const auto d = ClipJobStatus::downloading;
        const auto c = ClipJobStatus::cutting;
        const std::optional<double> none;
        QTest::addRow("a status once")
            << QList<Step>{{ClipJobStatus::queued, none}, {d, none}, {d, none}}
            << QStringList{u"Queued"_s, u"Downloading"_s};
        // The first known fraction is printed, then one line per new ten: 0.09 is still in the ten
        // of 0.01, and 0.35 prints as 35%, not as 30%.
        QTest::addRow("whole tens only")
            << QList<Step>{{d, none}, {d, 0.01}, {d, 0.09}, {d, 0.10}, {d, 0.15}, {d, 0.35}}
            << QStringList{u"Downloading"_s, u"Downloading 1%"_s, u"Downloading 10%"_s,
                           u"Downloading 35%"_s};
        // A fraction that falls back, here from 100% to 2%, is printed and starts the count anew.
        QTest::addRow("second format runs up again")
            << QList<Step>{{d, 0.95}, {d, 1.0}, {d, 0.02}, {d, 0.5}}
            << QStringList{u"Downloading 95%"_s, u"Downloading 100%"_s, u"Downloading 2%"_s,
                           u"Downloading 50%"_s};
        QTest::addRow("a new status starts its own count")
            << QList<Step>{{d, 0.0}, {c, 0.0}, {c, 0.05}, {c, 0.1}, {ClipJobStatus::completed, 1.0}}
            << QStringList{u"Downloading 0%"_s, u"Cutting 0%"_s, u"Cutting 10%"_s,
                           u"Completed 100%"_s};
        // The unknown fraction prints nothing and forgets nothing: 0.35 is in the same ten as 0.3,
        // so the next line is 40%.
        QTest::addRow("an unknown fraction keeps the count")
            << QList<Step>{{c, 0.3}, {c, none}, {c, 0.35}, {c, 0.4}}
            << QStringList{u"Cutting 30%"_s, u"Cutting 40%"_s};
        QTest::addRow("encoding restarts")
            << QList<Step>{{c, 0.6}, {c, 0.0}} << QStringList{u"Cutting 60%"_s, u"Cutting 0%"_s};
        QTest::addRow("failure") << QList<Step>{{d, 0.2}, {ClipJobStatus::failed, none}}
                                 << QStringList{u"Downloading 20%"_s, u"Failed"_s};
    }
    // One ProgressLine serves the whole row because it remembers what it printed last; an empty
    // result means there is nothing new to print.
    void logLines() {
        QFETCH(QList<Step>, steps);
        ProgressLine progress;
        QStringList lines;
        for (const auto &[status, fraction] : steps) {
            if (const std::optional<QString> line = progress.logLine(status, fraction))
                lines.append(*line);
        }
        QTEST(lines, "lines");
    }
};

} // namespace tessaro

QTEST_GUILESS_MAIN(tessaro::TestProgressLine)
#include "test_progress_line.moc"
