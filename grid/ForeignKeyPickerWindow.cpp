/*
 * Runs the pop-up in which a user picks a referenced row for a foreign-key cell of the target
 * grid. loadKeySettings sets the key and its table, showControl places the window and starts the
 * first listing, refresh sends the statement, and setupSQLDatasetView puts the result into a
 * second, inner grid. A choice is copied into the target grid by chooseRow. While the window is
 * open the target grid is told so through setControlWindowOpened, and each way of closing has to
 * take that back. The target and the listing may both be absent, so most steps check for them.
 */
#include "grid/ForeignKeyPickerWindow.h"

#include "grid/CustomTableView.h"
#include "grid/DatetimePicker.h"
#include "grid/GridTypes.h"
#include "grid/SQLDataset.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"

#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/PreferenceDefaults.h"
#include "mainwindow/MainWindowServices+Menus.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSizeGrip>
#include <QVBoxLayout>

// Builds the window once and leaves it hidden; showControl shows it. Without a connection from the
// target there is neither executer nor inner grid, and the methods that list, sort or search then
// do nothing.
RecordValueSelectionController::RecordValueSelectionController(SQLDatasetView *target) : m_datasetView(target)
{
    m_panel = new PopUpWindow;
    m_panel->setAttribute(Qt::WA_DeleteOnClose, false); // it opens again for the next pick
    m_panel->setObjectName(QStringLiteral("RecordValueSelectionController"));
    m_panel->setMinimumSize(200, 100);
    // Through this filter eventFilter sees the panel being activated, deactivated and hidden.
    m_panel->installEventFilter(this);
    m_panel->resize(200, 250);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(3);
    m_titleLabel = new QLabel(m_panel);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setWordWrap(true);
    layout->addWidget(m_titleLabel);
    auto *filterRow = new QHBoxLayout;
    m_txtFilterPattern = new QLineEdit(m_panel);
    m_btnFilter = new QPushButton(Localized(QStringLiteral("filter")), m_panel);
    filterRow->addWidget(m_txtFilterPattern, 1);
    filterRow->addWidget(m_btnFilter);
    layout->addLayout(filterRow);
    m_contentView = new QWidget(m_panel);
    (new QVBoxLayout(m_contentView))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_contentView, 1);
    m_statusLabel = new QLabel(m_panel);
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setStyleSheet(QStringLiteral("color: #a0a0a0"));
    layout->addWidget(m_statusLabel);
    auto *bottom = new QHBoxLayout;
    m_btnOption = new QPushButton(QString(QChar(0x2699)), m_panel);
    m_btnOption->setToolTip(Localized(QStringLiteral("showhidecolumns")));
    m_btnOption->setAutoDefault(false);
    m_btnOption->setCheckable(true);
    bottom->addWidget(m_btnOption);
    bottom->addStretch(1);
    m_btnCancel = new QPushButton(Localized(QStringLiteral("cancel")), m_panel);
    m_btnOk = new QPushButton(Localized(QStringLiteral("ok")), m_panel);
    m_btnOk->setAutoDefault(false);
    m_btnCancel->setAutoDefault(false);
    bottom->addWidget(m_btnCancel);
    bottom->addWidget(m_btnOk);
    bottom->addWidget(new QSizeGrip(m_panel), 0, Qt::AlignBottom | Qt::AlignRight);
    layout->addLayout(bottom);
    connect(m_btnOk, &QPushButton::clicked, this, [this] { chooseSelectedRow(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { abortChoice(); });
    connect(m_btnOption, &QPushButton::clicked, this, [this] { configSettings(); });
    buildExtraEditMenu();
    // Return in the filter field filters; leaving the field does not.
    m_txtFilterPattern->installEventFilter(this); // Return filters there, and chooses nothing
    connect(m_btnFilter, &QPushButton::clicked, this, [this] { applyFilter(); });

    // The dataset's connection is preferred; the executer's serves a target that has no dataset.
    SQLConnection *connection = target && target->dataset()       ? target->dataset()->connection()
                                : target && target->sqlExecuter() ? target->sqlExecuter()->connection()
                                                                  : nullptr;
    // The schema is the component before the last of the target's table path, HR for HR.EMPLOYEES.
    const QString schema = target && target->sqlExecuter()
                               ? target->sqlExecuter()->tablePath().pathComponentAtIndex(-2)
                               : QString();
    if (connection)
        m_sqlExecuterForListing = SQLExecuter::GetInstanceByContext(connection, schema, this);
    // The inner grid is made only with an executer, so wherever m_datasetViewForListing is set the
    // executer is set too. setupSQLDatasetView relies on this.
    if (m_sqlExecuterForListing) {
        m_datasetViewForListing = SQLDatasetView::GetInstanceWithoutDatasetByContext(
            m_sqlExecuterForListing->connection(), kResultViewForeignKeyPicker);
        m_datasetViewForListing->setSQLExecuter(m_sqlExecuterForListing);
        m_datasetViewForListing->setCallbackView(this);
        if (QWidget *listing = m_datasetViewForListing->contentView())
            m_contentView->layout()->addWidget(listing);
    }

    const QVariantMap preferences = GetPreferencesDictionary();
    m_fLimit = PreferenceFlag(preferences, "fLimitForeignKeyEditorRecords");
    const int rows = int(PreferenceNumber(preferences, "numOfFkey"));
    // 0 stands for no limit, as in PickerListingQuery. With the limit switched on, a stored number
    // of 0 or less is replaced by the preset one, so it cannot turn into an unlimited listing.
    m_rpp = m_fLimit ? (rows > 0 ? rows : int(PreferenceNumberAbsent("numOfFkey"))) : 0;
    m_statusLabel->setText(m_fLimit ? Localized(QStringLiteral("showingfirstnrecords")).arg(m_rpp)
                                    : Localized(QStringLiteral("showingallrecords")));
    // Called before any query has run, so that the column list delegate and the browse state are
    // in place from the start; applyFilter refuses to work in any other state.
    setupSQLDatasetView();
}

// Both callbacks are cleared first, so that neither object can call back into a controller being
// destroyed. The listing view goes before the panel because its widget is a child of the panel's
// content view: deleting the panel first would delete that widget under a listing view still in
// use.
RecordValueSelectionController::~RecordValueSelectionController()
{
    if (m_sqlExecuterForListing)
        m_sqlExecuterForListing->setCallbackView(nullptr);
    if (m_datasetViewForListing)
        m_datasetViewForListing->setCallbackView(nullptr);
    m_datasetViewForListing.reset();
    delete m_panel;
}

// Sets up the key without querying. Only the first table is listed, and with no qualified path in
// the settings the executer keeps the table it had.
void RecordValueSelectionController::loadKeySettings(const QVariantMap &settings)
{
    m_key = PickerKeyFromSettings(settings);
    m_titleLabel->setText(PickerTitle(m_key));
    if (m_sqlExecuterForListing && !m_key.allReferedTables.isEmpty())
        m_sqlExecuterForListing->setTablePath(m_key.allReferedTables.first());
}

// Reads the filter field as it stands at the call, so a sort click or Refresh also applies text
// that was typed but not yet submitted.
QString RecordValueSelectionController::listingQuery() const
{
    if (!m_sqlExecuterForListing)
        return QString();
    return PickerListingQuery(m_sqlExecuterForListing->tablePath(), m_key.readableFields,
                              m_txtFilterPattern->text(), m_orderField, m_orderDescending, rowLimit(),
                              m_sqlExecuterForListing->connection());
}

void RecordValueSelectionController::refresh()
{
    if (!m_sqlExecuterForListing)
        return;
    // Stays off while the query runs; setupSQLDatasetView switches it on again, so a listing must
    // end there, even a failed one.
    m_btnFilter->setEnabled(false);
    m_sqlExecuterForListing->setQueryString(listingQuery());
    m_sqlExecuterForListing->OpenQueryThread();
}

// Filters only while the inner grid is browsing, the state setupSQLDatasetView leaves it in;
// otherwise it beeps and keeps the typed text.
void RecordValueSelectionController::applyFilter()
{
    if (!m_datasetViewForListing || m_datasetViewForListing->state() != kGridBrowse) {
        QApplication::beep();
        return;
    }
    refresh();
}

void RecordValueSelectionController::ShowAll()
{
    // Set before refresh(), which builds the statement at once.
    m_isShowFullListing = true;
    refresh();
    m_statusLabel->setText(Localized(QStringLiteral("showingallrecords")));
}

void RecordValueSelectionController::sortByColumn(int shownColumn)
{
    if (!m_datasetViewForListing)
        return;
    // A position without a column, or a column without a field, has no name to order by and is
    // ignored.
    const CustomTableColumn *column = m_datasetViewForListing->tableColumnAt(shownColumn);
    if (!column || !column->field)
        return;
    const NonFlattenPath field({column->field->name()});
    // Must come before m_orderField is replaced, as it compares with the previous column. Clicking
    // NAME three times gives ascending, descending, ascending; a click on another column starts
    // ascending again. With the two lines swapped, the first click on a column would already count
    // as a repeat.
    m_orderDescending = m_orderField == field && !m_orderDescending;
    m_orderField = field;
    refresh();
}

// Brings the inner grid in line with the executer's results: from the constructor with nothing
// listed yet, and after a listing. Steps that must happen once are guarded by flags, since this
// runs again for every new listing.
void RecordValueSelectionController::setupSQLDatasetView()
{
    SQLDatasetView *grid = m_datasetViewForListing.get();
    if (!grid)
        return;
    // The column list decides the columns shown from the first listing on.
    if (!m_columnListTaken) {
        m_columnListTaken = true;
        grid->constructShowHideColumnsController()->setDelegate(this);
    }
    // Exactly one result set is shown. None, as before the first listing, or several leave the
    // grid without a dataset.
    if (m_sqlExecuterForListing->resultSets().size() == 1) {
        grid->setSQLDataset(m_sqlExecuterForListing->resultSets().first());
        grid->DrawDBGrid();
    } else {
        grid->setSQLDataset(nullptr);
    }
    grid->setupView();
    grid->UpdateState(kGridBrowse);
    grid->showControls(true);
    m_btnFilter->setEnabled(true);
    // A listing the server refused or cut is told over the picker, never shown as an empty list.
    if (const QString error = m_sqlExecuterForListing->lastErrorMessage(); !error.isEmpty())
        grid->showQueryError(error);

    // Done once, when the table widget first exists. Connecting again for each listing would run
    // sortByColumn twice per click, and the second call would reverse the order the first had set.
    if (!m_headerConnected && grid->dbgrid()) {
        m_headerConnected = true;
        grid->dbgrid()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(grid->dbgrid()->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int section) { sortByColumn(section); });
        connect(grid->dbgrid(), &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex &index) { chooseRow(index.row()); });
        // Return chooses and Escape gives up, where the grid would save or cancel a row.
        grid->dbgrid()->installEventFilter(this);
        grid->dbgrid()->setTableMenu([this](const QModelIndex &) { return listingMenu(); });
    }
}

