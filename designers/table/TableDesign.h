#pragma once

// The table designer: a tab over a working copy of a table, one page per definition kind the
// table's type keeps, the SQL preview last. TableDesign holds what every server shares and leaves
// its hooks empty; TableDesign_oracle answers them and is the class created. The fields page edits
// the working copy's fields through a grid whose rows are the same objects the working copy holds.

#include "Common/ObjectTypeId.h"
#include "designers/common/ObjectDesignerTab.h"
#include "designers/table/TableDesignRules.h"
#include "model/DefinitionRead.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmIndex.h"
#include "model/TAdmTrigger.h"

#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <memory>

class SearchBarController;
class SearchProtocol;
struct CustomTableColumnMarks;
class FieldPropertiesPane;
class FieldSelectorCell;
class FieldsGridModel;
class KRVQueryEditor;
class QMessageBox;
class QPushButton;
class TAdmTable;
class TAdmTable_oracle;
class TableAccessParametersPage;
class TableCommentPage;
class TableConstraintsPage;
class TableTriggersPage;
class TableExternalPropertiesPage;
class TableForeignKeysPage;
class TableIndexesPage;
class TableOptionsPage;

// The fields grid: Tab and Shift-Tab, while a cell is focused or being edited, go to the handler
// instead of the standard walk; it answers whether it took the key.
class FieldsGrid : public QTableView
{
    Q_OBJECT
public:
    using TabHandler = std::function<bool(int column, int row, bool backwards)>;
    using EditHandler = std::function<void()>;
    explicit FieldsGrid(QWidget *parent = nullptr) : QTableView(parent) {}
    void setTabHandler(TabHandler handler) { m_tab = std::move(handler); }
    // Where Copy and Paste go, from the Edit menu or the keyboard. A grid that copies also lets a
    // click on a column's header select that column (Ctrl or Shift adds it), for a copy of columns.
    void setEditHandlers(EditHandler copy, EditHandler paste);
    bool isEditing() const { return state() == EditingState; }
    // Ends the cell edit, keeping what was typed.
    void endEditing();
    // The editor of the cell in edit; null when none.
    QWidget *cellEditor() const;

public slots:
    // The Edit menu's commands reach the focused widget by these names.
    void copy();
    void paste();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool focusNextPrevChild(bool next) override;

private:
    void selectColumnOfHeader(int column);
    TabHandler m_tab;
    EditHandler m_copy;
    EditHandler m_paste;
};

class TableDesign : public ObjectDesignerTab
{
    Q_OBJECT
public:
    ~TableDesign() override;
    // The designer of the connection's server type bound to the table; null for a server without
    // one.
    static TableDesign *GetTableDesignInstanceByContext(const std::shared_ptr<SQLConnectionBase> &connection,
                                                        const std::shared_ptr<TAdmTable> &table);

    // A typed type text "name(length,scale)" taken apart; the base type name is given in lower
    // case. Text without both parentheses, or a type that takes no such number, gives 0 or "".
    static QString ExtractType(const QString &text);
    static int ExtractLength(const QString &text, const QString &fieldType);
    static int ExtractLength(const QString &text, const QString &fieldType, int connectionType);
    static int ExtractDecimals(const QString &text, const QString &fieldType);
    static QString ExtractEnumValue(const QString &text, const QString &fieldType);

    // Binds to a table: the table as loaded and a fresh working copy of it.
    void setAdmTable(const std::shared_ptr<TAdmTable> &table);
    std::shared_ptr<TAdmTable> originalTable() const { return m_originalTable; }
    // Beside the table's data tab the design's would read the same (DesignTabTitleBesideData).
    QString tabTitle() const override;
    std::shared_ptr<TAdmTable_oracle> modifiedTable() const { return m_modifiedTable; }
    const QList<TAdmFieldDefPtr> &fielddefs() const { return m_fielddefs; }
    const QList<TAdmIndexPtr> &indexdefs() const { return m_indexdefs; }
    const QList<TAdmForeignKeyDefPtr> &foreignkeydefs() const { return m_foreignkeydefs; }
    const QList<TAdmConstraintDefPtr> &uniquedefs() const { return m_uniquedefs; }
    const QList<TAdmConstraintDefPtr> &checkdefs() const { return m_checkdefs; }
    const QList<TAdmTriggerPtr> &triggerdefs() const { return m_triggerdefs; }

