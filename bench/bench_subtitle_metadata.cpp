// Time and peak memory of reading a metadata file into subtitle tracks: a realistic file with a
// hundred and fifty caption languages, and files at the size limit packed with tiny entries
// (the worst case for memory). Prints figures only.
#include "bench_support.h"
#include "services/ytdlp/subtitle_metadata.h"
#include "support/failures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Each language gets six entries, one per format, so 150 languages give 900 entries with a long
// address apiece. The formats part stays at 80 items whatever `languages` is, and `subtitles` is
// left empty, so the languages appear under automatic_captions alone.
QByteArray realistic(int languages) {
    const QByteArray base = "https://www.youtube.com/api/timedtext?v=aB3dE5gH7jK&ei=q0ZmZu2xK4Ckp"
                            "&opi=112496729&xoaf=5&hl=en&ip=0.0.0.0&ipbits=0&expire=1718007000"
                            "&sparams=ip%2Cipbits%2Cexpire%2Cv%2Cei%2Copi%2Cxoaf&signature=2F0C9A"
                            "81D4E6B7F3A5C1E9D2B8F4A6C3E1D7B9F5.1A2B3C4D5E6F7A8B9C0D1E2F3A4B5C6D7"
                            "&key=yt8&caps=asr&kind=asr&lang=en";
    QByteArray captions;
    for (int i = 0; i < languages; ++i) {
        const QByteArray code = "l" + QByteArray::number(i);
        // The comma goes before every element but the first, because JSON allows none after the
        // last; the loops below do the same.
        captions += (i ? ",\"" : "\"") + code + "\":[";
        const char *exts[] = {"json3", "srv1", "srv2", "srv3", "ttml", "vtt"};
        for (int e = 0; e < 6; ++e)
            captions += QByteArray(e ? "," : "") + "{\"ext\":\"" + exts[e] + "\",\"url\":\"" +
                        base + "&tlang=" + code + "&fmt=" + exts[e] + "\",\"name\":\"Language " +
                        QByteArray::number(i) + "\"}";
        captions += "]";
    }
    QByteArray formats;
    for (int i = 0; i < 80; ++i)
        formats += QByteArray(i ? "," : "") + "{\"format_id\":\"" + QByteArray::number(i) +
                   "\",\"url\":\"" + base + "\",\"http_headers\":{\"User-Agent\":\"Mozilla\"}," +
                   "\"ext\":\"mp4\",\"width\":1920,\"height\":1080,\"tbr\":1234.5}";
    return "{\"id\":\"aB3dE5gH7jK\",\"formats\":[" + formats + "],\"automatic_captions\":{" +
           captions + "},\"subtitles\":{}}";
}

// For the sizes used here the result ends 5 to 14 bytes below `size`. With 8388608, the 20-byte
// opening and 838857 entries of 10 bytes make 8388590; adding 10 + 8 no longer stays below the
// size, so the loop stops, and the 4 closing bytes give 8388594.
QByteArray tinyEntries(qint64 size) {
    QByteArray json = "{\"subtitles\":{\"en\":[";
    json.reserve(size);
    const QByteArray entry = "{\"ext\":1},";
    while (json.size() + entry.size() + 8 < size)
        json += entry;
    // Each entry ends in a comma, so a bare 1 has to follow as the last element to keep the JSON
    // valid.
    json += "1]}}";
    return json;
}

void measure(const char *label, const QByteArray &json) {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"metadata.info.json"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        return;
    // Closing writes out what QFile still buffers, so that the reader finds the whole file at
    // `path`.
    file.close();

    // Without the reset, the peak of an earlier, larger measurement would count here too. `json`
    // is already in memory, so it belongs to the baseline and not to the growth.
    tessaro::bench::resetPeakResident();
    const qint64 before = tessaro::bench::residentKib();
    QElapsedTimer clock;
    clock.start();
    qsizetype count = -1;
    QString failure;
    // A Failure counts as a result: its message is printed in place of the track count and the
    // next measurement still runs.
    try {
        count = tessaro::readSubtitleMetadata(path).size();
    } catch (const tessaro::Failure &error) {
        failure = error.message();
    }
    const qint64 ms = clock.elapsed();
    std::printf("%-34s %8.2f MiB file  %6lld ms  peak +%7.1f MiB  %s\n", label,
                json.size() / 1048576.0, static_cast<long long>(ms),
                (tessaro::bench::peakResidentKib() - before) / 1024.0,
                failure.isEmpty() ? qPrintable(u"%1 tracks"_s.arg(count)) : qPrintable(failure));
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    measure("realistic, 150 languages", realistic(150));
    measure("realistic, 1500 languages", realistic(1500));
    measure("tiny entries, 8 MiB", tinyEntries(8 * 1048576));
    measure("tiny entries, at the size limit", tinyEntries(tessaro::subtitleMetadataSizeLimit));
    // The extra 1024 bytes outweigh the few that tinyEntries falls short, so this file really
    // exceeds the limit, while the one before stays just under it.
    measure("tiny entries, over the size limit",
            tinyEntries(tessaro::subtitleMetadataSizeLimit + 1024));
    return 0;
}
