#pragma once

// One import job: the target schema, the sources (files, or addresses downloaded first) and their
// format, the mode and the options, and one import object per source. The job runs itself on a
// connection of its own, counting and logging as it goes, and is saved as an import profile file.

#include "app/SecurityScopedBookmark.h"
#include "model/TAdmProfile.h"
#include "platform/Task.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <variant>

class ImportObject;
class ImportWizardInterface;
class QTextEdit;
class QTimer;
class TAdmOldImportProfile;
class SQLConnection;
class TAdmObjectSpace;
typedef struct _xmlDoc xmlDoc;

// Import types and modes; the names are those of the profile file.
enum ImportType : int32_t {
    kImportCSV = 0,
    kImportText,
    kImportXML,
    kImportJSON,
    kImportDBase,
    kImportXLS,
    kImportXLSX,
    kImportAccess,
    kImportODBC
};
enum ImportMode : int32_t {
    kImportAppend = 0,
    kImportUpdate,
    kImportUpdateAppend,
    kImportDelete,
    kImportCopy
};
extern const char *const STR_ImportType[9];
extern const char *const STR_ImportMode[5];
extern const char *const XML_Import_Version;

// A source entry: a path as typed, a remote address, or a bookmark of a chosen or downloaded file.
using ImportSourceEntry = std::variant<QString, QUrl, SecurityScopedBookmark>;

struct ImportRowsRange
{
    int64_t location = 0;
    int64_t length = 0;
};

// One log entry's lines, with the time prefix or without it (the wizard's view).
QByteArray ImportLogEntry(const QByteArray &timePrefix, const QString &message, const QByteArray *query,
                          const QString *error, uint64_t encoding);
// The date order of a profile's text: the localised title, or a three-letter order ("DMY"), case
// ignored; 0 (MDY) for anything else.
int32_t DateOrderFromText(const QString &attribute);
// The job's log file "<save path>/<schema>/log.txt", opened for appending; none without a folder.
FILE *OpenImportLogFile(const TAdmObjectSpace &schema);
// A log file at path, mode 0600: emptied and open for reading too, or open for appending.
FILE *OpenPrivateLogFile(const QString &path, bool emptied);

class TAdmImportProfile : public TAdmProfile
{
public:
    TAdmImportProfile();
    ~TAdmImportProfile() override;

    int entityTypeId() const override { return 2; }
    static QString FileExtension(int32_t serverType);
    static QString FileExtension(int typeId, int32_t serverType);
    QString fileExtension(int typeId, int32_t serverType) const override
    {
        return FileExtension(typeId, serverType);
    }

    // The job for a schema: its own connection copied from the schema's, connected.
    bool initWithKorvaneMainImportWizardDatabase(void *korvanemain, ImportWizardInterface *wizard,
                                                 const std::shared_ptr<TAdmObjectSpace> &database);

    // Sources
    bool importFromPathArray(const QList<ImportSourceEntry> &paths);
    // The ODBC type's connection text (no ODBC reader exists, so no object can be set up from it).
    bool importFromPaths(const QString &text);
    bool prepareFiles();
    void _constructImportObjects();
    void setEncoding(uint64_t encoding) { encoding_ = encoding; }
    uint64_t encoding() const { return encoding_; }
    const QList<ImportSourceEntry> &paths() const { return paths_; }
    void setPaths(const QList<ImportSourceEntry> &paths) { paths_ = paths; }
    const QList<ImportSourceEntry> &correctPaths() const { return correctPaths_; }
    std::optional<SecurityScopedBookmark> _correctPathFromPath(const QString &url) const;

    // Preparation
    // Answers false at the first source that cannot be read; its reader's message is shown or kept as
    // the load error.
    bool setupCommonParameters();
    QStringList loadJSONTags();
    void setReferenceTables(const QStringList &tableNames);
    void setupFieldMappings();
    // Answers false when an object cannot be prepared (its message is shown or kept as the load error).
    bool setupImportMode();

    // Run
    void start();
    // The wizard goes: a running import stops, and the call returns once its thread ended (the
    // calls the run waits for are served meanwhile). The destructor does the same.
    void endRun();
    void stop();
    bool pause();
    bool beforeImport();
    // failed: the run ended early by a failure or rolled a Copy back, and did not finish.
    void afterImport(bool failed);
    // Whether the last run ended, neither stopped nor failed, without an error on any record.
    bool lastRunSucceeded() const { return m_succeeded; }
    void importThread();
    void _displayInfo();
    // Asks the main window to reload its table list, after a run that created a table.
    static void _refreshKorvaneMain();
    void sheetDidDismissStopButton(int returnCode);

