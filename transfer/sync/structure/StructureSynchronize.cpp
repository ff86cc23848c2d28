#include "transfer/sync/structure/StructureSynchronize.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "mainwindow/WindowOpeners.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "transfer/sync/structure/StructureSyncRows.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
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
#include <QSaveFile>
#include <QSet>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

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

enum SyncItemRole { OwnerRole = Qt::UserRole + 1, RowRole, StatusRole };

const char *StatusKey(int32_t status)
{
    switch (status) {
    case StructureSyncOnlyInSource:
        return "structuresynconlysource";
    case StructureSyncOnlyInTarget:
        return "structuresynconlytarget";
    case StructureSyncChanged:
        return "structuresyncchanged";
    default:
        return "structuresyncunchanged";
    }
}

bool SyncUrlPresent(const QVariant &url)
{
    return url.isValid() && !url.isNull();
}

QString SyncNameAt(const QVariant &url)
{
    if (!SyncUrlPresent(url))
        return QString();
    auto *named =
        dynamic_cast<TAdmNamedObject *>(ModelObjectOfEntity(Synchronizer::lastEntityOfUrl(url)).get());
    return named ? named->name() : QString();
}

QString SyncColumnText(const TAdmFieldDef &column);

QString SyncEntityText(const QVariant &entity)
{
    const SyncModelObjectPtr object = ModelObjectOfEntity(entity);
    if (auto *column = dynamic_cast<TAdmFieldDef *>(object.get()))
        return SyncColumnText(*column);
    if (auto *constraint = dynamic_cast<TAdmConstraintDef *>(object.get()))
        return constraint->constraintSymbol;
    auto *named = dynamic_cast<TAdmNamedObject *>(object.get());
    return named ? named->name() : QString();
}

QString SyncColumnText(const TAdmFieldDef &column)
{
    const QString type = column.typeWithLengthAndModifiers();
    return QStringLiteral("%1 %2").arg(column.name(), type.isEmpty() ? column.type() : type.trimmed());
}

// The table with its columns, one a line.
QString SyncTableText(const TAdmTable *table)
{
    if (!table)
        return QString();
    QStringList lines{QStringLiteral("TABLE %1").arg(table->name())};
    for (const TAdmFieldDefPtr &column : table->GetFieldDefs())
        lines << QStringLiteral("  ") + SyncColumnText(*column);
    return lines.join(QLatin1Char('\n'));
}

// The object-kind status of a schema-object synchronizer or a whole table.
int32_t SyncObjectStatus(DBSynchronizerEx &s, bool hasStatements)
{
    if (!SyncUrlPresent(s.url1()))
        return StructureSyncOnlyInTarget;
    if (!SyncUrlPresent(s.url2()))
        return StructureSyncOnlyInSource;
    return hasStatements || !s.changeInfo().isEmpty() ? StructureSyncChanged : StructureSyncUnchanged;
}

bool IsPlsqlUnit(const QString &statement)
{
    static const QRegularExpression unit(
        QStringLiteral("^\\s*CREATE\\s+(OR\\s+REPLACE\\s+)?(PROCEDURE|FUNCTION|TRIGGER|PACKAGE|TYPE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return unit.match(statement).hasMatch();
}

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
    const QString source = m_sourceSchema ? m_sourceSchema->text() : m_presetSchema;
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
                          QLineEdit **schema) {
        auto *box = new QGroupBox(Localized(QString::fromLatin1(titleKey)), page);
        auto *form = new QFormLayout(box);
        *connection = new QComboBox(box);
        (*connection)->setObjectName(QStringLiteral("%1Connection").arg(QLatin1String(prefix)));
        (*connection)->addItems(names);
        (*connection)->setCurrentText(m_presetConnection);
        *schema = new QLineEdit(box);
        (*schema)->setObjectName(QStringLiteral("%1Schema").arg(QLatin1String(prefix)));
        form->addRow(Localized(QStringLiteral("connection")), *connection);
        form->addRow(Localized(QStringLiteral("schema")), *schema);
        sides->addWidget(box);
    };
    side("structuresyncsource", "source", &m_sourceConnection, &m_sourceSchema);
    side("target", "target", &m_targetConnection, &m_targetSchema);
    m_sourceSchema->setText(m_presetSchema);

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
    QObject::connect(m_sourceSchema, &QLineEdit::editingFinished, page, [this] { emit tabTitleChanged(); });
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
    o.sourceDatabaseName = m_sourceSchema->text().trimmed().toUpper();
    o.targetDatabaseName = m_targetSchema->text().trimmed().toUpper();
    return o;
}

