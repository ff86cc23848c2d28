/*
 * Edits an Oracle materialized view log: its controls are read into a form value, from which the
 * CREATE or ALTER statement is built. An empty log name marks a new log and decides between the
 * two. The pages must be built first, then the lists filled, then the log shown, because showing
 * it looks up its master in the list. While m_filling is set, changes made by the code do not
 * count as the user's edits. After a successful save the tab binds to the log found again under
 * its master's name and reloads from it.
 */
#include "designers/objects/MaterializedViewLogDesign.h"

#include "access/SQLConnectionBase.h"
#include "designers/common/DesignerSaveRoad.h"
#include "designers/common/PhysicalAttributes.h"
#include "designers/common/SQLPreview.h"
#include "designers/objects/IndexDesignRules.h"
#include "mainwindow/MainWindowServices+Controller.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/controls/ColumnWidths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

namespace {

// The match is exact and case-sensitive. A title the list lacks selects row 0, which is the blank
// entry where there is one.
void selectTitle(QComboBox *box, const QString &title)
{
    const int at = box->findText(title);
    box->setCurrentIndex(at >= 0 ? at : 0);
}

} // namespace

MaterializedViewLogDesign::MaterializedViewLogDesign(QObject *parent) : ObjectDesignerTab(parent) {}

// Only swaps the pointer; the controls keep showing the former state until refreshDesignerView()
// runs.
void MaterializedViewLogDesign::setMaterializedViewLog(const std::shared_ptr<TAdmMaterializedViewLog> &log)
{
    m_log = log;
}

// Compares identity, not names, so another object describing the same log is not equal. The null
// test keeps a null object from matching a tab without a log.
bool MaterializedViewLogDesign::isEntityEqualTo(const TAdmObject *object) const
{
    return object && object == m_log.get();
}

// Null while no log is set, so callers test the result before using it.
std::shared_ptr<TAdmObjectSpace> MaterializedViewLogDesign::holder() const
{
    return m_log ? m_log->holder() : nullptr;
}

TAdmNamedObject *MaterializedViewLogDesign::designedObject() const
{
    // The pointer is borrowed from m_log and should not be kept across a save, which can bind the
    // tab to another object.
    return m_log.get();
}

void MaterializedViewLogDesign::reloadHolderList(TAdmObjectSpace &holder)
{
    holder.GetMaterializedViewsLogs(false);
}

int32_t MaterializedViewLogDesign::serverVersion() const
{
    // Without a connection the version is 0, which every version test here treats as an old
    // release.
    return sqlConnection() ? static_cast<int32_t>(sqlConnection()->version) : 0;
}

