/*
 * Builds the five-page export wizard and takes the user from the file type to a finished run.
 * prepareShow fills the object entries in m_files from the opened object, query or profile, and
 * m_columns gets column records for the chosen ones. A change on an early page disables later
 * steps and sets m_reloadColumnsForTables, so the checks are made again. StartButton copies this
 * state into m_job and runs ExportRun on a worker, which reports back through the main thread.
 * m_filling marks changes the code itself makes, which the change handlers skip.
 */
#include "transfer/export/ExportWizardWindow.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLEncoding.h"
#include "access/SQLResult.h"
#include "app/ApplicationFolders.h"
#include "grid/CustomTableView.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "grid/view/GridExportFormatting.h"
#include "mainwindow/KorvaneApp.h"
#include "mainwindow/MainWindowServices+Refresh.h"
#include "mainwindow/ObjectIcons.h"
#include "model/DbIdentifierForTitle.h"
#include "model/ExtensionSavePanel.h"
#include "model/SafePath.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmMaterializedView.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/format/FormatIdent.h"
#include "platform/Alert.h"
#include "platform/JobWindows.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/ModalSession.h"
#include "platform/StringEncoding.h"
#include "platform/UserDefaults.h"
#include "transfer/WizardFrame.h"
#include "transfer/export/ExportRules.h"
#include "ui/controls/ColumnWidths.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <optional>

namespace {

// Row n of the step list belongs to page n of m_tabs, so this order must match the order in which
// buildWindow adds the pages. In query mode the columns row is taken out, and stepClicked and
// stepRowOfTab convert between the two numberings.
const char *const kExportStepKeys[5] = {"exportstepfiletype", "exportstepobjects", "exportstepcolumns",
                                        "exportstepoptions", "exportsteprun"};
const char *const kExportTypeTitles[4] = {"CSV", "Text", "XML", "JSON"};
// The field delimiter rows: tab, ";", ",", space, other.
const char kExportDelimiters[4] = {'\t', ';', ',', ' '};
const char *const kExportRowDelimiters[3] = {"CRLF", "CR", "LF"};

enum ObjectColumn { kObjectCheck = 0, kObjectKind, kObjectSource, kObjectFile };

QString LocalizedOr(const char *key)
{
    return Localized(QString::fromLatin1(key));
}

// One one-character setting of the options step and the byte the writers get for it.
struct OneCharOption
{
    enum Scope { Delimited, Dates, Always }; // the files or steps that use it
    QString text;                            // as the step holds it; empty for none
    std::optional<char> byte;                // none when the file cannot hold the character so
    char ExportOptions::*field;
    Scope scope;
};

// The field delimiter and the qualifier are written as bytes among the text's own: each is its
// character's one byte in the encoding the text is formatted in. The date, time and decimal characters
// are Latin-1 characters that the file's encoding converts with the values.
std::array<OneCharOption, 5> OneCharOptions(const TAdmExportProfile &settings)
{
    // An empty setting yields the byte 0, which is a value, so the optional stays without one just
    // when a character was given that has no single byte in the encoding. Example: an emptied
    // qualifier passes the check, while a character that takes two bytes in UTF-8 is refused when
    // the text is formatted in UTF-8.
    const auto byteIn = [](const QString &text, uint64_t encoding) -> std::optional<char> {
        return text.isEmpty() ? '\0' : oneByteInEncoding(text.front(), encoding);
    };
    const uint64_t text = ExportTextFormattingEncoding(settings.encoding), latin1 = kStringEncodingISOLatin1;
    return {{{settings.fieldDelimiter, byteIn(settings.fieldDelimiter, text), &ExportOptions::fieldDelimiter,
              OneCharOption::Delimited},
             {settings.quotedFieldsChar, byteIn(settings.quotedFieldsChar, text),
              &ExportOptions::quotedFieldsChar, OneCharOption::Delimited},
             {settings.dateDelimiter, byteIn(settings.dateDelimiter, latin1), &ExportOptions::dateDelimiter,
              OneCharOption::Dates},
             {settings.timeDelimiter, byteIn(settings.timeDelimiter, latin1), &ExportOptions::timeDelimiter,
              OneCharOption::Dates},
             {settings.decimalSymbol, byteIn(settings.decimalSymbol, latin1), &ExportOptions::decimalSymbol,
              OneCharOption::Always}}};
}

// Tables and views hold their schema in different classes, hence the two casts. An object that is
// neither gives null, and ColumnListReadOf then answers a read without a connection, which means
// there is no column list to fetch.
std::shared_ptr<TAdmSchema> SchemaOf(const TAdmObject *object)
{
    if (const auto *table = dynamic_cast<const TAdmTable *>(object))
        return table->holder();
    if (const auto *view = dynamic_cast<const TAdmViewBase *>(object))
        return view->holder();
    return nullptr;
}

} // namespace

// The source is stored before buildWindow runs, because the options page asks the source's schema
// for its server type. The object and column lists are still empty afterwards; prepareShow has to
// be called before the window is shown.
ExportWizardWindow::ExportWizardWindow(const Source &source, std::shared_ptr<TAdmExportProfile> profile)
    : QWidget(nullptr, Qt::Window), m_source(source), m_profile(std::move(profile))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ExportWizard"));
    buildWindow();
    JobWindows::Add(this);
}

// The worker uses this window as its host and m_job by reference, so the members must outlive it.
// The stop flag is raised first, so that the join waits for a run that has been told to end and
// not for the whole export.
ExportWizardWindow::~ExportWizardWindow()
{
    signaledCanelExport.store(true);
    m_run.stopAndJoin();
}

// Owner and name go in as formatted values, not as identifiers, since they are compared with text
// in the dictionary view. Both are given to one arg call, which replaces %1 and %2 in a single
// pass: with two calls, a table named A%2 would get the owner put into its name.
QString ExportWizardWindow::ColumnListStatement(const QString &owner, const QString &name,
                                                const FormatContext *connection)
{
    // The dictionary lists columns in no set order: the select list follows the table's own.
    return QStringLiteral(
               "SELECT COLUMN_NAME FROM \"SYS\".\"ALL_TAB_COLUMNS\" WHERE TABLE_NAME = %1 AND OWNER = %2 "
               "ORDER BY COLUMN_ID")
        .arg(FormatValue(name, connection), FormatValue(owner, connection));
}

// Collects beforehand what the worker needs, a shared connection and the finished statement, so
// ReadColumnList need not touch the model object. An empty answer (null connection) means nothing
// to read and is no error: the object gets a record without column names.
ExportWizardWindow::ColumnListRead ExportWizardWindow::ColumnListReadOf(const TAdmObject *object)
{
    const std::shared_ptr<TAdmSchema> schema = SchemaOf(object);
    const auto *named = dynamic_cast<const TAdmNamedObject *>(object);
    const std::shared_ptr<SQLConnectionBase> connection = schema ? schema->sqlConnection() : nullptr;
    if (!schema || !named || !connection)
        return {};
    return {connection, ColumnListStatement(schema->name(), named->name(), connection.get())};
}

// Called on the connection's worker; it uses nothing of the window. The answer holds either the
// names in COLUMN_ID order or an error text without names, and readColumns tells the two apart by
// the error text.
ExportWizardWindow::ColumnList ExportWizardWindow::ReadColumnList(SQLConnectionBase &connection,
                                                                  const QString &statement)
{
    if (!connection.isConnected())
        connection.connect();
    QVariantList rows;
    const RowsOutcome outcome = ReadAllRows(connection, statement, RowForm::Arrays, &rows);
    ColumnList list;
    // A list the server cut would drop the profile's later columns from the export without a word.
    if (outcome.isCut()) {
        list.error = outcome.error();
        return list;
    }
    for (const QVariant &row : rows)
        list.names.append(row.toList().value(0).toString());
    return list;
}

// The order of the addWidget calls gives the page indexes that setTab passes to setCurrentIndex,
// so moving a page means changing the kTab constants and the step keys too. typeChanged uses the
// bottom buttons and must not fire while the pages are being built, since the buttons are made
// after them.
void ExportWizardWindow::buildWindow()
{
    m_steps = new QListWidget(this);
    m_steps->setObjectName(QStringLiteral("exportSteps"));
    for (const char *key : kExportStepKeys)
        m_steps->addItem(LocalizedOr(key));
    m_tabs = new QStackedWidget(this);
    m_tabs->addWidget(buildTypePage());
    m_tabs->addWidget(buildObjectsPage());
    m_tabs->addWidget(buildColumnsPage());
    m_tabs->addWidget(buildOptionsPage());
    m_tabs->addWidget(buildRunPage());
    const auto button = [this](const char *name, const char *key, void (ExportWizardWindow::*slot)()) {
        auto *made = new QPushButton(LocalizedOr(key), this);
        made->setObjectName(QString::fromLatin1(name));
        connect(made, &QPushButton::clicked, this, slot);
        return made;
    };
    m_home = button("exportHome", "exportwizardhome", &ExportWizardWindow::HomeButton);
    m_back = button("exportBack", "exportwizardback", &ExportWizardWindow::GoBackButton);
    m_continue = button("exportContinue", "next", &ExportWizardWindow::ContinueButton);
    m_end = button("exportEnd", "exportwizardend", &ExportWizardWindow::EndButton);
    WizardFrame::Assemble(this, m_steps, m_tabs, {}, {m_home, m_back, m_continue, m_end});
    connect(m_steps, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { stepClicked(m_steps->row(item)); });
}

