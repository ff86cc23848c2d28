// The data files page: the grid of the working file list and the selected file's details.
#include "designers/objects/TablespaceDesign.h"

#include "designers/objects/IndexGridModel.h"

#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/oracle/TAdmTablespace.h"
#include "platform/Localized.h"
#include "ui/controls/ColumnWidths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order matches the header labels and widths set in buildFilesPage; moving a column means
// changing all three.
enum FileColumn { kColumnName, kColumnSize, kColumnUnit, kColumnReuse };

} // namespace

// Builds the grid above and the details of one file below. Grid cells write to the file of their
// row, detail fields to the file of the selected row, both in m_fileList. Handlers whose signals
// also come from code check m_filling.
void TablespaceDesign_oracle::buildFilesPage(KRVTabView *pages)
{
    // The blank first entry lets a size stand without a unit.
    const QStringList units = QStringList{QString()} + TablespaceSizeUnits(serverVersion());
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("dataFilesPage"));
    auto *outer = new QVBoxLayout(page);
    m_fileTable = new QTableWidget(0, 4, page);
    m_fileTable->setObjectName(QStringLiteral("fileTableView"));
    QFont small = m_fileTable->font();
    // Scales the font in proportion: 13 points become 11.
    small.setPointSizeF(small.pointSizeF() * 11 / 13);
    m_fileTable->setFont(small);
    m_fileTable->horizontalHeader()->setFont(small);
    m_fileTable->setHorizontalHeaderLabels(
        {Localized(QStringLiteral("name")), Localized(QStringLiteral("size")),
         Localized(QStringLiteral("unit")), Localized(QStringLiteral("reuse"))});
    for (const auto &[column, width] : {std::pair{0, 200}, {1, 150}, {2, 40}, {3, 25}})
        SetColumnWidthShowingTitle(m_fileTable->horizontalHeader(), column, width);
    m_fileTable->verticalHeader()->setDefaultSectionSize(20);
    // The unit is typed or chosen from the size units the server knows.
    auto *unitCell = new IndexGridCellDelegate(m_fileTable);
    // The units are copied into the function when the page is built, so the list does not follow a
    // later change of server version.
    unitCell->itemsFor = [units = TablespaceSizeUnits(serverVersion())](const QString &, int) {
        return units;
    };
    m_fileTable->setItemDelegateForColumn(kColumnUnit, unitCell);
    m_fileTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    outer->addWidget(m_fileTable, 1);
    auto *buttons = new QHBoxLayout;
    m_addFile = new QPushButton(Localized(QStringLiteral("add")), page);
    m_addFile->setObjectName(QStringLiteral("addFileButton"));
    m_deleteFile = new QPushButton(Localized(QStringLiteral("remove")), page);
    m_deleteFile->setObjectName(QStringLiteral("deleteFileButton"));
    buttons->addWidget(m_addFile);
    buttons->addWidget(m_deleteFile);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    auto *details = new QFormLayout;
    details->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_path = new QLineEdit(page);
    m_path->setObjectName(QStringLiteral("pathTextField"));
    m_path->setMinimumWidth(420);
    details->addRow(QStringLiteral("%1:").arg(Localized(QStringLiteral("path"))), m_path);
    m_autoextend = new QComboBox(page);
    m_autoextend->setObjectName(QStringLiteral("autoextendPopupButton"));
    m_autoextend->addItems({QString(), QStringLiteral("ON"), QStringLiteral("OFF")});
    details->addRow(QStringLiteral("%1:").arg(Localized(QStringLiteral("autoextend"))), m_autoextend);
    const auto addSizeRow = [&](const char *key, const char *field, const char *unit, QLineEdit **edit,
                                QComboBox **unitBox) {
        details->addRow(QStringLiteral("%1:").arg(Localized(QString::fromLatin1(key))),
                        sizeRow(page, field, unit, units, edit, unitBox));
    };
    addSizeRow("nextsize", "nextSizeTextField", "nextSizeComboBox", &m_nextSize, &m_nextUnit);
    addSizeRow("maxsize", "maxSizeTextField", "maxSizeComboBox", &m_maxSize, &m_maxUnit);
    m_unlimited = new QCheckBox(Localized(QStringLiteral("unlimited")), page);
    m_unlimited->setObjectName(QStringLiteral("unlimitedMaxButton"));
    details->addRow(QString(), m_unlimited);
    outer->addLayout(details);

    connect(m_addFile, &QPushButton::clicked, this, [this] { AddFile(); });
    connect(m_deleteFile, &QPushButton::clicked, this, [this] { DeleteFile(); });
    connect(m_fileTable, &QTableWidget::cellChanged, this, &TablespaceDesign_oracle::fileCellChanged);
    connect(m_fileTable, &QTableWidget::itemSelectionChanged, this, [this] {
        // Rows selected by code while m_filling is on must not start the name check below.
        if (m_filling)
            return;
        // Leaving a file without a name brings the user back to it. The result is not needed:
        // SetupFilePage reads the selection anew and shows whichever row is selected by then.
        FileChecking(selectedFileRow());
        SetupFilePage();
    });
    // textEdited comes for typing only, not for setText. The unit boxes' currentTextChanged comes
    // for both, so fileDetailChanged needs its m_filling check.
    for (QLineEdit *edit : {m_path, m_nextSize, m_maxSize})
        connect(edit, &QLineEdit::textEdited, this, [this] { fileDetailChanged(); });
    for (QComboBox *box : {m_nextUnit, m_maxUnit})
        connect(box, &QComboBox::currentTextChanged, this, [this] { fileDetailChanged(); });
    // activated and clicked come from the user alone, so filling the page does not trigger them.
    connect(m_autoextend, &QComboBox::activated, this, [this] { autoextendChanged(); });
    connect(m_unlimited, &QCheckBox::clicked, this, [this] { fileDetailChanged(); });
    pages->addTabViewItem(page, Localized(QStringLiteral("datafiles")));
}

