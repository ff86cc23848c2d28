#include "model/TAdmEvent.h"

#include "Common/ServerType.h"
#include "access/RowReader.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/EntityKinds.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmSchema.h"
#include "model/format/FormatIdent.h"
#include "platform/Localized.h"

namespace {

QString withoutQuotes(const QString &text)
{
    return trim(text, QStringLiteral("'"));
}

bool between(int32_t v, int32_t low, int32_t high)
{
    return v >= low && v <= high;
}

} // namespace

bool TAdmEvent::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    m_connection = NewConnectionForServerType(kServerTypeMySQL);
    m_definer = m_formatdefiner = QStringLiteral("");
    for (QString *field : {&timeZone, &body, &definition, &executeAt, &intervalValue, &intervalField, &starts,
                           &ends, &createTime, &lastAlteredTime, &lastExecutedTime, &comment, &originator,
                           &characterSetClient, &collationConnection, &databaseCollation})
        *field = QStringLiteral("");
    return true;
}

void TAdmEvent::setDefiner(const QString &definer)
{
    m_definer = definer;
    const qsizetype at = definer.indexOf(QLatin1Char('@'));
    if (at >= 0)
        m_formatdefiner = QStringLiteral("`%1`@`%2`").arg(definer.left(at), definer.mid(at + 1));
}

std::shared_ptr<TAdmEvent> TAdmEvent::copyEvent() const
{
    auto copy = NewModelObject<TAdmEvent>(m_connection);
    copy->setName(name());
    copy->m_holder = m_holder;
    copy->m_connection = m_connection;
    copy->setDefiner(m_definer);
    copy->setFormatdefiner(m_formatdefiner);
    copy->timeZone = timeZone;
    copy->body = body;
    copy->definition = definition;
    copy->type = type;
    copy->executeAt = executeAt;
    copy->intervalValue = intervalValue;
    copy->intervalField = intervalField;
    copy->starts = starts;
    copy->ends = ends;
    copy->status = status;
    copy->onCompletionPreserve = onCompletionPreserve;
    copy->createTime = createTime;
    copy->lastAlteredTime = lastAlteredTime;
    copy->lastExecutedTime = lastExecutedTime;
    copy->comment = comment;
    copy->originator = originator;
    copy->characterSetClient = characterSetClient;
    copy->collationConnection = collationConnection;
    copy->databaseCollation = databaseCollation;
    return copy;
}

TAdmObject *TAdmEvent::parentNode() const
{
    return m_holder.lock().get();
}

QString TAdmEvent::apparentHolder() const
{
    auto h = holder();
    return h ? h->name() : QString();
}

int TAdmEvent::compare(const TAdmEvent *loaded) const
{
    if (type != loaded->type || withoutQuotes(executeAt) != loaded->executeAt ||
        intervalValue != loaded->intervalValue || intervalField != loaded->intervalField ||
        withoutQuotes(starts) != loaded->starts || withoutQuotes(ends) != loaded->ends)
        return TAdmCompareChangedLightly;
    if (m_definer != loaded->m_definer || m_formatdefiner != loaded->m_formatdefiner ||
        definition != loaded->definition || status != loaded->status ||
        onCompletionPreserve != loaded->onCompletionPreserve || comment != loaded->comment)
        return TAdmCompareChanged;
    return TAdmCompareUnchanged;
}

