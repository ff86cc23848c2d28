#pragma once

// The choices of one export job: an exportable object with its target file name and counted rows,
// and the column choice of one object. The column record is linked to its object by name only.

#include "model/TAdmObject.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class ExportColumn
{
public:
    QString objectName() const { return m_objectName; }
    void setObjectName(const QString &name) { m_objectName = name; }
    bool allFields() const { return m_allFields; }
    void setAllFields(bool all) { m_allFields = all; }
    const QStringList &columnNames() const { return m_columnNames; }
    // Every column selected: the list is new.
    void setColumnNames(const QStringList &names);
    const QList<bool> &columnSelected() const { return m_columnSelected; }
    // One entry per column name; a list of another length is refused (answers false).
    bool setColumnSelected(const QList<bool> &selected);
    void appendColumn(const QString &name, bool selected);
    void setColumnSelectedAt(int index, bool selected);
    void selectAll(bool selected);
    // The selected names, in column order.
    QStringList selectedColumnNames() const;

private:
    QString m_objectName;
    bool m_allFields = true;
    QStringList m_columnNames;
    QList<bool> m_columnSelected;
};
using ExportColumnPtr = std::shared_ptr<ExportColumn>;

class ExportFile
{
public:
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    TAdmObjectPtr sourceObject() const { return m_sourceObject; }
    void setSourceObject(const TAdmObjectPtr &object) { m_sourceObject = object; }
    QString exportFileName() const { return m_exportFileName; }
    void setExportFileName(const QString &name) { m_exportFileName = name; }
    uint64_t numberOfRows() const { return m_numberOfRows; }
    void setNumberOfRows(uint64_t rows) { m_numberOfRows = rows; }

    // "Table", "View", "Query" or "Materialized View"; empty without an object of those kinds.
    QString sourceObjectType() const;
    QString sourceName() const;
    // As the lists show it: a saved query "a:b" shows as "a/b".
    QString sourceDisplayName() const;
    // The first record of the list named after the source object (exact comparison); null otherwise.
    ExportColumnPtr correspondingExportColumn(const QList<ExportColumnPtr> &columns) const;

private:
    bool m_selected = false;
    TAdmObjectPtr m_sourceObject;
    QString m_exportFileName;
    uint64_t m_numberOfRows = 0;
};
using ExportFilePtr = std::shared_ptr<ExportFile>;

// The kinds of exportable objects, tested in this order.
enum class ExportSourceKind { None, Table, View, Query, MaterializedView };
ExportSourceKind ExportSourceKindOf(const TAdmObject *object);
// "Materialized View" in the log, "MaterializedView" in the profile file; empty for none.
QString ExportSourceKindWord(ExportSourceKind kind, bool profileSpelling);
