// The table designer's indexes, foreign keys, uniques and checks pages: their grids with the field
// selector cells, their commands (the constraints' through the generic commands of a definition
// item category), their row checks and the primary key's name.

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "app/CommonWindows.h"
#include "designers/table/FieldSelectionController.h"
#include "designers/table/FieldSelectorCell.h"
#include "designers/table/FieldsGridModel.h"
#include "designers/table/TableConstraintsPage.h"
#include "designers/table/TableDesign.h"
#include "designers/table/TableForeignKeysPage.h"
#include "designers/table/TableIndexesPage.h"
#include "designers/table/TableKeyRules.h"
#include "designers/table/TablePageControls.h"
#include "designers/table/TableTriggersPage.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "query/editor/KRVQueryEditor.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Qt promises no order for the selected rows, so they are sorted ascending here. The view lists
// just the rows that are selected across their full width.
QList<int> selectedRows(QAbstractItemView *grid)
{
    QList<int> rows;
    for (const QModelIndex &index : grid->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Changing the current index emits currentRowChanged, and the pages answer that with a row check.
// Callers that must not start a check wrap this in withoutRowCheck() or have m_errorFound set.
void selectOnlyRow(QAbstractItemView *grid, int row, int column = 0)
{
    grid->selectionModel()->setCurrentIndex(grid->model()->index(row, column),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Takes the chosen definitions out of the tab's list: one added here leaves no trace, one loaded stays
// for the save to drop.
template <class Def, class RemoveNew>
void DropDefinitions(QList<std::shared_ptr<Def>> &defs, const QList<std::shared_ptr<Def>> &gone,
                     RemoveNew removeNew)
{
    // Loops over a separate list, so taking entries out of defs does not disturb the iteration.
    for (const std::shared_ptr<Def> &def : gone) {
        defs.removeOne(def);
        if (def->status == kDefinitionNew)
            removeNew(def);
        else
            def->status = kDefinitionDeleted;
    }
}

// The selected rows of a page's grid, taken out of its list once the user confirms (the designer's
// sheet); the grid is reloaded and, after several, left without a selection.
template <class Def, class RemoveNew>
void DeleteSelectedRows(FieldsGrid *grid, QList<std::shared_ptr<Def>> &defs,
                        const std::function<void(std::function<void()>)> &confirm, RemoveNew removeNew,
                        std::function<void()> reload)
{
    // Editing ends before the rows are read, so no editor stays open on a row that may be about to
    // go.
    grid->endEditing();
    QList<std::shared_ptr<Def>> gone;
    // The definitions themselves are kept, not their row numbers, because the answer to the
    // question comes later and the rows could have changed by then.
    for (int row : selectedRows(grid))
        gone << defs.value(row);
    if (gone.isEmpty())
        return;
    // The list is captured by reference and used after this function has returned, so it must be a
    // member of the designer and not a local.
    confirm([grid, &defs, gone, removeNew, reload] {
        DropDefinitions(defs, gone, removeNew);
        reload();
        if (gone.size() > 1)
            grid->clearSelection();
    });
}

} // namespace

// Builds the cell from callbacks that take a row number and look the definition up at the time of
// the call. Rows added or removed later therefore need no new cell, and a row outside the list
// gives a null definition. The mode decides which list is read and which optional callbacks are
// set.
FieldSelectorCell *TableDesign::fieldSelectorCell(QAbstractItemView *grid, int mode)
{
    FieldSelectorCell::Rows rows;
    rows.source = [this] {
        return m_modifiedTable ? FieldSelectionSourceNames(*m_modifiedTable) : QStringList();
    };
    rows.tableToRefer = [this] { return m_modifiedTable ? m_modifiedTable->name() : QString(); };
    rows.windowOpened = [this](bool open) { setControlWindowOpened(open); };
    // Server type and version are read once, when the cell is built, and copied into the
    // callbacks. Without a connection, Oracle and version 0 stand in.
    const int serverType = sqlConnection() ? sqlConnection()->serverType() : kServerTypeOracle;
    const int version = sqlConnection() ? sqlConnection()->version : 0;
    if (mode == kSelectIndexFields) {
        rows.objectDef = [this](int row) {
            return std::static_pointer_cast<TAdmObject>(m_indexdefs.value(row));
        };
        // Index kinds that IsIndexDefSupport() refuses get no selector button, in line with
        // DeleteIndex(), which refuses to delete them.
        rows.hasButton = [this](int row) {
            const TAdmIndexPtr index = m_indexdefs.value(row);
            return index && IsIndexDefSupport(*index);
        };
        // The index type is read on each call, so a type changed in the grid takes effect at once.
        // A row without an index counts as type 1.
        rows.context = [this, serverType, version](int row) {
            const TAdmIndexPtr index = m_indexdefs.value(row);
            return FieldSelectionContext{kSelectIndexFields, serverType, index ? index->type : 1, version};
        };
    } else if (mode == kSelectTriggerUpdateOf) {
        rows.objectDef = [this](int row) {
            return std::static_pointer_cast<TAdmObject>(m_triggerdefs.value(row));
        };
        // The column list belongs to the update event, so the button is enabled just while the
        // trigger fires on update.
        rows.buttonEnabled = [this](int row) {
            const TAdmTriggerPtr trigger = m_triggerdefs.value(row);
            return trigger && trigger->updateEvent();
        };
        rows.context = [serverType, version](int) {
            return FieldSelectionContext{kSelectTriggerUpdateOf, serverType, 1, version};
        };
    } else if (mode == kSelectUniqueFields) {
        rows.objectDef = [this](int row) {
            return std::static_pointer_cast<TAdmObject>(m_uniquedefs.value(row));
        };
        rows.context = [serverType, version](int) {
            return FieldSelectionContext{kSelectUniqueFields, serverType, 1, version};
        };
    } else {
        // Any mode not named above ends here and is handled as foreign key fields.
        rows.objectDef = [this](int row) {
            return std::static_pointer_cast<TAdmObject>(m_foreignkeydefs.value(row));
        };
        rows.context = [serverType, version](int) {
            return FieldSelectionContext{kSelectForeignKeyFields, serverType, 1, version};
        };
        // The foreign key cell also gets the referenced columns; a missing key gives an empty
        // list.
        rows.referenceFields = [this](int row) {
            const TAdmForeignKeyDefPtr key = m_foreignkeydefs.value(row);
            return key ? key->referenceFields : QStringList();
        };
    }
    return new FieldSelectorCell(grid, mode, std::move(rows));
}

// Called by the selector cells when their window opens or closes. The flag locks the grid models,
// which read it through their setLocked() callbacks, and the loop below stops the views from
// opening editors.
void TableDesign::setControlWindowOpened(bool open)
{
    m_controlWindowOpened = open;
    // No cell of any grid is edited under an open sheet.
    const QList<FieldsGrid *> grids = keyGrids() << m_fieldsgrid;
    for (FieldsGrid *grid : grids) {
        if (!grid)
            continue;
        // Switching the edit triggers off does not close an editor that is already open, so it is
        // ended first.
        if (open && grid->isEditing())
            grid->endEditing();
        // Closing puts this same set of triggers on each grid, whatever it had before. A grid that
        // needs other triggers would lose them here.
        grid->setEditTriggers(open ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed |
                                         QAbstractItemView::SelectedClicked);
    }
}

// The page works directly on m_indexdefs through the pointer it is given, so the designer and the
// grid see the same list. The page comes first because the selector cell needs its grid.
QWidget *TableDesign::buildIndexesPage()
{
    m_indexesPage = new TableIndexesPage(&m_indexdefs);
    m_indexesPage->setEditedHandler([this] { RefreshTitle(true); });
    // The lock is a callback, so the model sees the flag's present value and not the one at the
    // time the page was built.
    m_indexesPage->model->setLocked([this] { return m_controlWindowOpened; });
    m_indexesPage->fieldsCell = fieldSelectorCell(m_indexesPage->indexesgrid, kSelectIndexFields);
    m_indexesPage->indexesgrid->setItemDelegateForColumn(IndexesGridModel::Fields, m_indexesPage->fieldsCell);
    connect(m_indexesPage->addIndexButton, &QPushButton::clicked, this, [this] { AddIndex(); });
    connect(m_indexesPage->deleteIndexButton, &QPushButton::clicked, this, [this] { DeleteIndex(); });
    connect(m_indexesPage->primaryKeyNameButton, &QPushButton::clicked, this,
            [this] { setPrimaryKeyName(); });
    // The newly current row is the one exempted from the check. Moving from an incomplete row 2 to
    // row 5 checks all rows but 5, finds row 2 and brings the user back to it. While m_errorFound
    // is set, moves made by the code start no check.
    connect(m_indexesPage->indexesgrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_errorFound)
                    IndexDefChecking(current.row());
            });
    m_indexesPage->setSchemaNames(serverSchemaNames());
    return m_indexesPage;
}

// Walks from the original table to its schema and on to the server. A missing link, such as a
// table that has no original yet, gives an empty list.
QStringList TableDesign::serverSchemaNames() const
{
    const std::shared_ptr<TAdmSchema> schema = m_originalTable ? m_originalTable->holder() : nullptr;
    const std::shared_ptr<TAdmServer> server = schema ? schema->sharedServer() : nullptr;
    QStringList names;
    for (const TAdmObjectSpacePtr &space : server ? server->schemas() : QList<TAdmObjectSpacePtr>())
        names << space->name();
    names.sort();
    return names;
}

// Builds the page around a reference source that gets its answers from callbacks: statements run
// as jobs of the designer, and schema names come from the loaded server.
QWidget *TableDesign::buildForeignKeysPage()
{
    const std::shared_ptr<TAdmSchema> schema = m_originalTable ? m_originalTable->holder() : nullptr;
    const std::shared_ptr<TAdmServer> server = schema ? schema->sharedServer() : nullptr;
    // The source outlives this function, so it holds the server weakly: it does not keep the
    // server alive and lists no schemas once it is gone.
    const std::weak_ptr<TAdmServer> weakServer = server;
    // The lookups run as the designer's jobs, each kind in a series of its own: a newer choice drops
    // the older answer.
    const auto lookUp = [this](TaskGeneration &series) {
        // The series is captured by reference and must live as long as the designer, which is why
        // members are passed in and not temporaries.
        return [this, &series](const QString &statement, ForeignKeyReferenceSource::Answer answer) {
            runListJob(series, statement, std::move(answer));
        };
    };
    // The tables' statement is the schema's list loader's, of many columns.
    const auto tablesRead = [this](const QString &statement, ForeignKeyReferenceSource::Answer answer) {
        runJobOf<QStringList>(
            m_referenceTableReads,
            [statement](SQLConnectionBase &connection) {
                // Reduces the result to the texts of its TABLE_NAME column, since the answer takes
                // a plain list of names.
                return OracleDictionary::columnTexts(connection, statement, "TABLE_NAME");
            },
            std::move(answer));
    };
    auto source = std::make_unique<DictionaryReferenceSource>(
        sqlConnection().get(), tablesRead, lookUp(m_referenceConstraintReads), lookUp(m_referenceColumnReads),
        [weakServer] {
            QStringList names;
            const std::shared_ptr<TAdmServer> s = weakServer.lock();
            for (const TAdmObjectSpacePtr &space : s ? s->schemas() : QList<TAdmObjectSpacePtr>())
                names << space->name();
            return names;
        },
        // The schema's tables as its list loader reads them, object tables included; a failure lists
        // nothing.
        [connection = std::weak_ptr<SQLConnectionBase>(sqlConnection())](const QString &owner) {
            // The connection is held weakly and locked for each statement; if it is gone, the
            // statement is built for version 0.
            const std::shared_ptr<SQLConnectionBase> c = connection.lock();
            return TAdmSchema_oracle::tablesStatement(c ? c->version : 0, true, owner);
        });
    m_foreignKeysPage = new TableForeignKeysPage(&m_foreignkeydefs, std::move(source), sqlConnection().get());
    m_foreignKeysPage->setEditedHandler([this] { RefreshTitle(true); });
    m_foreignKeysPage->model->setLocked([this] { return m_controlWindowOpened; });
    // A loaded key whose referenced table the dictionary does not give cannot be written again: it is
    // shown as it is and left so.
    m_foreignKeysPage->model->setRowLocked([this](const TAdmForeignKeyDef &key) {
        // A key whose name is not found in the original table is not locked here, so newly added
        // keys stay editable. For a table without an original no row is locked by this callback.
        return m_originalTable && m_originalTable->FindForeignKey(key.name()) &&
               (!key.isAbleToModifyInMySQL() || key.referencedKeyUnknown());
    });
    m_foreignKeysPage->localFieldsCell =
        fieldSelectorCell(m_foreignKeysPage->foreignkeysgrid, kSelectForeignKeyFields);
    m_foreignKeysPage->foreignkeysgrid->setItemDelegateForColumn(ForeignKeysGridModel::LocalFieldNames,
                                                                 m_foreignKeysPage->localFieldsCell);
    connect(m_foreignKeysPage->addForeignKeyButton, &QPushButton::clicked, this, [this] { AddForeignKey(); });
    connect(m_foreignKeysPage->deleteForeignKeyButton, &QPushButton::clicked, this,
            [this] { DeleteForeignKey(); });
    // As on the indexes page, the row being entered is passed as the skipped one. This check stops
    // quietly there if that row is itself incomplete.
    connect(m_foreignKeysPage->foreignkeysgrid->selectionModel(), &QItemSelectionModel::currentRowChanged,
            this, [this](const QModelIndex &current) {
                if (!m_errorFound)
                    ForeignKeyDefChecking(current.row());
            });
    return m_foreignKeysPage;
}

// One builder serves both constraint pages: the flag picks the list, the page pointer to fill and
// the commands behind the buttons.
QWidget *TableDesign::buildConstraintsPage(bool checks)
{
    QList<TAdmConstraintDefPtr> *rows = checks ? &m_checkdefs : &m_uniquedefs;
    auto *page = new TableConstraintsPage(rows, checks);
    (checks ? m_checksPage : m_uniquesPage) = page;
    // The split is optional, so the limit is set where there is one. It is a callback because the
    // height changes when the window is resized.
    if (page->split)
        page->split->setMaxPosition([this] { return splitLimit(); });
    page->setEditedHandler([this] { RefreshTitle(true); });
    page->model->setLocked([this] { return m_controlWindowOpened; });
    // Uniques and checks share the FieldsOrExpr column. Uniques choose fields there and get the
    // selector cell; checks hold an expression and keep the grid's own delegate.
    if (!checks) {
        page->fieldsCell = fieldSelectorCell(page->grid, kSelectUniqueFields);
        page->grid->setItemDelegateForColumn(ConstraintsGridModel::FieldsOrExpr, page->fieldsCell);
    }
    connect(page->addButton, &QPushButton::clicked, this,
            [this, checks] { checks ? AddCheck() : AddUnique(); });
    connect(page->deleteButton, &QPushButton::clicked, this,
            [this, checks] { checks ? DeleteCheck() : DeleteUnique(); });
    connect(page->grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, checks](const QModelIndex &current) {
                if (!m_errorFound)
                    checks ? CheckDefChecking(current.row()) : ConstraintDefChecking(current.row());
            });
    return page;
}

