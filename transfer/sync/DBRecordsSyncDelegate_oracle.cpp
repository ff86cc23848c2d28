#include "transfer/sync/DBRecordsSyncDelegate_oracle.h"

#include "Common/ServerType.h"
#include "access/RowReader.h"
#include "access/SQLResult.h"
#include "access/oracle/OracleLibrary.h"
#include "model/format/FormatIdent.h"
#include "model/format/NonFlattenPath.h"
#include "model/oracle/TAdmFieldDef_oracle.h"
#include "platform/NullValue.h"
#include "transfer/sync/DBSynchronizer.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

const QString kOracleServerMessage = QStringLiteral("[Err] [Dsy] %1\n");
// Each reason a table pair is ignored for, as the log says it of two tables and of a table whose
// source and target share its name (named once).
const DBRecordsSyncDelegate::IgnoredTablesLine kColumnCount = {
    "[Msg] [Dsy] Tables %1 and %2 are ignored since they do not have same number of columns\n",
    "[Msg] [Dsy] Table %1 is ignored since its source and target do not have same number of columns\n"};
const DBRecordsSyncDelegate::IgnoredTablesLine kSameKey = {
    "[Msg] [Dsy] Tables %1 and %2 are ignored since they do not have the same primary key\n",
    "[Msg] [Dsy] Table %1 is ignored since its source and target do not have the same primary key\n"};
const DBRecordsSyncDelegate::IgnoredTablesLine kNoKey = {
    "[Msg] [Dsy] Tables %1 and %2 are ignored since they do not have primary key\n",
    "[Msg] [Dsy] Table %1 is ignored since it does not have primary key\n"};
const QString kKeys =
    QStringLiteral("[Msg] [Dsy] Primary key of the source table %1: %2; of the target table %3: %4\n");
const DBRecordsSyncDelegate::IgnoredTablesLine kAttribute = {
    "[Msg] [Dsy] Tables %1 and %2 are ignored since they have non-equal %3 attribute (%4 vs %5) at column %6\n",
    "[Msg] [Dsy] Table %1 is ignored since its source and target have non-equal %3 attribute (%4 vs %5) at "
    "column %6\n"};
const QString kOracleDeleteFailed = QStringLiteral("[Err] [Dsy] Failed to delete target: %1\n");
const QString kOracleUpdateFailed = QStringLiteral("[Err] [Dsy] Failed to update target: %1\n");
const QString kSchemaComment = QStringLiteral("-- Queries for running in schema %1 (in the %2 server)\n");

const QString kKeyColumnsQuery = QStringLiteral(
    "SELECT %1 FROM SYS.ALL_TAB_COLUMNS%2 TABCOLS, SYS.ALL_CONSTRAINTS%2 CONS, SYS.ALL_CONS_COLUMNS%2 COLS "
    "\t\t\t\t\t\t\t\t\t\t\t\tWHERE CONS.TABLE_NAME = %3 AND CONS.OWNER = %4 \t\t\t\t\t\t\t\t\t\t\t\tAND "
    "COLS.TABLE_NAME = CONS.TABLE_NAME AND COLS.OWNER = CONS.OWNER AND COLS.CONSTRAINT_NAME = "
    "CONS.CONSTRAINT_NAME AND CONS.CONSTRAINT_TYPE = 'P' \t\t\t\t\t\t\t\t\t\t\t\tAND TABCOLS.TABLE_NAME = "
    "COLS.TABLE_NAME AND TABCOLS.OWNER = COLS.OWNER AND TABCOLS.COLUMN_NAME = COLS.COLUMN_NAME");
