#include "transfer/sync/structure/StructureSynchronize.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "mainwindow/ToolWindowOpeners.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "transfer/SchemaBox.h"
#include "transfer/sync/structure/StructureSyncRows.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The log's lines as a box shows them: without the kind and job marks ("[Err] [Dsy] ") the log keeps.
QString WithoutLogMarks(const QString &logs)
{
    static const QRegularExpression marks(QStringLiteral("^\\[\\w+\\] \\[\\w+\\] "),
                                          QRegularExpression::MultilineOption);
    return QString(logs).remove(marks);
}

// The option boxes: object name, title key and the option's field; all on when the tab opens.
struct SyncOptionRow
{
    const char *name;
    const char *titleKey;
    bool StructureSyncOptions::*field;
};
const SyncOptionRow kSyncOptionRows[] = {
    {"compareTables", "tables", &StructureSyncOptions::compareTables},
    {"comparePrimaryKeys", "primarykey", &StructureSyncOptions::comparePrimaryKeys},
    {"compareForeignKeys", "foreignkeys", &StructureSyncOptions::compareForeignKeys},
    {"compareUniques", "uniques", &StructureSyncOptions::compareUniques},
    {"compareChecks", "checks", &StructureSyncOptions::compareChecks},
    {"compareIndexes", "indexes", &StructureSyncOptions::compareIndexes},
    {"compareTriggers", "triggers", &StructureSyncOptions::compareTriggers},
    {"compareSequences", "sequences", &StructureSyncOptions::compareSequences},
    {"compareViews", "views", &StructureSyncOptions::compareViews},
    {"compareProcFunc", "procedureandfunction", &StructureSyncOptions::compareProcFunc},
};
// Off when the tab opens: they change what the script does beyond the differences themselves.
const SyncOptionRow kSyncOffRows[] = {
    {"compareTablespaceAndPhyAttr", "structuresynctablespace",
     &StructureSyncOptions::compareTablespaceAndPhyAttr},
    {"dropWithCascade", "structuresynccascade", &StructureSyncOptions::dropWithCascade},
};
// The mode bits: changed objects, objects only in the source, objects only in the target.
const struct
{
    const char *name;
    const char *titleKey;
    int32_t bit;
} kSyncModeRows[] = {
    {"modeChanged", "structuresyncmodechanged", SyncModeModify},
    {"modeCreate", "structuresyncmodecreate", SyncModeInsert},
    {"modeDrop", "structuresyncmodedrop", SyncModeDelete},
};

} // namespace

StructureSynchronize::StructureSynchronize(const StructureSynchronizeRequest &request)
    : m_presetConnection(request.server ? request.server->name() : QString()), m_presetSchema(request.schema)
{
}

StructureSynchronize::~StructureSynchronize()
{
    tabWillClose();
}

QString StructureSynchronize::tabTitle() const
{
    const QString source = m_sourceSchema ? m_sourceSchema->currentText() : m_presetSchema;
    const QString title = Localized(QStringLiteral("structuresynchronization"));
    return source.isEmpty() ? title : title + QStringLiteral(" @") + source;
}