// Wires the page much like the others, with an SQL editor for the trigger body added. The page can
// be built without a connection: the version is then 0 and the editor keeps its default language.
QWidget *TableDesign::buildTriggersPage()
{
    m_triggersPage = new TableTriggersPage(&m_triggerdefs, sqlConnection() ? sqlConnection()->version : 0);
    m_triggersPage->split->setMaxPosition([this] { return splitLimit(); });
    if (const auto connection = sqlConnection())
        m_triggersPage->triggerEditorView->setSQLLanguage(connection->serverType(),
                                                          connection->serverVersion());
    m_triggersPage->setEditedHandler([this] { RefreshTitle(true); });
    m_triggersPage->model->setLocked([this] { return m_controlWindowOpened; });
    m_triggersPage->updateOfCell = fieldSelectorCell(m_triggersPage->triggersgrid, kSelectTriggerUpdateOf);
    // The column is looked up by its identifier in the model, so the delegate follows it if the
    // column order differs.
    m_triggersPage->triggersgrid->setItemDelegateForColumn(
        m_triggersPage->model->columnOf(QStringLiteral("UpdateOf")), m_triggersPage->updateOfCell);
    connect(m_triggersPage->addTriggerButton, &QPushButton::clicked, this, [this] { AddTrigger(); });
    connect(m_triggersPage->deleteTriggerButton, &QPushButton::clicked, this, [this] { DeleteTrigger(); });
    connect(m_triggersPage->triggersgrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_errorFound)
                    TriggerDefChecking(current.row());
            });
    m_triggersPage->setSchemaNames(serverSchemaNames());
    return m_triggersPage;
}

