#include "designers/privileges/PrivilegeManagerStatements.h"

#include "Common/ServerType.h"
#include "designers/privileges/OraclePrivilegeStatements.h"
#include "designers/privileges/PrivilegeManager.h"
#include "designers/privileges/PrivilegeState.h"
#include "model/TAdmObject.h"
#include "model/format/FormatIdent.h"

namespace {

// The privilege words of one grantee's three statements, in the order they run.
struct GranteeWords
{
    QStringList revoke, grant, grantOption;
    QStringList following; // statements that run after the three
};

QString privilegeWord(int type)
{
    return PrivilegeManager::GetStringFromPrivType(type, kServerTypeOracle);
}

// -1 when the record, or the type in it, is missing.
int stateIn(const PrivilegeRecord &record, int type)
{
    return record ? record->privDict().value(type, -1) : -1;
}

bool held(int state)
{
    return state == PrivilegeStateGranted || state == PrivilegeStateGrantOption;
}

void appendStatements(const GranteeWords &words, const QString &on, const QString &grantee, bool systemLevel,
                      QStringList &out)
{
    const QString separator = QStringLiteral(", ");
    if (!words.revoke.isEmpty())
        out << QStringLiteral("REVOKE %1%2 FROM %3").arg(words.revoke.join(separator), on, grantee);
    if (!words.grant.isEmpty())
        out << QStringLiteral("GRANT %1%2 TO %3").arg(words.grant.join(separator), on, grantee);
    if (!words.grantOption.isEmpty())
        out << QStringLiteral("GRANT %1%2 TO %3 %4")
                   .arg(words.grantOption.join(separator), on, grantee,
                        systemLevel ? QStringLiteral("WITH ADMIN OPTION")
                                    : QStringLiteral("WITH GRANT OPTION"));
    out << words.following;
}

// The loaded records whose keys the edited ones lack: the grantee rows the user deleted.
QStringList removedKeys(const PrivilegeRecordDictionary *loaded, const PrivilegeRecordDictionary *edited)
{
    QStringList keys;
    if (!loaded)
        return keys;
    for (auto it = loaded->entries.cbegin(); it != loaded->entries.cend(); ++it)
        if (PrivilegeRecordAt(loaded, it.key()) && !(edited && edited->entries.contains(it.key())))
            keys << it.key();
    return keys;
}

// The edited records that differ from the loaded record of their key (or have none).
struct ChangedRecord
{
    QString key;
    PrivilegeRecord before, now;
};
QList<ChangedRecord> changedRecords(const PrivilegeRecordDictionary *loaded,
                                    const PrivilegeRecordDictionary *edited)
{
    QList<ChangedRecord> changed;
    if (!edited)
        return changed;
    for (auto it = edited->entries.cbegin(); it != edited->entries.cend(); ++it) {
        const PrivilegeRecord now = PrivilegeRecordAt(edited, it.key());
        const PrivilegeRecord before = PrivilegeRecordAt(loaded, it.key());
        if (!now || (before && before->compare(*now) == TAdmCompareUnchanged))
            continue;
        changed.append({it.key(), before, now});
    }
    return changed;
}

// The table-level grants that give back what a table-level revoke of types took from the grantee.
void restoreTableGrants(const PrivilegeRecord &table, int type, GranteeWords &words)
{
    const int state = stateIn(table, type);
    if (state == PrivilegeStateGrantOption)
        words.grantOption << privilegeWord(type);
    else if (state == PrivilegeStateGranted)
        words.grant << privilegeWord(type);
}

// Every grantee's privileges on the table's other columns, granted again.
QStringList otherColumnGrants(const PrivilegeRecordDictionary *otherColumns, const QString &tableText,
                              const QString &quotedColumn, const FormatContext *connection)
{
    QStringList out;
    if (!otherColumns)
        return out;
    for (auto it = otherColumns->entries.cbegin(); it != otherColumns->entries.cend(); ++it) {
        const QString quoted = FormatIdent(it.key(), connection);
        if (quoted == quotedColumn)
            continue;
        const std::shared_ptr<PrivilegeRecordDictionary> records = PrivilegeRecordsAt(otherColumns, it.key());
        out << OracleColumnPrivilegeStatements(nullptr, records.get(), nullptr, nullptr, tableText, quoted,
                                               connection);
    }
    return out;
}
} // namespace

PrivilegeRecord PrivilegeRecordAt(const PrivilegeRecordDictionary *records, const QString &key)
{
    if (!records)
        return {};
    const auto it = records->entries.constFind(key);
    if (it == records->entries.cend())
        return {};
    const auto *record = std::get_if<PrivilegeRecord>(&it.value());
    return record ? *record : PrivilegeRecord();
}

std::shared_ptr<PrivilegeRecordDictionary> PrivilegeRecordsAt(const PrivilegeRecordDictionary *records,
                                                              const QString &key)
{
    if (!records)
        return {};
    const auto it = records->entries.constFind(key);
    if (it == records->entries.cend())
        return {};
    const auto *nested = std::get_if<std::shared_ptr<PrivilegeRecordDictionary>>(&it.value());
    return nested ? *nested : nullptr;
}

QString OracleQualifiedObjectText(const QString &schema, const QString &name, const FormatContext *connection)
{
    return FormatIdent(schema, connection) + QLatin1Char('.') + FormatIdent(name, connection);
}

QString OracleJavaObjectText(const QString &javaType, const QString &schema, const QString &name,
                             const FormatContext *connection)
{
    const QString kind = javaType == QLatin1String("JAVA CLASS") ? QString() : javaType;
    return kind + QLatin1Char(' ') + OracleQualifiedObjectText(schema, name, connection);
}

