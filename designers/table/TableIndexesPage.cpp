#include "designers/table/TableIndexesPage.h"

#include "designers/table/TableDesign.h"
#include "designers/table/TableKeyRules.h"
#include "designers/table/TablePageControls.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "platform/Localized.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/controls/TableColumnsAutosave.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

struct IndexColumn
{
    const char *identifier;
    const char *headerKey;
    int width;
};
const IndexColumn kColumns[] = {
    {"Name", "name", 140}, {"Fields", "fields", 250}, {"IndexType", "indextype", 100}};

TAdmIndex_oracle *oracleIndex(const TAdmIndexPtr &index)
{
    return dynamic_cast<TAdmIndex_oracle *>(index.get());
}

// The kind cell: a pop-up of the three kinds.
class IndexTypeCell : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *popup = new QComboBox(parent);
        popup->setObjectName(QStringLiteral("popupindextype"));
        popup->addItems(IndexTypeTitles());
        return popup;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QComboBox *>(editor)->setCurrentIndex(index.data(Qt::EditRole).toInt());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentIndex(), Qt::EditRole);
    }
};

} // namespace

QString IndexesGridModel::identifierOf(int column)
{
    return column >= 0 && column < int(std::size(kColumns)) ? QString::fromLatin1(kColumns[column].identifier)
                                                            : QString();
}

// The grid's model

IndexesGridModel::IndexesGridModel(QList<TAdmIndexPtr> *rows, QObject *parent)
    : QAbstractTableModel(parent), m_rows(rows)
{
}

void IndexesGridModel::reload()
{
    beginResetModel();
    endResetModel();
}

int IndexesGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows->size());
}

int IndexesGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(std::size(kColumns));
}

QVariant IndexesGridModel::data(const QModelIndex &index, int role) const
{
    const TAdmIndexPtr row = m_rows->value(index.row());
    if (!row || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    switch (index.column()) {
    case Name:
        return row->name();
    case Fields:
        return row->getListFromColumns();
    case IndexType:
        if (!IsIndexDefSupport(*row))
            return IndexKindText(*row);
        return role == Qt::EditRole ? QVariant(IndexTypePosition(row->type))
                                    : QVariant(IndexTypeTitles().value(IndexTypePosition(row->type)));
    default:
        return {};
    }
}

bool IndexesGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const TAdmIndexPtr row = m_rows->value(index.row());
    if (!row || role != Qt::EditRole || value.isNull())
        return false;
    switch (index.column()) {
    case Fields:
        if (auto *oracle = oracleIndex(row))
            oracle->setColumnsWithList(value.toString());
        break;
    case Name:
    case IndexType:
        if (!IsIndexDefSupport(*row)) {
            RefusedBeep();
            return false;
        }
        if (index.column() == Name) {
            row->setName(value.toString());
            if (value.toString() == row->oldname)
                return true;
        } else {
            row->type = IndexTypeAtPosition(value.toInt());
        }
        break;
    default:
        return false;
    }
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    if (m_edited)
        m_edited();
    return true;
}

QVariant IndexesGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return Localized(QString::fromLatin1(kColumns[section].headerKey));
    return {};
}

