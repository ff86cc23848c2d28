/*
 * Shows the Data Transfer tab and drives one engine run at a time. The widgets are the only store
 * of the user's settings: a start reads them into a choice, has it checked, asks for passwords,
 * builds the engine and runs it as a job on the worker side. Object lists and the search for stray
 * work tables are separate background tasks, each on its own copy of a connection. The engine's
 * log lines come back through appendLog, whose first line of a run also marks the engine as begun,
 * which is what lets Pause and Stop reach it. The end of the job writes the closing label and
 * frees the Start button.
 */
#include "transfer/DataTransferWindow.h"

#include "Common/ServerType.h"
#include "access/DBSocketAddress.h"
#include "access/RowReader.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "app/CommonWindows.h"
#include "mainwindow/ToolWindowOpeners.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "platform/Localized.h"
#include "query/PrivateConnection.h"
#include "transfer/DTStrayWorkTables.h"
#include "transfer/DTTransfer.h"
#include "transfer/SchemaBox.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using C = DataTransferChoice;

// The option boxes: object name, title key and the choice's field (its default is the box's).
struct OptionRow
{
    // Serves as the widget's object name and as the key in m_options, so it must be unique and the
    // same when the boxes are built and when they are read.
    const char *name;
    const char *titleKey;
    // A pointer to member: the same row reads the default out of a fresh choice and later writes
    // the box's state into the chosen one.
    bool C::*field;
};
// The order here is the order of the boxes in the grid, three to a row. A new option needs a row
// here and a field in the choice; building and reading the boxes follow by themselves.
const OptionRow kOptionRows[] = {
    {"createTables", "datatransferoptcreate", &C::createTables},
    {"createRecords", "datatransferoptrecords", &C::createRecords},
    {"dropBeforeCreate", "datatransferoptdrop", &C::dropBeforeCreate},
    {"createIndexes", "datatransferoptindexes", &C::createIndexes},
    {"createTriggers", "datatransferopttriggers", &C::createTriggers},
    {"includeForeignKeys", "datatransferoptforeignkeys", &C::includeForeignKeys},
    {"includeUniques", "datatransferoptuniques", &C::includeUniques},
    {"includeChecks", "datatransferoptchecks", &C::includeChecks},
    {"includeSchemaName", "datatransferoptschemaname", &C::includeSchemaName},
    {"completeInsert", "datatransferoptcomplete", &C::completeInsert},
    {"ignoreLargeObjects", "datatransferoptnolobs", &C::ignoreLargeObjects},
    {"lockTables", "datatransferoptlock", &C::lockTables},
    {"useTransaction", "datatransferopttransaction", &C::useTransaction},
    {"continueOnError", "datatransferoptcontinue", &C::continueOnError},
};

// Indexed by Kind, so the titles must keep the enum's order.
const char *const kKindTitleKeys[C::KindCount] = {"tables", "views", "datatransferprocedures", "functions",
                                                  "datatransfersequences"};

// The names are shown untranslated. The first entry is the one selected when the window opens,
// since a combo box picks the first item it is given.
const std::pair<const char *, StringEncoding> kFileEncodings[] = {
    {"UTF-8", kStringEncodingUTF8},
    {"ISO 8859-1", kStringEncodingISOLatin1},
    {"Windows-1252", kStringEncodingWindowsCP1252},
    {"UTF-16", kStringEncodingUTF16},
};

QStringList OracleConnectionNames()
{
    QStringList names;
    for (const TAdmServerPtr &server : TAdmServer::servers())
        if (server && server->serverType() == kServerTypeOracle)
            names << server->name();
    return names;
}

using ObjectLists = std::array<QStringList, C::KindCount>;

