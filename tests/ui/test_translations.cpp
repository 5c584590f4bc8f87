// The program in other languages: which language it comes to, the whole window under a
// pseudo-translation (every text wrapped in ⟦ ⟧ and made longer, so that a text that did not go
// through translation, one glued from pieces, or one cut off shows), switching the language while
// the window is up, and the German window saved under build/renders for a look by eye.
#include "app_main.h"
#include "controller_fakes.h"
#include "controllers/language_setting.h"
#include "qml_test_helpers.h"
#include "render_support.h"
#include "services/system/ui_language.h"
#include "theme/theme_mode.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QSettings>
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
    // Rich text is read without its markup.
    static const QRegularExpression markup(u"<[^>]*>"_s);
    // A letter of any script: the pseudo-translation's letters are all accented, so a text that
    // went through it has no letter from A to Z at all.
    static const QRegularExpression letter(u"\\p{L}"_s);
    const QString text = QString(shown.text).remove(markup).trimmed();
    if (text.isEmpty() || !text.contains(letter))
        return {};
    // Addresses, paths and quality names ("720p") are names, not prose.
    static const QRegularExpression names(u"^(https://|/)|^\\d+p$"_s);
    if (data.contains(text) || text.contains(names))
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

    std::unique_ptr<ControllerHarness> m_harness;
    std::unique_ptr<QQuickView> m_view;

    ClipController &controller() { return *m_harness->controller; }
    FakePipeline &pipeline() { return *m_harness->pipeline; }
    QQuickItem *root() { return m_view->rootObject(); }

    // The whole window at `size`, with translations installed after the window's own by
    // `beforeLoad`.
    bool showWindow(QSize size, const std::function<void()> &beforeLoad = {},
                    ThemeMode themeMode = ThemeMode::light) {
        m_harness = std::make_unique<ControllerHarness>();
        // Prunes wait for the test: a job starts only when the test lets it.
        m_harness->holdMaintenance = true;
        m_view = std::make_unique<QQuickView>();
        initializeEngine(*m_view->engine());
        if (beforeLoad)
            beforeLoad();
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->setInitialProperties(
            {{u"controller"_s, QVariant::fromValue(m_harness->controller.get())},
             {u"themeMode"_s, int(themeMode)}});
        m_view->setSource(rootItemUrl());
        if (m_view->status() != QQuickView::Ready) {
            qWarning() << m_view->errors();
            return false;
        }
        m_view->resize(size);
        m_view->show();
        return QTest::qWaitForWindowExposed(m_view.get());
    }

    // Lets the next held prune end, so that the queue starts its next job.
    void startNextJob() { QVERIFY(m_harness->startNextJob(deadline)); }

    // A card of every kind (failed with a warning, completed, stopped, cutting, queued), and the
    // tools row saying that every tool is missing.
    void fillQueue() {
        controller().setup()->check();
        QTRY_VERIFY_WITH_TIMEOUT(isShown(findItem(root(), u"toolsRow"_s)), deadline);
        controller().add(makeRequest(u"aaaaaaaaaaa"_s));
        startNextJob();
        pipeline().runs.last().onWarning(u"A warning from the pipeline"_s);
        pipeline().fail(0, FormatFailure(u"An error from the pipeline"_s));
        controller().add(makeRequest(u"bbbbbbbbbbb"_s));
        startNextJob();
        pipeline().complete(1, u"/tmp/clips/bbbbbbbbbbb.mkv"_s);
        controller().add(makeRequest(u"ccccccccccc"_s));
        startNextJob();
        controller().queue()->stop(controller().jobs().at(2));
        QTRY_COMPARE_WITH_TIMEOUT(controller().jobs().at(2)->status, ClipJobStatus::stopped,
                                  deadline);
        controller().add(makeRequest(u"ddddddddddd"_s, 75, 3725));
        startNextJob();
        pipeline().runs.last().onProgress(true, 0.42);
        controller().add(makeRequest(u"eeeeeeeeeee"_s));
        QTRY_COMPARE_WITH_TIMEOUT(controller().jobs().at(3)->status, ClipJobStatus::cutting,
                                  deadline);
        QTRY_VERIFY_WITH_TIMEOUT(findItem(root(), u"jobCard-5"_s), deadline);
    }

    // What is wrong with the texts shown now in `within` (the whole window by default); the
    // frame goes to build/renders as `name`.
    QStringList lookAt(const QString &name, const QStringList &data, QQuickItem *within = nullptr) {
        const QImage frame = grabFrame(*m_view, deadline);
        if (frame.isNull())
            return {name + u": no frame was drawn"_s};
        frame.save(rendersFolder() + u"/"_s + name + u".png"_s);
        QList<ShownText> texts;
        collectTexts(within ? within : m_view->contentItem(), texts);
        QStringList problems;
        for (const ShownText &shown : std::as_const(texts)) {
            const QString problem = problemOf(shown, data);
            if (!problem.isEmpty())
                problems << u"%1: %2: \"%3\" (%4)"_s.arg(name, shown.where, shown.text, problem);
        }
        return problems;
    }

    // Opens the popup called `name` (a menu or a dialog) and looks at the window.
    QStringList lookAtPopup(const QString &name, const QStringList &data) {
        auto *popup = root()->findChild<QObject *>(name);
        if (!popup)
            return {name + u": not found"_s};
        QMetaObject::invokeMethod(popup, "open");
        if (!popupSettles(popup, true))
            return {name + u": did not open"_s};
        // The popup's own item: its content's parent.
        auto *content = popup->property("contentItem").value<QQuickItem *>();
        QStringList problems =
            lookAt(u"pseudo-"_s + name, data, content ? content->parentItem() : nullptr);
        QMetaObject::invokeMethod(popup, "close");
        if (!popupSettles(popup, false))
            problems << name + u": did not close"_s;
        return problems;
    }

    // Clicks the item called `name`, in the window or in an open popup (they live in the
    // window's overlay, outside the root item).
    // False when the item called `name` is not shown in time; the failure is printed.
    bool click(const QString &name) {
        QQuickItem *target = nullptr;
        if (!QTest::qWaitFor(
                [&] { return isShown(target = findItem(m_view->contentItem(), name)); },
                deadline)) {
            qWarning().noquote() << name << u"is not shown"_s;
            return false;
        }
        clickItem(m_view.get(), target);
        return true;
    }
    // Whether `popup` comes to be fully open (`open`) or fully gone in time.
    static bool popupSettles(QObject *popup, bool open) {
        const char *property = open ? "opened" : "visible";
        return QTest::qWaitFor([=] { return popup->property(property).toBool() == open; },
                               deadline);
    }
    bool popupSettles(const QString &name, bool open) {
        auto *popup = root()->findChild<QObject *>(name);
        if (popup && popupSettles(popup, open))
            return true;
        qWarning().noquote() << name << (open ? u"did not open"_s : u"did not close"_s);
        return false;
    }
    // Chooses `entry` in the language menu as a person does, through the settings menu. The two
    // menus stand in the same place, and a click while one of them fades in or out lands in
    // whichever is on top: each click waits for its menu to be fully open and the other gone.
    bool chooseLanguage(const QString &entry) {
        return popupSettles(u"languageMenu"_s, false) && popupSettles(u"settingsMenu"_s, false) &&
               click(u"settingsButton"_s) && popupSettles(u"settingsMenu"_s, true) &&
               click(u"languageEntry"_s) && popupSettles(u"settingsMenu"_s, false) &&
               popupSettles(u"languageMenu"_s, true) && click(entry);
    }
    QString textOf(const QString &name) {
        QQuickItem *item = findItem(root(), name);
        return item ? item->property("text").toString() : u"<none>"_s;
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // The language choice is remembered in the program's own preferences (a folder of this
        // test's own: see CMakeLists.txt).
        applyApplicationIdentity();
        QSettings().clear();
    }
    void cleanup() {
        m_view.reset();
        m_harness.reset();
        uiLanguage::apply(QString());
    }

    // Every text of the window, its menus and its dialogs under the pseudo-translation.
    void everyTextGoesThroughTranslation_data() {
        QTest::addColumn<QSize>("size");
        QTest::addRow("wide") << QSize(1200, 800);
        QTest::addRow("compact") << QSize(700, 800);
    }
    void everyTextGoesThroughTranslation() {
        QFETCH(QSize, size);
        QTranslator pseudo;
        QVERIFY(pseudo.load(qEnvironmentVariable("TESSARO_PSEUDO_TRANSLATION")));
        // After the window's own, so that it is asked first.
        QVERIFY(showWindow(size, [&pseudo] { QCoreApplication::installTranslator(&pseudo); }));
        const auto removePseudo =
            qScopeGuard([&pseudo] { QCoreApplication::removeTranslator(&pseudo); });
        fillQueue();
        // What the test gave the window, and names that are no prose.
        const QStringList data{u"aaaaaaaaaaa"_s,
                               u"bbbbbbbbbbb"_s,
                               u"ccccccccccc"_s,
                               u"ddddddddddd"_s,
                               u"eeeeeeeeeee"_s,
                               u"A warning from the pipeline"_s,
                               u"An error from the pipeline"_s,
                               u"/tmp/clips/bbbbbbbbbbb.mkv"_s,
                               u"bbbbbbbbbbb.mkv"_s,
                               u"Tessaro!"_s,
                               u"yt-dlp"_s,
                               u"ffmpeg"_s,
                               u"ffprobe"_s,
                               u"deno"_s,
                               u"English"_s,
                               u"Deutsch"_s};
        const QString suffix = size.width() >= 1000 ? u"-wide"_s : u"-compact"_s;
        QStringList problems = lookAt(u"pseudo-window"_s + suffix, data);
        if (size.width() >= 1000) {
            for (const QString &popup : {u"settingsMenu"_s, u"cookieMenu"_s, u"languageMenu"_s,
                                         u"aboutDialog"_s, u"quitDialog"_s})
                problems << lookAtPopup(popup, data);
        }
        problems.removeDuplicates();
        for (const QString &problem : std::as_const(problems))
            qWarning().noquote() << problem;
        QVERIFY2(problems.isEmpty(), "texts outside translation (listed above)");
    }

    // The look at the window's texts, on one Text at a time made from the pseudo-translation:
    // a whole translated text passes, and each fault the window test is there to find is found.
    void theLookFindsEachFault_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width"); // 0: as wide as the text
        QTest::addColumn<QString>("problem");
        QTranslator pseudo;
        QVERIFY(pseudo.load(qEnvironmentVariable("TESSARO_PSEUDO_TRANSLATION")));
        const QString heading = pseudo.translate("ClipWorkspace", "New clip");
        const QString label = pseudo.translate("ClipWorkspace", "YouTube URL");
        QVERIFY(heading.startsWith(u"⟦"_s) && label.startsWith(u"⟦"_s));
        QTest::addRow("whole") << heading << 0.0 << QString();
        QTest::addRow("glued from two texts")
            << heading + u" "_s + label << 0.0 << u"glued from translated pieces"_s;
        QTest::addRow("cut off") << heading << 40.0 << u"cut off"_s;
        QTest::addRow("outside translation") << u"New clip"_s << 0.0 << u"not translated"_s;
        QTest::addRow("a time, no words") << u"01:30"_s << 0.0 << QString();
    }
    void theLookFindsEachFault() {
        QFETCH(QString, text);
        QFETCH(qreal, width);
        QFETCH(QString, problem);
        QQuickView view;
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nText { elide: Text.ElideRight }", QUrl());
        QVariantMap properties{{u"text"_s, text}};
        if (width > 0)
            properties.insert(u"width"_s, width);
        std::unique_ptr<QObject> made(component.createWithInitialProperties(properties));
        auto *item = qobject_cast<QQuickItem *>(made.get());
        QVERIFY2(item, qPrintable(component.errorString()));
        item->setParentItem(view.contentItem());
        view.resize(400, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QList<ShownText> texts;
        collectTexts(view.contentItem(), texts);
        QStringList problems;
        for (const ShownText &shown : std::as_const(texts))
            problems << problemOf(shown, {});
        problems.removeAll(QString());
        problems.removeDuplicates();
        QCOMPARE(problems, problem.isEmpty() ? QStringList() : QStringList{problem});
    }

    // The menu's choice changes the whole window at once, the texts made in C++ too, and is
    // remembered; "System" brings back the system's language (English here).
    void switchingTheLanguageTakesEffectAtOnce() {
        QVERIFY(showWindow({1200, 800}));
        controller().add(makeRequest(u"aaaaaaaaaaa"_s));
        startNextJob();
        pipeline().fail(0, FormatFailure(u"An error from the pipeline"_s));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"statusLabel"_s), u"Failed"_s, deadline);
        QCOMPARE(textOf(u"formHeading"_s), u"New clip"_s);
        QCOMPARE(textOf(u"createButton"_s), u"Create clip"_s);

        QVERIFY(chooseLanguage(u"languageEntry_de"_s));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"formHeading"_s), u"Neuer Clip"_s, deadline);
        QCOMPARE(textOf(u"createButton"_s), u"Clip erstellen"_s);
        QCOMPARE(textOf(u"statusLabel"_s), u"Fehlgeschlagen"_s);
        QCOMPARE(QLocale().language(), QLocale::German);
        QTRY_COMPARE_WITH_TIMEOUT(uiLanguage::remembered(), u"de"_s, deadline);

        QVERIFY(chooseLanguage(u"systemLanguageEntry"_s));
        QTRY_COMPARE_WITH_TIMEOUT(textOf(u"formHeading"_s), u"New clip"_s, deadline);
        QCOMPARE(textOf(u"statusLabel"_s), u"Failed"_s);
        QTRY_COMPARE_WITH_TIMEOUT(uiLanguage::remembered(), QString(), deadline);
    }

    // The German window, light and dark, wide and compact, under build/renders for a look by
    // eye: no text cut off.
    void german_data() {
        QTest::addColumn<ThemeMode>("themeMode");
        QTest::addColumn<QSize>("size");
        QTest::addRow("light-wide") << ThemeMode::light << QSize(1200, 800);
        QTest::addRow("dark-wide") << ThemeMode::dark << QSize(1200, 800);
        QTest::addRow("light-compact") << ThemeMode::light << QSize(700, 800);
        QTest::addRow("dark-compact") << ThemeMode::dark << QSize(700, 800);
    }
    void german() {
        QFETCH(ThemeMode, themeMode);
        QFETCH(QSize, size);
        QVERIFY(showWindow(
            size, [] { uiLanguage::apply(u"de"_s); }, themeMode));
        fillQueue();
        const QImage frame = grabFrame(*m_view, deadline);
        QVERIFY(!frame.isNull());
        QVERIFY(frame.save(rendersFolder() +
                           u"/german-%1.png"_s.arg(QString::fromLatin1(QTest::currentDataTag()))));
        QList<ShownText> texts;
        collectTexts(m_view->contentItem(), texts);
        QStringList cut;
        for (const ShownText &shown : std::as_const(texts)) {
            if (shown.cutOff)
                cut << shown.where + u": "_s + shown.text;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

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
        QTest::addRow("the system's, none spoken")
            << QString() << QStringList{u"fr-FR"_s} << u"en"_s;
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
