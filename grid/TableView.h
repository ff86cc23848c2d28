#pragma once

// The table data window: the rows of one table or view as an editable data grid, shown as a tab.
// It owns the executor (its own copy of the connection) and the grid, answers what the grid and
// the executor ask of their owner, and keeps a state record per table in the settings store
// (widths, record limit, display switches), read when it opens and written when it closes.
// Main thread only.

#include "grid/TableViewRules.h"
#include "model/RenameFollower.h"
#include "platform/Task.h"
#include "ui/controls/PullDownButton.h"
#include "ui/tabs/KRVWindowController.h"
#include "ui/tabs/KorvaneMainMenuSource.h"

#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVariantMap>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class QModelIndex;
class QWidget;
class Editor;
class SQLConnection;
class SQLConnectionBase;
class SQLDatasetView;
class SQLExecuter;
class TAdmObject;
class TAdmSchema;
class TableViewGridOwner;
struct SQLDatasetField;

class TableView : public KRVWindowController,
                  public KRVWindowDelegate,
                  public KorvaneMainMenuSource,
                  public RenameFollower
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
    bool isEntityEqualTo(const TAdmObject *object) const { return object && object == m_table.get(); }
    bool isViewObject() const;
    // Executor, grid and views; false when the object's connection has no executor.
    bool PrepareShow();
    // The executor's load ended (or the window was prepared): hands the result to the grid.
    void setupSQLDatasetView();

    SQLExecuter *sqlExecuter() const { return m_sqlExecuter.get(); }
    SQLDatasetView *datasetView() const { return m_datasetView.get(); }
    Editor *editor() const { return m_editor.get(); }
    QWidget *contentView() const { return m_contentView; }
    const QVariantMap &showcolumns() const { return m_showcolumns; }
    bool needRefresh() const { return m_needRefresh; }

    QString statusString() const override { return m_statusString; }
    // The colour of the table's connection, as the other tabs of that connection show it.
    QColor labelColor() const override;
    bool statusProgressIndicator() const override { return m_statusProgressIndicator; }
    std::shared_ptr<TAdmObject> documentHolder() const override;
    void setStatusString(const QString &text);
    void setStatusProgressIndicator(bool busy);

    QWidget *bottomBarView() override;

    // Transactions: Begin Transaction on an autocommit connection, Commit and Rollback.
    void BeginTransaction();
    void Commit();
    void Rollback();
    void CustomSort();
    // Shows the filter view in the value pane, or hides it.
    void ToggleFilter();
    // Pickers for the stored key settings and the table's foreign keys, which the window reads on
    // the connection's worker when it opens (the model of a table listed but never designed has none).
    void installForeignKeyPickers(const QVariantList &stored);
    // A picker's changed settings take the place of its key's stored ones, written back at close.
    void keepForeignKeySettings(const QVariantMap &settings);
    const QVariantList &storedForeignKeys() const { return m_storedForeignKeys; }
    TransactionContext transactionContext() const;
    bool validateCommit() const { return ValidateCommit(transactionContext()); }
    bool validateRollBack() const { return ValidateRollBack(transactionContext()); }
    bool validateBeginTransaction() const { return ValidateBeginTransaction(transactionContext()); }
    bool validateImportAndExport() const { return ValidateImportAndExport(transactionContext()); }

    // Value editor switching (kinds 0 image, 1 text, 2 hex): shows, swaps or hides the pane's viewer.
    void Binary() { switchEditor(0); }
    void ToggleTextEditor() { switchEditor(1); }
    void HexEditor() { switchEditor(2); }
    bool editorShouldOn() const { return m_editorShouldOn; }
    QToolButton *editorButtonForBottomBar() const { return m_editorButton; }
    QToolButton *editorButton() const { return m_toolbarEditorButton; }
    QPushButton *importButton() const { return m_importButton; }
    QPushButton *exportButton() const { return m_exportButton; }
    // Import into this table; export the object (all data, this page or the selected rows).
    void Import();
    void Export();
    // Export after the amount dialog: one of the keys of ExportAmountChoices ("alldata" when none).
    bool exportWithAmount(const QString &choice);

    // The tool bar, rebuilt when the grid's state or the transaction mode changes; its items are
    // kept per identifier in the user defaults, chosen from a check list in its context menu.
    void SetupToolbar();
    QToolBar *toolbar() const { return m_toolbar; }
    QStringList toolbarAllowedItems() const;
    void setToolbarItemShown(const QString &identifier, bool shown);
    void validateToolbarItems();
    QPushButton *beginTransactionButton() const { return m_beginTransactionButton; }
    QPushButton *commitButton() const { return m_commitButton; }
    QPushButton *rollbackButton() const { return m_rollbackButton; }

    // The window's File and Edit menus and the grid's context menu. Items are named by their action
    // ("DesignTable:"); the same action is one QAction in every menu that shows it.
    QMenu *fileMenu() override { return m_tableviewmenu.get(); }
    QMenu *editMenu(bool *appendDefaultItems) override;
    QMenu *tableviewmenu() const { return m_tableviewmenu.get(); }
    QMenu *extraeditmenu() const { return m_extraeditmenu.get(); }
    // The context menu of the grid's cells (the grid's own items, then the window's); the caller owns it.
    QMenu *controlClickMenu(const QModelIndex &clicked);
    QAction *menuAction(const QString &action) const { return m_actions.value(action); }
    bool validateMenuItem(const QString &action) const;
    void validateMenus();
    // Runs the command of a menu action by name; false for an unknown or disabled one.
    bool performMenuAction(const QString &action);

    // Cell display switches: only a menu item as sender changes anything.
    void ShowTextInGrid(QObject *sender);
    void ShowImageInGrid(QObject *sender);
    void PreviewBFile(QObject *sender);
    void ToggleFilterWizard();
    void FilterCustomValue();
    void FilterForMiscRelationsWithFocusedValue(QAction *sender);
    bool filterShouldOn() const { return m_filterShouldOn; }
    QToolButton *filterButton() const { return m_filterButton; }
    void ShowHideColumns();
    void ShowHideRowID();
    void insertShowHideRowIDItem();
    void removeShowHideRowIDItem();
    // Designers and the query tab of the object (through the openers the program installs).
    void DesignTable();
    void QueryTable();
    void DesignView();
    void DesignMaterializedView();

    // The cell editor's context menu: the value commands on top of the editor's own items.
    void windowWillReturnFieldEditor(QLineEdit *editor, int shownColumn);
    QMenu *menuForFieldEditor(QLineEdit *editor, const SQLDatasetField &field);

    bool windowShouldClose(KRVWindowController *controller) override;
    bool windowCloseAnswersLater() const override;
    // The record written at close (and the record lookup shared with reading).
    QVariantMap closingState();
    QVariant storedValue(const QString &key, int kind) const;

    // The shown object renamed elsewhere: the title and the statement read the new name.
    void objectRenamed(const TAdmNamedObject &renamed, const QString &oldName,
                       const QString &newName) override;

