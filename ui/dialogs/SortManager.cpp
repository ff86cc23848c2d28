/*
 * Lets the user build an ordered list of sort keys in a table. The model holds the list; the
 * pop-ups, the painted "-" and "+" buttons and row drags change it through setData or
 * dropMimeData, at once and not on OK. Adding or removing a row resets the model, which discards
 * the open pop-ups; the dialog then opens them again in drawTableControl and refits its height in
 * tile. Reordering rows or changing a value keeps the row count and sends dataChanged instead.
 */
#include "ui/dialogs/SortManager.h"

#include "platform/Localized.h"
#include "platform/ModalSession.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kSortManagerRowPitch = 22; // row height 20 plus the vertical spacing of 2
// In the order of SortManagerModel::Column. drawTableControl indexes this by column, so a new
// column needs a width here; the sum, 385, also goes into the window width.
const int kSortManagerColumnWidths[] = {200, 75, 50, 30, 30};

// The position carries the meaning: data and setData take index 0 as ascending and 1 as
// descending, so the order must not change.
QStringList SortManagerDirections()
{
    return {QStringLiteral("ASC"), QStringLiteral("DESC")};
}

QByteArray EncodeSortManagerRows(const QList<int> &rows)
{
    QStringList text;
    for (int row : rows)
        text << QString::number(row);
    return text.join(QLatin1Char(',')).toLatin1();
}

// Parts that are no number are dropped: "2" gives one row, while empty data gives an empty list,
// which dropMove refuses.
QList<int> DecodeSortManagerRows(const QByteArray &data)
{
    QList<int> rows;
    for (const QByteArray &part : data.split(',')) {
        bool ok = false;
        const int row = part.toInt(&ok);
        if (ok)
            rows << row;
    }
    return rows;
}

// Enables the items of a row's key pop-up that the row may choose.
void ValidateSortManagerKeyItems(const SortManagerModel &model, int row, QComboBox *popUp)
{
    // Items can be disabled one by one through a QStandardItemModel, which a QComboBox uses by
    // default; with another model the cast gives null and the loop does nothing.
    auto *items = qobject_cast<QStandardItemModel *>(popUp->model());
    for (int i = 0; items && i < popUp->count(); ++i)
        items->item(i)->setEnabled(model.isKeyItemEnabled(row, popUp->itemText(i)));
}

// A key pop-up that asks which keys it may offer each time it opens (other rows may have changed).
class SortManagerKeyPopUp : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void(QComboBox *)> validateItems;
    void showPopup() override
    {
        if (validateItems)
            validateItems(this);
        QComboBox::showPopup();
    }
};

// Pop-ups for the key and order columns, small buttons for "-" and "+".
class SortManagerDelegate : public QStyledItemDelegate
{
public:
    explicit SortManagerDelegate(SortManagerModel *model, QObject *parent)
        : QStyledItemDelegate(parent), m_model(model)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        if (index.column() != SortManagerModel::KeyColumn &&
            index.column() != SortManagerModel::AscendingColumn)
            return nullptr;
        const bool isKey = index.column() == SortManagerModel::KeyColumn;
        auto *combo = isKey ? new SortManagerKeyPopUp(parent) : new QComboBox(parent);
        if (isKey) {
            SortManagerModel *model = m_model;
            // After a model reset this index is invalid and its row is -1, for which
            // isKeyItemEnabled answers true; a plain row number would go on naming a row that may
            // be gone.
            const QPersistentModelIndex where(index);
            static_cast<SortManagerKeyPopUp *>(combo)->validateItems = [model, where](QComboBox *popUp) {
                ValidateSortManagerKeyItems(*model, where.row(), popUp);
            };
        }
        QFont small = combo->font();
        small.setPointSizeF(small.pointSizeF() - 2);
        combo->setFont(small);
        combo->addItems(isKey ? m_model->keyItems() : SortManagerDirections());
        // The commit runs later from the event loop, when a reset may already have deleted the
        // pop-up; the guard then reads null.
        QPointer<QComboBox> guarded(combo);
        auto *self = const_cast<SortManagerDelegate *>(this);
        // activated is sent for a choice by the user and not for setCurrentIndex, so filling the
        // pop-up in setEditorData does not write back to the model.
        QObject::connect(combo, &QComboBox::activated, combo, [self, guarded](int) {
            // The edit may rebuild the rows (and their editors): commit after the pop-up is done.
            QMetaObject::invokeMethod(
                self,
                [self, guarded] {
                    if (guarded)
                        emit self->commitData(guarded);
                },
                Qt::QueuedConnection);
        });
        return combo;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        if (index.column() == SortManagerModel::KeyColumn)
            ValidateSortManagerKeyItems(*m_model, index.row(), combo);
        // EditRole is an index into the pop-up's list; -1, for a key that is not offered, leaves
        // the pop-up without a choice.
        combo->setCurrentIndex(index.data(Qt::EditRole).toInt());
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        // A key goes by its title because its index shifts by one with the prompt; the order goes
        // by index, 0 being ascending.
        if (index.column() == SortManagerModel::KeyColumn)
            model->setData(index, combo->currentText(), Qt::EditRole);
        else
            model->setData(index, combo->currentIndex(), Qt::EditRole);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() != SortManagerModel::RemoveColumn && index.column() != SortManagerModel::AddColumn)
            return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionButton button;
        button.rect = option.rect.adjusted(2, 1, -2, -1);
        button.text =
            index.column() == SortManagerModel::RemoveColumn ? QStringLiteral("-") : QStringLiteral("+");
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if ((index.column() == SortManagerModel::RemoveColumn ||
             index.column() == SortManagerModel::AddColumn) &&
            event->type() == QEvent::MouseButtonRelease &&
            option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            // The value is ignored: the model adds or removes a row according to the column. That
            // can reset the model, so index is not used afterwards.
            model->setData(index, true, Qt::EditRole);
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    SortManagerModel *m_model;
};

