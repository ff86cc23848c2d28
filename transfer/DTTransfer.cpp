#include "transfer/DTTransfer.h"

#include "Common/ServerType.h"
#include "access/CopyConnectionConfig.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "app/ApplicationFolders.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NullValue.h"
#include "platform/StringEncoding.h"
#include "platform/SystemLog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QSaveFile>
#include <algorithm>

const char *const sqlDelimiter = ";";
const char *const plsqlDelimiter = "\n/\n";

namespace {

const QString kOracleDateFormat = QStringLiteral("YYYY-MM-DD HH24:MI:SS");
const QString kOracleTimestampFormat = QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF");
const QString kOracleTimestampTZFormat = QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF TZR");

const QString kFileHeader = QStringLiteral(
    "/*\n Korvane %1 %2\n\n Source Server         : %3\n%4 Source Server Version : %5\n%6%7%8\n%9"
    " Target Server Version : %10\n File Encoding         : %11\n\n Date: %12\n*/\n\n");

// A name as a comment of the file may hold it: control characters and line separators written as
// escapes, so that no name ends a "--" line, and "*/" broken, so that none ends the header's
// block comment. Whatever follows in the file is then still the dump's own.
QString InComment(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            safe += QLatin1String("\\n");
        else if (u == u'\r')
            safe += QLatin1String("\\r");
        else if (u == u'\t')
            safe += QLatin1String("\\t");
        else if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029)
            safe += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
        else
            safe += c;
    }
    return safe.replace(QLatin1String("*/"), QLatin1String("* /"));
}

// A text ending in several line feeds keeps the first; one without gets one.
QString FormatMsgLine(const QString &text)
{
    if (text.isEmpty())
        return text;
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char('\n'))
        --end;
    return text.left(end) + QLatin1Char('\n');
}

std::shared_ptr<SQLConnection> NewOwnConnection()
{
    auto connection = std::dynamic_pointer_cast<SQLConnection>(NewConnectionForServerType(0));
    if (connection)
        connection->doNotLogsQuery();
    return connection;
}

// The own connection takes the settings of the given one; an Oracle schema comes from the profile.
void TakeConnectionSettings(std::shared_ptr<SQLConnection> &own, SQLConnectionBase *given,
                            const QString &schema, const char *side)
{
    auto *settings = dynamic_cast<SQLConnection *>(given);
    if (!settings || !own) {
        SystemLog(QStringLiteral("DT: %1 connection is not set probably!").arg(QLatin1String(side)));
        own.reset();
        return;
    }
    CopyConnectionConfig(own.get(), settings);
    if (own->serverType() == kServerTypeOracle)
        own->setDefaultSchema(schema);
}

} // namespace

// What one run holds: the file being written and the bookmark being accessed.
struct DTTransfer::Run
{
    std::unique_ptr<QSaveFile> file;
    std::optional<SecurityScopedBookmark> bookmark;
    QString path;
    std::shared_ptr<TAdmSchema> schema;
};

DTTransfer::DTTransfer(const TAdmDataTransferProfilePtr &profile,
                       const std::shared_ptr<SQLConnectionBase> &sourceConnection,
                       const std::shared_ptr<SQLConnectionBase> &targetConnection, bool isCallFromDump)
    : m_profile(profile), m_sourceConnection(NewOwnConnection()), m_targetConnection(NewOwnConnection()),
      m_isCallFromDump(isCallFromDump)
{
    TakeConnectionSettings(m_sourceConnection, sourceConnection.get(), m_profile->sourceDatabaseName(),
                           "source");
    if (m_profile->isToServer()) {
        TakeConnectionSettings(m_targetConnection, targetConnection.get(), m_profile->toServerDatabaseName(),
                               "target");
    } else if (m_profile->isToFile() && m_sourceConnection && m_targetConnection) {
        // Never opened: it tells the server type, version and encoding the file is written for.
        CopyConnectionConfig(m_targetConnection.get(), m_sourceConnection.get());
        if (!m_profile->toFileSameAsSource()) {
            m_targetConnection->setServerType(int32_t(m_profile->toFileServerType()));
            m_targetConnection->version = int32_t(m_profile->toFileServerVersion());
        }
        m_targetConnection->setEncoding(m_profile->toFileEncoding());
    }
}

