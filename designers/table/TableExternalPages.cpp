/*
 * Shows and edits the external-table settings of an Oracle table on two pages: driver, default
 * directory, reject limit, parallel degree and file locations on one, access parameters on the
 * other. Both pages share the TAdmTable_oracle given to showTable and write each user edit
 * straight into it, then call the edited handler so that the owner learns of the change. The
 * locations grid keeps no rows of its own; its model reads the table's location list on each
 * request and puts a changed copy back. Until showTable supplies a table, edits have nowhere to
 * go, so the slots test m_table before storing.
 */
#include "designers/table/TableExternalPages.h"

#include "designers/table/TableDesign.h"
#include "designers/table/TableDesignRules.h"
#include "designers/table/TablePageControls.h"
#include "model/oracle/TAdmLocation.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "ui/controls/ColumnWidths.h"
#include "ui/controls/TableColumnsAutosave.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Stored in the table as the reject limit itself, and compared exactly, case included, when the
// page is filled.
const QString kUnlimited = QStringLiteral("UNLIMITED");

// A row outside the list, or an entry of another type, gives a null pointer instead of failing, so
// callers test the result and need no range check of their own.
std::shared_ptr<TAdmLocation> locationAt(const QVariantList &list, int row)
{
    return list.value(row).value<std::shared_ptr<TAdmLocation>>();
}

// The Directory cell: an editable combo of the server's directories that completes.
class DirectoryDelegate : public QStyledItemDelegate
{
public:
    // Keeps a pointer to the page's list, not a copy: when showTable replaces the names, the next
    // editor opened offers the new ones. The list must therefore outlive the delegate's use.
    DirectoryDelegate(const QStringList *names, QObject *parent) : QStyledItemDelegate(parent), m_names(names)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("comboDirectory"));
        // Must come before completer() below, which is null while the combo is not editable.
        combo->setEditable(true);
        combo->addItems(*m_names);
        combo->setMaxVisibleItems(10);
        combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // Sets the text and not an index, so that a directory missing from the server's list is
        // still shown and kept.
        static_cast<QComboBox *>(editor)->setEditText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    const QStringList *m_names;
};

// Puts two widgets side by side in one form field; the second takes the spare width. The layout
// makes the new row widget their parent, whatever parent they were created with.
QWidget *pair(QWidget *first, QWidget *second, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first);
    layout->addWidget(second, 1);
    return row;
}

} // namespace

// The locations grid

void LocationsGridModel::setTable(const std::shared_ptr<TAdmTable_oracle> &table)
{
    // Announced as a reset because the whole row set may differ; views drop their indexes and ask
    // for the row count again.
    beginResetModel();
    m_table = table;
    endResetModel();
}

// With no rows cached here, an empty reset is enough to make the view read the list again. Call it
// after the table's list has gained or lost entries.
void LocationsGridModel::reload()
{
    beginResetModel();
    endResetModel();
}

int LocationsGridModel::rowCount(const QModelIndex &parent) const
{
    // The grid is flat, so a valid parent has no children; this is what the model interface
    // expects of a table.
    return parent.isValid() || !m_table ? 0 : int(m_table->locationList().size());
}

int LocationsGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LocationsGridModel::data(const QModelIndex &index, int role) const
{
    // Display and edit roles give the same text, so the editor opens on what the cell shows.
    if (!m_table || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const std::shared_ptr<TAdmLocation> location = locationAt(m_table->locationList(), index.row());
    if (!location)
        return {};
    return index.column() == Directory ? location->directory() : location->locationSpec();
}

QVariant LocationsGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return Localized(section == Directory ? QStringLiteral("directory") : QStringLiteral("location"));
}

Qt::ItemFlags LocationsGridModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