// The schema's objects of each kind, read on the worker through a copy of the connection; dropped
// tables waiting in the recycle bin are none of them.
ObjectLists ReadObjectLists(SQLConnection &connection, const QString &schema)
{
    // A failed connect returns these empty lists, so the window shows no names rather than an
    // error.
    ObjectLists lists;
    if (!connection.connect(true))
        return lists;
    // The schema goes in as a formatted literal. The percent sign after BIN$ is followed by a
    // quote, not a digit, so arg() leaves it alone and it reaches the server as the LIKE wildcard.
    const QString statement =
        QStringLiteral("SELECT OBJECT_TYPE, OBJECT_NAME FROM ALL_OBJECTS WHERE OWNER = %1 "
                       "AND OBJECT_TYPE IN ('TABLE', 'VIEW', 'PROCEDURE', 'FUNCTION', "
                       "'SEQUENCE') AND OBJECT_NAME NOT LIKE 'BIN$%' ORDER BY OBJECT_NAME")
            .arg(FormatValue(schema, &connection));
    {
        // The reader lives in its own block so that it is gone before the connection is closed
        // below.
        RowReader reader = RowReader::ofQuery(connection, statement);
        for (QVariantList values; reader.next(&values);) {
            // The type text is matched against the kind table, so each name lands in the list of
            // its own kind; a type without a row there would be passed over.
            for (int kind = 0; kind < C::KindCount; ++kind)
                if (values.value(0).toString() == QLatin1String(DataTransferObjectType(C::Kind(kind))))
                    lists[size_t(kind)] << values.value(1).toString();
        }
        // A list cut part-way is none, as one that could not be read: a run of "every table" would
        // leave the missing ones out without a word.
        if (!reader.outcome().isComplete())
            lists = {};
    }
    connection.disconnect();
    return lists;
}

} // namespace

// Only keeps the presets. The widgets are made in loadView, so methods that can be called earlier
// have to cope without them.
DataTransferWindow::DataTransferWindow(const DataTransferRequest &request)
    : m_presetConnection(request.server ? request.server->name() : QString()), m_presetSchema(request.schema)
{
}

// Asks the engine to stop before joining: a join alone would wait for the whole transfer to run to
// its end.
DataTransferWindow::~DataTransferWindow()
{
    m_listLoads.dropAll();
    askToStop();
    m_job.stopAndJoin();
}

QString DataTransferWindow::tabTitle() const
{
    // Before the view is built there is no schema box, and the preset schema stands in for it.
    const QString source = m_sourceSchema ? m_sourceSchema->currentText() : m_presetSchema;
    return source.isEmpty() ? Localized(QStringLiteral("datatransfer"))
                            : Localized(QStringLiteral("datatransfer")) + QStringLiteral(" @") + source;
}

