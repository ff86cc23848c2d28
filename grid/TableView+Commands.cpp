// The table data window's value editor buttons and its import and export commands.

#include "grid/CustomTableView.h"
#include "grid/DatasetFilterManager.h"
#include "grid/Editor.h"
#include "grid/SQLDatasetView.h"
#include "grid/TableView.h"
#include "mainwindow/TransferWizardOpener.h"
#include "model/TAdmMaterializedView.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "ui/controls/PullDownButton.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>

// Brings the pane below the grid to the asked kind, or hides it when that kind already shows, then
// brings flags, bottom-bar button and tool bar into step. Without a grid nothing changes.
void TableView::switchEditor(int kind)
{
    if (!m_datasetView)
        return;
    // The filter wizard leaves the pane to the editor.
    m_filterShouldOn = false;
    if (m_filterButton)
        m_filterButton->setChecked(false);
    // A kind chosen again hides its viewer; another kind takes the pane.
    m_datasetView->editorPane().ToggleEditor(kind);
    // Read back after the toggle, since ToggleEditor() may have hidden the viewer. With kind 1
    // showing, switchEditor(1) leaves this false; switchEditor(2) makes it true.
    m_editorShouldOn = m_datasetView->editorPane().editorState() == kind;
    if (m_editorButton) {
        // The button takes the chosen kind's title even when its viewer has just been hidden; the
        // check mark alone tells whether the pane is open.
        m_editorButton->setText(Localized(EditorKindTitleKey(kind)));
        m_editorButton->setProperty("editorKind", kind);
        m_editorButton->setChecked(m_editorShouldOn);
    }
    SetupToolbar();
}

// The menu belongs to the given parent and goes with it. Each entry calls its own method of this
// window.
QMenu *TableView::editorMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->addAction(Localized("text"), this, &TableView::ToggleTextEditor)
        ->setObjectName("ToggleTextEditor:");
    menu->addAction(Localized("hex"), this, &TableView::HexEditor)->setObjectName("HexEditor:");
    menu->addAction(Localized("image"), this, &TableView::Binary)->setObjectName("Binary:");
    return menu;
}

void TableView::setupEditorButtonForBottomBar()
{
    if (!m_editorButton)
        return;
    const int kind = m_datasetView ? m_datasetView->editorPane().editorState() : -1;
    // Kinds 0, 2 and 3 stay as they are and anything else falls back to 1, so the -1 of a missing
    // grid gives the button kind 1.
    const int shown = kind == 0 || kind == 2 || kind == 3 ? kind : 1;
    m_editorButton->setChecked(m_editorShouldOn);
    m_editorButton->setText(Localized(EditorKindTitleKey(shown)));
    m_editorButton->setProperty("editorKind", shown);
}

// The editor button of the bottom bar and of the tool bar: a click runs its kind, a hold, a drag out of
// it or a right click opens the menu of kinds.
PullDownButton *TableView::newEditorButton(const QString &name, QWidget *parent)
{
    auto *button = new PullDownButton(parent);
    button->setObjectName(name);
    button->setPullDownEnabled(true);
    button->setUsedInToolbar(true);
    button->setCheckable(true);
    // Parented to the button, so each editor button owns its menu. The click is not connected
    // here; setupEditorButton() does that for the button it makes.
    button->setPullDownMenu(editorMenu(button));
    return button;
}

QToolButton *TableView::setupEditorButton()
{
    PullDownButton *button = newEditorButton(QStringLiteral("editorButton"));
    button->setChecked(m_editorShouldOn);
    button->setMinimumSize(48, 30);
    const int kind = m_datasetView ? m_datasetView->editorPane().editorState() : -1;
    const int shown = kind == 0 || kind == 2 ? kind : 1;
    button->setText(Localized(EditorKindTitleKey(kind)));
    // The kind is captured by value: a click runs the kind worked out when this button was made,
    // not one read at the click.
    connect(button, &QToolButton::clicked, this, [this, shown] { switchEditor(shown); });
    m_toolbarEditorButton = button;
    return button;
}

// Tells the user that no window can be opened for the command. open() does not block, so the
// caller goes on while the sheet is still up.
void TableView::showWindowNotAvailable()
{
    auto *box = NewSheet(QMessageBox::Information, Localized("error"), Localized("windownotavailable"),
                         QString(), QMessageBox::Ok, window()->sheetParent());
    box->setObjectName(QStringLiteral("windowNotAvailable"));
    box->open();
}