const QString kFieldKeyQuery = QStringLiteral(
    "SELECT TABCOLS.COLUMN_NAME FROM SYS.ALL_TAB_COLUMNS%1 TABCOLS, SYS.ALL_CONSTRAINTS%1 CONS, "
    "SYS.ALL_CONS_COLUMNS%1 COLS \t\t\t\t\t\t\t\t\t\tWHERE CONS.TABLE_NAME = %2 AND CONS.OWNER = %3 "
    "\t\t\t\t\t\t\t\t\t\tAND COLS.TABLE_NAME = CONS.TABLE_NAME AND COLS.OWNER = CONS.OWNER AND "
    "COLS.CONSTRAINT_NAME = CONS.CONSTRAINT_NAME AND CONS.CONSTRAINT_TYPE = 'P' \t\t\t\t\t\t\t\t\t\tAND "
    "TABCOLS.TABLE_NAME = COLS.TABLE_NAME AND TABCOLS.OWNER = COLS.OWNER AND TABCOLS.COLUMN_NAME = "
    "COLS.COLUMN_NAME");
const QString kColumnsQuery = QStringLiteral(
    "SELECT C.COLUMN_NAME, C.DATA_TYPE, C.DATA_TYPE_OWNER, C.DATA_LENGTH,\t\t\t\tC.DATA_PRECISION, "
    "C.DATA_SCALE, C.NULLABLE, C.COLUMN_ID, C.DATA_DEFAULT, %1COM.COMMENTS\t\t\t\tFROM "
    "SYS.ALL_TAB_COLUMNS%2 C, SYS.ALL_COL_COMMENTS%2 COM WHERE C.OWNER = %3 AND C.TABLE_NAME = %4 AND "
    "\t\t\tCOM.OWNER = C.OWNER AND COM.TABLE_NAME = C.TABLE_NAME AND COM.COLUMN_NAME = C.COLUMN_NAME ORDER BY "
    "C.COLUMN_ID");
const QString kTablesQuery = QStringLiteral(
    "SELECT T.TABLE_NAME FROM SYS.ALL_TABLES%1 T WHERE T.OWNER = %2 AND NOT EXISTS (SELECT 1 FROM "
    "SYS.ALL_MVIEWS%1 MV WHERE MV.OWNER = T.OWNER AND MV.MVIEW_NAME = T.TABLE_NAME)");

// Oracle type numbers.
enum : int32_t {
    kOraBFILE = 0,
    kOraBLOB = 3,
    kOraCHAR = 4,
    kOraCLOB = 5,
    kOraDATE = 6,
    kOraFLOAT = 7,
    kOraIntervalDS = 10,
    kOraIntervalYM = 11,
    kOraLONG = 12,
    kOraLONGRAW = 13,
    kOraNCHAR = 14,
    kOraNCLOB = 15,
    kOraNUMBER = 16,
    kOraNVARCHAR2 = 17,
    kOraTIMESTAMP = 20,
    kOraTimestampTZ = 21,
    kOraVARCHAR2 = 23,
    kOraUserDefined = 24,
    kOraUnknown = -1,
};
constexpr int32_t kCharSemanticsVersion = 90000;

bool IsOpaqueType(const TAdmFieldDef &field)
{
    static const int32_t opaque[] = {kOraBFILE,   kOraBLOB,  kOraCLOB,        kOraLONG,
                                     kOraLONGRAW, kOraNCLOB, kOraUserDefined, kOraUnknown};
    if (!field.userDefinedType().isEmpty())
        return true;
    return std::find(std::begin(opaque), std::end(opaque), field.GetOracleFieldNumber()) != std::end(opaque);
}

QString TextOf(const QVariant &value)
{
    return IsNullValue(value) || !value.isValid() ? QString() : value.toString();
}

int32_t IntOf(const QVariant &value)
{
    return IsNullValue(value) ? 0 : value.toString().toInt();
}

QString LinkSuffix(const QString &link, const SQLConnectionBase *c)
{
    return link.isEmpty() ? QString("") : QStringLiteral("@") + FormatIdent(link, c);
}

QString WithoutParenthesised(QString type)
{
    static const QRegularExpression parts(QStringLiteral("\\([^)]*\\)"));
    return type.remove(parts);
}