// Opens the picker at a cell of the target grid. The rows, filter and order of an earlier opening
// are kept; a query runs only while there is no result set, so the first opening lists and later
// ones show at once.
void RecordValueSelectionController::showControl(int shownColumn, int64_t row)
{
    if (!m_datasetView || !m_panel)
        return;
    // Said before anything is shown, so the target grid already knows of the picker when the focus
    // leaves it.
    m_datasetView->setControlWindowOpened(true);
    QWidget *anchorView = nullptr;
    const QRect cell = m_datasetView->pickers().pickerCellRect(shownColumn, row, &anchorView);
    // A child window above the target grid's window.
    if (anchorView && m_panel->parentWidget() != anchorView->window())
        m_panel->setParent(anchorView->window(), m_panel->windowFlags());
    m_panel->setDelegate(this);
    const QPoint anchor = PickerAnchorUnder(anchorView, cell);
    const QScreen *screen = anchorView ? anchorView->screen() : nullptr;
    // With a screen known, the position is fitted to its available area using the size with the
    // frame; without an anchor view the raw anchor point is used.
    m_panel->move(
        screen ? PickerWindowTopLeft(anchor, m_panel->frameGeometry().size(), screen->availableGeometry())
               : anchor);
    if (m_datasetViewForListing) {
        // The inner grid follows the target's present display choices, which may have changed
        // since the last opening; cells already loaded are refreshed to match.
        m_datasetViewForListing->setShowTextInGrid(m_datasetView->showTextInGrid());
        m_datasetViewForListing->setShowImageInGrid(m_datasetView->showImageInGrid());
        if (m_datasetViewForListing->tableModel())
            m_datasetViewForListing->tableModel()->refreshValues();
    }
    // The keyboard then goes to the inner grid, where eventFilter handles Return and Escape.
    bringToFront();
    if (m_datasetViewForListing && m_datasetViewForListing->dbgrid())
        m_datasetViewForListing->dbgrid()->setFocus();
    if (m_sqlExecuterForListing && m_sqlExecuterForListing->resultSets().isEmpty())
        refresh();
}

