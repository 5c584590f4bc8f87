#include "subtitle_codes.h"

#include "support/failures.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct SubtitleCodesTexts {
    Q_DECLARE_TR_FUNCTIONS(SubtitleCodes)
};

bool matches(const SubtitleTrack &track, const QString &code) {
    return track.code().compare(code, Qt::CaseInsensitive) == 0 ||
           track.id().compare(code, Qt::CaseInsensitive) == 0;
}

} // namespace

SubtitleTrackList tracksForCodes(const QStringList &codes, const SubtitleTrackList &offered) {
    SubtitleTrackList chosen;
    for (const QString &code : codes) {
        const auto found =
            std::find_if(offered.cbegin(), offered.cend(),
                         [&code](const auto &track) { return matches(track, code); });
        if (found == offered.cend()) {
            QStringList onOffer;
            for (const SubtitleTrack &track : offered) {
                if (!onOffer.contains(track.code()))
                    onOffer.append(track.code());
            }
            //: %1 is the code asked for, %2 lists the codes the video offers (en, de).
            throw FormatFailure(
                SubtitleCodesTexts::tr("No subtitle track has the code \"%1\". Codes on "
                                       "offer: %2.")
                    .arg(code, onOffer.join(u", "_s)));
        }
        if (!chosen.contains(*found))
            chosen.append(*found);
    }
    return chosen;
}

} // namespace tessaro
