#pragma once

// One source of an import job mapped onto one target table: the source's record reader, the field
// mapping, and the statement texts of the job's mode (the CREATE TABLE of a new table and the heads of
// INSERT, UPDATE, SELECT COUNT and DELETE) that the reader completes record by record.

#include "app/SecurityScopedBookmark.h"
#include "transfer/import/ImportFieldMapping.h"
#include "transfer/import/ImportStatementTarget.h"

#include <QStringList>
#include <memory>
#include <optional>

class QTextEdit;
class RecordsFileReader_Base;
class SQLConnection;
class TAdmFieldDef;
class TAdmImportProfile;
class TAdmObjectSpace;
class TAdmOldImportProfile;

// The mode a new table is prepared for: Update and Delete cannot run on it (-1), the others append.
int32_t EffectiveImportMode(int32_t mode, bool isNewTable);

struct ImportStatementFlags
{
    bool fcreate = false, finsert = false, fupdate = false, fselect = false, fdelete = false;
    bool operator==(const ImportStatementFlags &) const = default;
};
ImportStatementFlags ImportStatementFlagsForMode(int32_t effectiveMode, bool isNewTable);

class ImportObject : public ImportStatementTarget
{
public:
    ImportObject(TAdmImportProfile *profile, int32_t dataFormat);
    ImportObject(TAdmImportProfile *profile, const SecurityScopedBookmark &bookmark, int32_t dataFormat);
    ImportObject(TAdmImportProfile *profile, const QString &sourceODBCString, int32_t dataFormat);
    ~ImportObject() override;
    ImportObject(const ImportObject &) = delete;
    ImportObject &operator=(const ImportObject &) = delete;

    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }
    void setSourceOriginalPath(const QString &path) { sourceoriginalpath = path; }
    QString getSourceOriginalPath() const { return sourceoriginalpath; }
    void setSourceODBCString(const QString &text) { sourceODBCString = text; }
    QString getSourceODBCString() const { return sourceODBCString; }
    void setSourceFileBookmark(const std::optional<SecurityScopedBookmark> &bookmark)
    {
        sourcefileSSB = bookmark;
    }
    const std::optional<SecurityScopedBookmark> &getSourceSSB() const { return sourcefileSSB; }
    void setSourceFileName(const QString &name) { sourcefilename = name; }
    QString getSourceFileName() const { return sourcefilename; }
    void setSourceWorksheetName(const QString &name) { sourceworksheetname = name; }
    QString getSourceWorksheetName() const { return sourceworksheetname; }
    void setSourceSchemaName(const QString &name) { sourceschemaname = name; }
    QString getSourceSchemaName() const { return sourceschemaname; }
    void setSourceTableName(const QString &name) { sourcetablename = name; }
    QString getSourceTableName() const { return sourcetablename; }
    void setUseSourceQuery(bool on) { usesourcequery = on; }
    bool getUseSourceQuery() const { return usesourcequery; }
    void setSourceQuery(const QString &query) { sourcequery = query; }
    QString getSourceQuery() const { return sourcequery; }
    void setRowDelimiter(const QString &tag) { rowDelimiter = tag; }
    QString getRowDelimiter() const { return rowDelimiter; }
    void setIncludeTagAttributes(bool on) { includeTagAttributes = on; }
    bool getIncludeTagAttributes() const { return includeTagAttributes; }
    // A name that is neither a table nor a view of the schema makes the table new.
    void setTargetTableName(const QString &name);
    QString getTargetTableName() const { return targettablename; }
    bool isNewTable() const { return isNewTable_; }
    void setIsNewTable(bool on) { isNewTable_ = on; }
    TAdmImportProfile *getProfile() const { return profile; }
    RecordsFileReader_Base *getBase() const { return base.get(); }
    ImportFieldMapping &getImportFieldMapping() { return *importfieldmapping; }
    int32_t getImportMode() const { return importmode; }
    void setFileSize(double size) { filesize = size; }
    double getFileSize() const { return filesize; }
    double getFileCurrentPosition() const;
    QString getSourceTableDisplayName() const;
    void showAlertMessage(const QString &text);

    bool setupCommonParameters();
    void _setupCommonParameters();
    // The source, target table and mapping of an old saved job; false after its message.
    bool loadOldProfile(const TAdmOldImportProfile &old, QTextEdit *view);
    void _setupXMLParameters();
    QStringList loadJSONTags();
    void setupFieldMappings();
    QList<std::shared_ptr<TAdmFieldDef>> _retrieveFieldsArray() const;
    bool isHasKey() const;
    bool isHasFieldMapped() const;
    // Why no record could reach the table in the prepared mode (nothing mapped, no table or no key to
    // match rows on); empty when the records can go.
    QString cannotImportReason() const;
    // Answers false, with a message for the job, when a quoted column name does not fit a field record.
    bool prepareForImport(int32_t mode);
    bool validateQueries() const;
    bool beforeImport();
    void afterImport();
    int readRecordFromBase();
    void cleanUpAfterImport();

    const ImportStatementFlags &flags() const { return m_flags; }
    const QByteArray &createstr() const { return m_create; }
    // The DELETE head alone, without any condition (Copy mode empties the table with it).
    QByteArray deleteHead() const { return m_delete.text.left(m_deleteHead); }

    ImportStatement &insertstr() override { return m_insert; }
    ImportStatement &updatestr() override { return m_update; }
    ImportStatement &selectstr() override { return m_select; }
    ImportStatement &deletestr() override { return m_delete; }
    qsizetype _insertlen() const override { return m_insertHead; }
    QString identityColumn() const override { return QString(); }

private:
    void initCommon(TAdmImportProfile *job, int32_t dataFormat);
    QString sourcePathForReader() const;

    TAdmImportProfile *profile = nullptr;
    SQLConnection *mySQLConnection = nullptr;
    std::weak_ptr<TAdmObjectSpace> database;
    QString sourceoriginalpath, sourceODBCString, sourcefilename;
    std::optional<SecurityScopedBookmark> sourcefileSSB;
    QString sourceworksheetname, sourceschemaname, sourcetablename;
    bool usesourcequery = false;
    QString sourcequery;
    QString targettablename;
    bool isNewTable_ = true;
    int32_t baseformat = -1;
    std::unique_ptr<RecordsFileReader_Base> base;
    QString rowDelimiter;
    bool includeTagAttributes = false;
    std::unique_ptr<ImportFieldMapping> importfieldmapping;
    double filesize = 0;
    bool enabled = true;
    int32_t importmode = -1;
    int (RecordsFileReader_Base::*readmode)() = nullptr;
    ImportStatementFlags m_flags;
    QByteArray m_create;
    ImportStatement m_insert, m_update, m_select, m_delete;
    qsizetype m_insertHead = 0, m_updateHead = 0, m_selectHead = 0, m_deleteHead = 0;
};
