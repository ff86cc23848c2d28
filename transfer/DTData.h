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

    // Rows of a row item count as transferred once they are committed into their table; rows loaded
    // into a new table that is to take a table's place (named here) count when it has taken it.
    const QString &rowsHeldIn() const { return m_rowsHeldIn; }
    void setRowsHeldIn(const QString &table) { m_rowsHeldIn = table; }
    // A COMMIT of the rows run so far.
    bool commitsRows() const { return m_commitsRows; }
    void setCommitsRows(bool commits) { m_commitsRows = commits; }
    // A ROLLBACK of the rows run since the last commit.
    bool rollsBackRows() const { return m_rollsBackRows; }
    void setRollsBackRows(bool rollsBack) { m_rollsBackRows = rollsBack; }
    // The DROP of the new table rowsHeldIn names, which is not to take its table's place.
    bool dropsNewTable() const { return m_dropsNewTable; }
    void setDropsNewTable(bool drops) { m_dropsNewTable = drops; }
    // What of the run the rows of a row item make, named as failed when one of them fails; a
    // statement that needs all of those rows (the swap of their new table) runs only if none failed.
    const QString &rowsPart() const { return m_rowsPart; }
    void setRowsPart(const QString &part) { m_rowsPart = part; }
    const QString &needsRowsOf() const { return m_needsRowsOf; }
    void setNeedsRowsOf(const QString &part) { m_needsRowsOf = part; }
    // The statement that puts the new table named here in its table's place.
    const QString &landsRowsOf() const { return m_landsRowsOf; }
    void setLandsRowsOf(const QString &table) { m_landsRowsOf = table; }
    // What the statement makes on the target, named when a run stops before or after it.
    const QString &part() const { return m_part; }
    void setPart(const QString &part) { m_part = part; }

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
    QString m_rowsHeldIn;
    bool m_commitsRows = false;
    bool m_rollsBackRows = false;
    bool m_dropsNewTable = false;
    QString m_landsRowsOf;
    QString m_rowsPart;
    QString m_needsRowsOf;
    QString m_part;
};