TAdmServerPtr StructureSynchronize::serverNamed(const QString &name) const
{
    for (const TAdmServerPtr &server : TAdmServer::servers())
        if (server && server->name() == name)
            return server;
    return nullptr;
}

TAdmServerPtr StructureSynchronize::comparedServer(const QString &name, bool *cancelled)
{
    *cancelled = false;
    const TAdmServerPtr server = serverNamed(name);
    if (!server || server->Active() || !server->ShouldAskPasswordBeforeConnect())
        return server;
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
    return copy;
}

void StructureSynchronize::startThread(std::function<void()> work)
{
    setBusy(true);
    m_thread = std::thread(std::move(work));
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
    QPointer<StructureSynchronize> self(this);
    startThread([this, self, generator, chosen, source, target] {
        QString failure;
        if (!generator->ResetResourcesAndAlgoInit(chosen, source, target, &failure) && failure.isEmpty())
            failure = Localized(QStringLiteral("structuresyncnoconnection"));
        m_setUp = true;
        if (failure.isEmpty() && !m_stopAsked)
            generator->synchronizeWithReordering();
        QMetaObject::invokeMethod(
            qApp,
            [self, failure] {
                if (self)
                    self->compareEnded(failure);
            },
            Qt::QueuedConnection);
    });
}

void StructureSynchronize::StopButton()
{
    if (!isBusy() || !m_generator)
        return;
    m_stopAsked = true;
    if (m_setUp)
        m_generator->disconnectSynchronizerDelegate();
}

void StructureSynchronize::compareEnded(const QString &failure)
{
    if (m_thread.joinable())
        m_thread.join();
    setBusy(false);
    DBStructureSyncDelegate *delegate = m_generator ? m_generator->delegate() : nullptr;
    const QString logs = delegate ? delegate->logs() : QString();
    if (!logs.isEmpty())
        appendLog(logs.trimmed());
    if (!failure.isEmpty() || !delegate) {
        m_label->setText(failure);
        m_generator.reset();
        QMessageBox::warning(view()->window(), Localized(QStringLiteral("structuresynchronization")),
                             failure);
        return;
    }
    if (m_stopAsked || delegate->isStopRequested()) {
        // A stopped comparison is incomplete: nothing of it is offered as a script.
        m_label->setText(Localized(QStringLiteral("structuresyncstopped")));
        m_generator.reset();
        return;
    }
    if (logs.contains(QLatin1String("[Err]"))) {
        m_label->setText(Localized(QStringLiteral("structuresyncloadfailed")));
        m_generator.reset();
        QMessageBox::warning(view()->window(), Localized(QStringLiteral("structuresynchronization")),
                             logs.trimmed());
        return;
    }
    m_generator->setupSyncObjectsTrees(delegate);
    m_generator->createDBObjectSynchronizationSQL();
    fillViews();
    m_label->setText(LocalizedWithArguments(QStringLiteral("structuresyncdone"),
                                            {QString::number(m_generator->lastSyncQueries().size())}));
}

QTreeWidgetItem *StructureSynchronize::addRow(QTreeWidgetItem *parent, const QString &left,
                                              const QString &right, int32_t status, DBSynchronizerEx *owner,
                                              SyncStructQuery *row)
{
    auto *item =
        new QTreeWidgetItem(parent, {left, right, Localized(QString::fromLatin1(StatusKey(status)))});
    item->setData(0, OwnerRole, QVariant::fromValue(static_cast<void *>(owner)));
    item->setData(0, RowRole, QVariant::fromValue(static_cast<void *>(row)));
    item->setData(0, StatusRole, status);
    return item;
}

