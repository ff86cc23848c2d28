/*
 * Lets the user choose and order the visible columns of each object list kind. The dialog makes
 * one table model per preference key, and the combo box index picks the model that the single
 * table view shows, so titles and keys must stay in the same order. A model keeps the row order
 * and, apart from it, the set of checked fields; checks, drags and buttons change only these two.
 * OK then has each model store its checked fields in row order. Opening also writes: a key with no
 * stored choice gets its defaults at once.
 */
#include "mainwindow/CustomizeColumns.h"

#include "app/PlistManager.h"
#include "model/ModelServices.h"
#include "platform/Localized.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

CustomizeTableColumnsProxy::CustomizeTableColumnsProxy(const QStringList &selectedFields,
                                                       const DetailColumnSet &set, const QString &key,
                                                       QObject *parent)
    : QAbstractTableModel(parent), m_ownkey(key), m_set(set)
{
    const QStringList identifiers = ObjectListDetailColumns::getIdentifierArray(set);
    // Stored fields that the set does not know are dropped. With identifiers name, A, B and stored
    // fields B, X, the kept list is B, the rows become name, B, A, and name and B are checked.
    for (const QString &field : selectedFields) {
        if (identifiers.contains(field))
            m_selectedFields << field;
    }
    m_setOfSelectedFields = QSet<QString>(m_selectedFields.begin(), m_selectedFields.end());
    m_setOfSelectedFields.insert(QStringLiteral("name"));
    m_orderedFields = m_selectedFields;
    m_orderedFields.removeAll(QStringLiteral("name"));
    m_orderedFields.prepend(QStringLiteral("name"));
    for (const QString &identifier : identifiers) {
        if (!m_orderedFields.contains(identifier))
            m_orderedFields << identifier;
    }
    // The reorder helper holds the address of m_orderedFields, so later code must change that list
    // in place, as setDefault does by assigning to it.
    m_reorderProxy = std::make_unique<TableViewProxyForArrayReordering>(&m_orderedFields, false);
}

// A negative size means no limit, and a size past the end gives the whole list: size 2 of A, B, C
// gives A, B, while -1 or 5 gives all three.
QStringList CustomizeTableColumnsProxy::subarrayFor(const QStringList &list, int size)
{
    return size < 0 || list.size() < size ? list : list.mid(0, size);
}

void CustomizeTableColumnsProxy::setDefault()
{
    beginResetModel();
    // Drops the user's order as well as the checks. The count is defaultButtonCount, whereas the
    // dialog's constructor takes dialogDefaultCount for a key with nothing stored.
    m_orderedFields = ObjectListDetailColumns::getIdentifierArray(m_set);
    const QStringList shown =
        subarrayFor(m_orderedFields, ObjectListDetailColumns::defaultButtonCount(m_ownkey));
    m_setOfSelectedFields = QSet<QString>(shown.begin(), shown.end());
    endResetModel();
}

void CustomizeTableColumnsProxy::selectAll()
{
    beginResetModel();
    m_setOfSelectedFields = QSet<QString>(m_orderedFields.begin(), m_orderedFields.end());
    endResetModel();
}

void CustomizeTableColumnsProxy::deselectAll()
{
    // "name" too: the next load puts it back in front.
    beginResetModel();
    m_setOfSelectedFields.clear();
    endResetModel();
}

bool CustomizeTableColumnsProxy::SaveColumnsSetting()
{
    m_selectedFields.clear();
    // Walking the rows gives the stored order, as a QSet has none: rows name, B, A with B
    // unchecked store name, A.
    for (const QString &field : m_orderedFields) {
        if (m_setOfSelectedFields.contains(field))
            m_selectedFields << field;
    }
    // The entry is read first and one value in it replaced, so whatever else it holds is kept.
    QVariantMap entry = StoredDetailView(m_ownkey);
    entry.insert(QStringLiteral("selectedfield"), m_selectedFields);
    StoreDetailView(m_ownkey, entry);
    return true;
}

