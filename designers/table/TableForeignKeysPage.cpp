/*
 * Shows a list of foreign keys as an editable grid and looks up the schemas, tables, constraints
 * and columns they can refer to. The page owns the lookup source and the references object that
 * uses it; the key list belongs to the caller, is shared by raw pointer with the grid model, and
 * has to outlive both. A cell edit goes through setData, which hands schema, table and constraint
 * choices to the references object and then marks the key changed. Lookup answers may come later:
 * referenced columns come back through the fields-arrived callback, which repaints the key's row.
 * Moving to another row points the shared reference lists at that row's key.
 */
#include "designers/table/TableForeignKeysPage.h"

#include "designers/table/FieldSelectionController.h"
#include "designers/table/FieldSelectorCell.h"
#include "designers/table/TableDesign.h"
#include "designers/table/TableDesignRules.h"
#include "designers/table/TablePageControls.h"
#include "model/format/FormatIdent.h"
#include "platform/Localized.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/controls/TableColumnsAutosave.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// One grid column: the name handed out by identifierOf, the key its title is localized from, and
// its starting width in pixels.
struct KeyColumn
{
    const char *identifier;
    const char *headerKey;
    int width;
};
// Indexed by ForeignKeysGridModel::Column, so the entries must keep the order of that enum; the
// column count is also taken from this table. Column 2, for example, is ReferTable in the enum and
// the third entry here.
const KeyColumn kKeyColumns[] = {
    {"Name", "name", 100},
    {"ReferDatabase", "referencedschema", 100},
    {"ReferTable", "referencedtable", 100},
    {"ReferenceConstraint", "referencedconstraint", 120},
    {"ReferenceFieldNames", "referencedfields", 150},
    {"LocalFieldNames", "localfields", 150},
    {"DeleteTriggerAction", "deleteTriggerAction", 60},
    {"Enable", "enable", 50},
};

} // namespace

// The dictionary

void DictionaryReferenceSource::read(const ListRead &reader, const QString &statement, Answer answer)
{
    // Without a reader the answer still comes, empty and before this call returns, so callers must
    // cope with both an immediate and a later answer.
    if (!reader)
        return answer({});
    // The callback holds only a weak pointer and does not capture this. m_alive dies with the
    // source, so a late answer finds it expired and is dropped instead of calling into objects
    // that may have gone too.
    const std::weak_ptr<int> alive = m_alive;
    reader(statement, [alive, answer = std::move(answer)](QStringList values) {
        if (!alive.expired())
            answer(std::move(values));
    });
}

void DictionaryReferenceSource::tables(const QString &schema, Answer answer)
{
    // With no statement builder there is nothing to run, so the table list is simply empty.
    if (!m_tablesStatement)
        return answer({});
    // The builder pastes the schema into SQL as it is, so it gets it already formatted as a
    // literal.
    read(m_tablesRead, m_tablesStatement(FormatValue(schema, m_context)), std::move(answer));
}

void DictionaryReferenceSource::constraints(const QString &schema, const QString &table, Answer answer)
{
    read(m_constraintsRead, ReferenceConstraintsStatement(schema, table, m_context), std::move(answer));
}

void DictionaryReferenceSource::columns(const QString &schema, const QString &table,
                                        const QString &constraint, Answer answer)
{
    read(m_columnsRead, ReferenceColumnsStatement(schema, table, constraint, m_context), std::move(answer));
}

// The grid's model

QString ForeignKeysGridModel::identifierOf(int column)
{
    // A column outside the table gives an empty string, so -1 from an invalid index is harmless.
    return column >= 0 && column < int(std::size(kKeyColumns))
               ? QString::fromLatin1(kKeyColumns[column].identifier)
               : QString();
}

QStringList ForeignKeysGridModel::deleteRuleTitles()
{
    return {QString(), QStringLiteral("CASCADE"), QStringLiteral("SET NULL")};
}

ForeignKeysGridModel::ForeignKeysGridModel(QList<TAdmForeignKeyDefPtr> *rows,
                                           ForeignKeyReferences *references, QObject *parent)
    : QAbstractTableModel(parent), m_rows(rows), m_references(references)
{
}

void ForeignKeysGridModel::reload()
{
    // The model sends no row insert or remove signals, so a full reset is how views learn of a new
    // row count. A reset also clears the selection and current row, which the caller must set
    // again if it needs them.
    beginResetModel();
    endResetModel();
}