void MaterializedViewLogDesign::buildPages(KRVTabView *pages)
{
    QWidget *page = nullptr;
    QFormLayout *general = newGeneralPage(&page);
    const auto popup = [this, page](const char *name, const QStringList &items) {
        auto *box = new QComboBox(page);
        box->setObjectName(QString::fromLatin1(name));
        box->addItems(items);
        box->setMinimumWidth(160);
        box->setMaximumWidth(260);
        // Connected after the items are added: the first item put into an empty box changes its
        // index and would otherwise count as an edit.
        connect(box, &QComboBox::currentIndexChanged, this, [this] { edited(); });
        return box;
    };
    const auto check = [this, page](const char *name, const QString &title) {
        auto *box = new QCheckBox(title, page);
        box->setObjectName(QString::fromLatin1(name));
        // toggled also fires for setChecked() in code, so loading has to run with m_filling set.
        connect(box, &QCheckBox::toggled, this, [this] { edited(); });
        return box;
    };
    const auto label = [](const char *key) {
        return QStringLiteral("%1:").arg(Localized(QString::fromLatin1(key)));
    };

    m_master = new QComboBox(page);
    m_master->setObjectName(QStringLiteral("masterTableComboBox"));
    m_master->setEditable(true);
    m_master->setMinimumWidth(240);
    m_master->setMaximumWidth(360);
    // Fires for each typed character as well as for a choice from the list; MasterTableChanged
    // reads columns only once the text is a listed name.
    connect(m_master, &QComboBox::currentTextChanged, this,
            [this](const QString &name) { MasterTableChanged(name); });
    general->addRow(label("table"), m_master);

    auto *options = new QWidget(page);
    auto *row = new QHBoxLayout(options);
    row->setContentsMargins(0, 0, 0, 0);
    m_objectId = check("objectIdButton", QStringLiteral("OBJECT ID"));
    m_primaryKey = check("primaryKeyButton", QStringLiteral("PRIMARY KEY"));
    m_rowId = check("rowIdButton", QStringLiteral("ROWID"));
    m_sequence = check("sequenceButton", QStringLiteral("SEQUENCE"));
    for (QCheckBox *box : {m_objectId, m_primaryKey, m_rowId, m_sequence})
        row->addWidget(box);
    row->addStretch();
    general->addRow(QStringLiteral("WITH:"), options);

    // The blank first entry lets a new log leave an option open; form() then carries an empty
    // string for it.
    const QStringList blank{QString()};
    m_newValues = popup("newValuesPopupButton", blank + QStringList{"INCLUDING", "EXCLUDING"});
    general->addRow(label("includenewvalues"), m_newValues);
    m_cache = popup("cachePopupButton", blank + QStringList{"CACHE", "NOCACHE"});
    general->addRow(label("cache"), m_cache);
    m_logging = popup("loggingPopupButton", blank + QStringList{"LOGGING", "NOLOGGING"});
    general->addRow(label("logging"), m_logging);
    // Holds just the blank entry until the list job started by fillLists() delivers the names.
    m_tablespace = popup("tablespacePopupButton", blank);
    general->addRow(label("tablespacename"), m_tablespace);

    auto *parallel = new QWidget(page);
    auto *parallelRow = new QHBoxLayout(parallel);
    parallelRow->setContentsMargins(0, 0, 0, 0);
    m_parallel = new QCheckBox(QStringLiteral("PARALLEL"), parallel);
    m_parallel->setObjectName(QStringLiteral("parallelButton"));
    m_degree = new QLineEdit(parallel);
    m_degree->setObjectName(QStringLiteral("parallelTextField"));
    m_degree->setMaximumWidth(80);
    // Digits only: a letter after the number stayed on screen while the statement dropped the degree.
    m_degree->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_degree));
    parallelRow->addWidget(m_parallel);
    parallelRow->addWidget(m_degree);
    parallelRow->addStretch();
    connect(m_parallel, &QCheckBox::toggled, this, [this] { ParallelButton(); });
    connect(m_degree, &QLineEdit::textChanged, this, [this] { edited(); });
    general->addRow(label("degree"), parallel);
    // Called once by hand because toggled has not fired yet: it disables the degree field to match
    // the unticked box. The edit it reports is cleared when refreshDesignerView() resets the
    // modified flag.
    ParallelButton();

    m_physicalAttributesButton = new QPushButton(Localized(QStringLiteral("physicalattributes")), page);
    m_physicalAttributesButton->setObjectName(QStringLiteral("physicalAttributesButton"));
    m_physicalAttributesButton->setMaximumWidth(220);
    connect(m_physicalAttributesButton, &QPushButton::clicked, this,
            &MaterializedViewLogDesign::PhysicalAttributesButton);
    general->addRow(QString(), m_physicalAttributesButton);
    // The dialog is given the address of m_modifiedPhyAttrs, so that member is assigned in place
    // and never replaced by another object. After such an assignment refreshContent() has to be
    // called for the dialog to show it.
    m_pa = new PhysicalAttributes(&m_modifiedPhyAttrs, page);
    // The result 1 is QDialog::Accepted; a cancelled dialog, or one accepted without changes,
    // leaves the tab's modified state alone.
    connect(m_pa, &QDialog::finished, this, [this](int result) {
        if (result == 1 && m_pa->changed())
            edited();
    });

    m_filterGrid = new QTableWidget(0, 2, page);
    m_filterGrid->setObjectName(QStringLiteral("filterColumnsTableView"));
    m_filterGrid->setHorizontalHeaderLabels({QString(), Localized(QStringLiteral("columnname"))});
    SetColumnWidthShowingTitle(m_filterGrid->horizontalHeader(), 0, 25);
    SetColumnWidthShowingTitle(m_filterGrid->horizontalHeader(), 1, 205);
    m_filterGrid->verticalHeader()->hide();
    m_filterGrid->setMaximumWidth(260);
    m_filterGrid->setMinimumHeight(160);
    // Also fires when code sets an item or its tick, which is why the grid is rebuilt under
    // m_filling.
    connect(m_filterGrid, &QTableWidget::cellChanged, this, [this](int row, int) { filterCellChanged(row); });
    general->addRow(label("filtercolumns"), m_filterGrid);
    pages->addTabViewItem(page, Localized(QStringLiteral("general")));
}