// show() comes first, since activating a window has an effect only when it is visible.
void RecordValueSelectionController::bringToFront()
{
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

void RecordValueSelectionController::buildExtraEditMenu()
{
    // It has no parent widget, so the unique_ptr alone owns it and the main menu is lent a plain
    // pointer.
    m_extraeditmenu = std::make_unique<QMenu>(); // the main Edit menu gives the title
    const auto item = [this](const QString &title, const char *action,
                             void (RecordValueSelectionController::*run)()) {
        QAction *a = m_extraeditmenu->addAction(title);
        a->setObjectName(QLatin1String(action));
        connect(a, &QAction::triggered, this, run);
    };
    item(Localized(QStringLiteral("find")) + QChar(0x2026), "Find:", &RecordValueSelectionController::Find);
    item(Localized(QStringLiteral("findnext")), "FindNext:", &RecordValueSelectionController::FindNext);
}

void RecordValueSelectionController::installExtraEditMenu(bool install)
{
    MainWindowMenuServices *owner = MainWindowMenuServices::shared();
    if (!owner)
        return;
    if (install)
        owner->SetupExtraEditMenu(m_extraeditmenu.get());
    else
        owner->refreshMainMenu(); // the Edit menu of the main window's current tab again
}

// A click on the checkable button flips it by itself, so its state is set from the column list
// afterwards. Without a column controller it goes back to unchecked.
void RecordValueSelectionController::configSettings()
{
    ShowHideColumnsController *columns =
        m_datasetViewForListing ? m_datasetViewForListing->showHideColumnsController() : nullptr;
    if (columns)
        columns->toggleShowHideColumns();
    m_btnOption->setChecked(columns && columns->isShowControl());
}

// Matches by column name alone and answers in the order of the grid's fields, each name once: with
// HR.DEPARTMENTS.NAME readable and the fields ID, NAME, the result is NAME. No match gives an
// empty list, not an empty optional.
std::optional<QStringList>
RecordValueSelectionController::defaultShowFieldsForShowHideColumnsController(ShowHideColumnsController *,
                                                                              const QStringList &fields)
{
    QStringList shown;
    for (const QString &name : fields)
        for (const NonFlattenPath &readable : std::as_const(m_key.readableFields))
            if (readable.lastPathComponent() == name && !shown.contains(name))
                shown.append(name);
    return shown;
}

// The shown columns are also the searched ones, so the next listing filters on the new choice;
// none is started here.
void RecordValueSelectionController::ShowHideColumnsControllerSelectionDidChange(
    ShowHideColumnsController *controller)
{
    if (!m_sqlExecuterForListing)
        return;
    QList<NonFlattenPath> readable;
    for (const QString &name : controller->getShownColumns())
        readable.append(NonFlattenPath({name}));
    // The bare names need their table in front: NAME becomes HR.DEPARTMENTS.NAME.
    // PickerKeyFromSettings would drop a one-component path when the settings are read back.
    ConcatTableToFields(m_sqlExecuterForListing->tablePath(), readable);
    m_key.readableFields = readable;
    if (m_datasetView)
        m_datasetView->signalForeignKeySettingsChanged(this);
}

bool RecordValueSelectionController::windowShouldCloseOnReturnKey(PopUpWindow *)
{
    chooseSelectedRow();
    return false; // the choice closed the window
}

// The pop-up stays when it loses the keyboard to a find prompt, during which m_fCouldClose is
// false, or to an alert of its own.
bool RecordValueSelectionController::windowShouldCloseOnResignKey(PopUpWindow *)
{
    return m_fCouldClose && !openAlert();
}

void RecordValueSelectionController::windowWillClose(PopUpWindow *)
{
    installExtraEditMenu(false);
    if (m_datasetView)
        m_datasetView->setControlWindowOpened(false);
}

// Searches all descendants of the panel and skips hidden boxes, so one that was answered but not
// yet deleted does not hold the window open.
QMessageBox *RecordValueSelectionController::openAlert() const
{
    for (QMessageBox *alert : m_panel ? m_panel->findChildren<QMessageBox *>() : QList<QMessageBox *>())
        if (alert->isVisible())
            return alert;
    return nullptr;
}

// Without a listing the row is -1, which chooseRow treats as no choice: the window closes and the
// target grid is left as it was.
void RecordValueSelectionController::chooseSelectedRow()
{
    chooseRow(m_datasetViewForListing ? m_datasetViewForListing->selectedRow() : -1);
}

void RecordValueSelectionController::chooseRow(int64_t row)
{
    QVariantMap byColumn;
    if (row >= 0 && m_datasetView && m_datasetViewForListing) {
        const QVariantMap values = m_datasetViewForListing->getRowAtIndex(row);
        // Native name and lookup field are paired by index. With DEPT_ID paired to
        // HR.DEPARTMENTS.DEPARTMENT_ID and 50 in the row's DEPARTMENT_ID, byColumn gets DEPT_ID =
        // 50.
        for (qsizetype i = 0; i < m_key.nativeFieldNames.size(); ++i) {
            const NonFlattenPath referenced = m_key.lookupFields.value(i);
            QVariant value = values.value(referenced.lastPathComponent());
            // The row may hold the column under its table name instead, so
            // DEPARTMENTS.DEPARTMENT_ID is tried next. If that fails too, the invalid value is
            // still inserted under the native name.
            if (!value.isValid() && referenced.numComponents() >= 2)
                value = values.value(QStringLiteral("%1.%2").arg(referenced.pathComponentAtIndex(-2),
                                                                 referenced.lastPathComponent()));
            byColumn.insert(m_key.nativeFieldNames[i], value);
        }
    }
    // Closed first: the grid takes up editing its cell again only without a picker open.
    abortChoice();
    if (!byColumn.isEmpty() && m_datasetView)
        m_datasetView->pickers().setForeignKeyValues(byColumn);
}

// Also the closing step of a successful choice. The flag is lifted directly because eventFilter
// does so only when a Hide event arrives and m_fCouldClose is true, which is not the case during a
// find or when the panel was already hidden.
void RecordValueSelectionController::abortChoice()
{
    if (m_panel)
        m_panel->hide();
    if (m_datasetView)
        m_datasetView->setControlWindowOpened(false);
}

QMenu *RecordValueSelectionController::listingMenu()
{
    // A new menu for each call; being a child of the inner table, it is deleted with that table at
    // the latest.
    auto *menu = new QMenu(m_datasetViewForListing ? m_datasetViewForListing->dbgrid() : nullptr);
    const auto item = [this, menu](const QString &title, const char *action,
                                   void (RecordValueSelectionController::*run)()) {
        QAction *a = menu->addAction(title);
        a->setObjectName(QLatin1String(action));
        connect(a, &QAction::triggered, this, run);
    };
    item(Localized(QStringLiteral("showall")), "ShowAll:", &RecordValueSelectionController::ShowAll);
    menu->addSeparator();
    item(Localized(QStringLiteral("find")) + QChar(0x2026), "Find:", &RecordValueSelectionController::Find);
    item(Localized(QStringLiteral("findnext")), "FindNext:", &RecordValueSelectionController::FindNext);
    menu->addSeparator();
    item(Localized(QStringLiteral("refresh")), "refresh", &RecordValueSelectionController::refresh);
    return menu;
}

void RecordValueSelectionController::Find()
{
    findInListing(true);
}

void RecordValueSelectionController::FindNext()
{
    findInListing(false);
}

void RecordValueSelectionController::findInListing(bool ask)
{
    if (!m_datasetViewForListing)
        return;
    // Remembered before the prompt, so that a search never opens a picker that was not showing.
    const bool shown = m_panel && m_panel->isVisible();
    // The prompt takes the keyboard from the panel. While this is false, neither that loss nor a
    // Hide event counts as the end of the pick, and the target grid is still told that a picker is
    // open.
    m_fCouldClose = false;
    m_datasetViewForListing->finder().FindPrompt(nullptr, ask);
    // The prompt may have taken the pop-up down: the pick goes on where it was, under the find's
    // alert when it answered one.
    if (shown && m_panel) {
        // The panel is raised before the alert; the other way round it would cover the alert it is
        // waiting for.
        bringToFront();
        if (QMessageBox *alert = openAlert()) {
            alert->raise();
            alert->activateWindow();
            // Once the alert is answered the panel gets the keyboard back, unless it was closed in
            // the meantime. Using this as context drops the connection when the controller is
            // destroyed.
            connect(alert, &QDialog::finished, this, [this] {
                if (m_panel && m_panel->isVisible())
                    bringToFront();
            });
        }
    }
    // An alert still open at this point keeps the panel up through openAlert() in
    // windowShouldCloseOnResignKey.
    m_fCouldClose = true;
}

// The window goes by a choice, Escape or a click elsewhere: the target grid edits cells again.
bool RecordValueSelectionController::eventFilter(QObject *watched, QEvent *event)
{
    // Find and Find Next keys are the picker's while it has the keyboard, before any window's shortcut.
    const bool ownKeys = m_datasetViewForListing &&
                         (watched == m_datasetViewForListing->dbgrid() || watched == m_txtFilterPattern);
    // Qt sends ShortcutOverride before it looks for a shortcut; accepting it makes the key arrive
    // as an ordinary KeyPress. The search runs only on that second event, or one keystroke would
    // search twice.
    if (ownKeys && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool find = key->matches(QKeySequence::Find);
        if (find || key->matches(QKeySequence::FindNext)) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                find ? Find() : FindNext();
            return true;
        }
    }
    if (m_datasetViewForListing && watched == m_datasetViewForListing->dbgrid() &&
        event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is allowed because the Enter key of the number pad carries it.
        // Return or Escape with Shift, Ctrl or Alt goes on to the grid.
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            chooseSelectedRow();
            return true;
        }
        if (plain && key->key() == Qt::Key_Escape) {
            abortChoice();
            return true;
        }
    }
    if (watched == m_txtFilterPattern && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            applyFilter();
            // Consumed here, so the key does not travel on to the panel, where Return means
            // choosing the selected row.
            return true;
        }
    }
    // The picker's Find items replace the Edit menu only while the panel is the active window.
    if (watched == m_panel && event->type() == QEvent::WindowActivate)
        installExtraEditMenu(true);
    else if (watched == m_panel && event->type() == QEvent::WindowDeactivate)
        installExtraEditMenu(false);
    // Covers a panel hidden without abortChoice or windowWillClose. During a find the panel may be
    // hidden and shown again, so the flag then stays as it is.
    if (watched == m_panel && event->type() == QEvent::Hide && m_fCouldClose && m_datasetView)
        m_datasetView->setControlWindowOpened(false);
    return QObject::eventFilter(watched, event);
}
