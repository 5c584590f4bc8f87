// The language the program speaks: the system's (the user's UI language on Windows, LANGUAGE and
// LC_MESSAGES on Linux) unless the user chose one, English where the program has no translation
// for it. The window and tessaro-clip apply the remembered choice before they show or print
// anything; the window's language menu changes it while running.
#pragma once

#include <QList>
#include <QString>

namespace tessaro::uiLanguage {

// The preference that holds the user's choice: a language code ("de"); absent for the system's.
extern const QString preferenceKey;

struct Language {
    QString code; // "en", "de": the name of its translation, tessaro_<code>.qm
    QString name; // in the language itself: "English", "Deutsch"
};

// The languages there is a translation for, English first, then by code.
QList<Language> available();

// The code `choice` comes to: the choice itself when there is a translation for it; for the
// system's ("", or a code without translation) the first of `systemLanguages` (BCP 47 names, most
// preferred first) there is one for; else English.
QString resolve(const QString &choice, const QStringList &systemLanguages);

// Speaks `choice` ("" for the system's) from now on: installs its translation in place of the
// one installed before (QCoreApplication then sends every object a LanguageChange), and makes its
// locale the one that numbers and sizes in prose are written in. Returns the code it came to.
QString apply(const QString &choice);

// The choice last applied ("" for the system's), and the code it came to.
QString appliedChoice();
QString appliedCode();

// The remembered choice, read at once: for the start, before the first text is made.
QString remembered();

} // namespace tessaro::uiLanguage
