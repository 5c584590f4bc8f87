#include "title_bar_filter.h"

#include "win_title_bar.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>
#include <QWindow>

namespace tessaro::host {

namespace {

class TitleBarFilter : public QObject, public QAbstractNativeEventFilter {
public:
    TitleBarFilter(HWND window, QObject *parent) : QObject(parent), m_window(window) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TitleBarFilter() override {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->hwnd == m_window && msg->message == WM_DWMCOLORIZATIONCOLORCHANGED)
            win::applyTitleBarTheme(m_window);
        return false;
    }

private:
    HWND m_window;
};

} // namespace

void followSystemTitleBarTheme(QWindow &window) {
    const HWND handle = reinterpret_cast<HWND>(window.winId());
    win::applyTitleBarTheme(handle);
    new TitleBarFilter(handle, &window);
}

} // namespace tessaro::host
