// A setting the desktop program remembers in the preferences: each change is written off the
// event loop, one write at a time; a change made while a write runs is written after it, so that
// the store ends with the last value. A write that fails is told once, with the system's reason,
// and the setting holds for this run.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace tessaro {

class SettingWriter {
public:
    explicit SettingWriter(QString key) : m_key(std::move(key)) {}

    // Writes what `value` gives (an invalid value removes the key), again for as long as it gives
    // another value after a write. Ends quietly when `owner` goes away; `failed` gets the message
    // for the user.
    void write(QObject *owner, std::function<QVariant()> value,
               std::function<void(const QString &message)> failed);

private:
    QString m_key;
    bool m_writing = false;
};

} // namespace tessaro
