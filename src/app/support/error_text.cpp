#include "support/error_text.h"

#include "support/failures.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

struct ErrorTextTexts {
    Q_DECLARE_TR_FUNCTIONS(ErrorText)
};

// Anything thrown that is not a std::exception still has to reach the user as some text.
QString unknownFailure() {
    return ErrorTextTexts::tr("Unknown error");
}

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
        return unknownFailure();
    }
}

QString errorText(const std::exception &failure) {
    QString text;
    if (const auto *tool = dynamic_cast<const ToolFailure *>(&failure))
        //: %1 is the tool or the step that failed ("Download failed"), %2 what went wrong.
        text = ErrorTextTexts::tr("%1: %2").arg(tool->label(), tool->message());
    else if (const auto *fs = dynamic_cast<const FileSystemFailure *>(&failure))
        // The system's reason ("No space left on device") is what tells the user what to do.
        text =
            fs->osError().isEmpty()
                //: %1 is what failed ("Cannot write file"), %2 the file or folder.
                ? ErrorTextTexts::tr("%1: %2").arg(fs->message(), fs->path())
                //: %1 is what failed ("Cannot write file"), %2 the file or folder, %3 the
                //: system's reason ("No space left on device").
                : ErrorTextTexts::tr("%1: %2 (%3)").arg(fs->message(), fs->path(), fs->osError());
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
        return unknownFailure();
    }
}

} // namespace tessaro
