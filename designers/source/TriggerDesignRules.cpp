#include "designers/source/TriggerDesignRules.h"

#include "model/oracle/TAdmTrigger_oracle.h"

const QStringList &TriggerKindTitles()
{
    static const QStringList titles = {QStringLiteral("TABLE"), QStringLiteral("VIEW"),
                                       QStringLiteral("SCHEMA"), QStringLiteral("DATABASE")};
    return titles;
}

int TriggerKindOf(const QString &baseObjectType)
{
    const qsizetype at = TriggerKindTitles().indexOf(baseObjectType);
    return at < 0 ? kTriggerOnTable : int(at);
}

TriggerForm TriggerFormOf(const TAdmTrigger_oracle &trigger)
{
    TriggerForm form;
    form.kind = TriggerKindOf(trigger.baseObjectType());
    form.tableOwner = trigger.tableOwner();
    form.tableName = trigger.tableName();
    form.before = trigger.before();
    form.forEachStatement = trigger.forEachStatement();
    form.insertEvent = trigger.insertEvent();
    form.deleteEvent = trigger.deleteEvent();
    form.updateEvent = trigger.updateEvent();
    form.updateOfColumnList = trigger.updateOfColumnList();
    form.whenClause = trigger.whenClause();
    form.refOld = trigger.refOld();
    form.refNew = trigger.refNew();
    form.refParent = trigger.refParent();
    form.nestedTableColumn = trigger.nestedTableColumn();
    form.nestedTable = !form.nestedTableColumn.isEmpty();
    for (const std::shared_ptr<TAdmTrigger> &follows : trigger.followsList())
        if (follows)
            form.followsList << TriggerFollows{follows->owner(), follows->name()};
    form.compound = trigger.compound();
    form.enabled = trigger.enabled();
    form.statement = trigger.statement();
    return form;
}

void WriteTriggerForm(const TriggerForm &form, TAdmTrigger_oracle &trigger)
{
    trigger.setBaseObjectType(TriggerKindTitles().value(form.kind));
    trigger.setTableOwner(form.tableOwner);
    trigger.setTableName(form.tableName);
    trigger.setBefore(form.before);
    trigger.setForEachStatement(form.forEachStatement);
    trigger.setInsertEvent(form.insertEvent);
    trigger.setDeleteEvent(form.deleteEvent);
    trigger.setUpdateEvent(form.updateEvent);
    trigger.setUpdateOfColumnList(form.updateOfColumnList);
    trigger.setWhenClause(form.whenClause);
    trigger.setRefOld(form.refOld);
    trigger.setRefNew(form.refNew);
    trigger.setRefParent(form.refParent);
    trigger.setNestedTableColumn(form.nestedTable ? form.nestedTableColumn : QStringLiteral(""));
    QList<std::shared_ptr<TAdmTrigger>> follows;
    for (const TriggerFollows &row : form.followsList) {
        std::shared_ptr<TAdmTrigger> entry = TAdmTrigger::GetInstanceByContext(trigger.getSQLContext());
        entry->setOwner(row.owner);
        entry->setName(row.name);
        follows << entry;
    }
    trigger.setFollowsList(follows);
    trigger.setCompound(form.compound);
    trigger.setEnabled(form.enabled);
    trigger.setStatement(form.statement);
    trigger.setTarget();
}

void ToggleListed(QStringList &list, const QString &entry)
{
    if (!list.removeOne(entry))
        list << entry;
}

TriggerLayout TriggerLayoutFor(int kind, int version)
{
    const bool compound = version >= kFirstVersionWithCompoundTriggers;
    // owner, label, name, label, nested, compound, timing, for each, WHEN, events, columns, label,
    // header, advanced page, FOLLOWS
    static const TriggerLayout table = {true, "tableowner", true,          "tablename", false,
                                        true, true,         true,          true,        true,
                                        true, "columns",    "columnnames", true,        true};
    static const TriggerLayout view = {true,  "viewowner", true,          "viewname", true,
                                       true,  false,       false,         false,      true,
                                       false, "columns",   "columnnames", true,       true};
    static const TriggerLayout schema = {
        true,  "schema", false,    "tablename",       false, false, true, false, true,
        false, true,     "events", "availableevents", false, false};
    static const TriggerLayout database = {
        false, "schema", false,    "tablename",       false, false, true, false, true,
        false, true,     "events", "availableevents", false, false};
    TriggerLayout layout = kind == kTriggerOnView       ? view
                           : kind == kTriggerOnSchema   ? schema
                           : kind == kTriggerOnDatabase ? database
                                                        : table;
    layout.compoundShown = layout.compoundShown && compound;
    layout.followsShown = layout.followsShown && compound;
    return layout;
}

