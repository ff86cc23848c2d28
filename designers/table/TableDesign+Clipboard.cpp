// Copy and Paste of the designer's grid rows: the text other programs read and the private data
// that carries every setting of an item into this or another table designer.

#include "access/SQLConnection.h"
#include "designers/table/FieldsGridModel.h"
#include "designers/table/TableConstraintsPage.h"
#include "designers/table/TableDesign.h"
#include "designers/table/TableDesignClipboard.h"
#include "designers/table/TableForeignKeysPage.h"
#include "designers/table/TableIndexesPage.h"
#include "designers/table/TableKeyRules.h"
#include "designers/table/TableTriggersPage.h"
#include "model/oracle/TAdmTable_oracle.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>

// What Copy and Paste need of one page: its grid and private type, the text and archive of its
// rows, and how a pasted row or item joins the page.
struct TableDesign::ClipboardPage
{
    QAbstractItemView *grid = nullptr;
    QString privateType;
    QString itemClass;
    std::function<int()> rowCount;
    std::function<QStringList(int row)> rowValues;
    std::function<QString(int column)> columnIdentifier;
    std::function<QStringList(int row, const QStringList &columns)> columnValues;
    std::function<QVariantMap(int row)> archive;
    // The cell edit ended and the rows checked; NO after the check's alert.
    std::function<bool()> checkRows;
    // The row added as a new item; NO when it lacks values, which ends the paste.
    std::function<bool(const QStringList &values)> pasteRow;
    std::function<void(const QVariantMap &archive)> pasteItem;
    std::function<void()> reload;
};