// A click on the first two rows is free; row 2 and beyond have to pass the path check, row 3 and
// beyond the column check too. filePathsChecking may answer false because it has begun to read
// column lists, and then repeats this call with the same row. setTab(currentTab()) puts the
// highlight back on the step still shown, as the click has already moved it.
void ExportWizardWindow::stepClicked(int row)
{
    if (row >= 2 && !filePathsChecking([this, row] { stepClicked(row); }))
        return setTab(currentTab());
    if (row >= 3 && !selectedColumnsChecking())
        return setTab(currentTab());
    endEditingObjects();
    // Example: in query mode the list shows type, objects, options and run; a click on row 2 opens
    // page 3, the options, while rows 0 and 1 keep their number.
    setTab(queryMode() && row > 1 ? row + 1 : row);
}

QWidget *ExportWizardWindow::buildTypePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_types = new QListWidget(page);
    m_types->setObjectName(QStringLiteral("exportTypes"));
    for (const char *title : kExportTypeTitles)
        m_types->addItem(QString::fromLatin1(title));
    // The row is set before the signal is connected, because typeChanged reaches into controls of
    // pages that are not built yet.
    m_types->setCurrentRow(kExportCSV);
    connect(m_types, &QListWidget::currentRowChanged, this, [this] { typeChanged(); });
    layout->addWidget(m_types);
    return page;
}

QWidget *ExportWizardWindow::buildObjectsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *folderRow = new QHBoxLayout;
    m_folder = new QLineEdit(page);
    m_folder->setObjectName(QStringLiteral("exportFolder"));
    auto *choose = new QPushButton(LocalizedOr("exportwizardchoose"), page);
    choose->setObjectName(QStringLiteral("exportChooseFolder"));
    connect(choose, &QPushButton::clicked, this, [this] {
        // Without a typed folder the dialog starts in the profile's folder. The chosen one goes to
        // three places: the field that StartButton reads, the profile's bookmark, and the user
        // defaults, from which prepareShow restores it for a later wizard.
        QString start = m_folder->text();
        if (start.isEmpty() && m_profile->exportPathSSB)
            start = m_profile->exportFolderPath();
        const QString chosen = QFileDialog::getExistingDirectory(this, QString(), start);
        if (chosen.isEmpty())
            return;
        m_folder->setText(chosen);
        m_profile->exportPathSSB = SecurityScopedBookmark(QUrl::fromLocalFile(chosen));
        UserDefaults::standard().setValue(QStringLiteral("exportFilePath"), chosen);
        UserDefaults::standard().synchronize();
    });
    folderRow->addWidget(new QLabel(LocalizedOr("exportwizardfolder"), page));
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(choose);
    layout->addLayout(folderRow);
    m_objects = new QTableWidget(0, 4, page);
    m_objects->setObjectName(QStringLiteral("exportObjects"));
    m_objects->setHorizontalHeaderLabels(
        {QString(), QString(), Localized("sourcename"), Localized("filename")});
    SetColumnWidthShowingTitle(m_objects->horizontalHeader(), kObjectCheck, 25);
    SetColumnWidthShowingTitle(m_objects->horizontalHeader(), kObjectKind, 25);
    SetColumnWidthShowingTitle(m_objects->horizontalHeader(), kObjectSource, 95);
    m_objects->horizontalHeader()->setStretchLastSection(true);
    m_objects->verticalHeader()->hide();
    connect(m_objects, &QTableWidget::cellChanged, this, &ExportWizardWindow::objectCellChanged);
    const auto menuItem = [this](const char *name, const char *key, void (ExportWizardWindow::*slot)()) {
        auto *action = new QAction(LocalizedOr(key), m_objects);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        m_objects->addAction(action);
        return action;
    };
    m_fileSelectAll = menuItem("exportFileSelectAll", "selectall", &ExportWizardWindow::FileSelectAll);
    m_fileDeselectAll =
        menuItem("exportFileDeselectAll", "deselectall", &ExportWizardWindow::FileDeselectAll);
    m_fileSameFile =
        menuItem("exportFileExportToSameFile", "exporttosamefile", &ExportWizardWindow::FileExportToSameFile);
    m_objects->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(m_objects, 1);
    auto *extras = new QHBoxLayout;
    m_encoding = new QComboBox(page);
    m_encoding->setObjectName(QStringLiteral("exportEncoding"));
    for (const StringEncodingInfo &info : AvailableStringEncodings())
        m_encoding->addItem(QString::fromLatin1(*info.ianaName ? info.ianaName : info.localizedName),
                            QVariant::fromValue<qulonglong>(info.encoding));
    m_timestampBox = new QCheckBox(LocalizedOr("timestamp"), page);
    m_timestampBox->setObjectName(QStringLiteral("exportTimestampBox"));
    m_timestamp = new QComboBox(page);
    m_timestamp->setObjectName(QStringLiteral("exportTimestamp"));
    m_timestamp->addItems(ExportTimestampPatterns());
    m_timestamp->setEnabled(false);
    connect(m_timestampBox, &QCheckBox::toggled, m_timestamp, &QWidget::setEnabled);
    extras->addWidget(new QLabel(LocalizedOr("encoding"), page));
    extras->addWidget(m_encoding);
    extras->addStretch(1);
    extras->addWidget(m_timestampBox);
    extras->addWidget(m_timestamp);
    layout->addLayout(extras);
    return page;
}

QWidget *ExportWizardWindow::buildColumnsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    m_columnObjects = new QComboBox(page);
    m_columnObjects->setObjectName(QStringLiteral("exportColumnObjects"));
    m_allFields = new QCheckBox(LocalizedOr("exportwizardallfields"), page);
    m_allFields->setObjectName(QStringLiteral("exportAllFields"));
    m_selectAll = new QPushButton(LocalizedOr("selectall"), page);
    m_selectAll->setObjectName(QStringLiteral("exportSelectAllColumns"));
    m_deselectAll = new QPushButton(LocalizedOr("deselectall"), page);
    m_deselectAll->setObjectName(QStringLiteral("exportDeselectAllColumns"));
    top->addWidget(m_columnObjects, 1);
    top->addWidget(m_allFields);
    top->addWidget(m_selectAll);
    top->addWidget(m_deselectAll);
    layout->addLayout(top);
    m_columnList = new QListWidget(page);
    m_columnList->setObjectName(QStringLiteral("exportColumns"));
    layout->addWidget(m_columnList, 1);
    connect(m_columnObjects, &QComboBox::currentIndexChanged, this, [this] { refreshColumnsPage(); });
    // Turning the box on also selects the record's columns, so turning it off again starts from a
    // full selection. The m_filling test keeps refreshColumnsPage, which sets this box itself,
    // from writing back to the record.
    connect(m_allFields, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        m_selectAll->setEnabled(!on);
        m_deselectAll->setEnabled(!on);
        if (const ExportColumnPtr record = columnRecordNamed(m_columnObjects->currentText())) {
            record->setAllFields(on);
            if (on)
                record->selectAll(true);
        }
        refreshColumnsPage();
    });
    const auto selectEvery = [this](bool selected) {
        if (const ExportColumnPtr record = columnRecordNamed(m_columnObjects->currentText()))
            record->selectAll(selected);
        refreshColumnsPage();
        if (!selected)
            enableStepsFrom(3, false);
    };
    connect(m_selectAll, &QPushButton::clicked, this, [selectEvery] { selectEvery(true); });
    connect(m_deselectAll, &QPushButton::clicked, this, [selectEvery] { selectEvery(false); });
    connect(m_columnList, &QListWidget::itemChanged, this, [this] { columnItemChanged(); });
    return page;
}

