/*
 * Lets the user pick, order and qualify the fields behind one cell of the table designer. The
 * controller owns the rows as a set of parallel lists; the model works on them through a pointer
 * and finds each column by its identifier, and combo box delegates edit the cells. Edits therefore
 * land in the controller's rows at once, while the designer's cell is untouched until the sheet
 * closes. Every way out runs through closeEvent, which applies the rows only if OK was pressed.
 * Code that changes the rows outside the model must call reload afterwards.
 */
#include "designers/table/FieldSelectionController.h"

#include "Common/ServerType.h"
#include "app/ApplicationFolders.h"
#include "designers/table/FieldSelectorCell.h"
#include "designers/table/TableDesign.h"
#include "designers/table/TableDesignRules.h"
#include "designers/table/TablePageControls.h"
#include "platform/Localized.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/dialogs/TextSelection.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

// Marks a drag as a row of this kind of sheet; canDropMimeData accepts no other format.
const QString kDragType = QStringLiteral("PboardType for column reordering");
// Holds "x y width height" as text, written on closing; only the size is read back.
const QString kFrameKey = QStringLiteral("NSWindow Frame fieldselection");

// A combo box cell: the field names (editable, completing), the three orders, or a row's own list
// (its operator classes, its operators).
class ComboCell : public QStyledItemDelegate
{
public:
    // The list is asked for each time an editor opens, so a row's choices may change between two
    // edits.
    ComboCell(std::function<QStringList(int row)> items, bool editable, QObject *parent)
        : QStyledItemDelegate(parent), m_items(std::move(items)), m_editable(editable)
    {
    }
    ComboCell(QStringList items, bool editable, QObject *parent)
        : ComboCell([items = std::move(items)](int) { return items; }, editable, parent)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        auto *combo = new QComboBox(parent);
        combo->setEditable(m_editable);
        combo->addItems(m_items(index.row()));
        // Only an editable combo box has a completer, hence the test.
        if (m_editable)
            combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        const QString value = index.data(Qt::EditRole).toString();
        // An editable box shows the value even if its list lacks it. A fixed list falls back to
        // its first item, since findText gives -1 for an unknown text; for orders and nulls that
        // is the empty item.
        if (m_editable)
            combo->setEditText(value);
        else
            combo->setCurrentIndex(std::max(0, combo->findText(value)));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Passes the text, not the index; the model's setData decides whether it is acceptable.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    std::function<QStringList(int row)> m_items;
    bool m_editable;
};

// The buttons of the sheet: object name, label key, action.
struct SheetButton
{
    const char *name;
    const char *labelKey;
    void (FieldSelectionController::*run)();
};
// The object names carry meaning: the constructor decides from them which buttons a layout shows,
// so renaming an entry can change its visibility.
const SheetButton kListButtons[] = {
    {"SelectAllButton", "selectall", &FieldSelectionController::SelectAll},
    {"DeselectAllButton", "deselectall", &FieldSelectionController::DeselectAll},
    {"AddButton", "add", &FieldSelectionController::AddButton},
    {"RemoveButton", "remove", &FieldSelectionController::RemoveButton},
    {"MoveUpButton", "moveup", &FieldSelectionController::MoveUpButton},
    {"MoveDownButton", "movedown", &FieldSelectionController::MoveDownButton},
};
const SheetButton kEndButtons[] = {
    {"CancelButton", "cancel", &FieldSelectionController::CancelButton},
    {"OKButton", "ok", &FieldSelectionController::OKButton},
};

} // namespace

// The rows as a model

FieldSelectionModel::FieldSelectionModel(FieldSelectionRows *rows, FieldSelectionContext context,
                                         QStringList referenceFields, QObject *parent)
    : QAbstractTableModel(parent), m_rows(rows), m_context(context),
      m_layout(FieldSelectionLayoutFor(context)), m_referenceFields(std::move(referenceFields))
{
}

int FieldSelectionModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent asks for the children of a cell, which a flat table does not have.
    if (parent.isValid())
        return 0;
    // In a foreign key mapping the referenced fields set the number of rows; in the other layouts
    // the list of names does.
    return int(m_layout.kind == FieldSelectionLayoutKind::ForeignKeyMapping ? m_referenceFields.size()
                                                                            : m_rows->fieldnames.size());
}

int FieldSelectionModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_layout.columns.size());
}

