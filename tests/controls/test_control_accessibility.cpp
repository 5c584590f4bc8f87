// What assistive technology reads from our controls: names from visible labels, tooltips as
// descriptions, disabled controls reported as such, texts exposed, and no empty alerts. Runs with
// the accessibility bridge on (tests/support/with-a11y-bus) on the suite's X display.
#include "app_main.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

// Puts one column of controls into a real window and reads them back through QAccessible, as a
// screen reader would. initTestCase waits for the bridge, creates the items from this text and
// shows them; the tests depend on that scene and only read it. One test looks up single controls
// by objectName and compares role, name, description and disabled state, while the other walks the
// whole tree of the window for alerts. A control added here needs a unique objectName to be found,
// and an error text on it changes the expected alerts.
const QByteArray controlsQml = R"(
import QtQuick
import Tessaro
Column {
    width: 400
    spacing: 8
    AppText { objectName: "heading"; text: "New clip" }
    AppTextField { objectName: "field"; label: "YouTube URL"; toolTip: "Paste a link." }
    AppTextField { objectName: "hintOnlyField"; placeholderText: "Search" }
    AppTextField { objectName: "disabledField"; label: "End"; enabled: false }
    AppTextField { objectName: "fieldInError"; label: "Start"; errorText: "Enter a start." }
    AppDropDown {
        objectName: "dropDown"; label: "Desired quality"; toolTip: "Choose a cap."
        model: ["Best available", "1080p"]; currentIndex: 1
    }
    FilledButton { objectName: "button"; text: "Create clip"; toolTip: "Makes the clip." }
    FilledButton { objectName: "disabledButton"; text: "Add to queue"; enabled: false }
    OutlinedButton { objectName: "outlined"; text: "Retry"; toolTip: "Try again." }
    AppSwitch { objectName: "switch"; text: "Download subs"; toolTip: "Embed subtitles." }
    AppSwitch { objectName: "disabledSwitch"; text: "Include auto"; enabled: false }
}
)";

// The root is compared first because findChild searches only below it. An unknown name gives null,
// which the caller has to check.
QAccessibleInterface *accessibleOf(QQuickItem *root, const QString &name) {
    auto *item = root->objectName() == name ? root : root->findChild<QQuickItem *>(name);
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

// Lists a node before its children, depth first, and skips null children. The interfaces belong to
// QAccessible, so the list must not delete them.
void collect(QAccessibleInterface *node, QList<QAccessibleInterface *> &out) {
    if (!node)
        return;
    out.append(node);
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), out);
}

} // namespace

class TestControlAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickView> m_view;
    // Points into the scene held by m_view and is usable only until cleanupTestCase resets the
    // view.
    QQuickItem *m_root = nullptr;

private Q_SLOTS:
    void initTestCase() {
        // The bridge comes up through the event loop, hence the wait of up to 20 seconds; without
        // it the lookups below would have nothing reliable to read.
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(),
                                  "the accessibility bridge is off: run under with-a11y-bus",
                                  20000);
        m_view = std::make_unique<QQuickView>();
        // The view's own engine is prepared before the component is created from it, so the items
        // and their window share one engine.
        initializeEngine(*m_view->engine());
        QQmlComponent component(m_view->engine());
        component.setData(controlsQml, QUrl(u"qrc:/test/Controls.qml"_s));
        m_root = qobject_cast<QQuickItem *>(component.create());
        // create() gives null when the text does not compile or a type is unknown; the component's
        // error then becomes the failure message.
        QVERIFY2(m_root, qPrintable(component.errorString()));
        // The item already exists, so no component is handed over; the view only takes it as its
        // content.
        m_view->setContent(QUrl(), nullptr, m_root);
        m_view->resize(420, 800);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void cleanupTestCase() { m_view.reset(); }

    void controls_data() {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("disabled");
        // The role column holds int, and a data row accepts only the exact column type, so the
        // enum values are converted here or with int(...) in the rows.
        const int text = QAccessible::StaticText, edit = QAccessible::EditableText;
        QTest::addRow("heading") << u"heading"_s << text << u"New clip"_s << QString() << false;
        QTest::addRow("field named by its label")
            << u"field"_s << edit << u"YouTube URL"_s << u"Paste a link."_s << false;
        // With neither label nor tooltip, the placeholder serves as both name and description.
        QTest::addRow("field named by its hint")
            << u"hintOnlyField"_s << edit << u"Search"_s << u"Search"_s << false;
        QTest::addRow("disabled field")
            << u"disabledField"_s << edit << u"End"_s << QString() << true;
        // This control has the tooltip "Choose a cap.", yet the current value is what is
        // described: index 1 of the model, "1080p".
        QTest::addRow("drop-down named by its label, value as description")
            << u"dropDown"_s << int(QAccessible::ComboBox) << u"Desired quality"_s << u"1080p"_s
            << false;
        QTest::addRow("button") << u"button"_s << int(QAccessible::Button) << u"Create clip"_s
                                << u"Makes the clip."_s << false;
        QTest::addRow("disabled button") << u"disabledButton"_s << int(QAccessible::Button)
                                         << u"Add to queue"_s << QString() << true;
        QTest::addRow("outlined button")
            << u"outlined"_s << int(QAccessible::Button) << u"Retry"_s << u"Try again."_s << false;
        // A switch is reported with the check box role.
        QTest::addRow("switch") << u"switch"_s << int(QAccessible::CheckBox) << u"Download subs"_s
                                << u"Embed subtitles."_s << false;
        QTest::addRow("disabled switch") << u"disabledSwitch"_s << int(QAccessible::CheckBox)
                                         << u"Include auto"_s << QString() << true;
    }
    void controls() {
        QFETCH(QString, objectName);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(bool, disabled);
        QAccessibleInterface *accessible = accessibleOf(m_root, objectName);
        QVERIFY(accessible);
        QCOMPARE(int(accessible->role()), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(accessible->text(QAccessible::Description), description);
        // The state is a bit field, which the comparison cannot bind to by reference, so it is
        // copied into a bool.
        QCOMPARE(bool(accessible->state().disabled), disabled);
    }

    // A reader announces alerts: one without words, or a field's unused error line, is noise.
    void alertsOnlyWithAMessage() {
        QList<QAccessibleInterface *> nodes;
        // Starts from the window itself, so alerts outside the named controls are found as well.
        collect(QAccessible::queryAccessibleInterface(m_view.get()), nodes);
        QStringList alerts;
        for (QAccessibleInterface *node : std::as_const(nodes)) {
            if (node->role() == QAccessible::AlertMessage)
                alerts.append(node->text(QAccessible::Name));
        }
        // Comparing the whole list catches an alert with an empty name too; only the field with an
        // errorText may add one.
        QCOMPARE(alerts, QStringList{u"Enter a start."_s});
    }
};

} // namespace tessaro

// These tests show a window, so they need the full GUI application and not the guiless main.
QTEST_MAIN(tessaro::TestControlAccessibility)
#include "test_control_accessibility.moc"
