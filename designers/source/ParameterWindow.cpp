/*
 * Edits the name, kind and parameter list of a procedure or function in a dialog.
 * ParameterListModel holds the list and lets the table edit cells in place and reorder rows by
 * dragging. The window's buttons and kind pop-up change that same list directly through
 * parameters(), then call reload so the table reads it again. A result row stays in the list as a
 * special row: only its type can be edited and the remove button refuses it.
 */
#include "designers/source/ParameterWindow.h"

#include "designers/source/ChoiceDelegate.h"
#include "platform/Localized.h"
#include "ui/controls/ColumnWidths.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

// The drag format that mimeData writes and both drop methods look for; a drag without it is
// refused.
const QString ParameterListModel::kReorderMimeType = QStringLiteral("PboardType for parameter reordering");

namespace {

// The order has to match kColumns and the widths set in the window, as all of them are indexed by
// column number.
enum Column { NameColumn, TypeColumn, ModeColumn, DefaultColumn };

const char *const kColumns[] = {"name", "type", "mode", "defaultValue"};

} // namespace

// A full reset suits changes that add, remove or move rows outside the model's own methods. It
// also clears the view's current index and selection, so a row to be selected has to be set
// afterwards.
void ParameterListModel::reload()
{
    beginResetModel();
    endResetModel();
}

int ParameterListModel::rowCount(const QModelIndex &parent) const
{
    // A table has no rows below its cells, so a valid parent counts none.
    return parent.isValid() ? 0 : int(m_parameters.size());
}

int ParameterListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant ParameterListModel::data(const QModelIndex &index, int role) const
{
    // Display and edit roles share one text, so a cell editor opens with what the cell shows.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || index.row() >= m_parameters.size())
        return {};
    const FunctionParameter &p = m_parameters.at(index.row());
    switch (index.column()) {
    case NameColumn:
        return p.name.toString();
    case TypeColumn:
        return p.type;
    case ModeColumn:
        // The result of a function has no mode, so its cell stays blank.
        return p.returnValue ? QString() : ParameterModeText(p.mode);
    default:
        return p.defaultValue;
    }
}

bool ParameterListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Asking flags() keeps the rule for the result row in one place: whatever cannot be edited in
    // the view cannot be written here either.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    FunctionParameter &p = m_parameters[index.row()];
    const QString text = value.toString();
    switch (index.column()) {
    case NameColumn:
        p.name = text;
        break;
    case TypeColumn:
        p.type = text;
        break;
    case ModeColumn:
        // The list stores the mode as a number, so the text chosen in the cell is converted back.
        p.mode = ParameterModeNumber(text);
        break;
    default:
        p.defaultValue = text;
        break;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ParameterListModel::flags(const QModelIndex &index) const
{
    // Only the empty area outside the items accepts drops, while the rows lack the drop flag. This
    // makes a drag land between rows and not on one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // The result row keeps only its type.
    if (!m_parameters.at(index.row()).returnValue || index.column() == TypeColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant ParameterListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The range check protects the index into kColumns, which has four entries.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 3)
        return {};
    return Localized(QString::fromLatin1(kColumns[section]));
}

// Only the row number travels, as eight bytes in native order. The table selects one whole row, so
// all indexes share that row and the first is enough. Returning null for an empty list means there
// is nothing to drag.
QMimeData *ParameterListModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    const quint64 row = quint64(indexes.first().row());
    data->setData(kReorderMimeType, QByteArray(reinterpret_cast<const char *>(&row), sizeof row));
    return data;
}

bool ParameterListModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                         const QModelIndex &parent) const
{
    // Only between rows, never onto one.
    return action == Qt::MoveAction && data && data->hasFormat(kReorderMimeType) && !parent.isValid() &&
           row >= 0;
}

bool ParameterListModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                      const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const QByteArray bytes = data->data(kReorderMimeType);
    // The size is checked before the copy, so memcpy never reads past the end of shorter data.
    if (bytes.size() != sizeof(quint64))
        return false;
    quint64 from = 0;
    memcpy(&from, bytes.constData(), sizeof from);
    // row is the gap the drop points at, counted in the list before the move. A refused move ends
    // here without a reset, so the selection stays.
    if (!MoveParameterByDrop(m_parameters, int(from), row))
        return false;
    reload();
    // The move is done here: the view must not remove the dragged row afterwards.
    return false;
}

// The window

