/*
 * Keeps the current cookie source and funnels each change through set(), which emits the signals
 * and reports whether anything changed, so that a menu choice is saved only when it is a real
 * change. The stored choice is read in a detached coroutine and takes the same path without being
 * saved again. An explicit choice raises m_chosen, and a read that ends later then gives way to
 * it.
 */
#include "controllers/cookie_setting.h"

#include "services/system/preference_store.h"
#include "support/detached_task.h"

#include <QFileInfo>
#include <QPointer>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace tessaro {

const QString CookieSetting::key = u"cookieSource"_s;

CookieSetting::CookieSetting(bool restore, QObject *parent) : QObject(parent) {
    for (const CookieBrowser &browser : cookieBrowsers()) {
        m_browsers.append(QVariantMap{
            {u"choice"_s, CookieSource::fromBrowser(browser.name).toText()},
            {u"label"_s, browser.label},
            {u"installed"_s, browser.installed},
        });
    }
    // The parameter hides the method of the same name, hence `this->`.
    if (restore)
        startDetached(this->restore(), "Reading the cookie setting");
}

void CookieSetting::save() {
    m_writer.write(
        this,
        [this] {
            // No source is written as an invalid QVariant instead of an empty text; restore()
            // skips an invalid value, which leaves the default in place.
            const QString text = m_source.toText();
            return text.isEmpty() ? QVariant() : QVariant(text);
        },
        [this](const QString &message) {
            if (!m_disposed)
                Q_EMIT settingNotSaved(message);
        });
}

QString CookieSetting::label() const {
    switch (m_source.kind()) {
    case CookieSource::Kind::none:
        return {};
    case CookieSource::Kind::file:
        return QFileInfo(m_source.value()).fileName();
    case CookieSource::Kind::browser:
        for (const QVariant &browser : m_browsers) {
            const QVariantMap entry = browser.toMap();
            if (entry.value(u"choice"_s).toString() == choice())
                return entry.value(u"label"_s).toString();
        }
        // A browser that is not in the menu list still gets a name: the one held in the source.
        return m_source.value();
    }
    return {};
}

void CookieSetting::choose(const QString &choice) {
    m_chosen = true;
    if (set(CookieSource::fromText(choice)))
        save();
}

void CookieSetting::chooseFile(const QUrl &file) {
    // Returns before m_chosen is raised, so a rejected URL does not cancel a pending restore.
    if (!file.isLocalFile())
        return;
    m_chosen = true;
    if (set(CookieSource::fromFile(file.toLocalFile())))
        save();
}

void CookieSetting::use(const CookieSource &source) {
    m_chosen = true;
    set(source);
}

bool CookieSetting::set(const CookieSource &source) {
    if (m_disposed || source == m_source)
        return false;
    m_source = source;
    Q_EMIT choiceChanged();
    Q_EMIT changed();
    return true;
}

QCoro::Task<void> CookieSetting::restore() {
    const QPointer<CookieSetting> self(this);
    QCoro::Task<QVariant> reading = preferenceStore::readOrNothing(key);
    const QVariant stored = co_await std::move(reading);
    // `self` is tested first: the object may have been deleted during the read, and then no member
    // may be touched.
    if (!self || m_disposed || m_chosen || !stored.isValid())
        co_return;
    set(CookieSource::fromText(stored.toString()));
}

} // namespace tessaro
