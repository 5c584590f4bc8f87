// "Use cookies from": where yt-dlp takes the user's YouTube cookies from (none by default, a
// browser, or a cookies file), remembered in the preferences. The desktop program restores it at
// start; the command line sets it from its options without remembering it. Each change goes to
// every yt-dlp call started after it.
#pragma once

#include "controllers/setting_writer.h"
#include "services/ytdlp/cookie_source.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaro {

class CookieSetting : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The controller owns the cookie setting.")

    // CookieSource::toText of the choice: "", "browser:NAME" or "file:PATH".
    Q_PROPERTY(QString choice READ choice NOTIFY choiceChanged)
    // The browsers the menu offers: maps with "choice", "label" and "installed", installed first.
    Q_PROPERTY(QVariantList browsers READ browsers CONSTANT)
    // What the choice is called: the browser's label or the file's name; empty for none.
    Q_PROPERTY(QString label READ label NOTIFY choiceChanged)

public:
    // The key of the setting in the preference store.
    static const QString key;

    // `restore`: read the remembered choice now (the desktop program); a choice made before the
    // read ends wins.
    explicit CookieSetting(bool restore, QObject *parent = nullptr);

    [[nodiscard]] const CookieSource &source() const { return m_source; }
    [[nodiscard]] QString choice() const { return m_source.toText(); }
    [[nodiscard]] QVariantList browsers() const { return m_browsers; }
    [[nodiscard]] QString label() const;

    // The user's choice in the menu ("" for None, or an entry's "choice"), remembered.
    Q_INVOKABLE void choose(const QString &choice);
    // A cookies file from the file chooser, remembered.
    Q_INVOKABLE void chooseFile(const QUrl &file);
    // For this run only (the command line).
    void use(const CookieSource &source);
    void dispose() { m_disposed = true; }

Q_SIGNALS:
    void choiceChanged();
    void changed();
    // The choice holds for this run, but the store could not keep it.
    void settingNotSaved(const QString &message);

private:
    bool set(const CookieSource &source);
    QCoro::Task<void> restore();
    void save();

    CookieSource m_source;
    QVariantList m_browsers;
    bool m_chosen = false;
    SettingWriter m_writer{key};
    bool m_disposed = false;
};

} // namespace tessaro