// The table selects nothing, so the view's own drag (which carries the selected rows) never starts:
// a row pressed and moved past the drag distance is dragged here.
class SortKeyTable : public QTableView
{
public:
    using QTableView::QTableView;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressAt = event->button() == Qt::LeftButton ? event->position().toPoint() : QPoint(-1, -1);
        QTableView::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QModelIndex pressed = m_pressAt.x() < 0 ? QModelIndex() : indexAt(m_pressAt);
        // The distance is the sum of both axes: with a drag distance of 10, a move by (6, 3) is
        // too short and (6, 4) starts the drag. The prompt row lacks the drag flag and stays put.
        if (!(event->buttons() & Qt::LeftButton) || !pressed.isValid() ||
            !(model()->flags(pressed) & Qt::ItemIsDragEnabled) ||
            (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) {
            QTableView::mouseMoveEvent(event);
            return;
        }
        // Cleared first, so that later moves do not start a second drag from the same press.
        m_pressAt = QPoint(-1, -1);
        QMimeData *data = model()->mimeData({pressed});
        if (!data)
            return;
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction, Qt::MoveAction);
    }

private:
    QPoint m_pressAt{-1, -1};
};

} // namespace

SortManagerModel::SortManagerModel(QObject *parent) : QAbstractTableModel(parent) {}

// No rowsChangedForTile here, since the number of rows stays the same. The reset is still needed:
// createEditor reads the titles once, so open pop-ups would keep the old ones.
void SortManagerModel::setSortKeys(const QStringList &keys)
{
    m_sortKeys = keys;
    rebuild();
}

void SortManagerModel::setSortDescriptors(const QList<SortDescriptor> &descriptors)
{
    m_sortDescriptors = descriptors;
    rebuild();
    emit rowsChangedForTile();
}

// Runs after the list has changed. A full reset fits because the columns change too, from one to
// five with the first key and back when none is left; the view drops its pop-ups, and
// drawTableControl reopens them on modelReset.
void SortManagerModel::rebuild()
{
    beginResetModel();
    endResetModel();
}

void SortManagerModel::addKey(const QString &key, bool ascending)
{
    insertKey(key, ascending, int(m_sortDescriptors.size()));
}

void SortManagerModel::insertKey(const QString &key, bool ascending, int index)
{
    if (index < 0 || index > m_sortDescriptors.size())
        return;
    m_sortDescriptors.insert(index, {key, ascending});
    rebuild();
    emit rowsChangedForTile();
}

void SortManagerModel::removeKeyAtIndex(int index)
{
    if (index < 0 || index >= m_sortDescriptors.size())
        return;
    m_sortDescriptors.removeAt(index);
    rebuild();
    emit rowsChangedForTile();
}

void SortManagerModel::moveKeyFromIndex(int from, int to)
{
    const int n = int(m_sortDescriptors.size());
    if (from < 0 || to < 0 || from >= n || to >= n || from == to)
        return;
    // The target is the place after the removal: moving 0 to 2 in A, B, C, D gives B, C, D and
    // then B, C, A, D; moving 3 to 1 gives A, D, B, C.
    const SortDescriptor moved = m_sortDescriptors.takeAt(from);
    m_sortDescriptors.insert(to, moved);
    // The row count is unchanged, so the pop-ups stay open and reload their values through
    // setEditorData; no reset is needed.
    emit dataChanged(index(0, 0), index(n - 1, columnCount() - 1));
}

bool SortManagerModel::isKeyUsed(const QString &key) const
{
    for (const SortDescriptor &d : m_sortDescriptors)
        if (d.key == key)
            return true;
    return false;
}