// Works on a copy of the list: it builds a replacement entry, stores the copy in the table, and
// only then tells the view and the edited handler, so that both find the new value when they look.
bool LocationsGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_table || role != Qt::EditRole || !value.isValid())
        return false;
    QVariantList list = m_table->locationList();
    const std::shared_ptr<TAdmLocation> replaced = locationAt(list, index.row());
    if (!replaced)
        return false;
    // A new location takes the row: the one replaced may still be the table as loaded's.
    auto location = std::make_shared<TAdmLocation>();
    // The column not being edited is carried over from the old entry; otherwise typing a location
    // would blank the directory beside it.
    location->setDirectory(index.column() == Directory ? value.toString() : replaced->directory());
    location->setLocationSpec(index.column() == Location ? value.toString() : replaced->locationSpec());
    list[index.row()] = QVariant::fromValue(location);
    m_table->setLocationList(list);
    emit dataChanged(index, index);
    if (m_edited)
        m_edited();
    return true;
}

// The external properties page

TableExternalPropertiesPage::TableExternalPropertiesPage(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *column = new QWidget(this);
    column->setMaximumWidth(640);
    auto *form = new QFormLayout(column);
    popupAccessDriverType = new QComboBox(this);
    popupAccessDriverType->setObjectName(QStringLiteral("popupAccessDriverType"));
    // These texts are stored in the table as they stand, so they are not localised. The first is
    // current from the start and becomes the driver of a new table in showTable.
    popupAccessDriverType->addItems({QStringLiteral("ORACLE_LOADER"), QStringLiteral("ORACLE_DATAPUMP")});
    comboDefaultDirectory = new QComboBox(this);
    comboDefaultDirectory->setObjectName(QStringLiteral("comboDefaultDirectory"));
    comboDefaultDirectory->setEditable(true);
    txtRejectLimit = new QLineEdit(this);
    txtRejectLimit->setObjectName(QStringLiteral("txtRejectLimit"));
    rejectUnlimitedButton = new QCheckBox(Localized(QStringLiteral("unlimited")), this);
    rejectUnlimitedButton->setObjectName(QStringLiteral("rejectUnlimitedButton"));
    externalParallelButton = new QCheckBox(Localized(QStringLiteral("parallel")), this);
    externalParallelButton->setObjectName(QStringLiteral("externalParallelButton"));
    txtExternalParallelDegree = new QLineEdit(this);
    AcceptDigitsOnly(txtExternalParallelDegree);
    txtExternalParallelDegree->setObjectName(QStringLiteral("txtExternalParallelDegree"));
    // Matches the unticked parallel box; ExternalParallelChanged and showTable keep the two in
    // step afterwards.
    txtExternalParallelDegree->setEnabled(false);
    form->addRow(Localized(QStringLiteral("accessdriver")) + QLatin1Char(':'), popupAccessDriverType);
    form->addRow(Localized(QStringLiteral("defaultdirectory")) + QLatin1Char(':'), comboDefaultDirectory);
    form->addRow(Localized(QStringLiteral("rejectlimit")) + QLatin1Char(':'),
                 pair(txtRejectLimit, rejectUnlimitedButton, this));
    form->addRow(QString(), pair(externalParallelButton, txtExternalParallelDegree, this));
    layout->addWidget(column);

    locationSpecificationsGrid = new FieldsGrid(this);
    locationSpecificationsGrid->setObjectName(QStringLiteral("locationSpecificationsGrid"));
    locationsModel = new LocationsGridModel(this);
    locationSpecificationsGrid->setModel(locationsModel);
    // The view does not take ownership of a column delegate, so the page is made its parent.
    locationSpecificationsGrid->setItemDelegateForColumn(LocationsGridModel::Directory,
                                                         new DirectoryDelegate(&m_directoryNames, this));
    locationSpecificationsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    locationSpecificationsGrid->verticalHeader()->setDefaultSectionSize(20);
    locationSpecificationsGrid->verticalHeader()->hide();
    SetColumnWidthShowingTitle(locationSpecificationsGrid->horizontalHeader(), LocationsGridModel::Directory,
                               250);
    SetColumnWidthShowingTitle(locationSpecificationsGrid->horizontalHeader(), LocationsGridModel::Location,
                               250);
    AutosaveTableColumns(locationSpecificationsGrid->horizontalHeader(),
                         QStringLiteral("locationSpecificationsGrid"));
    layout->addWidget(locationSpecificationsGrid, 1);
    auto *buttons = new QHBoxLayout;
    addLocationButton = new QPushButton(Localized(QStringLiteral("addlocation")), this);
    addLocationButton->setObjectName(QStringLiteral("addLocationButton"));
    deleteLocationButton = new QPushButton(Localized(QStringLiteral("deletelocation")), this);
    deleteLocationButton->setObjectName(QStringLiteral("deleteLocationButton"));
    buttons->addWidget(addLocationButton);
    buttons->addWidget(deleteLocationButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    // The signals connected here (activated, textEdited, textActivated, clicked) come from the
    // user and not from setters. That lets showTable fill the controls without writing back to the
    // table or marking it edited; textChanged or toggled would break this.
    connect(popupAccessDriverType, &QComboBox::activated, this,
            &TableExternalPropertiesPage::AccessDriverTypeChanged);
    // Connected twice because typing in the combo and picking from its list raise different
    // signals.
    const auto directory = [this](const QString &text) {
        if (m_table)
            m_table->setDefaultDirectoryName(text);
        edited();
    };
    connect(comboDefaultDirectory->lineEdit(), &QLineEdit::textEdited, this, directory);
    connect(comboDefaultDirectory, &QComboBox::textActivated, this, directory);
    connect(txtRejectLimit, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_table)
            m_table->setRejectLimit(text);
        edited();
    });
    connect(rejectUnlimitedButton, &QCheckBox::clicked, this,
            &TableExternalPropertiesPage::RejectUnlimitedChanged);
    connect(externalParallelButton, &QCheckBox::clicked, this,
            &TableExternalPropertiesPage::ExternalParallelChanged);
    connect(txtExternalParallelDegree, &QLineEdit::textEdited, this, [this] {
        // The degree counts only while parallel is ticked, so text arriving otherwise must not
        // change the table.
        if (!externalParallelButton->isChecked())
            return;
        if (m_table)
            m_table->setDegree(ParallelDegreeOf(externalParallelButton, txtExternalParallelDegree));
        edited();
    });
    connect(addLocationButton, &QPushButton::clicked, this, &TableExternalPropertiesPage::AddLocation);
    connect(deleteLocationButton, &QPushButton::clicked, this, &TableExternalPropertiesPage::DeleteLocation);
}