// Category 4 is uniques and 5 is checks. Null means either another category or a page that has not
// been built, and callers treat the two alike.
TableConstraintsPage *TableDesign::constraintsPageOf(int category) const
{
    return category == 4 ? m_uniquesPage : category == 5 ? m_checksPage : nullptr;
}

// Must use the same numbers as constraintsPageOf(). Unlike the page, the list exists from the
// start, so null here means just a foreign category.
QList<TAdmConstraintDefPtr> *TableDesign::constraintListOf(int category)
{
    return category == 4 ? &m_uniquedefs : category == 5 ? &m_checkdefs : nullptr;
}

// Lists the grids of the pages built so far, with no null entries. The fields grid is not part of
// it; setControlWindowOpened() adds that one itself.
QList<FieldsGrid *> TableDesign::keyGrids() const
{
    QList<FieldsGrid *> grids;
    if (m_indexesPage)
        grids << m_indexesPage->indexesgrid;
    if (m_foreignKeysPage)
        grids << m_foreignKeysPage->foreignkeysgrid;
    if (m_triggersPage)
        grids << m_triggersPage->triggersgrid;
    for (TableConstraintsPage *page : {m_uniquesPage, m_checksPage})
        if (page)
            grids << page->grid;
    return grids;
}

// Reloads the pages that exist; one that is built later reads the lists when it is made.
void TableDesign::reloadKeyPages()
{
    if (m_indexesPage)
        m_indexesPage->reload();
    if (m_foreignKeysPage)
        m_foreignKeysPage->reload();
    if (m_triggersPage)
        m_triggersPage->reload();
    for (TableConstraintsPage *page : {m_uniquesPage, m_checksPage})
        if (page)
            page->reload();
}