void StructureSynchronize::fillViews()
{
    m_comparison->clear();
    if (!m_generator)
        return;
    StructureSyncSQLGenerator &g = *m_generator;
    // Which synchronizers have statements in the script.
    QSet<DBSynchronizerEx *> scripted;
    for (const SyncStructQueryPtr &q : g.lastSyncQueries())
        scripted.insert(q->owner());
    const auto objectRows = [&](QTreeWidgetItem *node, const QList<DBSynchronizerPtr> &source,
                                const QList<DBSynchronizerPtr> &target) {
        QList<DBSynchronizerPtr> all = source;
        for (const DBSynchronizerPtr &s : target)
            if (!SyncUrlPresent(s->url1()))
                all << s;
        for (const DBSynchronizerPtr &entry : all) {
            auto *s = dynamic_cast<DBSynchronizerEx *>(entry.get());
            if (s)
                addRow(node, SyncNameAt(s->url1()), SyncNameAt(s->url2()),
                       SyncObjectStatus(*s, scripted.contains(s)), s, nullptr);
        }
    };
    for (const std::shared_ptr<StructureSyncNode> &kind : g.structureSyncNodeArray()) {
        auto *node = new QTreeWidgetItem(m_comparison, {kind->name()});
        node->setFirstColumnSpanned(true);
        switch (kind->typeId()) {
        case kTypeIdTable: {
            const QList<DBSynchronizerPtr> tables = g.lastTablesInSyncInGroups(0);
            for (qsizetype i = 0; i < tables.size(); ++i) {
                auto *columns = dynamic_cast<DBSynchronizerEx *>(tables.at(i).get());
                if (!columns)
                    continue;
                QList<DBSynchronizerEx *> parts{columns};
                for (int group = 1; group <= StructureSyncTagPartExcludes; ++group)
                    if (i < g.lastTablesInSyncInGroups(group).size())
                        parts << dynamic_cast<DBSynchronizerEx *>(
                            g.lastTablesInSyncInGroups(group).at(i).get());
                bool changed = false;
                for (DBSynchronizerEx *part : parts)
                    changed = changed || scripted.contains(part);
                QTreeWidgetItem *table =
                    addRow(node, SyncNameAt(columns->url1()), SyncNameAt(columns->url2()),
                           SyncObjectStatus(*columns, changed), columns, nullptr);
                for (DBSynchronizerEx *part : parts) {
                    if (!part)
                        continue;
                    const QList<SyncStructQueryPtr> rows[2] = {StructureQueriesOf(part->syncFieldsInUrl(0)),
                                                               StructureQueriesOf(part->syncFieldsInUrl(1))};
                    for (const SyncStructQueryPtr &row : StructureQueriesOf(part->syncFields())) {
                        if (!rows[0].contains(row) && !rows[1].contains(row))
                            continue;
                        const QVariant entity =
                            row->rowOfLeftField() >= 0 ? row->leftField() : row->rightField();
                        addRow(table, SyncEntityText(row->leftField()), SyncEntityText(row->rightField()),
                               StructureEntityStatus(entity), part, row.get());
                    }
                }
            }
            break;
        }
        case kTypeIdView:
            objectRows(node, g.lastViewsInSyncInTree(true), g.lastViewsInSyncInTree(false));
            break;
        case kTypeIdProcedure:
            objectRows(node, g.lastProceduresInSyncInTree(true), g.lastProceduresInSyncInTree(false));
            break;
        case kTypeIdIndex:
            objectRows(node, g.lastIndexesInSyncInTree(true), g.lastIndexesInSyncInTree(false));
            break;
        case kTypeIdSequence:
            objectRows(node, g.lastSequencesInSyncInTree(true), g.lastSequencesInSyncInTree(false));
            break;
        case kTypeIdTrigger:
            objectRows(node, g.lastTriggersInSyncInTree(true), g.lastTriggersInSyncInTree(false));
            break;
        default:
            break;
        }
        node->setExpanded(true);
    }
    fillScript();
}

void StructureSynchronize::fillScript()
{
    m_script->clear();
    if (!m_generator)
        return;
    for (const SyncStructQueryPtr &q : m_generator->lastSyncQueries()) {
        const QString place =
            q->rowOfQuery() >= 0 ? QString::number(q->rowOfQuery() + 1) : QStringLiteral("*");
        m_script->addItem(QStringLiteral("%1  %2").arg(place, q->querySql()));
    }
}