DTTransfer::~DTTransfer()
{
    if (m_sourceConnection && m_sourceConnection->isConnected())
        m_sourceConnection->disconnect();
}

void DTTransfer::setProgressIndicator(QProgressBar *bar)
{
    m_progressIndicator = bar;
}

void DTTransfer::setProgressTextField(QLabel *label)
{
    m_progressTextField = label;
}

QProgressBar *DTTransfer::progressIndicator() const
{
    return m_progressIndicator;
}

QLabel *DTTransfer::progressTextField() const
{
    return m_progressTextField;
}

void DTTransfer::changeBar(const std::function<void(QProgressBar &)> &change, bool wait) const
{
    if (!m_progressIndicator)
        return;
    QPointer<QProgressBar> bar = m_progressIndicator;
    const auto apply = [bar, change] {
        if (bar)
            change(*bar);
    };
    if (wait)
        RunOnMainThreadAndWait(apply);
    else
        RunOnMainThread(apply);
}

void DTTransfer::showText(const QString &text) const
{
    if (!m_progressTextField)
        return;
    QPointer<QLabel> label = m_progressTextField;
    RunOnMainThread([label, text] {
        if (label)
            label->setText(text);
    });
}

void DTTransfer::logMessage(const QString &text)
{
    showText(text);
    m_logLines.append(QStringLiteral("[Msg] %1 %2").arg(m_msgPrefix, FormatMsgLine(text)));
}

void DTTransfer::logError(const QString &text)
{
    ++m_numErrors;
    if (!m_profile->isContinueOnError())
        m_cancel = true;
    const QString line = QStringLiteral("[Err] %1 %2").arg(m_msgPrefix, FormatMsgLine(text));
    m_logLines.append(line);
    SystemLog(line.trimmed());
    if (!m_profile->isContinueOnError() && m_isCallFromDump) {
        // A dump that stops on errors tells the user in an alert, not only in the log.
        ModelQueueAlertError(text);
        return;
    }
    showText(text);
}

bool DTTransfer::openConnection(SQLConnection *connection)
{
    if (connection->connect(true))
        return true;
    const DBSocketAddress *address = connection->address();
    logError(QStringLiteral("Fail to connect to server `%1:%2': %3")
                 .arg(address ? address->host() : QString(), address ? address->port() : QString(),
                      connection->getLastErrorMessage()));
    return false;
}

bool DTTransfer::selectSchemaForConnection(SQLConnection *connection)
{
    const QString schema = connection->getDefaultSchema();
    if (connection->selectDB(schema))
        return true;
    logError(QStringLiteral("Access denied to the %1 `%2': %3")
                 .arg(QStringLiteral("schema"), schema, connection->getLastErrorMessage()));
    return false;
}

QString DTTransfer::fileHeader() const
{
    const int sourceType = m_sourceConnection ? m_sourceConnection->serverType() : 0;
    const auto typeIn = [sourceType](std::initializer_list<int> types) {
        return std::find(types.begin(), types.end(), sourceType) != types.end();
    };
    const DBSocketAddress *address = m_sourceConnection ? m_sourceConnection->address() : nullptr;
    const QString hostLine = typeIn({1, 6, 2, 3, 5})
                                 ? QStringLiteral(" Source Host           : %1\n")
                                       .arg(InComment(address ? address->host() : QString()))
                                 : QString();
    const QString databaseLine =
        typeIn({1, 6, 2, 4, 5})
            ? QStringLiteral(" Source Database       : %1\n").arg(InComment(m_profile->sourceDatabaseName()))
            : QString();
    const QString schemaLine =
        typeIn({2, 3, 5})
            ? QStringLiteral(" Source Schema         : %1\n").arg(InComment(m_profile->sourceDatabaseName()))
            : QString();
    const StringEncodingInfo *encoding =
        FindStringEncoding(m_targetConnection ? m_targetConnection->encoding() : m_profile->toFileEncoding());
    const QString date =
        QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("MM/dd/yyyy HH:mm:ss AP"));
    return kFileHeader
        .arg(QStringLiteral("Oracle"), InComment(m_ctrlName), InComment(m_profile->sourceConnectionName()),
             QString())
        .arg(m_sourceConnection ? m_sourceConnection->version : 0)
        .arg(hostLine, databaseLine, schemaLine, QString())
        .arg(m_targetConnection ? m_targetConnection->version : 0)
        .arg(QString::fromLatin1(encoding ? encoding->ianaName : ""), date);
}