// The row checks

void TableDesign::showRowCheckAlert(const char *messageKey, const QString &page, FieldsGrid *grid, int row,
                                    int column, const char *alertName)
{
    // Set before anything else, because selecting the page and the row below moves the current
    // row, and that would start another check and put a second alert on top of this one.
    m_errorFound = true;
    selectPage(page);
    auto *alert =
        NewSheet(QMessageBox::Warning, Localized(QStringLiteral("error")), Localized(QStringLiteral("error")),
                 Localized(QString::fromLatin1(messageKey)), QMessageBox::NoButton, view()->window());
    alert->setObjectName(QString::fromLatin1(alertName));
    alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    // A click reaches the check before the view selects the clicked row: the incomplete row is
    // selected again once the click is through, and after the alert.
    const int at = std::max(column, 0);
    // A column of -1 means that no cell is to be edited; the row is then selected through its
    // first column.
    selectOnlyRow(grid, row, at);
    // The grid is the timer's context, so nothing runs if it is destroyed before the event loop
    // gets there.
    QTimer::singleShot(0, grid, [grid, row, at] { selectOnlyRow(grid, row, at); });
    // The row is selected while m_errorFound is still true, so this last move starts no check.
    // Clearing the flag first could bring the same alert straight back.
    connect(alert, &QMessageBox::finished, this, [this, grid, row, column, at] {
        selectOnlyRow(grid, row, at);
        m_errorFound = false;
        const QModelIndex cell = grid->model()->index(row, column);
        // The cell opens for editing just when a column was named and the model allows it, so a
        // locked row is selected but not edited.
        if (column >= 0 && cell.isValid() && (cell.flags() & Qt::ItemIsEditable))
            grid->edit(cell);
    });
    alert->open();
}

// Leaves the upper limit at 65 percent of the tab view's height, cut down to whole pixels: a
// height of 601 gives 390. Without a tab view it is 0.
int TableDesign::splitLimit() const
{
    return pageTabView() ? int(0.65 * pageTabView()->height()) : 0;
}

// Reports the first incomplete row with an alert and returns false; true means that no fault was
// found. The skip row raises no alert, and -1 skips none. With rows 1 and 3 incomplete and skip 1,
// the alert is for row 3; with stopAtSkip the loop ends at row 1 without an alert and returns
// false.
bool TableDesign::checkRows(FieldsGrid *grid, qsizetype count, int skip, const char *messageKey,
                            const char *pageId, const std::function<RowFault(int row)> &faultOf,
                            bool stopAtSkip)
{
    for (int row = 0; row < count; ++row) {
        if (row == skip && !stopAtSkip)
            continue;
        // An empty RowFault means that the row is complete. A filled one is a function that gives
        // the column to edit, called further down just before the alert, so its side effects do
        // not happen for a skipped row.
        const RowFault fault = faultOf(row);
        if (!fault)
            continue;
        if (row == skip) {
            selectPage(QString::fromLatin1(pageId));
            return false;
        }
        grid->endEditing();
        showRowCheckAlert(messageKey, QString::fromLatin1(pageId), grid, row, fault());
        return false;
    }
    return true;
}

// An index needs a name and at least one column. A page that was never built passes, since nothing
// can have been edited there.
bool TableDesign::IndexDefChecking(int skip)
{
    return !m_indexesPage ||
           checkRows(m_indexesPage->indexesgrid, m_indexdefs.size(), skip, "indexnamemustenter_oracle",
                     TABLE_INDEX_ID, [this](int row) -> RowFault {
                         const TAdmIndexPtr &index = m_indexdefs[row];
                         // Index kinds the designer does not support pass unchecked: the user
                         // could not complete them here.
                         if (!IsIndexDefSupport(*index) ||
                             (!index->name().isEmpty() && !index->getListFromColumns().isEmpty()))
                             return {};
                         // A missing name opens the name cell. Missing columns give -1, so the row
                         // is selected but no cell is opened.
                         return
                             [index] { return index->name().isEmpty() ? int(IndexesGridModel::Name) : -1; };
                     });
}

