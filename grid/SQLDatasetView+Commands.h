#pragma once

// The grid's commands and their context menu, Copy As, primitive values and sorting.
// SQLDatasetView derives from it.

#include "grid/GridTypes.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

class QMenu;
class QModelIndex;
class QObject;
class QWidget;
class SQLDatasetView;

class SQLDatasetViewCommands
{
public:
    explicit SQLDatasetViewCommands(SQLDatasetView &view) : m_view(view) {}

    // Sorting
    void SortColumn(int sortType, bool doRefresh);
    void RemoveAllSortingsDoRefresh(bool doRefresh);
    void CustomSortDoRefresh(bool doRefresh);
    bool isSortField(const QString &name) const;
    // Grid commands and their menu
    void SetNULL();
    void SetNewGUID();
    void EditSegmentedPressed(int segment);
    void ReloadSegmentedPressed(int segment);
    void ReloadDataButton();
    void StopButton();
    void switchGridOrForm(QObject *sender);
    void SelectAll();
    void DeselectAll();
    void SetColumnWidth();
    void SetAllColumnsWidth();
    void SetRowHeight();
    void JumpToRow();
    void setGridColumnWidth(const QList<int> &columns);
    void setGridRowHeight();
    // By the action's selector name ("SetColumnWidth:", "CopyAsInsertStatement:", ...).
    bool validateMenuItem(const QString &action) const;
    QMenu *gridContextMenu(const QModelIndex &clicked);
    // Copy As: rows as INSERT or UPDATE statements, or as tab-separated values, to the clipboard
    CopyAsSelection copyAsSelection() const;
    bool validateCopyAs() const;
    QString copyAsStatementsText(bool insert);
    QString copyAsValuesText(bool withData, bool withFieldName);
    void copyAs(bool insert);
    void copyAsValues(bool withData, bool withFieldName);
    // Primitive values: the current row as SQL literals
    void TogglePrimitiveValues();
    void SwitchPrimitiveEditModeOff();

protected:
    int commandColumn(QWidget **formControl) const;
    void setCommandValue(const QVariant &value, const QString &shown);
    void installGridContextMenu();

private:
    SQLDatasetView &m_view;
};
