#include "controllers/setting_writer.h"

#include "services/system/preference_store.h"
#include "support/detached_task.h"
#include "support/error_text.h"

#include <QCoreApplication>
#include <QPointer>

namespace tessaro {

namespace {

struct SettingWriterTexts {
    Q_DECLARE_TR_FUNCTIONS(SettingWriter)
};

// The coroutine keeps copies of what it uses; `writing` is the writer's flag, valid while
// `owner` lives (the writer is the owner's member).
QCoro::Task<void> writeSetting(QPointer<QObject> owner, bool *writing, QString key,
                               std::function<QVariant()> value,
                               std::function<void(const QString &)> failed) {
    QVariant written;
    do {
        written = value();
        std::exception_ptr failure;
        try {
            QCoro::Task<void> storing = preferenceStore::write(key, written);
            co_await std::move(storing);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!owner)
            co_return;
        if (failure) {
            //: %1 is the reason the system gave.
            failed(SettingWriterTexts::tr("The setting could not be remembered. %1")
                       .arg(errorText(failure)));
            break;
        }
    } while (written != value());
    *writing = false;
}

} // namespace

void SettingWriter::write(QObject *owner, std::function<QVariant()> value,
                          std::function<void(const QString &message)> failed) {
    if (std::exchange(m_writing, true))
        return;
    startDetached(writeSetting(owner, &m_writing, m_key, std::move(value), std::move(failed)),
                  "Saving a setting");
}

} // namespace tessaro