// A key is complete with local columns, a referenced schema, a referenced table and a referenced
// constraint. The final argument is stopAtSkip: an incomplete row being entered ends the check
// without an alert, and rows after it are not looked at.
bool TableDesign::ForeignKeyDefChecking(int skip)
{
    return !m_foreignKeysPage ||
           checkRows(
               m_foreignKeysPage->foreignkeysgrid, m_foreignkeydefs.size(), skip,
               "oracleforeignkeynamemustenter", TABLE_FKEY_ID,
               [this](int row) -> RowFault {
                   const TAdmForeignKeyDefPtr &key = m_foreignkeydefs[row];
                   // A list holding a single empty string counts as no columns, just like an empty
                   // list.
                   const bool columns = !key->fieldNames.isEmpty() &&
                                        !(key->fieldNames.size() == 1 && key->fieldNames.first().isEmpty());
                   const bool table = key->referTable.numComponents() > 0;
                   if (columns && table && !key->referenceConstraint.isEmpty() &&
                       !key->referDatabase.isEmpty())
                       return {};
                   return [this, key, columns, table] {
                       // Points the reference lookups at this key before the alert, so that they
                       // belong to the row the user is sent back to.
                       m_foreignKeysPage->references().selectRow(*key);
                       // The first gap in this order decides the cell: local columns, table,
                       // schema, constraint. With columns and a table set but no schema, the
                       // result is ReferDatabase. If none of the first three is missing, it must
                       // be the constraint.
                       return !columns                       ? -1
                              : !table                       ? int(ForeignKeysGridModel::ReferTable)
                              : key->referDatabase.isEmpty() ? int(ForeignKeysGridModel::ReferDatabase)
                                                             : int(ForeignKeysGridModel::ReferenceConstraint);
                   };
               },
               true);
}

// A unique needs fields and nothing more; an empty name passes. The fields are chosen through the
// selector cell, so the column is -1 and no editor is opened.
bool TableDesign::ConstraintDefChecking(int skip)
{
    return !m_uniquesPage || checkRows(m_uniquesPage->grid, m_uniquedefs.size(), skip, "indexfieldsmustenter",
                                       TABLE_UNIQUE_ID, [this](int row) -> RowFault {
                                           if (!m_uniquedefs[row]->fields.isEmpty())
                                               return {};
                                           return [] { return -1; };
                                       });
}

// A check needs an expression, which is typed in the grid, so the alert leads straight to that
// cell.
bool TableDesign::CheckDefChecking(int skip)
{
    return !m_checksPage || checkRows(m_checksPage->grid, m_checkdefs.size(), skip, "checkexprmustenter",
                                      TABLE_CHECK_ID, [this](int row) -> RowFault {
                                          if (!m_checkdefs[row]->checkExpression.isEmpty())
                                              return {};
                                          return [] { return int(ConstraintsGridModel::FieldsOrExpr); };
                                      });
}

// A trigger needs a name, a body and at least one of the insert, update and delete events.
bool TableDesign::TriggerDefChecking(int skip)
{
    return !m_triggersPage ||
           checkRows(m_triggersPage->triggersgrid, m_triggerdefs.size(), skip, "triggernamemustenter_oracle",
                     TABLE_TRIGGER_ID, [this](int row) -> RowFault {
                         // A definition that is not an Oracle trigger gives null here and passes
                         // the check.
                         const auto trigger =
                             std::dynamic_pointer_cast<TAdmTrigger_oracle>(m_triggerdefs[row]);
                         if (!trigger ||
                             (!trigger->name().isEmpty() && !trigger->statement().isEmpty() &&
                              (trigger->insertEvent() || trigger->updateEvent() || trigger->deleteEvent())))
                             return {};
                         // A missing name leads to the name cell. A missing body or event gives
                         // -1, which selects the row alone.
                         return [this, trigger] {
                             return trigger->name().isEmpty()
                                        ? m_triggersPage->model->columnOf(QStringLiteral("Name"))
                                        : -1;
                         };
                     });
}

// Runs the check of one category over all its rows; -1 exempts none. Categories 401 and 402 have
// nothing to check and pass, while an unknown number fails and so stops the command that asked.
bool TableDesign::checkForDefinitionItemCategory(int category)
{
    switch (category) {
    case 1:
        return FieldDefChecking(-1);
    case 2:
        return IndexDefChecking(-1);
    case 3:
        return ForeignKeyDefChecking(-1);
    case 4:
        return ConstraintDefChecking(-1);
    case 5:
        return CheckDefChecking(-1);
    case 6:
        return TriggerDefChecking(-1);
    case 401:
    case 402:
        return true;
    default:
        return false;
    }
}

// The commands

void TableDesign::withoutRowCheck(const std::function<void()> &step)
{
    // The old value is put back, not false, so a call made while an alert is open or inside
    // another such call does not switch the checks on too early.
    const bool found = m_errorFound;
    m_errorFound = true;
    step();
    m_errorFound = found;
}

// A fresh row is still incomplete, so it has to become current without a check that would complain
// about it or stop at it.
void TableDesign::selectAddedRow(FieldsGrid *grid, int row)
{
    withoutRowCheck([grid, row] { selectOnlyRow(grid, row); });
}

