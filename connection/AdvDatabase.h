#pragma once

// One row of the connection dialog's advanced databases list and the table model over the list.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <optional>

struct AdvDatabase
{
    AdvDatabase() = default;
    explicit AdvDatabase(const QString &databaseName) : name(databaseName) {}

    bool selected = false;
    QString name;
    QString username = QStringLiteral("");
    QString _password = QStringLiteral("");
};

// Selected rows first, then by name in Finder order: -1, 0 or 1, like the lists' other comparators
// (the flag is ignored: the list is always shown in this order).
int SortAdvDatabase(const AdvDatabase &a, const AdvDatabase &b, uintptr_t flag = 0);

// The advanced table: "databaseselected" and "databasename" over the rows, or for SQLite
// "attacheddatabase", "databasefile" and "encrypted" over the attached-database entries. The rows
// are sorted at each reload, so a changed check box moves at the next reload, not while clicked.
class AdvDatabaseTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // A column's width in the header data.
    static constexpr int kColumnWidthRole = Qt::UserRole + 1;

    AdvDatabaseTableModel(std::optional<QList<AdvDatabase>> *rows, QVariantList *attached, QObject *parent);

    // SQLite columns or the others; listed() tells whether the rows show (the option is on).
    void setColumns(bool sqlite);
    void setListed(std::function<bool()> listed) { m_listed = std::move(listed); }
    QString columnIdentifier(int column) const;
    // Sorts and shows the rows again.
    void reload();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    std::optional<QList<AdvDatabase>> *m_rows;
    QVariantList *m_attached;
    bool m_sqlite = false;
    std::function<bool()> m_listed;
};
