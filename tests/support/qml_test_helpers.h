// Finding and using items of a real QML scene from a test, as a person would: by object name,
// clicking at an item's centre, typing into whatever has the keyboard focus.
#pragma once

#include <QPoint>
#include <QQuickItem>
#include <QString>
#include <QTest>
#include <QWindow>

namespace tessaro::test {

// The item named `name` at or below `root` in the item tree. Items made by a repeater or a view
// have no object parent, so findChild would miss them.
inline QQuickItem *findItem(QQuickItem *root, const QString &name) {
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The first button at or below `item` (a chip's remove button, say).
inline QQuickItem *buttonIn(QQuickItem *item) {
    if (!item)
        return nullptr;
    for (QQuickItem *child : item->childItems()) {
        if (child->inherits("QQuickAbstractButton"))
            return child;
        if (QQuickItem *found = buttonIn(child))
            return found;
    }
    return nullptr;
}

// An item's centre in its window's coordinates.
inline QPoint centreOf(const QQuickItem *item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Positioners and layouts place their children when the window next polishes, which need not
// have happened since the last change (a line that appeared under the link): they place them now,
// so that a click lands where the item is. Twice, so that outer ones see the inner ones' sizes.
inline void settleLayout(const QQuickItem *item) {
    for (int pass = 0; pass < 2; ++pass) {
        for (QQuickItem *up = item->parentItem(); up; up = up->parentItem())
            up->ensurePolished();
    }
}

inline void clickItem(QWindow *window, const QQuickItem *item) {
    settleLayout(item);
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item));
}

// One key press per character (Latin-1 text only).
inline void typeText(QWindow *window, const QString &text) {
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}

} // namespace tessaro::test
