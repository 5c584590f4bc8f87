/*
 * Shortens document-portal paths for labels: a regular expression takes off the prefix, the
 * remainder is trimmed and checked piece by piece, and a failed check makes the label fall back to
 * the whole path.
 */
#include "screens/workspace/portal_path_presentation.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tessaro {

std::optional<QString> portalPathSuffix(const QString &path) {
    // Anchored with \z rather than $: $ would also match before a final line break.
    static const QRegularExpression portalPath(u"\\A/run/user/[0-9]+/doc/[^/]+/(.+)\\z"_s);
    const QRegularExpressionMatch match = portalPath.match(path);
    if (!match.hasMatch())
        return std::nullopt;
    QString rest = match.captured(1);
    // For /run/user/1000/doc/ab12/Videos/ the capture is "Videos/", which becomes "Videos"; a
    // capture of slashes alone ends up empty and is refused below.
    while (rest.endsWith(u'/'))
        rest.chop(1);
    if (rest.isEmpty())
        return std::nullopt;
    const QStringList pieces = rest.split(u'/');
    for (const QString &piece : pieces) {
        if (piece.isEmpty() || piece == u"."_s || piece == u".."_s)
            return std::nullopt;
    }
    return rest;
}

QString outputFolderLabel(const QString &path) {
    return portalPathSuffix(path).value_or(path);
}

} // namespace tessaro
