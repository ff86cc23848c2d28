#pragma once

// What the large values ask of their grid; the grid (SQLDatasetView) implements it.

#include "grid/DatasetFieldRef.h"
#include "grid/view/GridRowsAccess.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <memory>

class GridEditorPane;
class QObject;
class QWidget;
class SQLDataset;
class SQLExecuter;
struct CustomTableColumn;

class GridLargeValuesHost : public virtual GridRowsAccess
{
public:
    // The grid as the context of a later read.
    virtual QObject *gridObject() = 0;
    virtual const std::shared_ptr<SQLExecuter> &sqlExecuter() const = 0;
    virtual const std::shared_ptr<SQLDataset> &dataset() const = 0;
    virtual QWidget *callbackViewWindow() const = 0;
    virtual bool isOracle() const = 0;
    virtual bool isGridView() const = 0;
    virtual void showQueryError(const QString &message) = 0;
    virtual void showSaveError(const QString &message) = 0;
    // The grid, its columns and rows; a value read goes into the row and the kept rows.
    virtual CustomTableColumn *tableColumnAt(int shownColumn) = 0;
    virtual QVariantMap getCurrentRow() = 0;
    // In the form, the column of the focused control.
    virtual QWidget *searchFormControlFromFirstResponder() const = 0;
    virtual int searchTableColumnFromControl(const QWidget *control) const = 0;
    // The value pane: the later reads run beside its own and it shows what they read.
    virtual GridEditorPane &editorPane() = 0;
    virtual void NotifyEditorToRefreshWithData(const QVariant &value, const DatasetFieldRef &field,
                                               const QString &columnIdentifier, int64_t row, qint64 start,
                                               qint64 length) = 0;

protected:
    ~GridLargeValuesHost() = default;
};