void TableExternalPropertiesPage::setEditedHandler(std::function<void()> edited)
{
    // The page and the grid model each hold a handler, since cell edits go through the model and
    // not through edited(). The copy has to be taken before the move on the next line, which
    // empties the parameter.
    m_edited = edited;
    locationsModel->setEditedHandler(std::move(edited));
}

void TableExternalPropertiesPage::edited()
{
    if (m_edited)
        m_edited();
}

// Refills the directory choices and the grid for any table, then splits: an existing table loads
// its settings into the controls, while a new one leaves them as they are and just receives a
// driver if it has none. A null table empties the grid and stops.
void TableExternalPropertiesPage::showTable(const std::shared_ptr<TAdmTable_oracle> &table,
                                            const QStringList &directories, bool existing)
{
    m_table = table;
    // Assigned in place, since the directory delegate points at this member.
    m_directoryNames = directories;
    RefillKeepingText(comboDefaultDirectory, directories);
    locationsModel->setTable(table);
    if (!table)
        return;
    if (!existing) {
        // A new external table reads with the loader until the user picks the other driver.
        if (table->accessDriverType().isEmpty())
            table->setAccessDriverType(popupAccessDriverType->currentText());
        return;
    }
    // A driver name that is not in the list gives index -1, which shows the pop-up with no
    // selection.
    popupAccessDriverType->setCurrentIndex(popupAccessDriverType->findText(table->accessDriverType()));
    // The driver of an existing external table cannot change.
    popupAccessDriverType->setEnabled(false);
    comboDefaultDirectory->setCurrentText(table->defaultDirectoryName());
    // UNLIMITED is shown by the tick box and never as text, so the field is emptied and disabled
    // for it.
    const bool unlimited = table->rejectLimit() == kUnlimited;
    rejectUnlimitedButton->setChecked(unlimited);
    txtRejectLimit->setText(unlimited ? QString() : table->rejectLimit());
    txtRejectLimit->setEnabled(!unlimited);
    ShowParallelDegree(externalParallelButton, txtExternalParallelDegree, table->degree());
}