bool MaterializedViewLogDesign::loadDesignerView()
{
    // The lists come first: showForm() offers a master's columns only if the master is already in
    // the list. refreshDesignerView() comes last because it clears the modified flag.
    fillLists();
    // From 10g the server manages what these controls set.
    m_pa->setUIOptions(serverVersion() < 100000 ? 0 : 3);
    refreshDesignerView();
    return true;
}

// The master tables (the schema's tables and materialized views, sorted together) and tablespaces.
void MaterializedViewLogDesign::fillLists()
{
    // Covers the whole synchronous part; the tablespace callback below sets the flag for itself,
    // as it may run after this function has ended.
    m_filling = true;
    const bool old = serverVersion() < 90000;
    m_objectId->setVisible(!old);
    m_sequence->setVisible(!old);
    m_master->clear();
    QStringList masters;
    if (const std::shared_ptr<TAdmObjectSpace> schema = holder()) {
        // The lambda borrows the local schema pointer, and the lists are read right after the
        // call, so the work must be finished when the call returns.
        onConnectionWorker([&schema] {
            schema->GetTablesWithDetailsAndReloadCategories(false, false);
            schema->GetMaterializedViews(false);
        });
        for (const auto &table : schema->tables())
            masters << table->name();
        for (const auto &view : schema->materializedviews())
            masters << view->name();
    }
    masters.sort();
    {
        // Filling the list chooses no master: the first item taken on the way is none of the user's.
        const QSignalBlocker quiet(m_master);
        m_master->addItems(masters);
        m_master->setCurrentIndex(-1);
        m_master->setEditText(QString());
    }
    // The blocked signals left the remembered master untouched, so it is brought in line by hand.
    // On a reload this also drops the former master's filter columns.
    MasterTableChanged(QString());

    m_filling = false;
    runListJob(m_tablespaceList, IndexTablespaceListStatement(), [this](QStringList tablespaces) {
        // The form may have chosen its tablespace before the list came.
        const QString chosen =
            m_tablespace->currentText().isEmpty() ? m_shownTablespace : m_tablespace->currentText();
        // The former value is restored rather than false, so a callback arriving during another
        // fill does not end that fill early.
        const bool filling = m_filling;
        m_filling = true;
        tablespaces.sort();
        m_tablespace->clear();
        m_tablespace->addItems(QStringList{QString()} + tablespaces);
        selectTitle(m_tablespace, chosen);
        m_filling = filling;
    });
}

// Loads an existing log's details and shows them, or, for a log without a name, resets just the
// physical attributes. Used both on opening and after a successful save.
void MaterializedViewLogDesign::refreshDesignerView()
{
    if (m_log && !m_log->name().isEmpty()) {
        // The details must be read before the form is taken from the log, or it would show values
        // from before the save.
        onConnectionWorker([this] { m_log->obtainObjectDetail(); });
        showForm(MaterializedViewLogFormOfModel(*m_log));
        // A copy is edited, so the log keeps its loaded attributes for the ALTER statement to be
        // worked out against.
        m_modifiedPhyAttrs = *m_log->phyAttrs();
    } else {
        m_modifiedPhyAttrs = TAdmPhysicalAttributes();
    }
    if (m_pa)
        m_pa->refreshContent();
    // Has to be the last step, since building the page and filling its controls may have set the
    // flag.
    setModifiedFlag(false);
}