void DTTransfer::write(Run &run, const QString &text, const char *terminator, uint64_t load, bool isRow)
{
    if (m_cancel || !run.file)
        return;
    const QByteArray bytes =
        m_targetConnection->cStringFromString(text + QLatin1String(terminator) + QLatin1Char('\n'));
    if (run.file->write(bytes) != bytes.size()) {
        logError(QStringLiteral("Cannot write to file: %1").arg(m_profile->toFilePath()));
        m_cancel = true;
        return;
    }
    if (isRow)
        m_numTransferredRecords += load;
    stepProgress(load);
}

void DTTransfer::addHeader(Run &run, const QString &title)
{
    write(run,
          QStringLiteral("-- ----------------------------\n--  %1\n-- ----------------------------")
              .arg(InComment(title)),
          "");
}

void DTTransfer::addFooter(Run &run)
{
    write(run, QString(), "");
}

void DTTransfer::stepProgress(uint64_t load)
{
    m_processedItemCount += load;
    if (m_processedItemCount <= m_progressBarInterval || !m_progressIndicator)
        return;
    changeBar([](QProgressBar &bar) { bar.setValue(std::min(bar.value() + 1, bar.maximum())); }, true);
    m_processedItemCount = 0;
}

bool DTTransfer::openFile(Run &run)
{
    if (m_profile->toFileSSB()) {
        run.bookmark = m_profile->toFileSSB();
        run.bookmark->startAccessing();
        run.path = run.bookmark->url().toLocalFile();
    } else {
        run.path = m_profile->toFilePath();
        if (run.path.startsWith(QLatin1Char('~')))
            run.path = QDir::homePath() + run.path.mid(1);
    }
    if (!run.path.isEmpty()) {
        const QString folder = QFileInfo(run.path).absolutePath();
        if (!QFileInfo::exists(folder))
            CreateDirectories(folder);
        run.file = std::make_unique<QSaveFile>(run.path);
        if (!run.file->open(QIODevice::WriteOnly))
            run.file.reset();
    }
    if (!run.file) {
        logError(
            QStringLiteral("%1 \n\t%2").arg(Localized(QStringLiteral("cannotOpenFileForWriting")), run.path));
        return false;
    }
    write(run, fileHeader().chopped(1), "");
    return !m_cancel;
}

QList<std::shared_ptr<TAdmTable>> DTTransfer::prepareTables(TAdmSchema &schema)
{
    QList<std::shared_ptr<TAdmTable>> tables;
    const QList<NonFlattenPath> chosen = m_profile->sourceTables();
    if (!m_profile->isSelectAllTables() && chosen.isEmpty())
        return tables;
    schema.GetTablesWithDetailsAndReloadCategories(false, false);
    if (!m_sourceConnection->getLastErrorMessage().isEmpty())
        logError(QStringLiteral("Get tables:\n%1").arg(m_sourceConnection->getLastErrorMessage()));
    if (m_profile->isSelectAllTables()) {
        // External tables are left out of a whole-schema transfer.
        for (const std::shared_ptr<TAdmTable> &table : schema.tables()) {
            if (table->tableTypeID() != kTableTypeExternal)
                tables.append(table);
        }
        return tables;
    }
    for (const NonFlattenPath &path : chosen) {
        if (!shouldContinue())
            break;
        if (std::shared_ptr<TAdmTable> table = schema.FindTable(path.lastPathComponent()))
            tables.append(table);
        else
            logError(QStringLiteral("Table %1 not exist")
                         .arg(FormatIdent(path.lastPathComponent(), m_sourceConnection.get())));
    }
    return tables;
}

