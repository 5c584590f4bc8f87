#include "services/system/ui_language.h"

#include "services/system/preference_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tessaro::uiLanguage {

namespace {

const QString uiTranslationsFolder = u":/i18n"_s;
const QString englishCode = u"en"_s;

// "de" of "de-AT", "de_DE" or "de".
QString languagePartOf(const QString &name) {
    return name.section(QRegularExpression(u"[-_]"_s), 0, 0).toLower();
}

QStringList availableCodes() {
    QStringList codes;
    for (const Language &language : available())
        codes.append(language.code);
    return codes;
}

// What apply() did last: the translation it installed, so that the next one replaces it.
struct Applied {
    QPointer<QTranslator> translation;
    QString choice;
    QString code = u"en"_s;
};
Applied &applied() {
    static Applied state;
    return state;
}

} // namespace

const QString preferenceKey = u"language"_s;

QList<Language> available() {
    QList<Language> languages;
    const QStringList files =
        QDir(uiTranslationsFolder).entryList({u"tessaro_*.qm"_s}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString code = file.mid(8, file.size() - 8 - 3);
        // CLDR's name for "en" is "American English"; the menu offers the language itself.
        QString name = code == englishCode ? u"English"_s : QLocale(code).nativeLanguageName();
        if (!name.isEmpty())
            name[0] = QLocale(code).toUpper(name.left(1)).at(0);
        languages.append({code, name});
    }
    std::stable_partition(languages.begin(), languages.end(),
                          [](const Language &language) { return language.code == englishCode; });
    return languages;
}

QString resolve(const QString &choice, const QStringList &systemLanguages) {
    const QStringList codes = availableCodes();
    if (codes.contains(choice))
        return choice;
    for (const QString &name : systemLanguages) {
        const QString code = languagePartOf(name);
        if (codes.contains(code))
            return code;
    }
    return englishCode;
}

QString apply(const QString &choice) {
    const QLocale system = QLocale::system();
    const QString code = resolve(choice, system.uiLanguages());
    Applied &state = applied();
    QPointer<QTranslator> &installed = state.translation;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(u"tessaro_"_s + code, uiTranslationsFolder)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
        translator = nullptr;
    }
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    installed = translator;
    state.choice = choice;
    state.code = code;
    // Numbers in prose follow the user's region when it is of the same language, so that a German
    // user in Austria keeps Austria's forms. By its name rather than the system's locale itself:
    // under the C locale (Qt calls it en_US) the system's answers lists and the like in C's
    // bare forms.
    QLocale::setDefault(QLocale(languagePartOf(system.name()) == code ? system.name() : code));
    return code;
}

QString appliedChoice() {
    return applied().choice;
}

QString appliedCode() {
    return applied().code;
}

QString remembered() {
    return preferenceStore::readAtOnce(preferenceKey).toString();
}

} // namespace tessaro::uiLanguage