QWidget *ExportWizardWindow::buildOptionsPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    const auto box = [page, form](const char *name, const char *key) {
        auto *made = new QCheckBox(LocalizedOr(key), page);
        made->setObjectName(QString::fromLatin1(name));
        form->addRow(made);
        return made;
    };
    m_titles = box("exportTitles", "exportwizardtitles");
    m_blankIfZero = box("exportBlankIfZero", "exportwizardblankifzero");
    m_append = box("exportAppend", "exportwizardappend");
    m_continueOnErrors = box("exportContinueOnErrors", "exportwizardcontinueonerrors");
    m_rowDelimiter = new QComboBox(page);
    m_rowDelimiter->setObjectName(QStringLiteral("exportRowDelimiter"));
    for (const char *title : kExportRowDelimiters)
        m_rowDelimiter->addItem(QString::fromLatin1(title));
    m_rowDelimiter->setCurrentIndex(0);
    form->addRow(LocalizedOr("exportwizardrowdelimiter"), m_rowDelimiter);
    m_qualifier = new QComboBox(page);
    m_qualifier->setObjectName(QStringLiteral("exportQualifier"));
    m_qualifier->setEditable(true);
    // No qualifier by default: only the values that need it are quoted; a qualifier quotes every value.
    m_qualifier->addItems({QString(), QStringLiteral("\""), QStringLiteral("'")});
    m_qualifier->setCurrentIndex(0);
    m_qualifier->lineEdit()->setPlaceholderText(LocalizedOr("exportwizardqualifiernone"));
    // setEditText fires this signal again, now with one character, and the size test ends the
    // recursion. Pasting "ab" leaves "a".
    connect(m_qualifier, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (text.size() > 1)
            m_qualifier->setEditText(text.left(1));
    });
    form->addRow(LocalizedOr("exportwizardqualifier"), m_qualifier);
    m_fieldDelimiter = new QListWidget(page);
    m_fieldDelimiter->setObjectName(QStringLiteral("exportFieldDelimiter"));
    for (const char *key :
         {"exportwizardtab", "exportwizardsemicolon", "exportwizardcomma", "space", "other"})
        m_fieldDelimiter->addItem(LocalizedOr(key));
    m_fieldDelimiter->setMaximumHeight(100);
    m_fieldDelimiter->setCurrentRow(2);
    m_otherDelimiter = new QLineEdit(page);
    m_otherDelimiter->setObjectName(QStringLiteral("exportOtherDelimiter"));
    m_otherDelimiter->setMaxLength(1);
    connect(m_fieldDelimiter, &QListWidget::currentRowChanged, this, [this](int row) {
        m_otherDelimiter->setEnabled(row == 4 && m_types->currentRow() == kExportText);
    });
    form->addRow(LocalizedOr("exportwizardfielddelimiter"), m_fieldDelimiter);
    form->addRow(QString(), m_otherDelimiter);
    m_dateOrder = new QComboBox(page);
    m_dateOrder->setObjectName(QStringLiteral("exportDateOrder"));
    // Each item carries a tag, its index plus 1: item 0 has tag 1 and item 5 has tag 6.
    // CopyGUISettingsToProfile and exportOptions read the tag back and subtract 1 to find the key.
    for (int i = 0; i < 6; ++i)
        m_dateOrder->addItem(LocalizedOr(kExportDateOrderKeys[i]), i + 1);
    // The preset comes from the locale's short date format. A scan that does not give exactly
    // three characters, or gives an order not in the list, falls back to item 2. MatchFixedString
    // compares without regard to case.
    const ExportDateScan scan = ExportScanDateFormat(QLocale().dateFormat(QLocale::ShortFormat));
    const int found = m_dateOrder->findText(scan.order, Qt::MatchFixedString);
    m_dateOrder->setCurrentIndex(scan.order.size() == 3 && found >= 0 ? found : 2);
    m_dateDelimiter = new QLineEdit(QString(scan.dateDelimiter), page);
    m_dateDelimiter->setObjectName(QStringLiteral("exportDateDelimiter"));
    m_timeDelimiter =
        new QLineEdit(QString(ExportScanTimeFormat(QLocale().timeFormat(QLocale::ShortFormat))), page);
    m_timeDelimiter->setObjectName(QStringLiteral("exportTimeDelimiter"));
    m_decimalSymbol = new QLineEdit(QStringLiteral("."), page);
    m_decimalSymbol->setObjectName(QStringLiteral("exportDecimalSymbol"));
    const int32_t serverType = m_source.schema && m_source.schema->sqlConnection()
                                   ? m_source.schema->sqlConnection()->serverType()
                                   : 3;
    // The server formats dates itself on these servers: the date controls are not shown.
    const bool dates = !(serverType == kServerTypeOracle || serverType == kServerTypeSQLite ||
                         serverType == kServerTypeSQLServer);
    if (dates) {
        form->addRow(LocalizedOr("exportwizarddateorder"), m_dateOrder);
        form->addRow(LocalizedOr("exportwizarddatedelimiter"), m_dateDelimiter);
        form->addRow(LocalizedOr("exportwizardtimedelimiter"), m_timeDelimiter);
    } else {
        // The hidden controls are kept with their values, because CopyGUISettingsToProfile reads
        // them regardless and oneCharSettingsChecking asks isHidden of the date delimiter to learn
        // whether the date settings apply.
        m_dateOrder->hide();
        m_dateDelimiter->hide();
        m_timeDelimiter->hide();
    }
    form->addRow(LocalizedOr("exportwizarddecimalsymbol"), m_decimalSymbol);
    return page;
}

QWidget *ExportWizardWindow::buildRunPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    const auto label = [page, form](const char *name, const char *key) {
        auto *made = new QLabel(page);
        made->setObjectName(QString::fromLatin1(name));
        form->addRow(LocalizedOr(key), made);
        return made;
    };
    m_currentObject = label("exportCurrentObject", "exportwizardcurrentobject");
    m_total = label("exportTotal", "exportwizardtotal");
    m_processed = label("exportProcessed", "exportwizardprocessed");
    m_elapsed = label("exportElapsed", "exportwizardelapsed");
    layout->addLayout(form);
    m_progress = new QProgressBar(page);
    m_progress->setObjectName(QStringLiteral("exportProgress"));
    layout->addWidget(m_progress);
    m_log = new QPlainTextEdit(page);
    m_log->setObjectName(QStringLiteral("exportLog"));
    m_log->setReadOnly(true);
    layout->addWidget(m_log, 1);
    auto *buttons = new QHBoxLayout;
    m_start = new QPushButton(LocalizedOr("start"), page);
    m_start->setObjectName(QStringLiteral("exportStart"));
    // One button has three jobs, tested in this order: a live run is asked to stop, a window whose
    // run is over closes, and otherwise the run starts. m_ran stays set once StartButton has set
    // it, so a window exports once and another export needs a new wizard.
    connect(m_start, &QPushButton::clicked, this, [this] {
        if (isRunning())
            StopButton();
        else if (m_ran)
            close();
        else
            StartButton();
    });
    m_pause = new QPushButton(LocalizedOr("pause"), page);
    m_pause->setObjectName(QStringLiteral("exportPause"));
    connect(m_pause, &QPushButton::clicked, this, &ExportWizardWindow::PauseButton);
    m_save = new QPushButton(LocalizedOr("save"), page);
    m_save->setObjectName(QStringLiteral("exportSave"));
    connect(m_save, &QPushButton::clicked, this, &ExportWizardWindow::Save);
    m_saveAs = new QPushButton(LocalizedOr("saveas"), page);
    m_saveAs->setObjectName(QStringLiteral("exportSaveAs"));
    connect(m_saveAs, &QPushButton::clicked, this, [this] {
        const QString start = m_profile->profilePath.isEmpty() ? savingFolder() : m_profile->profilePath;
        ExtensionSavePanel panel(this,
                                 TAdmExportProfile::FileExtension(m_profile->typeId(), kServerTypeOracle));
        panel.setObjectName(QStringLiteral("exportSaveAsPanel"));
        if (QFileInfo(start).isDir())
            panel.setDirectory(start);
        else
            panel.selectFile(start);
        if (panel.exec() == QDialog::Accepted && !panel.selectedFiles().isEmpty())
            SaveAs(panel.selectedFiles().first());
    });
    buttons->addWidget(m_save);
    buttons->addWidget(m_saveAs);
    buttons->addStretch(1);
    buttons->addWidget(m_pause);
    buttons->addWidget(m_start);
    layout->addLayout(buttons);
    m_pause->hide();
    return page;
}

// In this mode the columns page is passed over. It holds for a wizard opened on a query, for a
// profile that brings its own statement and for a profile of the query type.
bool ExportWizardWindow::queryMode() const
{
    return m_source.query || !m_profile->generatedSQL || m_profile->typeId() == kTypeIdQuery;
}

int ExportWizardWindow::currentTab() const
{
    return m_tabs->currentIndex();
}

// The reverse of the mapping in stepClicked. In query mode the options page, index 3, has row 2
// and the run page, index 4, has row 3; the pages before the columns keep their number.
int ExportWizardWindow::stepRowOfTab(int tab) const
{
    return queryMode() && tab >= kTabColumns ? tab - 1 : tab;
}

// Touches just the enabled flag and leaves the other item flags as they are.
// controlSettingOfTabView enables a step again when its page is shown, so after a change the steps
// come back one at a time as the user continues.
void ExportWizardWindow::enableStepsFrom(int row, bool enabled)
{
    for (int i = row; i < m_steps->count(); ++i) {
        QListWidgetItem *item = m_steps->item(i);
        item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    }
}

ExportColumnPtr ExportWizardWindow::columnRecordNamed(const QString &name) const
{
    for (const ExportColumnPtr &record : m_columns)
        if (record->objectName() == name)
            return record;
    return nullptr;
}

// Runs after the constructor and before show. A wizard on an object or query starts from the
// defaults the pages were built with, apart from the encoding and row delimiter, which come from
// the profile; one on a profile copies its settings into the controls through ApplyProfile.
void ExportWizardWindow::prepareShow()
{
    // The rows selected when the user asked for them, ascending.
    m_selectedRows.clear();
    if (m_source.grid && m_source.selectedRowsOnly && m_source.grid->dbgrid())
        for (int row : m_source.grid->dbgrid()->selectedRowIndexes())
            m_selectedRows.append(row);
    std::sort(m_selectedRows.begin(), m_selectedRows.end());
    const QString last = UserDefaults::standard().value(QStringLiteral("exportFilePath")).toString();
    // The remembered folder is used if a valid bookmark can be made for it; otherwise the field is
    // left as it is, and filePathsChecking asks for a folder if it is empty.
    const auto restoreLastFolder = [&] {
        if (last.isEmpty())
            return;
        const SecurityScopedBookmark folder(QUrl::fromLocalFile(last));
        if (folder.isValid()) {
            m_profile->exportPathSSB = folder;
            m_folder->setText(last);
        }
    };
    bool profileObjectsFound = false;
    if (m_source.table || m_source.query) {
        restoreLastFolder();
        setupExportFilesListForObjects();
    } else {
        profileObjectsFound = setupExportFilesListForProfile();
        // No writer exists for the other types: the user is told rather than given an empty file.
        if (!ApplyProfile(*m_profile))
            showSheet("exportwizardunsupportedtype");
    }
    if (queryMode())
        delete m_steps->takeItem(kTabColumns);
    const int encoding = m_encoding->findData(QVariant::fromValue<qulonglong>(m_profile->encoding));
    if (encoding >= 0)
        m_encoding->setCurrentIndex(encoding);
    m_rowDelimiter->setCurrentText(m_profile->rowDelimiter);
    fillObjectTable();
    // typeChanged sets m_reloadColumnsForTables whatever the type is, so the flag can be cleared
    // for a profile only after this call.
    typeChanged();
    // The profile's own type is no change of type: the column choices it holds for the objects it
    // found stay, and only a profile whose objects are gone has its column lists built anew.
    if (profileObjectsFound)
        m_reloadColumnsForTables = false;
    setWindowTitleFromProfile(true);
    setTab(kTabType);
}