void TableExternalPropertiesPage::AccessDriverTypeChanged()
{
    if (m_table)
        m_table->setAccessDriverType(popupAccessDriverType->currentText());
    edited();
}

// Ticking leaves the typed number in the disabled field, so unticking restores it: 10, then
// UNLIMITED, then 10 again. If the field is empty, as after loading an unlimited table, unticking
// stores "0".
void TableExternalPropertiesPage::RejectUnlimitedChanged()
{
    const bool unlimited = rejectUnlimitedButton->isChecked();
    txtRejectLimit->setEnabled(!unlimited);
    if (m_table)
        m_table->setRejectLimit(unlimited                          ? kUnlimited
                                : txtRejectLimit->text().isEmpty() ? QStringLiteral("0")
                                                                   : txtRejectLimit->text());
    edited();
}

void TableExternalPropertiesPage::ExternalParallelChanged()
{
    // Enabled first, then the degree is worked out again from the box and the field together, so
    // ticking the box takes up a number already in the field.
    txtExternalParallelDegree->setEnabled(externalParallelButton->isChecked());
    if (m_table)
        m_table->setDegree(ParallelDegreeOf(externalParallelButton, txtExternalParallelDegree));
    edited();
}

void TableExternalPropertiesPage::endEditing()
{
    locationSpecificationsGrid->endEditing();
}

// Returns true when every location but row skip has its specification; the directory may stay
// empty. At the first row lacking one it raises an alert, puts that cell in edit and returns
// false, so the caller should stop. Pass -1 to check all rows.
bool TableExternalPropertiesPage::LocationChecking(int skip)
{
    if (!m_table)
        return true;
    const QVariantList list = m_table->locationList();
    for (int row = 0; row < list.size(); ++row) {
        const std::shared_ptr<TAdmLocation> location = locationAt(list, row);
        if (row == skip || !location || !location->locationSpec().isEmpty())
            continue;
        auto *alert = NewSheet(
            QMessageBox::Critical, Localized(QStringLiteral("error")), Localized(QStringLiteral("error")),
            Localized(QStringLiteral("locationmustenter_oracle")), QMessageBox::NoButton, window());
        alert->setObjectName(QStringLiteral("locationCheckAlert"));
        alert->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
        // open() returns at once, so the cell below is selected and put in edit while the alert is
        // still up.
        alert->open();
        const QModelIndex cell = locationsModel->index(row, LocationsGridModel::Location);
        locationSpecificationsGrid->selectRow(row);
        locationSpecificationsGrid->setCurrentIndex(cell);
        locationSpecificationsGrid->edit(cell);
        return false;
    }
    return true;
}