// Adding starts from complete rows: if the check fails, the alert is already up and the caller
// must leave without adding. Editing ends first so that the check does not run under an open
// editor. The grid must not be null, so callers test for the page beforehand.
bool TableDesign::readyForNewRow(const char *pageId, FieldsGrid *grid, bool (TableDesign::*check)(int))
{
    selectPage(QString::fromLatin1(pageId));
    grid->endEditing();
    return (this->*check)(-1);
}

// Makes the key but adds it to no list; appendForeignKey() does that. The new status lets a later
// delete remove it outright.
TAdmForeignKeyDefPtr TableDesign::newForeignKey() const
{
    auto key = std::make_shared<TAdmForeignKeyDef>();
    key->init();
    key->bindWithContext(sqlConnection());
    key->status = kDefinitionNew;
    return key;
}

// The grid's list and the modified table get the same shared object, so an edit in the grid
// reaches the table to be saved. Returns the new key's row, the last one. The caller must have
// checked that m_modifiedTable is set, and the page still has to be reloaded.
int TableDesign::appendForeignKey(const TAdmForeignKeyDefPtr &key)
{
    m_foreignkeydefs.append(key);
    m_modifiedTable->addForeignKey(key);
    RefreshTitle(true);
    SetupStatusBar();
    return int(m_foreignkeydefs.size()) - 1;
}

// Adds a unique or a check and opens its name for editing. Returns null and changes nothing in the
// lists if the table or the page is missing, the category is neither 4 nor 5, or an earlier row is
// incomplete.
TAdmConstraintDefPtr TableDesign::AddDefinitionItem(int category)
{
    TableConstraintsPage *page = constraintsPageOf(category);
    if (!m_modifiedTable || !page)
        return nullptr;
    page->grid->endEditing();
    if (!checkForDefinitionItemCategory(category))
        return nullptr;
    auto item = std::make_shared<TAdmConstraintDef>();
    item->init();
    item->status = kDefinitionNew;
    item->type = category == 4 ? TAdmConstraintDef::TypeUnique : TAdmConstraintDef::TypeCheck;
    // The pointer goes both into the page's list and into the modified table. DropDefinitions()
    // relies on this pair when it undoes the addition.
    constraintListOf(category)->append(item);
    if (category == 4)
        m_modifiedTable->addUnique(item);
    else
        m_modifiedTable->addCheck(item);
    RefreshTitle(true);
    // The model has to know the new row before it can be selected or edited, so the reload comes
    // first.
    page->reload();
    const int row = int(constraintListOf(category)->size()) - 1;
    selectAddedRow(page->grid, row);
    page->grid->setFocus();
    page->grid->edit(page->model->index(row, ConstraintsGridModel::Name));
    return item;
}

// Returns while the question is still open; the rows go once the user agrees.
void TableDesign::DeleteDefinitionItem(int category)
{
    TableConstraintsPage *page = constraintsPageOf(category);
    if (!m_modifiedTable || !page)
        return;
    const QString question = Localized(QStringLiteral("rusuredel%@"))
                                 .replace(QStringLiteral("%@"), NameForDefinitionItemCategory(category));
    DeleteSelectedRows(
        page->grid, *constraintListOf(category),
        [this, question](std::function<void()> remove) {
            confirmDeletion("deleteConstraintAlert", question, std::move(remove));
        },
        [this, category](const TAdmConstraintDefPtr &item) {
            // Called for items added in this designer. Loaded ones leave the page's list but stay
            // in the modified table, marked as deleted.
            if (category == 4)
                m_modifiedTable->removeUnique(item);
            else
                m_modifiedTable->removeCheck(item);
        },
        [page] { page->reload(); });
}

void TableDesign::AddTrigger()
{
    // The order of the tests matters: readyForNewRow() uses the page's grid and may already show
    // an alert, so it is called last.
    if (!m_modifiedTable || !m_triggersPage ||
        !readyForNewRow(TABLE_TRIGGER_ID, m_triggersPage->triggersgrid, &TableDesign::TriggerDefChecking))
        return;
    auto trigger =
        std::dynamic_pointer_cast<TAdmTrigger_oracle>(TAdmTrigger::GetInstanceByContext(sqlConnection()));
    // The instance depends on the connection. If it is not an Oracle trigger, nothing has been
    // added yet and the command ends without a trace.
    if (!trigger)
        return;
    trigger->setHolder(m_originalTable ? m_originalTable->holder() : nullptr);
    trigger->status = kDefinitionNew;
    // The trigger is created in the schema of its table.
    trigger->setOwner(m_modifiedTable->holderName());
    m_triggerdefs.append(trigger);
    m_modifiedTable->addTrigger(trigger);
    RefreshTitle(true);
    SetupStatusBar();
    m_triggersPage->reload();
    // The new trigger was appended last, so its row is the list size less one.
    const int row = int(m_triggerdefs.size()) - 1;
    selectAddedRow(m_triggersPage->triggersgrid, row);
    m_triggersPage->triggersgrid->setFocus();
    m_triggersPage->triggersgrid->edit(
        m_triggersPage->model->index(row, m_triggersPage->model->columnOf(QStringLiteral("Name"))));
}

// Acts just when the triggers page is the selected one, so the command cannot delete rows on a
// page the user does not see.
void TableDesign::DeleteTrigger()
{
    if (!m_modifiedTable || !m_triggersPage || selectedPageIdentifier() != QLatin1String(TABLE_TRIGGER_ID))
        return;
    DeleteSelectedRows(
        m_triggersPage->triggersgrid, m_triggerdefs,
        [this](std::function<void()> remove) {
            confirmDeletion("deleteTriggerAlert", Localized(QStringLiteral("rusuredeltrigger")),
                            std::move(remove));
        },
        [this](const TAdmTriggerPtr &trigger) { m_modifiedTable->removeTrigger(trigger); },
        [this] { m_triggersPage->reload(); });
}