void MaterializedViewLogDesign::PhysicalAttributesButton()
{
    MakeSheet(m_pa);
    // The sheet opens beside the log's own settings from the master's row down, not over them,
    // inside the window as far as it fits. Its frame is known only once shown: placed again then.
    const auto place = [this](const QSize &size) {
        // Finds the rightmost screen edge among the listed controls, so the sheet starts clear of
        // all of them.
        int right = 0;
        for (const QWidget *control :
             std::initializer_list<const QWidget *>{m_master, m_newValues, m_cache, m_logging, m_tablespace,
                                                    m_degree, m_filterGrid, m_physicalAttributesButton})
            right = std::max(right, control->mapToGlobal(QPoint(control->width(), 0)).x());
        const QRect window = m_master->window()->frameGeometry();
        QPoint at(right + 16, m_master->mapToGlobal(QPoint()).y());
        // QRect::right() is the last pixel inside, hence the + 1. With a window from 100 to 1299,
        // controls ending at 900 and a sheet 500 wide, 916 is cut back to 800. A sheet wider than
        // the window starts at the window's left edge, because the outer max wins.
        at.setX(std::max(window.left(), std::min(at.x(), window.right() + 1 - size.width())));
        at.setY(std::max(window.top(), std::min(at.y(), window.bottom() + 1 - size.height())));
        m_pa->move(at);
    };
    place(m_pa->sizeHint());
    // open() returns without waiting for the dialog, so the second placement runs while it is
    // shown; the outcome arrives through the finished signal.
    m_pa->open();
    place(m_pa->frameGeometry().size());
}

// Puts an existing log into the controls. It also locks the master and the tablespace, so it is
// not meant for a new log, whose master is still to be chosen.
void MaterializedViewLogDesign::showForm(const MaterializedViewLogForm &form)
{
    m_filling = true;
    // Setting the text runs MasterTableChanged through the signal, which loads the columns to be
    // ticked below. If the master is the one already shown, as after a save, the column lists are
    // kept as they are.
    m_master->setEditText(form.master);
    m_master->setEnabled(false);
    const std::pair<QCheckBox *, MaterializedViewLogOption> options[] = {{m_objectId, form.objectId},
                                                                         {m_primaryKey, form.primaryKey},
                                                                         {m_rowId, form.rowId},
                                                                         {m_sequence, form.sequence}};
    for (const auto &[box, option] : options) {
        box->setChecked(option.on);
        // The enabled state travels with the tick, and form() reads both back, so the statement
        // builders can tell a locked option from one the user may set.
        box->setEnabled(option.enabled);
    }
    // An existing log always says whether it includes new values and caches.
    for (QComboBox *box : {m_newValues, m_cache})
        if (box->count() && box->itemText(0).isEmpty())
            box->removeItem(0);
    // On a second showing the blank test above finds a real title in row 0 and removes nothing
    // more.
    selectTitle(m_newValues, form.newValues);
    selectTitle(m_cache, form.cache);
    selectTitle(m_logging, form.logging);
    // Remembered because the list may not have arrived: with only the blank entry present, a log
    // in USERS shows blank now, and the list callback selects USERS later.
    m_shownTablespace = form.tablespace;
    selectTitle(m_tablespace, form.tablespace);
    m_tablespace->setEnabled(false);
    m_parallel->setChecked(form.parallel);
    m_degree->setText(form.degree);
    // Set directly because setChecked() emits nothing when the state does not change, and
    // ParallelButton() would then not run.
    m_degree->setEnabled(form.parallel);
    // Ticked are the log's filter columns as loaded, nothing left over from before the save.
    m_selectedColumns.fill(false);
    // Each column is handled in one of three ways. One on offer is ticked, one listed in
    // m_primaryKeyColumns is skipped, and any other is added as a ticked row. If the master's
    // columns could not be offered, the log's filter columns still appear that way.
    for (const QString &column : form.filterColumns) {
        const qsizetype at = m_filterColumns.indexOf(column);
        if (at >= 0) {
            m_selectedColumns[at] = true;
        } else if (!m_primaryKeyColumns.contains(column)) {
            m_filterColumns << column;
            m_selectedColumns << true;
        }
    }
    // The grid is drawn from the two column lists, so it is rebuilt once they are final.
    reloadFilterGrid();
    m_filling = false;
}

