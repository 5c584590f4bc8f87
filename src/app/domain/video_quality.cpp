/*
 * Turns a quality choice into the text a person reads, into a height limit and into a stable name,
 * and turns that name back into the choice. The way back searches allVideoQualities with name()
 * itself, so the spellings stand in one place and the two directions cannot drift apart.
 */
#include "domain/video_quality.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct VideoQualityTexts {
    Q_DECLARE_TR_FUNCTIONS(VideoQuality)
};

} // namespace

QString label(VideoQuality quality) {
    switch (quality) {
    case VideoQuality::best:
        //: The video quality choice that takes the best the video offers.
        return VideoQualityTexts::tr("Best available");
    case VideoQuality::p2160:
        return u"2160p (4K)"_s;
    case VideoQuality::p1440:
        return u"1440p"_s;
    case VideoQuality::p1080:
        return u"1080p"_s;
    case VideoQuality::p720:
        return u"720p"_s;
    case VideoQuality::p480:
        return u"480p"_s;
    case VideoQuality::p360:
        return u"360p"_s;
    }
    // The switch has no default, which lets a compiler warn about an enumerator without a case.
    // Only a value cast from outside the list gets here.
    return {};
}

std::optional<int> maxHeight(VideoQuality quality) {
    switch (quality) {
    case VideoQuality::best:
        return std::nullopt;
    case VideoQuality::p2160:
        return 2160;
    case VideoQuality::p1440:
        return 1440;
    case VideoQuality::p1080:
        return 1080;
    case VideoQuality::p720:
        return 720;
    case VideoQuality::p480:
        return 480;
    case VideoQuality::p360:
        return 360;
    }
    return std::nullopt;
}

QString name(VideoQuality quality) {
    switch (quality) {
    case VideoQuality::best:
        return u"best"_s;
    case VideoQuality::p2160:
        return u"p2160"_s;
    case VideoQuality::p1440:
        return u"p1440"_s;
    case VideoQuality::p1080:
        return u"p1080"_s;
    case VideoQuality::p720:
        return u"p720"_s;
    case VideoQuality::p480:
        return u"p480"_s;
    case VideoQuality::p360:
        return u"p360"_s;
    }
    return {};
}

// The match is exact, case included: "p720" gives p720, while "720p" and "P720" give none.
std::optional<VideoQuality> videoQualityFromName(const QString &name) {
    for (const VideoQuality quality : allVideoQualities) {
        // Qualified because the parameter hides the function of the same name.
        if (tessaro::name(quality) == name)
            return quality;
    }
    return std::nullopt;
}

} // namespace tessaro