QString CustomizeTableColumnsProxy::headerOf(const QString &identifier) const
{
    // An index at or past the end is taken as not found, and the identifier itself then serves as
    // the title.
    const qsizetype at = ObjectListDetailColumns::indexOfColumn(m_set, identifier);
    return at < m_set.size() ? m_set.at(at).value(headerKey).toString() : identifier;
}

int CustomizeTableColumnsProxy::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_orderedFields.size());
}

int CustomizeTableColumnsProxy::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CustomizeTableColumnsProxy::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_orderedFields.size())
        return {};
    const QString &identifier = m_orderedFields.at(index.row());
    if (index.column() == 0 && role == Qt::CheckStateRole)
        return m_setOfSelectedFields.contains(identifier) ? Qt::Checked : Qt::Unchecked;
    if (index.column() == 1 && role == Qt::DisplayRole)
        return headerOf(identifier);
    return {};
}

bool CustomizeTableColumnsProxy::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    const QString &identifier = m_orderedFields.at(index.row());
    // A value other than Checked counts as unchecking. On row 0 that leaves the set alone, yet
    // dataChanged still goes out, so the view redraws the check from the set.
    if (value.toInt() == Qt::Checked)
        m_setOfSelectedFields.insert(identifier);
    else if (index.row() != 0) // the name column cannot be hidden
        m_setOfSelectedFields.remove(identifier);
    emit dataChanged(index, index);
    return true;
}

QVariant CustomizeTableColumnsProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return Localized(section == 0 ? QStringLiteral("show") : QStringLiteral("field"));
}

Qt::ItemFlags CustomizeTableColumnsProxy::flags(const QModelIndex &index) const
{
    // The invalid index stands for the space between rows. Only it accepts drops, so a drag can
    // land between rows but not on one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    if (index.row() > 0)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList CustomizeTableColumnsProxy::mimeTypes() const
{
    return {TableViewProxyForArrayReordering::pasteboardType};
}

QMimeData *CustomizeTableColumnsProxy::mimeData(const QModelIndexList &indexes) const
{
    // The view passes one index per selected cell, so a selected row comes twice and is taken
    // once. Selected rows 0, 2 and 3 give 2 and 3; row 0 alone gives a null result, and no drag
    // starts.
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        if (index.row() > 0 && !rows.contains(index.row()))
            rows << index.row();
    }
    return rows.isEmpty() ? nullptr : TableViewProxyForArrayReordering::writeRows(rows);
}

// A drop on the empty area below the rows arrives with row -1 and is refused too.
bool CustomizeTableColumnsProxy::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                                 const QModelIndex &parent) const
{
    // Between rows only, never in front of "name".
    return !parent.isValid() && row > 0 && !TableViewProxyForArrayReordering::rowsOfDrag(data).isEmpty();
}

bool CustomizeTableColumnsProxy::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                              int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // acceptDrop rewrites m_orderedFields without telling the views, so the move is wrapped in a
    // reset. The reset clears the table's selection, which is why it is rebuilt only after
    // endResetModel.
    beginResetModel();
    QList<int> inserted;
    const bool moved =
        m_reorderProxy->acceptDrop(TableViewProxyForArrayReordering::rowsOfDrag(data), row, &inserted);
    endResetModel();
    // The moved rows are the table's selection, where they now stand.
    if (moved && m_table && m_table->model() == this && m_table->selectionModel()) {
        QItemSelection selection;
        for (int at : inserted)
            selection.select(index(at, 0), index(at, columnCount() - 1));
        m_table->selectionModel()->select(selection,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (!inserted.isEmpty())
            m_table->selectionModel()->setCurrentIndex(index(inserted.first(), 0),
                                                       QItemSelectionModel::NoUpdate);
    }
    // The rows are moved here; the model removes no rows for the view afterwards.
    return moved;
}