std::optional<TableDesign::ClipboardPage> TableDesign::clipboardPage()
{
    const QString page = selectedPageIdentifier();
    if (!m_modifiedTable)
        return std::nullopt;
    if (page == QLatin1String(TABLE_FIELD_ID) && m_fieldsgrid) {
        ClipboardPage out;
        out.grid = m_fieldsgrid;
        out.privateType = QString::fromLatin1(kTableDesignFieldCopyType);
        out.itemClass = QStringLiteral("TAdmFieldDef_oracle");
        out.rowCount = [this] { return int(m_fielddefs.size()); };
        out.rowValues = [this](int row) { return FieldRowValues(*m_fielddefs[row]); };
        out.columnIdentifier = &FieldsGridModel::identifierOf;
        out.columnValues = [this](int row, const QStringList &columns) {
            return FieldColumnValues(*m_fielddefs[row], columns);
        };
        out.archive = [this](int row) { return m_fielddefs[row]->encodeWithCoder(); };
        out.checkRows = [this] {
            m_fieldsgrid->endEditing();
            return FieldDefChecking(-1);
        };
        out.pasteRow = [this](const QStringList &values) {
            const TAdmFieldDefPtr field = FieldFromRowValues(values, sqlConnection());
            if (!field)
                return false;
            field->setKeyLength(0);
            appendPastedField(field);
            return true;
        };
        out.pasteItem = [this](const QVariantMap &archive) {
            const TAdmFieldDefPtr field = TAdmFieldDef::GetInstanceByContext(sqlConnection());
            field->initWithCoder(archive);
            appendPastedField(field);
        };
        out.reload = [this] { m_fieldsModel->reload(); };
        return out;
    }
    if (page == QLatin1String(TABLE_INDEX_ID) && m_indexesPage) {
        const auto oracle = [this](int row) {
            return std::dynamic_pointer_cast<TAdmIndex_oracle>(m_indexdefs[row]);
        };
        ClipboardPage out;
        out.grid = m_indexesPage->indexesgrid;
        out.privateType = QString::fromLatin1(kTableDesignIndexCopyType);
        out.itemClass = QStringLiteral("TAdmIndex_oracle");
        out.rowCount = [this] { return int(m_indexdefs.size()); };
        out.rowValues = [oracle](int row) {
            const auto index = oracle(row);
            return index ? IndexRowValues(*index) : QStringList();
        };
        out.columnIdentifier = &IndexesGridModel::identifierOf;
        out.columnValues = [oracle](int row, const QStringList &columns) {
            const auto index = oracle(row);
            return index ? IndexColumnValues(*index, columns) : QStringList();
        };
        out.archive = [oracle](int row) {
            const auto index = oracle(row);
            return index ? index->encodeWithCoder() : QVariantMap();
        };
        out.checkRows = [this] {
            m_indexesPage->indexesgrid->endEditing();
            return IndexDefChecking(-1);
        };
        // An index pasted from another table's designer is on this table.
        const auto append = [this](const std::shared_ptr<TAdmIndex_oracle> &index) {
            index->setHolder(m_modifiedTable->holder());
            index->setConnection(sqlConnection());
            index->setTableSchema(m_modifiedTable->holderName());
            index->setTableName(m_modifiedTable->name());
            index->oldname.clear();
            index->status = kDefinitionNew;
            m_indexdefs.append(index);
            m_modifiedTable->addIndex(index);
        };
        out.pasteRow = [this, append](const QStringList &values) {
            const std::shared_ptr<TAdmIndex_oracle> index = IndexFromRowValues(values, sqlConnection());
            if (!index)
                return false;
            // A kind the page does not edit is skipped; the next line still pastes.
            if (IsIndexDefSupport(*index))
                append(index);
            else
                QApplication::beep();
            return true;
        };
        out.pasteItem = [this, append](const QVariantMap &archive) {
            if (auto index = std::dynamic_pointer_cast<TAdmIndex_oracle>(
                    TAdmIndex::GetInstanceByContext(sqlConnection()))) {
                index->initWithCoder(archive);
                append(index);
            }
        };
        out.reload = [this] { m_indexesPage->reload(); };
        return out;
    }
    if (page == QLatin1String(TABLE_TRIGGER_ID) && m_triggersPage) {
        const auto oracle = [this](int row) {
            return std::dynamic_pointer_cast<TAdmTrigger_oracle>(m_triggerdefs[row]);
        };
        ClipboardPage out;
        out.grid = m_triggersPage->triggersgrid;
        out.privateType = QString::fromLatin1(kTableDesignTriggerCopyType);
        out.itemClass = QStringLiteral("TAdmTrigger_oracle");
        out.rowCount = [this] { return int(m_triggerdefs.size()); };
        out.rowValues = [oracle](int row) {
            const auto trigger = oracle(row);
            return trigger ? TriggerRowValues(*trigger) : QStringList();
        };
        out.columnIdentifier = [this](int column) { return m_triggersPage->model->identifierAt(column); };
        out.columnValues = [oracle](int row, const QStringList &columns) {
            const auto trigger = oracle(row);
            return trigger ? TriggerColumnValues(*trigger, columns) : QStringList();
        };
        out.archive = [oracle](int row) {
            const auto trigger = oracle(row);
            return trigger ? trigger->encodeWithCoder() : QVariantMap();
        };
        out.checkRows = [this] {
            m_triggersPage->triggersgrid->endEditing();
            return TriggerDefChecking(-1);
        };
        const auto append = [this](const std::shared_ptr<TAdmTrigger_oracle> &trigger) {
            trigger->setHolder(m_originalTable ? m_originalTable->holder() : nullptr);
            trigger->oldName.clear();
            trigger->status = kDefinitionNew;
            m_triggerdefs.append(trigger);
            m_modifiedTable->addTrigger(trigger);
        };
        out.pasteRow = [this, append](const QStringList &values) {
            const std::shared_ptr<TAdmTrigger_oracle> trigger = TriggerFromRowValues(values, sqlConnection());
            if (trigger)
                append(trigger);
            return trigger != nullptr;
        };
        out.pasteItem = [this, append](const QVariantMap &archive) {
            if (auto trigger = std::dynamic_pointer_cast<TAdmTrigger_oracle>(
                    TAdmTrigger::GetInstanceByContext(sqlConnection()))) {
                trigger->initWithCoder(archive);
                append(trigger);
            }
        };
        out.reload = [this] { m_triggersPage->reload(); };
        return out;
    }
    if (page == QLatin1String(TABLE_FKEY_ID) && m_foreignKeysPage) {
        ClipboardPage out;
        out.grid = m_foreignKeysPage->foreignkeysgrid;
        out.privateType = QString::fromLatin1(kTableDesignForeignKeyCopyType);
        out.itemClass = QStringLiteral("TAdmForeignKeyDef");
        out.rowCount = [this] { return int(m_foreignkeydefs.size()); };
        out.rowValues = [this](int row) { return ForeignKeyRowValues(*m_foreignkeydefs[row]); };
        out.columnIdentifier = &ForeignKeysGridModel::identifierOf;
        out.columnValues = [this](int row, const QStringList &columns) {
            return ForeignKeyColumnValues(*m_foreignkeydefs[row], columns);
        };
        out.archive = [this](int row) { return m_foreignkeydefs[row]->encodeWithCoder(); };
        out.checkRows = [this] {
            m_foreignKeysPage->foreignkeysgrid->endEditing();
            return ForeignKeyDefChecking(-1);
        };
        const auto append = [this](const TAdmForeignKeyDefPtr &key) {
            key->bindWithContext(sqlConnection());
            key->oldname.clear();
            key->status = kDefinitionNew;
            m_foreignkeydefs.append(key);
            m_modifiedTable->addForeignKey(key);
        };
        out.pasteRow = [this, append](const QStringList &values) {
            const TAdmForeignKeyDefPtr key = ForeignKeyFromRowValues(values, sqlConnection());
            if (key)
                append(key);
            return key != nullptr;
        };
        out.pasteItem = [append](const QVariantMap &archive) {
            auto key = std::make_shared<TAdmForeignKeyDef>();
            key->init();
            key->initWithCoder(archive);
            append(key);
        };
        out.reload = [this] { m_foreignKeysPage->reload(); };
        return out;
    }
    for (int category : {4, 5}) {
        TableConstraintsPage *constraints = constraintsPageOf(category);
        if (!constraints || page != QLatin1String(DefinitionCategoryNumbered(category)->pageIdentifier))
            continue;
        const bool unique = category == 4;
        QList<TAdmConstraintDefPtr> *list = constraintListOf(category);
        ClipboardPage out;
        out.grid = constraints->grid;
        out.privateType =
            QString::fromLatin1(unique ? kTableDesignUniqueCopyType : kTableDesignCheckCopyType);
        out.itemClass = QStringLiteral("TAdmConstraintDef");
        out.rowCount = [list] { return int(list->size()); };
        out.rowValues = [list, unique](int row) { return ConstraintRowValues(*(*list)[row], unique); };
        out.columnIdentifier = &ConstraintsGridModel::identifierOf;
        out.columnValues = [list, unique](int row, const QStringList &columns) {
            return ConstraintColumnValues(*(*list)[row], unique, columns);
        };
        out.archive = [list](int row) { return (*list)[row]->encodeWithCoder(); };
        out.checkRows = [this, constraints, category] {
            constraints->grid->endEditing();
            return checkForDefinitionItemCategory(category);
        };
        const auto append = [this, list, unique](const TAdmConstraintDefPtr &item) {
            item->oldname.clear();
            item->status = kDefinitionNew;
            item->type = unique ? TAdmConstraintDef::TypeUnique : TAdmConstraintDef::TypeCheck;
            list->append(item);
            unique ? m_modifiedTable->addUnique(item) : m_modifiedTable->addCheck(item);
        };
        out.pasteRow = [append, unique](const QStringList &values) {
            const TAdmConstraintDefPtr item = ConstraintFromRowValues(values, unique);
            if (item)
                append(item);
            return item != nullptr;
        };
        out.pasteItem = [append](const QVariantMap &archive) {
            auto item = std::make_shared<TAdmConstraintDef>();
            item->init();
            item->initWithCoder(archive);
            append(item);
        };
        out.reload = [constraints] { constraints->reload(); };
        return out;
    }
    return std::nullopt;
}