int TriggerEventMask(int kind, bool before)
{
    return (before ? 0 : 1) + (kind == kTriggerOnDatabase ? 2 : 0);
}

QString NormalTriggerTemplate()
{
    return QStringLiteral("BEGIN\n  NULL;\nEND;");
}

QString CompoundTableTriggerTemplate()
{
    return QStringLiteral(
        "COMPOUND TRIGGER\n\n  -- Declaration Section\n  -- Variables declared here have "
        "firing-statement duration.\t\t\n  BEFORE STATEMENT IS\n  BEGIN\n    NULL;\n  END BEFORE "
        "STATEMENT;\n\n  AFTER STATEMENT IS\n  BEGIN\n    NULL;\n  END AFTER STATEMENT;\t\t\n\n  "
        "BEFORE EACH ROW IS\n  BEGIN\n    NULL;\n  END BEFORE EACH ROW;\t\t\n\n  AFTER EACH ROW IS\n  "
        "BEGIN\n    NULL;\n  END AFTER EACH ROW;\nEND;");
}

QString CompoundViewTriggerTemplate()
{
    return QStringLiteral(
        "COMPOUND TRIGGER\n\n  -- Declaration Section\n  -- Variables declared here have "
        "firing-statement duration.\t\t\n  INSTEAD OF EACH ROW IS\n  BEGIN\n    NULL;\n  END "
        "INSTEAD OF EACH ROW;\nEND;");
}

TriggerBodySlots TriggerBodySlotsOf(bool isNew, const TriggerForm &form)
{
    TriggerBodySlots bodies{CompoundTableTriggerTemplate(), CompoundViewTriggerTemplate(),
                            NormalTriggerTemplate(), 2};
    if (isNew)
        return bodies;
    if (form.compound && form.kind == kTriggerOnTable) {
        bodies.table = form.statement;
        bodies.current = 0;
    } else if (form.compound && form.kind == kTriggerOnView) {
        bodies.view = form.statement;
        bodies.current = 1;
    } else {
        bodies.normal = form.statement;
    }
    return bodies;
}

QString CompoundBodyChanged(TriggerBodySlots &bodies, int kind, bool compound, const QString &editorText)
{
    // The text typed since the slot was filled is kept whatever the box does, also when the kind
    // chosen again is the slot's own.
    bodies.slot(bodies.current) = editorText;
    bodies.current = compound ? kind : 2;
    return bodies.slot(bodies.current);
}

QString SystemTriggerBody(TriggerBodySlots &bodies, const QString &editorText)
{
    bodies.slot(bodies.current) = editorText;
    bodies.current = 2;
    return bodies.normal;
}

bool TriggerLacksEvent(const TriggerForm &form)
{
    return (form.kind == kTriggerOnTable || form.kind == kTriggerOnView) && !form.insertEvent &&
           !form.deleteEvent && !form.updateEvent;
}

QStringList TriggerStatements(const TAdmTrigger_oracle &working, const TAdmTrigger_oracle *loaded,
                              const QString &name)
{
    return working.GetAddChangeSQL(loaded, name, false);
}

QString TriggerStatementToRun(const TAdmTrigger_oracle &working, const TAdmTrigger_oracle *loaded,
                              const QString &name)
{
    return TriggerStatements(working, loaded, name).value(0, QStringLiteral(""));
}

QString TriggerDisableAfterSave(const TAdmTrigger_oracle &working, const TAdmTrigger_oracle *loaded,
                                const QString &name, int version)
{
    if (working.enabled() || version >= kFirstVersionWithCompoundTriggers)
        return QString();
    // A trigger made again is enabled on these releases, also one that was disabled and stays so: the
    // new trigger's ALTER statement follows every CREATE.
    if (!TriggerStatementToRun(working, loaded, name).startsWith(QLatin1String("CREATE")))
        return QString();
    return TriggerStatements(working, nullptr, name).value(1);
}
