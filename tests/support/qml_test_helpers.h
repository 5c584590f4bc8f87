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

inline void clickItem(QWindow *window, const QQuickItem *item) {
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(item));
}

// One key press per character (Latin-1 text only).
inline void typeText(QWindow *window, const QString &text) {
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}

} // namespace tessaro::test