// Fills m_files from one of four origins, tried in order: the schema's saved queries, a single
// query or data window, the opened object alone when its holder is no TAdmSchema, and else the
// schema's tables, views and materialized views, each group sorted by name. Objects that were not
// chosen are listed too, unchecked, so the user can add them.
void ExportWizardWindow::setupExportFilesListForObjects()
{
    m_files.clear();
    const auto add = [this](const TAdmObjectPtr &object, bool checked) {
        auto entry = std::make_shared<ExportFile>();
        entry->setSourceObject(object);
        const auto *named = dynamic_cast<const TAdmNamedObject *>(object.get());
        const QString name = named && !named->name().isEmpty() ? named->name() : Localized("untitled");
        entry->setExportFileName(name);
        entry->setSelected(checked);
        m_files.append(entry);
    };
    // A saved query of the main window's list: its holder's saved queries, those selected checked.
    const auto *query = dynamic_cast<const TAdmNamedObject *>(m_source.query.get());
    // A query is treated as a saved one when it has a name, did not come with a grid and its
    // executor has no prepared dataset. The schema's query list is then offered; if that list is
    // empty, the code goes on to the single entry below.
    if (query && !query->name().isEmpty() && !m_source.grid && m_source.schema &&
        !(m_source.executer && m_source.executer->isDatasetPrepared())) {
        m_source.schema->GetQueriesAndReloadCategories(false);
        QList<std::shared_ptr<TAdmQuery>> queries = m_source.schema->queries();
        std::sort(queries.begin(), queries.end(),
                  [](const auto &a, const auto &b) { return a->name().compare(b->name()) < 0; });
        for (const std::shared_ptr<TAdmQuery> &saved : queries)
            add(saved,
                m_source.exportFromMain ? isMainSelected(saved.get()) : saved->name() == query->name());
        if (!queries.isEmpty()) {
            m_reloadColumnsForTables = true;
            return;
        }
    }
    if (m_source.query || m_source.grid) {
        add(m_source.query ? m_source.query : m_source.table, true);
        m_reloadColumnsForTables = true;
        return;
    }
    const auto *chosen = dynamic_cast<const TAdmNamedObject *>(m_source.table.get());
    const QString chosenName = chosen ? chosen->name() : QString();
    auto schema = std::dynamic_pointer_cast<TAdmSchema>(m_source.schema);
    if (!schema) {
        add(m_source.table, true);
        return;
    }
    // The wizard opens on the user's command: the lists are read on the connection's worker, the windows
    // painting meanwhile.
    ForCommandOnWorker(schema->sharedConnection(), [&] {
        schema->GetTablesWithDetailsAndReloadCategories(false, false);
        schema->GetViewsWithDetailsAndReloadCategories(false, false);
        schema->GetMaterializedViews(false);
    });
    const auto byName = [](const auto &a, const auto &b) { return a->name().compare(b->name()) < 0; };
    QList<TAdmTablePtr> tables = schema->tables();
    std::sort(tables.begin(), tables.end(), byName);
    QList<TAdmNamedObjectPtr> views = schema->views();
    std::sort(views.begin(), views.end(), byName);
    QList<TAdmNamedObjectPtr> materialized = schema->materializedviews();
    std::sort(materialized.begin(), materialized.end(), byName);
    // 0 stands for a table and for any kind that is neither view nor materialized view. The lambda
    // below compares this number before the name, so a view is not checked because a table of the
    // same name was opened.
    const int kind = ExportSourceKindOf(m_source.table.get()) == ExportSourceKind::View               ? 1
                     : ExportSourceKindOf(m_source.table.get()) == ExportSourceKind::MaterializedView ? 2
                                                                                                      : 0;
    // From the main window every object of its selection of the opener's kind is checked, else the
    // one the wizard was opened on.
    const auto checked = [&](const TAdmNamedObjectPtr &object, int objectKind) {
        if (kind != objectKind)
            return false;
        return m_source.exportFromMain ? isMainSelected(object.get()) : object->name() == chosenName;
    };
    for (const TAdmTablePtr &table : tables)
        add(table, checked(table, 0));
    for (const TAdmNamedObjectPtr &view : views)
        add(view, checked(view, 1));
    for (const TAdmNamedObjectPtr &view : materialized)
        add(view, checked(view, 2));
    m_reloadColumnsForTables = true;
}

bool ExportWizardWindow::isMainSelected(const TAdmObject *object) const
{
    const auto *named = dynamic_cast<const TAdmNamedObject *>(object);
    if (!named)
        return false;
    const ExportSourceKind kind = ExportSourceKindOf(object);
    for (const TAdmObjectPtr &selected : m_source.mainSelection) {
        const auto *other = dynamic_cast<const TAdmNamedObject *>(selected.get());
        if (other && other->name() == named->name() && ExportSourceKindOf(selected.get()) == kind)
            return true;
    }
    // The object the wizard was opened on counts even when the list lost its selection.
    const TAdmObjectPtr &opened = m_source.table ? m_source.table : m_source.query;
    const auto *chosen = dynamic_cast<const TAdmNamedObject *>(opened.get());
    return chosen && chosen->name() == named->name() && ExportSourceKindOf(opened.get()) == kind;
}

// Rebuilds the entries and column records from the profile and answers whether its objects were
// found. A profile with its own statement is taken as stored: its entries go in checked, with
// records that hold just the name. For the others the schema's present objects are listed and the
// stored choices laid over them, so a table dropped since the save is simply absent.
bool ExportWizardWindow::setupExportFilesListForProfile()
{
    m_files.clear();
    m_columns.clear();
    if (m_profile->exportPathSSB)
        m_folder->setText(m_profile->exportFolderPath());
    if (!m_profile->generatedSQL) {
        for (const ExportFilePtr &entry : m_profile->tableList) {
            entry->setSelected(true);
            m_files.append(entry);
            auto record = std::make_shared<ExportColumn>();
            record->setObjectName(entry->sourceName());
            m_columns.append(record);
        }
        return true;
    }
    const QList<ExportFilePtr> stored = m_profile->tableList;
    const auto storedEntry = [&stored](const QString &name) -> ExportFilePtr {
        for (const ExportFilePtr &entry : stored)
            if (entry->sourceName() == name)
                return entry;
        return nullptr;
    };
    // The schema's objects, those of the profile checked with their stored file names.
    if (m_source.schema) {
        const TAdmObjectPtr kept = m_source.table;
        // setupExportFilesListForObjects finds its way by m_source, so a new table object is put
        // there for the call. It is taken out right after, because StartButton derives
        // job.openedOnObject from m_source.table. The check marks made by the call do not matter,
        // as the loop below sets each one anew.
        m_source.table = TAdmTable::GetInstanceByContext(m_source.schema->sqlConnection());
        setupExportFilesListForObjects();
        m_source.table = kept;
    }
    bool found = false;
    for (const ExportFilePtr &entry : m_files) {
        const ExportFilePtr match = storedEntry(entry->sourceName());
        entry->setSelected(static_cast<bool>(match));
        if (match) {
            entry->setExportFileName(match->exportFileName());
            found = true;
        }
    }
    for (const ExportFilePtr &entry : m_files) {
        if (!entry->selected())
            continue;
        auto record = std::make_shared<ExportColumn>();
        record->setObjectName(entry->sourceName());
        const ColumnListRead read = ColumnListReadOf(entry->sourceObject().get());
        ColumnList list;
        if (read.connection)
            ForCommandOnWorker(read.connection,
                               [&] { list = ReadColumnList(*read.connection, read.statement); });
        if (!readColumns(*entry, *record, list))
            continue;
        const ExportColumnPtr storedRecord = entry->correspondingExportColumn(m_profile->tableColumnList);
        // The stored choice is matched by name against the columns the server lists now. Example:
        // the stored record names A and C, and the table has A, B, C and D: the marks are cleared,
        // then indexes 0 and 2 are set, so a column added since stays out. Without a stored record
        // the object takes all fields.
        if (storedRecord && !storedRecord->allFields()) {
            record->selectAll(false);
            for (int i = 0; i < record->columnNames().size(); ++i)
                if (storedRecord->columnNames().contains(record->columnNames()[i]))
                    record->setColumnSelectedAt(i, true);
        }
        record->setAllFields(!storedRecord || storedRecord->allFields());
        m_columns.append(record);
    }
    if (found) {
        // Adding the first item makes it current and fires the combo box's signal. The flag holds
        // refreshColumnsPage back until the box is complete; it is then called once.
        m_filling = true;
        m_columnObjects->clear();
        for (const ExportColumnPtr &record : m_columns)
            m_columnObjects->addItem(record->objectName());
        m_filling = false;
        refreshColumnsPage();
    }
    return found;
}

// Rebuilds the table from m_files, with table row n for entry n, which objectCellChanged relies
// on. The entries are the master copy, and code that changes them in bulk calls this to show it.
// m_filling is raised because setItem fires cellChanged, which would otherwise count as the user's
// edit and disable the later steps.
void ExportWizardWindow::fillObjectTable()
{
    m_filling = true;
    m_objects->setRowCount(static_cast<int>(m_files.size()));
    for (int row = 0; row < m_files.size(); ++row) {
        const ExportFilePtr &entry = m_files[row];
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        check->setCheckState(entry->selected() ? Qt::Checked : Qt::Unchecked);
        m_objects->setItem(row, kObjectCheck, check);
        // The kind shows as the object list's icon; its word stays as the tip.
        static const char *const icons[] = {"", "OV_Table", "OV_View", "OV_Query", "OV_MaterializedView"};
        auto *kind = new QTableWidgetItem;
        // The kind's number is the index into icons, so the array must keep the order of
        // ExportSourceKind. The empty first name means that no icon is set.
        const auto sourceKind = static_cast<int>(ExportSourceKindOf(entry->sourceObject().get()));
        if (*icons[sourceKind])
            kind->setIcon(ObjectImage(QString::fromLatin1(icons[sourceKind])));
        kind->setToolTip(entry->sourceObjectType());
        kind->setFlags(Qt::ItemIsEnabled);
        m_objects->setItem(row, kObjectKind, kind);
        auto *source = new QTableWidgetItem(entry->sourceDisplayName());
        source->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_objects->setItem(row, kObjectSource, source);
        m_objects->setItem(row, kObjectFile, new QTableWidgetItem(entry->exportFileName()));
    }
    m_filling = false;
    validateObjectMenu();
}