uint64_t DTTransfer::queryRowsCountForTable(const TAdmTable &table)
{
    const QString name = FormatIdent(table.name(), m_sourceConnection.get());
    std::unique_ptr<SQLResult> result =
        m_sourceConnection->queryString(QStringLiteral("SELECT COUNT(1) FROM %1").arg(name));
    uint64_t count = 0;
    if (result) {
        result->setAbsentOfBinaryData(true);
        for (QVariant row = result->fetchRowAsArray(); row.isValid(); row = result->fetchRowAsArray())
            count = row.toList().value(0).toULongLong();
        result->fetchIsOver();
    }
    const QString error = m_sourceConnection->getLastErrorMessage();
    if (!error.isEmpty()) {
        logError(QStringLiteral("Get Table %1 Row Count:\n%2").arg(name, error));
        return 0;
    }
    return count;
}

QString DTTransfer::targetName(const QString &name) const
{
    const QString quoted = FormatIdent(name, m_targetConnection.get());
    if (!m_profile->isIncludeSchemaNameInStatements())
        return quoted;
    return QStringLiteral("%1.%2").arg(FormatIdent(m_profile->sourceDatabaseName(), m_targetConnection.get()),
                                       quoted);
}

bool DTTransfer::dumpTableStructure(Run &run, TAdmTable &table)
{
    // The definition comes from the table model; a table class that reads no columns gives none.
    table.GetFieldsInfo();
    if (table.GetFieldDefs().isEmpty())
        return false;
    std::shared_ptr<TAdmTable> create = table.cloneTableWithConnection(m_targetConnection);
    create->setHolder(run.schema);
    create->setConnection(m_targetConnection);
    create->setNewTable(true);
    TableSQLGenerateOptions options;
    options.includePrimaryKeys = table.tableTypeID() == kTableTypeIndexOrganized;
    create->SetGenerateTableSQLOptions(options);
    QStringList statements, others;
    create->PrepareAlterSQL(&statements, &others, nullptr);
    if (statements.isEmpty())
        return false;
    addHeader(run, QStringLiteral("Table structure for %1").arg(table.name()));
    if (m_profile->isDropTableBeforeCreate()) {
        logMessage(QStringLiteral("Drop table: %1").arg(targetName(table.name())));
        write(run, QStringLiteral("DROP TABLE %1").arg(targetName(table.name())), sqlDelimiter);
    }
    logMessage(QStringLiteral("Create table: %1").arg(targetName(table.name())));
    for (qsizetype i = 0; i < statements.size(); ++i)
        write(run, statements.at(i), sqlDelimiter, i == 0 ? 1 : 0);
    for (const QString &statement : others)
        write(run, statement, sqlDelimiter);
    addFooter(run);
    return true;
}

bool DTTransfer::ignoreField(const SQLDatasetField &field) const
{
    return m_profile->isIgnoreBLOB() && (field.typeIsBLOB() || field.typeIsOracleCLOB() ||
                                         field.typeIsOracleLONG() || field.typeIsOracleRAW());
}

