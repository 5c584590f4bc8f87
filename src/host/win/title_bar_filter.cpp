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

    void choose(win::TitleBarTheme chosen) {
        m_chosen = chosen;
        apply();
    }
    void apply() { win::applyTitleBarTheme(m_window, m_chosen); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->hwnd == m_window && msg->message == WM_DWMCOLORIZATIONCOLORCHANGED)
            apply();
        return false;
    }

private:
    HWND m_window;
    win::TitleBarTheme m_chosen = win::TitleBarTheme::system;
};

// One filter per window, found again among the window's children. The class has no meta-object
// of its own, so findChild would take any QObject child for it; dynamic_cast cannot.
TitleBarFilter &filterOf(QWindow &window) {
    for (QObject *child : window.children())
        if (auto *filter = dynamic_cast<TitleBarFilter *>(child))
            return *filter;
    return *new TitleBarFilter(reinterpret_cast<HWND>(window.winId()), &window);
}

} // namespace

void followTitleBarTheme(QWindow &window) {
    filterOf(window).apply();
}

void setTitleBarTheme(QWindow &window, win::TitleBarTheme chosen) {
    filterOf(window).choose(chosen);
}

} // namespace tessaro::host