void StructureSynchronize::showSelection()
{
    m_script->clearSelection();
    for (QPlainTextEdit *text : m_definition)
        text->clear();
    const QList<QTreeWidgetItem *> selected = m_comparison->selectedItems();
    if (selected.isEmpty() || !m_generator)
        return;
    QTreeWidgetItem *item = selected.first();
    auto *owner = static_cast<DBSynchronizerEx *>(item->data(0, OwnerRole).value<void *>());
    auto *row = static_cast<SyncStructQuery *>(item->data(0, RowRole).value<void *>());
    if (!owner)
        return;
    // The statements of the row: the row with its partner's; of a table or object: all its own.
    QSet<const SyncStructQuery *> marked;
    if (row) {
        m_definition[0]->setPlainText(SyncEntityText(row->leftField()));
        m_definition[1]->setPlainText(SyncEntityText(row->rightField()));
        if (row->rowOfQuery() != kStructureNoStatement) {
            marked.insert(row);
            if (row->partner())
                marked.insert(row->partner());
        }
    } else {
        QString texts[2];
        const SyncConnectionPtr target = m_generator->targetConnection();
        for (int side = 0; side < 2; ++side)
            if (!m_generator->getObjectValue(owner, side == 1, target.get(), &texts[side]))
                texts[side] = SyncTableText(tableOf(*owner, side).get());
        m_definition[0]->setPlainText(texts[0]);
        m_definition[1]->setPlainText(texts[1]);
        QList<DBSynchronizerEx *> owners{owner};
        // A table's statements are those of all its parts.
        for (int number = 1; number <= 8; ++number)
            if (owner->partner(number))
                owners << owner->partner(number);
        for (const SyncStructQueryPtr &q : m_generator->lastSyncQueries())
            if (owners.contains(q->owner()) ||
                (owner->tag() == StructureSyncTagColumns && q->owner() &&
                 q->owner()->url2() == owner->url2() && q->owner()->url1() == owner->url1()))
                marked.insert(q.get());
    }
    const QList<SyncStructQueryPtr> script = m_generator->lastSyncQueries();
    for (qsizetype i = 0; i < script.size() && i < m_script->count(); ++i)
        if (marked.contains(script.at(i).get())) {
            m_script->item(static_cast<int>(i))->setSelected(true);
            m_script->scrollToItem(m_script->item(static_cast<int>(i)));
        }
}

TAdmTablePtr StructureSynchronize::tableOf(DBSynchronizerEx &part, int side) const
{
    // A table's parts address both sides with the source's table; each side's own is in its storage.
    const QString name = SyncNameAt(side == 0 ? part.url1() : part.url2());
    DBStructureSyncDelegate *delegate = m_generator ? m_generator->delegate() : nullptr;
    const std::shared_ptr<TAdmSchema> storage = delegate ? delegate->storageSchema(side) : nullptr;
    return storage && !name.isEmpty() ? storage->FindTable(name) : nullptr;
}

void StructureSynchronize::RefreshButton()
{
    if (isBusy() || !m_generator)
        return;
    const QList<QTreeWidgetItem *> selected = m_comparison->selectedItems();
    QTreeWidgetItem *item = selected.isEmpty() ? nullptr : selected.first();
    // A part row refreshes its table.
    if (item && item->data(0, RowRole).value<void *>())
        item = item->parent();
    auto *owner = item ? static_cast<DBSynchronizerEx *>(item->data(0, OwnerRole).value<void *>()) : nullptr;
    if (!owner || owner->tag() != StructureSyncTagColumns || IsSchemaObjectTag(owner->tag()))
        return;
    DBSynchronizerPtr part;
    for (const DBSynchronizerPtr &s : m_generator->lastTablesInSyncInGroups(0))
        if (s.get() == owner)
            part = s;
    if (!part)
        return;
    m_label->setText(Localized(QStringLiteral("structuresynccomparing")));
    StructureSyncSQLGenerator *generator = m_generator.get();
    startThread([generator, part] { generator->RefreshForChildSynchronizer(part); });
}

void StructureSynchronize::StartAfterThread(DBSynchronizerEx *synchronizer)
{
    // Called on the refresh's thread: the part's new statements are placed on the main thread.
    QPointer<StructureSynchronize> self(this);
    QMetaObject::invokeMethod(
        qApp,
        [self, synchronizer] {
            if (!self)
                return;
            if (self->m_thread.joinable())
                self->m_thread.join();
            self->setBusy(false);
            if (!self->m_generator)
                return;
            QList<SyncStructQueryPtr> fresh;
            self->m_generator->PrepareForSynchronizedFields(synchronizer, &fresh, 0);
            self->m_generator->replaceSyncQueriesInRange(self->m_generator->refreshRange(), fresh);
            self->fillViews();
            self->m_label->setText(
                LocalizedWithArguments(QStringLiteral("structuresyncdone"),
                                       {QString::number(self->m_generator->lastSyncQueries().size())}));
        },
        Qt::QueuedConnection);
}

QStringList StructureSynchronize::script() const
{
    QStringList statements;
    if (m_generator)
        for (const SyncStructQueryPtr &q : m_generator->lastSyncQueries())
            if (!q->querySql().isEmpty())
                statements << q->querySql();
    return statements;
}

QString StructureSynchronize::ScriptText(const QStringList &statements)
{
    QString text;
    for (const QString &statement : statements)
        text += statement + (IsPlsqlUnit(statement) ? QStringLiteral("\n/\n") : QStringLiteral(";\n"));
    return text;
}