CustomizeColumns::CustomizeColumns(ObjectListDetailColumns &columns, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Localized(QStringLiteral("customizecolumns")));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Localized(QStringLiteral("view")) + QLatin1Char(':')));
    viewPopUpButton = new QComboBox;
    for (const QString &title : ObjectListDetailColumns::pageTitleKeys())
        viewPopUpButton->addItem(Localized(title));
    layout->addWidget(viewPopUpButton);
    layout->addWidget(new QLabel(Localized(QStringLiteral("choosecolumns"))));
    columnList = new QTableView;
    columnList->setToolTip(Localized(QStringLiteral("Drag columns into the order you prefer.")));
    columnList->setSelectionBehavior(QAbstractItemView::SelectRows);
    columnList->setDragDropMode(QAbstractItemView::InternalMove);
    // With overwriting on, a table view aims drops at cells instead of inserting between rows.
    columnList->setDragDropOverwriteMode(false);
    columnList->verticalHeader()->hide();
    columnList->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(columnList, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton *defaults =
        buttons->addButton(Localized(QStringLiteral("default")), QDialogButtonBox::ResetRole);
    QPushButton *all =
        buttons->addButton(Localized(QStringLiteral("selectall")), QDialogButtonBox::ActionRole);
    QPushButton *none =
        buttons->addButton(Localized(QStringLiteral("deselectall")), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    connect(defaults, &QPushButton::clicked, this, [this] { currentProxy()->setDefault(); });
    connect(all, &QPushButton::clicked, this, [this] { currentProxy()->selectAll(); });
    connect(none, &QPushButton::clicked, this, [this] { currentProxy()->deselectAll(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CustomizeColumns::OKButton);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Every page without a stored choice gets its defaults now, kept even when cancelled.
    for (const QString &key : ObjectListDetailColumns::preferenceKeys()) {
        const DetailColumnSet *set = columns.detailColumnOfKey(key);
        const DetailColumnSet empty;
        QVariantMap entry = StoredDetailView(key);
        // Only a missing value brings the defaults; an empty list, stored after deselecting
        // everything, counts as a choice.
        if (!entry.contains(QStringLiteral("selectedfield"))) {
            entry.insert(QStringLiteral("selectedfield"),
                         CustomizeTableColumnsProxy::subarrayFor(
                             ObjectListDetailColumns::getIdentifierArray(set ? *set : empty),
                             ObjectListDetailColumns::dialogDefaultCount(key)));
            StoreDetailView(key, entry);
        }
        columnProxys << new CustomizeTableColumnsProxy(
            entry.value(QStringLiteral("selectedfield")).toStringList(), set ? *set : empty, key, this);
    }
    TellUnlessPreferencesWritten(SynchronizeSettings());
    // Connected only now, since filling the combo box above already changes its index while no
    // proxy exists. The first page is therefore shown by a direct call.
    connect(viewPopUpButton, &QComboBox::currentIndexChanged, this, &CustomizeColumns::ChangeViewColumns);
    ChangeViewColumns();
}

void CustomizeColumns::SetViewPopupButton(int typeId)
{
    const int page = int(ObjectListDetailColumns::pageTypeIds().indexOf(ObjectListKindOf(typeId)));
    if (page >= 0)
        viewPopUpButton->setCurrentIndex(page);
    // setCurrentIndex signals only when the index changes; this call covers the other case, and a
    // repeat changes nothing.
    ChangeViewColumns();
}

CustomizeTableColumnsProxy *CustomizeColumns::currentProxy() const
{
    return columnProxys.value(viewPopUpButton->currentIndex());
}

void CustomizeColumns::ChangeViewColumns()
{
    // Proxies shown earlier keep their table pointer, which is why dropMimeData checks that the
    // table's model is still the proxy itself before it touches the selection.
    if (CustomizeTableColumnsProxy *proxy = currentProxy())
        proxy->setTable(columnList);
    columnList->setModel(currentProxy());
}

void CustomizeColumns::OKButton()
{
    // Pages that were not shown are saved as well. The settings are synchronized once, after all
    // of them.
    for (CustomizeTableColumnsProxy *proxy : columnProxys)
        proxy->SaveColumnsSetting();
    TellUnlessPreferencesWritten(SynchronizeSettings());
    accept();
}