// The attributes the table check compares, with their labels, in order.
struct ColumnAttribute
{
    const char *label;
    QString (*value)(const TAdmFieldDef &);
};
const ColumnAttribute kComparedAttributes[] = {
    // Columns paired by position must be the same columns: the statements copy by position.
    {"Name", [](const TAdmFieldDef &f) { return f.name(); }},
    {"Type", [](const TAdmFieldDef &f) { return f.type(); }},
    {"Data-Length / Precision", [](const TAdmFieldDef &f) { return QString::number(f.getLength()); }},
    {"Decimal-places", [](const TAdmFieldDef &f) { return QString::number(f.getDecimals()); }},
    {"Fractional-second-precision",
     [](const TAdmFieldDef &f) { return QString::number(f.fractionalSecondPrecision()); }},
    {"Day-precision", [](const TAdmFieldDef &f) { return QString::number(f.dayPrecision()); }},
    {"Year-precision", [](const TAdmFieldDef &f) { return QString::number(f.yearPrecision()); }},
    {"Size-unit", [](const TAdmFieldDef &f) { return f.sizeUnit(); }},
};

// The schema element of a URL: after the connection, or after the link of a linked one.
QString SchemaOfUrl(const QVariantList &url)
{
    return url.value(url.size() < 4 ? 1 : 2).toString();
}

} // namespace

QList<TAdmFieldDefPtr>
DBRecordsSyncDelegate_oracle::getAllPriKeyFieldDefsFromFieldDefsWithIndex(int index) const
{
    QList<TAdmFieldDefPtr> keys;
    for (const TAdmFieldDefPtr &f : m_fieldDefs[index])
        if (f->primaryKeyOrder() != 0)
            keys.append(f);
    return keys;
}

QStringList DBRecordsSyncDelegate_oracle::getAllPriKeyFieldsFromFieldDefsWithIndex(int index) const
{
    QStringList names;
    for (const TAdmFieldDefPtr &f : getAllPriKeyFieldDefsFromFieldDefsWithIndex(index))
        names.append(f->name());
    return names;
}

QStringList DBRecordsSyncDelegate_oracle::getAllUpdatableFieldsFromFieldDefsWithIndex(int index) const
{
    QStringList names;
    for (const TAdmFieldDefPtr &f : m_fieldDefs[index])
        if (f->primaryKeyOrder() == 0 && !IsOpaqueType(*f))
            names.append(f->name());
    return names;
}

std::optional<QStringList>
DBRecordsSyncDelegate_oracle::getAllPriKeyFieldsForEntity(const NonFlattenPath &table, SQLConnectionBase *c,
                                                          bool asDatasetField, bool)
{
    if (!c)
        return std::nullopt;
    const QStringList parts = table.pathComponents();
    const bool linked = parts.size() >= 3;
    const QString link = linked ? LinkSuffix(parts.at(0), c) : QString("");
    const QString statement = kKeyColumnsQuery.arg(
        asDatasetField ? QStringLiteral("TABCOLS.COLUMN_NAME") : QStringLiteral("TABCOLS.COLUMN_ID"), link,
        FormatValue(parts.last(), c), FormatValue(parts.value(parts.size() - 2), c));
    RowReader reader = RowReader::ofQuery(*c, statement);
    QVariantList values;
    const RowsOutcome read = columnArrayOfResultSet(reader, 0, &values);
    if (!read.isComplete()) {
        // A short key list would compare the tables by part of their key.
        failWithError(DBRecordsSyncErrorFieldInfo, kOracleServerMessage.arg(read.error()));
        return std::nullopt;
    }
    QStringList names;
    for (const QVariant &v : values)
        names.append(TextOf(v));
    return names;
}