// Takes a snapshot of the controls for the statement builders. Before buildPages() has run there
// are no controls, and the result is a default form.
MaterializedViewLogForm MaterializedViewLogDesign::form() const
{
    MaterializedViewLogForm f;
    if (!m_master)
        return f;
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    f.schema = schema ? schema->name() : QString();
    f.master = m_master->currentText();
    const auto option = [](const QCheckBox *box) {
        return MaterializedViewLogOption{box->isChecked(), box->isEnabled()};
    };
    f.objectId = option(m_objectId);
    f.primaryKey = option(m_primaryKey);
    f.rowId = option(m_rowId);
    f.sequence = option(m_sequence);
    f.newValues = m_newValues->currentText();
    f.cache = m_cache->currentText();
    f.logging = m_logging->currentText();
    f.tablespace = m_tablespace->currentText();
    f.parallel = m_parallel->isChecked();
    f.degree = m_degree->text().trimmed();
    f.phyAttrs = m_modifiedPhyAttrs;
    // m_filterColumns and m_selectedColumns are parallel lists: index i means the same column in
    // both, so they must grow and shrink together.
    for (int i = 0; i < m_filterColumns.size(); ++i)
        if (m_selectedColumns.at(i))
            f.filterColumns << m_filterColumns.at(i);
    return f;
}

QString MaterializedViewLogDesign::getCreateSQL() const
{
    return MaterializedViewLogCreateSQL(form(), serverVersion(), sqlConnection().get());
}

QString MaterializedViewLogDesign::getAlterSQL() const
{
    // The form holds the wanted state and m_log the loaded one. Edits must therefore stay out of
    // m_log until the save, or there would be no difference left to write.
    return m_log ? MaterializedViewLogAlterSQL(form(), *m_log, serverVersion(), sqlConnection().get())
                 : QString();
}

// Unticking only disables the degree field; its text stays, and form() still reports it beside the
// unticked box.
void MaterializedViewLogDesign::ParallelButton()
{
    m_degree->setEnabled(m_parallel->isChecked());
    edited();
}

void MaterializedViewLogDesign::MasterTableChanged(const QString &name)
{
    // An unchanged name keeps the columns and their ticks, and avoids another query.
    if (name != m_selectedMasterTable) {
        m_selectedMasterTable = name;
        m_filterColumns.clear();
        m_selectedColumns.clear();
        // Only a table or materialized view of the schema has columns to offer.
        if (m_log && !name.isEmpty() && m_master->findText(name) >= 0) {
            // The master's columns are read on the connection's worker, the window painting.
            decltype(m_log->GetColumnList(name)) columns;
            // The lambda writes to a local by reference, so the loop below relies on the work
            // being done when the call returns.
            onConnectionWorker([&] { columns = m_log->GetColumnList(name); });
            for (const auto &column : columns) {
                // A nonzero order marks a primary key column, which is kept apart and not offered
                // as a filter column.
                if (column->primaryKeyOrder() != 0) {
                    m_primaryKeyColumns << column->name();
                } else {
                    m_filterColumns << column->name();
                    m_selectedColumns << false;
                }
            }
        }
        reloadFilterGrid();
    }
    edited();
}

void MaterializedViewLogDesign::reloadFilterGrid()
{
    // Called both inside showForm(), where the flag is already set, and after a typed master,
    // where it is not. Restoring the former value suits both cases.
    const bool filling = m_filling;
    m_filling = true;
    m_filterGrid->setRowCount(static_cast<int>(m_filterColumns.size()));
    for (int row = 0; row < m_filterColumns.size(); ++row) {
        auto *tick = new QTableWidgetItem;
        // Without ItemIsEditable the cells take no typing; the tick is all the user can change.
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(m_selectedColumns.at(row) ? Qt::Checked : Qt::Unchecked);
        // The table takes ownership of the item and deletes the one it replaces.
        m_filterGrid->setItem(row, 0, tick);
        auto *name = new QTableWidgetItem(m_filterColumns.at(row));
        name->setFlags(Qt::ItemIsEnabled);
        m_filterGrid->setItem(row, 1, name);
    }
    m_filling = filling;
}