// Takes an edit in the check or file column into the entry. Typing a name also checks the row and
// clearing it unchecks the row, as a checked entry needs a file name. Either edit marks the column
// records as out of date and disables the steps after the objects.
void ExportWizardWindow::objectCellChanged(int row, int column)
{
    if (m_filling || row < 0 || row >= m_files.size())
        return;
    const ExportFilePtr &entry = m_files[row];
    if (column == kObjectCheck) {
        entry->setSelected(m_objects->item(row, column)->checkState() == Qt::Checked);
    } else if (column == kObjectFile) {
        // A typed name stays inside the chosen folder, as a name read from a profile does.
        const QString name = ExportSafeFileName(m_objects->item(row, column)->text());
        entry->setExportFileName(name);
        entry->setSelected(!name.isEmpty());
        // The cell gets the cleaned name back when ExportSafeFileName has changed it. Both writes
        // would call this handler again, so they are made under m_filling.
        m_filling = true;
        if (m_objects->item(row, column)->text() != name)
            m_objects->item(row, column)->setText(name);
        m_objects->item(row, kObjectCheck)->setCheckState(name.isEmpty() ? Qt::Unchecked : Qt::Checked);
        m_filling = false;
    } else {
        return;
    }
    m_reloadColumnsForTables = true;
    enableStepsFrom(2, false);
    validateObjectMenu();
}

void ExportWizardWindow::checkEveryEntry(bool checked)
{
    for (const ExportFilePtr &entry : m_files)
        entry->setSelected(checked);
    fillObjectTable();
    m_reloadColumnsForTables = true;
    enableStepsFrom(2, false);
    validateObjectMenu();
}

void ExportWizardWindow::FileSelectAll()
{
    checkEveryEntry(true);
}

void ExportWizardWindow::FileDeselectAll()
{
    checkEveryEntry(false);
}

void ExportWizardWindow::FileExportToSameFile()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, Localized("exporttosamefile"),
                                               QStringLiteral("%1:").arg(Localized("filename")),
                                               QLineEdit::Normal, QString(), &ok);
    if (ok)
        exportToSameFile(name);
}

// Gives one name to the listed entries, checked or not, so an object checked later goes to that
// file too. The extension is added behind the name and replaces nothing: where it is csv,
// "dump.old" becomes "dump.old.csv" and "dump.csv" stays. False means that no name was left after
// trimming and cleaning, and the entries are unchanged.
bool ExportWizardWindow::exportToSameFile(const QString &typed)
{
    QString name = ExportSafeFileName(typed.trimmed());
    if (name.isEmpty()) {
        showSheet("filenameentered");
        return false;
    }
    const QString extension = ExportFileExtensionOfType(m_types->currentRow());
    if (QFileInfo(name).suffix() != extension)
        name += "." + extension;
    for (const ExportFilePtr &entry : m_files)
        entry->setExportFileName(name);
    fillObjectTable();
    m_reloadColumnsForTables = true;
    enableStepsFrom(2, false);
    return true;
}

// One file for every object needs an object to export.
void ExportWizardWindow::validateObjectMenu()
{
    const bool any = std::any_of(m_files.cbegin(), m_files.cend(),
                                 [](const ExportFilePtr &entry) { return entry->selected(); });
    m_fileSameFile->setEnabled(any);
}

// Sets which controls the type uses and carries its extension into the file names. It is called
// directly as well as by the list's signal, since setCurrentRow fires nothing when the row stays
// the same.
void ExportWizardWindow::typeChanged()
{
    const int type = m_types->currentRow();
    m_fieldDelimiter->setEnabled(type == kExportText);
    m_otherDelimiter->setEnabled(type == kExportText && m_fieldDelimiter->currentRow() == 4);
    m_titles->setEnabled(type == kExportCSV || type == kExportText);
    for (QWidget *control : {static_cast<QWidget *>(m_qualifier), static_cast<QWidget *>(m_rowDelimiter),
                             static_cast<QWidget *>(m_append)})
        control->setEnabled(type == kExportCSV || type == kExportText);
    m_decimalSymbol->setEnabled(type >= kExportCSV && type <= kExportXML);
    m_encoding->setEnabled(type >= kExportCSV && type <= kExportXML);
    m_blankIfZero->setEnabled(type != kExportJSON);
    if (type == kExportCSV)
        m_fieldDelimiter->setCurrentRow(2);
    enableStepsFrom(1, false);
    const QString extension = ExportFileExtensionOfType(type);
    for (const ExportFilePtr &entry : m_files)
        if (!entry->exportFileName().isEmpty() &&
            !ExportNameWithoutExtension(entry->exportFileName()).isEmpty())
            entry->setExportFileName(ExportNameWithExtension(entry->exportFileName(), extension));
    fillObjectTable();
    m_reloadColumnsForTables = true;
    m_continue->setEnabled(IsWritableExportType(type));
    m_end->setEnabled(IsWritableExportType(type));
}

