#include "model/oracle/TAdmTablespace.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmServer.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmOracleObject.h"
#include "platform/Localized.h"

#include <functional>

namespace {
// The registry name of the designer Design opens; the kind's row in the main window names the same
// designer, and the program's kind test holds the two together.
constexpr QLatin1String kTablespaceDesigner("TablespaceDesign_oracle");
} // namespace

std::shared_ptr<TAdmTablespace>
TAdmTablespace::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmTablespace_oracle>(context);
}

bool TAdmTablespace::init()
{
    if (!TAdmServerLevelObject::init())
        return false;
    setName(QStringLiteral(""));
    m_owner = QStringLiteral("");
    return true;
}

bool TAdmTablespace::drop()
{
    auto s = lockedServer();
    return s && s->DropEntity(FormatIdent(name(), s->sqlConnection().get()), QStringLiteral("tablespace"));
}

bool TAdmTablespace::rename(const QString &newName)
{
    auto s = lockedServer();
    if (!s || newName == name())
        return false;
    return s->RenameEntity(name(), QStringLiteral("TABLESPACE"), newName, QStringLiteral(""));
}

bool TAdmTablespace_oracle::init()
{
    if (!TAdmTablespace::init())
        return false;
#define KORVANE_RESET_TEXT(field, Setter) m_##field = QStringLiteral("");
    KORVANE_TABLESPACE_TEXTS(KORVANE_RESET_TEXT)
#undef KORVANE_RESET_TEXT
    m_algorithm = QString();
    m_dataFiles.clear();
    return true;
}

int64_t TAdmTablespace_oracle::leadingInteger(const QVariant &value)
{
    if (OracleDictionary::isSqlNull(value))
        return 0;
    const QString text = value.toString().trimmed();
    qsizetype end = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    return text.left(end).toLongLong();
}

void TAdmTablespace_oracle::GetDataFiles()
{
    m_dataFiles.clear();
    TAdmServer *server = serverObject();
    SQLConnectionBase *connection = sharedConnection().get();
    if (!server || !connection || !server->DBAUser())
        return;
    const QString view = m_type == QStringLiteral("TEMPORARY") && connection->version >= 90000
                             ? QStringLiteral("DBA_TEMP_FILES")
                             : QStringLiteral("DBA_DATA_FILES");
    const QString statement =
        QStringLiteral("SELECT FILE_NAME, \t\tBYTES, \t\tAUTOEXTENSIBLE, \t\tMAXBYTES, "
                       "\t\tINCREMENT_BY \t\tFROM SYS.%1 \t\tWHERE TABLESPACE_NAME = %2")
            .arg(view, FormatValue(name(), connection));
    QVariantList rows;
    OracleDictionary::fetchRows(connection, statement, false, &rows);
    for (const QVariant &row : rows) {
        const QVariantMap columns = row.toMap();
        auto file = TAdmDataFile::GetInstanceByContext(getSQLContext());
        const auto [path, fileName] =
            TAdmDataFile::splitFileName(OracleDictionary::rowText(columns, "FILE_NAME"));
        file->setName(fileName);
        file->setOldName(fileName);
        file->setPath(path);
        file->setOldPath(path);
        file->setSize(OracleDictionary::rowText(columns, "BYTES").toLongLong());
        if (!OracleDictionary::isSqlNull(columns.value(QStringLiteral("AUTOEXTENSIBLE"))))
            file->setAutoextend(OracleDictionary::rowFlag(columns, "AUTOEXTENSIBLE", "YES") ? 1 : 2);
        if (!OracleDictionary::isSqlNull(columns.value(QStringLiteral("MAXBYTES"))))
            file->setMaxSize(OracleDictionary::rowText(columns, "MAXBYTES").toLongLong());
        // The increment is a number of blocks.
        file->setNextSize(OracleDictionary::rowText(columns, "INCREMENT_BY").toLongLong() * m_blockSize);
        m_dataFiles.append(file);
    }
}

bool TAdmTablespace_oracle::runAlterAction(const QString &action)
{
    SQLConnectionBase *connection = sharedConnection().get();
    return connection &&
           RunOracleAlterStatement(
               connection,
               QStringLiteral("ALTER TABLESPACE %1 %2").arg(FormatIdent(name(), connection), action));
}

bool TAdmTablespace_oracle::shouldOpenNewDesignView()
{
    return ShouldCreateNewInstance(kTablespaceDesigner, this);
}

bool TAdmTablespace_oracle::openDesignView(QObject *)
{
    return OpenOracleDesigner({kTablespaceDesigner, shared_from_this(), sharedConnection(), {}, {}});
}