QWidget *DataTransferWindow::loadView()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("datatransferwindow"));
    auto *layout = new QVBoxLayout(page);

    auto *source = new QGroupBox(Localized(QStringLiteral("datatransfersource")), page);
    auto *sourceForm = new QFormLayout(source);
    m_sourceConnection = new QComboBox(source);
    m_sourceConnection->setObjectName(QStringLiteral("sourceConnection"));
    m_sourceConnection->addItems(OracleConnectionNames());
    // If the preset name is not in the list, a combo box that is not editable ignores this and
    // keeps its first entry. No handler is connected yet, so the preset starts no load.
    m_sourceConnection->setCurrentText(m_presetConnection);
    m_sourceSchema = new SchemaBox(QStringLiteral("sourceSchema"), m_presetSchema, source);
    sourceForm->addRow(Localized(QStringLiteral("connection")), m_sourceConnection);
    sourceForm->addRow(Localized(QStringLiteral("schema")), m_sourceSchema);

    auto *target = new QGroupBox(Localized(QStringLiteral("target")), page);
    auto *targetGrid = new QGridLayout(target);
    m_toSchema = new QRadioButton(Localized(QStringLiteral("datatransfertoschema")), target);
    m_toSchema->setObjectName(QStringLiteral("toSchema"));
    m_toSchema->setChecked(true);
    m_targetConnection = new QComboBox(target);
    m_targetConnection->setObjectName(QStringLiteral("targetConnection"));
    m_targetConnection->addItems(OracleConnectionNames());
    m_targetConnection->setCurrentText(m_presetConnection);
    m_targetSchema = new SchemaBox(QStringLiteral("targetSchema"), QString(), target);
    m_toFile = new QRadioButton(Localized(QStringLiteral("datatransfertofile")), target);
    m_toFile->setObjectName(QStringLiteral("toFile"));
    m_filePath = new QLineEdit(target);
    m_filePath->setObjectName(QStringLiteral("filePath"));
    auto *choose = new QPushButton(Localized(QStringLiteral("datatransferchoosefile")), target);
    m_fileEncoding = new QComboBox(target);
    m_fileEncoding->setObjectName(QStringLiteral("fileEncoding"));
    // Each item carries its encoding as data, so choice() reads the value back without parsing the
    // name.
    for (const auto &[name, encoding] : kFileEncodings)
        m_fileEncoding->addItem(QString::fromLatin1(name), QVariant::fromValue(encoding));
    targetGrid->addWidget(m_toSchema, 0, 0);
    targetGrid->addWidget(m_targetConnection, 0, 1);
    targetGrid->addWidget(m_targetSchema, 0, 2, 1, 2);
    targetGrid->addWidget(m_toFile, 1, 0);
    targetGrid->addWidget(m_filePath, 1, 1, 1, 1);
    targetGrid->addWidget(choose, 1, 2);
    targetGrid->addWidget(m_fileEncoding, 1, 3);
    // A cancelled dialog gives an empty path and changes nothing. A chosen path also switches the
    // target to the file, which unchecks the schema button because radio buttons of one parent
    // exclude each other.
    QObject::connect(choose, &QPushButton::clicked, page, [this] {
        const QString path =
            QFileDialog::getSaveFileName(m_filePath->window(), Localized(QStringLiteral("datatransfer")),
                                         m_filePath->text(), QStringLiteral("*.sql"));
        if (!path.isEmpty()) {
            m_filePath->setText(path);
            m_toFile->setChecked(true);
        }
    });

    auto *objects = new QHBoxLayout;
    for (int kind = 0; kind < C::KindCount; ++kind) {
        auto *column = new QVBoxLayout;
        auto *all = new QCheckBox(Localized(QString::fromLatin1(kKindTitleKeys[kind])) +
                                      QStringLiteral(": ") + Localized(QStringLiteral("all")),
                                  page);
        // The names end in the kind's number, from all0 to all4, and the lists likewise from
        // objects0 to objects4.
        all->setObjectName(QStringLiteral("all%1").arg(kind));
        all->setChecked(true);
        auto *list = new QListWidget(page);
        list->setObjectName(QStringLiteral("objects%1").arg(kind));
        // Matches the all box, which was checked before the connection below exists and so sent no
        // toggle to the list.
        list->setEnabled(false);
        QObject::connect(all, &QCheckBox::toggled, list, [list](bool on) { list->setEnabled(!on); });
        column->addWidget(all);
        column->addWidget(list);
        objects->addLayout(column);
        m_all[size_t(kind)] = all;
        m_lists[size_t(kind)] = list;
    }

    auto *options = new QGroupBox(Localized(QStringLiteral("options")), page);
    auto *optionGrid = new QGridLayout(options);
    // A freshly made choice supplies the boxes' initial states, so the defaults live in the struct
    // alone.
    const C defaults;
    int at = 0;
    for (const OptionRow &row : kOptionRows) {
        auto *box = new QCheckBox(Localized(QString::fromLatin1(row.titleKey)), options);
        box->setObjectName(QString::fromLatin1(row.name));
        box->setChecked(defaults.*row.field);
        // Fills the grid row by row: includeChecks is at 7, so it sits in row 7 / 3 = 2 and column
        // 7 % 3 = 1, both counted from 0.
        optionGrid->addWidget(box, at / 3, at % 3);
        m_options.insert(QString::fromLatin1(row.name), box);
        ++at;
    }

    auto *buttons = new QHBoxLayout;
    m_start = new QPushButton(Localized(QStringLiteral("start")), page);
    m_start->setObjectName(QStringLiteral("startButton"));
    m_pause = new QPushButton(Localized(QStringLiteral("pause")), page);
    m_pause->setObjectName(QStringLiteral("pauseButton"));
    m_stop = new QPushButton(Localized(QStringLiteral("stop")), page);
    m_stop->setObjectName(QStringLiteral("stopButton"));
    m_bar = new QProgressBar(page);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    buttons->addWidget(m_start);
    buttons->addWidget(m_pause);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_bar, 1);
    m_label = new QLabel(page);
    m_label->setObjectName(QStringLiteral("progressLabel"));
    // The text carries object and connection names; as plain text, a name with angle brackets is
    // not taken for markup.
    m_label->setTextFormat(Qt::PlainText);
    // The closing text names what was left out and left behind: shown whole.
    m_label->setWordWrap(true);
    m_log = new QPlainTextEdit(page);
    m_log->setObjectName(QStringLiteral("log"));
    m_log->setReadOnly(true);

    layout->addWidget(source);
    layout->addWidget(target);
    layout->addLayout(objects, 1);
    layout->addWidget(options);
    layout->addLayout(buttons);
    layout->addWidget(m_label);
    layout->addWidget(new QLabel(Localized(QStringLiteral("datatransferlog")), page));
    layout->addWidget(m_log, 2);

    QObject::connect(m_start, &QPushButton::clicked, page, [this] { StartButton(); });
    QObject::connect(m_pause, &QPushButton::clicked, page, [this] { PauseButton(); });
    QObject::connect(m_stop, &QPushButton::clicked, page, [this] { StopButton(); });
    // The lists are reloaded at once for the new connection, and again through schemaChosen when
    // the box reports its schemas.
    QObject::connect(m_sourceConnection, &QComboBox::currentTextChanged, page, [this](const QString &name) {
        m_sourceSchema->showSchemasOf(serverNamed(name), true);
        loadObjectLists();
    });
    QObject::connect(m_targetConnection, &QComboBox::currentTextChanged, page,
                     [this](const QString &name) { m_targetSchema->showSchemasOf(serverNamed(name), true); });
    // A schema can be typed, picked or arrive with the listing, and one action may fire more than
    // one of these signals. nameStrayWorkTables remembers the last target it reported, so the log
    // does not repeat itself.
    const auto targetChosen = [this] { nameStrayWorkTables(); };
    QObject::connect(m_targetSchema->lineEdit(), &QLineEdit::editingFinished, page, targetChosen);
    QObject::connect(m_targetSchema, &QComboBox::activated, page, targetChosen);
    QObject::connect(m_targetSchema, &SchemaBox::schemasListed, page, targetChosen);
    const auto schemaChosen = [this] {
        loadObjectLists();
        emit tabTitleChanged();
    };
    QObject::connect(m_sourceSchema->lineEdit(), &QLineEdit::editingFinished, page, schemaChosen);
    QObject::connect(m_sourceSchema, &QComboBox::activated, page, schemaChosen);
    QObject::connect(m_sourceSchema, &SchemaBox::schemasListed, page, schemaChosen);
    // These first fills come after the handlers are connected, so the schemasListed that follows
    // them also loads the object lists and checks the target.
    m_sourceSchema->showSchemasOf(serverNamed(m_sourceConnection->currentText()), false);
    m_targetSchema->showSchemasOf(serverNamed(m_targetConnection->currentText()), false);
    // Sets the idle state of the three buttons: Start on, Pause and Stop off.
    setRunning(false);
    // A tab lower than the page scrolls it: squeezed, the option boxes were cut to half their height.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page grow with the tab; the scroll bars appear only once the tab is smaller than
    // the page's minimum size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    return scroll;
}

