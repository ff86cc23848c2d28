#pragma once

// An export profile: a saved export job (its connection, schema and objects or query text, the folder
// and file names, the file type and the format options), written as an XML file and read back in every
// version the program has written; the old archived form ("exp") is converted once.
//
// The profile's folder is a bookmark; its private connection is a copy of its connection's settings
// with query logging off, and the objects read from a file are bound to it.

#include "app/SecurityScopedBookmark.h"
#include "model/TAdmProfile.h"
#include "transfer/export/ExportRecords.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class SQLConnection;
class TAdmObjectSpace;
class TAdmServer;

class TAdmExportProfile : public TAdmProfile
{
public:
    TAdmExportProfile();
    ~TAdmExportProfile() override;

    // 4 view, 8 query, 56 materialized view, anything else a table export.
    int typeId() const { return m_typeId; }
    void setTypeId(int typeId) { m_typeId = typeId; }
    // The object kind of a list kind or of an export profile kind (134 gives 8); a table for others.
    static int ObjectKindOf(int typeId);
    int entityTypeId() const override;
    static QString FileExtension(int32_t serverType);
    static QString FileExtension(int typeId, int32_t serverType);
    QString fileExtension(int typeId, int32_t serverType) const override
    {
        return FileExtension(typeId, serverType);
    }
    // The server type named by an extension's first three letters (any case); 0 for none.
    static int32_t serverTypeForFileExtension(const QString &extension);
    bool isExportProfile() const override { return true; }

    // Binds the profile to its connection: a schema (its connection copied, the schema as default) or,
    // without one, a connection object (the holder is then the caller's to set).
    void setup(const std::shared_ptr<TAdmServer> &server, const std::shared_ptr<TAdmObjectSpace> &database,
               int typeId);

    // The file. Saving answers whether the file now holds the profile (else the previous file is as
    // it was, and error says why); the file is its owner's alone. Loading answers 1 when read, 255
    // when the file cannot be read or a setting is missing, -1 when setupConnection is set and the
    // connection or schema named is not found.
    bool saveProfile(const QString &path, QString *error = nullptr);
    int LoadProfile(const QString &path, bool setupConnection);

    // The old archived form: converts the file at path (extension "exp") into an XML profile next to
    // it for the schema; the old file is kept with ".old" appended. Every line goes to log.
    static bool ConvertOldProfile(const QString &path, const std::shared_ptr<TAdmObjectSpace> &schema,
                                  QString *log);

    // Settings, by the names of the profile file.
    QString projectName, projectOwnerKorvaneID, connectionName, databaseName, schemaName;
    QString profilePath;
    int64_t fileTypeID = 0; // -1 after reading a type name that is none of the seven
    std::optional<SecurityScopedBookmark> exportPathSSB;
    QList<ExportFilePtr> tableList;
    uint64_t encoding = 4;
    QString timestamp;
    QList<ExportColumnPtr> tableColumnList;
    bool includeColumnTitles = false;
    bool blankIfZero = false;
    bool append = false;
    bool continueOnErrors = false;
    QString rowDelimiter = QStringLiteral("LF");
    QString quotedFieldsChar;
    QString fieldDelimiter;
    QString dateOrder = QStringLiteral("MDY");
    QString dateDelimiter = QStringLiteral("/");
    QString timeDelimiter = QStringLiteral(":");
    QString decimalSymbol = QStringLiteral(".");
    QString queryForSourceData;
    bool generatedSQL = true;

    std::shared_ptr<SQLConnection> privateConnection() const { return mySQLConnection; }
    std::shared_ptr<TAdmObjectSpace> profileSchema() const { return m_schema.lock(); }
    std::shared_ptr<TAdmServer> connectionObject() const { return m_server.lock(); }
    // The folder's path, empty without one.
    QString exportFolderPath() const;

private:
    bool readGeneral(void *general, const QString &version);
    bool readPlainSetting(const QString &key, const QString &text);
    void readObjects(void *root, const QString &version);
    TAdmObjectPtr makeObject(const QString &kind, const QString &name) const;
    void takeTargetFile(const ExportFilePtr &entry, const QString &path);
    int findConnection(const QString &path);
    void copyConnection(const std::shared_ptr<TAdmServer> &server,
                        const std::shared_ptr<TAdmObjectSpace> &space);

    int m_typeId = 1;
    std::shared_ptr<SQLConnection> mySQLConnection;
    std::weak_ptr<TAdmObjectSpace> m_schema;
    std::weak_ptr<TAdmServer> m_server;
    std::shared_ptr<TAdmObjectSpace> m_temporaryHolder;
};
