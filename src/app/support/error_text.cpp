#include "support/error_text.h"

#include "support/failures.h"

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// Anything thrown that is not a std::exception still has to reach the user as some text.
const QString unknownFailure = u"Unknown error"_s;

} // namespace

QString keepTail(const QString &text) {
    return text.size() > maxStoredTextLength ? text.right(maxStoredTextLength) : text;
}

QString failureDescription(const std::exception &failure) {
    if (const auto *known = dynamic_cast<const Failure *>(&failure))
        return known->description();
    return QString::fromUtf8(failure.what());
}

QString failureDescription(const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return failureDescription(e);
    } catch (...) {
        return unknownFailure;
    }
}

QString errorText(const std::exception &failure) {
    QString text;
    if (const auto *tool = dynamic_cast<const ToolFailure *>(&failure))
        text = tool->label() + u": "_s + tool->message();
    else if (const auto *fs = dynamic_cast<const FileSystemFailure *>(&failure))
        // The system's reason ("No space left on device") is what tells the user what to do.
        text = fs->message() + u": "_s + fs->path() +
               (fs->osError().isEmpty() ? QString() : u" ("_s + fs->osError() + u')');
    else if (const auto *format = dynamic_cast<const FormatFailure *>(&failure))
        text = format->message();
    else
        text = failureDescription(failure);
    return keepTail(text);
}

QString errorText(const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        return unknownFailure;
    }
}

} // namespace tessaro