QWidget *StructureSynchronize::loadView()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("structuresyncwindow"));
    auto *layout = new QVBoxLayout(page);

    auto *sides = new QHBoxLayout;
    QStringList names;
    for (const TAdmServerPtr &server : TAdmServer::servers())
        if (server && server->serverType() == kServerTypeOracle)
            names << server->name();
    const auto side = [&](const char *titleKey, const char *prefix, QComboBox **connection,
                          SchemaBox **schema) {
        auto *box = new QGroupBox(Localized(QString::fromLatin1(titleKey)), page);
        auto *form = new QFormLayout(box);
        *connection = new QComboBox(box);
        (*connection)->setObjectName(QStringLiteral("%1Connection").arg(QLatin1String(prefix)));
        (*connection)->addItems(names);
        (*connection)->setCurrentText(m_presetConnection);
        *schema = new SchemaBox(QStringLiteral("%1Schema").arg(QLatin1String(prefix)), QString(), box);
        SchemaBox *schemas = *schema;
        QObject::connect(
            *connection, &QComboBox::currentTextChanged, box,
            [this, schemas](const QString &name) { schemas->showSchemasOf(serverNamed(name), true); });
        form->addRow(Localized(QStringLiteral("connection")), *connection);
        form->addRow(Localized(QStringLiteral("schema")), *schema);
        sides->addWidget(box);
    };
    side("structuresyncsource", "source", &m_sourceConnection, &m_sourceSchema);
    side("target", "target", &m_targetConnection, &m_targetSchema);
    m_sourceSchema->setCurrentText(m_presetSchema);
    m_sourceSchema->showSchemasOf(serverNamed(m_sourceConnection->currentText()), false);
    m_targetSchema->showSchemasOf(serverNamed(m_targetConnection->currentText()), false);

    auto *options = new QGroupBox(Localized(QStringLiteral("options")), page);
    auto *grid = new QGridLayout(options);
    int at = 0;
    const auto addBox = [&](const char *name, const char *titleKey, bool on) {
        auto *box = new QCheckBox(Localized(QString::fromLatin1(titleKey)), options);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(on);
        grid->addWidget(box, at / 5, at % 5);
        m_options << box;
        ++at;
    };
    for (const SyncOptionRow &row : kSyncOptionRows)
        addBox(row.name, row.titleKey, true);
    for (const SyncOptionRow &row : kSyncOffRows)
        addBox(row.name, row.titleKey, false);
    for (const auto &row : kSyncModeRows)
        addBox(row.name, row.titleKey, true);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const char *titleKey) {
        auto *b = new QPushButton(Localized(QString::fromLatin1(titleKey)), page);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    m_compare = button("compareButton", "structuresynccompare");
    m_stop = button("stopButton", "stop");
    m_refresh = button("refreshButton", "refresh");
    m_save = button("saveScriptButton", "structuresyncsavescript");
    m_scriptPath = new QLineEdit(page);
    m_scriptPath->setObjectName(QStringLiteral("scriptPath"));
    buttons->addWidget(m_scriptPath, 1);
    m_run = button("runOnTargetButton", "structuresyncrunontarget");
    m_label = new QLabel(page);
    m_label->setObjectName(QStringLiteral("progressLabel"));
    m_label->setTextFormat(Qt::PlainText);

    // The comparison on the left at full height; the definitions, the script and the log on the right.
    auto *split = new QSplitter(Qt::Horizontal, page);
    m_comparison = new QTreeWidget(split);
    m_comparison->setObjectName(QStringLiteral("comparison"));
    m_comparison->setHeaderLabels({Localized(QStringLiteral("structuresyncsource")),
                                   Localized(QStringLiteral("target")),
                                   Localized(QStringLiteral("structuresyncstatus"))});
    m_comparison->header()->setSectionResizeMode(QHeaderView::Stretch);
    auto *right = new QSplitter(Qt::Vertical, split);
    auto *definitions = new QSplitter(Qt::Horizontal, right);
    for (int i = 0; i < 2; ++i) {
        m_definition[i] = new QPlainTextEdit(definitions);
        m_definition[i]->setObjectName(i == 0 ? QStringLiteral("sourceDefinition")
                                              : QStringLiteral("targetDefinition"));
        m_definition[i]->setReadOnly(true);
    }
    m_script = new QListWidget(right);
    m_script->setObjectName(QStringLiteral("script"));
    m_script->setSelectionMode(QAbstractItemView::MultiSelection);
    m_log = new QPlainTextEdit(right);
    m_log->setObjectName(QStringLiteral("log"));
    m_log->setReadOnly(true);
    right->setStretchFactor(1, 2);
    split->setSizes({440, 660});

    layout->addLayout(sides);
    layout->addWidget(options);
    layout->addLayout(buttons);
    layout->addWidget(m_label);
    layout->addWidget(split, 1);

    QObject::connect(m_compare, &QPushButton::clicked, page, [this] { CompareButton(); });
    QObject::connect(m_stop, &QPushButton::clicked, page, [this] { StopButton(); });
    QObject::connect(m_refresh, &QPushButton::clicked, page, [this] { RefreshButton(); });
    QObject::connect(m_save, &QPushButton::clicked, page, [this] { SaveScriptButton(); });
    QObject::connect(m_run, &QPushButton::clicked, page, [this] { RunOnTargetButton(); });
    QObject::connect(m_comparison, &QTreeWidget::itemSelectionChanged, page, [this] { showSelection(); });
    QObject::connect(m_sourceSchema, &QComboBox::currentTextChanged, page,
                     [this] { emit tabTitleChanged(); });
    setBusy(false);
    return page;
}

