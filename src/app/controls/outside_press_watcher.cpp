#include "controls/outside_press_watcher.h"

#include <QPointerEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace tessaro {

OutsidePressWatcher::OutsidePressWatcher(QObject *parent) : QObject(parent) {}

void OutsidePressWatcher::setArea(QQuickItem *area) {
    if (area == m_area)
        return;
    if (m_area)
        disconnect(m_area, &QQuickItem::windowChanged, this, nullptr);
    m_area = area;
    if (m_area)
        connect(m_area, &QQuickItem::windowChanged, this, &OutsidePressWatcher::followWindow);
    followWindow();
    Q_EMIT areaChanged();
}

void OutsidePressWatcher::setExtraArea(QQuickItem *extraArea) {
    if (extraArea == m_extraArea)
        return;
    m_extraArea = extraArea;
    Q_EMIT extraAreaChanged();
}

void OutsidePressWatcher::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}

void OutsidePressWatcher::followWindow() {
    QQuickWindow *window = m_area ? m_area->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool OutsidePressWatcher::isInside(const QQuickItem *item, const QPointF &scenePoint) const {
    return item && item->isVisible() && item->window() == m_window &&
           item->contains(item->mapFromScene(scenePoint));
}

bool OutsidePressWatcher::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window || !m_active || !m_area)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress: {
        auto *press = static_cast<QPointerEvent *>(event);
        if (press->pointCount() == 0)
            break;
        const QPointF point = press->point(0).scenePosition();
        if (!isInside(m_area, point) && !isInside(m_extraArea, point))
            Q_EMIT pressedOutside();
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace tessaro