// The status bar is set up again even when nothing was added.
void TableDesign::AddUnique()
{
    AddDefinitionItem(4);
    SetupStatusBar();
}

// The question is still open when this returns. The status bar is set up once more in
// confirmDeletion(), after the rows have really gone.
void TableDesign::DeleteUnique()
{
    DeleteDefinitionItem(4);
    SetupStatusBar();
}

void TableDesign::AddCheck()
{
    AddDefinitionItem(5);
    SetupStatusBar();
}

void TableDesign::DeleteCheck()
{
    DeleteDefinitionItem(5);
    SetupStatusBar();
}

// Asks without blocking: the call returns at once and remove runs later, if at all. The designer
// is the connection's context, so nothing is called after it has been destroyed.
void TableDesign::confirmDeletion(const char *objectName, const QString &question,
                                  std::function<void()> remove)
{
    auto *ask =
        NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                 Localized(QStringLiteral("warning")), question, QMessageBox::NoButton, view()->window());
    ask->setObjectName(QString::fromLatin1(objectName));
    QPushButton *ok = ask->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    ask->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    ask->setDefaultButton(ok);
    // The signal comes however the sheet is closed, so the clicked button is compared with OK;
    // cancel and Escape leave everything as it was.
    connect(ask, &QMessageBox::finished, this, [this, ask, ok, remove = std::move(remove)] {
        if (ask->clickedButton() != ok)
            return;
        remove();
        // The title and the status bar follow the removal so that they show the new state.
        RefreshTitle(true);
        SetupStatusBar();
    });
    ask->open();
}

// Differs from the other add commands in that the reload, too, runs without a row check.
void TableDesign::AddIndex()
{
    if (!m_modifiedTable || !m_indexesPage ||
        !readyForNewRow(TABLE_INDEX_ID, m_indexesPage->indexesgrid, &TableDesign::IndexDefChecking))
        return;
    auto index =
        std::dynamic_pointer_cast<TAdmIndex_oracle>(TAdmIndex::GetInstanceByContext(sqlConnection()));
    if (!index)
        return;
    const std::shared_ptr<TAdmSchema> schema = m_modifiedTable->holder();
    // A new index starts as type 1, the same value the selector cell uses for a row without an
    // index.
    index->type = 1;
    index->setHolder(schema);
    index->setConnection(sqlConnection());
    index->status = kDefinitionNew;
    // The table's schema serves both as the schema of the indexed table and as the owner of the
    // index.
    index->setTableSchema(m_modifiedTable->holderName());
    index->setOwner(m_modifiedTable->holderName());
    index->setTableName(m_modifiedTable->name());
    m_indexdefs.append(index);
    m_modifiedTable->addIndex(index);
    RefreshTitle(true);
    SetupStatusBar();
    const int row = int(m_indexdefs.size()) - 1;
    // The new index has neither name nor columns yet. If the reload or the selection moves the
    // current row, a check must not take that as leaving an unfinished row.
    withoutRowCheck([this, row] {
        m_indexesPage->reload();
        selectOnlyRow(m_indexesPage->indexesgrid, row);
    });
    m_indexesPage->indexesgrid->setFocus();
    m_indexesPage->indexesgrid->edit(m_indexesPage->model->index(row, IndexesGridModel::Name));
}

// Refuses as a whole: one unsupported index in the selection is enough for a beep, and none of the
// selected rows is deleted or asked about.
void TableDesign::DeleteIndex()
{
    if (!m_modifiedTable || !m_indexesPage || selectedPageIdentifier() != QLatin1String(TABLE_INDEX_ID))
        return;
    m_indexesPage->indexesgrid->endEditing();
    // A grid row is used directly as a position in m_indexdefs, so the grid must show the list
    // unsorted and unfiltered.
    for (int row : selectedRows(m_indexesPage->indexesgrid))
        if (!IsIndexDefSupport(*m_indexdefs[row])) {
            RefusedBeep();
            return;
        }
    DeleteSelectedRows(
        m_indexesPage->indexesgrid, m_indexdefs,
        [this](std::function<void()> remove) {
            confirmDeletion("deleteIndexAlert", Localized(QStringLiteral("rusuredelindex")),
                            std::move(remove));
        },
        [this](const TAdmIndexPtr &index) { m_modifiedTable->removeIndex(index); },
        [this] { m_indexesPage->reload(); });
}

// Asks for the name with the present one filled in. Cancel gives no value and changes nothing,
// while an empty text is a value and is stored as the name.
void TableDesign::setPrimaryKeyName()
{
    if (!m_modifiedTable)
        return;
    TAdmPrimaryKeyDefPtr key = m_modifiedTable->primaryKeyDef();
    const std::optional<QString> name =
        InputBox(QStringLiteral("Primary Key Name"), QStringLiteral("Please enter the primary key name:"),
                 key ? key->name() : QString());
    if (!name)
        return;
    // The definition is made after the user has confirmed, so a cancelled question leaves no empty
    // primary key in the table.
    if (!key) {
        key = std::make_shared<TAdmPrimaryKeyDef>();
        m_modifiedTable->setPrimaryKeyDef(key);
    }
    key->setName(*name);
    RefreshTitle(true);
}

