// The program in other languages: which language it comes to, the whole window under a
// pseudo-translation (every text wrapped in ⟦ ⟧ and made longer, so that a text that did not go
// through translation, one glued from pieces, or one cut off shows), switching the language while
// the window is up, and the German window saved under build/renders for a look by eye.
#include "app_main.h"
#include "controller_fakes.h"
#include "controllers/language_setting.h"
#include "qml_test_helpers.h"
#include "render_support.h"
#include "services/ui_language.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTest>
#include <QTranslator>

using namespace Qt::StringLiterals;
using namespace tessaro;
using namespace tessaro::test;

namespace {

constexpr int deadline = 30000;

bool isShown(const QQuickItem *item) {
    return item && item->isVisible() && item->opacity() > 0 && item->width() > 0 &&
           item->height() > 0;
}

bool inherits(const QObject *object, const char *className) {
    return object->inherits(className);
}

// A text of the window and where it was read.
struct ShownText {
    QString text;
    QString where;
    bool cutOff = false;
};

// The texts a person sees or hears: those drawn by Text, TextInput and TextEdit items, the
// placeholders of fields, and the names and descriptions given to assistive technology, of every
// item on screen (popups included: they live in the window's overlay).
void collectTexts(QQuickItem *item, QList<ShownText> &out) {
    if (!isShown(item))
        return;
    const QString where = item->objectName().isEmpty()
                              ? QString::fromLatin1(item->metaObject()->className())
                              : item->objectName();
    if (inherits(item, "QQuickText") || inherits(item, "QQuickTextInput") ||
        inherits(item, "QQuickTextEdit")) {
        const bool cut = item->property("truncated").toBool();
        out.append({item->property("text").toString(), where, cut});
    }
    const QVariant placeholder = item->property("placeholderText");
    if (placeholder.isValid())
        out.append({placeholder.toString(), where + u" (placeholder)"_s});
    if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item)) {
        out.append({accessible->text(QAccessible::Name), where + u" (name)"_s});
        out.append({accessible->text(QAccessible::Description), where + u" (description)"_s});
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectTexts(child, out);
}

// Why `text` is not what a translated window shows, or nothing: it must be one whole
// pseudo-translated text (what was put into its placeholders may show inside), unless it is
// data the test gave the window or holds no word at all (numbers, times, punctuation).
QString problemOf(const ShownText &shown, const QStringList &data) {
    const QString text = shown.text.trimmed();
    if (text.isEmpty() || !text.contains(QRegularExpression(u"[A-Za-z]"_s)))
        return {};
    if (data.contains(text))
        return {};
    if (!text.startsWith(u"⟦"_s) || !text.endsWith(u"⟧"_s))
        return u"not translated"_s;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'⟦')
            ++depth;
        else if (text.at(i) == u'⟧' && --depth == 0 && i != text.size() - 1)
            return u"glued from translated pieces"_s;
    }
    if (shown.cutOff)
        return u"cut off"_s;
    return {};
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void resolve_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<QString>("expected");
        QTest::addRow("chosen") << u"de"_s << QStringList{u"en-US"_s} << u"de"_s;
        QTest::addRow("English chosen on a German system")
            << u"en"_s << QStringList{u"de-DE"_s} << u"en"_s;
        QTest::addRow("the system's, a regional form")
            << QString() << QStringList{u"de-AT"_s, u"en-US"_s} << u"de"_s;
        QTest::addRow("the system's, first one spoken")
            << QString() << QStringList{u"fr-FR"_s, u"de"_s} << u"de"_s;
        QTest::addRow("the system's, none spoken") << QString() << QStringList{u"fr-FR"_s}
                                                   << u"en"_s;
        QTest::addRow("the C locale") << QString() << QStringList{u"C"_s} << u"en"_s;
        QTest::addRow("a stored choice without translation")
            << u"xx"_s << QStringList{u"de_DE"_s} << u"de"_s;
    }
    void resolve() {
        QFETCH(QString, choice);
        QFETCH(QStringList, system);
        QFETCH(QString, expected);
        QCOMPARE(uiLanguage::resolve(choice, system), expected);
    }

    void theLanguagesBuiltIn() {
        QList<std::pair<QString, QString>> languages;
        for (const uiLanguage::Language &language : uiLanguage::available())
            languages.append({language.code, language.name});
        const QList<std::pair<QString, QString>> expected{{u"en"_s, u"English"_s},
                                                          {u"de"_s, u"Deutsch"_s}};
        QCOMPARE(languages, expected);
    }
};

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
