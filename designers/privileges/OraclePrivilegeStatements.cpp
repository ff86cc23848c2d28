/*
 * Turns the difference between loaded and edited privileges of one grantee into GRANT and REVOKE
 * statements, in the order they must run. System privileges are compared pairwise, table and
 * column entries are first gathered per table, and other objects are handled one by one. Tables
 * need the grouping because a REVOKE at table level also removes the column grants of that
 * privilege, so the two levels have to be worked out together. The functions only append text to a
 * shared list; nothing is executed here, and unchanged privileges produce no statement.
 */
#include "designers/privileges/OraclePrivilegeStatements.h"
#include "Common/ServerType.h"
#include "designers/privileges/TablePrivilegeGroup.h"
#include "model/PrivilegeTypes.h"
#include "model/format/FormatIdent.h"

#include <QMap>

namespace {
// Only names of the name table become statement words, in upper case ("On Commit Refresh" ->
// "ON COMMIT REFRESH"); anything else is left out.
QString privilegeWord(const QString &displayName)
{
    // An empty result is the signal to skip the name, so callers test it before adding anything to
    // a statement.
    const QString word = displayName.toUpper();
    return PrivilegeTypeFromString(word, kServerTypeOracle, false) != 0 ? word : QString();
}

// The names of one statement, each once, in ascending order when written.
class NameList
{
public:
    void add(const QString &name)
    {
        // The duplicate check matters because the table pass and the column pass can both ask for
        // the same privilege, which must appear once in the statement.
        if (!m_names.contains(name))
            m_names.append(name);
    }
    bool contains(const QString &name) const { return m_names.contains(name); }
    bool isEmpty() const { return m_names.isEmpty(); }
    QStringList sorted() const
    {
        QStringList names = m_names;
        names.sort();
        return names;
    }
    QString joined() const { return sorted().join(QStringLiteral(", ")); }

private:
    QStringList m_names;
};

// A loaded copy that lacks the privilege holds it as little as state 0.
int loadedState(const TAdmObjectPrivilege &copy, const QString &name)
{
    // A negative answer is raised to 0, so a privilege missing from the copy and still not granted
    // compares as unchanged and causes no REVOKE.
    return qMax(copy.privilege(name), 0);
}

QString grantText(const QString &names, const QString &object, const QString &grantee, bool option)
{
    return QStringLiteral("GRANT ") + names + QStringLiteral(" ON ") + object + QStringLiteral(" TO ") +
           grantee + (option ? QStringLiteral(" WITH GRANT OPTION") : QString());
}

QString revokeText(const QString &names, const QString &object, const QString &grantee)
{
    return QStringLiteral("REVOKE ") + names + QStringLiteral(" ON ") + object + QStringLiteral(" FROM ") +
           grantee;
}

void appendSystemStatements(const OraclePrivilegeLists &lists, const QString &grantee, QStringList &out)
{
    // Both lists are paired by position, so they must keep the same order. Past the end of the
    // loaded list, value(i) gives a default-constructed mapping instead of failing.
    for (qsizetype i = 0; i < lists.modifiedSystemPrivilegeList.size(); ++i) {
        const PrivilegeMapping &edited = lists.modifiedSystemPrivilegeList.at(i);
        const PrivilegeMapping loaded = lists.originalSystemPrivilegeList.value(i);
        const QString name = privilegeWord(edited.privilegeName());
        if (name.isEmpty())
            continue;
        const QString grant = QStringLiteral("GRANT ") + name + QStringLiteral(" TO ") + grantee;
        const QString admin = grant + QStringLiteral(" WITH ADMIN OPTION");
        const QString revoke = QStringLiteral("REVOKE ") + name + QStringLiteral(" FROM ") + grantee;
        if (edited.grant() == loaded.grant()) {
            // With the grant itself unchanged only the admin option can matter, and for a
            // privilege that is not granted a differing option means nothing.
            if (edited.grantOption() == loaded.grantOption() || !edited.grant())
                continue;
            if (edited.grantOption())
                out << admin;
            else
                out << revoke << grant; // a plain GRANT would keep the admin option
        } else if (edited.grant()) {
            out << (edited.grantOption() ? admin : grant);
        } else {
            out << revoke;
        }
    }
}

// Collects table and column entries into one group per table, in order of first appearance. A
// group may hold only columns, in which case its table entry stays unset and later code has to
// test for it.
QList<TablePrivilegeGroup> groupTables(const QList<TAdmObjectPrivilegePtr> &entries)
{
    QList<TablePrivilegeGroup> groups;
    for (const TAdmObjectPrivilegePtr &entry : entries) {
        if (entry->type() != PrivilegeKind::Table && entry->type() != PrivilegeKind::Column)
            continue;
        qsizetype at = 0;
        while (at < groups.size() && !groups.at(at).ObjectPrivilegeBelongsToThisGroup(*entry))
            ++at;
        if (at == groups.size()) {
            TablePrivilegeGroup group;
            group.setSchemaName(entry->schemaName());
            group.setTableName(entry->objectName());
            groups.append(group);
        }
        if (entry->type() == PrivilegeKind::Table)
            groups[at].setTablePriv(entry);
        else
            groups[at].addColumnPriv(entry);
    }
    return groups;
}

// Works in three steps: compare the table entry, add the table-level revokes that column changes
// force, then write the table statements followed by the column grants. For example, if UPDATE is
// taken from column A, stays on column B and is not held on the table, the result is REVOKE UPDATE
// ON S.T, then GRANT UPDATE (B) ON S.T.
void appendTableStatements(const TablePrivilegeGroup &group, const QStringList &columnNames,
                           const QString &grantee, const FormatContext *connection, QStringList &out)
{
    // The names to revoke, to grant plainly and to grant with the option. A name may be in rev and
    // in one of the others at once, meaning it is revoked and then given back.
    NameList rev, gr, gro;
    QMap<QString, bool> regrant; // names revoked at table level: are the column grants given back?
    const TAdmObjectPrivilegePtr table = group.tablePriv();
    if (table && table->modified()) {
        const TAdmObjectPrivilegePtr copy = table->originalObjectPrivilege();
        for (auto it = table->privilegeDict().cbegin(); it != table->privilegeDict().cend(); ++it) {
            const QString name = privilegeWord(it.key());
            if (name.isEmpty())
                continue;
            const int state = it.value();
            const int old = copy ? loadedState(*copy, it.key()) : 0;
            if (state == old)
                continue;
            // Taking the privilege from the table marks it false in regrant, so unchanged column
            // grants of it are not repeated; only column states that differ from their loaded copy
            // are still granted.
            if (state == PrivilegeStateNone) {
                rev.add(name);
                if (columnNames.contains(it.key()))
                    regrant.insert(name, false);
            } else if (state == PrivilegeStateGrantOption) {
                gro.add(name);
            } else if (state == PrivilegeStateGranted) {
                gr.add(name);
                if (old == PrivilegeStateGrantOption) {
                    rev.add(name); // drops the option, and the columns' grants of it
                    if (columnNames.contains(it.key()))
                        regrant.insert(name, true);
                }
            }
        }
    }
    // A column privilege is taken away (or loses its option) only by a table-level REVOKE; what
    // the table holds is granted back.
    for (const TAdmObjectPrivilegePtr &column : group.columnPrivs()) {
        // A column without a loaded copy had nothing to lose, so it cannot force a REVOKE.
        const TAdmObjectPrivilegePtr copy = column->originalObjectPrivilege();
        if (!column->modified() || !copy)
            continue;
        for (auto it = column->privilegeDict().cbegin(); it != column->privilegeDict().cend(); ++it) {
            const QString name = privilegeWord(it.key());
            const int old = copy->privilege(it.key());
            const bool taken = (it.value() == PrivilegeStateNone && old > PrivilegeStateNone) ||
                               (it.value() == PrivilegeStateGranted && old == PrivilegeStateGrantOption);
            // A name already in rev is left alone, which also keeps the regrant decision made by
            // the table pass.
            if (name.isEmpty() || !taken || rev.contains(name))
                continue;
            rev.add(name);
            regrant.insert(name, true);
            // The forced REVOKE hits the table's own grant too, so it is restored at its edited
            // level, even if the table entry was not modified.
            if (table) {
                const int tableState = table->privilege(it.key());
                if (tableState == PrivilegeStateGrantOption)
                    gro.add(name);
                else if (tableState == PrivilegeStateGranted)
                    gr.add(name);
            }
            // regrant has one entry per name, so at this size the search ends early. This relies
            // on columns using only privileges listed in columnNames.
            if (regrant.size() >= columnNames.size())
                break;
        }
        if (regrant.size() >= columnNames.size())
            break;
    }
    const QString tableText = FormatIdent(group.schemaName(), connection) + QLatin1Char('.') +
                              FormatIdent(group.tableName(), connection);
    // The REVOKE has to come first; after the grants it would remove what they just gave.
    if (!rev.isEmpty())
        out << revokeText(rev.joined(), tableText, grantee);
    if (!gr.isEmpty())
        out << grantText(gr.joined(), tableText, grantee, false);
    if (!gro.isEmpty())
        out << grantText(gro.joined(), tableText, grantee, true);

    // Unmodified columns are visited as well, since a table-level REVOKE above may have removed
    // their grants.
    for (const TAdmObjectPrivilegePtr &column : group.columnPrivs()) {
        const TAdmObjectPrivilegePtr copy = column->originalObjectPrivilege();
        NameList plain, option;
        for (auto it = column->privilegeDict().cbegin(); it != column->privilegeDict().cend(); ++it) {
            const QString name = privilegeWord(it.key());
            const int state = it.value();
            if (name.isEmpty() || (state != PrivilegeStateGranted && state != PrivilegeStateGrantOption))
                continue;
            // Grants when the column is new, when its state changed, or when an unchanged grant
            // was swept away by a REVOKE marked for giving back.
            const bool grantIt =
                !copy || copy->privilege(it.key()) != state || (rev.contains(name) && regrant.value(name));
            if (grantIt)
                (state == PrivilegeStateGranted ? plain : option).add(name);
        }
        const QString columnText = FormatIdent(column->columnName(), connection);
        const QString inParentheses = QStringLiteral(" (") + columnText + QStringLiteral(")");
        for (const NameList *list : {&plain, &option}) {
            if (list->isEmpty())
                continue;
            // Each privilege carries its own column list: INSERT and UPDATE on column C become
            // "INSERT (C), UPDATE (C)". The join supplies the parentheses between names and the
            // final append those after the last.
            const QString names = list->sorted().join(inParentheses + QStringLiteral(", ")) + inParentheses;
            out << grantText(names, tableText, grantee, list == &option);
        }
    }
}

QString objectText(const TAdmObjectPrivilege &entry, const FormatContext *connection)
{
    const QString qualified = FormatIdent(entry.schemaName(), connection) + QLatin1Char('.') +
                              FormatIdent(entry.objectName(), connection);
    // Java sources, Java resources and directories need their object kind named in the statement.
    // A directory is written without a schema, as Oracle directories do not belong to one.
    switch (entry.type()) {
    case PrivilegeKind::JavaSource:
        return QStringLiteral("JAVA SOURCE ") + qualified;
    case PrivilegeKind::JavaResource:
        return QStringLiteral("JAVA RESOURCE ") + qualified;
    case PrivilegeKind::Directory:
        return QStringLiteral("DIRECTORY ") + FormatIdent(entry.objectName(), connection);
    default:
        return qualified;
    }
}

void appendOtherObjectStatements(const OraclePrivilegeLists &lists, const QString &grantee,
                                 const FormatContext *connection, QStringList &out)
{
    for (const TAdmObjectPrivilegePtr &entry : lists.modifiedObjectPrivilegeList) {
        if (!entry->modified() || entry->type() == PrivilegeKind::Table ||
            entry->type() == PrivilegeKind::Column)
            continue;
        TAdmObjectPrivilegePtr copy;
        // The loaded counterpart is found by type, schema and name. If none matches, each old
        // state counts as 0, so only grants can result.
        for (const TAdmObjectPrivilegePtr &loaded : lists.originalObjectPrivilegeList) {
            if (loaded->type() == entry->type() && loaded->schemaName() == entry->schemaName() &&
                loaded->objectName() == entry->objectName()) {
                copy = loaded;
                break;
            }
        }
        NameList rev, gr, gro;
        bool optionDropped = false;
        for (auto it = entry->privilegeDict().cbegin(); it != entry->privilegeDict().cend(); ++it) {
            const QString name = privilegeWord(it.key());
            const int old = copy ? loadedState(*copy, it.key()) : 0;
            if (name.isEmpty() || it.value() == old)
                continue;
            if (it.value() == PrivilegeStateNone) {
                rev.add(name);
            } else if (it.value() == PrivilegeStateGrantOption) {
                gro.add(name);
            } else if (it.value() == PrivilegeStateGranted) {
                gr.add(name);
                if (old == PrivilegeStateGrantOption) {
                    // Oracle cannot revoke the grant option alone, so the name goes into both rev
                    // and gr: SELECT going from grant option to plain gives REVOKE SELECT, then
                    // GRANT SELECT.
                    rev.add(name);
                    optionDropped = true;
                }
            }
        }
        if (rev.isEmpty() && gr.isEmpty() && gro.isEmpty())
            continue;
        const QString object = objectText(*entry, connection);
        // A REVOKE that drops an option must come before the GRANT that gives the privilege back.
        if (optionDropped)
            out << revokeText(rev.joined(), object, grantee);
        if (!gr.isEmpty())
            out << grantText(gr.joined(), object, grantee, false);
        if (!gro.isEmpty())
            out << grantText(gro.joined(), object, grantee, true);
        // Without a dropped option, no name is in both rev and a grant list, so the REVOKE can
        // follow the grants.
        if (!optionDropped && !rev.isEmpty())
            out << revokeText(rev.joined(), object, grantee);
    }
}
} // namespace

