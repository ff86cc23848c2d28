#include "designers/table/TableConstraintsPage.h"

#include "designers/table/TableDesign.h"
#include "designers/table/TableDesignRules.h"
#include "designers/table/TablePageControls.h"
#include "platform/Localized.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/controls/TableColumnsAutosave.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

struct ConstraintColumn
{
    const char *identifier;
    const char *uniqueHeaderKey;
    const char *checkHeaderKey;
    int width;
};
const ConstraintColumn kColumns[] = {
    {"Name", "name", "name", 160},
    {"FieldsOrExpr", "fields", "expression", 300},
    {"Enable", "enable", "enable", 70},
};

} // namespace

QString UniqueColumnsText(const TAdmConstraintDef &unique)
{
    QStringList names;
    for (const QVariant &entry : unique.fields)
        names << entry.toMap().value(QStringLiteral("column")).toString();
    return names.join(QStringLiteral(", "));
}

// The grid's model

QString ConstraintsGridModel::identifierOf(int column)
{
    return column >= 0 && column < int(std::size(kColumns)) ? QString::fromLatin1(kColumns[column].identifier)
                                                            : QString();
}

ConstraintsGridModel::ConstraintsGridModel(QList<TAdmConstraintDefPtr> *rows, bool checks, QObject *parent)
    : QAbstractTableModel(parent), m_rows(rows), m_checks(checks)
{
}

void ConstraintsGridModel::markChanged(TAdmConstraintDef &constraint)
{
    constraint.status = MarkChanged(constraint.status);
    if (m_edited)
        m_edited();
}

void ConstraintsGridModel::reload()
{
    beginResetModel();
    endResetModel();
}

void ConstraintsGridModel::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int ConstraintsGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows->size());
}

int ConstraintsGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(std::size(kColumns));
}

QVariant ConstraintsGridModel::data(const QModelIndex &index, int role) const
{
    const TAdmConstraintDefPtr row = m_rows->value(index.row());
    if (!row)
        return {};
    if (index.column() == Enable)
        return role == Qt::CheckStateRole ? QVariant(row->enable ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.column() == Name)
        return row->constraintSymbol;
    if (index.column() != FieldsOrExpr)
        return {};
    if (row->type == TAdmConstraintDef::TypeUnique)
        return UniqueColumnsText(*row);
    if (row->type == TAdmConstraintDef::TypeCheck)
        return row->checkExpression;
    return Localized(QStringLiteral("N/A"));
}

bool ConstraintsGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const TAdmConstraintDefPtr row = m_rows->value(index.row());
    if (!row || value.isNull())
        return false;
    switch (index.column()) {
    case Name:
        // The typing marks the row; the commit only stores.
        if (role != Qt::EditRole)
            return false;
        row->constraintSymbol = value.toString();
        break;
    case FieldsOrExpr:
        // A unique's columns come from the field-selection sheet, which has stored them already.
        if (role != Qt::EditRole ||
            (row->type != TAdmConstraintDef::TypeCheck && row->type != TAdmConstraintDef::TypeUnique))
            return false;
        if (row->type == TAdmConstraintDef::TypeCheck)
            row->checkExpression = value.toString();
        markChanged(*row);
        break;
    case Enable:
        if (role != Qt::CheckStateRole)
            return false;
        row->enable = value.toInt() == Qt::Checked;
        markChanged(*row);
        break;
    default:
        return false;
    }
    rowChanged(index.row());
    return true;
}

QVariant ConstraintsGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount() || role != Qt::DisplayRole)
        return {};
    const ConstraintColumn &column = kColumns[section];
    return Localized(QString::fromLatin1(m_checks ? column.checkHeaderKey : column.uniqueHeaderKey));
}