QString DTTransfer::valueText(const SQLDatasetField &field, const QVariant &value) const
{
    const SQLContext *target = m_targetConnection.get();
    if (IsNullValue(value))
        return FormatValue(value, target);
    if (field.typeIsOracleDate())
        return QStringLiteral("TO_DATE(%1,%2)")
            .arg(FormatValue(value, target), FormatValue(kOracleDateFormat, target));
    if (field.typeIsOracleTimestamp())
        return QStringLiteral("TO_TIMESTAMP(%1,%2)")
            .arg(FormatValue(value, target), FormatValue(kOracleTimestampFormat, target));
    if (field.typeIsOracleTimestampWithTimezone())
        return QStringLiteral("TO_TIMESTAMP_TZ(%1,%2)")
            .arg(FormatValue(value, target), FormatValue(kOracleTimestampTZFormat, target));
    if (field.typeIsOracleDSInterval())
        return QStringLiteral("TO_DSINTERVAL(%1)").arg(FormatValue(value, target));
    if (field.typeIsOracleYMInterval())
        return QStringLiteral("TO_YMINTERVAL(%1)").arg(FormatValue(value, target));
    if (field.typeIsNTY() && value.typeId() == QMetaType::QString)
        return value.toString();
    return FormatValue(value, target);
}

void DTTransfer::dumpTableRecords(Run &run, TAdmTable &table)
{
    logMessage(
        QStringLiteral("Get table data for %1").arg(FormatIdent(table.name(), m_sourceConnection.get())));
    // The table is named by its schema-qualified quoted identity, never by raw text.
    const QString source =
        QStringLiteral("%1.%2").arg(FormatIdent(m_profile->sourceDatabaseName(), m_sourceConnection.get()),
                                    FormatIdent(table.name(), m_sourceConnection.get()));
    std::unique_ptr<SQLResult> result =
        m_sourceConnection->queryString(QStringLiteral("SELECT * FROM %1").arg(source));
    if (!m_sourceConnection->getLastErrorMessage().isEmpty() || !result) {
        logError(m_sourceConnection->getLastErrorMessage());
        return;
    }
    QVariant row = result->fetchRowAsArray();
    if (!row.isValid()) {
        // No row, or the first fetch failed: a lost session must not pass for an empty table.
        if (!m_sourceConnection->getLastErrorMessage().isEmpty())
            logError(m_sourceConnection->getLastErrorMessage());
        result->fetchIsOver();
        return;
    }
    const QList<SQLDatasetField> fields = result->fetchFields();
    // Leaving out large objects needs the column list, as does a complete insert.
    const bool skipping = m_profile->isIgnoreBLOB();
    QStringList columns;
    if (skipping || m_profile->isUseCompleteInsert()) {
        for (const SQLDatasetField &field : fields) {
            if (!ignoreField(field))
                columns.append(FormatIdent(field.name(), m_targetConnection.get()));
        }
    }
    const QString columnList =
        columns.isEmpty() ? QString() : QStringLiteral("(%1) ").arg(columns.join(QStringLiteral(", ")));
    const QString insertFormat =
        QStringLiteral("INSERT INTO %1 %2VALUES (").arg(targetName(table.name()), columnList);

    addHeader(run, QStringLiteral("Records of %1").arg(table.name()));
    bool firstRecord = true;
    while (row.isValid() && shouldContinue()) {
        const QVariantList values = row.toList();
        QStringList texts;
        for (qsizetype i = 0; i < values.size() && i < fields.size(); ++i) {
            if (!ignoreField(fields.at(i)))
                texts.append(valueText(fields.at(i), values.at(i)));
        }
        ++m_numProcessedRecords;
        if (!texts.isEmpty()) {
            if (firstRecord)
                logMessage(QStringLiteral("Start transfer data for table: %1")
                               .arg(FormatIdent(table.name(), m_targetConnection.get())));
            firstRecord = false;
            write(run, insertFormat + texts.join(QStringLiteral(", ")) + QLatin1Char(')'), sqlDelimiter, 1,
                  true);
        } else {
            stepProgress(1);
        }
        if (!shouldContinue())
            break;
        row = result->fetchRowAsArray();
        if (!m_sourceConnection->getLastErrorMessage().isEmpty())
            logError(m_sourceConnection->getLastErrorMessage());
    }
    result->fetchIsOver();
    if (m_profile->isUseTransaction()) {
        logMessage(QStringLiteral("End transaction on target server"));
        write(run, QStringLiteral("COMMIT"), sqlDelimiter);
    }
    addFooter(run);
}

