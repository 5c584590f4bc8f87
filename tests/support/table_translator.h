// A translator that gives the texts of a table in place of their English source texts, whatever
// their context, for tests that look at what a translation changes. It is installed for as long
// as it lives; texts not in the table stay English.
#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QTranslator>

#include <utility>

namespace tessaro::test {

class TableTranslator : public QTranslator {
public:
    explicit TableTranslator(QHash<QString, QString> texts) : m_texts(std::move(texts)) {
        QCoreApplication::installTranslator(this);
    }
    ~TableTranslator() override { QCoreApplication::removeTranslator(this); }
    TableTranslator(const TableTranslator &) = delete;
    TableTranslator &operator=(const TableTranslator &) = delete;

    [[nodiscard]] QString translate(const char *, const char *source, const char * = nullptr,
                                    int = -1) const override {
        return m_texts.value(QString::fromUtf8(source));
    }
    [[nodiscard]] bool isEmpty() const override { return false; }

private:
    QHash<QString, QString> m_texts;
};

} // namespace tessaro::test
