/*
 * Builds an HTML structure report in memory, writes it to one fixed file name under the object
 * space's save path and opens it. A SchemaOutputChannel fills a byte array with the report, and
 * the charset of the connection is then declared inside the head before the bytes go to disk. The
 * steps depend on each other: the channel is closed before its failure text and the report are
 * read, and the file is closed before it is handed on for opening.
 */
#include "model/StructureReportFile.h"

#include "access/SQLConnectionBase.h"
#include "access/SQLEncoding.h"
#include "model/EntityKinds.h"
#include "model/ModelServices.h"
#include "model/SchemaOutputChannel.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmSchema.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

namespace {

// Server character-set names to the names an HTML document declares.
QString HtmlCharsetName(const QString &serverCharset)
{
    static const QHash<QString, QString> names{
        {"latin1", "ISO-8859-1"}, {"ascii", "US-ASCII"},    {"big5", "Big5"},
        {"gb2312", "GB2312"},     {"gbk", "GBK"},           {"sjis", "Shift_JIS"},
        {"ujis", "EUC-JP"},       {"koi8r", "KOI8-R"},      {"euckr", "EUC-KR"},
        {"utf8", "UTF-8"},        {"latin2", "ISO-8859-2"}, {"greek", "ISO-8859-7"},
        {"hebrew", "ISO-8859-8"}, {"latin5", "ISO-8859-9"}, {"latin7", "ISO-8859-13"},
    };
    // A charset missing from the table gives an empty string, which the caller takes as a sign to
    // declare none.
    return names.value(serverCharset);
}

} // namespace

bool ViewTargetTablesStructureAndReturnFilePath(TAdmObjectSpace *objectSpace,
                                                const QList<std::shared_ptr<TAdmTable>> &tables,
                                                QString *outPath, const ReportFileOpener &open)
{
    if (!objectSpace || !objectSpace->Active())
        return false;
    const QString path = QStringLiteral("%1/tmp-Schema.html").arg(objectSpace->savepath());
    // Set before anything is read or written, so a false result can still come with a path whose
    // file was not made.
    if (outPath)
        *outPath = path;

    const std::shared_ptr<SQLConnectionBase> connection = objectSpace->sharedConnection();
    QByteArray report;
    {
        SchemaOutputChannel channel(QString(), &report, connection);
        if (FilterDatabaseOnly(objectSpace))
            channel.writeDatabaseSpec(objectSpace, tables);
        else if (auto *schema = dynamic_cast<TAdmSchema *>(objectSpace))
            channel.writeSchemaSpec(schema, tables);
        channel.closeChannel();
        // A report of tables read short would show them without columns they have.
        if (!channel.readFailure().isEmpty()) {
            ModelAlertError(channel.readFailure());
            return false;
        }
    }

    const qsizetype head = report.left(256).indexOf("<head>");
    const QString charset =
        connection
            ? HtmlCharsetName(MySQLCharsetFromStringEncoding(connection->encoding(), connection->version))
            : QString();
    QByteArray bytes = report;
    if (head >= 0 && !charset.isEmpty()) {
        // sizeof counts the terminating zero, hence the minus one: a tag found at 6 gives 6 + 6 =
        // 12, the first byte after it.
        const qsizetype end = head + qsizetype(sizeof("<head>") - 1);
        bytes = report.left(end) +
                QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">")
                    .arg(charset)
                    .toUtf8() +
                report.mid(end);
    }

    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return open ? open(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