QString SortManagerModel::getUnusedKey() const
{
    for (const QString &key : m_sortKeys)
        if (!isKeyUsed(key))
            return key;
    return QString();
}

QStringList SortManagerModel::keyItems() const
{
    QStringList items;
    // The prompt shifts the keys by one: with keys a and b, b is item 2 while there is no
    // descriptor and item 1 afterwards.
    if (m_sortDescriptors.isEmpty())
        items << Localized(QStringLiteral("choosecolumntosort"));
    return items + m_sortKeys;
}

bool SortManagerModel::isKeyItemEnabled(int row, const QString &title) const
{
    if (m_sortDescriptors.isEmpty() || row < 0 || row >= m_sortDescriptors.size())
        return true;
    // With keys a, b, c and rows a, b, row 0 offers a and c but not b.
    return m_sortDescriptors.at(row).key == title || !isKeyUsed(title);
}

int SortManagerModel::rowCount(const QModelIndex &parent) const
{
    // An empty list still has one row, for the prompt. A valid parent gives 0 because a table has
    // no child rows.
    return parent.isValid() ? 0 : std::max<int>(1, int(m_sortDescriptors.size()));
}

int SortManagerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : (m_sortDescriptors.isEmpty() ? 1 : 5);
}

QVariant SortManagerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const int row = index.row();
    const bool within = row < m_sortDescriptors.size();
    switch (index.column()) {
    case KeyColumn:
        if (m_sortDescriptors.isEmpty())
            return role == Qt::EditRole ? QVariant(0) : QVariant(keyItems().first());
        if (!within)
            return QString();
        return role == Qt::EditRole ? QVariant(int(keyItems().indexOf(m_sortDescriptors[row].key)))
                                    : QVariant(m_sortDescriptors[row].key);
    case AscendingColumn:
        if (!within)
            return QString();
        if (role == Qt::EditRole)
            return m_sortDescriptors[row].ascending ? 0 : 1;
        return SortManagerDirections().at(m_sortDescriptors[row].ascending ? 0 : 1);
    default:
        return QString();
    }
}

bool SortManagerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int row = index.row();
    // Must come before the range check: with an empty list row 0 counts as out of range, and the
    // first choice would be refused.
    if (index.column() == KeyColumn && m_sortDescriptors.isEmpty()) {
        const QString title = value.toString();
        // Choosing the prompt itself adds nothing: it is not one of the offered keys.
        if (!m_sortKeys.contains(title))
            return false;
        addKey(title, true);
        return true;
    }
    if (row < 0 || row >= m_sortDescriptors.size())
        return false;
    switch (index.column()) {
    case KeyColumn:
        // Not compared with the other rows here; the disabled items of the pop-up keep a key from
        // being chosen twice.
        m_sortDescriptors[row].key = value.toString();
        break;
    case AscendingColumn:
        m_sortDescriptors[row].ascending = value.toInt() == 0;
        break;
    case RemoveColumn:
        // Skips the dataChanged below, because the removal has already reset the model and index
        // is stale.
        removeKeyAtIndex(row);
        return true;
    case AddColumn: {
        // With keys a, b, c and the single row a, "+" on it inserts b ascending at 1; once the
        // offered keys are used up nothing is added.
        const QString unused = getUnusedKey();
        if (unused.isEmpty())
            return false;
        insertKey(unused, true, row + 1);
        return true;
    }
    default:
        return false;
    }
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    return true;
}

Qt::ItemFlags SortManagerModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    if (index.row() < m_sortDescriptors.size())
        flags |= Qt::ItemIsDragEnabled;
    if (index.column() != DummyColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QStringList SortManagerModel::mimeTypes() const
{
    return {QString::fromLatin1(SortManagerDragType)};
}

QMimeData *SortManagerModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes)
        if (!rows.contains(index.row()))
            rows << index.row();
    // A drag of more than one row is refused.
    if (rows.size() != 1)
        return nullptr;
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(SortManagerDragType), EncodeSortManagerRows(rows));
    return data;
}

bool SortManagerModel::dropMove(const QMimeData *data, int row, const QModelIndex &parent, int *from,
                                int *to) const
{
    if (!data || !data->hasFormat(QString::fromLatin1(SortManagerDragType)))
        return false;
    const QList<int> rows = DecodeSortManagerRows(data->data(QString::fromLatin1(SortManagerDragType)));
    // A drop on a row comes with that row as parent, a drop between rows with no parent and the
    // row number. Dragging row 2 onto row 0 thus gives from 2 and to 0; a drop on the empty area
    // gives -1 and is refused, as is a row dropped on itself.
    const int target = parent.isValid() ? parent.row() : row;
    if (rows.size() != 1 || target < 0 || rows.first() == target)
        return false;
    *from = rows.first();
    *to = target;
    return true;
}