TAdmServerPtr DataTransferWindow::serverNamed(const QString &name) const
{
    return ServerNamed(name);
}

// Refills the five lists for the current source. The names are read on the worker and the items
// are made in the second callback, which touches widgets and therefore belongs to the window's own
// thread.
void DataTransferWindow::loadObjectLists()
{
    // Cleared before anything else, so the names and ticks of the former schema do not stay
    // visible while the new ones are read, or when nothing can be read.
    for (QListWidget *list : m_lists)
        list->clear();
    const TAdmServerPtr server = serverNamed(m_sourceConnection->currentText());
    auto *source = server ? dynamic_cast<SQLConnection *>(server->sqlConnection().get()) : nullptr;
    // A closed connection has no password to copy yet: its objects are listed once it is open.
    if (!source || !server->Active() || m_sourceSchema->currentText().isEmpty()) {
        // A load still under way belongs to a source no longer selected; without this its names
        // would fill the lists just cleared.
        m_listLoads.dropAll();
        return;
    }
    // The worker gets a connection of its own, kept alive by the task's capture, so it does not
    // share the tree's connection with the window.
    std::shared_ptr<SQLConnection> copy(NewConnectionLike(source));
    copy->doNotLogsQuery();
    // Read here and captured by value, because the worker must not touch a widget.
    const QString schema = m_sourceSchema->currentText();
    RunTask<ObjectLists>(
        m_worker, this, m_listLoads,
        [copy, schema](const TaskTicket &) { return ReadObjectLists(*copy, schema); },
        [this](ObjectLists lists) {
            for (int kind = 0; kind < C::KindCount; ++kind)
                for (const QString &name : lists[size_t(kind)]) {
                    // Made with the list as its parent, the item adds itself to the list and is
                    // owned by it.
                    auto *item = new QListWidgetItem(name, m_lists[size_t(kind)]);
                    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                    item->setCheckState(Qt::Unchecked);
                }
        });
}

