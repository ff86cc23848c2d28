#pragma once

// One output item of a transfer: a statement, comment block or blank text, or a statement with bind
// values; optional delimiters written around it in a file, a message logged when it is taken off the
// queue, the records or objects it stands for (load) and the bytes it holds against the queue budget
// (size; 0 for anything that is not row data).

#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>

class DTData
{
public:
    DTData() = default;
    explicit DTData(const QString &sql) : m_sql(sql) {}
    DTData(const QString &sql, const QVariantList &values, const QList<int> &types, const QList<bool> &nchars)
        : m_sql(sql), m_values(values), m_types(types), m_nchars(nchars)
    {
    }
    static DTData dataWithSQL(const QString &sql) { return DTData(sql); }
    static DTData dataWithBindSQL(const QString &sql, const QVariantList &values, const QList<int> &types,
                                  const QList<bool> &nchars)
    {
        return DTData(sql, values, types, nchars);
    }

    const QString &sql() const { return m_sql; }
    const std::optional<QVariantList> &values() const { return m_values; }
    const std::optional<QList<int>> &types() const { return m_types; }
    const std::optional<QList<bool>> &nchars() const { return m_nchars; }
    bool isBind() const { return m_values && m_types && m_nchars; }

    const std::optional<QString> &openDelimiter() const { return m_openDelimiter; }
    void setOpenDelimiter(const QString &text) { m_openDelimiter = text; }
    bool hasOpenDelimiter() const { return m_openDelimiter.has_value(); }
    const std::optional<QString> &closeDelimiter() const { return m_closeDelimiter; }
    void setCloseDelimiter(const QString &text) { m_closeDelimiter = text; }
    bool hasCloseDelimiter() const { return m_closeDelimiter.has_value(); }
    const std::optional<QString> &message() const { return m_message; }
    void setMessage(const QString &text) { m_message = text; }
    bool hasMessage() const { return m_message.has_value(); }

    uint64_t load() const { return m_load; }
    void setLoad(uint64_t load) { m_load = load; }
    uint64_t size() const { return m_size; }
    void setSize(uint64_t size) { m_size = size; }

    // An item that only switches the target's autocommit, in its place among the statements: the
    // producer never touches the target connection itself.
    static DTData autoCommitSwitch(bool on)
    {
        DTData item;
        item.m_autoCommit = on;
        return item;
    }
    const std::optional<bool> &autoCommit() const { return m_autoCommit; }

private:
    QString m_sql;
    std::optional<QVariantList> m_values;
    std::optional<QList<int>> m_types;
    std::optional<QList<bool>> m_nchars;
    std::optional<QString> m_openDelimiter;
    std::optional<QString> m_closeDelimiter;
    std::optional<QString> m_message;
    uint64_t m_load = 0;
    uint64_t m_size = 0;
    std::optional<bool> m_autoCommit;
};
