// Texts made in C++ for the views are translated when they are made; when the user switches the
// language, their owner has to announce them again (QML's own texts follow by themselves through
// QQmlEngine::retranslate). The application sends itself a LanguageChange event whenever a
// translator is installed or removed; this watches for it.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <utility>

namespace tessaro {

namespace detail {
template <typename Refresh> class LanguageChangeWatch : public QObject {
public:
    LanguageChangeWatch(QObject *owner, Refresh refresh)
        : QObject(owner), m_refresh(std::move(refresh)) {
        if (QCoreApplication *application = QCoreApplication::instance())
            application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance())
            m_refresh();
        return false;
    }

private:
    Refresh m_refresh;
};
} // namespace detail

// Calls `refresh` after each change of the application's language, for as long as `owner` lives.
template <typename Refresh> void onLanguageChange(QObject *owner, Refresh refresh) {
    new detail::LanguageChangeWatch<Refresh>(owner, std::move(refresh));
}

} // namespace tessaro
