/*
 * Prepares an import job: takes its sources, fetches the remote ones and builds one import object
 * per source. importFromPathArray and importFromPaths both run prepareFiles, which fills
 * correctPaths_, and then _constructImportObjects, which turns that list into importObjects_.
 * setupCommonParameters or loadJSONTags next collects the enabled objects, and one of them has to
 * run before setReferenceTables, setupFieldMappings and setupImportMode, which work on that
 * collection alone. Messages go to the wizard, or are kept as the load error without one; log
 * entries go to the log file and to a buffer behind a mutex.
 */
#include "transfer/TAdmImportProfile.h"
#include "Common/ServerType.h"

#include "access/SQLConnection.h"
#include "access/SQLEncoding.h"
#include "model/EntityKinds.h"
#include "model/ModelConnection.h"
#include "model/SafePath.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "transfer/import/DownloadManager.h"
#include "transfer/import/ImportObject.h"
#include "transfer/import/ImportSourceSecrets.h"
#include "transfer/import/ImportWizardInterface.h"
#include "transfer/import/RecordsFileReader_CSV.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

// Indexed by ImportType, so the order has to follow the enum: kImportJSON is 3 and element 3 is
// "JSON".
const char *const STR_ImportType[9] = {"CSV", "Text", "XML",    "JSON", "DBase",
                                       "XLS", "XLSX", "Access", "ODBC"};
// Indexed by ImportMode, in the enum's order.
const char *const STR_ImportMode[5] = {"Append", "Update", "UpdateAppend", "Delete", "Copy"};
const char *const XML_Import_Version = "2.1";

namespace {

} // namespace

// A non-null error marks the entry as [Err] even when its text is empty; only the "Error Message"
// line is then left out. The query is appended byte for byte, while message and error are
// converted to the given encoding.
QByteArray ImportLogEntry(const QByteArray &timePrefix, const QString &message, const QByteArray *query,
                          const QString *error, uint64_t encoding)
{
    QByteArray text = timePrefix;
    text += error ? "[Err] [Imp] " : "[Msg] [Imp] ";
    text += cStringFromString(message, encoding, nullptr) + "\n";
    if (query)
        text += "Query: " + *query + "\n";
    if (error && !error->isEmpty())
        text += "Error Message: " + cStringFromString(*error, encoding, nullptr) + "\n";
    return text;
}

FILE *OpenImportLogFile(const TAdmObjectSpace &schema)
{
    const QString savepath = schema.savepath();
    if (savepath.isEmpty())
        return nullptr;
    const QString folder = SafeChildPath(savepath, schema.name());
    if (!QDir().mkpath(folder))
        return nullptr;
    return OpenPrivateLogFile(folder + "/log.txt", false);
}

FILE *OpenPrivateLogFile(const QString &path, bool emptied)
{
    // The log names the sources and the server's messages: for its owner alone, whatever mode an
    // earlier version left on it.
    const int flags =
        emptied ? O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC : O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    const int fd = ::open(QFile::encodeName(path).constData(), flags, 0600);
    if (fd < 0)
        return nullptr;
    ::fchmod(fd, 0600);
    // The stream mode has to agree with the open flags. fdopen does not truncate, even with "w+",
    // so the emptying is done by O_TRUNC above. On success the stream owns the descriptor; on
    // failure it must be closed here.
    FILE *file = ::fdopen(fd, emptied ? "w+" : "a");
    if (!file)
        ::close(fd);
    return file;
}

// The connection object exists from the start, so setupConnectionFrom has one to configure even
// when no copy of the schema's can be made.
TAdmImportProfile::TAdmImportProfile()
    : importVersion(XML_Import_Version), mySQLConnection(std::make_shared<SQLConnection>(0))
{
}

TAdmImportProfile::~TAdmImportProfile()
{
    // The run has to end first: its thread works on the objects released below.
    endRun();
    freeDocument();
    enabledImportObjects_.clear();
    importObjects_.clear();
}

void TAdmImportProfile::setupConnectionFrom(const std::shared_ptr<TAdmObjectSpace> &schema)
{
    std::shared_ptr<SQLConnection> connection = CloneObjectSpaceConnection(schema.get());
    if (connection)
        mySQLConnection = connection;
    // Query logging and the default schema are set before connecting; the encoding is read
    // afterwards and replaces the one held so far.
    mySQLConnection->doNotLogsQuery();
    mySQLConnection->setDefaultSchema(schema->name());
    mySQLConnection->connect();
    encoding_ = mySQLConnection->encoding();
}

// Without a server object the connection, project and owner names keep their earlier values; the
// database name is set and the schema name cleared in either case.
void TAdmImportProfile::setNamesFromDatabase(const std::shared_ptr<TAdmObjectSpace> &schema)
{
    if (TAdmServer *server = schema->serverObject()) {
        connectionName = server->name();
        std::tie(projectName, projectOwnerKorvaneID) = server->projectNameAndOwner();
    }
    databaseName = schema->name();
    schemaName.clear();
}

