#include "model/oracle/TAdmStoredProc_oracle.h"

#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/EntityKinds.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmOracleSource.h"

std::shared_ptr<TAdmStoredProc> TAdmStoredProc_oracle::copyProc() const
{
    std::shared_ptr<TAdmStoredProc> copy = TAdmStoredProc::copyProc();
    auto *routine = dynamic_cast<TAdmStoredProc_oracle *>(copy.get());
    if (!routine)
        return copy;
        // The aggregate flag stays with the routine as loaded.
#define KORVANE_ROUTINE_COPY(getter, Setter) routine->m_##getter = m_##getter;
    KORVANE_ORACLE_ROUTINE_TEXTS(KORVANE_ROUTINE_COPY)
#undef KORVANE_ROUTINE_COPY
    routine->m_aggregate = QStringLiteral("");
    routine->m_valid = m_valid;
    routine->setOid(oid());
    return copy;
}

DefinitionRead TAdmStoredProc_oracle::obtainObjectDetailWithReplace(bool replace)
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    SQLConnectionBase *holderConnection = space ? space->sharedConnection().get() : nullptr;
    TAdmServer *server = serverObject();
    SQLConnectionBase *connection =
        server && server->sqlConnection() ? server->sqlConnection().get() : holderConnection;
    QString text = replace ? QStringLiteral("CREATE OR REPLACE\n") : QStringLiteral("CREATE\n");
    if (!space || !connection)
        return DefinitionRead::failed(
            QStringLiteral("The routine %1 has no connection to read it from.").arg(name()));
    // A source whose lines were cut part-way never stands for the unit's source.
    const RowsOutcome read = OracleDictionary::joinedFirstColumn(
        *connection, TAdmOracleSource::sourceQuery(space->name(), name(), procedureType(), holderConnection),
        &text);
    if (read.isComplete())
        setDefinition(text);
    return DefinitionRead::of(read);
}

namespace {

// Spaces and tabs off both ends; line ends stay.
QString trimmedOfBlanks(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && (text.at(from) == u' ' || text.at(from) == u'\t'))
        ++from;
    while (to > from && (text.at(to - 1) == u' ' || text.at(to - 1) == u'\t'))
        --to;
    return text.mid(from, to - from);
}

QString qualifiedName(const QString &schema, const QString &name, const SQLConnectionBase *connection)
{
    return FormatIdent(schema, connection) + QLatin1Char('.') + FormatIdent(name, connection);
}

QByteArray bytesInTheConnectionsEncoding(const QString &source, const SQLConnectionBase *connection)
{
    uint64_t length = 0;
    QByteArray bytes = connection->cStringFromString(source, &length);
    bytes.truncate(qsizetype(length));
    return bytes;
}

// Byte positions of the connection's encoding turned into characters of the text.
void setCharacterSpan(RoutineNameToken *token, const QByteArray &bytes, size_t start, size_t end,
                      const SQLConnectionBase *connection)
{
    token->start = connection->stringWithCString(bytes.constData(), uint64_t(start)).size();
    token->length = connection->stringWithCString(bytes.constData() + start, uint64_t(end - start)).size();
}

} // namespace

RoutineNameToken TAdmStoredProc_oracle::FindNameToken(const QString &source,
                                                      const SQLConnectionBase *connection)
{
    RoutineNameToken found;
    if (!connection)
        return found;
    const QByteArray bytes = bytesInTheConnectionsEncoding(source, connection);
    bool afterKeyword = false;
    size_t nameStart = 0, nameEnd = 0;
    VisitOracleCodeTokens(
        bytes, connection->serverType(), [&](const QByteArray &text, size_t start, size_t end) {
            if (found.found) {
                found.following = connection->stringWithCString(text.constData(), uint64_t(text.size()));
                return false;
            }
            if (afterKeyword) {
                found.found = true;
                nameStart = start;
                nameEnd = end;
                return true;
            }
            afterKeyword = text.compare("PROCEDURE", Qt::CaseInsensitive) == 0 ||
                           text.compare("FUNCTION", Qt::CaseInsensitive) == 0;
            return true;
        });
    if (found.found)
        setCharacterSpan(&found, bytes, nameStart, nameEnd, connection);
    return found;
}

