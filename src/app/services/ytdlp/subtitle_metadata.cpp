/*
 * Reads a metadata file into memory under a size limit, parses it into one root object, and draws
 * from it the sorted subtitle tracks and the video's title, length and chapters. The two read
 * functions differ only in the parse function they hand the bytes to, and both parse functions
 * start from metadataObject, so they refuse malformed JSON alike. The track side raises a failure
 * for a table of the wrong type; the facts side treats wrong types as missing. Nothing is kept
 * between calls.
 */
#include "services/ytdlp/subtitle_metadata.h"

#include "support/failures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// Gives the free functions below a tr() under the translation context "SubtitleMetadata".
struct SubtitleMetadataTexts {
    Q_DECLARE_TR_FUNCTIONS(SubtitleMetadata)
};

QString invalidMetadata() {
    return SubtitleMetadataTexts::tr("Invalid subtitle metadata. Retry this video.");
}

QString invalidCatalog() {
    return SubtitleMetadataTexts::tr("Invalid subtitle catalog. Retry this video.");
}

constexpr QStringView origSuffix = u"-orig";

// A format the catalog can offer: a WebVTT entry whose "url" is a text that parses as an address
// with a scheme. Keeps the text as written, since duplicates are told apart by it.
struct VttFormat {
    QJsonObject object;
    QString urlText;
    QUrl url;
};

std::optional<VttFormat> vttFormat(const QJsonValue &value) {
    if (!value.isObject())
        return std::nullopt;
    QJsonObject object = value.toObject();
    const QJsonValue ext = object.value(u"ext");
    const QJsonValue url = object.value(u"url");
    // The comparison is case-sensitive, so an "ext" of "VTT" is passed over like a foreign format.
    if (!ext.isString() || ext.toString() != u"vtt" || !url.isString())
        return std::nullopt;
    QString urlText = url.toString();
    QUrl parsed(urlText, QUrl::TolerantMode);
    // A relative address such as "captions.vtt" counts as valid for QUrl, so the scheme is tested
    // separately.
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return std::nullopt;
    return VttFormat{std::move(object), std::move(urlText), std::move(parsed)};
}

// Keeps the order of the array, so the first element is the first usable format. A value that is
// not an array gives an empty list, which collectTracks takes as no track.
QList<VttFormat> vttFormats(const QJsonValue &formats) {
    QList<VttFormat> usable;
    if (!formats.isArray())
        return usable;
    const QJsonArray array = formats.toArray();
    for (const QJsonValue &value : array) {
        if (auto format = vttFormat(value))
            usable.append(std::move(*format));
    }
    return usable;
}

// Automatic captions that the service translates from another language carry the target language
// in "tlang"; the video's own language is "lang".
bool isTranslation(const QUrl &url) {
    const QUrlQuery query(url);
    const QString tlang = query.queryItemValue(u"tlang"_s, QUrl::FullyDecoded);
    // With lang=en, tlang=de is a translation, while tlang=en or no tlang is not. A tlang without
    // any lang also counts as one. Both values are fully decoded, so a difference in
    // percent-encoding alone does not matter.
    return !tlang.isEmpty() && tlang != query.queryItemValue(u"lang"_s, QUrl::FullyDecoded);
}

// Drops a final "(Original)" (any case) with the white space before it. Done by hand rather than
// with a regular expression: a backtracking search over a long run of spaces is quadratic.
QString withoutOriginalMark(QString name) {
    constexpr QStringView mark = u"(Original)";
    if (!name.endsWith(mark, Qt::CaseInsensitive))
        return name;
    // "English (Original)" has 18 characters and the mark 10, so start is 8; the space at index 7
    // moves it to 7, leaving "English".
    qsizetype start = name.size() - mark.size();
    while (start > 0 && name.at(start - 1).isSpace())
        --start;
    name.truncate(start);
    return name;
}

// A missing, blank or non-text "name" falls back to the code without its suffix: "en-orig" becomes
// "en".
QString trackName(const QString &code, const QJsonObject &firstFormat) {
    const QJsonValue name = firstFormat.value(u"name");
    if (name.isString() && !name.toString().trimmed().isEmpty())
        return withoutOriginalMark(name.toString());
    return code.endsWith(origSuffix) ? code.chopped(origSuffix.size()) : code;
}