    SQLConnection *getConnection() const { return mySQLConnection.get(); }
    std::shared_ptr<TAdmObjectSpace> getDatabase() const { return database.lock(); }
    ImportWizardInterface *getWizard() const { return importWizard; }
    QString getSpecifiedSchema() const;
    static ImportRowsRange getImportRowsRange(int64_t firstRow, int64_t lastRow);
    ImportRowsRange getImportRowsRange() const { return getImportRowsRange(firstRow, lastRow); }
    void showAlertMessage(const QString &text);
    void showAlertMessage(const QString &title, const QString &text);
    void _setLoadErrorMessage(const QString &text) { loadErrMsg = text; }
    QString getLoadErrorMessage() const { return loadErrMsg; }
    void _logMessage(const QString &message, const QByteArray *query = nullptr,
                     const QString *error = nullptr);
    QString takeLogBuffer();
    void setLogFile(FILE *file) { logfp = file ? file : stdout; }

    const QList<std::shared_ptr<ImportObject>> &importObjects() const { return importObjects_; }
    const QList<std::shared_ptr<ImportObject>> &enabledImportObjects() const { return enabledImportObjects_; }

    // Profile file
    // Writes the file atomically, readable by its owner alone; on failure the file under path is as it
    // was and *error (when given) names the path and the reason.
    bool saveProfile(const QString &path, QString *error = nullptr);
    bool constructXMLDoc(const QString &path);
    bool loadProfileGeneral();
    int loadProfileRemain();
    bool loadProfileToImportWizard(ImportWizardInterface *wizard, void *korvanemain,
                                   const std::shared_ptr<TAdmObjectSpace> &database, const QString &path);

    // An old saved job (".imp") converted to a profile file beside it, the old file kept as
    // "<path>.old"; its messages on standard output and in the view when one is given.
    static bool ConvertOldProfile(const QString &path, const std::shared_ptr<TAdmObjectSpace> &schema,
                                  QTextEdit *view);
    bool loadOldProfile(const TAdmOldImportProfile &old, QTextEdit *view);

    // The run without a window: the profile file loaded for the schema and run on the calling thread.
    static bool RunImportInCMDWithKorvaneMain(void *korvanemain,
                                              const std::shared_ptr<TAdmObjectSpace> &database,
                                              const QString &profilePath, FILE *log, FILE *msgLog);

    // Job settings the wizard and the profile file set directly.
    QString projectName, projectOwnerKorvaneID, connectionName, databaseName, schemaName;
    QString filePaths;
    int32_t importType = kImportCSV;
    int32_t importMode = kImportAppend;
    char delimiter = 0;
    char qualifier = 0;
    int32_t separator = 0;
    QString rowDelimiter;
    bool includeTagAttributes = false;
    int64_t firstRow = 0, lastRow = 0, fieldNameRow = 0;
    int32_t dateFormat = 0;
    char strDateSeparator = 0, strTimeSeparator = 0, strDecimalSeparator = 0, strThousandSeparator = 0;
    bool fourDigitYear = false;
    bool fUseExtendedInsert = false;
    bool fUseEmptyStringAsNull = false;
    bool fUseForeignKeyConstraint = false;
    bool fContinueOnErr = true;
    QString importVersion;
    QString jsonTag;

    // Run state, shared by the import and main threads.
    std::atomic<bool> stopImport{false}, pauseImport{false}, importing{false};
    std::atomic<int64_t> statTable{0}, statProcessed{0}, statErrors{0}, statAdded{0}, statUpdated{0},
        statDeleted{0};
    std::atomic<double> statProgress{0};
    std::atomic<double> startedTime{0}, elapsedTime{0};

private:
    friend class ImportRun;
    void setupConnectionFrom(const std::shared_ptr<TAdmObjectSpace> &schema);
    void setNamesFromDatabase(const std::shared_ptr<TAdmObjectSpace> &schema);
    void freeDocument();
    // The profile file's text; empty with *error set when the library fails.
    QByteArray profileDocument(QString *error) const;

    uint64_t encoding_ = 4;
    QList<ImportSourceEntry> paths_;
    QList<ImportSourceEntry> correctPaths_;
    QList<std::shared_ptr<ImportObject>> importObjects_;
    QList<std::shared_ptr<ImportObject>> enabledImportObjects_;
    FILE *logfp = stdout;
    QString logstrbuffer;
    QMutex logstrlock;
    void *korvanemain = nullptr;
    std::weak_ptr<TAdmObjectSpace> database;
    ImportWizardInterface *importWizard = nullptr;
    std::shared_ptr<SQLConnection> mySQLConnection;
    xmlDoc *_xmlDoc = nullptr;
    QString loadErrMsg;
    double m_progressMaximum = 0; // the sources' sizes, as the progress bar was given them
    // A wizard's run: on a thread of its own, its end handed to the main thread through the owner
    // object; the progress shown from the main thread meanwhile.
    std::unique_ptr<QObject> m_runOwner;
    std::unique_ptr<RunningJob> m_run;
    std::unique_ptr<QTimer> m_display;
    QStringList m_fileExtensions; // the wizard's for the import type, read before the run
    QString m_finishingText;
    bool m_succeeded = false;
};