QString OracleDirectoryObjectText(const QString &name, const FormatContext *connection)
{
    return QStringLiteral("DIRECTORY ") + FormatIdent(name, connection);
}

QString PrivilegeGranteeName(const TAdmObjectPrivDef &record)
{
    if (const std::shared_ptr<TAdmNamedObject> grantee = record.grantee())
        return grantee->name();
    return record.granteeName();
}

QStringList OracleObjectPrivilegeStatements(const PrivilegeRecordDictionary *loaded,
                                            const PrivilegeRecordDictionary *edited,
                                            const QString &objectText, const FormatContext *connection)
{
    const bool systemLevel = objectText.isEmpty();
    const QString on = systemLevel ? QString() : QStringLiteral(" ON ") + objectText;
    QStringList out;
    for (const QString &key : removedKeys(loaded, edited)) {
        const PrivilegeRecord record = PrivilegeRecordAt(loaded, key);
        GranteeWords words;
        for (auto it = record->privDict().cbegin(); it != record->privDict().cend(); ++it)
            if (held(it.value()))
                words.revoke << privilegeWord(it.key());
        appendStatements(words, on, OracleGranteeText(PrivilegeGranteeName(*record), connection), systemLevel,
                         out);
    }
    for (const auto &[key, before, now] : changedRecords(loaded, edited)) {
        GranteeWords words;
        for (auto it = now->privDict().cbegin(); it != now->privDict().cend(); ++it) {
            const int type = it.key();
            const int old = stateIn(before, type);
            const QString word = privilegeWord(type);
            switch (it.value()) {
            case PrivilegeStateNone:
                if (held(old))
                    words.revoke << word;
                break;
            case PrivilegeStateGranted:
                if (old == PrivilegeStateGrantOption) {
                    // The option goes only with the privilege: revoke, then grant again.
                    words.revoke << word;
                    words.grant << word;
                } else if (old <= PrivilegeStateNone) {
                    words.grant << word;
                }
                break;
            case PrivilegeStateGrantOption:
                if (old <= PrivilegeStateGranted)
                    words.grantOption << word;
                break;
            default:
                break;
            }
        }
        appendStatements(words, on, OracleGranteeText(PrivilegeGranteeName(*now), connection), systemLevel,
                         out);
    }
    return out;
}

QStringList OracleColumnPrivilegeStatements(const PrivilegeRecordDictionary *loaded,
                                            const PrivilegeRecordDictionary *edited,
                                            const PrivilegeRecordDictionary *tableLoaded,
                                            const PrivilegeRecordDictionary *otherColumns,
                                            const QString &tableText, const QString &quotedColumn,
                                            const FormatContext *connection)
{
    const QString on = QStringLiteral(" ON ") + tableText;
    auto columnWord = [&](int type) {
        return QStringLiteral("%1(%2)").arg(privilegeWord(type), quotedColumn);
    };
    QStringList out;
    for (const QString &key : removedKeys(loaded, edited)) {
        const PrivilegeRecord record = PrivilegeRecordAt(loaded, key);
        const PrivilegeRecord table = PrivilegeRecordAt(tableLoaded, key);
        GranteeWords words;
        for (auto it = record->privDict().cbegin(); it != record->privDict().cend(); ++it) {
            if (!held(it.value()))
                continue;
            words.revoke << privilegeWord(it.key());
            restoreTableGrants(table, it.key(), words);
        }
        if (!words.revoke.isEmpty())
            words.following = otherColumnGrants(otherColumns, tableText, quotedColumn, connection);
        appendStatements(words, on, OracleGranteeText(PrivilegeGranteeName(*record), connection), false, out);
    }
    for (const auto &[key, before, now] : changedRecords(loaded, edited)) {
        const PrivilegeRecord table = PrivilegeRecordAt(tableLoaded, key);
        GranteeWords words;
        bool revokedAtTableLevel = false;
        for (auto it = now->privDict().cbegin(); it != now->privDict().cend(); ++it) {
            const int type = it.key();
            const int old = stateIn(before, type);
            switch (it.value()) {
            case PrivilegeStateGranted:
                if (old <= PrivilegeStateNone) {
                    words.grant << columnWord(type);
                } else if (old == PrivilegeStateGrantOption) {
                    words.revoke << privilegeWord(type);
                    words.grant << columnWord(type);
                    restoreTableGrants(table, type, words);
                    revokedAtTableLevel = true;
                }
                break;
            case PrivilegeStateGrantOption:
                if (old <= PrivilegeStateGranted)
                    words.grantOption << columnWord(type);
                break;
            case PrivilegeStateNone:
                if (held(old)) {
                    words.revoke << privilegeWord(type);
                    restoreTableGrants(table, type, words);
                    revokedAtTableLevel = true;
                }
                break;
            default:
                break;
            }
        }
        if (revokedAtTableLevel)
            words.following = otherColumnGrants(otherColumns, tableText, quotedColumn, connection);
        appendStatements(words, on, OracleGranteeText(PrivilegeGranteeName(*now), connection), false, out);
    }
    return out;
}

QString AppendPrivilegeStatementLog(const QString &log, const QString &statement, const QString &error)
{
    if (error.isEmpty())
        return QStringLiteral("%1SQL Succeeded: %2\n\n").arg(log, statement);
    return QStringLiteral("%1SQL Error Occurred For: %2\nError %3\n\n").arg(log, statement, error);
}
