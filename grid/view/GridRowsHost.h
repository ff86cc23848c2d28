#pragma once

// What adding and deleting rows ask of their grid; the grid (SQLDatasetView) implements it.

#include "grid/view/GridRowsAccess.h"
#include <QList>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <memory>

class GridLargeValues;
class GridPager;
class GridSaver;
class QObject;
class QToolButton;
class QWidget;
class SQLDataset;
class SQLExecuter;

class GridRowsHost : public virtual GridRowsAccess
{
public:
    // The grid as the context of the deletion's run and of the question before it.
    virtual QObject *gridObject() = 0;
    virtual const std::shared_ptr<SQLExecuter> &sqlExecuter() const = 0;
    virtual const std::shared_ptr<SQLDataset> &dataset() const = 0;
    virtual QWidget *callbackViewWindow() const = 0;
    virtual bool isGridView() const = 0;
    virtual bool showImageInGrid() const = 0;
    virtual int state() const = 0;
    virtual void UpdateState(int state) = 0;
    virtual void setProcessing(bool busy) = 0;
    virtual void setSQLTextFieldString(const QString &text) = 0;
    virtual void showQueryError(const QString &message) = 0;
    // The Delete button of the edit bar: a disabled one deletes nothing.
    virtual QToolButton *editSegment(int index) const = 0;
    virtual int deleteSegment() const = 0;
    virtual void removeRowCacheForRow(int64_t row, bool allRowsAfter, bool clearEditingCache) = 0;
    virtual QString GetWhereStringAtIndex(int64_t row) = 0;
    virtual void rebuildAllValues() = 0;
    // A new row's first cell goes into editing when it takes typing.
    virtual bool shouldEditTableColumn(int shownColumn, int64_t row) = 0;
    virtual bool textShouldBeginEditing(int shownColumn) = 0;
    virtual void ResetFields() = 0;
    virtual void endEditing() = 0;
    virtual void makeGridFirstResponder() = 0;
    // The form shows the row the grid moved to.
    virtual void initToForm() = 0;
    virtual void updateForm() = 0;
    // The large values of each row, the saver's transaction and its key check.
    virtual GridLargeValues &largeValues() = 0;
    virtual GridSaver &saver() = 0;
    virtual GridPager &pager() = 0;
    virtual void setBeginTransaction() = 0;

protected:
    ~GridRowsHost() = default;
};
