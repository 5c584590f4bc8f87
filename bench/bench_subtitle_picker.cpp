// Cost of the subtitle picker's work per key press on a video that offers many languages: the
// filter over the tracks, the suggestion list brought up to date row by row, and one more chip in
// the selection. Prints figures only.
#include "controllers/subtitle_track_list_model.h"
#include "screens/workspace/picker/subtitle_picker_view_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace tessaro;

namespace {

// A manual, an automatic and a translated track per language, as a much-translated video has.
SubtitleTrackList manyTracks(int languages) {
    SubtitleTrackList tracks;
    for (int i = 0; i < languages; ++i) {
        const QString code = u"l"_s + QString::number(i);
        const QString name = u"Language "_s + QString::number(i);
        tracks << SubtitleTrack(code, name, SubtitleKind::manual)
               << SubtitleTrack(code, name, SubtitleKind::automatic)
               << SubtitleTrack(code, name, SubtitleKind::translated);
    }
    return tracks;
}

// Median microseconds of `runs` calls.
template <typename F> double medianMicroseconds(int runs, F &&work) {
    QList<qint64> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        work(run);
        times << clock.nsecsElapsed();
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2) / 1000.0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    for (const int languages : {50, 150}) {
        const SubtitleTrackList tracks = manyTracks(languages);
        const SubtitleTrackList chosen = tracks.mid(0, 6);
        std::printf("%lld tracks:\n", qlonglong(tracks.size()));
        for (const QString &query : {QString(), u"lang"_s, u"uage 1"_s, u"zz"_s}) {
            const double us = medianMicroseconds(
                200, [&](int) { (void)SubtitlePickerViewModel::matches(tracks, chosen, query); });
            std::printf("  matches for \"%s\": %.1f us\n", qPrintable(query), us);
        }

        // A key press in the search field: the filter and the rows of the suggestion list.
        SubtitleTrackListModel offered;
        SubtitleTrackListModel selected;
        offered.setTracks(tracks);
        selected.setTracks(chosen);
        SubtitlePickerViewModel state;
        state.setTracks(&offered);
        state.setSelected(&selected);
        state.setLoaded(true);
        const QStringList typing{u"l"_s,           u"la"_s,         u"lan"_s,
                                 u"lang"_s,        u"langu"_s,      u"language 1"_s,
                                 u"language 12"_s, u"language 1"_s, QString()};
        const double keyUs = medianMicroseconds(
            400, [&](int run) { state.textEdited(typing.at(run % typing.size())); });
        std::printf("  one keystroke (filter and suggestion rows): %.1f us\n", keyUs);

        // One more chosen language, and back.
        const double chipUs = medianMicroseconds(400, [&](int run) {
            selected.setTracks(run % 2 ? chosen : chosen + SubtitleTrackList{tracks.last()});
        });
        std::printf("  one chip more or less (selection and suggestions): %.1f us\n", chipUs);
    }
    return 0;
}