bool SortManagerModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                       const QModelIndex &parent) const
{
    int from = 0, to = 0;
    return action == Qt::MoveAction && dropMove(data, row, parent, &from, &to);
}

bool SortManagerModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                    const QModelIndex &parent)
{
    int from = 0, to = 0;
    if (action != Qt::MoveAction || !dropMove(data, row, parent, &from, &to))
        return false;
    moveKeyFromIndex(from, to);
    return true;
}

int SortManagerContentHeight(int descriptorCount)
{
    // The prompt needs a row as well: 0 and 1 descriptors both give 22 + 67 = 89, and 3 give 66 +
    // 67 = 133.
    const int rows = std::max(1, descriptorCount);
    return rows * kSortManagerRowPitch + 1 + 1 + 20 + 45;
}

SortManager::SortManager(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SortManager"));
    setWindowTitle(Localized(QStringLiteral("sort")));
    m_model = new SortManagerModel(this);
    m_tblControl = new SortKeyTable(this);
    m_tblControl->setObjectName(QStringLiteral("tblControl"));
    m_tblControl->setModel(m_model);
    m_tblControl->setItemDelegate(new SortManagerDelegate(m_model, m_tblControl));
    m_tblControl->horizontalHeader()->hide();
    m_tblControl->verticalHeader()->hide();
    // SortManagerContentHeight counts on this pitch; with the scroll bars off, taller rows would
    // be cut off at the bottom.
    m_tblControl->verticalHeader()->setMinimumSectionSize(kSortManagerRowPitch);
    m_tblControl->verticalHeader()->setDefaultSectionSize(kSortManagerRowPitch);
    m_tblControl->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_tblControl->horizontalHeader()->setSectionsMovable(false);
    m_tblControl->setSelectionMode(QAbstractItemView::NoSelection);
    m_tblControl->setAlternatingRowColors(true);
    m_tblControl->setShowGrid(false);
    m_tblControl->setFocusPolicy(Qt::NoFocus);
    m_tblControl->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tblControl->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tblControl->setDragEnabled(true);
    m_tblControl->setAcceptDrops(true);
    m_tblControl->setDropIndicatorShown(true);
    m_tblControl->setDragDropMode(QAbstractItemView::DragDrop);
    m_tblControl->setDefaultDropAction(Qt::MoveAction);
    // The pop-ups are persistent editors opened by drawTableControl, so no click has to start
    // editing.
    m_tblControl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tblControl->setToolTip(QStringLiteral("Drag rows into the order you prefer."));

    m_btnOK = new QPushButton(Localized(QStringLiteral("ok")), this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setDefault(true);
    m_btnCancel = new QPushButton(Localized(QStringLiteral("cancel")), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // This 1 is what runModalForSortKeys tests for; closing the window rejects the dialog with 0,
    // like Cancel.
    connect(m_btnOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { done(0); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 1, 5, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tblControl, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 10, 0, 10);
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOK);
    layout->addLayout(buttons);

    connect(m_model, &SortManagerModel::rowsChangedForTile, this, &SortManager::tile);
    // Connected after setModel, so the view's own reset, which deletes the pop-ups, runs first;
    // the other way round the reopened pop-ups would be deleted again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &SortManager::drawTableControl);
    int width = 12;
    for (int w : kSortManagerColumnWidths)
        width += w;
    setFixedWidth(width);
    tile();
}

bool SortManager::prepareForSortKeys(const QStringList &keys, const QList<SortDescriptor> &descriptors)
{
    if (keys.isEmpty())
        return false;
    // The descriptors come last, because setting them also emits rowsChangedForTile and so fits
    // the window to the new rows.
    m_model->setSortKeys(keys);
    m_model->setSortDescriptors(descriptors);
    return true;
}

qint64 SortManager::runModalForSortKeys(const QStringList &keys, const QList<SortDescriptor> &descriptors)
{
    if (!prepareForSortKeys(keys, descriptors))
        return 0;
    // Cancel does not restore the earlier rows: sortDescriptors() still returns the edited list,
    // so the caller must go by this answer.
    return RunModal(this) == 1 ? 1 : 0;
}

void SortManager::tile()
{
    const int height = SortManagerContentHeight(int(m_model->sortDescriptors().size()));
    setFixedHeight(height);
    // The pop-ups may have been opened already on modelReset; opening a persistent editor again
    // keeps the existing one.
    drawTableControl();
}

void SortManager::drawTableControl()
{
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_tblControl->setColumnWidth(column, kSortManagerColumnWidths[column]);
    // The prompt row has the key column alone, so the order pop-up is skipped there.
    for (int row = 0; row < m_model->rowCount(); ++row)
        for (int column : {int(SortManagerModel::KeyColumn), int(SortManagerModel::AscendingColumn)})
            if (column < m_model->columnCount())
                m_tblControl->openPersistentEditor(m_model->index(row, column));
}
