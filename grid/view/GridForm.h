#pragma once

// The grid's form view: the selected row as one control per column. It owns the form's views and
// controls and sees its grid through GridFormHost only.

#include "grid/FormControls.h"
#include "grid/GridTypes.h"
#include "grid/view/GridFormHost.h"

#include <QList>
#include <QPointer>

class QToolButton;
class QWidget;

class GridForm
{
public:
    explicit GridForm(GridFormHost &view) : m_view(view) {}

    // Form view: the selected row as one control per column
    void SwitchToFormViewWithAnimation(bool animate);
    QWidget *gridPane() const;
    void SwitchToGridViewWithAnimation(bool animate);
    void initToForm();
    void updateForm();
    void makeFormControlAsFirstResponder();
    // Hands a value still being typed into a form field to the row, as leaving the field would.
    void commitFormEditing();
    // Puts the focus into the control of a column of the shown form, reports the click and selects a
    // range of its text; answers whether the control took the focus.
    bool focusFormControl(int shownColumn, qint64 start, qint64 length);
    QWidget *searchFormControlFromFirstResponder() const;
    // The shown column of a form control; -1 for none.
    int searchTableColumnFromControl(const QWidget *control) const;
    // The form's first, previous, next and last record buttons.
    void setRecordButtonsEnabled(bool first, bool previous, bool next, bool last);
    const QList<QWidget *> &formControls() const { return m_formControls; }
    CustomView *dbform() const { return m_dbform; }
    DBFormView *formView() const { return m_formView; }
    QToolButton *rowButton(int index) const
    {
        return index >= 0 && index < 4 ? m_rowButtons[index] : nullptr;
    }

    // Tab and Shift-Tab from a form control follow the form's key view ring.
    void moveFocusInForm(QWidget *control, bool forward);

private:
    void ensureFormView();
    void updateGridAndFormViewButton();

    GridFormHost &m_view;
    // One control per column of the selected row, in the form's pane with its record buttons.
    DBFormView *m_formView = nullptr;
    QWidget *m_gridAndForm = nullptr; // the split view's upper pane: the grid or the form in its place
    QWidget *m_recordsNavigationView = nullptr;
    QToolButton *m_rowButtons[4] = {};
    QPointer<CustomView> m_dbform;
    QList<QWidget *> m_formControls;
    bool m_fillingForm = false;
};