QString TAdmTablespace_oracle::getObjectDDL()
{
    SQLConnectionBase *connection = sharedConnection().get();
    if (!connection)
        return QStringLiteral("");
    return OracleObjectDDL(connection, QStringLiteral("TABLESPACE"), name(), QString());
}

QList<std::pair<const char *, QString>> TAdmTablespace_oracle::informationRows() const
{
    SQLConnectionBase *connection = sharedConnection().get();
    const int64_t v = connection ? connection->version : 0;
    const TAdmServer *server = serverObject();
    const bool dba = server && server->DBAUser();
    const auto number = [](int64_t n) { return QString::number(n); };
    const auto flag = OracleDictionary::yesNoText;
    struct Row
    {
        const char *key;
        QString value;
        bool shown;
    };
    const Row rows[] = {
        {"tablespacename", name(), true},
        {"blocksize", number(m_blockSize), true},
        {"initialextent", number(m_initialExtent), true},
        {"nextextent", number(m_nextExtent), true},
        {"minextents", number(m_minExtents), true},
        {"maxextents", number(m_maxExtents), true},
        {"percentincrease", number(m_pctIncrease), v >= 110000},
        {"pctincrease", number(m_pctIncrease), v < 110000},
        {"minextlen", number(m_minExtentSize), true},
        {"status", m_status, true},
        {"type", m_type, true},
        {"logging", m_logging, true},
        {"forcelogging", flag(m_forceLogging), true},
        {"extentmanagement", m_extentManagement, true},
        {"allocationtype", m_allocationType, true},
        {"segmentspacemanagement", m_segmentManagement, true},
        {"defaulttablecompression", m_tableCompression, v >= 100000},
        {"retention", m_retention, v >= 100000},
        {"bigfile", flag(m_bigFile), v >= 100000},
        {"encrypted", flag(m_encrypted), v >= 110000},
        {"maxsize", m_maxSize == -1 ? QStringLiteral("") : number(m_maxSize), v >= 110000},
        {"predicateevaluation", m_predicateEvaluation, v >= 110000},
        {"compressfor", m_tableCompression, v >= 110000},
        {"pluggedin", m_pluggedIn, dba},
        {"encryptionalgorithm", m_algorithm, dba && v >= 110000},
        {"flashbackon", m_flashback, dba && v >= 100000},
        {"groupnamecapital", m_tablespaceGroup, dba && v >= 110000},
        {"groupname", m_tablespaceGroup, dba && v >= 100000 && v < 110000},
    };
    QList<std::pair<const char *, QString>> shown;
    for (const Row &row : rows) {
        if (row.shown)
            shown.append({row.key, row.value});
    }
    return shown;
}

QStringList TAdmTablespace_oracle::getObjectLabels()
{
    QStringList labels;
    for (const auto &row : informationRows())
        labels << Localized(QString::fromLatin1(row.first));
    return labels;
}

QVariantList TAdmTablespace_oracle::getObjectValues()
{
    QVariantList values;
    for (const auto &row : informationRows())
        values << row.second;
    return values;
}

std::shared_ptr<TAdmDataFile> TAdmDataFile::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    return NewModelObject<TAdmDataFile>(context);
}

bool TAdmDataFile::init()
{
    if (!TAdmNamedObject::init())
        return false;
    setName(QStringLiteral(""));
    return true;
}

std::shared_ptr<TAdmDataFile> TAdmDataFile::copyDataFile() const
{
    auto copy = GetInstanceByContext(getSQLContext());
    copy->setName(name());
#define KORVANE_COPY_FIELD(field, Setter) copy->m_##field = m_##field;
    KORVANE_DATA_FILE_TEXTS(KORVANE_COPY_FIELD)
    KORVANE_DATA_FILE_NUMBERS(KORVANE_COPY_FIELD)
    KORVANE_DATA_FILE_FLAGS(KORVANE_COPY_FIELD)
#undef KORVANE_COPY_FIELD
    copy->m_autoextend = m_autoextend;
    return copy;
}

bool TAdmDataFile::equals(const TAdmDataFile &other) const
{
    return m_sizeUnit == other.m_sizeUnit && m_nextSizeUnit == other.m_nextSizeUnit &&
           m_maxSizeUnit == other.m_maxSizeUnit && m_size == other.m_size &&
           m_autoextend == other.m_autoextend && m_unlimitedMax == other.m_unlimitedMax &&
           m_nextSize == other.m_nextSize && m_maxSize == other.m_maxSize && m_logFile == other.m_logFile &&
           m_filegroup == other.m_filegroup;
}

std::pair<QString, QString> TAdmDataFile::splitFileName(const QString &fileName)
{
    const qsizetype separator = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    if (separator < 0)
        return {QStringLiteral(""), fileName};
    return {fileName.left(separator + 1), fileName.mid(separator + 1)};
}