// Writes a log line for each work table found in the chosen target schema. The same target is not
// reported twice in a row, and a read that fails or comes back incomplete is not remembered, so
// choosing the target again repeats the attempt.
void DataTransferWindow::nameStrayWorkTables()
{
    const QString schema = m_targetSchema->currentText().trimmed();
    const TAdmServerPtr server = serverNamed(m_targetConnection->currentText());
    auto *target = server ? dynamic_cast<SQLConnection *>(server->sqlConnection().get()) : nullptr;
    // The line feed keeps the two parts apart: connection "AB" with schema "C" and connection "A"
    // with schema "BC" would otherwise give the same key.
    const QString key = m_targetConnection->currentText() + QLatin1Char('\n') + schema;
    if (!target || !server->Active() || schema.isEmpty() || key == m_strayNamedFor) {
        m_strayChecks.dropAll();
        return;
    }
    std::shared_ptr<SQLConnection> copy(NewConnectionLike(target));
    copy->doNotLogsQuery();
    RunTask<StrayWorkTables>(
        m_worker, this, m_strayChecks,
        [copy, schema](const TaskTicket &) {
            StrayWorkTables read;
            // The failure travels as an incomplete outcome, which the callback drops without a
            // word in the log.
            if (!copy->connect(true)) {
                read.outcome = RowsOutcome::cut(copy->getLastErrorMessage(), 0);
                return read;
            }
            read = ReadStrayWorkTables(*copy, schema);
            copy->disconnect();
            return read;
        },
        [this, copy, schema, key](StrayWorkTables read) {
            // A run names them itself at its end.
            if (isRunning() || !read.outcome.isComplete())
                return;
            // Set only after a complete read. The copied connection was captured as well, since
            // FormatIdent still needs it to write the names.
            m_strayNamedFor = key;
            for (const QString &name : read.names)
                appendLog(StrayWorkTableLine(schema, name,
                                             FormatIdent(schema, copy.get()) + QLatin1Char('.') +
                                                 FormatIdent(name, copy.get())));
        });
}

// Gives the names shown for a kind, ticked or not; empty while the view has not been built or the
// lists are not loaded.
QStringList DataTransferWindow::listed(DataTransferChoice::Kind kind) const
{
    QStringList names;
    if (QListWidget *list = m_lists[size_t(kind)])
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
    return names;
}