Qt::ItemFlags ConstraintsGridModel::flags(const QModelIndex &index) const
{
    if (!m_rows->value(index.row()))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (m_locked && m_locked())
        return flags;
    if (index.column() == Enable)
        return flags | Qt::ItemIsUserCheckable;
    // A unique's columns only through the sheet.
    if (index.column() == Name || (index.column() == FieldsOrExpr && m_checks))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// The page

TableConstraintsPage::TableConstraintsPage(QList<TAdmConstraintDefPtr> *rows, bool checks, QWidget *parent)
    : QWidget(parent), m_rows(rows), m_checks(checks)
{
    auto *layout = new QVBoxLayout(this);
    grid = new FieldsGrid(this);
    grid->setObjectName(checks ? QStringLiteral("checksgrid") : QStringLiteral("constraintsgrid"));
    model = new ConstraintsGridModel(rows, checks, this);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(false);
    for (int column = 0; column < model->columnCount(); ++column)
        SetColumnWidthShowingTitle(grid->horizontalHeader(), column, kColumns[column].width);
    AutosaveTableColumns(grid->horizontalHeader(), checks ? QStringLiteral("checksgrids_oracle")
                                                          : QStringLiteral("constrainsgrid_oracle"));
    grid->setItemDelegateForColumn(ConstraintsGridModel::Name,
                                   new TypedTextCell([this] { typedInRow(); }, grid));
    if (checks) {
        // The text view follows what is typed in the condition's cell; Escape puts back the stored
        // condition.
        auto *condition = new TypedTextCell(
            [this](const QString &text) {
                typedInRow();
                m_filling = true;
                checkExpression->setPlainText(text);
                m_filling = false;
            },
            grid);
        connect(condition, &QAbstractItemDelegate::closeEditor, this,
                [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                    if (hint == QAbstractItemDelegate::RevertModelCache)
                        showSelection();
                });
        grid->setItemDelegateForColumn(ConstraintsGridModel::FieldsOrExpr, condition);
        split = new PageSplitter(this);
        split->addWidget(grid);
        checkExpression = new QPlainTextEdit(split);
        checkExpression->setObjectName(QStringLiteral("checkExpression"));
        split->addWidget(checkExpression);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 1);
        layout->addWidget(split, 1);
        connect(checkExpression, &QPlainTextEdit::textChanged, this, [this] { checkExpressionTyped(); });
    } else {
        layout->addWidget(grid, 1);
    }

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const QString &name, const char *key) {
        return AddPageButton(this, buttons, name, key);
    };
    addButton = button(checks ? QStringLiteral("addCheckButton") : QStringLiteral("addUniqueButton"),
                       checks ? "addcheck" : "addunique");
    deleteButton = button(checks ? QStringLiteral("deleteCheckButton") : QStringLiteral("deleteUniqueButton"),
                          checks ? "deletecheck" : "deleteunique");
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { showSelection(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { showSelection(); });
    showSelection();
}

TableConstraintsPage::~TableConstraintsPage()
{
    // The children go before the page's own connections: a text view or combo box that reports a
    // change or an ended edit while it is destroyed must not reach the half-destroyed page.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

TAdmConstraintDefPtr TableConstraintsPage::selectedConstraint() const
{
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    return rows.size() == 1 ? m_rows->value(rows.first().row()) : nullptr;
}

void TableConstraintsPage::showSelection()
{
    if (!checkExpression)
        return;
    const TAdmConstraintDefPtr check = selectedConstraint();
    m_filling = true;
    checkExpression->setPlainText(check ? check->checkExpression : QString());
    checkExpression->setReadOnly(!check);
    m_filling = false;
}

void TableConstraintsPage::reload()
{
    model->reload();
}

void TableConstraintsPage::typedInRow()
{
    const TAdmConstraintDefPtr row = m_rows->value(grid->currentIndex().row());
    if (row && row->status == kDefinitionUnchanged)
        model->markChanged(*row);
}

void TableConstraintsPage::checkExpressionTyped()
{
    const TAdmConstraintDefPtr check = selectedConstraint();
    if (m_filling || !check || check->type != TAdmConstraintDef::TypeCheck)
        return;
    check->checkExpression = checkExpression->toPlainText();
    model->rowChanged(int(m_rows->indexOf(check)));
    model->markChanged(*check);
}