void DTTransfer::transfer(Run &run)
{
    m_totalLoads = m_numErrors = m_numProcessedRecords = m_numTransferredRecords = 0;
    m_processedItemCount = 0;
    if (!m_profile->isToFile() || m_profile->isToServer()) {
        logError(QStringLiteral("Only a transfer into an SQL file is supported"));
        return;
    }
    if (!m_sourceConnection || !m_targetConnection) {
        logError(QStringLiteral("Source process cannot be initiated"));
        return;
    }
    logMessage(QStringLiteral("Gather Information"));
    changeBar([](QProgressBar &bar) { bar.setRange(0, 0); }, false);
    if (!openConnection(m_sourceConnection.get()) || !selectSchemaForConnection(m_sourceConnection.get()))
        return;
    if (m_profile->toFileSameAsSource())
        m_targetConnection->version = m_sourceConnection->version;
    if (!openFile(run))
        return;
    if (m_sourceConnection->serverType() != kServerTypeOracle ||
        m_targetConnection->serverType() != kServerTypeOracle) {
        logError(QStringLiteral("Source process cannot be initiated"));
        return;
    }

    std::shared_ptr<TAdmSchema> source = TAdmSchema::GetInstanceByContext(m_sourceConnection);
    source->setName(m_profile->sourceDatabaseName());
    source->setActive(true);
    run.schema = TAdmSchema::GetInstanceByContext(m_targetConnection);
    run.schema->setName(m_profile->sourceDatabaseName());

    const QList<std::shared_ptr<TAdmTable>> tables = prepareTables(*source);
    // The row counts only size the steps of the bar; tables reached after a cancel count 0.
    uint64_t rows = 0;
    for (const std::shared_ptr<TAdmTable> &table : tables) {
        if (m_profile->isCreateRecord() && shouldContinue())
            rows += queryRowsCountForTable(*table);
    }
    m_sourceConnection->setSuspendPing(true);
    m_totalLoads = uint64_t(tables.size()) + rows;
    m_progressBarInterval = m_totalLoads / 100;
    changeBar(
        [](QProgressBar &bar) {
            bar.setRange(0, 100);
            bar.setValue(0);
        },
        false);
    for (const std::shared_ptr<TAdmTable> &table : tables) {
        if (!shouldContinue())
            break;
        // The table's own load goes with its CREATE statement when there is one.
        if (!m_profile->isCreateTable() || !dumpTableStructure(run, *table))
            stepProgress(1);
        if (m_profile->isCreateRecord() && shouldContinue())
            dumpTableRecords(run, *table);
    }
    m_sourceConnection->setSuspendPing(false);
}

bool DTTransfer::Start()
{
    m_cancel = false;
    Run run;
    transfer(run);
    bool succeeded = !m_cancel && m_numErrors == 0 && run.file;
    if (run.file) {
        // A cancelled or failed run keeps nothing under the target's name.
        if (m_cancel) {
            run.file->cancelWriting();
        } else if (!run.file->commit()) {
            logError(QStringLiteral("Cannot write to file: %1").arg(run.path));
            succeeded = false;
        }
    }
    if (run.bookmark)
        run.bookmark->stopAccessing();
    if (m_sourceConnection && m_sourceConnection->isConnected())
        m_sourceConnection->disconnect();
    if (succeeded) {
        changeBar(
            [](QProgressBar &bar) {
                bar.setRange(0, 100);
                bar.setValue(bar.maximum());
            },
            true);
    }
    return succeeded;
}

void InstallTransferEngine()
{
    SetTransferEngineFactory(
        [](const TAdmDataTransferProfilePtr &profile, const std::shared_ptr<SQLConnectionBase> &source,
           const std::shared_ptr<SQLConnectionBase> &target, bool isCallFromDump) -> TransferEnginePtr {
            if (!profile)
                return nullptr;
            return std::make_shared<DTTransfer>(profile, source, target, isCallFromDump);
        });
}