// Reads the widgets as they stand, so loadView must have run. Schema names are trimmed, since they
// can be typed by hand.
DataTransferChoice DataTransferWindow::choice() const
{
    C choice;
    choice.sourceConnection = m_sourceConnection->currentText();
    choice.sourceSchema = m_sourceSchema->currentText().trimmed();
    choice.toFile = m_toFile->isChecked();
    choice.targetConnection = m_targetConnection->currentText();
    choice.targetSchema = m_targetSchema->currentText().trimmed();
    choice.filePath = m_filePath->text();
    choice.fileEncoding = m_fileEncoding->currentData().value<StringEncoding>();
    for (int kind = 0; kind < C::KindCount; ++kind) {
        C::Objects &objects = choice.objects[size_t(kind)];
        // Ticked names are collected even when all is checked; the profile ignores them then.
        objects.all = m_all[size_t(kind)]->isChecked();
        QListWidget *list = m_lists[size_t(kind)];
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->checkState() == Qt::Checked)
                objects.chosen << list->item(row)->text();
    }
    // Every row was given its box in loadView under the same name, so the lookup finds one.
    for (const OptionRow &row : kOptionRows)
        choice.*row.field = m_options.value(QString::fromLatin1(row.name))->isChecked();
    return choice;
}

// Gives the connection the engine is to use. A server that is open, or that needs no question,
// gives the tree's own; otherwise the user is asked and a copy carrying the password is returned.
// A null result counts as a cancel only when *cancelled is set.
std::shared_ptr<SQLConnectionBase> DataTransferWindow::logOnConnection(const TAdmServerPtr &server,
                                                                       const QString &passwordLabelKey,
                                                                       bool *cancelled)
{
    *cancelled = false;
    if (server->Active() || !server->ShouldAskPasswordBeforeConnect())
        return server->sqlConnection();
    auto *given = dynamic_cast<SQLConnection *>(server->sqlConnection().get());
    if (!given || !given->address())
        return server->sqlConnection();
    // Tests for a missing answer, not an empty one: an empty password that was confirmed is passed
    // on.
    const std::optional<QString> password =
        InputPasswordBox(Localized(QStringLiteral("datatransfer")),
                         LocalizedWithArguments(passwordLabelKey, {server->name()}));
    if (!password) {
        *cancelled = true;
        return nullptr;
    }
    // The password goes to the engine's copy alone, never to the tree's connection.
    std::shared_ptr<SQLConnection> copy(NewConnectionLike(given));
    // The address is copied too: setting the password on the given one would change the address
    // the tree's connection holds.
    auto address = std::make_shared<DBSocketAddress>(*given->address());
    address->setPassword(*password);
    copy->setAddressNoCopy(address);
    return copy;
}