void TableView::Import()
{
    // Views take no import, which is why buildMenus() leaves the item out for them; the test here
    // also covers a direct call.
    if (!validateImportAndExport() || !m_datasetView || isViewObject())
        return;
    m_datasetView->popUpWarningMessageForCommitChanges();
    TransferWizardRequest request;
    request.database = holder();
    // For an object that is not a table the list stays empty, and the wizard gets just the holder
    // as its database.
    if (auto table = std::dynamic_pointer_cast<TAdmTable>(m_table))
        request.referenceTables = {table};
    if (!HasTransferWizardOpener()) {
        showWindowNotAvailable();
        return;
    }
    OpenTransferWizard(request);
}

void TableView::Export()
{
    if (!validateImportAndExport() || !m_datasetView)
        return;
    // The combo box in askExportAmount() starts at index 0 without a signal, so an index left from
    // an earlier export would be used if the user accepted the first choice untouched.
    m_exportAmountOfData = 0;
    m_datasetView->popUpWarningMessageForCommitChanges();
    // Filter and selection are read before the page count is asked for and captured by value: the
    // choices offered match the grid as it was when the command was given.
    const bool filtered =
        m_datasetView->filterManager() && !m_datasetView->filterManager()->GetWhereString().isEmpty();
    const bool selected = m_datasetView->dbgrid() && !m_datasetView->dbgrid()->selectedRowIndexes().isEmpty();
    // The count runs on the connection's worker; a failed one is told once and nothing opens.
    m_datasetView->pager().withPageCount([this, filtered, selected](int64_t pages) {
        // One page counts as no paging: a count of 1 passes false, a count of 2 passes true.
        askExportAmount(ExportAmountChoices(pages > 1, filtered, selected));
    });
}

void TableView::askExportAmount(const QStringList &choices)
{
    // With nothing to choose between, the box is skipped and all the data is exported.
    if (choices.isEmpty()) {
        exportWithAmount(QStringLiteral("alldata"));
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, Localized("exportoption"),
                    QStringLiteral("%1:").arg(Localized("choosedatatoexport")), QMessageBox::NoButton,
                    window()->sheetParent());
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(QStringLiteral("exportAmount"));
    QPushButton *ok = box.addButton(Localized("ok"), QMessageBox::AcceptRole);
    box.addButton(Localized("cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    auto *amount = new QComboBox(&box);
    amount->setObjectName(QStringLiteral("exportAmountPopUp"));
    // Items go in in the order of the choices, so the combo box index is also the index into that
    // list: picking the third item stores 2, and choices.value(2) gives its key below.
    for (const QString &choice : choices)
        amount->addItem(Localized(choice), choice);
    connect(amount, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_exportAmountOfData = index; });
    // The pop-up goes in the buttons' row and they move one row down: the choice reads before the answer.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    auto *buttons = box.findChild<QDialogButtonBox *>();
    if (grid && buttons && grid->indexOf(buttons) >= 0) {
        // The combo box takes the buttons' cell and full width. With buttons at row 2 spanning 3
        // columns, it goes to row 2 across 3 columns and the buttons to row 3. They are removed
        // first so that the layout does not hold them twice.
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(grid->indexOf(buttons), &row, &column, &rows, &columns);
        grid->removeWidget(buttons);
        grid->addWidget(amount, row, column, 1, columns);
        grid->addWidget(buttons, row + 1, column, rows, columns);
    } else if (grid) {
        // When the button box is not directly in the grid, the combo box goes below the last row
        // across the full width.
        grid->addWidget(amount, grid->rowCount(), 0, 1, grid->columnCount());
    }
    RunModal(&box);
    // Any end other than OK exports nothing.
    if (box.clickedButton() != ok)
        return;
    // An index outside the list falls back to all data.
    exportWithAmount(choices.value(m_exportAmountOfData, QStringLiteral("alldata")));
}

bool TableView::exportWithAmount(const QString &choice)
{
    TransferWizardRequest request;
    request.exporting = true;
    request.object = m_table;
    // The materialized view is tested first because isViewObject() holds for it too; the other
    // order would give it 4 instead of 56.
    request.entityType =
        std::dynamic_pointer_cast<TAdmMaterializedView>(m_table) ? 56 : (isViewObject() ? 4 : 1);
    request.database = holder();
    request.server = request.database ? request.database->sharedServer() : nullptr;
    // "alldata" leaves the grid out of the request. Any other choice passes the grid as the
    // source, and "dataofselectedrows" also sets selectedRowsOnly. The pointer is borrowed; this
    // window keeps ownership of the grid.
    if (choice != QLatin1String("alldata"))
        request.sourceGrid = m_datasetView.get();
    request.selectedRowsOnly = choice == QLatin1String("dataofselectedrows");
    if (!HasTransferWizardOpener()) {
        showWindowNotAvailable();
        return false;
    }
    return OpenTransferWizard(request);
}