uint64_t DBRecordsSyncDelegate_oracle::getRowCount(const NonFlattenPath &table, SQLConnectionBase *c)
{
    std::lock_guard<std::mutex> lock(queryExecLock());
    if (isStopRequested() || !c)
        return 0;
    const QStringList parts = table.pathComponents();
    QString name =
        FormatIdent(parts.value(parts.size() - 2), c) + QStringLiteral(".") + FormatIdent(parts.last(), c);
    if (parts.size() >= 3)
        name += LinkSuffix(parts.at(0), c);
    RowReader reader = RowReader::ofQuery(*c, QStringLiteral("SELECT COUNT(1) FROM ") + name);
    QVariantList row;
    const bool counted = reader.next(&row);
    reader.stop();
    if (!counted) {
        appendLog(kOracleServerMessage.arg(reader.outcome().error()));
        return 0;
    }
    const uint64_t count = TextOf(row.value(0)).toULongLong();
    return recordsLimit() && recordsLimit() < count ? recordsLimit() : count;
}

QList<TAdmFieldDefPtr> DBRecordsSyncDelegate_oracle::GetFieldInfoWithDBLink(
    const QString &link, const QString &schema, const QString &table, SQLConnectionBase *c, QString *error)
{
    QList<TAdmFieldDefPtr> columns;
    if (!c) {
        *error = QStringLiteral("no connection");
        return columns;
    }
    if (!c->isConnected())
        c->connect();
    const QString suffix = LinkSuffix(link, c);
    const bool charSemantics = c->version >= kCharSemanticsVersion;
    RowReader reader = RowReader::ofQuery(
        *c, kColumnsQuery.arg(charSemantics ? QStringLiteral("C.CHAR_LENGTH, C.CHAR_USED, ") : QString(""),
                              suffix, FormatValue(schema, c), FormatValue(table, c)));
    for (QVariantMap row; reader.nextDictionary(&row);) {
        auto column = std::make_shared<TAdmFieldDef_oracle>();
        column->setName(TextOf(row.value("COLUMN_NAME")));
        column->setOriginalKey(column->name());
        column->setType(WithoutParenthesised(TextOf(row.value("DATA_TYPE"))));
        if (column->GetOracleFieldNumber() == kOraUnknown) {
            column->setUserDefinedType(column->type());
            column->setTypeSchema(TextOf(row.value("DATA_TYPE_OWNER")));
        }
        const QVariant defaultValue = row.value("DATA_DEFAULT");
        if (!IsNullValue(defaultValue) && defaultValue.isValid()) {
            if (defaultValue.toString().trimmed() == QLatin1String("NULL"))
                column->setDefaultNull(true);
            else
                column->setDefaultValue(defaultValue.toString(), true);
        }
        const int32_t number = column->GetOracleFieldNumber();
        const int32_t precision = IntOf(row.value("DATA_PRECISION")), scale = IntOf(row.value("DATA_SCALE"));
        switch (number) {
        case kOraNUMBER:
            column->setLength(precision, false);
            column->setDecimals(int16_t(scale), false);
            break;
        case kOraFLOAT:
            column->setLength(precision, false);
            break;
        case kOraTIMESTAMP:
        case kOraTimestampTZ:
            column->setFractionalSecondPrecision(scale);
            break;
        case kOraIntervalDS:
            column->setDayPrecision(precision);
            column->setFractionalSecondPrecision(scale);
            break;
        case kOraIntervalYM:
            column->setYearPrecision(precision);
            break;
        case kOraCHAR:
        case kOraVARCHAR2:
            if (charSemantics) {
                if (TextOf(row.value("CHAR_USED")) == QLatin1String("C")) {
                    column->setLength(IntOf(row.value("CHAR_LENGTH")), false);
                    column->setSizeUnit(QStringLiteral("CHAR"));
                } else {
                    column->setLength(IntOf(row.value("DATA_LENGTH")), false);
                    if (column->getLength() != 0)
                        column->setSizeUnit(QStringLiteral("BYTE"));
                }
                break;
            }
            [[fallthrough]];
        default:
            const bool national = number == kOraNCHAR || number == kOraNVARCHAR2;
            column->setLength(IntOf(row.value(charSemantics && national ? "CHAR_LENGTH" : "DATA_LENGTH")),
                              false);
            break;
        }
        column->setAllowNull(TextOf(row.value("NULLABLE")) == QLatin1String("Y"));
        column->setAllowNullOriginally(column->isAllowNull());
        const QVariant comment = row.value("COMMENTS");
        if (!IsNullValue(comment) && comment.isValid())
            column->setComment(comment.toString());
        column->setChangeStatus(-1);
        columns.append(column);
    }
    // A cut list of columns or of key columns would pass for a table of another shape.
    if (!reader.outcome().isComplete()) {
        *error = reader.outcome().error();
        return {};
    }
    RowReader keyReader =
        RowReader::ofQuery(*c, kFieldKeyQuery.arg(suffix, FormatValue(table, c), FormatValue(schema, c)));
    QVariantList keys;
    if (const RowsOutcome read = columnArrayOfResultSet(keyReader, 0, &keys); !read.isComplete()) {
        *error = read.error();
        return {};
    }
    for (const TAdmFieldDefPtr &column : columns)
        for (const QVariant &key : keys)
            if (TextOf(key) == column->name())
                column->setPrimaryKeyOrder(1);
    return columns;
}

