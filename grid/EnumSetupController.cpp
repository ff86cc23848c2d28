/*
 * Edits the values of an enum or set column as a one-column table in a small window above the text
 * field that holds them. The field's text is parsed into enumList, which is the master copy:
 * typing updates it through itemChanged, while adding, removing and moving rows change the list
 * and then rebuild the table from it. PrepareShow has to run before the window is shown, as it
 * fills the table. Every way of closing ends in windowWillClose, which writes the list back only
 * after OK.
 */
#include "grid/EnumSetupController.h"

#include "grid/ReorderingTable.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// The frame is 200 high and ends where the field begins. A field at 100, 500 that is 240 wide
// gives a frame at 100, 300, also 240 wide.
QRect ValueListEditorFrame(const QRect &fieldOnScreen)
{
    return QRect(fieldOnScreen.left(), fieldOnScreen.top() - 200, fieldOnScreen.width(), 200);
}

EnumSetupController::EnumSetupController(QLineEdit *field, QWidget *parentView, bool enumeration)
    : GridPickerWindow(parentView ? parentView->window() : nullptr), textField(field), enumSetup(enumeration)
{
    setObjectName(QStringLiteral("EnumSetup"));
    originalValue = field ? field->text() : QString();
    enumList = convertToListFromNames(::stringToEnumList(originalValue));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    listTableview = new ReorderingTable([this](int from, int to) { moveRow(from, to); }, this);
    listTableview->setObjectName(QStringLiteral("listTableview"));
    listTableview->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listTableview->verticalHeader()->hide();
    listTableview->setTabInEditor([this](int row) { tabFromRow(row); });
    layout->addWidget(listTableview, 1);
    auto *buttons = new QHBoxLayout;
    addButton = new QPushButton(QStringLiteral("+"), this);
    addButton->setObjectName(QStringLiteral("addButton"));
    addButton->setToolTip(Localized(QStringLiteral("add")));
    removeButton = new QPushButton(QStringLiteral("-"), this);
    removeButton->setObjectName(QStringLiteral("removeButton"));
    removeButton->setToolTip(Localized(QStringLiteral("remove")));
    for (QPushButton *b : {addButton, removeButton})
        b->setFixedWidth(32);
    okButton = new QPushButton(Localized(QStringLiteral("ok")), this);
    okButton->setObjectName(QStringLiteral("OK"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(Localized(QStringLiteral("cancel")), this);
    cancelButton->setObjectName(QStringLiteral("Cancel"));
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    layout->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &EnumSetupController::OK_Button);
    connect(cancelButton, &QPushButton::clicked, this, &EnumSetupController::Cancel_Button);
    connect(addButton, &QPushButton::clicked, this, &EnumSetupController::AddButton);
    connect(removeButton, &QPushButton::clicked, this, &EnumSetupController::RemoveButton);
    // Copies finished cell edits into the list. The row check covers a table that momentarily has
    // more rows than the list.
    connect(listTableview, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->row() < enumList.size())
            enumList[item->row()] = item->text();
    });
    connect(this, &GridPickerWindow::closing, this, &EnumSetupController::windowWillClose);
    if (field)
        setGeometry(ValueListEditorFrame(QRect(field->mapToGlobal(QPoint(0, 0)), field->size())));
}

void EnumSetupController::PrepareShow()
{
    listTableview->setToolTip(QStringLiteral("Drag rows into the order you prefer."));
    setupTableView();
    setWindowTitle(Localized(enumSetup ? QStringLiteral("setupenumlist") : QStringLiteral("setupsetlist")));
}

void EnumSetupController::setupTableView()
{
    listTableview->setColumnCount(1);
    listTableview->setHorizontalHeaderLabels(
        {Localized(enumSetup ? QStringLiteral("enumlist") : QStringLiteral("setlist"))});
    listTableview->setColumnWidth(0, 438);
    QFont small = listTableview->font();
    // Two points smaller than the table's font, so 13 becomes 11, but at least 1, because QFont
    // does not accept a size of zero or less.
    small.setPointSizeF(std::max(1.0, small.pointSizeF() - 2));
    listTableview->setFont(small);
    reload();
}

void EnumSetupController::reload()
{
    // Without the block, filling the rows could run the itemChanged handler and write into
    // enumList while it is being read.
    const QSignalBlocker block(listTableview);
    listTableview->setRowCount(static_cast<int>(enumList.size()));
    for (int i = 0; i < enumList.size(); ++i) {
        auto *item = new QTableWidgetItem(enumList[i]);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
        listTableview->setItem(i, 0, item);
    }
}

// The row has to exist in the table already, so callers that change the list call reload first.
void EnumSetupController::editRow(int row)
{
    listTableview->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect);
    listTableview->editItem(listTableview->item(row, 0));
}

void EnumSetupController::AddButton()
{
    // Closing the open cell first brings its text into enumList, so the search below sees what was
    // typed and the rebuild does not lose it.
    listTableview->endEditing();
    // Only one blank row is offered at a time. With a and b listed, the first press adds a blank
    // row 2 and edits it; a second press while it is still blank returns to row 2 and beeps.
    const qsizetype empty = enumList.indexOf(QString());
    if (empty >= 0) {
        editRow(static_cast<int>(empty));
        QApplication::beep();
        return;
    }
    enumList.append(QString());
    reload();
    editRow(static_cast<int>(enumList.size() - 1));
}

void EnumSetupController::RemoveButton()
{
    listTableview->endEditing();
    QList<int> rows;
    for (const QModelIndex &index : listTableview->selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty())
        return;
    // Removal runs from the highest row down so that the remaining indexes stay valid. Removing
    // rows 1 and 3 from a, b, c, d takes d and then b, leaving a and c.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        if (row < enumList.size())
            enumList.removeAt(row);
    listTableview->clearSelection();
    reload();
}

// Tab in the last row, or in an empty list, acts like the add button; in an earlier row it moves
// on to the next one. With three values, tab in row 1 edits row 2, and tab in row 2 adds row 3.
void EnumSetupController::tabFromRow(int row)
{
    if (row == enumList.size() - 1 || (enumList.isEmpty() && row < 0))
        AddButton();
    else if (row >= 0)
        editRow(row + 1);
}

void EnumSetupController::moveRow(int from, int to)
{
    listTableview->endEditing();
    // The table is rebuilt only when the list reports a move.
    if (MoveListItem(enumList, from, to))
        reload();
}

void EnumSetupController::OK_Button()
{
    // Set before close(), because the closing handler reads it to decide whether to write.
    confirm = true;
    close();
}

void EnumSetupController::Cancel_Button()
{
    close();
}

void EnumSetupController::windowWillClose()
{
    // Text still being typed in a cell has to reach enumList before the list is turned into a
    // string.
    listTableview->endEditing();
    if (confirm && textField) {
        textField->setText(getListString());
        // setText does not emit the line edit's textEdited signal, so the change is announced
        // separately.
        emit controlTextDidChange();
    }
    // Sent whether or not the values were accepted.
    emit removeSetupPane();
}