RoutineNameToken TAdmStoredProc_oracle::FindEndLabelToken(const QString &source, const QString &name,
                                                          const SQLConnectionBase *connection)
{
    RoutineNameToken found;
    if (!connection)
        return found;
    const QByteArray bytes = bytesInTheConnectionsEncoding(source, connection);
    const auto namesRoutine = [&](const QByteArray &token) {
        const QString text = connection->stringWithCString(token.constData(), uint64_t(token.size()));
        if (text.size() > 1 && text.startsWith(u'"') && text.endsWith(u'"'))
            return text.mid(1, text.size() - 2) == name;
        return text.toUpper() == name;
    };
    bool afterEnd = false, labelled = false;
    size_t labelStart = 0, labelEnd = 0, lastStart = 0, lastEnd = 0;
    VisitOracleCodeTokens(bytes, connection->serverType(),
                          [&](const QByteArray &text, size_t start, size_t end) {
                              if (labelled && text == ";") {
                                  found.found = true;
                                  lastStart = labelStart;
                                  lastEnd = labelEnd;
                              }
                              labelled = afterEnd && namesRoutine(text);
                              if (labelled) {
                                  labelStart = start;
                                  labelEnd = end;
                              }
                              afterEnd = text.compare("END", Qt::CaseInsensitive) == 0;
                              return true;
                          });
    if (found.found)
        setCharacterSpan(&found, bytes, lastStart, lastEnd, connection);
    return found;
}

int TAdmStoredProc_oracle::compare(const TAdmStoredProc *loaded, const SQLConnectionBase *connection) const
{
    if (!loaded)
        return TAdmCompareChanged;
    const auto pieces = [connection](const QString &source) -> QPair<QString, QString> {
        const RoutineNameToken token = FindNameToken(source, connection);
        if (!token.found)
            return {QString(""), QString("")};
        return {trimmedOfBlanks(source.left(token.start)), trimmedOfBlanks(source.mid(token.start))};
    };
    return pieces(definition()) == pieces(loaded->definition()) ? TAdmCompareUnchanged : TAdmCompareChanged;
}

int TAdmStoredProc_oracle::compare(const TAdmStoredProc *loaded) const
{
    return compare(loaded, holderConnection());
}

QString TAdmStoredProc_oracle::GetAddChangeSQL(const TAdmStoredProc *loaded, const QString &,
                                               SQLConnectionBase *connection, bool includeSchemaName)
{
    if (loaded && compare(loaded, connection) != TAdmCompareChanged)
        return QStringLiteral("");
    const QString source = definition();
    if (!includeSchemaName)
        return source;
    const RoutineNameToken token = FindNameToken(source, connection);
    if (!token.found || token.following == QLatin1String("."))
        return source;
    return source.left(token.start) + FormatIdent(db(), connection) + QLatin1Char('.') +
           source.mid(token.start);
}

SQLConnectionBase *TAdmStoredProc_oracle::holderConnection() const
{
    const std::shared_ptr<TAdmObjectSpace> space = holder();
    return space ? space->sharedConnection().get() : nullptr;
}

bool TAdmStoredProc_oracle::duplicateTo(TAdmObject *targetObject)
{
    const std::shared_ptr<TAdmObjectSpace> own = holder();
    auto *target = dynamic_cast<TAdmSchema *>(targetObject);
    if (!dynamic_cast<TAdmSchema *>(own.get()) || !target || !target->Active())
        return false;
    if (target != own.get())
        target->GetStoredProcs();
    const QString newName = duplicateNameIn(target);
    SQLConnectionBase *source = holderConnection();
    const std::shared_ptr<SQLConnectionBase> targetConnection = target->sharedConnection();
    if (!source || !targetConnection)
        return false;
    // The source as a scratch copy would read it, on the holder's connection; a source cut part-way
    // is never created under the new name.
    QString text = QStringLiteral("CREATE\n");
    const RowsOutcome read = OracleDictionary::joinedFirstColumn(
        *source, TAdmOracleSource::sourceQuery(own->name(), name(), procedureType(), source), &text);
    if (!read.isComplete()) {
        ModelAlertError(read.error());
        return false;
    }
    // The label first: it lies after the name, so the name's place stays where it was found.
    if (const RoutineNameToken label = FindEndLabelToken(text, name(), source); label.found)
        text.replace(label.start, label.length, FormatIdent(newName, targetConnection.get()));
    const RoutineNameToken token = FindNameToken(text, source);
    if (token.found)
        text.replace(token.start, token.length,
                     qualifiedName(target->name(), newName, targetConnection.get()));
    // One statement, its error shown, as a maintenance statement runs.
    return RunOracleAlterStatement(targetConnection.get(), text);
}

