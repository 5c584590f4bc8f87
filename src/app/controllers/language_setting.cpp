#include "controllers/language_setting.h"

#include "services/preference_store.h"
#include "services/ui_language.h"
#include "support/detached_task.h"
#include "support/error_text.h"

#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace tessaro {

LanguageSetting::LanguageSetting(QObject *parent)
    // The start applied the remembered choice before the first text was made.
    : QObject(parent), m_choice(uiLanguage::appliedChoice()), m_current(uiLanguage::appliedCode()) {
    for (const uiLanguage::Language &language : uiLanguage::available())
        m_languages.append(QVariantMap{{u"code"_s, language.code}, {u"name"_s, language.name}});
}

void LanguageSetting::choose(const QString &choice) {
    if (choice == m_choice)
        return;
    m_choice = choice;
    m_current = uiLanguage::apply(choice);
    if (QQmlEngine *engine = qmlEngine(this)) {
        engine->setUiLanguage(m_current);
        engine->retranslate();
    }
    Q_EMIT choiceChanged();
    startDetached(save(), "Saving the language setting");
}

QCoro::Task<void> LanguageSetting::save() {
    if (std::exchange(m_saving, true))
        co_return;
    const QPointer<LanguageSetting> self(this);
    QString saved;
    do {
        saved = m_choice;
        std::exception_ptr failure;
        try {
            QCoro::Task<void> writing = preferenceStore::write(
                uiLanguage::preferenceKey, saved.isEmpty() ? QVariant() : QVariant(saved));
            co_await std::move(writing);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            Q_EMIT settingNotSaved(tr("The setting could not be remembered. %1")
                                       .arg(errorText(failure)));
            break;
        }
    } while (saved != m_choice);
    m_saving = false;
}

} // namespace tessaro