bool DBRecordsSyncDelegate_oracle::dbSynchronizerCanSynchronizeTableWithTable(DBSynchronizer *s,
                                                                              const QVariant &url1,
                                                                              const QVariant &url2)
{
    {
        std::lock_guard<std::mutex> lock(queryExecLock());
        checkPause();
        if (isStopRequested())
            return false;
        const QVariantList urls[2] = {url1.toList(), url2.toList()};
        for (int side = 0; side < 2 && !isStopRequested(); ++side) {
            const QVariantList &url = urls[side];
            const SyncConnectionPtr c = s->connectionFromUrl(url);
            const QString table = tablePathOfUrl(url).lastPathComponent();
            const bool linked = side == 1 && url.size() >= 4;
            QString message;
            m_fieldDefs[side] = GetFieldInfoWithDBLink(linked ? url.at(1).toString() : QString(""),
                                                       SchemaOfUrl(url), table, c.get(), &message);
            if (!message.isEmpty())
                failWithErrorInLevel(s, DBRecordsSyncErrorFieldInfo,
                                     kOracleServerMessage.arg(message) +
                                         notSynchronizedLine(tableDisplayName(urls[1])));
            checkPause();
        }
        if (isStopRequested())
            return false;
    }
    const QString name1 = tableDisplayName(url1), name2 = tableDisplayName(url2);
    const QList<TAdmFieldDefPtr> &a = m_fieldDefs[0], &b = m_fieldDefs[1];
    if (a.size() != b.size()) {
        appendLog(IgnoredTables(kColumnCount, name1, name2));
        return false;
    }
    // Each side's key columns, so that the log says which key is missing.
    const auto keys = [this, &name1, &name2] {
        QString listed[2];
        for (int side = 0; side < 2; ++side) {
            QStringList columns;
            for (const TAdmFieldDefPtr &field : m_fieldDefs[side])
                if (field->primaryKeyOrder() != 0)
                    columns << field->name();
            listed[side] = columns.isEmpty() ? QStringLiteral("none")
                                             : QStringLiteral("(%1)").arg(columns.join(QLatin1String(", ")));
        }
        return kKeys.arg(name1, listed[0], name2, listed[1]);
    };
    bool anyKey = false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if ((a[i]->primaryKeyOrder() != 0) != (b[i]->primaryKeyOrder() != 0)) {
            appendLog(IgnoredTables(kSameKey, name1, name2) + keys());
            return false;
        }
        anyKey = anyKey || a[i]->primaryKeyOrder() != 0;
    }
    if (!anyKey) {
        appendLog(IgnoredTables(kNoKey, name1, name2) + keys());
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i)
        for (const ColumnAttribute &attribute : kComparedAttributes) {
            const QString first = attribute.value(*a[i]), second = attribute.value(*b[i]);
            if (first != second) {
                appendLog(
                    IgnoredTables(kAttribute, name1, name2,
                                  {QLatin1String(attribute.label), first, second, QString::number(i + 1)}));
                return false;
            }
        }
    return true;
}