void ForeignKeysGridModel::keyChanged(const TAdmForeignKeyDef &key)
{
    // Matches by address, not by name, since names can be edited or repeated. A key that has left
    // the list in the meantime matches no row and nothing is emitted.
    for (int row = 0; row < m_rows->size(); ++row)
        if (m_rows->at(row).get() == &key)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ForeignKeysGridModel::markChanged(TAdmForeignKeyDef &key)
{
    // Only an unchanged or a new key goes on. The first edit of a loaded key takes it from -1 to
    // 13 and calls the handler; a second edit finds 13 and returns here, so typing on does not
    // call it again.
    if (key.status != kDefinitionUnchanged && key.status != kDefinitionNew)
        return;
    key.status = MarkChanged(key.status);
    if (m_edited)
        m_edited();
}

int ForeignKeysGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows->size());
}

int ForeignKeysGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(std::size(kKeyColumns));
}

QVariant ForeignKeysGridModel::data(const QModelIndex &index, int role) const
{
    // value() gives a null key for a row out of range, such as -1 from an invalid index, where
    // at() would assert.
    const TAdmForeignKeyDefPtr key = m_rows->value(index.row());
    if (!key)
        return {};
    // This column is a check box only; every other role is empty, so no text appears beside it.
    if (index.column() == Enable)
        return role == Qt::CheckStateRole ? QVariant(key->enable ? Qt::Checked : Qt::Unchecked) : QVariant();
    // Unseen: loaded with a constraint the dictionary named but no table. A key whose schema was
    // just changed has lost its constraint too, and shows its empty table.
    const bool unseen =
        key->isAbleToModifyInMySQL() && key->referencedKeyUnknown() && !key->referenceConstraint.isEmpty();
    if (role == Qt::ToolTipRole && index.column() == ReferTable && unseen)
        return Localized(QStringLiteral("referencedtablenotvisibletip"));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Name:
        return key->name();
    case ReferDatabase:
        return key->referDatabase;
    case ReferTable:
        // A loaded key to a table of another schema the session may not see: say so rather than
        // show an empty table.
        if (role == Qt::DisplayRole && unseen)
            return Localized(QStringLiteral("referencedtablenotvisible"));
        // The edit role lands here even for an unseen table, so the editor never starts with the
        // notice as its text.
        return ReferencedTableName(*key);
    case ReferenceConstraint:
        return key->referenceConstraint;
    case ReferenceFieldNames:
        return key->referenceFields.join(QStringLiteral(", "));
    case LocalFieldNames:
        return key->fieldNames.join(QStringLiteral(", "));
    case DeleteTriggerAction:
        // The editor gets the number and the display its title: 1 shows CASCADE. A number beyond
        // the titles shows as empty.
        return role == Qt::EditRole ? QVariant(key->deleteTrigger)
                                    : QVariant(deleteRuleTitles().value(key->deleteTrigger));
    default:
        return {};
    }
}

bool ForeignKeysGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const TAdmForeignKeyDefPtr key = m_rows->value(index.row());
    // The row lock is tested here as well as in flags(), because setData can be called without
    // asking for the flags first.
    if (!key || value.isNull() || (m_rowLocked && m_rowLocked(*key)))
        return false;
    const QString text = value.toString();
    bool changed = true;
    switch (index.column()) {
    case Name:
        if (role != Qt::EditRole)
            return false;
        key->setName(text);
        break;
    case ReferDatabase:
        changed = m_references->setReferDatabase(key, text);
        break;
    case ReferTable:
        changed = m_references->setReferTable(key, text);
        break;
    case ReferenceConstraint:
        changed = m_references->setReferenceConstraint(key, text);
        break;
    case LocalFieldNames:
        // The sheet stores its choice right after this.
        m_references->clearLocalFieldNames(*key);
        break;
    case DeleteTriggerAction:
        // The limits are the first and last positions in deleteRuleTitles and must follow that
        // list. A 5 is stored as 2, and text that is no number becomes 0, the empty title.
        key->deleteTrigger = std::clamp(value.toInt(), 0, 2);
        break;
    case Enable:
        if (role != Qt::CheckStateRole)
            return false;
        // Flips the stored state and ignores the value passed in, so setting Checked on an enabled
        // key disables it.
        key->enable = !key->enable;
        break;
    default:
        return false;
    }
    // The references object reported no change: the edit counts as accepted, but the key keeps its
    // status and the designer is not told.
    if (!changed)
        return true;
    // The whole row is repainted because one choice can alter other cells; a new schema, for
    // instance, also clears the constraint.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    markChanged(*key);
    return true;
}

QVariant ForeignKeysGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return Localized(QString::fromLatin1(kKeyColumns[section].headerKey));
    return {};
}