// Runs from the button to the started job: nothing of the window's earlier state is touched until
// the choice has passed the refusal and the servers were found.
void DataTransferWindow::StartButton()
{
    if (isRunning())
        return;
    const C chosen = choice();
    if (const QString refusal = DataTransferRefusal(chosen); !refusal.isEmpty()) {
        QMessageBox::warning(view()->window(), Localized(QStringLiteral("datatransfer")), refusal);
        return;
    }
    const TAdmServerPtr source = serverNamed(chosen.sourceConnection);
    // Null for a file run, and the engine then gets a null target connection.
    const TAdmServerPtr target = chosen.toFile ? nullptr : serverNamed(chosen.targetConnection);
    if (!source || (!chosen.toFile && !target))
        return;
    // Both passwords are asked for before anything runs: a cancel leaves nothing half done.
    bool cancelled = false;
    // Follows which server is being asked about, so the label can name the one whose password was
    // not given.
    TAdmServerPtr unanswered = source;
    const std::shared_ptr<SQLConnectionBase> sourceConnection =
        logOnConnection(source, QStringLiteral("datatransfersourcepassword"), &cancelled);
    std::shared_ptr<SQLConnectionBase> targetConnection;
    // A cancel at the source's question skips the target's.
    if (!cancelled && target) {
        unanswered = target;
        targetConnection = logOnConnection(target, QStringLiteral("datatransferpassword"), &cancelled);
    }
    if (cancelled) {
        // Nothing of an earlier run is left to look like this one's.
        m_log->clear();
        m_bar->reset();
        m_label->setText(
            LocalizedWithArguments(QStringLiteral("datatransfernopassword"), {unanswered->name()}));
        return;
    }
    m_log->clear();
    m_engine =
        std::make_shared<DTTransfer>(DataTransferProfile(chosen), sourceConnection, targetConnection, false);
    m_engine->setProgressIndicator(m_bar);
    m_engine->setProgressTextField(m_label);
    // The engine holds this callback and may outlive the window; the guarded pointer turns null
    // with the window, and later lines are dropped.
    QPointer<DataTransferWindow> self(this);
    m_engine->setShowMessage([self](const QString &line) {
        if (self)
            self->appendLog(line);
    });
    // Must be cleared before setRunning(true), or the flag of an earlier run would enable Pause
    // and Stop before this engine has begun.
    m_begun = false;
    setRunning(true);
    // The job captures its own reference, so the engine stays alive on the worker whatever happens
    // to m_engine.
    const std::shared_ptr<DTTransfer> engine = m_engine;
    // A stop requested before the worker gets here keeps the engine from starting at all; the job
    // then ends with false.
    m_job.start<bool>(
        [engine](const TaskTicket &ticket) { return !ticket.stopRequested() && engine->Start(); },
        [this](bool succeeded) { runEnded(succeeded); });
}

// One button for both directions. Before the engine has begun it does nothing, as its start would
// clear the pause.
void DataTransferWindow::PauseButton()
{
    if (!m_engine || !isRunning() || !m_begun)
        return;
    if (m_engine->IsPaused())
        m_engine->Resume();
    else
        m_engine->Pause();
    // The title is taken from the engine's state after the switch, so it names what the next click
    // will do.
    m_pause->setText(Localized(m_engine->IsPaused() ? QStringLiteral("resume") : QStringLiteral("pause")));
}

bool DataTransferWindow::isPaused() const
{
    return m_engine && m_engine->IsPaused();
}

void DataTransferWindow::StopButton()
{
    if (m_engine && isRunning() && m_begun) {
        // Lifts a pause first, so the cancel does not meet a run that is standing still.
        m_engine->Resume();
        m_engine->Cancel();
    }
}

void DataTransferWindow::runEnded(bool succeeded)
{
    // An error stops the run as Stop does; the label says which of the two, as the log does.
    const bool stopped = m_engine && m_engine->IsCancelled();
    // A cancelled engine without errors was stopped by the user. With one error counted, the same
    // cancelled state means the error ended the run, and the label says so unless the run still
    // reported success.
    const bool cancelled = stopped && m_engine->numberOfErrors() == 0;
    QStringList texts{Localized(cancelled   ? QStringLiteral("datatransferstopped")
                                : succeeded ? QStringLiteral("datatransferfinished")
                                : stopped   ? QStringLiteral("datatransferstoppedaterror")
                                            : QStringLiteral("datatransferfailed"))};
    if (m_engine) {
        // Rows of a file are written, not committed: nothing on a server holds them yet.
        const TAdmDataTransferProfilePtr profile = m_engine->profile();
        // A profile set to a server counts as a server run even if its file flag is on.
        const bool toFile = profile && !profile->isToServer() && profile->isToFile();
        // A finished run that moved no rows leaves the count out; one that did not succeed shows
        // it even at 0.
        if (m_engine->numberOfTransferredRecords() != 0 || !succeeded)
            texts << LocalizedWithArguments(toFile ? QStringLiteral("datatransferrowswritten")
                                                   : QStringLiteral("datatransferrows"),
                                            {QString::number(m_engine->numberOfTransferredRecords())});
        // What the user has to clean up comes before what was not taken.
        if (!m_engine->leftOnTarget().isEmpty())
            texts << LocalizedWithArguments(QStringLiteral("datatransferleftontarget"),
                                            {m_engine->leftOnTarget().join(QLatin1String(", "))});
        if (!m_engine->leftOutObjects().isEmpty())
            texts << LocalizedWithArguments(QStringLiteral("datatransferleftout"),
                                            {m_engine->leftOutObjects().join(QLatin1String(", "))});
    }
    // Replaces whatever progress text the engine left in the label.
    m_label->setText(texts.join(QLatin1String(". ")));
    setRunning(false);
}