std::unique_ptr<SyncEntityEnumerator>
DBRecordsSyncDelegate_oracle::synchronizerEntitiesEnumeratorAtUrlGetCount(Synchronizer *s,
                                                                          const QVariant &url, int64_t *count)
{
    checkPause();
    if (isStopRequested())
        return nullptr;
    if (count)
        *count = 0;
    auto *db = dynamic_cast<DBSynchronizer *>(s);
    const SyncConnectionPtr c = db ? db->connectionFromUrl(url) : nullptr;
    if (!c)
        return nullptr;
    const QVariantList parts = url.toList();
    QVariantList values;
    RowsOutcome read = RowsOutcome::allRows(0);
    if (s->depthOfPath() == 0) {
        RowReader reader = RowReader::ofQuery(*c, QStringLiteral("SELECT USERNAME FROM SYS.ALL_USERS"));
        read = columnArrayOfResultSet(reader, 0, &values);
    } else if (s->depthOfPath() == 1) {
        if (!tablesCorrespondences().isEmpty()) {
            const qsizetype pairs = tablesCorrespondences().size() / 2;
            if (count)
                *count = pairs;
            QVariantList numbers;
            for (qsizetype i = 0; i < pairs; ++i)
                numbers.append(i);
            return std::make_unique<SyncListEnumerator>(numbers);
        }
        std::lock_guard<std::mutex> lock(queryExecLock());
        // A schema reached through a link lists the tables over that link.
        const QString link = parts.size() >= 3 ? LinkSuffix(parts.at(1).toString(), c.get()) : QString("");
        RowReader reader =
            RowReader::ofQuery(*c, kTablesQuery.arg(link, FormatValue(parts.last().toString(), c.get())));
        read = columnArrayOfResultSet(reader, 0, &values);
    } else {
        return nullptr;
    }
    if (isStopRequested())
        return nullptr;
    // A cut list would leave the tables past the cut out of the run unseen.
    if (!read.isComplete()) {
        failWithError(DBRecordsSyncErrorMinusQuery, kOracleServerMessage.arg(read.error()));
        return nullptr;
    }
    QStringList names;
    for (const QVariant &v : values)
        names.append(TextOf(v));
    names.sort();
    if (count)
        *count = names.size();
    return std::make_unique<SyncListEnumerator>(QVariant(names).toList());
}

QString DBRecordsSyncDelegate_oracle::getFieldValueStringWithNecessaryFormatting(const QVariant &value,
                                                                                 const TAdmFieldDef &field,
                                                                                 const SQLConnectionBase *c)
{
    const bool text = value.typeId() == QMetaType::QString;
    switch (field.GetOracleFieldNumber()) {
    case kOraDATE: {
        if (!text)
            break;
        const QString v = value.toString();
        const QDateTime date = QDateTime::fromString(
            v, v.size() < 11 ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!date.isValid())
            break;
        return QStringLiteral("TO_DATE(%1,%2)")
            .arg(FormatValue(date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), c),
                 FormatValue(QString::fromLatin1(OracleDateTimeFormat(1)), c));
    }
    case kOraTIMESTAMP:
        return QStringLiteral("TO_TIMESTAMP(%1,%2)")
            .arg(FormatValue(value, c), FormatValue(QString::fromLatin1(OracleDateTimeFormat(2)), c));
    case kOraTimestampTZ:
        return QStringLiteral("TO_TIMESTAMP_TZ(%1,%2)")
            .arg(FormatValue(value, c), FormatValue(QString::fromLatin1(OracleDateTimeFormat(3)), c));
    case kOraIntervalDS:
        return QStringLiteral("TO_DSINTERVAL(%1)").arg(FormatValue(value, c));
    case kOraIntervalYM:
        return QStringLiteral("TO_YMINTERVAL(%1)").arg(FormatValue(value, c));
    default:
        break;
    }
    return FormatValue(value, c);
}