    bool isEntityEqualTo(const TAdmObject *object) const override;
    std::shared_ptr<TAdmObjectSpace> holder() const override;
    QString statusString() const override;

    // The identifier of the page shown, and a page by identifier ("1" … "11", "preview").
    QString selectedPageIdentifier() const;
    void selectPage(const QString &identifier);
    QStringList pageIdentifiers() const;

    // Commands of the fields page.
    void AddField();
    void InsertField();
    void DeleteField();
    void MoveFieldUp();
    void MoveFieldDown();
    void PrimaryKey();
    void AllowNullButton();
    // Shows the rows of the table as loaded in the table data window.
    void OpenTable();

    // Commands of the indexes page (TableDesign+Keys.cpp). Add Index switches to the page first.
    void AddIndex();
    void DeleteIndex();
    // Asks the primary key's constraint name: Cancel keeps it, an empty text clears it.
    void setPrimaryKeyName();
    // Commands of the foreign keys page.
    void AddForeignKey();
    void DeleteForeignKey();
    // For other windows: a new key from a local column to a referenced table's column (CASCADE),
    // and the selection of a key by name, or by name, columns and referenced table and columns.
    void addForeignKeyWithFieldName(const QString &fieldName, const QString &targetTableName,
                                    const QString &targetFieldName);
    bool selectForeignKeyWithName(const QString &name);
    bool selectForeignKeyWithNameFieldsTargetTableNameTargetFields(const QString &name,
                                                                   const QStringList &fields,
                                                                   const QString &targetTableName,
                                                                   const QStringList &targetFields);
    // Commands of the uniques and checks pages, through the generic
    // commands of a definition item category (4 unique, 5 check).
    void AddUnique();
    void DeleteUnique();
    void AddCheck();
    void DeleteCheck();
    // A new item of the category after the last row, its name in edit; null when the category has
    // no grid or the current rows are incomplete.
    TAdmConstraintDefPtr AddDefinitionItem(int category);
    // Asks, then removes the selected rows of the category's grid.
    void DeleteDefinitionItem(int category);
    // The category's check over every row; NO for a category without one.
    bool checkForDefinitionItemCategory(int category);
    // The row checks of the pages, as the field check: YES when complete, else the alert.
    bool IndexDefChecking(int skip);
    bool ForeignKeyDefChecking(int skip);
    bool ConstraintDefChecking(int skip);
    bool CheckDefChecking(int skip);
    bool TriggerDefChecking(int skip);
    // Commands of the triggers page. Add Trigger switches to the page first.
    void AddTrigger();
    void DeleteTrigger();
    // A field-selection sheet is open over a grid: no grid cell may be edited meanwhile.
    bool controlWindowOpened() const { return m_controlWindowOpened; }
    void setControlWindowOpened(bool open);
    // The field check: YES when every field but row skip (-1: none) has a name and a type; else
    // the alert, the row selected and the cell to fill in edit.
    bool FieldDefChecking(int skip);
    // Before Save and the preview: YES when every field of a type written only with a size has one;
    // else the alert, the field selected and its Length cell in edit.
    bool FieldSizeChecking();
    // Copy and Paste of grid rows (TableDesign+Clipboard.cpp): the selected rows as text and as
    // private data, or the selected columns of every row as text; a paste adds new items after
    // the last row, from the private data when there is some, else from the text.
    void copy();
    void paste();
    // Find, Find Next and Find Previous by page (TableDesign+Find.cpp): the find bar over the fields
    // grid on the fields page, the trigger editor's own bar on the triggers page, nothing elsewhere.
    // The trigger editor's zoom, while the triggers page is shown; else nothing.
    void ZoomIn();
    void ZoomOut();
    void ZoomReset();
    void Find();
    void FindNext();
    void FindPrevious();
    SearchBarController *searchBar() const { return m_searchBar.get(); }
    // The find bar's requests: field names only, never column titles.
    bool Find(const QString &text, int mode, bool matchcase);
    void highlightStringInCellWithRange(int64_t start, int64_t length, int64_t row, int column);
    void highlightAllMatchedCells(const QString &text, bool matchcase);
    void unhighlightAllCells();
    void unhighlightStringInLastCell();
    // The find marks the Name column draws.
    const CustomTableColumnMarks &nameMarks() const { return *m_nameMarks; }
    // Tab in the fields grid.
    bool handleTab(int column, int row, bool backwards);
    // Whether fields may be dragged into a new order (a table never saved).
    virtual bool CanReorderField() const { return false; }
    // A field dragged from row from and dropped between rows before row to; NO when nothing moved.
    bool reorderField(int from, int to);