// Adds an empty key that refers to the table's own schema at first, then opens its name for
// editing.
void TableDesign::AddForeignKey()
{
    if (!m_modifiedTable || !m_foreignKeysPage ||
        !readyForNewRow(TABLE_FKEY_ID, m_foreignKeysPage->foreignkeysgrid,
                        &TableDesign::ForeignKeyDefChecking))
        return;
    const TAdmForeignKeyDefPtr key = newForeignKey();
    const int row = appendForeignKey(key);
    ForeignKeysGridModel *model = m_foreignKeysPage->model;
    withoutRowCheck([this, row, model] {
        m_foreignKeysPage->reload();
        selectOnlyRow(m_foreignKeysPage->foreignkeysgrid, row);
        // Goes through the model, as an edit by the user would, so whatever depends on the schema
        // is updated with it. The row must exist by now, hence the reload before it.
        model->setData(model->index(row, ForeignKeysGridModel::ReferDatabase), m_modifiedTable->holderName(),
                       Qt::EditRole);
    });
    m_foreignKeysPage->foreignkeysgrid->setFocus();
    m_foreignKeysPage->foreignkeysgrid->edit(model->index(row, ForeignKeysGridModel::Name));
}

// Like the trigger command, it needs its own page to be the selected one. A new key is also taken
// out of the modified table; a loaded one is marked as deleted there.
void TableDesign::DeleteForeignKey()
{
    if (!m_modifiedTable || !m_foreignKeysPage || selectedPageIdentifier() != QLatin1String(TABLE_FKEY_ID))
        return;
    DeleteSelectedRows(
        m_foreignKeysPage->foreignkeysgrid, m_foreignkeydefs,
        [this](std::function<void()> remove) {
            confirmDeletion("deleteForeignKeyAlert", Localized(QStringLiteral("rusuredelforeignkey")),
                            std::move(remove));
        },
        [this](const TAdmForeignKeyDefPtr &key) { m_modifiedTable->removeForeignKey(key); },
        [this] { m_foreignKeysPage->reload(); });
}

// Adds a key with both ends given, for instance from DEPT_ID to column ID of table DEPARTMENTS.
// The target table is looked for in the schema of the designed table. An incomplete key already in
// the list blocks the addition.
void TableDesign::addForeignKeyWithFieldName(const QString &fieldName, const QString &targetTableName,
                                             const QString &targetFieldName)
{
    if (!m_modifiedTable || !m_foreignKeysPage ||
        !readyForNewRow(TABLE_FKEY_ID, m_foreignKeysPage->foreignkeysgrid,
                        &TableDesign::ForeignKeyDefChecking))
        return;
    const TAdmForeignKeyDefPtr key = newForeignKey();
    key->fieldNames = QStringList{fieldName};
    key->referenceFields = QStringList{targetFieldName};
    const int row = appendForeignKey(key);
    // Capturing by reference is fine here because the step runs before withoutRowCheck() returns.
    withoutRowCheck([&] {
        m_foreignKeysPage->reload();
        selectOnlyRow(m_foreignKeysPage->foreignkeysgrid, row);
        // The schema and the table go through the grid's edits, which reset what follows them; the
        // given columns are kept.
        ForeignKeyReferences &refs = m_foreignKeysPage->references();
        // The schema must come before the table: setting it resets what follows, so a table set
        // earlier would be lost.
        refs.setReferDatabase(key, m_modifiedTable->holderName());
        refs.setReferTable(key, targetTableName);
        // Both column lists are written again because the two calls above may have reset them.
        key->fieldNames = QStringList{fieldName};
        key->referenceFields = QStringList{targetFieldName};
        key->deleteTrigger = 1;
        // The lines above change the key directly and not through the model, so the page is
        // reloaded a second time to show them, and the row is selected again.
        m_foreignKeysPage->reload();
        selectOnlyRow(m_foreignKeysPage->foreignkeysgrid, row);
    });
    m_foreignKeysPage->foreignkeysgrid->edit(
        m_foreignKeysPage->model->index(row, ForeignKeysGridModel::Name));
}

// The null table name asks for a comparison by name alone; the two empty lists are then ignored.
bool TableDesign::selectForeignKeyWithName(const QString &name)
{
    return selectForeignKeyWithNameFieldsTargetTableNameTargetFields(name, {}, QString(), {});
}

// Selects the first key that fits and returns true. On false the foreign keys page stays selected
// but its selection is unchanged. Keys deleted in this designer have left the list and are not
// found.
bool TableDesign::selectForeignKeyWithNameFieldsTargetTableNameTargetFields(const QString &name,
                                                                            const QStringList &fields,
                                                                            const QString &targetTableName,
                                                                            const QStringList &targetFields)
{
    if (!m_foreignKeysPage)
        return false;
    selectPage(QString::fromLatin1(TABLE_FKEY_ID));
    m_foreignKeysPage->foreignkeysgrid->endEditing();
    // Null and empty differ here: QString() searches by name alone, while an empty but non-null
    // text is compared with the key's table name like any other.
    const bool byName = targetTableName.isNull();
    // The order of the columns does not matter: A, B matches B, A, while A alone does not match,
    // as the sizes differ.
    const auto sameSet = [](const QStringList &have, const QStringList &want) {
        if (have.size() != want.size())
            return false;
        for (const QString &entry : want)
            if (!have.contains(entry))
                return false;
        return true;
    };
    for (int row = 0; row < m_foreignkeydefs.size(); ++row) {
        const TAdmForeignKeyDef &key = *m_foreignkeydefs[row];
        if (key.name() != name)
            continue;
        // Several rows can carry the same name, for example while it is still empty, so the table
        // and both column lists have to agree as well.
        if (!byName && (ReferencedTableName(key) != targetTableName || !sameSet(key.fieldNames, fields) ||
                        !sameSet(key.referenceFields, targetFields)))
            continue;
        // Not wrapped in withoutRowCheck(), so moving here checks the other rows as a click would,
        // and an incomplete one can take the selection back.
        selectOnlyRow(m_foreignKeysPage->foreignkeysgrid, row);
        return true;
    }
    return false;
}