QVariant FieldSelectionModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    // Layouts differ in their columns, so a cell is recognised by identifier and not by position.
    const QString column = identifierAt(index.column());
    if (column == QLatin1String("Option") && role == Qt::CheckStateRole)
        return m_rows->selectedfields.value(row) ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // value(row) gives an empty value past the end of a list, so a row for which one of the
    // parallel lists is too short shows blank.
    if (column == QLatin1String("Fields") || column == QLatin1String("LocalFields"))
        return m_rows->fieldnames.value(row);
    if (column == QLatin1String("ReferenceFields"))
        return m_referenceFields.value(row);
    if (column == QLatin1String("Keys"))
        return m_rows->keys.value(row);
    if (column == QLatin1String("Collates"))
        return m_rows->collates.value(row);
    // Going to the index and back limits what is shown to the values of the order list; setData
    // stores through the same pair.
    if (column == QLatin1String("Orders"))
        return FieldOrderAtIndex(FieldOrderIndex(m_rows->orders.value(row)));
    if (column == QLatin1String("Nulls"))
        return PgNullsAtIndex(PgNullsIndex(m_rows->nulls.value(row)));
    if (column == QLatin1String("Operators"))
        return m_rows->operators.value(row);
    // A schema or class its list lacks shows as the empty item.
    if (column == QLatin1String("Operator Class Schema"))
        return m_pg && m_pg->opClassSchemaList.contains(m_rows->opClassSchemas.value(row))
                   ? m_rows->opClassSchemas.value(row)
                   : QString();
    // Only the display is blanked. The stored class stays in the rows, and shows once the row's
    // list contains it.
    if (column == QLatin1String("Operator Class"))
        return m_rows->opClassList.value(row).contains(m_rows->opClasses.value(row))
                   ? m_rows->opClasses.value(row)
                   : QString();
    // Reached by the Option column among others, so its check box has no text beside it.
    return QStringLiteral("");
}

QStringList FieldSelectionModel::operatorClassesOfRow(int row)
{
    // The list is filled on demand: the row's flag asks for a refresh from the chosen schema, and
    // without the flag the list already held is returned. This is why the method is not const.
    if (m_pg && m_classes && m_rows->initialRefreshOpClass.value(row))
        PgRefreshOperatorClasses(*m_rows, row, m_pg->opClassSchemaList, *m_classes);
    // A row without a list still offers one empty item.
    return m_rows->opClassList.value(row, QStringList{QString()});
}

QStringList FieldSelectionModel::operatorsOfRow(int row) const
{
    // The choices depend on the field now named in the row, so they are looked up for each edit.
    // Without a field name or a lookup function the list is empty and the user can still type.
    const QString field = m_rows->fieldnames.value(row);
    if (!m_pg || !m_pg->operatorsForField || field.isEmpty())
        return {};
    return m_pg->operatorsForField(field);
}

bool FieldSelectionModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int row = index.row();
    const QString column = identifierAt(index.column());
    // The list of names decides which rows can be written. The optional lists are checked against
    // their own length in each branch, because a row may lie beyond their end.
    if (row < 0 || row >= m_rows->fieldnames.size() || value.isNull())
        return false;
    if (column == QLatin1String("Option") && role == Qt::CheckStateRole) {
        m_rows->selectedfields[row] = value.toInt() == Qt::Checked;
    } else if (role != Qt::EditRole) {
        return false;
    } else if (column == QLatin1String("Fields") || column == QLatin1String("LocalFields")) {
        // MySQL's check list shows its names; they are not typed.
        if (IsMySQLFamily(m_context.serverType))
            return false;
        m_rows->fieldnames[row] = value.toString();
    } else if (column == QLatin1String("Keys") && row < m_rows->keys.size()) {
        // Text that is not a number is stored as 0.
        m_rows->keys[row] = value.toString().toInt();
    } else if (column == QLatin1String("Collates") && row < m_rows->collates.size()) {
        m_rows->collates[row] = value.toString();
    } else if (column == QLatin1String("Orders") && row < m_rows->orders.size()) {
        m_rows->orders[row] = FieldOrderAtIndex(FieldOrderIndex(value.toString()));
    } else if (column == QLatin1String("Nulls") && row < m_rows->nulls.size()) {
        m_rows->nulls[row] = PgNullsAtIndex(PgNullsIndex(value.toString()));
    } else if (column == QLatin1String("Operators") && row < m_rows->operators.size()) {
        m_rows->operators[row] = value.toString();
    } else if (column == QLatin1String("Operator Class Schema") && row < m_rows->opClassSchemas.size()) {
        const QString schema = value.toString();
        // A schema the list does not contain is stored as empty, not refused.
        m_rows->opClassSchemas[row] = m_pg && m_pg->opClassSchemaList.contains(schema) ? schema : QString();
        // Only this row's class pop-up is refilled; its class stands until another is chosen.
        if (row < m_rows->initialRefreshOpClass.size())
            m_rows->initialRefreshOpClass[row] = true;
        // Refilled now and not only when the pop-up opens, because the class cell next to it is
        // repainted below and its display depends on the new list.
        operatorClassesOfRow(row);
        const QModelIndex classCell = this->index(row, columnOf("Operator Class"));
        // A layout without the class column gives an invalid index, and then there is nothing to
        // repaint.
        if (classCell.isValid())
            emit dataChanged(classCell, classCell);
    } else if (column == QLatin1String("Operator Class") && row < m_rows->opClasses.size()) {
        // A class outside the row's list changes nothing; the cell is still reported as changed
        // below, so the view draws the stored value again.
        if (m_rows->opClassList.value(row).contains(value.toString()))
            m_rows->opClasses[row] = value.toString();
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant FieldSelectionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const FieldSelectionColumn column = FieldSelectionColumnFor(identifierAt(section), m_context);
    // A column without a title has an empty key, which must not go through Localized.
    if (role == Qt::DisplayRole)
        return *column.headerKey ? Localized(QString::fromLatin1(column.headerKey)) : QString();
    return {};
}