// Checks the existing rows before appending, so a second blank row cannot be added until the first
// has its location.
void TableExternalPropertiesPage::AddLocation()
{
    // The check and the append read the stored list, not the text of an open cell editor, so
    // editing ends first.
    endEditing();
    if (!m_table || !LocationChecking(-1))
        return;
    QVariantList list = m_table->locationList();
    list.append(QVariant::fromValue(std::make_shared<TAdmLocation>()));
    m_table->setLocationList(list);
    edited();
    // The view learns of the added row from this reset, and the reset also drops the selection, so
    // selecting and editing must follow it. With three locations before, the list now has four and
    // the cell is in row 3.
    locationsModel->reload();
    const QModelIndex cell = locationsModel->index(int(list.size()) - 1, LocationsGridModel::Directory);
    locationSpecificationsGrid->selectRow(cell.row());
    locationSpecificationsGrid->setCurrentIndex(cell);
    locationSpecificationsGrid->edit(cell);
}

// Asks first and deletes in the finished handler, as the alert does not block: this method has
// returned by the time the user answers.
void TableExternalPropertiesPage::DeleteLocation()
{
    endEditing();
    const QModelIndexList rows = locationSpecificationsGrid->selectionModel()->selectedRows();
    if (!m_table || rows.isEmpty())
        return;
    auto *ask = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                         Localized(QStringLiteral("warning")), Localized(QStringLiteral("rusuredellocation")),
                         QMessageBox::NoButton, window());
    ask->setObjectName(QStringLiteral("deleteLocationAlert"));
    QPushButton *ok = ask->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    ask->addButton(Localized(QStringLiteral("cancel")), QMessageBox::RejectRole);
    ask->setDefaultButton(ok);
    // Plain row numbers are kept because model indexes do not survive a reset that may happen
    // while the alert is open.
    QList<int> selected;
    for (const QModelIndex &row : rows)
        selected << row.row();
    connect(ask, &QMessageBox::finished, this, [this, ask, ok, selected] {
        // Closing the alert in another way counts as cancel. The table is tested again, as the
        // page may have been given none in the meantime.
        if (ask->clickedButton() != ok || !m_table)
            return;
        QVariantList list = m_table->locationList();
        QList<int> descending = selected;
        // Removing from the bottom keeps the remaining numbers valid. To delete rows 1 and 3 of
        // five, 3 goes first; if 1 went first, the old row 3 would move to 2 and the old row 4
        // would be deleted instead.
        std::sort(descending.begin(), descending.end(), std::greater<int>());
        // The list may have become shorter since the rows were noted, hence the bound.
        for (int row : descending)
            if (row < list.size())
                list.removeAt(row);
        m_table->setLocationList(list);
        edited();
        locationsModel->reload();
        if (selected.size() > 1)
            locationSpecificationsGrid->clearSelection();
    });
    ask->open();
}

// The access parameters page

TableAccessParametersPage::TableAccessParametersPage(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    accessParameters = new QPlainTextEdit(this);
    accessParameters->setObjectName(QStringLiteral("accessParameters"));
    useClobSubqueryButton = new QCheckBox(Localized(QStringLiteral("usingclob")), this);
    useClobSubqueryButton->setObjectName(QStringLiteral("useClobSubqueryButton"));
    layout->addWidget(accessParameters, 1);
    layout->addWidget(useClobSubqueryButton);
    // The text editor's textChanged also fires for setPlainText, so m_showing separates loading
    // from typing. The tick box below needs no such flag, because clicked comes from the user
    // alone.
    connect(accessParameters, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing || !m_table)
            return;
        m_table->setAccessParameters(accessParameters->toPlainText());
        if (m_edited)
            m_edited();
    });
    connect(useClobSubqueryButton, &QCheckBox::clicked, this, [this](bool on) {
        if (m_table)
            m_table->setUseClobSubquery(on);
        if (m_edited)
            m_edited();
    });
}

void TableAccessParametersPage::showTable(const std::shared_ptr<TAdmTable_oracle> &table, bool existing)
{
    // Set before the early return, so that typing on a new table's page reaches that table
    // although nothing is loaded into the controls.
    m_table = table;
    if (!existing || !table)
        return;
    // Without the flag, loading the text would write it back to the table and report an edit
    // nobody made.
    m_showing = true;
    accessParameters->setPlainText(table->accessParameters());
    m_showing = false;
}
