#include "transfer/export/ExportRecords.h"

#include "model/TAdmMaterializedView.h"
#include "model/TAdmQuery.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"

void ExportColumn::setColumnNames(const QStringList &names)
{
    m_columnNames = names;
    m_columnSelected = QList<bool>(names.size(), true);
}

bool ExportColumn::setColumnSelected(const QList<bool> &selected)
{
    if (selected.size() != m_columnNames.size())
        return false;
    m_columnSelected = selected;
    return true;
}

void ExportColumn::appendColumn(const QString &name, bool selected)
{
    m_columnNames.append(name);
    m_columnSelected.append(selected);
}

void ExportColumn::setColumnSelectedAt(int index, bool selected)
{
    if (index >= 0 && index < m_columnSelected.size())
        m_columnSelected[index] = selected;
}

void ExportColumn::selectAll(bool selected)
{
    m_columnSelected.fill(selected);
}

QStringList ExportColumn::selectedColumnNames() const
{
    QStringList names;
    for (qsizetype i = 0; i < m_columnNames.size(); ++i)
        if (m_columnSelected.value(i))
            names.append(m_columnNames[i]);
    return names;
}

ExportSourceKind ExportSourceKindOf(const TAdmObject *object)
{
    if (dynamic_cast<const TAdmTable *>(object))
        return ExportSourceKind::Table;
    if (dynamic_cast<const TAdmView *>(object))
        return ExportSourceKind::View;
    if (dynamic_cast<const TAdmQuery *>(object))
        return ExportSourceKind::Query;
    if (dynamic_cast<const TAdmMaterializedView *>(object))
        return ExportSourceKind::MaterializedView;
    return ExportSourceKind::None;
}

QString ExportSourceKindWord(ExportSourceKind kind, bool profileSpelling)
{
    // The log's words, and the profile file's where they differ.
    static const char *const words[][2] = {{"", ""},
                                           {"Table", "Table"},
                                           {"View", "View"},
                                           {"Query", "Query"},
                                           {"Materialized View", "MaterializedView"}};
    return QString::fromLatin1(words[static_cast<int>(kind)][profileSpelling ? 1 : 0]);
}

QString ExportFile::sourceObjectType() const
{
    return ExportSourceKindWord(ExportSourceKindOf(m_sourceObject.get()), false);
}

QString ExportFile::sourceName() const
{
    const auto *named = dynamic_cast<const TAdmNamedObject *>(m_sourceObject.get());
    return named ? named->name() : QString();
}

QString ExportFile::sourceDisplayName() const
{
    const auto *named = dynamic_cast<const TAdmNamedObject *>(m_sourceObject.get());
    return named ? named->displayName() : QString();
}

ExportColumnPtr ExportFile::correspondingExportColumn(const QList<ExportColumnPtr> &columns) const
{
    const QString name = sourceName();
    for (const ExportColumnPtr &column : columns)
        if (column && column->objectName() == name)
            return column;
    return nullptr;
}