StructureSyncOptions StructureSynchronize::options() const
{
    StructureSyncOptions o;
    const auto checked = [this](const char *name) {
        for (QCheckBox *box : m_options)
            if (box->objectName() == QLatin1String(name))
                return box->isChecked();
        return false;
    };
    for (const SyncOptionRow &row : kSyncOptionRows)
        o.*row.field = checked(row.name);
    for (const SyncOptionRow &row : kSyncOffRows)
        o.*row.field = checked(row.name);
    for (const auto &row : kSyncModeRows)
        if (checked(row.name))
            o.syncMode |= row.bit;
    // Oracle names its schema in the database field.
    o.sourceDatabaseName = m_sourceSchema->currentText().trimmed().toUpper();
    o.targetDatabaseName = m_targetSchema->currentText().trimmed().toUpper();
    return o;
}

TAdmServerPtr StructureSynchronize::serverNamed(const QString &name) const
{
    return ServerNamed(name);
}

TAdmServerPtr StructureSynchronize::comparedServer(const QString &name, bool *cancelled)
{
    *cancelled = false;
    const TAdmServerPtr server = serverNamed(name);
    if (!server || server->Active() || !server->ShouldAskPasswordBeforeConnect())
        return server;
    if (const TAdmServerPtr asked = m_givenPasswords.value(name))
        return asked;
    auto *given = dynamic_cast<SQLConnection *>(server->sqlConnection().get());
    if (!given || !given->address())
        return server;
    const std::optional<QString> password =
        InputPasswordBox(Localized(QStringLiteral("structuresynchronization")),
                         LocalizedWithArguments(QStringLiteral("datatransferpassword"), {server->name()}));
    if (!password) {
        *cancelled = true;
        return nullptr;
    }
    // The password goes to the comparison's copy alone, never to the tree's connection.
    TAdmServerPtr copy = TAdmServer::GetInstanceByServerType(kServerTypeOracle);
    copy->setName(server->name());
    auto address = std::make_shared<DBSocketAddress>(*given->address());
    address->setPassword(*password);
    copy->sqlConnection()->setAddressNoCopy(address);
    m_givenPasswords.insert(name, copy);
    return copy;
}

void StructureSynchronize::CompareButton()
{
    if (isBusy())
        return;
    const StructureSyncOptions chosen = options();
    if (chosen.sourceDatabaseName.isEmpty() || chosen.targetDatabaseName.isEmpty()) {
        QMessageBox::warning(view()->window(), Localized(QStringLiteral("structuresynchronization")),
                             Localized(QStringLiteral("structuresyncnoschema")));
        return;
    }
    bool cancelled = false;
    m_compared[0] = comparedServer(m_sourceConnection->currentText(), &cancelled);
    if (cancelled || !m_compared[0])
        return;
    m_compared[1] = m_targetConnection->currentText() == m_sourceConnection->currentText()
                        ? m_compared[0]
                        : comparedServer(m_targetConnection->currentText(), &cancelled);
    if (cancelled || !m_compared[1])
        return;
    m_generator = StructureSyncSQLGenerator::GetInstanceByServerType(kServerTypeOracle, this);
    m_setUp = false;
    m_stopAsked = false;
    m_comparison->clear();
    m_script->clear();
    m_log->clear();
    m_label->setText(Localized(QStringLiteral("structuresynccomparing")));
    StructureSyncSQLGenerator *generator = m_generator.get();
    const TAdmServerPtr source = m_compared[0], target = m_compared[1];
    startJob<QString>(
        [this, generator, chosen, source, target](const TaskTicket &) {
            QString failure;
            if (!generator->ResetResourcesAndAlgoInit(chosen, source, target, &failure) && failure.isEmpty())
                failure = Localized(QStringLiteral("structuresyncnoconnection"));
            m_setUp = true;
            if (failure.isEmpty() && !m_stopAsked)
                generator->synchronizeWithReordering();
            return failure;
        },
        [this](QString failure) { compareEnded(failure); });
}