bool TAdmImportProfile::initWithKorvaneMainImportWizardDatabase(
    void *main, ImportWizardInterface *wizard, const std::shared_ptr<TAdmObjectSpace> &schema)
{
    if (!schema)
        return false;
    korvanemain = main;
    importWizard = wizard;
    // Held weakly: the job does not keep the schema alive, so users of database must lock it and
    // expect null.
    database = schema;
    setupConnectionFrom(schema);
    setNamesFromDatabase(schema);
    setHolder(schema);
    // Read after setupConnectionFrom, which may have replaced the connection. Extended inserts
    // start switched on for these four server types only.
    const int32_t type = mySQLConnection->serverType();
    fUseExtendedInsert = type == kServerTypeMySQL || type == kServerTypeMariaDB ||
                         type == kServerTypePostgreSQL || type == kServerTypeSQLServer;
    return true;
}

QString TAdmImportProfile::getSpecifiedSchema() const
{
    const std::shared_ptr<TAdmObjectSpace> schema = database.lock();
    if (schema && FilterSchemaOnly(schema.get()))
        return schema->name();
    // Also the answer when the schema object is already gone.
    return QStringLiteral("public");
}

// Turns an inclusive pair of rows into a start and a count: 2 to 5 gives {2, 4}. A last row before
// the first gives length 0 rather than a negative one, so 5 to 2 is {5, 0}.
ImportRowsRange TAdmImportProfile::getImportRowsRange(int64_t first, int64_t last)
{
    return {first, last >= first - 1 ? last - first + 1 : 0};
}

void TAdmImportProfile::showAlertMessage(const QString &text)
{
    if (importWizard)
        importWizard->showAlert(text);
    else
        _setLoadErrorMessage(text);
}

// Without a wizard only the text is kept and the title is dropped. A later message replaces an
// earlier one.
void TAdmImportProfile::showAlertMessage(const QString &title, const QString &text)
{
    if (importWizard)
        importWizard->showTitledAlert(title, text);
    else
        _setLoadErrorMessage(text);
}

void TAdmImportProfile::_logMessage(const QString &message, const QByteArray *query, const QString *error)
{
    const QByteArray time = QDateTime::currentDateTime().toString("[yyyy-MM-dd HH:mm:ss] ").toLatin1();
    const QByteArray entry = ImportLogEntry(time, message, query, error, encoding_);
    std::fwrite(entry.constData(), 1, static_cast<size_t>(entry.size()), logfp);
    // The buffer gets the same entry without its time: the prefix is skipped by its byte count,
    // which works because it is put in front unconverted. The lock covers just the append, so
    // takeLogBuffer does not wait for the file write.
    const QString shown = stringFromCString(entry.constData() + time.size(),
                                            static_cast<uint64_t>(entry.size() - time.size()), encoding_);
    QMutexLocker lock(&logstrlock);
    logstrbuffer += shown;
}

QString TAdmImportProfile::takeLogBuffer()
{
    QMutexLocker lock(&logstrlock);
    // Takes and empties in one step under the lock, so each piece of text is handed out once.
    return std::exchange(logstrbuffer, QString());
}

namespace {

QString entryText(const ImportSourceEntry &entry)
{
    if (const auto *text = std::get_if<QString>(&entry))
        return *text;
    if (const auto *url = std::get_if<QUrl>(&entry))
        return url->toString();
    // The bookmark is the one alternative left after the two tests, so this get cannot throw.
    return std::get<SecurityScopedBookmark>(entry).url().toLocalFile();
}

} // namespace

bool TAdmImportProfile::prepareFiles()
{
    if (importType == kImportODBC) {
        // ODBC has no files to check: the connection text becomes the single entry of both lists.
        paths_ = correctPaths_ = {filePaths};
        return true;
    }
    if (paths_.isEmpty()) {
        showAlertMessage(Localized("noimportfile"));
        return false;
    }
    // Work is done on a copy. paths_ keeps the sources as given, and correctPaths_ is replaced
    // only once every check has passed, so a failure leaves its former content.
    QList<ImportSourceEntry> prepared = paths_;
    DownloadManager downloads(&prepared);
    for (qsizetype i = 0; i < prepared.size(); ++i)
        if (const auto *url = std::get_if<QUrl>(&prepared[i]); url && !url->isLocalFile())
            downloads.addURL(*url, i);
    if (importWizard)
        importWizard->setDownloading(true);
    const bool downloaded = downloads.download();
    // Reset before the result is looked at, so a failed download does not leave the wizard in its
    // downloading state.
    if (importWizard)
        importWizard->setDownloading(false);
    if (!downloaded) {
        showAlertMessage(downloads.getFailMessage());
        return false;
    }
    for (const ImportSourceEntry &entry : prepared) {
        if (const auto *bookmark = std::get_if<SecurityScopedBookmark>(&entry)) {
            // A bookmark's target only has to exist, whereas a typed path must be a file: a typed
            // folder is refused.
            if (!QFileInfo::exists(bookmark->url().toLocalFile())) {
                showAlertMessage(LocalizedWithArguments("importfilenotexist", {entryText(entry)}));
                return false;
            }
        } else if (const auto *text = std::get_if<QString>(&entry); text && !QFileInfo(*text).isFile()) {
            showAlertMessage(LocalizedWithArguments("importfilenotexist", {*text}));
            return false;
        }
    }
    correctPaths_ = prepared;
    return true;
}

