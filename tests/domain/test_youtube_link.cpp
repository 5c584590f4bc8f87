/*
 * Checks which texts count as a link to one video, which message the others get, and how a start
 * time is taken from a link. Accepted links must come out with the same id and the same plain
 * watch address, whatever host, path or escapes they were written with. Refusals pass through
 * parseFailure and are told apart by three messages: a wrong address, a right host without a
 * video, and a bad timestamp. The tables fill their columns in _data methods, and Qt Test calls
 * the matching method once per row.
 */
#include "domain/youtube_link.h"
#include "domain/youtube_link_detail.h"
#include "support/failures.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// Eleven characters mixing both letter cases, digits, an underscore and a hyphen, so a lost case
// or a narrower alphabet shows up.
const QString id = u"aBc123_-XyZ"_s;
// For texts whose scheme, host, port or characters already rule them out; linkForm is for an
// accepted host whose path or id does not name a video.
const QString invalidUrl = u"Enter a valid YouTube video URL."_s;
const QString linkForm = u"Use a YouTube watch, youtu.be, shorts, live, or embed video URL."_s;
const QString badUrlTimestamp =
    u"URL timestamp must be seconds, mm:ss, hh:mm:ss, or a time such as 1h2m3s."_s;

// The message of the format failure that parsing raises, or an empty text when it succeeds.
QString parseFailure(const QString &text) {
    try {
        (void)YouTubeLink::parse(text);
    } catch (const FormatFailure &failure) {
        return failure.message();
    }
    // The expected messages are not empty, so a link that is wrongly accepted fails the
    // comparison.
    return {};
}

} // namespace

class TestYouTubeLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void acceptedLinks_data() {
        QTest::addColumn<QString>("text");
        QTest::addRow("bare main domain, no scheme") << u"youtube.com/watch?v="_s + id;
        QTest::addRow("short link") << u"https://youtu.be/"_s + id;
        QTest::addRow("short link with www") << u"www.youtu.be/"_s + id;
        QTest::addRow("m label, shorts") << u"m.youtube.com/shorts/"_s + id;
        QTest::addRow("embedding domain with www, embed")
            << u"https://www.youtube-nocookie.com/embed/"_s + id;
        QTest::addRow("bare embedding domain") << u"youtube-nocookie.com/embed/"_s + id;
        QTest::addRow("music label, live") << u"https://music.youtube.com/live/"_s + id;
        // A port is accepted when it is the default of the link's own scheme.
        QTest::addRow("https with port 443") << u"https://www.youtube.com:443/watch?v="_s + id;
        QTest::addRow("http with port 80") << u"http://youtube.com:80/watch?v="_s + id;
        QTest::addRow("scheme and host in capitals") << u"HTTPS://WWW.YouTube.COM/watch?v="_s + id;
        QTest::addRow("surrounding white space") << u" \t youtu.be/"_s + id + u" \n"_s;
        QTest::addRow("other parameters around v")
            << u"youtube.com/watch?feature=share&v="_s + id + u"&list=PL1"_s;
        // %61 is the letter a, so the segment decodes to the expected id. The next two rows do the
        // same with %79 for y and %63 for c.
        QTest::addRow("percent-encoded path segment") << u"youtu.be/%61Bc123_-XyZ"_s;
        QTest::addRow("percent-encoded v value") << u"youtube.com/watch?v=aBc123_-X%79Z"_s;
        QTest::addRow("percent-encoded watch path") << u"youtube.com/wat%63h?v="_s + id;
        // Empty user information is tolerated, whereas a lone colon before the at sign is refused
        // in the other table.
        QTest::addRow("nothing before the at sign") << u"https://@youtube.com/watch?v="_s + id;
    }
    void acceptedLinks() {
        QFETCH(QString, text);
        const YouTubeLink link = YouTubeLink::parse(text);
        QCOMPARE(link.videoId(), id);
        // The address is rebuilt from the id, so other parameters, ports and the original host are
        // gone.
        QCOMPARE(link.url(), u"https://www.youtube.com/watch?v="_s + id);
        // None of the rows carries a timestamp, and that must read as no value, not as 0.
        QCOMPARE(link.startSeconds(), std::nullopt);
    }

    void rejectedLinks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Not a link of the service at all.
        QTest::addRow("empty") << QString() << invalidUrl;
        QTest::addRow("white space") << u"  \t "_s << invalidUrl;
        QTest::addRow("ftp") << u"ftp://youtube.com/watch?v="_s + id << invalidUrl;
        QTest::addRow("javascript") << u"javascript:alert(1)"_s << invalidUrl;
        QTest::addRow("another site") << u"https://vimeo.com/123456"_s << invalidUrl;
        // The accepted domain has to end the host; here the host really belongs to example.org.
        QTest::addRow("look-alike suffix")
            << u"https://youtube.com.example.org/watch?v="_s + id << invalidUrl;
        // Ends in youtube.com, but without a dot before it, so a plain suffix test would let it
        // through.
        QTest::addRow("look-alike prefix")
            << u"https://notyoutube.com/watch?v="_s + id << invalidUrl;
        // Labels belong to a domain: music is accepted before youtube.com but not here.
        QTest::addRow("label not offered on the short-link domain")
            << u"music.youtu.be/"_s + id << invalidUrl;
        QTest::addRow("label not offered on the embedding domain")
            << u"m.youtube-nocookie.com/embed/"_s + id << invalidUrl;
        QTest::addRow("two labels") << u"www.m.youtube.com/watch?v="_s + id << invalidUrl;
        QTest::addRow("trailing dot on the host")
            << u"https://youtube.com./watch?v="_s + id << invalidUrl;
        QTest::addRow("no host") << u"https:///watch?v="_s + id << invalidUrl;
        QTest::addRow("user information")
            << u"https://user@youtube.com/watch?v="_s + id << invalidUrl;
        QTest::addRow("user and password")
            << u"https://a:b@youtube.com/watch?v="_s + id << invalidUrl;
        QTest::addRow("empty password") << u"https://:@youtube.com/watch?v="_s + id << invalidUrl;
        // Everything before the at sign is user information, so the host is example.org.
        QTest::addRow("service as user information, other host")
            << u"https://www.youtube.com@example.org/watch?v="_s + id << invalidUrl;
        // The literal holds a single backslash. Some URL parsers treat it as a slash and would see
        // youtube.com as the host, others example.org, so the text is refused.
        QTest::addRow("backslash before an at sign")
            << u"https://www.youtube.com\\@example.org/watch?v="_s + id << invalidUrl;
        QTest::addRow("port 8080") << u"https://youtube.com:8080/watch?v="_s + id << invalidUrl;
        // 443 is fine with https, but the port must fit the scheme that was given.
        QTest::addRow("https's port with http")
            << u"http://youtube.com:443/watch?v="_s + id << invalidUrl;
        // Ports end at 65535.
        QTest::addRow("port out of range")
            << u"https://youtube.com:99999/watch?v="_s + id << invalidUrl;
        QTest::addRow("space inside") << u"youtube.com/watch?v="_s + id + u" x"_s << invalidUrl;
        QTest::addRow("bare percent sign")
            << u"youtube.com/watch?v="_s + id + u"&x=5%"_s << invalidUrl;
        QTest::addRow("malformed escape")
            << u"youtube.com/watch?v="_s + id + u"%zz"_s << invalidUrl;
        QTest::addRow("NUL character")
            << u"youtube.com/watch?v="_s + id + QChar(u'\0') << invalidUrl;
        // The scheme stands later in the text and not at its start, and the link is refused
        // instead of being completed with https.
        QTest::addRow("link inside the query, no scheme")
            << u"youtube.com/watch?v="_s + id + u"&next=https://example.org"_s << invalidUrl;

        // The service's host, but no video in it.
        QTest::addRow("watch with a trailing slash") << u"youtube.com/watch/?v="_s + id << linkForm;
        QTest::addRow("short-link id and a slash") << u"youtu.be/"_s + id + u'/' << linkForm;
        QTest::addRow("shorts with a trailing slash")
            << u"youtube.com/shorts/"_s + id + u'/' << linkForm;
        QTest::addRow("channel page") << u"https://www.youtube.com/@SomeChannel"_s << linkForm;
        QTest::addRow("ten-character id") << u"youtube.com/watch?v=aBc123_-Xy"_s << linkForm;
        QTest::addRow("twelve-character id") << u"youtube.com/watch?v=aBc123_-XyZ0"_s << linkForm;
        // Eleven characters long, so only the alphabet rules it out.
        QTest::addRow("non-ASCII letter in the id")
            << u"youtube.com/watch?v=aBc123_-Xy\u00e9"_s << linkForm;
        // The escape decodes to a line feed after eleven good characters. A regular expression
        // ending in a dollar sign may match before a final line feed, so the id has to be checked
        // to its very end.
        QTest::addRow("encoded line feed after the id")
            << u"youtube.com/watch?v="_s + id + u"%0A"_s << linkForm;
        // %2F is a slash as data and must not split the path, so this is one segment and not
        // shorts followed by an id.
        QTest::addRow("encoded slash joins two segments")
            << u"youtube.com/shorts%2F"_s + id << linkForm;
        QTest::addRow("watch without v") << u"youtube.com/watch?list=PL1"_s << linkForm;
        QTest::addRow("empty v") << u"youtube.com/watch?v="_s << linkForm;
        // Parameter names and path words are case-sensitive, unlike the scheme and the host.
        QTest::addRow("upper-case V") << u"youtube.com/watch?V="_s + id << linkForm;
        QTest::addRow("upper-case Watch") << u"youtube.com/Watch?v="_s + id << linkForm;
        QTest::addRow("v without a path") << u"youtube.com?v="_s + id << linkForm;
        QTest::addRow("bare host") << u"youtube.com"_s << linkForm;
        // On the short-link domain the id is the path itself, so v in the query does not help.
        QTest::addRow("short link with a watch path") << u"youtu.be/watch?v="_s + id << linkForm;
        QTest::addRow("short link, empty first segment") << u"youtu.be//"_s + id << linkForm;
        QTest::addRow("id on the main domain's root") << u"youtube.com/"_s + id << linkForm;
        QTest::addRow("embed with three segments")
            << u"youtube.com/embed/"_s + id + u"/x"_s << linkForm;
        QTest::addRow("unknown first segment") << u"youtube.com/clip/"_s + id << linkForm;
        // Eleven characters of the id alphabet that name an embedded playlist or live stream.
        QTest::addRow("embedded playlist")
            << u"https://www.youtube.com/embed/videoseries?list=PL590L5WQmH8fJ54F369BLDSqIwcs-TCfs"_s
            << linkForm;
        QTest::addRow("embedded channel live stream")
            << u"youtube.com/embed/live_stream?channel=UC4R8DWoMoI7CAwX8_LjQHig"_s << linkForm;
        QTest::addRow("embedded playlist, embedding domain")
            << u"www.youtube-nocookie.com/embed/videoseries?list=PL1"_s << linkForm;
        // The address is judged before its timestamp.
        QTest::addRow("channel page with a bad timestamp") << u"youtube.com/@x?t=abc"_s << linkForm;
        // Both the host and the timestamp are bad, and the message about the address wins.
        QTest::addRow("other site with a bad timestamp") << u"example.org/x?t=abc"_s << invalidUrl;
    }
    void rejectedLinks() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(parseFailure(text), message);
    }

    // The suffixes follow a link that already has ?v=, so further parameters start with an
    // ampersand and fragments with a number sign.
    void timestamps_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<qint64>("expected"); // -1 for none
        QTest::addRow("query t") << u"&t=90"_s << qint64(90);
        QTest::addRow("query start") << u"&start=90"_s << qint64(90);
        QTest::addRow("query time_continue") << u"&time_continue=90"_s << qint64(90);
        QTest::addRow("query t with units in capitals") << u"&t=1M30S"_s << qint64(90);
        // %3A is a colon, so the value is 1:30, or 90 seconds.
        QTest::addRow("query t percent-encoded") << u"&t=1%3A30"_s << qint64(90);
        QTest::addRow("fragment t=1m30s") << u"#t=1m30s"_s << qint64(90);
        QTest::addRow("fragment start=90") << u"#start=90"_s << qint64(90);
        QTest::addRow("fragment 90") << u"#90"_s << qint64(90);
        QTest::addRow("fragment 1:30") << u"#1:30"_s << qint64(90);
        // %33 is the digit 3, which makes the value 1m30s.
        QTest::addRow("fragment value percent-encoded") << u"#t=1m%330s"_s << qint64(90);
        // A fragment that is no time is an ordinary page anchor and is ignored without an error.
        QTest::addRow("fragment of letters") << u"#comments"_s << qint64(-1);
        QTest::addRow("empty fragment") << u"#"_s << qint64(-1);
        // The fragment opens with an unknown name, so the t after it is not used; compare
        // #start=5&t=90 below, where it is.
        QTest::addRow("fragment with t later on") << u"#x=1&t=90"_s << qint64(-1);
        // Precedence goes by name and not by position: t, then start, then time_continue.
        QTest::addRow("t wins over start") << u"&start=5&t=90"_s << qint64(90);
        QTest::addRow("start wins over time_continue")
            << u"&time_continue=5&start=90"_s << qint64(90);
        QTest::addRow("query wins over fragment") << u"&t=90#t=5"_s << qint64(90);
        QTest::addRow("fragment t wins over fragment start") << u"#start=5&t=90"_s << qint64(90);
        QTest::addRow("no timestamp") << u"&feature=share"_s << qint64(-1);
        // A start of 0 is a real value and must stay distinct from none, which is why -1 marks the
        // missing one.
        QTest::addRow("zero") << u"&t=0"_s << qint64(0);
        QTest::addRow("largest time") << u"&t=2147483647"_s << qint64(2147483647);
    }
    void timestamps() {
        QFETCH(QString, suffix);
        QFETCH(qint64, expected);
        const YouTubeLink link =
            YouTubeLink::parse(u"https://www.youtube.com/watch?v="_s + id + suffix);
        QCOMPARE(link.startSeconds(),
                 expected < 0 ? std::nullopt : std::optional<qint64>(expected));
        // The timestamp is kept apart in startSeconds and does not enter the address.
        QCOMPARE(link.url(), u"https://www.youtube.com/watch?v="_s + id);
    }

    void badTimestamps_data() {
        QTest::addColumn<QString>("text");
        // A parameter that is present but empty is an error, not a missing timestamp; the next row
        // holds the same for a name without an equals sign.
        QTest::addRow("query t empty") << u"youtube.com/watch?v="_s + id + u"&t="_s;
        QTest::addRow("query t without a value") << u"youtube.com/watch?v="_s + id + u"&t"_s;
        QTest::addRow("query t of letters") << u"youtu.be/"_s + id + u"?t=abc"_s;
        // One second past the largest accepted time.
        QTest::addRow("query start out of range") << u"youtu.be/"_s + id + u"?start=2147483648"_s;
        QTest::addRow("query t fraction") << u"youtu.be/"_s + id + u"?t=1.5"_s;
        // The choice of t is made before its value is read, so the good start=5 does not rescue
        // the link.
        QTest::addRow("first present wins even if bad") << u"youtu.be/"_s + id + u"?t=x&start=5"_s;
        QTest::addRow("fragment t empty") << u"youtu.be/"_s + id + u"#t="_s;
        QTest::addRow("fragment start of letters") << u"youtu.be/"_s + id + u"#start=soon"_s;
        // Starting with a digit makes the fragment a time to be read, so the stray letter is an
        // error, unlike in #comments.
        QTest::addRow("fragment digits then letters") << u"youtu.be/"_s + id + u"#90x"_s;
        QTest::addRow("fragment twenty digits") << u"youtu.be/"_s + id + u"#12345678901234567890"_s;
    }
    void badTimestamps() {
        QFETCH(QString, text);
        QCOMPARE(parseFailure(text), badUrlTimestamp);
    }

    void parsedAddressKeepsTheLinkAsGiven() {
        // Tests the step beneath YouTubeLink::parse: spaces are trimmed and the missing scheme
        // becomes https, but the m host stays instead of being replaced by the plain watch
        // address.
        const detail::ParsedYouTubeUrl parsed =
            detail::youtubeUrl(u"  m.youtube.com/shorts/"_s + id + u"?t=5#x"_s);
        QCOMPARE(parsed.videoId, id);
        QCOMPARE(parsed.address.host(), u"m.youtube.com"_s);
        QCOMPARE(parsed.address.scheme(), u"https"_s);
        // The timestamp is still in the kept address; the query's 5 is found and the fragment x
        // plays no part.
        QCOMPARE(detail::urlTimestamp(parsed.address), std::optional<qint64>(5));
    }
};

} // namespace tessaro

// Only text is handled, so no GUI application is started. The moc output below belongs to the
// Q_OBJECT class defined above.
QTEST_GUILESS_MAIN(tessaro::TestYouTubeLink)
#include "test_youtube_link.moc"