Qt::ItemFlags FieldSelectionModel::flags(const QModelIndex &index) const
{
    // Only the space outside the cells takes drops, as no cell has the drop flag. A dragged row
    // can therefore land between rows but not on one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    const QString column = identifierAt(index.column());
    if (column == QLatin1String("Option"))
        flags |= Qt::ItemIsUserCheckable;
    // Names in a check list are ticked, not typed, and ReferenceFields is absent because the other
    // table dictates it.
    const bool typed =
        (column == QLatin1String("Fields") && m_layout.kind != FieldSelectionLayoutKind::CheckList) ||
        column == QLatin1String("LocalFields") || column == QLatin1String("Keys") ||
        column == QLatin1String("Collates") || column == QLatin1String("Orders") ||
        column == QLatin1String("Nulls") || column == QLatin1String("Operators") ||
        column == QLatin1String("Operator Class Schema") || column == QLatin1String("Operator Class");
    if (typed)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QStringList FieldSelectionModel::mimeTypes() const
{
    return {kDragType};
}

QMimeData *FieldSelectionModel::mimeData(const QModelIndexList &indexes) const
{
    // Selecting a row yields one index per cell, so the row numbers are reduced to a set: three
    // cells of row 2 count as one row.
    QSet<int> rows;
    for (const QModelIndex &index : indexes)
        rows.insert(index.row());
    // Exactly one row is dragged.
    if (rows.size() != 1)
        return nullptr;
    // Built only for a single row; the null returned otherwise makes the view start no drag.
    auto *data = new QMimeData;
    data->setData(kDragType, FieldSelectionDragData(quint64(*rows.begin())));
    return data;
}

bool FieldSelectionModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                          const QModelIndex &parent) const
{
    // Only between rows, and only a row of this sheet.
    return data && data->hasFormat(kDragType) && !parent.isValid();
}

bool FieldSelectionModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                       const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const std::optional<quint64> from = FieldSelectionDraggedRow(data->data(kDragType));
    // Qt passes -1 when the drop lies below the last row, and that is taken as the end of the
    // list.
    const int to = row < 0 ? rowCount() : row;
    if (!from)
        return false;
    // The view reports the gap a row was dropped into, while reorderIndex expects a target row, so
    // the position is translated first. No value means that the drop is ignored.
    const std::optional<int> at = FieldDropIndex(int(*from), to);
    if (!at)
        return false;
    // A full reset makes the view read every cell again, whatever lists the move touched; it also
    // clears the selection.
    beginResetModel();
    ::reorderIndex(*m_rows, int(*from), *at, m_context);
    endResetModel();
    // The rows are moved here; answering NO keeps the view from removing the dragged one.
    return false;
}

void FieldSelectionModel::reload()
{
    // Covers any change, including a different number of rows. The reset clears the selection, so
    // callers that want a row selected must select it again afterwards.
    beginResetModel();
    endResetModel();
}