bool DBRecordsSyncDelegate_oracle::runStep(DBSynchronizer *s, int step, const QVariantList &keys,
                                           uint64_t *total)
{
    const bool forward = s->direction() & SyncDirectionForward;
    const QVariant sourceUrl = forward ? s->url1() : s->url2(), targetUrl = forward ? s->url2() : s->url1();
    const bool onSource = step == 1 || step == 3 || step == 4;
    const SyncConnectionPtr runOn = s->connectionFromUrl(onSource ? sourceUrl : targetUrl);
    const SyncConnectionPtr encodingOf = s->connectionFromUrl(step == 1 || step == 5 ? sourceUrl : targetUrl);
    const SyncConnectionPtr source = s->connectionFromUrl(sourceUrl);
    if (!runOn || !source)
        return false;
    SQLConnectionBase *q = source.get();
    const int keySide = step == 1 || step == 4 ? 0 : 1;
    const QList<TAdmFieldDefPtr> keyDefs = getAllPriKeyFieldDefsFromFieldDefsWithIndex(keySide);
    auto joined = [q](const QStringList &names, const QString &separator) {
        QStringList quoted;
        for (const QString &name : names)
            quoted.append(FormatIdent(name, q));
        return quoted.join(separator);
    };
    const QString columns[2] = {joined(getAllUpdatableFieldsFromFieldDefsWithIndex(0), QStringLiteral(", ")),
                                joined(getAllUpdatableFieldsFromFieldDefsWithIndex(1), QStringLiteral(", "))};
    const QStringList keyNames[2] = {getAllPriKeyFieldsFromFieldDefsWithIndex(0),
                                     getAllPriKeyFieldsFromFieldDefsWithIndex(1)};

    QString head;
    if (step <= 2) {
        head = QStringLiteral("DELETE FROM ") + m_fullTableName[step - 1] + QStringLiteral(" WHERE ");
    } else if (step == 3) {
        head = QStringLiteral("UPDATE ") + m_fullTableName[1] + QStringLiteral(" TARGET SET (") + columns[1] +
               QStringLiteral(") = (SELECT ") + columns[0] + QStringLiteral(" FROM ") + m_fullTableName[0] +
               QStringLiteral(" SOURCE WHERE ");
        for (qsizetype i = 0; i < keyNames[0].size(); ++i)
            head += QStringLiteral("SOURCE.") + FormatIdent(keyNames[0].at(i), q) + QStringLiteral(" = ") +
                    QStringLiteral("TARGET.") + FormatIdent(keyNames[1].value(i), q) +
                    (i + 1 < keyNames[0].size() ? QStringLiteral(" AND ") : QStringLiteral(") WHERE "));
    } else {
        const int to = step == 4 ? 1 : 0, from = 1 - to;
        QString fromKeys;
        for (const QString &key : keyNames[from])
            fromKeys += QStringLiteral(" ,") + FormatIdent(key, q);
        if (columns[from].isEmpty())
            fromKeys = fromKeys.mid(2);
        head = QStringLiteral("INSERT INTO ") + m_fullTableName[to] + QStringLiteral(" (") + columns[to] +
               (columns[to].isEmpty() ? QString("") : QStringLiteral(" ,")) +
               joined(keyNames[to], QStringLiteral(" ,")) + QStringLiteral(")SELECT ") + columns[from] +
               fromKeys + QStringLiteral(" FROM ") + m_fullTableName[from] + QStringLiteral(" WHERE ");
    }

    const QVariantList urlParts = (step == 2 || step == 5 ? targetUrl : sourceUrl).toList();
    const QString comment =
        synchronizesInBothDirection()
            ? kSchemaComment.arg(SchemaOfUrl(urlParts),
                                 step == 1 || step == 5 ? QStringLiteral("source") : QStringLiteral("target"))
            : QString();
    const QString tableName = m_fullTableName[step == 1 || step == 5 ? 0 : 1];
    qsizetype next = 0;
    while (next < keys.size()) {
        QString condition;
        uint64_t rows = 0;
        while (next < keys.size()) {
            checkPause();
            if (isStopRequested())
                return false;
            const QVariantList values = keys.at(next++).toList();
            QString group;
            for (qsizetype i = 0; i < keyDefs.size(); ++i)
                group += FormatIdent(keyDefs.at(i)->name(), q) + QStringLiteral("=") +
                         getFieldValueStringWithNecessaryFormatting(values.value(i), *keyDefs.at(i), q) +
                         QStringLiteral(" and ");
            condition += group.chopped(5) + QStringLiteral(" OR  ");
            ++rows;
            if (condition.size() > kRecordSyncConditionChunk)
                break;
        }
        if (condition.size() > 4)
            condition.chop(5);
        const QString statement = head + condition;
        writeScriptText(comment + statement + QStringLiteral(";\n\n"), encodingOf.get(), tableName);
        if (reallyDoSynchronization()) {
            std::lock_guard<std::mutex> lock(queryExecLock());
            if (isStopRequested())
                return false;
            runOn->_clearErrorBuffer();
            runOn->queryString(statement);
            const QString message = runOn->getLastErrorMessage();
            if (!message.isEmpty()) {
                const int64_t number = step <= 2   ? DBRecordsSyncErrorApply
                                       : step == 3 ? DBRecordsSyncErrorUpdate
                                                   : DBRecordsSyncErrorInsertSelect;
                failWithErrorInLevel(s, number,
                                     (step <= 2 ? kOracleDeleteFailed : kOracleUpdateFailed).arg(message));
                return false;
            }
        }
        addModified(rows);
        *total += rows;
    }
    return true;
}

