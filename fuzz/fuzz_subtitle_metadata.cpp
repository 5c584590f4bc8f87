// yt-dlp's metadata file of a video: the subtitle tracks it offers.
#include "fuzz_support.h"

#include "services/ytdlp/subtitle_metadata.h"

#include <QSet>

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::expectingFailures([&] {
        const SubtitleTrackList tracks = parseSubtitleMetadata(json);
        QSet<QString> ids;
        for (const SubtitleTrack &track : tracks) {
            fuzz::require(!track.code().isEmpty(), "track code not empty");
            ids.insert(track.id());
        }
        // Equal ids collapse in the set, so it is smaller than the list as soon as one repeats:
        // ids a, b, a leave 2 against 3 tracks. An empty list passes with 0 on both sides.
        fuzz::require(ids.size() == tracks.size(), "no track twice");
    });
    return 0;
}
