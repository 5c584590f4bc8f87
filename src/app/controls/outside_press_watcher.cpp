#include "controls/outside_press_watcher.h"

#include <QCoreApplication>
#include <QPointerEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace tessaro {

OutsidePressWatcher::OutsidePressWatcher(QObject *parent) : QObject(parent) {}

void OutsidePressWatcher::setArea(QQuickItem *area) {
    if (area == m_area)
        return;
    m_area = area;
    updateFilter();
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
    updateFilter();
    Q_EMIT activeChanged();
}

// The presses are watched on the application, not on the window: popups put filters of their own
// on the window as they come and go, and a window's newer filters see its events first and may
// keep them. Only while active, so that the application's other events pay nothing.
void OutsidePressWatcher::updateFilter() {
    const bool wanted = m_active && m_area;
    if (wanted == m_filtering)
        return;
    m_filtering = wanted;
    if (wanted)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool OutsidePressWatcher::isInside(const QQuickItem *item, const QQuickWindow *window,
                                   const QPointF &scenePoint) {
    return item && item->isVisible() && item->window() == window &&
           item->contains(item->mapFromScene(scenePoint));
}

bool OutsidePressWatcher::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress: {
        QQuickWindow *window = m_area ? m_area->window() : nullptr;
        if (!m_active || !window || watched != window)
            break;
        auto *press = static_cast<QPointerEvent *>(event);
        if (press->pointCount() == 0)
            break;
        const QPointF point = press->point(0).scenePosition();
        if (!isInside(m_area, window, point) && !isInside(m_extraArea, window, point))
            Q_EMIT pressedOutside();
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace tessaro