// Works in two steps because the engine may not have begun. The request on the job is remembered
// and covers a run still waiting; StopButton cancels one already going. appendLog covers the gap
// between the two.
void DataTransferWindow::askToStop()
{
    if (!isRunning())
        return;
    m_job.requestStop();
    StopButton();
}

// Called at the start and end of a run, and once more in between when the first log line sets
// m_begun; only that second call enables Pause and Stop.
void DataTransferWindow::setRunning(bool running)
{
    m_start->setEnabled(!running);
    // Pause and Stop reach the engine once it has begun: its start clears both.
    m_pause->setEnabled(running && m_begun);
    m_stop->setEnabled(running && m_begun);
    if (!running)
        m_pause->setText(Localized(QStringLiteral("pause")));
    emit isProcessingChanged();
}

void DataTransferWindow::appendLog(const QString &line)
{
    // The first line that arrives during a run is the sign that the engine has begun. Lines from
    // other sources must therefore stay out while a run is on, which is why the stray table check
    // tests isRunning() before it logs.
    if (!m_begun && isRunning()) {
        m_begun = true;
        setRunning(true);
    }
    // The engine's start clears a stop asked before it began: asked again once it began.
    if (m_job.stopRequested() && m_engine && isRunning())
        m_engine->Cancel();
    if (!m_log)
        return;
    // The engine's lines end with their line feed.
    QString text = line;
    // appendPlainText starts a new paragraph by itself, so a line feed left at the end would show
    // as a blank line. Only one is taken off: a line ending in two keeps a blank line after it.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    m_log->appendPlainText(text);
}

// Refuses only while a run is on; the question to the user is then tabClosingAlert's.
bool DataTransferWindow::tabShouldClose(KRVTabViewItem *)
{
    return !isRunning();
}

// Only builds the box; showing it and disposing of it are left to the caller.
QDialog *DataTransferWindow::tabClosingAlert()
{
    auto *alert =
        new QMessageBox(QMessageBox::Question, Localized(QStringLiteral("datatransfer")),
                        Localized(QStringLiteral("datatransferrunning")), QMessageBox::Yes | QMessageBox::No);
    alert->setObjectName(QStringLiteral("datatransferclosealert"));
    // Enter on the question keeps the transfer running.
    alert->setDefaultButton(QMessageBox::No);
    return alert;
}

// Takes the answer to tabClosingAlert. Anything but Yes, such as No or Escape, leaves the run and
// the tab alone.
bool DataTransferWindow::tabShouldContinueBatchClosingWithClosingAlertReturnCode(int returnCode)
{
    if (returnCode != QMessageBox::Yes)
        return false;
    // A close of this tab alone has no batch to continue: it closes once the stopped run ended.
    askToStop();
    // If the job is already over the tab closes right here; otherwise the callback closes it
    // later, so the window does not block while the engine winds down.
    if (m_job.mayCloseNow([this] { performCloseTab(); }))
        performCloseTab();
    return true;
}

// Unlike the path through the alert, this waits for the worker. The destructor takes the same
// steps again, and askToStop returns at once when no run is left.
void DataTransferWindow::tabWillClose()
{
    m_listLoads.dropAll();
    askToStop();
    m_job.stopAndJoin();
}

// Registers the opener through which a request becomes a tab, so it has to be called before the
// first request is made. Each request gets a new window.
void InstallDataTransferWindow()
{
    SetDataTransferOpener([](const DataTransferRequest &request) {
        auto *window = new DataTransferWindow(request);
        TabControlViewManager::sharedInstance()->addTabByViewController(window);
        return true;
    });
}