// Shows the record of the object chosen in the combo box. Without a record the list is empty, the
// all-fields box is checked and both buttons are off. Items join the list before their flags and
// check state are set, which fires itemChanged; under m_filling columnItemChanged ignores that.
void ExportWizardWindow::refreshColumnsPage()
{
    if (m_filling)
        return;
    const ExportColumnPtr record = columnRecordNamed(m_columnObjects->currentText());
    m_filling = true;
    m_columnList->clear();
    m_allFields->setChecked(!record || record->allFields());
    m_selectAll->setEnabled(record && !record->allFields());
    m_deselectAll->setEnabled(record && !record->allFields());
    if (record) {
        for (int i = 0; i < record->columnNames().size(); ++i) {
            auto *item = new QListWidgetItem(record->columnNames()[i], m_columnList);
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(record->columnSelected().value(i) ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_filling = false;
}

// Copies the whole list into the record, as list row i is column i. Unchecking one column ends the
// all-fields mode and enables the two select buttons; checking it again does not bring the mode
// back.
void ExportWizardWindow::columnItemChanged()
{
    if (m_filling)
        return;
    const ExportColumnPtr record = columnRecordNamed(m_columnObjects->currentText());
    if (!record)
        return;
    bool unchecked = false;
    for (int i = 0; i < m_columnList->count(); ++i) {
        const bool on = m_columnList->item(i)->checkState() == Qt::Checked;
        record->setColumnSelectedAt(i, on);
        unchecked = unchecked || !on;
    }
    if (unchecked && record->allFields()) {
        record->setAllFields(false);
        m_filling = true;
        m_allFields->setChecked(false);
        m_filling = false;
        m_selectAll->setEnabled(true);
        m_deselectAll->setEnabled(true);
    }
    enableStepsFrom(3, false);
}

void ExportWizardWindow::showSheet(const char *textKey)
{
    auto *box = NewSheet(QMessageBox::Warning, Localized("warning"), LocalizedOr(textKey), QString(),
                         QMessageBox::Ok, this);
    box->setObjectName(QString::fromLatin1(textKey));
    box->open();
}

// The committed text takes the usual way, through cellChanged and objectCellChanged into the
// entry, so it is cleaned like other typed names. It has to be there before the page is left.
void ExportWizardWindow::endEditingObjects()
{
    // A name being typed is taken, as when the click that ends the step moves the focus away.
    if (QWidget *editor = m_objects->indexWidget(m_objects->currentIndex()))
        emit m_objects->itemDelegate()->commitData(editor);
    if (QTableWidgetItem *item = m_objects->currentItem())
        m_objects->closePersistentEditor(item);
    m_objects->setCurrentItem(nullptr);
}

// True means the caller may go on now. False has two meanings: the input was refused with a sheet,
// or column lists are being read and again will repeat the user's command once they are in. By
// then m_reloadColumnsForTables is cleared, so the second pass goes straight through.
bool ExportWizardWindow::filePathsChecking(std::function<void()> again)
{
    if (m_readingColumns)
        return false; // the command waits for the column lists on their way
    if (currentTab() != kTabObjects || !m_reloadColumnsForTables)
        return true;
    const QString folder = m_folder->text().trimmed();
    if (folder.isEmpty()) {
        showSheet("exportdirectoryentered");
        return false;
    }
    if (!QUrl::fromLocalFile(folder).isValid() || !QFileInfo(folder).isAbsolute()) {
        showSheet("exportdirectoryinvlaid");
        return false;
    }
    bool any = false;
    for (int row = 0; row < m_files.size(); ++row) {
        if (!m_files[row]->selected())
            continue;
        if (m_files[row]->exportFileName().isEmpty()) {
            m_objects->selectRow(row);
            showSheet("filenameentered");
            return false;
        }
        any = true;
    }
    if (!any) {
        showSheet("selectoneexportfile");
        return false;
    }
    if (queryMode())
        return true;
    readColumnListsThen(std::move(again));
    return false;
}

// The selected objects' column lists are read one after another on their connections' workers; the
// wizard shows itself busy meanwhile, then builds the records and goes on with the user's command.
void ExportWizardWindow::readColumnListsThen(std::function<void()> again)
{
    // One pair for each checked entry, in the order of m_files. That order ties a list to its
    // entry later, as rebuildColumnRecords walks the checked entries the same way. The shared
    // pointer keeps the pairs alive between the callbacks.
    auto reads = std::make_shared<QList<std::pair<ColumnListRead, ColumnList>>>();
    for (const ExportFilePtr &entry : m_files)
        if (entry->selected())
            reads->append({ColumnListReadOf(entry->sourceObject().get()), {}});
    setReadingColumns(true);
    readColumnList(reads, 0, std::move(again));
}

// Reads entry next and, in the callback, calls itself with the following index, so one statement
// runs at a time and the event loop stays free. At the end the records are built and the user's
// command is repeated. Example with three reads, the second without a connection: the calls read
// 0, then skip 1 and read 2, then finish.
void ExportWizardWindow::readColumnList(
    const std::shared_ptr<QList<std::pair<ColumnListRead, ColumnList>>> &reads, qsizetype next,
    std::function<void()> again)
{
    while (next < reads->size() && !(*reads)[next].first.connection)
        ++next; // nothing to read: no columns, as before
    if (next == reads->size()) {
        // The busy state has to end before the command is repeated: filePathsChecking answers
        // false while m_readingColumns is set.
        setReadingColumns(false);
        QList<ColumnList> lists;
        for (const auto &read : *reads)
            lists.append(read.second);
        rebuildColumnRecords(lists);
        return again();
    }
    const ColumnListRead &read = (*reads)[next].first;
    RunOnConnection<ColumnList>(
        read.connection, this, m_columnReads,
        [connection = read.connection.get(), statement = read.statement](const TaskTicket &) {
            return ReadColumnList(*connection, statement);
        },
        [this, reads, next, again = std::move(again)](ColumnList list) mutable {
            (*reads)[next].second = std::move(list);
            readColumnList(reads, next + 1, std::move(again));
        });
}

// When the reading ends, controlSettingOfTabView decides which buttons come back, since Home and
// Back stay off on the first page and Continue and End depend on the type.
void ExportWizardWindow::setReadingColumns(bool reading)
{
    m_readingColumns = reading;
    m_steps->setEnabled(!reading);
    if (reading) {
        for (QPushButton *button : {m_home, m_back, m_continue, m_end})
            button->setEnabled(false);
        setCursor(Qt::BusyCursor);
    } else {
        controlSettingOfTabView();
        unsetCursor();
    }
}

// The object's columns into its record; a list that could not be read leaves the object out, with a
// sheet that says why: its chosen columns are not known.
bool ExportWizardWindow::readColumns(ExportFile &entry, ExportColumn &record, const ColumnList &list)
{
    const QString &unread = list.error;
    record.setColumnNames(list.names);
    if (unread.isEmpty())
        return true;
    // The sheet is opened and not waited for, so the caller's loop goes on and several objects can
    // fail in one pass, each with a sheet of its own.
    entry.setSelected(false);
    auto *box =
        NewSheet(QMessageBox::Warning, Localized("warning"),
                 LocalizedWithArguments(QStringLiteral("exportcolumnsunread"), {entry.sourceName(), unread}),
                 QString(), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("exportcolumnsunread"));
    box->open();
    return false;
}

// Builds the records anew, so column choices made before are given up. lists holds one element for
// each checked entry, and the index moves on for those alone. Example: with T1 unchecked and T2
// and T3 checked, T2 takes list 0 and T3 list 1. It moves on even when readColumns refuses a list,
// which keeps the following entries in step.
void ExportWizardWindow::rebuildColumnRecords(const QList<ColumnList> &lists)
{
    m_columns.clear();
    m_filling = true;
    m_columnObjects->clear();
    qsizetype at = 0;
    for (const ExportFilePtr &entry : m_files) {
        if (!entry->selected())
            continue;
        auto record = std::make_shared<ExportColumn>();
        record->setObjectName(entry->sourceName());
        if (!readColumns(*entry, *record, lists.value(at++)))
            continue;
        m_columns.append(record);
        m_columnObjects->addItem(entry->sourceName());
    }
    m_filling = false;
    refreshColumnsPage();
    m_reloadColumnsForTables = false;
}

// Tests only while the columns page is the current one. EndButton, which jumps over that page,
// switches to it first to have this test made.
bool ExportWizardWindow::selectedColumnsChecking()
{
    if (currentTab() != kTabColumns)
        return true;
    for (const ExportColumnPtr &record : m_columns) {
        if (!record->allFields() && record->selectedColumnNames().isEmpty()) {
            showSheet("selectonecolumn");
            return false;
        }
    }
    return true;
}

// Reads the controls through a temporary profile, so the check leaves the wizard's own profile
// unchanged. The first setting that applies and has no byte ends the test: the options page comes
// up, and a sheet names the character and the encoding.
bool ExportWizardWindow::oneCharSettingsChecking()
{
    TAdmExportProfile settings;
    CopyGUISettingsToProfile(settings);
    // Indexed by OneCharOption::Scope, so the three tests stand in the order Delimited, Dates,
    // Always. isHidden tells whether the date field itself was hidden; isVisible would also be
    // false while another page is in front, as it is when Start makes this check.
    const bool applies[] = {m_types->currentRow() == kExportCSV || m_types->currentRow() == kExportText,
                            !m_dateDelimiter->isHidden(), true};
    for (const OneCharOption &option : OneCharOptions(settings)) {
        if (!applies[option.scope] || option.byte)
            continue;
        setTab(kTabOptions);
        auto *box = NewSheet(
            QMessageBox::Warning, Localized("warning"),
            LocalizedOr("exportwizardsettingnotonebyte").arg(option.text.left(1), m_encoding->currentText()),
            QString(), QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("exportwizardsettingnotonebyte"));
        box->open();
        return false;
    }
    return true;
}

// Page changes in this window go through here: the file names are brought in line with the type,
// the page is switched, then the buttons and the step list follow. A name that has the right
// suffix already is left alone.
void ExportWizardWindow::setTab(int tab)
{
    if (tab == kTabObjects) {
        const QString extension = ExportFileExtensionOfType(m_types->currentRow());
        for (const ExportFilePtr &entry : m_files)
            if (!entry->exportFileName().isEmpty() &&
                QFileInfo(entry->exportFileName()).suffix() != extension)
                entry->setExportFileName(ExportNameWithExtension(entry->exportFileName(), extension));
        fillObjectTable();
    }
    // Asked before setCurrentIndex, after which currentTab answers the new page. Staying on the
    // page, as after a refused step click, does not open the name editor again.
    const bool entering = tab == kTabObjects && currentTab() != kTabObjects;
    m_tabs->setCurrentIndex(tab);
    controlSettingOfTabView();
    if (entering)
        editFirstCheckedFileName();
}

// The step opens on the file name of the first checked entry, ready for typing.
void ExportWizardWindow::editFirstCheckedFileName()
{
    for (int row = 0; row < m_objects->rowCount(); ++row) {
        if (m_objects->item(row, kObjectCheck)->checkState() != Qt::Checked)
            continue;
        QTableWidgetItem *name = m_objects->item(row, kObjectFile);
        m_objects->setFocus();
        m_objects->setCurrentItem(name);
        m_objects->editItem(name);
        return;
    }
}

void ExportWizardWindow::controlSettingOfTabView()
{
    const int tab = currentTab();
    const bool running = isRunning() || m_ran;
    m_home->setEnabled(tab != kTabType);
    m_back->setEnabled(tab != kTabType);
    m_continue->setEnabled(tab != kTabRun && IsWritableExportType(m_types->currentRow()));
    m_end->setEnabled(tab != kTabRun && IsWritableExportType(m_types->currentRow()));
    const bool saving = tab == kTabRun && !m_source.selectedRowsOnly &&
                        !(m_source.query && dynamic_cast<const TAdmNamedObject *>(m_source.query.get()) &&
                          dynamic_cast<const TAdmNamedObject *>(m_source.query.get())->name().isEmpty());
    m_save->setVisible(saving);
    m_saveAs->setVisible(saving);
    m_start->setEnabled(tab == kTabRun);
    const int row = stepRowOfTab(tab);
    if (row >= 0 && row < m_steps->count()) {
        QListWidgetItem *item = m_steps->item(row);
        item->setFlags(item->flags() | Qt::ItemIsEnabled);
        m_steps->setCurrentRow(row);
    }
    for (QPushButton *button : {m_home, m_back, m_continue, m_end})
        button->setVisible(!running);
}

// The tests run from left to right and stop at the first refusal. The path check may start the
// column reads and call this method again afterwards; that second call passes it and moves the
// page. The one-character settings are tested when the options page is left.
void ExportWizardWindow::ContinueButton()
{
    const int tab = currentTab();
    if (tab == kTabRun || !filePathsChecking([this] { ContinueButton(); }) || !selectedColumnsChecking() ||
        (tab == kTabOptions && !oneCharSettingsChecking()))
        return;
    if (tab == kTabObjects) {
        endEditingObjects();
        const QString folder = m_folder->text().trimmed();
        if (folder != m_profile->exportFolderPath()) {
            UserDefaults::standard().setValue(QStringLiteral("exportFilePath"), folder);
            UserDefaults::standard().synchronize();
        }
    }
    setTab(queryMode() && tab == kTabObjects ? kTabOptions : tab + 1);
}

void ExportWizardWindow::GoBackButton()
{
    const int tab = currentTab();
    if (tab == kTabType)
        return;
    setTab(queryMode() && tab == kTabOptions ? kTabObjects : tab - 1);
}

void ExportWizardWindow::HomeButton()
{
    setTab(kTabType);
}

// Goes to the run page in one step but shows the pages between, because the checks look at the
// current page: filePathsChecking works on the objects page and selectedColumnsChecking on the
// columns page. If one refuses, the user is left on the page it concerns. The one-character
// settings are tested by StartButton.
void ExportWizardWindow::EndButton()
{
    if (currentTab() == kTabRun)
        return;
    if (currentTab() == kTabType)
        setTab(kTabObjects);
    if (!filePathsChecking([this] { EndButton(); }))
        return;
    setTab(kTabColumns);
    if (!queryMode() && !selectedColumnsChecking())
        return;
    enableStepsFrom(0, true);
    setTab(kTabRun);
}

// Copies a profile's settings into the controls. A type without a writer answers false and leaves
// the settings uncopied. The type goes first, since typeChanged moves the field delimiter to the
// comma for CSV and would overwrite a row chosen before it.
bool ExportWizardWindow::ApplyProfile(const TAdmExportProfile &profile)
{
    if (!IsWritableExportType(static_cast<int>(profile.fileTypeID))) {
        typeChanged();
        return false;
    }
    m_types->setCurrentRow(static_cast<int>(profile.fileTypeID));
    typeChanged();
    if (!profile.timestamp.isEmpty()) {
        m_timestamp->setCurrentText(profile.timestamp);
        m_timestampBox->setChecked(true);
    }
    m_titles->setChecked(profile.includeColumnTitles);
    m_blankIfZero->setChecked(profile.blankIfZero);
    m_append->setChecked(profile.append);
    m_continueOnErrors->setChecked(profile.continueOnErrors);
    m_qualifier->setEditText(profile.quotedFieldsChar);
    m_rowDelimiter->setCurrentText(profile.rowDelimiter);
    // Row 4 is the other character, taken if none of the four matches. Example: ";" finds row 1;
    // "|" finds none, so it goes into m_otherDelimiter and row 4 is selected.
    int row = 4;
    for (int i = 0; i < 4; ++i)
        if (profile.fieldDelimiter == QString(QChar(kExportDelimiters[i])))
            row = i;
    if (row == 4)
        m_otherDelimiter->setText(profile.fieldDelimiter);
    m_fieldDelimiter->setCurrentRow(row);
    // The profile holds the order as localized text, so it is compared with the localized keys.
    // Text that matches none of them gives tag 1, the first item.
    int tag = 1;
    for (int i = 0; i < 6; ++i)
        if (profile.dateOrder == LocalizedOr(kExportDateOrderKeys[i]))
            tag = i + 1;
    m_dateOrder->setCurrentIndex(tag - 1);
    m_dateDelimiter->setText(profile.dateDelimiter);
    m_timeDelimiter->setText(profile.timeDelimiter);
    m_decimalSymbol->setText(profile.decimalSymbol);
    const int encoding = m_encoding->findData(QVariant::fromValue<qulonglong>(profile.encoding));
    if (encoding >= 0)
        m_encoding->setCurrentIndex(encoding);
    return true;
}

// Writes the controls into the given profile, the wizard's own on a save and a temporary one for
// checks and options. The entries and column records are passed on as shared pointers, not copied,
// so the profile refers to the same objects as the window.
void ExportWizardWindow::CopyGUISettingsToProfile(TAdmExportProfile &profile) const
{
    profile.fileTypeID = m_types->currentRow();
    const QString folder = m_folder->text().trimmed();
    if (profile.exportFolderPath() != folder && !folder.isEmpty())
        profile.exportPathSSB = SecurityScopedBookmark(QUrl::fromLocalFile(folder));
    profile.tableList.clear();
    for (const ExportFilePtr &entry : m_files)
        if (entry->selected())
            profile.tableList.append(entry);
    profile.tableColumnList = m_columns;
    profile.timestamp = m_timestampBox->isChecked() ? m_timestamp->currentText() : QString();
    profile.encoding = m_encoding->currentData().toULongLong();
    profile.includeColumnTitles = m_titles->isChecked();
    profile.blankIfZero = m_blankIfZero->isChecked();
    profile.append = m_append->isChecked();
    profile.continueOnErrors = m_continueOnErrors->isChecked();
    profile.quotedFieldsChar = m_qualifier->currentText();
    profile.rowDelimiter = m_rowDelimiter->currentText();
    const int row = m_fieldDelimiter->currentRow();
    // The reverse of the search in ApplyProfile. Row 4 with nothing typed gives a tab, and no
    // selected row (-1) is treated like row 4.
    profile.fieldDelimiter = row >= 0 && row < 4                  ? QString(QChar(kExportDelimiters[row]))
                             : m_otherDelimiter->text().isEmpty() ? QStringLiteral("\t")
                                                                  : m_otherDelimiter->text().left(1);
    const int tag = m_dateOrder->currentData().toInt();
    profile.dateOrder =
        tag >= 1 && tag <= 6 ? LocalizedOr(kExportDateOrderKeys[tag - 1]) : QStringLiteral("MDY");
    profile.dateDelimiter = m_dateDelimiter->text();
    profile.timeDelimiter = m_timeDelimiter->text();
    profile.decimalSymbol = m_decimalSymbol->text();
    profile.generatedSQL = true;
    profile.queryForSourceData.clear();
}

ExportOptions ExportWizardWindow::exportOptions() const
{
    TAdmExportProfile settings;
    CopyGUISettingsToProfile(settings);
    ExportOptions options;
    options.includeColumnTitles = settings.includeColumnTitles;
    options.blankIfZero = settings.blankIfZero;
    options.append = settings.append;
    // Start refuses a setting without its byte; one the step does not show keeps the default.
    const ExportOptions defaults;
    for (const OneCharOption &option : OneCharOptions(settings))
        options.*option.field = option.byte.value_or(defaults.*option.field);
    options.rowDelimiter = settings.rowDelimiter == QLatin1String("CRLF") ? "\r\n"
                           : settings.rowDelimiter == QLatin1String("CR") ? "\r"
                                                                          : "\n";
    // A tag outside the six falls back to the month-day-year order.
    const int tag = m_dateOrder->currentData().toInt();
    options.dateOrder = LocalizedOr(kExportDateOrderKeys[tag >= 1 && tag <= 6 ? tag - 1 : 0]).toStdString();
    options.encoding = settings.encoding;
    options.continueOnErrors = settings.continueOnErrors;
    return options;
}

// An accepted query is remembered and not asked about again, while Cancel leaves the flag false,
// so the next Start asks once more. A profile without a statement of its own, or one not handed
// over as a file, passes without a question.
bool ExportWizardWindow::mayRunHandedQuery()
{
    if (!m_source.handedProfile || m_profile->generatedSQL || m_handedQueryAccepted)
        return true;
    // A profile file from elsewhere names a saved connection and a query of its own: the user sees
    // both before anything runs.
    const std::shared_ptr<TAdmServer> server = m_profile->connectionObject();
    QMessageBox box(QMessageBox::Question, Localized("warning"),
                    Localized("exportwizardrunprofilequery")
                        .arg(server ? server->name() : m_profile->connectionName, m_profile->databaseName),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("exportRunProfileQuery"));
    box.setDetailedText(m_profile->queryForSourceData);
    box.setInformativeText(m_profile->queryForSourceData);
    m_handedQueryAccepted = RunModal(&box) == QMessageBox::Ok;
    return m_handedQueryAccepted;
}

// True lets the run start. The names are shown without their folder and as plain text, so a file
// name with angle brackets appears as it is and is not read as markup.
bool ExportWizardWindow::mayReplaceFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return true;
    // Asked as the dump's save panel asks for its file, No the default: nothing is lost by a slip.
    QStringList names;
    for (const QString &path : paths)
        names.append(QFileInfo(path).fileName());
    QMessageBox box(QMessageBox::Warning, Localized("exportwizard"),
                    Localized(names.size() == 1 ? "exportfileexists" : "exportfilesexist")
                        .arg(names.join(QStringLiteral(", "))),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("exportFileExists"));
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    return RunModal(&box) == QMessageBox::Yes;
}

// The checks and questions come first, and no run state has changed if one of them ends the start.
// After that the job is moved into m_job, where it lives as long as the window, because the worker
// uses it by reference.
void ExportWizardWindow::StartButton()
{
    if (m_ran || !oneCharSettingsChecking() || !mayRunHandedQuery())
        return;
    ExportJob job;
    job.files = m_files;
    job.columns = m_columns;
    job.folder = m_folder->text().trimmed();
    job.fileType = m_types->currentRow();
    job.options = exportOptions();
    job.timestampTitle = m_timestampBox->isChecked() ? m_timestamp->currentText() : QString();
    // The time is fixed before FilesToReplace builds the stamped names, so the user is asked about
    // the names the run will write, however long the question stays open.
    job.startedAt = QDateTime::currentDateTime();
    job.executer = m_source.executer;
    job.sourceGrid = m_source.grid;
    job.openedOnObject = static_cast<bool>(m_source.table);
    job.generatedProfile = m_profile->generatedSQL;
    job.profileTypeId = m_profile->typeId();
    job.ownQuery = m_source.query;
    if (!mayReplaceFiles(ExportRun::FilesToReplace(job)))
        return;
    enableStepsFrom(0, false);
    enableStepsFrom(m_steps->count() - 1, true);
    m_job = std::move(job);
    if (!m_job.folder.isEmpty())
        m_profile->exportPathSSB = SecurityScopedBookmark(QUrl::fromLocalFile(m_job.folder));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    // Both flags are set before the worker starts: ExportRun expects isRunningInLongTerm to be set
    // already, and the Start button's handler goes by m_ran.
    isRunningInLongTerm.store(true);
    m_ran = true;
    m_run.start<bool>(
        [this](const TaskTicket &) {
            ExportRun(*this, m_job).run();
            return true;
        },
        [this](bool) { runFinished(); });
    updateButtons();
}

void ExportWizardWindow::PauseButton()
{
    const bool paused = !pause.load();
    pause.store(paused);
    m_pause->setText(Localized(paused ? QStringLiteral("resume") : QStringLiteral("pause")));
}

void ExportWizardWindow::StopButton()
{
    if (!isRunning())
        return;
    // The run is paused while the question is open, and exchange keeps the earlier state: a run
    // that was paused before stays paused after Cancel, another one goes on.
    const bool wasPaused = pause.exchange(true);
    const auto answer =
        QMessageBox::warning(this, Localized("warning"), LocalizedOr("doyouwanttostoptheexport"),
                             QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok) {
        pause.store(wasPaused);
        return;
    }
    isRunningInLongTerm.store(false);
    stopRun();
    if (m_source.executer && !m_source.executer->stopFetch())
        m_source.executer->setTerminate(true);
    updateButtons();
}

void ExportWizardWindow::stopRun()
{
    // exchange lets the stop act once, though both Stop and closing the window lead here. The flag
    // is raised before the statement is broken, so a run that comes back from the broken statement
    // already finds stopRequested() true.
    if (signaledCanelExport.exchange(true) || !isRunning())
        return;
    addMessage(QString::fromLatin1(ExportLog::kStopping));
    breakBusyStatement();
}

void ExportWizardWindow::updateButtons()
{
    // Both conditions are needed: the flag falls as soon as the user confirms a stop, so Pause
    // disappears without waiting for the worker to end.
    const bool running = isRunningInLongTerm.load() && isRunning();
    m_pause->setVisible(running);
    m_pause->setText(Localized("pause"));
    m_start->setText(Localized(running ? QStringLiteral("stop")
                               : m_ran ? QStringLiteral("close")
                                       : QStringLiteral("start")));
    for (QPushButton *button : {m_home, m_back, m_continue, m_end})
        button->setVisible(!running && !m_ran);
}

QString ExportWizardWindow::logText() const
{
    return m_log->toPlainText();
}

// The run's reports queue to the main thread in their order, ahead of the run's end.
void ExportWizardWindow::addMessage(const QString &line)
{
    // The queued call may come after the window is deleted, so it holds a guarded pointer to the
    // log and not the window itself.
    QPointer<QPlainTextEdit> log = m_log;
    RunOnMainThread([log, line] {
        if (!log)
            return;
        // insertPlainText writes at the cursor, which the user may have moved by clicking in the
        // log. No line break is added, so a message brings its own.
        log->moveCursor(QTextCursor::End);
        log->insertPlainText(line);
    });
}

void ExportWizardWindow::progressIncrementBy(int64_t rows)
{
    QPointer<QProgressBar> bar = m_progress;
    RunOnMainThread([bar, rows] {
        // A maximum of 0 is the busy indicator, which has no position to move. The sum is formed
        // in 64 bits and capped: at 95 of 100, ten more rows give 100.
        if (bar && bar->maximum() > 0)
            bar->setValue(static_cast<int>(std::min<int64_t>(bar->value() + rows, bar->maximum())));
    });
}

void ExportWizardWindow::showTotal(int64_t total)
{
    QPointer<ExportWizardWindow> self = this;
    RunOnMainThread([self, total] {
        if (!self)
            return;
        // A negative total is one not known beforehand: the label is blank, and the range 0 to 0
        // turns the bar into a busy indicator. A known total is capped because the bar counts in
        // int: 3000000000 rows give a range up to 2147483647.
        self->m_total->setText(total < 0 ? QString() : QString::number(total));
        if (total < 0)
            self->m_progress->setRange(0, 0);
        else
            self->m_progress->setRange(0, static_cast<int>(std::min<int64_t>(total, INT32_MAX)));
    });
}

void ExportWizardWindow::showCurrentObject(const QString &name)
{
    QPointer<QLabel> current = m_currentObject;
    RunOnMainThread([current, name] {
        if (current)
            current->setText(name);
    });
}

void ExportWizardWindow::showElapsed(double seconds, int64_t rows)
{
    QPointer<ExportWizardWindow> self = this;
    RunOnMainThread([self, seconds, rows] {
        if (!self)
            return;
        self->m_elapsed->setText(QString::asprintf("%.3fs", seconds));
        self->m_processed->setText(QString::number(rows));
    });
}

void ExportWizardWindow::runFinished()
{
    // A run with an unknown total leaves the range 0 to 0, which would go on looking busy; a
    // maximum of at least 1 ends that. Another range stays as it is.
    m_progress->setRange(0, std::max(1, m_progress->maximum()));
    updateButtons();
    // The file list shows the objects a failed count unchecked.
    fillObjectTable();
}

// A close during a run becomes a request to stop it. Cancel puts the pause state back and refuses
// the close. After OK the event is ignored as long as the run has not ended, and mayCloseNow is
// given the call that closes the window later.
void ExportWizardWindow::closeEvent(QCloseEvent *event)
{
    if (isRunning()) {
        const bool wasPaused = pause.exchange(true);
        const auto answer =
            QMessageBox::warning(this, Localized("warning"), LocalizedOr("doyouwanttostoptheexport"),
                                 QMessageBox::Ok | QMessageBox::Cancel);
        if (answer != QMessageBox::Ok) {
            pause.store(wasPaused);
            JobWindows::CloseRefused(); // a quit that asked is called off
            event->ignore();
            return;
        }
    }
    stopRun();
    if (m_source.executer && isRunning())
        m_source.executer->setTerminate(true);
    // A stopped run ends first; the window closes then.
    if (m_run.mayCloseNow([this] { close(); }))
        event->accept();
    else
        event->ignore();
}

// The path ends in a slash because Save puts the file name straight behind it. The schema's folder
// comes before the connection's; an empty answer sends Save to the file panel.
QString ExportWizardWindow::savingFolder() const
{
    const std::shared_ptr<TAdmObjectSpace> schema = m_source.schema;
    if (schema && !schema->savepath().isEmpty())
        return schema->savepath() + "/" + schema->name() + "/";
    if (m_source.server && !m_source.server->savepath().isEmpty())
        return m_source.server->savepath() + "/";
    return QString();
}

bool ExportWizardWindow::Save()
{
    if (!m_profile->profilePath.isEmpty()) {
        CopyGUISettingsToProfile(*m_profile);
        if (!saveTo(m_profile->profilePath))
            return false;
        afterSave(false);
        return true;
    }
    const QString folder = savingFolder();
    if (folder.isEmpty()) {
        // No save folder: the user picks the file.
        m_saveAs->click();
        // click returns after the panel has closed, and SaveAs sets profilePath after a successful
        // save. The path was empty before, so it now tells whether the profile was saved.
        return !m_profile->profilePath.isEmpty();
    }
    const QString extension = TAdmExportProfile::FileExtension(m_profile->typeId(), kServerTypeOracle);
    QString path;
    // A name whose file is there already asks first; No asks for another name.
    do {
        bool ok = false;
        const QString name = QInputDialog::getText(this, Localized("newexportprofile"),
                                                   QStringLiteral("%1:").arg(Localized("profilename")),
                                                   QLineEdit::Normal, QString(), &ok);
        if (!ok || name.trimmed().isEmpty())
            return false;
        // The file is named as the profile model names its files, so the list, Rename and Delete find it
        // and a "/" in the name is kept (as ":").
        path = folder +
               SafePathComponent(StoredFileObjectName(NameWithReplacedExtension(name.trimmed(), extension)));
    } while (QFileInfo::exists(path) && !MayReplaceFile(this, path));
    CreateDirectories(folder);
    return SaveAs(path);
}

// The extension is put on whatever path comes in, from the panel or from Save. profilePath changes
// after the write has succeeded, so after a failure the next Save still goes to the former file.
bool ExportWizardWindow::SaveAs(const QString &chosen)
{
    const QString extension = TAdmExportProfile::FileExtension(m_profile->typeId(), kServerTypeOracle);
    const QString path = NameWithReplacedExtension(chosen, extension);
    CreateDirectories(QFileInfo(path).path());
    CopyGUISettingsToProfile(*m_profile);
    if (!saveTo(path))
        return false;
    m_profile->profilePath = path;
    afterSave(true);
    return true;
}

// A save that failed says why; the profile keeps its path and name and the lists are not refreshed.
bool ExportWizardWindow::saveTo(const QString &path)
{
    QString error;
    if (m_profile->saveProfile(path, &error))
        return true;
    auto *box = NewSheet(QMessageBox::Warning, Localized("error"),
                         Localized("exportwizardprofilenotsaved").arg(path), error, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("exportProfileNotSaved"));
    box->open();
    return false;
}

// The order matters: the schema's profiles are read again first, then the main window refreshes
// the list of the profile's kind, and last the saved profile is selected there by its file's base
// name, which has to be listed by then. Without a main window the last two are skipped.
void ExportWizardWindow::afterSave(bool asNamed)
{
    if (m_source.schema)
        m_source.schema->GetImportExportProfiles(m_profile->entityTypeId());
    // The main window lists the profile with the objects of its kind.
    if (MainWindowRefreshServices *main = MainWindowRefreshServices::shared()) {
        switch (m_profile->typeId()) {
        case kTypeIdView:
            main->RefreshView(nullptr);
            break;
        case kTypeIdQuery:
            main->RefreshQuery(nullptr);
            break;
        case kTypeIdMaterializedView:
            main->RefreshMaterializedView(nullptr);
            break;
        default:
            main->RefreshTable(nullptr);
            break;
        }
        main->setSelectedProfile(QFileInfo(m_profile->profilePath).completeBaseName(), false);
    }
    setWindowTitleFromProfile(!asNamed);
}

// The three parts go into one arg call, which fills the places in a single pass, so a profile
// named 50%3 does not get the connection text put into its name. The schema is preferred to the
// server for that text, and with neither it is empty.
void ExportWizardWindow::setWindowTitleFromProfile(bool displayName)
{
    const QString name = displayName ? m_profile->displayName() : m_profile->name();
    const TAdmObject *where = m_source.schema ? static_cast<const TAdmObject *>(m_source.schema.get())
                                              : static_cast<const TAdmObject *>(m_source.server.get());
    setWindowTitle(QStringLiteral("%1 - %2 @%3")
                       .arg(Localized("exportwizard"), name.isEmpty() ? Localized("untitled") : name,
                            where ? GetDbIdentifierForTitle(where) : QString()));
}