void collectTracks(const QJsonObject &root, QStringView member, bool automatic,
                   SubtitleTrackList &tracks) {
    const QJsonValue table = root.value(member);
    // A missing or null table means the video has no such captions; any other non-object fails the
    // whole parse.
    if (table.isUndefined() || table.isNull())
        return;
    if (!table.isObject())
        throw FormatFailure(invalidCatalog());
    const QJsonObject codes = table.toObject();
    for (auto it = codes.begin(); it != codes.end(); ++it) {
        const QString code = it.key();
        // An empty code names no track that could be asked for (and leaves it nameless).
        if (code.isEmpty() || code == u"live_chat")
            continue;
        const QList<VttFormat> formats = vttFormats(it.value());
        if (formats.isEmpty())
            continue;
        SubtitleKind kind = SubtitleKind::manual;
        if (automatic) {
            // One translated format is enough to mark the whole track as translated.
            const bool translated =
                std::any_of(formats.begin(), formats.end(),
                            [](const VttFormat &f) { return isTranslation(f.url); });
            kind = translated ? SubtitleKind::translated : SubtitleKind::automatic;
        }
        tracks.append(SubtitleTrack(code, trackName(code, formats.first().object), kind));
    }
}

// Collects the texts as written, not parsed addresses. A code missing from the table gives an
// empty set.
QSet<QString> vttAddresses(const QJsonObject &table, const QString &code) {
    QSet<QString> addresses;
    for (const VttFormat &format : vttFormats(table.value(code)))
        addresses.insert(format.urlText);
    return addresses;
}

// The service lists a video's own-language captions under both "xx-orig" and "xx"; when both
// point at the same file only the "-orig" entry is kept.
void removeOrigTwins(const QJsonObject &root, SubtitleTrackList &tracks) {
    const QJsonValue table = root.value(u"automatic_captions");
    if (!table.isObject())
        return;
    const QJsonObject captions = table.toObject();
    // The twin is looked up in the JSON table, not in the list being shortened, so the outcome
    // does not depend on the order of removal. A shared address also proves that the twin has a
    // usable format and was collected itself, so the captions stay on offer under the "-orig"
    // code.
    tracks.removeIf([&captions](const SubtitleTrack &track) {
        if (track.kind() != SubtitleKind::automatic || track.code().endsWith(origSuffix))
            return false;
        QString twin = track.code();
        twin += origSuffix;
        if (!captions.contains(twin))
            return false;
        const QSet<QString> twinAddresses = vttAddresses(captions, twin);
        const QSet<QString> addresses = vttAddresses(captions, track.code());
        return addresses.intersects(twinAddresses);
    });
}

// The lower-case name is computed once per track here instead of in every comparison.
void sortTracks(SubtitleTrackList &tracks) {
    struct Keyed {
        SubtitleTrack track;
        QString lowerName;
    };
    QList<Keyed> keyed;
    keyed.reserve(tracks.size());
    for (const SubtitleTrack &track : std::as_const(tracks))
        keyed.append({track, track.name().toLower()});
    // QString's operators compare UTF-16 code units, never by locale.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        const bool aTranslated = a.track.kind() == SubtitleKind::translated;
        const bool bTranslated = b.track.kind() == SubtitleKind::translated;
        // True when only b is translated, which puts translated tracks after all others.
        if (aTranslated != bTranslated)
            return bTranslated;
        if (a.lowerName != b.lowerName)
            return a.lowerName < b.lowerName;
        if (a.track.code() != b.track.code())
            return a.track.code() < b.track.code();
        // One code can stand in both tables under the same name; the kind then settles the order.
        return int(a.track.kind()) < int(b.track.kind());
    });
    tracks.clear();
    for (const Keyed &entry : std::as_const(keyed))
        tracks.append(entry.track);
}

FileSystemFailure unreadable(const QString &message, const QFile &file) {
    auto reason = FileSystemFailure::Reason::other;
    // QFile has no error code of its own for a missing file, so the disk is asked before the error
    // is examined.
    if (!QFileInfo::exists(file.fileName()))
        reason = FileSystemFailure::Reason::notFound;
    else if (file.error() == QFileDevice::PermissionsError)
        reason = FileSystemFailure::Reason::accessDenied;
    return FileSystemFailure(message, QDir::toNativeSeparators(file.fileName()), file.errorString(),
                             reason);
}