protected:
    QMainWindow *loadWindow() override;

private:
    // The amount dialog over the choices the page count gave, then the export.
    void askExportAmount(const QStringList &choices);
    void switchEditor(int kind);
    QMenu *editorMenu(QWidget *parent);
    void setupEditorButtonForBottomBar();
    QToolButton *setupEditorButton();
    PullDownButton *newEditorButton(const QString &name, QWidget *parent = nullptr);
    void showWindowNotAvailable();
    void windowWillCloseNow();
    void resetTransactionButtons();
    void endTransaction(void (SQLDatasetView::*end)(const std::function<void()> &));
    void addToolbarItem(const QString &identifier);
    void applyRecordLimit();
    std::shared_ptr<TAdmSchema> holder() const;
    void showTitle();
    void showIcon(const std::shared_ptr<SQLConnectionBase> &connection);
    void buildMenus();
    QAction *addMenuItem(QMenu *menu, const char *key, const char *action);
    // An item of a menu's list: its string key and command; one without a key is a separator.
    struct MenuEntry
    {
        const char *key = nullptr;
        const char *action = nullptr;
    };
    void addMenuItems(QMenu *menu, std::initializer_list<MenuEntry> entries);
    // The Sort submenu of a menu, over the commands the Edit menu made.
    QMenu *addSortMenu(QMenu *menu);
    void addFilterByValueMenu(QMenu *menu);
    void setCheckMark(const char *action, bool on);
    void refreshMainMenuWhenKey();
    QStringList commandsWithoutOpener() const;

    std::shared_ptr<TAdmObject> m_table;
    std::unique_ptr<TableViewGridOwner> m_owner;
    std::shared_ptr<SQLExecuter> m_sqlExecuter;
    std::unique_ptr<Editor> m_editor;
    std::unique_ptr<SQLDatasetView> m_datasetView;
    QWidget *m_contentView = nullptr;
    // The bar moves into the tab, which deletes it.
    QPointer<QWidget> m_bottomBarView;
    QPointer<QToolBar> m_toolbar;
    QPointer<QPushButton> m_beginTransactionButton;
    QPointer<QPushButton> m_commitButton;
    QPointer<QPushButton> m_rollbackButton;
    QPointer<QPushButton> m_customSortButton;
    QPointer<QPushButton> m_importButton;
    QPointer<QPushButton> m_exportButton;
    QPointer<PullDownButton> m_editorButton;
    QPointer<QToolButton> m_toolbarEditorButton;
    std::unique_ptr<QMenu> m_tableviewmenu;
    std::unique_ptr<QMenu> m_extraeditmenu;
    QHash<QString, QAction *> m_actions;
    QPointer<QToolButton> m_filterButton;
    bool m_filterShouldOn = false;
    bool m_appendedEditMenuDefaultItems = false;
    bool m_editorShouldOn = false;
    int m_exportAmountOfData = 0;
    QString m_framestring;
    QVariantList m_storedForeignKeys; // the record's own key settings, written back at close
    QVariantList m_tableForeignKeys;  // the key settings of the table's own foreign keys
    TaskGeneration m_foreignKeyRuns;
    QString m_statusString;
    bool m_statusProgressIndicator = false;
    bool m_needRefresh = false;
    bool m_callFromPrepareShow = false;
    QVariantMap m_showcolumns;
    QVariant m_showgridview;
    std::optional<RecordLimit> m_limitFromDefaults;
    // The grid's row height as the preference (or its default) gave it at opening; none when a stored
    // height was read.
    std::optional<double> m_rowHeightFromDefaults;

    void readTableForeignKeys();
    void applyForeignKeySettings();
};

// Installs the window as the opener of tables and views (the main window's open commands, the
// views' data viewer).
void InstallTableDataWindow();