QList<int> TableDesign::selectedRowsOf(const QAbstractItemView *grid)
{
    QList<int> rows;
    if (!grid || !grid->selectionModel())
        return rows;
    for (const QModelIndex &index : grid->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TableDesign::copy()
{
    const std::optional<ClipboardPage> page = clipboardPage();
    if (!page) {
        QApplication::beep();
        return;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The page's types are declared afresh: whatever stood there before is gone.
    clipboard->clear();
    const int count = page->rowCount();
    QList<int> rows = selectedRowsOf(page->grid);
    rows.removeIf([count](int row) { return row >= count; });
    if (!rows.isEmpty()) {
        QList<QStringList> text;
        QList<QVariantMap> items;
        for (int row : rows) {
            text << page->rowValues(row);
            items << page->archive(row);
        }
        auto *data = new QMimeData;
        data->setText(JoinCopiedRows(text));
        data->setData(page->privateType, ArchiveDefinitionItems(page->itemClass, items));
        clipboard->setMimeData(data);
        return;
    }
    QList<int> columns;
    for (const QModelIndex &index : page->grid->selectionModel()->selectedColumns())
        columns << index.column();
    if (columns.isEmpty()) {
        QApplication::beep();
        return;
    }
    std::sort(columns.begin(), columns.end());
    QStringList identifiers;
    for (int column : columns)
        identifiers << page->columnIdentifier(column);
    QList<QStringList> text;
    for (int row = 0; row < count; ++row)
        text << page->columnValues(row, identifiers);
    clipboard->setText(JoinCopiedRows(text));
}

void TableDesign::paste()
{
    const std::optional<ClipboardPage> page = clipboardPage();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!page || !data)
        return;
    const bool privateData = data->hasFormat(page->privateType);
    if (!privateData && !data->hasText())
        return;
    if (!page->checkRows())
        return;
    page->grid->clearSelection();
    const int firstAdded = page->rowCount();
    if (privateData) {
        if (const std::optional<QList<QVariantMap>> items =
                UnarchiveDefinitionItems(data->data(page->privateType), page->itemClass))
            for (const QVariantMap &item : *items)
                page->pasteItem(item);
    } else {
        // A row short of values ends the paste; the rows before it stay.
        for (const QStringList &values : SplitPastedRows(data->text()))
            if (!page->pasteRow(values))
                break;
    }
    const int count = page->rowCount();
    if (count == firstAdded)
        return;
    // The grid is read again once: a reload drops its selection.
    page->reload();
    QAbstractItemModel *model = page->grid->model();
    // The last pasted row becomes the current one too, so the pane below the grid shows it.
    page->grid->selectionModel()->setCurrentIndex(model->index(count - 1, 0), QItemSelectionModel::NoUpdate);
    page->grid->selectionModel()->select(
        QItemSelection(model->index(firstAdded, 0), model->index(count - 1, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    RefreshTitle(true);
    SetupStatusBar();
}

void TableDesign::appendPastedField(const TAdmFieldDefPtr &field)
{
    field->setOriginalKey(QString());
    field->setChangeStatus(kDefinitionNew);
    m_fielddefs.append(field);
    m_modifiedTable->insertField(m_modifiedTable->GetFieldDefs().size(), field);
    // A key column joins the end of this table's key.
    const bool keyColumn = field->primaryKeyOrder() > 0;
    field->setPrimaryKeyOrder(0);
    if (keyColumn && tableTypeID() != kTableTypeExternal)
        AddFieldToPrimaryKey(*m_modifiedTable, *field);
}