QString OracleGranteeText(const QString &grantee, const FormatContext *connection)
{
    // PUBLIC is an Oracle keyword for all users, so it is recognised in any letter case and
    // returned as given, bypassing identifier formatting.
    if (grantee.toLower() == QLatin1String("public"))
        return grantee;
    return FormatIdent(grantee, connection);
}

QStringList OracleGrantRevokeStatements(const OraclePrivilegeLists &lists, const QString &grantee,
                                        const FormatContext *connection)
{
    const QString granteeText = OracleGranteeText(grantee, connection);
    QStringList out;
    // Each half runs only if its list was fetched. Statements come out as system privileges, then
    // tables with their columns, then other objects; the result is empty when nothing changed.
    if (lists.gotSystemPrivilegeList)
        appendSystemStatements(lists, granteeText, out);
    if (lists.gotObjectPrivilegeList) {
        for (const TablePrivilegeGroup &group : groupTables(lists.modifiedObjectPrivilegeList))
            appendTableStatements(group, lists.columnPrivilegeNameList, granteeText, connection, out);
        appendOtherObjectStatements(lists, granteeText, connection, out);
    }
    return out;
}

QString JoinGrantRevokeStatements(const QStringList &statements)
{
    // Returning early keeps an empty list from becoming a lone semicolon; otherwise A and B become
    // "A;", a line break and "B;".
    if (statements.isEmpty())
        return QStringLiteral("");
    return statements.join(QStringLiteral(";\n")) + QLatin1Char(';');
}