bool TAdmStoredProc_oracle::runDuplicateSQL(TAdmObjectSpace *schema, const QString &procName)
{
    const std::shared_ptr<TAdmObjectSpace> own = holder();
    SQLConnectionBase *c = holderConnection();
    const std::shared_ptr<SQLConnectionBase> targetConnection = schema ? schema->sharedConnection() : nullptr;
    if (!own || !c || !targetConnection)
        return false;
    std::unique_ptr<SQLResult> result =
        c->queryString(QStringLiteral("SELECT DBMS_METADATA.GET_DDL('%1', %2 , %3) DDL FROM DUAL")
                           .arg(procedureType(), FormatValue(name(), c), FormatValue(own->name(), c)));
    if (!ConnectionSucceeded(c)) {
        ModelAlertError(c->getLastErrorMessage());
        return false;
    }
    QString ddl;
    QVariantList row;
    RowReader reader(std::move(result));
    if (reader.next(&row))
        ddl = row.value(0).toString();
    reader.next(&row);
    if (reader.outcome().isCut()) {
        ModelAlertError(reader.outcome().error());
        return false;
    }
    const QString identity = ObjectIdentityInSchema(name(), own.get());
    const qsizetype at = ddl.indexOf(identity, 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    if (QStringView(ddl).mid(at, identity.size()) == identity) {
        if (const RoutineNameToken label = FindEndLabelToken(ddl, name(), c); label.found && label.start > at)
            ddl.replace(label.start, label.length, FormatIdent(procName, targetConnection.get()));
        ddl.replace(at, identity.size(), qualifiedName(schema->name(), procName, targetConnection.get()));
    }
    return RunOracleAlterStatement(targetConnection.get(), ddl);
}

bool TAdmStoredProc_oracle::drop()
{
    const std::shared_ptr<TAdmObjectSpace> own = holder();
    return own &&
           own->DropEntity(ObjectIdentityInSchema(name(), own.get()), procedureType(), QStringLiteral(""));
}

bool TAdmStoredProc_oracle::runAlterAction(const QString &action)
{
    SQLConnectionBase *c = holderConnection();
    const std::shared_ptr<TAdmObjectSpace> own = holder();
    if (!c || !own)
        return false;
    return RunOracleAlterOf(c, procedureType(), own->name(), name(), action);
}

QStringList TAdmStoredProc_oracle::GetSupportedPrivs() const
{
    SQLConnectionBase *c = holderConnection();
    if (!c)
        return {};
    if (!c->isConnected())
        c->connect();
    if (c->version < 90000)
        return {QStringLiteral("12")};
    return {QStringLiteral("211"), QStringLiteral("12")};
}

QList<QPair<QString, QString>> TAdmStoredProc_oracle::informationRows()
{
    SQLConnectionBase *c = holderConnection();
    if (c && !c->isConnected())
        c->connect();
    const QVariant id = oid();
    return InformationRowsOfRelease(
        {
            {"objectname", name()},
            {"objecttype", procedureType()},
            {"status", m_status},
            {"compilefordebug", m_compiledDebug},
            {"dataobjectid", m_dataObjectID},
            {"createtime", m_createDate},
            {"lastddltime", m_lastDDLTime},
            {"timestamp", m_timestamp},
            {"aggregate", m_aggregate},
            {"pipelined", m_pipelined},
            {"implementationtypeowner", m_implementationTypeOwner},
            {"implementationtypename", m_implementationTypeName},
            {"parallel", m_parallel},
            {"interface", m_interface},
            {"deterministic", m_deterministicString},
            {"authID", m_authID},
            {"objectid", id.isNull() ? QStringLiteral("") : id.toString(), 110000},
            {"subprogramid", m_subprogramID, 110000},
            {"overload", m_overload, 110000},
        },
        c ? c->version : 0);
}

QStringList TAdmStoredProc_oracle::getObjectLabels()
{
    return InformationRowLabels(informationRows());
}

QVariantList TAdmStoredProc_oracle::getObjectValues()
{
    return InformationRowValues(informationRows());
}

QString TAdmStoredProc_oracle::getObjectDDL()
{
    SQLConnectionBase *c = holderConnection();
    const std::shared_ptr<TAdmObjectSpace> own = holder();
    if (!c || !own)
        return QStringLiteral("");
    return OracleObjectDDL(c, procedureType(), name(), own->name());
}
