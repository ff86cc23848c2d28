#pragma once

// The model design the import wizard fills, and the least one this program has: the definitions
// the import read, in memory. Nothing of it is written to a file.

#include <QList>
#include <QString>
#include <QStringList>

class DMModelDesign
{
public:
    virtual ~DMModelDesign() = default;
    // Told in this order after a finished import.
    virtual void refreshDiagramNodeInObjectList() = 0;
    virtual void refreshModelNodeInObjectList() = 0;
};

struct DMImportedColumn
{
    QString name;
    QString type;
    bool operator==(const DMImportedColumn &) const = default;
};

struct DMImportedIndex
{
    QString name;
    QStringList columns;
    bool operator==(const DMImportedIndex &) const = default;
};

struct DMImportedForeignKey
{
    QString name;
    QStringList columns;
    QString referencedTable;
    QStringList referencedColumns;
    bool operator==(const DMImportedForeignKey &) const = default;
};

struct DMImportedTable
{
    QString schema;
    QString name;
    QList<DMImportedColumn> columns;
    QStringList primaryKey;
    QList<DMImportedIndex> indexes;
    QList<DMImportedForeignKey> foreignKeys;
};

struct DMImportedView
{
    QString schema;
    QString name;
    QString text;
    QList<DMImportedColumn> columns;
};

class DMImportedModel : public DMModelDesign
{
public:
    void refreshDiagramNodeInObjectList() override { ++m_diagramRefreshes; }
    void refreshModelNodeInObjectList() override { ++m_modelRefreshes; }
    // How often the wizard told the design that the import ended well.
    int diagramRefreshes() const { return m_diagramRefreshes; }
    int modelRefreshes() const { return m_modelRefreshes; }

    QList<DMImportedTable> tables;
    QList<DMImportedView> views;
    // The objects whose definition could not be read, each "SCHEMA.NAME (error)": left out, never taken
    // for empty ones.
    QStringList unread;

private:
    int m_diagramRefreshes = 0;
    int m_modelRefreshes = 0;
};
