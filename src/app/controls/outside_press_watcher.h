// Tells when the pointer is pressed anywhere in the window outside an item (and outside a second
// one, such as a floating list that belongs to it). It watches the window's events before any
// item gets them and never consumes one, so the press goes on to wherever it was meant for.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

class OutsidePressWatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QQuickItem *area READ area WRITE setArea NOTIFY areaChanged)
    Q_PROPERTY(QQuickItem *extraArea READ extraArea WRITE setExtraArea NOTIFY extraAreaChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    explicit OutsidePressWatcher(QObject *parent = nullptr);

    [[nodiscard]] QQuickItem *area() const { return m_area; }
    void setArea(QQuickItem *area);
    // Counts as inside while it is visible.
    [[nodiscard]] QQuickItem *extraArea() const { return m_extraArea; }
    void setExtraArea(QQuickItem *extraArea);
    [[nodiscard]] bool isActive() const { return m_active; }
    void setActive(bool active);

Q_SIGNALS:
    void areaChanged();
    void extraAreaChanged();
    void activeChanged();
    void pressedOutside();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateFilter();
    [[nodiscard]] static bool isInside(const QQuickItem *item, const QQuickWindow *window,
                                       const QPointF &scenePoint);

    QPointer<QQuickItem> m_area;
    QPointer<QQuickItem> m_extraArea;
    bool m_active = true;
    bool m_filtering = false;
};

} // namespace tessaro