    FieldsGrid *fieldsgrid() const { return m_fieldsgrid; }
    FieldPropertiesPane *fieldPane() const { return m_fieldPane; }
    // Redraws the field pane for the grid's selected row (none: the pane shows nothing).
    void DrawAdvSetting(bool newSelection);
    FieldsGridModel *fieldsModel() const { return m_fieldsModel; }
    TableOptionsPage *optionsPage() const { return m_optionsPage; }
    TableCommentPage *commentPage() const { return m_commentPage; }
    TableExternalPropertiesPage *externalPage() const { return m_externalPage; }
    TableAccessParametersPage *accessParametersPage() const { return m_accessParametersPage; }
    TableIndexesPage *indexesPage() const { return m_indexesPage; }
    TableForeignKeysPage *foreignKeysPage() const { return m_foreignKeysPage; }
    TableConstraintsPage *uniquesPage() const { return m_uniquesPage; }
    TableConstraintsPage *checksPage() const { return m_checksPage; }
    TableTriggersPage *triggersPage() const { return m_triggersPage; }
    QPushButton *commandButton(const QString &name) const;
    bool errorFound() const { return m_errorFound; }

    void tabViewDidSelectTabViewItem(KRVTabView *tabView, int index) override;
    bool tabViewShouldSelectTabViewItem(KRVTabView *tabView, int index) override;
    // The File menu with Open Table after New; the Edit menu with a submenu of the field commands
    // that works while the fields page is shown.
    QMenu *fileMenu() override;
    QMenu *editMenu(bool *appendDefaultItems) override;
    // Enables the Edit menu's items as the selected page and the table allow.
    void validateEditMenu();
    // The facts of an item of the Edit submenu hung on the item tagged editItemTag, with page shown.
    MenuItemFacts editItemFacts(int tag, const QString &action, int editItemTag, const QString &page) const;
    void validateFieldCommandButtons();

    // Save asks a name only for a table never saved; Save As always, proposing none.
    void Save() override;
    void SaveAs() override;
    // The save: the checks, the name prompt when saving as, the statements the working copy
    // derives against the table as loaded (none when saving as), then the table reloaded and the
    // tab bound to it. NO when nothing was saved.
    // The checks and the name prompt here; the statements run as a job and end in afterSave.
    void SaveTable(bool saveAs, const QString &proposedName);
    void runSaveStatements(bool saveAs);
    void afterSave();
    // Ends the grid's edit and runs every page's check; NO after the failing page's message.
    virtual bool BeforeSaveChecking();
    // The query that finds a table of that name in the holder's schema; empty: no check.
    virtual QString getCheckTableExistSQL(const QString &name) const
    {
        (void)name;
        return QString();
    }
    // The statements the preview shows for Save or Save As, as Save would run them.
    QStringList previewStatements(bool saveAs);
    // The statements Save or Save As would need that this kind of table is not given; none sent,
    // told at once, and the edits kept.
    QStringList unsendableStatements(bool saveAs);
    // What generate answers for the working copy as Save or Save As would see it (named
    // "<table_name>" when it is a table to create); the design is left as it was.
    QStringList asSaved(bool saveAs, const std::function<QStringList(const TAdmTable *base)> &generate);
    // Save As of a saved table: its indexes and triggers take names the schema does not hold (read
    // on the worker). Whether it was such a copy.
    bool nameSaveAsCopysKeys();
    std::optional<QStringList> SQLsForSaveInSQLPreview(SQLPreview *preview) override;
    std::optional<QStringList> SQLsForSaveAsInSQLPreview(SQLPreview *preview) override;

protected:
    explicit TableDesign(QObject *parent = nullptr);
    TAdmNamedObject *designedObject() const override;
    int designIconTypeId() const override { return kTypeIdTable; }
    QString documentForm() const override { return QStringLiteral("TABLEDESIGN"); }
    QString documentSubform() const override;
    void buildPages(KRVTabView *pages) override;
    void refreshDesignerView() override;
    bool takeRenamedName(const TAdmNamedObject &renamed, const QString &oldName,
                         const QString &newName) override;
    void reloadHolderList(TAdmObjectSpace &holder) override;