std::optional<SecurityScopedBookmark> TAdmImportProfile::_correctPathFromPath(const QString &text) const
{
    // A profile names an address without its password; the source list has it with it.
    const QString address = AddressWithoutPassword(QUrl(text));
    // Looks up the address in paths_ and answers with the entry at the same index of
    // correctPaths_. Entries that are not addresses are passed over, and nothing is returned when
    // no match has a bookmark.
    for (qsizetype i = 0; i < paths_.size() && i < correctPaths_.size(); ++i)
        if (const auto *entry = std::get_if<QUrl>(&paths_[i]);
            entry && AddressWithoutPassword(*entry) == address)
            if (const auto *bookmark = std::get_if<SecurityScopedBookmark>(&correctPaths_[i]))
                return *bookmark;
    return std::nullopt;
}

void TAdmImportProfile::_constructImportObjects()
{
    importObjects_.clear();
    for (qsizetype i = 0; i < correctPaths_.size(); ++i) {
        const ImportSourceEntry &entry = correctPaths_[i];
        std::shared_ptr<ImportObject> object;
        if (const auto *bookmark = std::get_if<SecurityScopedBookmark>(&entry))
            object = std::make_shared<ImportObject>(this, *bookmark, importType);
        else
            object = std::make_shared<ImportObject>(this, entryText(entry), importType);
        // The object reads from the corrected entry but remembers the source as the user gave it,
        // such as the address of a downloaded file.
        object->setSourceOriginalPath(i < paths_.size() ? entryText(paths_[i]) : entryText(entry));
        importObjects_.append(object);
    }
}

bool TAdmImportProfile::importFromPathArray(const QList<ImportSourceEntry> &paths)
{
    paths_ = paths;
    if (!prepareFiles())
        return false;
    // Comes after prepareFiles because detection reads a local file. Only the first source is
    // examined, and its separator is used for the whole job.
    if (!correctPaths_.isEmpty() && (importType == kImportCSV || importType == kImportText)) {
        const ImportSourceEntry &first = correctPaths_.first();
        separator = RecordsFileReader_CSV::AutoDetectSeparatorForFile(
            std::holds_alternative<SecurityScopedBookmark>(first)
                ? std::get<SecurityScopedBookmark>(first).url().toLocalFile()
                : entryText(first));
    }
    _constructImportObjects();
    return !importObjects_.isEmpty();
}

bool TAdmImportProfile::importFromPaths(const QString &text)
{
    // Only the ODBC branch of prepareFiles reads this text; with other types the entries already
    // in paths_ are used.
    filePaths = text;
    if (!prepareFiles())
        return false;
    _constructImportObjects();
    return true;
}

// Rebuilds the enabled list and stops at the first failure, so if the second of three sources
// fails the list holds just the first. With no source enabled the answer is also false, but no
// message is shown.
bool TAdmImportProfile::setupCommonParameters()
{
    enabledImportObjects_.clear();
    for (const auto &object : importObjects_) {
        if (!object->isEnabled())
            continue;
        if (!object->setupCommonParameters()) {
            if (const RecordsFileReader_Base *reader = object->getBase();
                reader && !reader->analysisErrorText().isEmpty())
                showAlertMessage(reader->analysisErrorTitle(), reader->analysisErrorText());
            return false;
        }
        enabledImportObjects_.append(object);
    }
    return !enabledImportObjects_.isEmpty();
}

QStringList TAdmImportProfile::loadJSONTags()
{
    enabledImportObjects_.clear();
    QStringList tags;
    for (const auto &object : importObjects_) {
        if (!object->isEnabled())
            continue;
        // Tags are merged in the order first seen: sources with a, b and b, c give a, b, c.
        for (const QString &tag : object->loadJSONTags())
            if (!tags.contains(tag))
                tags.append(tag);
        enabledImportObjects_.append(object);
    }
    return tags;
}

// Names are matched by position in the enabled list, not in the full source list. Surplus names
// are ignored, and objects beyond the last name keep their target.
void TAdmImportProfile::setReferenceTables(const QStringList &tableNames)
{
    for (qsizetype i = 0; i < enabledImportObjects_.size() && i < tableNames.size(); ++i)
        enabledImportObjects_[i]->setTargetTableName(tableNames[i]);
}

void TAdmImportProfile::setupFieldMappings()
{
    for (const auto &object : enabledImportObjects_)
        object->setupFieldMappings();
}

bool TAdmImportProfile::setupImportMode()
{
    bool prepared = true;
    double total = 0;
    for (const auto &object : enabledImportObjects_) {
        // The call stands left of && so that every object is prepared even after one has failed;
        // the other way round the rest would be skipped.
        prepared = object->prepareForImport(importMode) && prepared;
        total += object->getFileSize();
    }
    m_progressMaximum = total;
    if (importWizard)
        importWizard->setProgressMaximum(total);
    return prepared;
}