void FieldSelectionModel::setReferenceFields(QStringList referenceFields)
{
    // A reset is needed because in the mapping layout this list sets the number of rows.
    beginResetModel();
    m_referenceFields = std::move(referenceFields);
    endResetModel();
}

void FieldSelectionController::referenceFieldsArrived(const QStringList &referenceFields)
{
    m_opening.referenceFields = referenceFields;
    // The rows are built afresh from the opening values and the new names, replacing what was
    // entered before. The assignment reuses the same member because the model holds its address,
    // and it comes before setReferenceFields so that the reset there shows both together.
    m_rows = InitialFieldSelectionRows(m_opening.context, m_opening.definition.get(), m_opening.cellText,
                                       m_opening.source, referenceFields);
    m_model->setReferenceFields(referenceFields);
}

// The sheet

FieldSelectionController::FieldSelectionController(FieldSelectorCell *cell, Opening opening,
                                                   QWidget *gridWindow)
    : QWidget(gridWindow, Qt::Tool), m_cell(cell), m_opening(std::move(opening))
{
    setObjectName(QStringLiteral("fieldselection"));
    // The sheet deletes itself after closing, so closeEvent has to tell the cell to let go of it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(FieldSelectionTitle(m_opening.tableToRefer));
    // Filled before the model is created, since the model shows these rows as soon as the view
    // reads it.
    m_rows = InitialFieldSelectionRows(m_opening.context, m_opening.definition.get(), m_opening.cellText,
                                       m_opening.source, m_opening.referenceFields);
    const FieldSelectionLayout layout = FieldSelectionLayoutFor(m_opening.context);

    auto *box = new QVBoxLayout(this);
    m_tableview = new FieldsGrid(this);
    m_tableview->setObjectName(QStringLiteral("m_tableview"));
    m_model = new FieldSelectionModel(&m_rows, m_opening.context, m_opening.referenceFields, this);
    // The model receives only the addresses of this list and of the opening's PostgreSQL data, so
    // both are members that live as long as the sheet.
    m_operatorClasses = PgOperatorClassLists(m_opening.pg.schemaFinder);
    m_model->setPgLists(&m_opening.pg, &m_operatorClasses);
    m_tableview->setModel(m_model);
    m_tableview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableview->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableview->verticalHeader()->hide();
    m_tableview->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                 QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_tableview->setDragEnabled(true);
    m_tableview->setAcceptDrops(true);
    m_tableview->setDropIndicatorShown(true);
    m_tableview->setDragDropMode(QAbstractItemView::DragDrop);
    // Without overwriting, the drop indicator appears between rows, which matches a model that
    // reorders and does not replace.
    m_tableview->setDragDropOverwriteMode(false);
    m_tableview->setDefaultDropAction(Qt::MoveAction);
    m_tableview->setToolTip(QStringLiteral("Drag fields into the order you prefer."));
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QString identifier = m_model->identifierAt(column);
        SetColumnWidthShowingTitle(m_tableview->horizontalHeader(), column,
                                   FieldSelectionColumnFor(identifier, m_opening.context).width);
        // The view does not take ownership of column delegates, so each one is made its child.
        // Columns without a branch here, such as Keys, keep the standard text editor.
        if (identifier == QLatin1String("LocalFields") ||
            (identifier == QLatin1String("Fields") && layout.kind == FieldSelectionLayoutKind::ChosenList))
            m_tableview->setItemDelegateForColumn(column, new ComboCell(m_opening.source, true, m_tableview));
        else if (identifier == QLatin1String("Orders"))
            m_tableview->setItemDelegateForColumn(
                column, new ComboCell({QString(), QStringLiteral("ASC"), QStringLiteral("DESC")}, false,
                                      m_tableview));
        else if (identifier == QLatin1String("Nulls"))
            m_tableview->setItemDelegateForColumn(
                column, new ComboCell({QString(), QStringLiteral("FIRST"), QStringLiteral("LAST")}, false,
                                      m_tableview));
        else if (identifier == QLatin1String("Collates") &&
                 m_opening.context.serverType == kServerTypePostgreSQL)
            m_tableview->setItemDelegateForColumn(column,
                                                  new ComboCell(m_opening.pg.collations, true, m_tableview));
        else if (identifier == QLatin1String("Operator Class Schema"))
            m_tableview->setItemDelegateForColumn(
                column, new ComboCell(m_opening.pg.opClassSchemaList, false, m_tableview));
        else if (identifier == QLatin1String("Operator Class"))
            m_tableview->setItemDelegateForColumn(
                column, new ComboCell(std::function<QStringList(int)>(
                                          [this](int row) { return m_model->operatorClassesOfRow(row); }),
                                      false, m_tableview));
        else if (identifier == QLatin1String("Operators"))
            m_tableview->setItemDelegateForColumn(
                column, new ComboCell(std::function<QStringList(int)>(
                                          [this](int row) { return m_model->operatorsOfRow(row); }),
                                      true, m_tableview));
    }
    m_tableview->horizontalHeader()->setStretchLastSection(true);
    box->addWidget(m_tableview, 1);

    auto *buttons = new QHBoxLayout;
    const auto addButton = [this, buttons](const SheetButton &b) {
        auto *button = new QPushButton(Localized(QString::fromLatin1(b.labelKey)), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoDefault(false);
        // The member pointer is copied into the slot, because b is only a reference parameter of
        // this lambda.
        connect(button, &QPushButton::clicked, this, [this, run = b.run] { (this->*run)(); });
        buttons->addWidget(button);
        return button;
    };
    for (const SheetButton &b : kListButtons) {
        QPushButton *button = addButton(b);
        // Buttons fall into three groups. The move buttons are neither selecting nor adding, so
        // the expression below comes out true for them and they show in every layout.
        const bool selects = QLatin1String(b.name).startsWith(QLatin1String("Select")) ||
                             QLatin1String(b.name).startsWith(QLatin1String("Deselect"));
        const bool adds = QLatin1String(b.name) == QLatin1String("AddButton") ||
                          QLatin1String(b.name) == QLatin1String("RemoveButton");
        // The check list picks with its boxes, the chosen list adds and removes rows.
        button->setVisible(selects
                               ? layout.selectButtons && layout.kind == FieldSelectionLayoutKind::CheckList
                               : !adds || FieldSelectionAddsRows(m_opening.context));
    }
    buttons->addStretch(1);
    for (const SheetButton &b : kEndButtons)
        addButton(b)->setDefault(QLatin1String(b.name) == QLatin1String("OKButton"));
    box->addLayout(buttons);

    resize(480, 260);
    // A stored "100 200 640 300" opens the sheet at 640 by 300; the position is left to
    // PrepareShow. A missing entry splits into one part only, so the default size stands.
    const QStringList frame = GetUserDefaultValue(1, kFrameKey).toString().split(u' ');
    if (frame.size() == 4)
        resize(frame[2].toInt(), frame[3].toInt());
}

