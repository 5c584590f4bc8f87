/*
 * Takes over the language applied at the start, lists the available ones, and on a new choice
 * applies it, refreshes the QML texts, announces the change and hands the choice to the writer.
 */
#include "controllers/language_setting.h"

#include "services/system/ui_language.h"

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
    // The writer reads the value when it stores, so a choice made during a write is stored after
    // it.
    m_writer.write(
        this, [this] { return m_choice.isEmpty() ? QVariant() : QVariant(m_choice); },
        [this](const QString &message) { Q_EMIT settingNotSaved(message); });
}

} // namespace tessaro
