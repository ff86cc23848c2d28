#pragma once

// What the form view asks of its grid; the grid (SQLDatasetView) implements it.

#include "grid/view/GridRowsAccess.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <memory>

class FormControlDelegate;
class GridFinder;
class GridLargeValues;
class GridPickers;
class QObject;
class QSplitter;
class QToolButton;
class QWidget;
class RecordValueSelectionController;
class SQLDataset;
class SQLDatasetField;

class GridFormHost : public virtual GridRowsAccess
{
public:
    // The grid as the context of the form's controls, and as their delegate and data source.
    virtual QObject *gridObject() = 0;
    virtual FormControlDelegate *formControlDelegate() = 0;
    virtual const std::shared_ptr<SQLDataset> &dataset() const = 0;
    virtual bool isReadOnlyGrid() const = 0;
    virtual int editMode() const = 0;
    virtual bool previewBFile() const = 0;
    // Grid or form: the split view the form takes the grid's place in, and the two view buttons.
    virtual bool isGridView() const = 0;
    virtual void setGridView(bool grid) = 0;
    virtual QSplitter *splitview() const = 0;
    virtual QToolButton *gridViewButton() const = 0;
    virtual QToolButton *formViewButton() const = 0;
    // The record buttons move the selected row.
    virtual void FirstRow() = 0;
    virtual void PreviousRow() = 0;
    virtual void NextRow() = 0;
    virtual void LastRow() = 0;
    // Edits typed into the form take the grid's own edit path.
    virtual void endEditing() = 0;
    virtual void controlTextDidChange(int shownColumn) = 0;
    virtual void setObjectValue(const QVariant &value, int shownColumn, int64_t row) = 0;
    virtual bool didClickControl(QWidget *control) = 0;
    virtual void NotifyEditorToChangeWithData(const QVariant &value) = 0;
    // A form control holds the whole value: large values and server files are read first.
    virtual bool leavesLargeValuesOut() const = 0;
    virtual GridLargeValues &largeValues() = 0;
    virtual void RetrieveValueFromDBAtRow(int64_t row, const SQLDatasetField &field, bool later) = 0;
    virtual QVariant RetrieveBFLIEValueFromDBAtRow(int64_t row, const SQLDatasetField &field) = 0;
    // The pickers behind the controls' buttons, and a find that put the focus into the form.
    virtual GridPickers &pickers() = 0;
    virtual RecordValueSelectionController *foreignKeyPickerForColumn(const QString &identifier) const = 0;
    virtual GridFinder &finder() = 0;

protected:
    ~GridFormHost() = default;
};
