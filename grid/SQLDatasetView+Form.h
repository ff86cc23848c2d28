#pragma once

// The grid's form view: the selected row as one control per column. SQLDatasetView derives from it.

#include "grid/GridTypes.h"

class QWidget;
class SQLDatasetView;

class SQLDatasetViewForm
{
public:
    explicit SQLDatasetViewForm(SQLDatasetView &view) : m_view(view) {}

    // Form view: the selected row as one control per column
    void SwitchToFormViewWithAnimation(bool animate);
    QWidget *gridPane() const;
    void SwitchToGridViewWithAnimation(bool animate);
    void initToForm();
    void updateForm();
    void makeFormControlAsFirstResponder();
    // Puts the focus into the control of a column of the shown form, reports the click and selects a
    // range of its text; answers whether the control took the focus.
    bool focusFormControl(int shownColumn, qint64 start, qint64 length);
    QWidget *searchFormControlFromFirstResponder() const;
    // The shown column of a form control; -1 for none.
    int searchTableColumnFromControl(const QWidget *control) const;
    // The form's first, previous, next and last record buttons.
    void setRecordButtonsEnabled(bool first, bool previous, bool next, bool last);

protected:
    void moveFocusInForm(QWidget *control, bool forward);
    void ensureFormView();
    void updateGridAndFormViewButton();

private:
    SQLDatasetView &m_view;
};
