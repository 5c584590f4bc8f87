// "Language": the system's (the default) or one the program has a translation for, remembered in
// the preferences. A choice takes effect at once: the translation is installed, the QML engine
// translates its texts again, and the texts made in C++ are announced again (onLanguageChange).
#pragma once

#include "controllers/setting_writer.h"
#include "services/system/ui_language.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

class LanguageSetting : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // "" for the system's language, else a code of `languages`.
    Q_PROPERTY(QString choice READ choice NOTIFY choiceChanged)
    // What the program speaks now ("en", "de").
    Q_PROPERTY(QString current READ current NOTIFY choiceChanged)
    // The languages there is a translation for: maps with "code" and "name" (in the language
    // itself), English first.
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)

public:
    explicit LanguageSetting(QObject *parent = nullptr);

    [[nodiscard]] QString choice() const { return m_choice; }
    [[nodiscard]] QString current() const { return m_current; }
    [[nodiscard]] QVariantList languages() const { return m_languages; }

    // The user's choice in the menu ("" for the system's), applied at once and remembered.
    Q_INVOKABLE void choose(const QString &choice);

Q_SIGNALS:
    void choiceChanged();
    // The language holds for this run, but the store could not keep it.
    void settingNotSaved(const QString &message);

private:
    QString m_choice;
    QString m_current;
    QVariantList m_languages;
    SettingWriter m_writer{uiLanguage::preferenceKey};
};

} // namespace tessaro