void TablespaceDesign_oracle::SetupFilePath()
{
    // Emptied before the job starts, so until a folder arrives a new file gets an empty path.
    m_filePath = QString();
    // The folder of the SYSTEM tablespace's file, where a new file goes by default.
    runJob<QString>(
        [](SQLConnectionBase &connection) {
            RowReader reader(connection.queryString(
                QStringLiteral("SELECT FILE_NAME FROM DBA_DATA_FILES WHERE TABLESPACE_NAME LIKE 'SYSTEM'")));
            // No file read (none, a failed or cut read): no default folder.
            QVariantList row;
            if (!reader.next(&row) || row.isEmpty())
                return QString();
            return TAdmDataFile::splitFileName(row.first().toString()).first;
        },
        [this](QString path) { m_filePath = path; });
}

// Puts an open cell editor's text into the file list. AddFile and DeleteFile call it first,
// because they read the list and rebuild the grid.
void TablespaceDesign_oracle::endEditing()
{
    if (!m_fileTable || !m_fileTable->currentIndex().isValid())
        return;
    // Moving the current cell away commits the open editor; the selection stays as it is.
    QItemSelectionModel *selection = m_fileTable->selectionModel();
    const QModelIndex current = selection->currentIndex();
    // NoUpdate leaves the selection untouched, so the selection handler and its name check do not
    // run.
    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

// Gives the top row of the first selected range, or -1 without one; with several rows selected the
// details still show a single file.
int TablespaceDesign_oracle::selectedFileRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = m_fileTable->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

// Rebuilds the grid so that row i shows m_fileList[i], the match every handler here relies on. The
// old rows go first, and their selection with them, so callers select again or refresh the
// details.
void TablespaceDesign_oracle::reloadFileTable()
{
    m_filling = true;
    m_fileTable->setRowCount(0);
    m_fileTable->setRowCount(static_cast<int>(m_fileList.size()));
    for (int row = 0; row < m_fileList.size(); ++row) {
        const TAdmDataFile &file = *m_fileList[row];
        m_fileTable->setItem(row, kColumnName, new QTableWidgetItem(file.name()));
        m_fileTable->setItem(row, kColumnSize, new QTableWidgetItem(QString::number(file.size())));
        m_fileTable->setItem(row, kColumnUnit, new QTableWidgetItem(file.sizeUnit()));
        auto *reuse = new QTableWidgetItem;
        // The flags leave out editing, so the cell can be checked but takes no text.
        reuse->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        reuse->setCheckState(file.reuse() ? Qt::Checked : Qt::Unchecked);
        m_fileTable->setItem(row, kColumnReuse, reuse);
    }
    m_filling = false;
}

void TablespaceDesign_oracle::fileCellChanged(int row, int column)
{
    // The row is checked against the list as well, since it is used directly as an index.
    if (m_filling || row < 0 || row >= m_fileList.size())
        return;
    TAdmDataFile &file = *m_fileList[row];
    QTableWidgetItem *item = m_fileTable->item(row, column);
    const QString text = item ? item->text() : QString();
    switch (column) {
    case kColumnName:
        file.setName(text);
        break;
    case kColumnSize:
        file.setSize(TAdmTablespace_oracle::leadingInteger(text));
        // The cell shows what is stored and saved: "12abc" reads 12.
        if (item) {
            // Writing the text back raises cellChanged again; the flag makes that inner call
            // return at once.
            m_filling = true;
            item->setText(QString::number(file.size()));
            m_filling = false;
        }
        break;
    case kColumnUnit:
        file.setSizeUnit(text);
        break;
    case kColumnReuse:
        file.setReuse(item && item->checkState() == Qt::Checked);
        break;
    }
    setModifiedFlag(true);
}

// Shows the selected file in the detail fields, or empties and locks them without one. m_filling
// is on while the unit boxes change, else fileDetailChanged would write half-filled fields back
// into the file.
void TablespaceDesign_oracle::SetupFilePage()
{
    const int row = selectedFileRow();
    m_filling = true;
    if (row < 0 || row >= m_fileList.size()) {
        for (QLineEdit *edit : {m_path, m_nextSize, m_maxSize}) {
            edit->clear();
            edit->setEnabled(false);
        }
        for (QComboBox *box : {m_nextUnit, m_maxUnit}) {
            box->setCurrentText(QString());
            box->setEnabled(false);
        }
        m_autoextend->setEnabled(false);
        m_unlimited->setEnabled(false);
        m_unlimited->setChecked(false);
        // This early way out has to release the flag too, or later edits would be ignored.
        m_filling = false;
        return;
    }
    const TAdmDataFile &file = *m_fileList[row];
    m_path->setText(file.path());
    m_path->setEnabled(true);
    m_nextSize->setText(QString::number(file.nextSize()));
    m_nextUnit->setCurrentText(file.nextSizeUnit());
    m_maxSize->setText(QString::number(file.maxSize()));
    m_maxUnit->setCurrentText(file.maxSizeUnit());
    m_autoextend->setEnabled(true);
    // The stored value equals the index in the box: 0 blank, 1 ON, 2 OFF; any other value shows as
    // blank.
    m_autoextend->setCurrentIndex(file.autoextend() == 2 ? 2 : file.autoextend() == 1 ? 1 : 0);
    m_unlimited->setChecked(file.unlimitedMax());
    const DataFileDetailStates s = DataFileDetailStatesFor(file.autoextend(), file.unlimitedMax());
    // The list's type is spelled out because a line edit and a combo box pointer have no common
    // type to deduce.
    for (QWidget *w : std::initializer_list<QWidget *>{m_nextSize, m_nextUnit})
        w->setEnabled(s.next);
    m_unlimited->setEnabled(s.unlimited);
    m_maxSize->setEnabled(s.maxSize);
    m_maxUnit->setEnabled(s.maxSize);
    m_filling = false;
}

// Copies all the detail fields to the file, whichever one changed. Autoextend is left to
// autoextendChanged.
void TablespaceDesign_oracle::fileDetailChanged()
{
    if (m_filling)
        return;
    const int row = selectedFileRow();
    if (row < 0 || row >= m_fileList.size())
        return;
    TAdmDataFile &file = *m_fileList[row];
    file.setPath(m_path->text());
    file.setNextSize(TAdmTablespace_oracle::leadingInteger(m_nextSize->text()));
    file.setNextSizeUnit(m_nextUnit->currentText());
    file.setMaxSize(TAdmTablespace_oracle::leadingInteger(m_maxSize->text()));
    file.setMaxSizeUnit(m_maxUnit->currentText());
    file.setUnlimitedMax(m_unlimited->isChecked());
    // Ticking or clearing the unlimited box changes whether a maximum size can be entered, so
    // those two fields are set again.
    const DataFileDetailStates s = DataFileDetailStatesFor(file.autoextend(), file.unlimitedMax());
    m_maxSize->setEnabled(s.maxSize);
    m_maxUnit->setEnabled(s.maxSize);
    setModifiedFlag(true);
}

void TablespaceDesign_oracle::autoextendChanged()
{
    const int row = selectedFileRow();
    if (row < 0 || row >= m_fileList.size())
        return;
    TAdmDataFile &file = *m_fileList[row];
    const int chosen = m_autoextend->currentIndex();
    file.setAutoextend(chosen == 1 ? 1 : chosen == 2 ? 2 : 0);
    // Comes after the new value is stored, since the fields to enable are worked out from the
    // file.
    SetupFilePage();
    setModifiedFlag(true);
}

// Finds the first file without a name, brings it up for editing and returns false. The row given
// as skip may be unnamed: with names "a" and "", skip 1 passes and skip 0 stops at row 1. A skip
// of -1 checks every row.
bool TablespaceDesign_oracle::FileChecking(int skip)
{
    for (int row = 0; row < m_fileList.size(); ++row) {
        if (row == skip || !m_fileList[row]->name().isEmpty())
            continue;
        if (pageTabView() && pageTabView()->currentIndex() != 1 && tabViewSegmentedControl())
            tabViewSegmentedControl()->setCurrentIndex(1);
        showMessage(QStringLiteral("filenamemustbeentered"),
                    Localized(QStringLiteral("filenamemustbeentered")));
        // Without the flag, selecting the row would call this check again from the selection
        // handler. As the handler then does nothing, the details are filled by the call below.
        m_filling = true;
        m_fileTable->selectRow(row);
        m_filling = false;
        SetupFilePage();
        m_fileTable->setCurrentCell(row, kColumnName);
        m_fileTable->editItem(m_fileTable->item(row, kColumnName));
        return false;
    }
    return true;
}

void TablespaceDesign_oracle::AddFile()
{
    // Comes before the check, so a name still open in its editor counts as entered.
    endEditing();
    if (!FileChecking(-1))
        return;
    auto file = TAdmDataFile::GetInstanceByContext(sqlConnection() ? m_tablespace->getSQLContext() : nullptr);
    file->setPath(m_filePath);
    m_fileList << file;
    reloadFileTable();
    const int row = static_cast<int>(m_fileList.size()) - 1;
    // m_filling is off here on purpose of the handler: it skips the new, still unnamed row in its
    // check and fills the details for it.
    m_fileTable->selectRow(row);
    m_fileTable->setCurrentCell(row, kColumnName);
    m_fileTable->editItem(m_fileTable->item(row, kColumnName));
    setModifiedFlag(true);
}

void TablespaceDesign_oracle::DeleteFile()
{
    endEditing();
    QList<int> rows;
    for (const QTableWidgetSelectionRange &range : m_fileTable->selectedRanges())
        for (int row = range.topRow(); row <= range.bottomRow(); ++row)
            rows << row;
    if (rows.isEmpty())
        return;
    // Removes from the highest row down, so the rows still to go keep their index. With rows 1 and
    // 3 of five, going upwards would remove 1 and then the file that had been row 4.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        if (row < m_fileList.size())
            m_fileList.removeAt(row);
    // Clearing the selection must not start the name check, which would ask for names in the
    // middle of a removal.
    m_filling = true;
    m_fileTable->clearSelection();
    m_filling = false;
    reloadFileTable();
    // Nothing is selected after the rebuild, so this empties and locks the detail fields.
    SetupFilePage();
    setModifiedFlag(true);
}