void DBRecordsSyncDelegate_oracle::doSynchronizeRecordsAction(DBSynchronizer *s)
{
    if (s->depthOfPath() != 2)
        return;
    int first = 2, last = 4;
    if (s->direction() & SyncDirectionBoth) {
        const int32_t mode = s->mode();
        if ((mode & SyncModeInsert) && (mode & SyncModeDelete))
            first = 2, last = 4;
        else if (mode & SyncModeInsert)
            first = 3, last = 5;
        else if (mode & SyncModeDelete)
            first = 1, last = 3;
    }
    const QVariantList *lists[6] = {nullptr,          &s->insertInfo(), &s->deleteInfo(),
                                    &s->changeInfo(), &s->insertInfo(), &s->deleteInfo()};
    uint64_t totals[6] = {};
    for (int step = first; step <= last; ++step) {
        checkPause();
        if (isStopRequested())
            break;
        if (!lists[step]->isEmpty() && !runStep(s, step, *lists[step], &totals[step]))
            break;
    }
    if (errorNo() != 0)
        return;
    // Each side's rows under its own name: the target's deleted (2), updated (3) and inserted (4), then
    // the source's deleted (1) and inserted (5) in both directions.
    updateStatWithInsertCountUpdateCountDeleteCountEntityPath(totals[4], totals[3], totals[2],
                                                              m_fullTableName[1]);
    updateStatWithInsertCountUpdateCountDeleteCountEntityPath(totals[5], 0, totals[1], m_fullTableName[0]);
}