Qt::ItemFlags IndexesGridModel::flags(const QModelIndex &index) const
{
    const TAdmIndexPtr row = m_rows->value(index.row());
    if (!row)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (m_locked && m_locked())
        return flags;
    // Every name can be entered (its commit is refused for a kind the page does not edit); the
    // fields only through the sheet.
    if (index.column() == Name || (index.column() == IndexType && IsIndexDefSupport(*row)))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// The page

TableIndexesPage::TableIndexesPage(QList<TAdmIndexPtr> *rows, QWidget *parent) : QWidget(parent), m_rows(rows)
{
    auto *layout = new QVBoxLayout(this);
    indexesgrid = new FieldsGrid(this);
    indexesgrid->setObjectName(QStringLiteral("indexesgrid"));
    model = new IndexesGridModel(rows, this);
    indexesgrid->setModel(model);
    indexesgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    indexesgrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    indexesgrid->verticalHeader()->hide();
    for (int column = 0; column < model->columnCount(); ++column)
        SetColumnWidthShowingTitle(indexesgrid->horizontalHeader(), column, kColumns[column].width);
    indexesgrid->horizontalHeader()->setStretchLastSection(true);
    AutosaveTableColumns(indexesgrid->horizontalHeader(), QStringLiteral("indexesgrids_oracle"));
    indexesgrid->setItemDelegateForColumn(IndexesGridModel::IndexType, new IndexTypeCell(indexesgrid));
    indexesgrid->setItemDelegateForColumn(IndexesGridModel::Name, new TypedTextCell(
                                                                      [this] {
                                                                          if (m_edited)
                                                                              m_edited();
                                                                      },
                                                                      indexesgrid));
    layout->addWidget(indexesgrid, 1);

    auto *pane = new QFormLayout;
    idxParallelButton = new QCheckBox(Localized(QStringLiteral("parallel")), this);
    idxParallelButton->setObjectName(QStringLiteral("idxParallelButton"));
    txtIdxDegree = new QLineEdit(this);
    txtIdxDegree->setObjectName(QStringLiteral("txtIdxDegree"));
    AcceptDigitsOnly(txtIdxDegree);
    comboIdxSchema = new QComboBox(this);
    comboIdxSchema->setObjectName(QStringLiteral("comboIdxSchema"));
    comboIdxSchema->setEditable(true);
    pane->addRow(idxParallelButton);
    pane->addRow(Localized(QStringLiteral("degree")), txtIdxDegree);
    pane->addRow(Localized(QStringLiteral("owner")), comboIdxSchema);
    layout->addLayout(pane);
    connect(idxParallelButton, &QCheckBox::clicked, this, [this] { idxParallelButtonChange(); });
    connect(txtIdxDegree, &QLineEdit::textEdited, this, [this] { degreeChanged(); });
    connect(comboIdxSchema->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &t) { ownerChanged(t); });
    connect(comboIdxSchema, &QComboBox::textActivated, this, [this](const QString &t) { ownerChanged(t); });

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const char *key) {
        return AddPageButton(this, buttons, QString::fromLatin1(name), key);
    };
    addIndexButton = button("addIndexButton", "addindex");
    deleteIndexButton = button("deleteIndexButton", "deleteindex");
    primaryKeyNameButton = button("primaryKeyNameButton", "primarykeyname");
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(indexesgrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { showSelection(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { showSelection(); });
    showSelection();
}

void TableIndexesPage::setEditedHandler(std::function<void()> handler)
{
    m_edited = handler;
    model->setEditedHandler(std::move(handler));
}

void TableIndexesPage::setSchemaNames(const QStringList &names)
{
    m_filling = true;
    const QString text = comboIdxSchema->currentText();
    comboIdxSchema->clear();
    comboIdxSchema->addItems(names);
    comboIdxSchema->setEditText(text);
    m_filling = false;
}

TAdmIndexPtr TableIndexesPage::selectedIndex() const
{
    const QModelIndexList rows = indexesgrid->selectionModel()->selectedRows();
    return rows.size() == 1 ? m_rows->value(rows.first().row()) : nullptr;
}

void TableIndexesPage::showSelection()
{
    const IndexDetailState state = IndexDetailFor(selectedIndex().get());
    m_filling = true;
    idxParallelButton->setChecked(state.parallel);
    txtIdxDegree->setText(state.degreeText);
    comboIdxSchema->setEditText(state.owner);
    idxParallelButton->setEnabled(state.parallelEnabled);
    txtIdxDegree->setEnabled(state.degreeEnabled);
    comboIdxSchema->setEnabled(state.ownerEnabled);
    m_filling = false;
}

void TableIndexesPage::reload()
{
    model->reload();
}

void TableIndexesPage::idxParallelButtonChange()
{
    txtIdxDegree->setEnabled(idxParallelButton->isChecked());
    degreeChanged();
}

void TableIndexesPage::degreeChanged()
{
    auto *index = dynamic_cast<TAdmIndex_oracle *>(selectedIndex().get());
    if (m_filling || !index)
        return;
    index->setDegree(IndexDegreeOf(idxParallelButton->isChecked(), txtIdxDegree->text()));
    if (m_edited)
        m_edited();
}

void TableIndexesPage::ownerChanged(const QString &text)
{
    auto *index = dynamic_cast<TAdmIndex_oracle *>(selectedIndex().get());
    if (m_filling || !index || index->owner() == text)
        return;
    index->setOwner(text);
    if (m_edited)
        m_edited();
}