// Wraps the text in brackets and parses again: "42" becomes "[42]" with one element, so true.
// "1,2" gives two elements and empty input none, so both are false and keep the parser's own
// message.
bool isLoneScalar(const QByteArray &json) {
    QJsonParseError error;
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + json + ']', &error);
    return error.error == QJsonParseError::NoError && wrapped.array().size() == 1;
}

QJsonObject metadataObject(const QByteArray &json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        // Qt's reader refuses a lone scalar ("null", "42") at the top level, which is valid JSON
        // that is simply not an object.
        if (isLoneScalar(json))
            throw FormatFailure(invalidMetadata());
        throw FormatFailure(error.errorString());
    }
    // Well-formed JSON of another shape, such as an array at the top level, ends here.
    if (!document.isObject())
        throw FormatFailure(invalidMetadata());
    return document.object();
}

SubtitleTrackList tracksOf(const QJsonObject &root) {
    SubtitleTrackList tracks;
    collectTracks(root, u"subtitles", false, tracks);
    collectTracks(root, u"automatic_captions", true, tracks);
    removeOrigTwins(root, tracks);
    sortTracks(tracks);
    return tracks;
}

std::optional<double> numberOf(const QJsonValue &value) {
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

VideoFacts factsOf(const QJsonObject &root) {
    VideoFacts facts;
    facts.title = root.value(u"title").toString().trimmed();
    // Must come before the chapters, since normalizeChapters takes the length.
    facts.lengthSeconds = lengthFromDuration(numberOf(root.value(u"duration")));
    QList<RawChapter> raw;
    const QJsonArray chapters = root.value(u"chapters").toArray();
    for (const QJsonValue &value : chapters) {
        // An entry that is not an object turns into an empty one, so it still reaches
        // normalizeChapters, with no times and an empty title.
        const QJsonObject chapter = value.toObject();
        raw.append(RawChapter{numberOf(chapter.value(u"start_time")),
                              numberOf(chapter.value(u"end_time")),
                              chapter.value(u"title").toString()});
    }
    facts.chapters = normalizeChapters(std::move(raw), facts.lengthSeconds);
    return facts;
}

QByteArray readBounded(const QString &path, qint64 sizeLimit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable(SubtitleMetadataTexts::tr("Cannot open file"), file);
    // Refuses an oversized file before any of it is read; a file of exactly sizeLimit bytes
    // passes.
    if (file.size() > sizeLimit)
        throw FormatFailure(invalidMetadata());
    // Read in bounded pieces all the same: the size on disk can lie (a device, a growing file).
    QByteArray bytes;
    for (;;) {
        // Pieces of 1 MiB mean that at most sizeLimit plus 1 MiB is held before the check below
        // refuses the file.
        const QByteArray chunk = file.read(qint64(1) << 20);
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > sizeLimit)
            throw FormatFailure(invalidMetadata());
    }
    // read() returns nothing both at the end of the file and on an error, so only this check keeps
    // a partly read file from being parsed as a whole one.
    if (file.error() != QFileDevice::NoError)
        throw unreadable(SubtitleMetadataTexts::tr("Cannot read file"), file);
    return bytes;
}

} // namespace

SubtitleTrackList parseSubtitleMetadata(const QByteArray &json) {
    return tracksOf(metadataObject(json));
}

// Facts and tracks come from a single parse. A subtitle table of the wrong type fails the call as
// a whole, facts included.
VideoMetadata parseVideoMetadata(const QByteArray &json) {
    const QJsonObject root = metadataObject(json);
    return VideoMetadata{factsOf(root), tracksOf(root)};
}

SubtitleTrackList readSubtitleMetadata(const QString &path, qint64 sizeLimit) {
    return parseSubtitleMetadata(readBounded(path, sizeLimit));
}

// The file is read completely and closed before parsing begins.
VideoMetadata readVideoMetadata(const QString &path, qint64 sizeLimit) {
    return parseVideoMetadata(readBounded(path, sizeLimit));
}

} // namespace tessaro