void FieldSelectionController::PrepareShow(const QRect &cellOnScreen)
{
    // The sheet hangs under the cell, aligned with its left edge, but stays inside the designer's
    // window along each side it fits in, and inside the screen otherwise. Its frame is known only
    // once shown, so it is placed again then.
    const auto place = [this, under = cellOnScreen.bottomLeft() + QPoint(0, 1)] {
        // Read on each call, because the title bar and borders count only after the window has
        // been shown.
        const QSize frame = frameGeometry().size();
        QRect area = screen() ? screen()->availableGeometry() : QRect();
        // Width and height are decided separately. A sheet of 480 by 260 over a window of 1200 by
        // 200 is kept inside the window horizontally but inside the screen vertically.
        if (const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr) {
            const QRect window = over->frameGeometry();
            if (frame.width() <= window.width()) {
                // setLeft keeps the right edge and so alters the width, which is why the width is
                // set after it; top and height follow the same order.
                area.setLeft(window.left());
                area.setWidth(window.width());
            }
            if (frame.height() <= window.height()) {
                area.setTop(window.top());
                area.setHeight(window.height());
            }
        }
        move(TextSelection::panelPositionBelowCell(under, frame, area));
    };
    place();
    show();
    place();
    raise();
    // The sheet has to become the active window, as changeEvent closes it when it loses that
    // state.
    activateWindow();
}

void FieldSelectionController::OKButton()
{
    // Only the flag is set here. The rows are applied in closeEvent, after an open cell editor has
    // been stored.
    confirmToApply = true;
    close();
}

void FieldSelectionController::CancelButton()
{
    // The flag stays false, so this ends the same way as clicking back into the designer.
    close();
}