void MaterializedViewLogDesign::filterCellChanged(int row)
{
    if (m_filling || row < 0 || row >= m_filterColumns.size())
        return;
    QTableWidgetItem *tick = m_filterGrid->item(row, 0);
    // A filter column of the log cannot be taken away.
    if (m_log && m_log->filterColumns().contains(m_filterColumns.at(row))) {
        // Restoring the tick emits cellChanged again, and the flag makes that nested call return
        // at once. The early return also keeps the refused click from marking the tab as modified.
        m_filling = true;
        tick->setCheckState(Qt::Checked);
        m_filling = false;
        return;
    }
    m_selectedColumns[row] = tick->checkState() == Qt::Checked;
    edited();
}

// The gate through which the controls report a change; code that fills controls holds m_filling so
// that loading is not taken for an edit.
void MaterializedViewLogDesign::edited()
{
    if (!m_filling)
        setModifiedFlag(true);
}

// Returns no value without a log, an empty list when there is nothing to run, and otherwise a
// single statement. A new log is not tested for edits, so its CREATE statement can be previewed as
// soon as the builder yields one.
std::optional<QStringList> MaterializedViewLogDesign::SQLsForSaveInSQLPreview(SQLPreview *)
{
    if (!m_log)
        return std::nullopt;
    const bool isNew = m_log->name().isEmpty();
    if (!isNew && !isModified())
        return QStringList();
    const QString statement = isNew ? getCreateSQL() : getAlterSQL();
    return statement.isEmpty() ? QStringList() : QStringList{statement};
}

// Finds the saved log again by its master's name and makes it the designed object. If the lookup
// fails or gives another type, it returns false and the present log stays.
bool MaterializedViewLogDesign::bindTo(const QString &master)
{
    const std::shared_ptr<TAdmObjectSpace> schema = holder();
    auto found =
        schema ? std::dynamic_pointer_cast<TAdmMaterializedViewLog>(schema->FindMaterializedViewLog(master))
               : nullptr;
    if (!found)
        return false;
    setMaterializedViewLog(found);
    return true;
}

void MaterializedViewLogDesign::saveChange(std::function<void(bool)> after)
{
    if (!m_log)
        return after(false);
    // Taken before the save starts, so the lookup and the error text use the master the statement
    // was built for, whatever the box shows later.
    const QString master = m_master->currentText();
    const std::optional<QStringList> statements = SQLsForSaveInSQLPreview(nullptr);
    runSave(
        statements.value_or(QStringList()), master, QStringLiteral("RefreshMaterializedViewLog:"),
        [this](const QString &saved) { return bindTo(saved); },
        [this, master, after = std::move(after)](const DesignerSaveOutcome &outcome, const QString &) {
            // Here the save went through but the log could not be found again, so the tab has
            // nothing to show and closes. For any outcome but Saved the caller is told false.
            if (outcome.result == DesignerSaveResult::NotFoundAgain)
                reportNotFoundAndClose(
                    QStringLiteral("fail to find materialized view log on `%1'").arg(master));
            after(outcome.result == DesignerSaveResult::Saved);
        });
}

void MaterializedViewLogDesign::Save()
{
    saveChange([this](bool saved) {
        // After a refusal the controls are left alone, so the user's entries survive for another
        // try. After a success the reload also turns a new log's page into that of an existing
        // one, with the master locked.
        if (saved)
            refreshDesignerView();
        // Refreshed in both cases, since the statements still to run may differ after either.
        if (sqlPreview())
            sqlPreview()->refresh();
    });
}

void MaterializedViewLogDesign::NewButton()
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    // A new log needs a schema for its holder; with any other holder, or none, the button does
    // nothing.
    auto schema = std::dynamic_pointer_cast<TAdmSchema>(space);
    if (!schema)
        return;
    const std::shared_ptr<TAdmMaterializedViewLog> fresh =
        TAdmMaterializedViewLog::GetInstanceByContext(schema->sharedConnection());
    if (!fresh)
        return;
    // The holder and connection are set before the new action starts, so it begins with a log that
    // already knows both. This tab and its own log are not changed.
    fresh->setHolder(schema);
    fresh->setConnection(sqlConnection());
    fresh->performNewAction(SharedMainWindowController());
}
