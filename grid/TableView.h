#pragma once

// The table data window: the rows of one table or view as an editable data grid, shown as a tab.
// It owns the executor (its own copy of the connection) and the grid, answers what the grid and
// the executor ask of their owner, and keeps a state record per table in the settings store
// (widths, record limit, display switches), read when it opens and written when it closes.
// Main thread only.

#include "grid/TableViewRules.h"
#include "ui/tabs/KRVWindowController.h"

#include <QVariantMap>
#include <memory>

class QWidget;
class SQLConnection;
class SQLDatasetView;
class SQLExecuter;
class TAdmObject;
class TAdmSchema;
class TableViewGridOwner;

class TableView : public KRVWindowController, public KRVWindowDelegate
{
    Q_OBJECT
public:
    // What every opener does: asks the one-tab-per-object policy, makes and prepares the window,
    // adds it as a tab and to the holder's windows, builds the SELECT and starts the load (a
    // connection error is shown in an alert and nothing loads). blobTable, when given, is the
    // executor's large-object choice; without askPolicy a second tab of the object may open.
    // Answers whether a window shows the object.
    static bool OpenTableDataWindow(const std::shared_ptr<TAdmObject> &object,
                                    const bool *blobTable = nullptr, bool askPolicy = true);

    TableView();
    ~TableView() override;

    void setTable(const std::shared_ptr<TAdmObject> &object);
    const std::shared_ptr<TAdmObject> &table() const { return m_table; }
    bool isViewObject() const;
    // Executor, grid and views; false when the object's connection has no executor.
    bool PrepareShow();
    // The executor's load ended (or the window was prepared): hands the result to the grid.
    void setupSQLDatasetView();

    SQLExecuter *sqlExecuter() const { return m_sqlExecuter.get(); }
    SQLDatasetView *datasetView() const { return m_datasetView.get(); }
    QWidget *contentView() const { return m_contentView; }
    const QVariantMap &showcolumns() const { return m_showcolumns; }
    bool needRefresh() const { return m_needRefresh; }

    QString statusString() const override { return m_statusString; }
    bool statusProgressIndicator() const override { return m_statusProgressIndicator; }
    void setStatusString(const QString &text);
    void setStatusProgressIndicator(bool busy);

    bool windowShouldClose(KRVWindowController *controller) override;
    // The record written at close (and the record lookup shared with reading).
    QVariantMap closingState() const;
    QVariant storedValue(const QString &key, int kind) const;

protected:
    QMainWindow *loadWindow() override;

private:
    void windowWillCloseNow();
    void applyRecordLimit();
    std::shared_ptr<TAdmSchema> holder() const;

    std::shared_ptr<TAdmObject> m_table;
    std::unique_ptr<TableViewGridOwner> m_owner;
    std::shared_ptr<SQLExecuter> m_sqlExecuter;
    std::unique_ptr<SQLDatasetView> m_datasetView;
    QWidget *m_contentView = nullptr;
    QString m_framestring;
    QString m_statusString;
    bool m_statusProgressIndicator = false;
    bool m_needRefresh = false;
    bool m_callFromPrepareShow = false;
    QVariantMap m_showcolumns;
    QVariant m_wordwrap;
    QVariant m_showgridview;
};

// Installs the window as the opener of tables and views (the main window's open commands, the
// views' data viewer).
void InstallTableDataWindow();
