#pragma once

// The rules of the trigger designer without a widget: the form the view edits, read from and written
// to the trigger model; which controls each kind of trigger shows on which release; the three body
// bodies and how the kind and the compound box move the editor between them; the event mask of the
// system events offered; the check before a save and the statements the model builds.

#include <QList>
#include <QString>
#include <QStringList>

class TAdmTrigger_oracle;

// The first release with compound triggers, FOLLOWS and the ENABLE or DISABLE clause of CREATE.
inline constexpr int kFirstVersionWithCompoundTriggers = 110000;

// The kind pop-up's positions.
enum TriggerKind : int {
    kTriggerOnTable = 0,
    kTriggerOnView = 1,
    kTriggerOnSchema = 2,
    kTriggerOnDatabase = 3
};
// "TABLE", "VIEW", "SCHEMA", "DATABASE" by position.
const QStringList &TriggerKindTitles();
// The position of a base object type; TABLE for an unknown one.
int TriggerKindOf(const QString &baseObjectType);

struct TriggerFollows
{
    QString owner, name;
    bool operator==(const TriggerFollows &) const = default;
};

// Everything the form edits; the view reads and writes this alone.
struct TriggerForm
{
    int kind = kTriggerOnTable;
    QString tableOwner, tableName;
    bool before = true, forEachStatement = true;
    bool insertEvent = false, deleteEvent = false, updateEvent = false;
    // A table trigger's UPDATE OF columns, or the chosen events of a schema or database trigger, in
    // the order they were ticked.
    QStringList updateOfColumnList;
    QString whenClause, refOld, refNew, refParent;
    bool nestedTable = false;
    QString nestedTableColumn;
    QList<TriggerFollows> followsList;
    bool compound = false, enabled = true;
    QString statement; // the body in the editor
    bool operator==(const TriggerForm &) const = default;
};
TriggerForm TriggerFormOf(const TAdmTrigger_oracle &trigger);
// The FOLLOWS rows become trigger objects of the trigger's context.
void WriteTriggerForm(const TriggerForm &form, TAdmTrigger_oracle &trigger);
// A row of the column grid was ticked or unticked: appended when missing, removed when there.
void ToggleListed(QStringList &list, const QString &entry);

// What the form shows for a kind; labels are localisation keys.
struct TriggerLayout
{
    bool ownerShown;
    const char *ownerLabel;
    bool nameShown;
    const char *nameLabel;
    bool nestedTableShown;
    bool compoundShown;
    bool timingShown;
    bool forEachShown;
    bool whenShown;
    bool eventsShown;
    bool columnsShown;
    const char *columnLabel;
    const char *columnHeader;
    bool advancedPage; // REFERENCING, nested table and FOLLOWS
    bool followsShown;
    bool operator==(const TriggerLayout &) const = default;
};
TriggerLayout TriggerLayoutFor(int kind, int version);
// Bit 0: AFTER; bit 1: a database trigger. The model's availableEvent takes it.
int TriggerEventMask(int kind, bool before);

// The body slots: a compound trigger's on a table, on a view, and any other trigger's.
struct TriggerBodySlots
{
    QString table, view, normal;
    int current = 2; // 0 table, 1 view, 2 normal
    QString &slot(int at) { return at == 0 ? table : at == 1 ? view : normal; }
    bool operator==(const TriggerBodySlots &) const = default;
};
QString NormalTriggerTemplate();
QString CompoundTableTriggerTemplate();
QString CompoundViewTriggerTemplate();
// The bodies of a trigger as loaded (or new); the editor shows the normal slot first.
TriggerBodySlots TriggerBodySlotsOf(bool isNew, const TriggerForm &form);
// The compound box changed on a TABLE or VIEW trigger: the editor's text is kept in the slot it came
// from, and the answer is the text the editor shows now (the form's statement too).
QString CompoundBodyChanged(TriggerBodySlots &bodies, int kind, bool compound, const QString &editorText);
// The kind became SCHEMA or DATABASE: a compound body is kept in its slot and the normal one shown.
QString SystemTriggerBody(TriggerBodySlots &bodies, const QString &editorText);

// A TABLE or VIEW trigger needs one of INSERT, DELETE and UPDATE.
bool TriggerLacksEvent(const TriggerForm &form);
// The model's statements for the working copy against the trigger as loaded (null: a new trigger or
// Save As), without the schema.
QStringList TriggerStatements(const TAdmTrigger_oracle &working, const TAdmTrigger_oracle *loaded,
                              const QString &name);
// What the save runs first; empty when nothing changed.
QString TriggerStatementToRun(const TAdmTrigger_oracle &working, const TAdmTrigger_oracle *loaded,
                              const QString &name);
// Below the first release with the ENABLE clause a disabled trigger is disabled after each CREATE,
// also a stored one that stays disabled: the model's ALTER TRIGGER statement, or empty.
QString TriggerDisableAfterSave(const TAdmTrigger_oracle &working, const TAdmTrigger_oracle *loaded,
                                const QString &name, int version);
