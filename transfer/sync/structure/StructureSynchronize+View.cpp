#include "transfer/sync/structure/StructureSynchronize.h"

#include "Common/ObjectTypeId.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "platform/Localized.h"
#include "transfer/sync/structure/StructureSyncRows.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSet>
#include <QTreeWidget>
#include <utility>

namespace {

enum SyncItemRole { OwnerRole = Qt::UserRole + 1, RowRole, StatusRole };

bool SyncUrlPresent(const QVariant &url)
{
    return url.isValid() && !url.isNull();
}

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

} // namespace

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
    // A refreshed table was read again by the delegate of its refresh.
    auto *delegate = dynamic_cast<DBStructureSyncDelegate *>(part.delegate());
    if (!delegate && m_generator)
        delegate = m_generator->delegate();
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
    m_refreshed = nullptr;
    startJob<bool>(
        [generator, part](const TaskTicket &) {
            generator->RefreshForChildSynchronizer(part);
            return true;
        },
        [this](bool) { refreshEnded(); });
}

void StructureSynchronize::StartAfterThread(DBSynchronizerEx *synchronizer)
{
    // Called on the refresh's thread: the part's new statements are placed once the refresh ended.
    m_refreshed = synchronizer;
}

void StructureSynchronize::refreshEnded()
{
    setBusy(false);
    DBSynchronizerEx *const synchronizer = std::exchange(m_refreshed, nullptr);
    if (!m_generator || !synchronizer)
        return;
    QList<SyncStructQueryPtr> fresh;
    m_generator->prepareRefreshed(synchronizer, &fresh);
    m_generator->replaceSyncQueriesInRange(m_generator->refreshRange(), fresh);
    fillViews();
    m_label->setText(LocalizedWithArguments(QStringLiteral("structuresyncdone"),
                                            {QString::number(m_generator->lastSyncQueries().size())}));
}