ParameterWindow::ParameterWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("parameterWindow"));
    setWindowTitle(Localized(QStringLiteral("parameters")));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_nameTextField = new QLineEdit(this);
    m_nameTextField->setObjectName(QStringLiteral("nameTextField"));
    m_typePopupButton = new QComboBox(this);
    m_typePopupButton->setObjectName(QStringLiteral("typePopupButton"));
    m_typePopupButton->addItems({QStringLiteral("PROCEDURE"), QStringLiteral("FUNCTION")});
    form->addRow(Localized(QStringLiteral("name")) + QLatin1Char(':'), m_nameTextField);
    form->addRow(Localized(QStringLiteral("type")) + QLatin1Char(':'), m_typePopupButton);
    layout->addLayout(form);

    m_parameterTableView = new QTableView(this);
    m_parameterTableView->setObjectName(QStringLiteral("parameterTableView"));
    // The model is a member of the window and the view does not take ownership of it.
    m_parameterTableView->setModel(&m_model);
    m_parameterTableView->setToolTip(QStringLiteral("Drag variables into the order you prefer."));
    m_parameterTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_parameterTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_parameterTableView->setDragEnabled(true);
    m_parameterTableView->setAcceptDrops(true);
    // InternalMove limits drags to this table and makes them move actions, the only kind
    // canDropMimeData accepts.
    m_parameterTableView->setDragDropMode(QAbstractItemView::InternalMove);
    m_parameterTableView->setDropIndicatorShown(true);
    m_parameterTableView->verticalHeader()->hide();
    m_parameterTableView->verticalHeader()->setDefaultSectionSize(20);
    const int widths[] = {80, 90, 80, 80};
    for (int c = 0; c < 4; ++c)
        SetColumnWidthShowingTitle(m_parameterTableView->horizontalHeader(), c, widths[c]);
    m_parameterTableView->horizontalHeader()->setStretchLastSection(true);
    // Starts without choices; setAvailableFieldTypes supplies them later, which is why this
    // delegate is kept in a member and the one for modes is not.
    m_typeDelegate = new ChoiceDelegate({}, true, this);
    m_parameterTableView->setItemDelegateForColumn(TypeColumn, m_typeDelegate);
    m_parameterTableView->setItemDelegateForColumn(
        ModeColumn,
        new ChoiceDelegate(
            [](const QModelIndex &) {
                return QStringList{QStringLiteral("IN"), QStringLiteral("OUT"), QStringLiteral("IN OUT")};
            },
            false, this));
    layout->addWidget(m_parameterTableView, 1);

    auto *rowButtons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("+"), this);
    add->setObjectName(QStringLiteral("addButton"));
    auto *remove = new QPushButton(QStringLiteral("-"), this);
    remove->setObjectName(QStringLiteral("removeButton"));
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addStretch(1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(Localized(QStringLiteral("ok")), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    buttons->addButton(Localized(QStringLiteral("cancel")), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    rowButtons->addWidget(buttons);
    layout->addLayout(rowButtons);
    resize(420, 320);

    connect(add, &QPushButton::clicked, this, &ParameterWindow::AddButton);
    connect(remove, &QPushButton::clicked, this, &ParameterWindow::RemoveButton);
    // Connected after the pop-up was filled, because adding the first item changes the current
    // index and would call ChangeType during construction.
    connect(m_typePopupButton, &QComboBox::currentIndexChanged, this, &ParameterWindow::ChangeType);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Leaving the current cell makes the view commit an open editor, so a value still being
        // typed reaches the list before the dialog is accepted.
        m_parameterTableView->setCurrentIndex({});
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ParameterWindow::setAvailableFieldTypes(const QStringList &types)
{
    // The lambda keeps its own copy of the list, so the caller's may go away.
    m_typeDelegate->setChoices([types](const QModelIndex &) { return types; });
}

// Returns PROCEDURE or FUNCTION as written in the pop-up; these two texts are not localized, so
// they can be passed on as the kind.
QString ParameterWindow::kind() const
{
    return m_typePopupButton->currentText();
}

void ParameterWindow::setKind(const QString &kind)
{
    m_typePopupButton->setCurrentText(kind);
    // setCurrentText emits nothing when the kind is already selected, for example PROCEDURE in a
    // fresh window, so the list is brought into line explicitly. When the kind does change,
    // ChangeType runs twice, and the second run has to leave the list as it is.
    ChangeType();
}

void ParameterWindow::AddButton()
{
    FunctionParameter p;
    p.name = QStringLiteral("");
    p.type = QStringLiteral("VARCHAR2");
    QList<FunctionParameter> &list = m_model.parameters();
    // The size before the append is the index of the new row: with two parameters in the list, the
    // new one is row 2.
    const int row = int(list.size());
    list.append(p);
    m_model.reload();
    const QModelIndex first = m_model.index(row, 0);
    // Has to follow reload, since the reset would clear the current cell. The name cell then opens
    // for typing at once.
    m_parameterTableView->setCurrentIndex(first);
    m_parameterTableView->edit(first);
}

void ParameterWindow::RemoveButton()
{
    const QModelIndex current = m_parameterTableView->currentIndex();
    if (!current.isValid())
        return;
    QList<FunctionParameter> &list = m_model.parameters();
    // The result row belongs to the kind of the routine and not to the user's list, so it is
    // refused with a beep.
    if (list.at(current.row()).returnValue) {
        QApplication::beep();
        return;
    }
    list.removeAt(current.row());
    m_model.reload();
}

// Runs on each change of the pop-up and from setKind. The list is adjusted in place, so the reload
// has to come after it for the table to show the new rows.
void ParameterWindow::ChangeType()
{
    ApplyRoutineKind(m_model.parameters(), kind());
    m_model.reload();
}