QString TAdmEvent::GetAddChangeSQL(const TAdmEvent *loaded, const QString &newName, bool includeSchemaName,
                                   bool includeVersionComment, bool includeDefiner) const
{
    const SQLConnectionBase *c = m_connection.get();
    const int32_t v = c ? c->version : 0;
    const bool V = includeVersionComment;
    if (v < 50100 || (!V && v < 50106))
        return QStringLiteral("");
    const bool sameName = loaded && !newName.isNull() && loaded->name() == newName;
    const bool sameDefiner = sameName && loaded->m_formatdefiner == m_formatdefiner;
    const int difference = loaded ? compare(loaded) : TAdmCompareChanged;
    if (loaded && difference == TAdmCompareUnchanged && sameName)
        return QStringLiteral("");

    QString identifier = FormatIdent(newName.isNull() ? name() : newName, c);
    if (includeSchemaName)
        identifier = QStringLiteral("%1.%2").arg(FormatIdent(apparentHolder(), c), identifier);

    QString definerClause;
    if (includeDefiner && !sameDefiner && !m_formatdefiner.isEmpty()) {
        if (v >= 50117)
            definerClause = QStringLiteral("DEFINER = %1 ").arg(m_formatdefiner);
        else if (V && between(v, 50106, 50116))
            definerClause = QStringLiteral("/*!50117 DEFINER = %1 */ ").arg(m_formatdefiner);
        else if (V && between(v, 50100, 50105))
            definerClause = QStringLiteral("*/ /*!50117 DEFINER = %1 */ /*!50106 ").arg(m_formatdefiner);
    }
    QString sql =
        QStringLiteral("%1 %2EVENT %3")
            .arg(sameName ? QStringLiteral("ALTER") : QStringLiteral("CREATE"), definerClause, identifier);

    if (!(sameName && difference != TAdmCompareChangedLightly && sameDefiner)) {
        QString schedule;
        if (type == 0) {
            schedule = QStringLiteral("AT %1").arg(executeAt);
        } else {
            schedule = QStringLiteral("EVERY %1 %2").arg(intervalValue, intervalField);
            if (!starts.isEmpty())
                schedule += QStringLiteral("\nSTARTS %1").arg(starts);
            if (!ends.isEmpty())
                schedule += QStringLiteral("\nENDS %1").arg(ends);
        }
        sql += QStringLiteral("\nON SCHEDULE %1").arg(schedule);
    }
    if (!(sameName && loaded->onCompletionPreserve == onCompletionPreserve && sameDefiner))
        sql += QStringLiteral("\nON COMPLETION %1")
                   .arg(onCompletionPreserve ? QStringLiteral("PRESERVE") : QStringLiteral("NOT PRESERVE"));
    if (!(sameName && loaded->status == status && sameDefiner)) {
        QString word;
        switch (status) {
        case 0:
            word = QStringLiteral("ENABLE");
            break;
        case 1:
            word = QStringLiteral("DISABLE");
            break;
        case 2:
            word = QStringLiteral("DISABLE ON SLAVE");
            break;
        default:
            word = QStringLiteral("");
            break;
        }
        if (V && status == 2) {
            if (between(v, 50106, 50117))
                word = QStringLiteral("/*!50118 %1 */ ").arg(word);
            else if (between(v, 50100, 50105))
                word = QStringLiteral("*/ /*!50118 %1 */ /*!50106 ").arg(word);
        }
        sql += QStringLiteral("\n%1").arg(word);
    }
    bool withComment;
    if (!loaded)
        withComment = true;
    else if (sameDefiner)
        withComment = loaded->comment != comment;
    else
        withComment = !comment.isEmpty() || (!loaded->comment.isEmpty() && sameName);
    if (withComment)
        sql += QStringLiteral("\nCOMMENT %1").arg(FormatValue(QVariant(comment), c));
    if (!(sameName && loaded->definition == definition && sameDefiner))
        sql += QStringLiteral("\nDO\n%1").arg(definition);
    if (V && between(v, 50100, 50105))
        sql = QStringLiteral("/*!50106 %1 */").arg(sql);
    return sql;
}

bool TAdmEvent::drop()
{
    auto schema = holder();
    if (!schema)
        return false;
    return schema->DropEntity(ObjectIdentityInSchema(name(), schema.get()), QStringLiteral("event"),
                              QStringLiteral(""));
}

bool TAdmEvent::rename(const QString &newName)
{
    auto schema = holder();
    if (!schema || newName == name())
        return false;
    return schema->RenameEntity(ObjectIdentityInSchema(name(), schema.get()), QStringLiteral("event"),
                                newName, QStringLiteral(""));
}

bool TAdmEvent::duplicate()
{
    return duplicateTo(holder().get());
}

QString TAdmEvent::showCreateEvent(SQLConnectionBase *connection, const QString &identity,
                                   QString *error) const
{
    std::unique_ptr<SQLResult> result = connection->queryString(
        QStringLiteral("show create event %1.%2").arg(FormatIdent(apparentHolder(), connection), identity));
    if (error)
        *error = connection->getLastErrorMessage();
    QString text = QStringLiteral("");
    RowReader reader(std::move(result));
    QVariantMap row;
    if (reader.nextDictionary(&row) && row.contains(QStringLiteral("Create Event")))
        text = GetStringFromData(row.value(QStringLiteral("Create Event")), connection);
    return text;
}