void StructureSynchronize::StopButton()
{
    if (!isBusy() || !m_generator)
        return;
    m_stopAsked = true;
    // The script's run stops between its statements: its connection stays open under the statement.
    if (m_setUp && !m_runningScript)
        m_generator->disconnectSynchronizerDelegate();
}

void StructureSynchronize::compareEnded(const QString &failure)
{
    setBusy(false);
    DBStructureSyncDelegate *delegate = m_generator ? m_generator->delegate() : nullptr;
    const QString logs = delegate ? delegate->logs() : QString();
    if (!logs.isEmpty())
        appendLog(logs.trimmed());
    if (!failure.isEmpty() || !delegate) {
        // A password that did not open the connection is asked again next time.
        m_givenPasswords.clear();
        m_label->setText(failure);
        m_generator.reset();
        QMessageBox::warning(view()->window(), Localized(QStringLiteral("structuresynchronization")),
                             failure);
        return;
    }
    if (m_stopAsked) {
        // A stopped comparison is incomplete: nothing of it is offered as a script.
        m_label->setText(Localized(QStringLiteral("structuresyncstopped")));
        m_generator.reset();
        return;
    }
    // A side that could not be read stops the comparison with its error, which is shown here.
    if (delegate->errorNo() != 0 || logs.contains(QLatin1String("[Err]"))) {
        m_label->setText(Localized(QStringLiteral("structuresyncloadfailed")));
        m_generator.reset();
        QMessageBox failed(QMessageBox::Warning, Localized(QStringLiteral("structuresynchronization")),
                           WithoutLogMarks(logs.trimmed()), QMessageBox::Ok, view()->window());
        failed.setObjectName(QStringLiteral("structuresyncfailure"));
        failed.setTextFormat(Qt::PlainText);
        RunModal(&failed);
        return;
    }
    if (delegate->isStopRequested()) {
        m_label->setText(Localized(QStringLiteral("structuresyncstopped")));
        m_generator.reset();
        return;
    }
    m_generator->setupSyncObjectsTrees(delegate);
    m_generator->createDBObjectSynchronizationSQL();
    fillViews();
    m_label->setText(LocalizedWithArguments(QStringLiteral("structuresyncdone"),
                                            {QString::number(m_generator->lastSyncQueries().size())}));
}

void StructureSynchronize::setBusy(bool busy)
{
    m_compare->setEnabled(!busy);
    m_stop->setEnabled(busy);
    m_refresh->setEnabled(!busy);
    m_save->setEnabled(!busy);
    m_run->setEnabled(!busy);
    emit isProcessingChanged();
}

void StructureSynchronize::appendLog(const QString &line)
{
    if (m_log)
        m_log->appendPlainText(line);
}

bool StructureSynchronize::tabShouldClose(KRVTabViewItem *)
{
    // A comparison is stopped, a script runs to its end; the tab closes once the step showed its end.
    if (!m_runningScript)
        StopButton();
    return m_job.mayCloseNow([this] { performCloseTab(); });
}

void StructureSynchronize::tabWillClose()
{
    StopButton();
    m_job.stopAndJoin();
}

void InstallStructureSynchronizeWindow()
{
    SetStructureSynchronizeOpener([](const StructureSynchronizeRequest &request) {
        auto *window = new StructureSynchronize(request);
        TabControlViewManager::sharedInstance()->addTabByViewController(window);
        return true;
    });
}
