#pragma once

// The field-selection sheet with a real control per row and column (combo boxes and pop-ups) in place
// of shared cells: what a field selector cell opens when its useViewBase flag is set, which only a
// PostgreSQL index column asks for. The Oracle table designer never sets it. Each control stores its
// value at its row as it changes.

#include "designers/table/FieldSelectionController.h"

class QComboBox;

class ViewBasedFieldSelectionController : public FieldSelectionController
{
    Q_OBJECT
public:
    ViewBasedFieldSelectionController(FieldSelectorCell *cell, Opening opening, QWidget *gridWindow);

    // The row's control of the column; none for "Dummy" and unknown columns.
    QWidget *tableView_viewForTableColumn(const QString &column, int row);
    // The row's existing control of the column (none is made).
    QComboBox *controlAt(const QString &column, int row) const;

    void _refreshOperatorClassNamePopupButtonAtRow(int row);
    void _refreshOperatorClassNamePopupButton(QComboBox *popup, int row);
    void _refreshOperatorComboBoxAtRow(int row);
    void _refreshOperatorComboBox(QComboBox *comboBox, int row);

private:
    void rebuildRowViews();
    // Stores the control's text at its row in the column, as the control's action does.
    void storeValue(QComboBox *control, const QString &column);
};