QString TAdmEvent::getObjectDDL()
{
    if (!m_connection)
        return QStringLiteral("");
    if (!m_connection->isConnected())
        m_connection->connect();
    return showCreateEvent(m_connection.get(), FormatIdent(name(), m_connection.get()), nullptr);
}

bool TAdmEvent::duplicateTo(TAdmObject *target)
{
    auto schema = dynamic_cast<TAdmSchema *>(target);
    auto own = holder();
    if (!schema || !own || schema->sharedConnection() != own->sharedConnection())
        return false;
    if (!schema->Active())
        return false;
    // Event lists are not loaded in this system: the copy keeps the event's name.
    const QString newName = name();
    SQLConnectionBase *connection = own->sharedConnection().get();
    const QString identity = ObjectIdentityInSchema(name(), own.get());
    QString error;
    QString text = showCreateEvent(connection, FormatIdent(name(), connection), &error);
    if (!error.isEmpty()) {
        ModelAlertError(error);
        return false;
    }
    // The name after EVENT is the event's (quoted or not); only that token is replaced, never a
    // text inside it.
    const qsizetype word = text.indexOf(QStringLiteral("EVENT "), 0, Qt::CaseInsensitive);
    if (word < 0)
        return false;
    const qsizetype at = word + 6;
    qsizetype length = 0;
    while (at + length < text.size() && !text[at + length].isSpace())
        ++length;
    const QString token = text.mid(at, length);
    const QString bare = _UnFormatIdent(token, QLatin1Char('`'));
    if (QString::compare(bare, name(), Qt::CaseInsensitive) != 0 &&
        QString::compare(token, identity, Qt::CaseInsensitive) != 0)
        return false;
    SQLConnectionBase *targetConnection = schema->sharedConnection().get();
    text.replace(at, length,
                 QStringLiteral("%1.%2").arg(FormatIdent(schema->name(), targetConnection),
                                             FormatIdent(newName, targetConnection)));
    targetConnection->queryString(text);
    const QString failure = targetConnection->getLastErrorMessage();
    if (!failure.isEmpty()) {
        ModelAlertError(failure);
        return false;
    }
    return true;
}

QStringList TAdmEvent::getObjectLabels()
{
    auto h = holder();
    const int32_t v = h && h->sharedConnection() ? h->sharedConnection()->version : 0;
    QStringList keys = {"database", "eventname", "definer"};
    if (v > 50116)
        keys << "timezone";
    keys << "eventbody";
    if (v > 50111)
        keys << "eventdefinition";
    keys << "type"
         << "executeat"
         << "intervalvalue"
         << "intervalfield"
         << "starts"
         << "ends"
         << "status"
         << "oncompletion"
         << "createtime"
         << "modifieddate"
         << "lastexecutedtime"
         << "comment";
    if (v > 50117)
        keys << "originator";
    if (v > 50120)
        keys << "charactersetclient"
             << "collationconnection"
             << "databasecollation";
    QStringList labels;
    for (const QString &key : keys)
        labels << Localized(key);
    return labels;
}

QVariantList TAdmEvent::getObjectValues()
{
    auto h = holder();
    const int32_t v = h && h->sharedConnection() ? h->sharedConnection()->version : 0;
    QVariantList values = {apparentHolder(), name(), m_definer};
    if (v > 50116)
        values << timeZone;
    if (v > 50111)
        values << body;
    values << definition;
    values << (type == 0 ? QStringLiteral("ONE-TIME") : QStringLiteral("RECURRING")) << executeAt
           << intervalValue << intervalField << starts << ends;
    static const char *const statusTexts[] = {"ENABLED", "DISABLED", "SLAVESIDE DISABLED"};
    values << (status <= 2 ? QString::fromLatin1(statusTexts[status]) : QStringLiteral(""));
    values << (onCompletionPreserve ? QStringLiteral("PRESERVE") : QStringLiteral("NOT PRESERVE"))
           << createTime << lastAlteredTime << lastExecutedTime << comment;
    if (v > 50117)
        values << originator;
    if (v > 50120)
        values << characterSetClient << collationConnection << databaseCollation;
    if (values.size() != getObjectLabels().size())
        return {};
    return values;
}