    // Hooks of the server's class.
    virtual void extraPrepareShow() {}
    virtual void GetMembersInfo() {}

    // Marks the designer edited (the tab's edited mark) when it is not already.
    void RefreshTitle(bool edited);
    void SetupStatusBar();
    int tableTypeID() const;
    // Rebuilds the working copy and the field list from the table as loaded.
    void rebuildWorkingCopy();
    // Fills the two lists from the working copy against the table as loaded, or against none
    // when saving as; YES when there is a statement to run.
    bool PrepareAlterSQL(QStringList *statements, QStringList *followUp, bool saveAs);
    // The sheet of a name that is empty or taken; its OK asks the name again, showing it.
    void ShowTableExistsAlertSheet(const QString &name);
    // After a save: reloads the schema's tables and binds to the table found by the working
    // copy's name, with a new working copy when m_refreshModifiedTable is set.
    void RefreshTableView();
    // The options and comment pages show the working copy: the tablespace lists read again, and
    // the values of an existing table.
    void GetTableInfo(bool listsRead = false);
    // The table's own details (external, index-organized, comment) read into the table as loaded, and
    // how the reads ended.
    DefinitionRead readTableDetails();
    // The server's tablespace and directory names the pages offer; the server, when they are read on the
    // table's own session (else null: the pages read them as they show).
    TAdmServer *serverOfListsReadWithTable() const;
    void readServerLists(TAdmServer &server) const;
    // The dictionary reads of opening and reloading run on the table's connection's worker, the window
    // painting meanwhile; they touch the model only, never a widget.
    void readOnWorker(const std::function<void()> &reads);

    std::shared_ptr<TAdmTable> m_originalTable;
    // The table as last read, kept over a reload until the reload read it whole.
    std::shared_ptr<TAdmTable> m_lastKnownTable;
    std::shared_ptr<TAdmTable_oracle> m_modifiedTable;
    QList<TAdmFieldDefPtr> m_fielddefs;
    QList<TAdmIndexPtr> m_indexdefs;
    QList<TAdmForeignKeyDefPtr> m_foreignkeydefs;
    QList<TAdmConstraintDefPtr> m_uniquedefs;
    QList<TAdmConstraintDefPtr> m_checkdefs;
    QList<TAdmTriggerPtr> m_triggerdefs;
    bool m_refreshModifiedTable = true;
    bool m_errorFound = false;

private:
    struct GridPlace
    {
        int row = -1;
        int column = 0;
        QList<int> selected;
    };
    GridPlace m_gridPlace;

