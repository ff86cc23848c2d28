#pragma once

// The synonym designer's four combo boxes as values, and the pure rules over them: the one
// CREATE [OR REPLACE] [PUBLIC] SYNONYM statement, the dictionary reads of the synonym's target and
// of the candidate lists, and which lists an edit asks to reload.

#include <QString>
#include <QStringList>

class FormatContext;

// The placeholder name of a synonym not saved yet.
inline const QString kSynonymPlaceholderName = QStringLiteral("<synonym_name>");

struct SynonymForm
{
    QString dbLink;
    QString objSchema;
    QString objType; // only lists candidate names; never part of the statement
    QString objName;
    bool operator==(const SynonymForm &) const = default;
};

// Where the synonym lives: a public one on the server, a private one in the schema named.
struct SynonymPlace
{
    bool isPublic = false;
    QString schemaName;
};

// The object types offered, in their order.
QStringList SynonymObjectTypes();

// CREATE[ OR REPLACE] [PUBLIC ]SYNONYM [schema.]name FOR [owner.]object[@link]; OR REPLACE from
// server version 90000.
QString SynonymCreateStatement(const SynonymForm &form, const SynonymPlace &place, const QString &name,
                               const FormatContext *connection);

// The synonym's target row (TABLE_OWNER, TABLE_NAME, DB_LINK), from DBA_SYNONYMS for a dba user.
QString SynonymTargetQuery(const SynonymPlace &place, const QString &name, bool dbaUser,
                           const FormatContext *connection);
// The target's OBJECT_TYPE, over the link when there is one.
QString SynonymObjectTypeQuery(const QString &link, const QString &owner, const QString &object,
                               const FormatContext *connection);
// The public links.
QString SynonymLinkListQuery(const FormatContext *connection);
// The schemas, over the link when there is one.
QString SynonymSchemaListQuery(const QString &link, const FormatContext *connection);
// The object names of the type in the owner's schema (the holder's when the owner is empty), over
// the link when there is one; empty (nothing to run) without a type.
QString SynonymObjectNameListQuery(const QString &link, const QString &owner, const QString &holderName,
                                   const QString &type, const FormatContext *connection);

// Which candidate lists to reload when editing ends.
enum class SynonymListsRefresh { None = 0, ObjectNames = 1, SchemasThenObjectNames = 2 };
enum class SynonymField { DBLink, ObjSchema, ObjType, ObjName };
// What an edit of the field asks for, given what was already asked.
SynonymListsRefresh SynonymRefreshAfterEdit(SynonymField field, SynonymListsRefresh pending);
