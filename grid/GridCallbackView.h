#pragma once

// The owner of a grid (table data window, maintenance list, picker, query window, export wizard) as
// the grid and its executor call it. Every call has a "does not answer" default, so an owner overrides
// only what it takes part in. Called on the main thread.

#include <QString>

class QLineEdit;
class QWidget;
class SQLDatasetView;

class GridCallbackView
{
public:
    enum class Kind { Other, TableData, Maintenance, ForeignKeyPicker, Container };

    virtual ~GridCallbackView() = default;

    virtual Kind ownerKind() const { return Kind::Other; }
    // The window for sheets, redraws and focus; null when the owner has none.
    virtual QWidget *window() { return nullptr; }
    // The view the grid's tool area is placed in.
    virtual QWidget *contentView() { return nullptr; }
    virtual void SetupToolbar() {}

    // The grid the executor loads for, and the hand-over of a finished load.
    virtual SQLDatasetView *gridView() { return nullptr; }
    virtual void setupSQLDatasetView() {}

    // The status bar the grid's status text and busy flag are bound to; false: the owner has none.
    virtual bool answersStatusString() const { return false; }
    virtual void setStatusString(const QString &text) { (void)text; }
    virtual bool answersProcessing() const { return false; }
    virtual void setProcessing(bool busy) { (void)busy; }

    // Whether a changed record limit should reload the grid.
    virtual bool needRefresh() { return false; }
    // The Oracle grid's ROWID menu item of a table data window.
    virtual void insertShowHideRowIDItem() {}
    virtual void removeShowHideRowIDItem() {}
    // A cell editor of the grid's column was made; the owner may give it its own context menu.
    virtual void windowWillReturnFieldEditor(QLineEdit *editor, int shownColumn)
    {
        (void)editor;
        (void)shownColumn;
    }
    // Failed saves and fetches when the owner is the container view.
    virtual void showQueryError(const QString &message) { (void)message; }
    // Whether failures go to showQueryError instead of the grid's own sheet.
    virtual bool showsQueryErrors() const { return false; }
    // Closes the owner's window once pending work has ended (after the grid refused a close).
    virtual void closeWindow() {}
    // A foreign-key picker of the grid changed its key settings (the columns it shows); the owner
    // may keep them.
    virtual void foreignKeySettingsChanged(const QVariantMap &settings) { (void)settings; }
    // The closing run of tabs waiting for the grid's answer.
    virtual void continueClosingPendingTabs() {}
    virtual void cancelClosingPendingTabs() {}
};