    QWidget *buildFieldsPage();
    QWidget *buildIndexesPage();
    QWidget *buildForeignKeysPage();
    QWidget *buildConstraintsPage(bool checks);
    QWidget *buildTriggersPage();
    // The server's schema names in order, for the owner combo boxes.
    QStringList serverSchemaNames() const;
    // The uniques or checks page and the designer's list of a category (4 or 5); null for another.
    TableConstraintsPage *constraintsPageOf(int category) const;
    QList<TAdmConstraintDefPtr> *constraintListOf(int category);
    // The field selector cell of a grid column: the working copy's fields, its name in the title.
    FieldSelectorCell *fieldSelectorCell(QAbstractItemView *grid, int mode);
    // How far down the triggers and checks pages' dividers go: 0.65 of the page area's height.
    int splitLimit() const;
    // The alert of an incomplete row of a page; its end edits the row's cell (none: -1).
    void showRowCheckAlert(const char *messageKey, const QString &page, FieldsGrid *grid, int row, int column,
                           const char *alertName = "rowCheckAlert");
    // What an incomplete row's alert opens the edit at, asked once the grid's edit has ended (-1:
    // none); null for a complete row.
    using RowFault = std::function<int()>;
    // The rows of a page but `skip`: the first at fault ends the grid's edit and is shown in the
    // page's alert; true when there is none. With stopAtSkip the walk stops at the first row at fault
    // even when it is `skip`, the row being filled in: then its page shows, quietly.
    bool checkRows(FieldsGrid *grid, qsizetype count, int skip, const char *messageKey, const char *pageId,
                   const std::function<RowFault(int row)> &faultOf, bool stopAtSkip = false);
    // Removes the selected rows of a page after the confirmation: added ones from the working copy,
    // loaded ones marked for the save to drop.
    void reloadKeyPages();
    // The grids of the indexes, foreign keys, triggers, uniques and checks pages that this table's pages
    // have.
    QList<FieldsGrid *> keyGrids() const;
    void confirmDeletion(const char *objectName, const QString &question, std::function<void()> remove);
    // Runs a step of the designer's own, during which a changed selection runs no row check.
    void withoutRowCheck(const std::function<void()> &step);
    // Selects the row only, the selection's check not run for it.
    void selectAddedRow(FieldsGrid *grid, int row);
    // Shows a page for a row to be added: its grid's edit ends and its rows must pass the check.
    bool readyForNewRow(const char *pageId, FieldsGrid *grid, bool (TableDesign::*check)(int));
    // A new foreign key, bound to the connection, and its adding to the list and the working copy (the
    // title and status bar follow); the add gives its row.
    TAdmForeignKeyDefPtr newForeignKey() const;
    int appendForeignKey(const TAdmForeignKeyDefPtr &key);
    QWidget *buildPage(const QString &identifier);
    TAdmFieldDefPtr newField() const;
    void addFieldAt(int row);
    void editCell(int row, int column);
    void selectRowQuietly(int row, int column);
    int selectedFieldRow() const;
    void deleteSelectedFields();
    void moveField(int by);
    void gridSelectionChanged();
    // A reload of the fields grid resets its model; the cell and rows selected before it are
    // taken back after it, so the keyboard goes on from where it was.
    void keepGridPlace();
    void restoreGridPlace();
    // The selected rows of a grid, in row order.
    static QList<int> selectedRowsOf(const QAbstractItemView *grid);
    // The column showing the names, the row a search starts from, and the trigger editor when Find
    // may use it.
    int nameColumn() const;
    int findStartRow() const;
    KRVQueryEditor *editableTriggerEditor() const;
    void routeFind(void (SearchBarController::*onFields)(), void (*onTriggers)(KRVQueryEditor &));
    void makeSearchBar();
    // The selected page's copy and paste; none on a page without them.
    struct ClipboardPage;
    std::optional<ClipboardPage> clipboardPage();
    // Appends a pasted field to the grid's list and the working copy as a new item, its key
    // position at the end of the key.
    void appendPastedField(const TAdmFieldDefPtr &field);

    FieldsGrid *m_fieldsgrid = nullptr;
    FieldsGridModel *m_fieldsModel = nullptr;
    FieldPropertiesPane *m_fieldPane = nullptr;
    std::unique_ptr<SearchProtocol> m_fieldsSearch; // the find bar's parent: outlives the bar
    std::unique_ptr<SearchBarController> m_searchBar;
    std::unique_ptr<CustomTableColumnMarks> m_nameMarks;
    TableOptionsPage *m_optionsPage = nullptr;
    TableCommentPage *m_commentPage = nullptr;
    TableExternalPropertiesPage *m_externalPage = nullptr;
    TableAccessParametersPage *m_accessParametersPage = nullptr;
    TableIndexesPage *m_indexesPage = nullptr;
    TableForeignKeysPage *m_foreignKeysPage = nullptr;
    TaskGeneration m_referenceTableReads, m_referenceConstraintReads, m_referenceColumnReads;
    TableConstraintsPage *m_uniquesPage = nullptr;
    TableConstraintsPage *m_checksPage = nullptr;
    TableTriggersPage *m_triggersPage = nullptr;
    bool m_controlWindowOpened = false;
    QList<QPushButton *> m_commandButtons;
    QPointer<QMenu> m_editMenu;
    bool m_editDefaultsAdded = false;
    QAction *m_openTableAction = nullptr;
    QStringList m_pageIdentifiers;
};

class TableDesign_oracle : public TableDesign
{
    Q_OBJECT
public:
    explicit TableDesign_oracle(QObject *parent = nullptr) : TableDesign(parent) {}

    void NewButton() override;
    bool CanReorderField() const override;
    QString getCheckTableExistSQL(const QString &name) const override;

protected:
    void GetMembersInfo() override;
};