Qt::ItemFlags ForeignKeysGridModel::flags(const QModelIndex &index) const
{
    const TAdmForeignKeyDefPtr key = m_rows->value(index.row());
    if (!key)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Locked rows stay selectable and enabled, so they can still be read and made current.
    if ((m_locked && m_locked()) || (m_rowLocked && m_rowLocked(*key)))
        return flags;
    if (index.column() == Enable)
        return flags | Qt::ItemIsUserCheckable;
    // Neither field list is typed into: referenced columns follow from the constraint, and local
    // ones are picked in the sheet.
    if (index.column() != ReferenceFieldNames && index.column() != LocalFieldNames)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// The page

TableForeignKeysPage::TableForeignKeysPage(QList<TAdmForeignKeyDefPtr> *rows,
                                           std::unique_ptr<ForeignKeyReferenceSource> source,
                                           const FormatContext *context, QWidget *parent)
    : QWidget(parent), m_rows(rows), m_source(std::move(source)), m_references(m_source.get(), context)
{
    // m_references was built from m_source.get(), so m_source has to stay declared before it in
    // the class; that order also destroys the references before the source they point to.
    auto *layout = new QVBoxLayout(this);
    foreignkeysgrid = new FieldsGrid(this);
    foreignkeysgrid->setObjectName(QStringLiteral("foreignkeysgrid"));
    model = new ForeignKeysGridModel(rows, &m_references, this);
    foreignkeysgrid->setModel(model);
    foreignkeysgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    foreignkeysgrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    foreignkeysgrid->verticalHeader()->hide();
    for (int column = 0; column < model->columnCount(); ++column)
        SetColumnWidthShowingTitle(foreignkeysgrid->horizontalHeader(), column, kKeyColumns[column].width);
    foreignkeysgrid->horizontalHeader()->setStretchLastSection(true);
    AutosaveTableColumns(foreignkeysgrid->horizontalHeader(), QStringLiteral("foreignkeysgrid_oracle"));
    // The list cells take a function, not a list, so they can pick up names that arrive after the
    // page is built.
    foreignkeysgrid->setItemDelegateForColumn(
        ForeignKeysGridModel::ReferDatabase,
        new ListCell([this] { return m_references.schemaList(); }, true, false, "comboReferDatabase", this));
    foreignkeysgrid->setItemDelegateForColumn(
        ForeignKeysGridModel::ReferTable,
        new ListCell([this] { return m_references.tableList(); }, true, false, "comboReferTable", this));
    foreignkeysgrid->setItemDelegateForColumn(ForeignKeysGridModel::ReferenceConstraint,
                                              new ListCell([this] { return m_references.constraintList(); },
                                                           true, false, "comboReferConstraint", this));
    foreignkeysgrid->setItemDelegateForColumn(
        ForeignKeysGridModel::DeleteTriggerAction,
        new ListCell([] { return ForeignKeysGridModel::deleteRuleTitles(); }, false, true,
                     "popupReferenceOption", this));
    // Typing a name marks the key changed at once.
    foreignkeysgrid->setItemDelegateForColumn(ForeignKeysGridModel::Name,
                                              new TypedTextCell(
                                                  [this] {
                                                      if (TAdmForeignKeyDefPtr key = selectedKey())
                                                          model->markChanged(*key);
                                                  },
                                                  this));
    layout->addWidget(foreignkeysgrid, 1);
    // localFieldsCell is looked up when the answer arrives, since it is null at this point and is
    // set from outside. The sheet is told only if it was opened on this very key.
    m_references.setFieldsArrived([this](const TAdmForeignKeyDef &key) {
        model->keyChanged(key);
        // A sheet opened on the key while its columns were read gets a row for each of them.
        if (FieldSelectionController *sheet = localFieldsCell ? localFieldsCell->pane() : nullptr;
            sheet && sheet->opening().definition.get() == &key)
            sheet->referenceFieldsArrived(key.referenceFields);
    });
    m_references.RefreshAvailableReferenceDatabase();

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const char *key) {
        return AddPageButton(this, buttons, QString::fromLatin1(name), key);
    };
    addForeignKeyButton = button("addForeignKeyButton", "addforeignkey");
    deleteForeignKeyButton = button("deleteForeignKeyButton", "deleteforeignkey");
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Must come after setModel, which gives the view a new selection model; a connection to the
    // earlier one would never fire.
    connect(foreignkeysgrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { selectionIsChanging(); });
}

TableForeignKeysPage::~TableForeignKeysPage() = default;

TAdmForeignKeyDefPtr TableForeignKeysPage::selectedKey() const
{
    const QModelIndexList rows = foreignkeysgrid->selectionModel()->selectedRows();
    // No selection and a selection of several rows both give null, so callers must check.
    return rows.size() == 1 ? m_rows->value(rows.first().row()) : nullptr;
}

void TableForeignKeysPage::selectionIsChanging()
{
    // Goes by the current row, not the selection; with no current row the index is -1, the key is
    // null and the lists stay as they are.
    if (const TAdmForeignKeyDefPtr key = m_rows->value(foreignkeysgrid->currentIndex().row()))
        m_references.selectRow(*key);
}

// To be called after keys are added to or removed from the shared list, which the grid does not
// watch.
void TableForeignKeysPage::reload()
{
    model->reload();
}