void FieldSelectionController::SelectAll()
{
    // The boxes are drawn from these flags, so the model has to be reloaded to show them.
    for (bool &flag : m_rows.selectedfields)
        flag = true;
    m_model->reload();
}

void FieldSelectionController::DeselectAll()
{
    for (bool &flag : m_rows.selectedfields)
        flag = false;
    m_model->reload();
}

void FieldSelectionController::AddButton()
{
    // Matches the visibility of the button, so a direct call has no effect either in a layout with
    // fixed rows.
    if (!FieldSelectionAddsRows(m_opening.context))
        return;
    AppendEmptyFieldSelectionRow(m_rows, m_opening.context);
    m_model->reload();
}

void FieldSelectionController::RemoveButton()
{
    if (!FieldSelectionAddsRows(m_opening.context))
        return;
    // Without a selection the row passed is -1; the grid is reloaded only if a row was really
    // removed.
    if (RemoveFieldSelectionRow(m_rows, selectedRow()))
        m_model->reload();
}

void FieldSelectionController::MoveUpButton()
{
    const int row = selectedRow();
    if (row < 0) {
        RefusedBeep();
        return;
    }
    // The reload has cleared the selection, so the row is selected at its new place. Moving row 3
    // leaves row 2 selected, and repeated clicks carry the same field further up. A refused move
    // keeps the selection as it was.
    if (reorderIndex(row, row - 1))
        selectOnly(row - 1);
}

void FieldSelectionController::MoveDownButton()
{
    const int row = selectedRow();
    if (row < 0) {
        RefusedBeep();
        return;
    }
    if (reorderIndex(row, row + 1))
        selectOnly(row + 1);
}

bool FieldSelectionController::reorderIndex(int from, int to)
{
    // The leading :: is required: without it the name would resolve to this method and not to the
    // free function that moves the rows.
    if (!::reorderIndex(m_rows, from, to, m_opening.context))
        return false;
    m_model->reload();
    return true;
}

int FieldSelectionController::selectedRow() const
{
    // The grid allows a single selected row, so the first one is the selection; -1 stands for
    // none.
    const QModelIndexList rows = m_tableview->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void FieldSelectionController::selectOnly(int row)
{
    // Sets the current cell along with the selection, so keyboard movement continues from the
    // moved row.
    m_tableview->selectionModel()->setCurrentIndex(
        m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FieldSelectionController::applyFieldSelection()
{
    if (!m_cell)
        return;
    // The choice goes to two places: as text into the cell, and through the free function of the
    // same name into the definition behind it. The grid is then repainted to show the result.
    m_cell->setCustomValue(convertToNamesFromSelections(m_rows, m_opening.context));
    ::applyFieldSelection(m_rows, m_opening.context, m_opening.definition.get());
    if (QAbstractItemView *grid = m_cell->parentView())
        grid->viewport()->update();
}

void FieldSelectionController::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only a loss of activation matters, and without a cell there is no designer to return to.
    if (event->type() != QEvent::ActivationChange || isActiveWindow() || !m_cell)
        return;
    // A click back into the designer closes the sheet unapplied; its own pop-ups do not.
    QTimer::singleShot(0, this, [this] {
        // Tested after control has returned to the event loop, when it is settled which window or
        // pop-up took over. An open combo box list or a modal dialog keeps the sheet alive, and a
        // sheet closed in the meantime is left alone.
        if (!m_closed && !isActiveWindow() && !QApplication::activePopupWidget() &&
            !QApplication::activeModalWidget())
            close();
    });
}

void FieldSelectionController::closeEvent(QCloseEvent *event)
{
    // A second close must not apply the rows or notify the cell again.
    if (m_closed) {
        event->accept();
        return;
    }
    // Set before the steps below, so that a further close set off by one of them returns at once.
    m_closed = true;
    SetUserDefaultValue(kFrameKey,
                        QStringLiteral("%1 %2 %3 %4").arg(x()).arg(y()).arg(width()).arg(height()));
    // A value still being typed is stored first.
    m_tableview->endEditing();
    if (confirmToApply)
        applyFieldSelection();
    // Told in every case, applied or not, because the sheet is about to be deleted.
    if (m_cell)
        m_cell->removePane();
    // The view lets go of the model while the rows still exist. Members are destroyed before the
    // base class deletes the child widgets, so a view still attached could otherwise read rows
    // that are gone.
    m_tableview->setModel(nullptr);
    event->accept();
}
