#include "controls/accessible_controls.h"

#include <QAccessible>
#include <QQuickItem>
#include <private/qaccessiblequickitem_p.h>
#include <private/qquickitem_p.h>

using namespace Qt::StringLiterals;

namespace tessaro {

namespace {

class EnabledAwareQuickItem : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State state = QAccessibleQuickItem::state();
        if (!item()->isEnabled()) {
            state.disabled = true;
            state.focusable = false;
        }
        return state;
    }

    [[nodiscard]] QString text(QAccessible::Text textType) const override {
        // Qt's text fields overwrite their description with the hint whenever accessibility
        // comes on, so a binding in QML cannot keep the tooltip there.
        if (textType == QAccessible::Description && role() == QAccessible::EditableText) {
            const QString toolTip = item()->property("toolTip").toString();
            if (!toolTip.isEmpty())
                return toolTip;
        }
        return QAccessibleQuickItem::text(textType);
    }
};

// Asked once per class of an object's hierarchy, most derived first; Qt Quick's own factory
// answers only at QQuickItem, so answering at these classes takes precedence over it.
QAccessibleInterface *controlFactory(const QString &className, QObject *object) {
    static const QStringList classes{u"QQuickControl"_s, u"QQuickTextInput"_s, u"QQuickTextEdit"_s};
    if (!classes.contains(className))
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new EnabledAwareQuickItem(item);
}

} // namespace

void installAccessibleControls() {
    static const bool installed = [] {
        QAccessible::installFactory(controlFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace tessaro