QStringList StructureSynchronize::DroppedTables(const QStringList &statements)
{
    static const QRegularExpression drop(QStringLiteral("^\\s*DROP\\s+TABLE\\s+(\\S+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const QString &statement : statements)
        if (const QRegularExpressionMatch m = drop.match(statement); m.hasMatch())
            tables << m.captured(1);
    return tables;
}

void StructureSynchronize::SaveScriptButton()
{
    const QStringList statements = script();
    if (statements.isEmpty())
        return;
    QString path = m_scriptPath->text().trimmed();
    if (path.isEmpty()) {
        path = QFileDialog::getSaveFileName(view()->window(),
                                            Localized(QStringLiteral("structuresyncsavescript")), QString(),
                                            QStringLiteral("*.sql"));
        if (path.isEmpty())
            return;
        m_scriptPath->setText(path);
    }
    // Written beside the file and renamed into place: a failed save leaves an earlier file whole.
    QSaveFile file(path);
    const QByteArray text = ScriptText(statements).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        QMessageBox::warning(view()->window(), Localized(QStringLiteral("structuresyncsavescript")),
                             file.errorString());
        return;
    }
    appendLog(LocalizedWithArguments(QStringLiteral("structuresyncsaved"), {path}));
}

void StructureSynchronize::RunOnTargetButton()
{
    if (isBusy() || !m_generator)
        return;
    const QStringList statements = script();
    const SyncConnectionPtr target = m_generator->targetConnection();
    if (statements.isEmpty() || !target)
        return;
    const QStringList dropped = DroppedTables(statements);
    if (!dropped.isEmpty()) {
        QMessageBox ask(QMessageBox::Warning, Localized(QStringLiteral("structuresynchronization")),
                        LocalizedWithArguments(QStringLiteral("structuresyncdropsask"),
                                               {dropped.join(QLatin1Char('\n'))}),
                        QMessageBox::Ok | QMessageBox::Cancel, view()->window());
        ask.setObjectName(QStringLiteral("structuresyncdropconfirm"));
        ask.button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
        ask.button(QMessageBox::Cancel)->setText(Localized(QStringLiteral("cancel")));
        ask.setDefaultButton(QMessageBox::Cancel);
        if (ask.exec() != QMessageBox::Ok) {
            appendLog(Localized(QStringLiteral("structuresyncnotrun")));
            return;
        }
    }
    m_label->setText(Localized(QStringLiteral("structuresyncrunning")));
    QPointer<StructureSynchronize> self(this);
    const auto log = [self](const QString &line) {
        QMetaObject::invokeMethod(
            qApp,
            [self, line] {
                if (self)
                    self->appendLog(line);
            },
            Qt::QueuedConnection);
    };
    startThread([self, statements, target, log] {
        qsizetype ran = 0;
        for (const QString &statement : statements) {
            target->_clearErrorBuffer();
            target->queryString(statement);
            const QString error = target->getLastErrorMessage();
            if (!error.isEmpty()) {
                log(LocalizedWithArguments(QStringLiteral("structuresyncstatementfailed"),
                                           {QString::number(ran + 1), statement, error}));
                if (ran > 0)
                    log(LocalizedWithArguments(QStringLiteral("structuresyncranbefore"),
                                               {QString::number(ran)}));
                break;
            }
            ++ran;
            log(QStringLiteral("[%1] %2").arg(ran).arg(statement));
        }
        const bool all = ran == statements.size();
        QMetaObject::invokeMethod(
            qApp,
            [self, all] {
                if (!self)
                    return;
                self->runEnded();
                self->m_label->setText(Localized(all ? QStringLiteral("structuresyncran")
                                                     : QStringLiteral("structuresyncrunfailed")));
            },
            Qt::QueuedConnection);
    });
}

void StructureSynchronize::runEnded()
{
    if (m_thread.joinable())
        m_thread.join();
    setBusy(false);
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
    return true;
}

void StructureSynchronize::tabWillClose()
{
    if (!m_thread.joinable())
        return;
    StopButton();
    // The thread posts its end to the main thread; it is joined here, without serving that post.
    m_thread.join();
}

void InstallStructureSynchronizeWindow()
{
    SetStructureSynchronizeOpener([](const StructureSynchronizeRequest &request) {
        auto *window = new StructureSynchronize(request);
        TabControlViewManager::sharedInstance()->addTabByViewController(window);
        return true;
    });
}
