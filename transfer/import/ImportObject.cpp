/*
 * Takes one import source from file to statement texts: it picks a record reader by data format,
 * hands it the profile's settings, maps source columns to the target table and builds the SQL the
 * reader completes. setupCommonParameters creates the reader and analyses the source,
 * setupFieldMappings fills the mapping from it, and prepareForImport turns mapping and mode into
 * statement heads. beforeImport then opens the stream, readRecordFromBase is called while records
 * last, and afterImport closes the stream. The four ImportStatement members are shared with the
 * reader through ImportStatementTarget and are cut back to their heads before another read.
 */
#include "transfer/import/ImportObject.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "access/SQLEncoding.h"
#include "app/TextFunctions.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmTable.h"
#include "model/format/FormatIdent.h"
#include "platform/Localized.h"
#include "transfer/TAdmImportProfile.h"
#include "transfer/import/RecordsFileReader_CSV.h"
#include "transfer/import/RecordsFileReader_JSON.h"
#include "transfer/import/RecordsFileReader_XML.h"

#include <QFileInfo>

namespace {

// Least capacity, in bytes, reserved for a statement's text; longer texts still grow as usual.
constexpr qsizetype m_iBufferSize = 65535;
constexpr int32_t kSQLiteQualifiedNamesVersion = 3000000;

QByteArray encoded(const QString &text, uint64_t encoding)
{
    return cStringFromString(text, encoding, nullptr);
}

// The head of a statement: its text, with room for the records the reader appends.
void setHead(ImportStatement &statement, qsizetype &head, const QString &text, uint64_t encoding)
{
    statement = ImportStatement{};
    statement.text = encoded(text, encoding);
    // The head is measured after encoding, in bytes, because resetToHead truncates bytes: "insert
    // into t (a,b) values " gives 27 in an ASCII-compatible encoding.
    head = statement.text.size();
    statement.text.reserve(std::max(head + 1, m_iBufferSize));
}

// Truncating keeps the head and drops the last record. The bind lists must go with the text, or
// the next record would be executed with leftover values.
void resetToHead(ImportStatement &statement, qsizetype head)
{
    statement.text.truncate(head);
    statement.values.clear();
    statement.types.clear();
    statement.nchars.clear();
}

// Default length and decimals of a column created from a mapping without a length.
void setCreateLength(TAdmFieldDef &field, uint64_t length, int32_t readerType)
{
    const QString type = field.type().toLower();
    int32_t defaultLength = 0;
    if (type == "char" || type == "varchar")
        defaultLength = 255;
    else if (type == "decimal" || type == "numeric")
        defaultLength = 10;
    else if (readerType == ftcBit)
        defaultLength = 64;
    // A length from the mapping wins over the default: varchar with 0 becomes 255, with 40 it
    // stays 40. Types outside the list get 0 unless the reader saw the source column as ftcBit.
    field.setLength(length > 0 ? static_cast<int32_t>(length) : defaultLength, true);
    field.setDecimals(type == "decimal" || type == "numeric" ? 2 : 0, true);
}

} // namespace

int32_t EffectiveImportMode(int32_t mode, bool isNewTable)
{
    if (!isNewTable)
        return mode;
    // Copy also becomes Append here, since a new table has no rows to empty first.
    return mode == kImportUpdate || mode == kImportDelete ? -1 : kImportAppend;
}

// Expects a mode that already went through EffectiveImportMode. UpdateAppend sets three flags,
// because a record is looked up and then either updated or inserted; Copy pairs delete with
// insert. A mode of -1 leaves at most fcreate set.
ImportStatementFlags ImportStatementFlagsForMode(int32_t mode, bool isNewTable)
{
    ImportStatementFlags flags;
    flags.fcreate = isNewTable;
    flags.finsert = mode == kImportAppend || mode == kImportUpdateAppend || mode == kImportCopy;
    flags.fupdate = mode == kImportUpdate || mode == kImportUpdateAppend;
    flags.fselect = mode == kImportUpdateAppend;
    flags.fdelete = mode == kImportDelete || mode == kImportCopy;
    return flags;
}

ImportObject::ImportObject(TAdmImportProfile *job, int32_t dataFormat)
{
    initCommon(job, dataFormat);
}

ImportObject::ImportObject(TAdmImportProfile *job, const SecurityScopedBookmark &bookmark, int32_t dataFormat)
{
    initCommon(job, dataFormat);
    sourcefileSSB = bookmark;
    // Only the last suffix is dropped, so "orders.v2.csv" proposes the table "orders.v2".
    sourcefilename = QFileInfo(bookmark.url().toLocalFile()).completeBaseName();
    // Must follow initCommon: the lookup for an existing table goes through the database that
    // initCommon stores.
    setTargetTableName(sourcefilename);
}

// The text serves three purposes: it is the path given to the reader when there is no bookmark,
// the source's name, and the first proposal for the target table.
ImportObject::ImportObject(TAdmImportProfile *job, const QString &sourceODBCString, int32_t dataFormat)
{
    initCommon(job, dataFormat);
    this->sourceODBCString = sourceODBCString;
    sourcefilename = sourceODBCString;
    setTargetTableName(sourceODBCString);
}

ImportObject::~ImportObject()
{
    cleanUpAfterImport();
}

// The job must not be null, while its connection may be; the mapping then works with server type
// 0.
void ImportObject::initCommon(TAdmImportProfile *job, int32_t dataFormat)
{
    profile = job;
    mySQLConnection = job->getConnection();
    database = job->getDatabase();
    baseformat = dataFormat;
    importfieldmapping =
        std::make_unique<ImportFieldMapping>(mySQLConnection ? mySQLConnection->serverType() : 0);
}

void ImportObject::setTargetTableName(const QString &name)
{
    targettablename = name;
    const std::shared_ptr<TAdmObjectSpace> schema = database.lock();
    // The name is looked up among tables and views alike. A schema that has already been released
    // also makes the table count as new, as nothing can be looked up in it.
    isNewTable_ = !schema || (!schema->FindTable(name) && !schema->FindView(name, schema->views()));
}

double ImportObject::getFileCurrentPosition() const
{
    return base ? base->fileCurrentPosition() : 0;
}

QString ImportObject::getSourceTableDisplayName() const
{
    return sourceschemaname.isEmpty() ? sourcetablename : sourceschemaname + "." + sourcetablename;
}

void ImportObject::showAlertMessage(const QString &text)
{
    profile->showAlertMessage(text);
}

QString ImportObject::sourcePathForReader() const
{
    // A bookmark takes precedence over the source text.
    return sourcefileSSB ? sourcefileSSB->url().toLocalFile() : sourceODBCString;
}

// Creates the reader on the first call and keeps it. Later calls only refresh the profile's
// settings, so the path and the connection are those of the moment of creation. A format outside
// the switch leaves base null, which callers have to check.
void ImportObject::_setupCommonParameters()
{
    if (!base) {
        switch (baseformat) {
        case kImportCSV:
        case kImportText:
            base = std::make_unique<RecordsFileReader_CSV>(this);
            break;
        case kImportXML:
            base = std::make_unique<RecordsFileReader_XML>(this);
            break;
        case kImportJSON:
            base = std::make_unique<RecordsFileReader_JSON>(this);
            break;
        default:
            return;
        }
        base->setSourceFileName(sourcePathForReader());
        // Formatting needs the server's version: a connection not yet up gives its settings only.
        if (mySQLConnection && mySQLConnection->isConnected())
            base->setTargetSomeSQLConnection(mySQLConnection);
        else
            base->setFormatContext(mySQLConnection);
    }
    base->setEncoding(profile->encoding());
    base->setFieldDelimiter(profile->delimiter);
    base->setTextQualifier(profile->qualifier);
    base->setRecordSeparator(profile->separator);
    const ImportRowsRange range = profile->getImportRowsRange();
    // Negative values are clamped to 0 before the cast; a -1 would otherwise turn into a huge
    // unsigned row number.
    base->setRangeOfRowsToRead(static_cast<uint64_t>(std::max<int64_t>(range.location, 0)),
                               static_cast<uint64_t>(std::max<int64_t>(range.length, 0)));
    base->setFieldNameRow(static_cast<int32_t>(std::max<int64_t>(profile->fieldNameRow, 0)));
    base->setDecimalSeparator(profile->strDecimalSeparator);
    base->setThousandSeparator(profile->strThousandSeparator);
    base->setDateDelimiter(profile->strDateSeparator);
    base->setTimeDelimiter(profile->strTimeSeparator);
    base->setUseFourDigitYear(profile->fourDigitYear);
    base->setDateFormat(profile->dateFormat);
    if (auto *json = dynamic_cast<RecordsFileReader_JSON *>(base.get()))
        json->setJsonTag(profile->jsonTag);
}

void ImportObject::_setupXMLParameters()
{
    if (auto *xml = dynamic_cast<RecordsFileReader_XML *>(base.get())) {
        xml->setRecordTagName(rowDelimiter);
        xml->setIncludeTagAttributes(includeTagAttributes);
    }
}

// Settings go in before the analysis, which reads the source by them. File access is held only for
// the analysis and is released whether it succeeds or not; the file size is taken over only on
// success.
bool ImportObject::setupCommonParameters()
{
    _setupCommonParameters();
    if (!base)
        return false;
    _setupXMLParameters();
    if (sourcefileSSB)
        sourcefileSSB->startAccessing();
    const bool analysed = base->analysisFileContent();
    if (analysed)
        filesize = base->fileSize();
    if (sourcefileSSB)
        sourcefileSSB->stopAccessing();
    return analysed;
}

QStringList ImportObject::loadJSONTags()
{
    _setupCommonParameters();
    auto *json = dynamic_cast<RecordsFileReader_JSON *>(base.get());
    return json ? json->loadJSONTags() : QStringList();
}

// Needs the reader from setupCommonParameters and does nothing without it. For a new table the
// target columns come from the source alone; for an existing one they are matched against the
// columns read from the schema.
void ImportObject::setupFieldMappings()
{
    if (!base)
        return;
    if (isNewTable_)
        importfieldmapping->setupFromBase(*base);
    else
        importfieldmapping->setupFromBaseWithFields(*base, _retrieveFieldsArray());
}

QList<std::shared_ptr<TAdmFieldDef>> ImportObject::_retrieveFieldsArray() const
{
    const std::shared_ptr<TAdmObjectSpace> schema = database.lock();
    const TAdmTablePtr table = schema ? schema->FindTable(targettablename) : nullptr;
    if (!table)
        return {};
    // The schema's session may have been lost since it was last used: the ordinary reconnect path
    // proves it alive (or opens it again) before the columns are read.
    if (const std::shared_ptr<SQLConnectionBase> connection = schema->sqlConnection())
        connection->connect();
    // Columns read short would map the file onto part of the table.
    DefinitionRead read = table->GetFieldsInfo();
    // Both results are combined, so a short read of either the columns or the foreign keys yields
    // an empty list rather than a partial one.
    read &= table->GetForeignKeysInfo();
    return read.isWhole() ? table->GetFieldDefs() : QList<std::shared_ptr<TAdmFieldDef>>();
}

bool ImportObject::isHasFieldMapped() const
{
    // For a new table a target field is not enough: the source column must also be marked as used.
    // isHasKey applies the same test and additionally asks for a key.
    for (const auto &source : importfieldmapping->getSourceFields())
        if (source->getTargetField() && (!isNewTable_ || source->getUsed()))
            return true;
    return false;
}

bool ImportObject::isHasKey() const
{
    for (const auto &source : importfieldmapping->getSourceFields())
        if (source->getTargetField() && (!isNewTable_ || source->getUsed()) &&
            source->getTargetField()->getKey())
            return true;
    return false;
}

// Call it after prepareForImport, which sets importmode; before that the mode is -1 and a mapped
// source would be reported as having no table. The checks run from the most general to the most
// specific, and the first that applies gives the text.
QString ImportObject::cannotImportReason() const
{
    if (!base || !isHasFieldMapped())
        return Localized("importnofieldmapped");
    // Update and Delete of a new table are prepared as no mode at all.
    if (importmode < 0)
        return LocalizedWithArguments("importnotableformatch", {targettablename});
    const bool matchesRows =
        importmode == kImportUpdate || importmode == kImportUpdateAppend || importmode == kImportDelete;
    // Without a key the reader makes no statement of a record and the source would seem to be empty.
    if (matchesRows && !isHasKey())
        return LocalizedWithArguments("importnokeycolumn", {targettablename});
    return {};
}

// Builds the texts in one pass over the mapping: column definitions for CREATE, the column list
// for INSERT, and the name and key records the reader uses for its own clauses. The mapping has to
// be final by now, as later changes do not reach these texts.
bool ImportObject::prepareForImport(int32_t mode)
{
    // Clears flags and texts first, so that an early return cannot leave statements of an earlier
    // mode behind.
    cleanUpAfterImport();
    importmode = EffectiveImportMode(mode, isNewTable_);
    // Without a reader this still answers true, but the flags stay empty and validateQueries
    // refuses the import afterwards.
    if (!base)
        return true;
    base->setEmptyStringAsNull(profile->fUseEmptyStringAsNull);
    switch (importmode) {
    case kImportAppend:
    case kImportCopy:
        readmode = profile->fUseExtendedInsert ? &RecordsFileReader_Base::readRecordForExtendedInsert
                                               : &RecordsFileReader_Base::readRecordForInsert;
        break;
    case kImportUpdate:
        readmode = &RecordsFileReader_Base::readRecordForUpdate;
        break;
    case kImportUpdateAppend:
        readmode = &RecordsFileReader_Base::readRecordForUpdateWithInsert;
        break;
    case kImportDelete:
        readmode = &RecordsFileReader_Base::readRecordForDelete;
        break;
    default: // only the new table's CREATE TABLE
        readmode = nullptr;
        break;
    }
    const ImportStatementFlags flags = ImportStatementFlagsForMode(importmode, isNewTable_);
    const int32_t serverType = mySQLConnection ? mySQLConnection->serverType() : 0;
    const bool tableOnly =
        serverType == kServerTypeSQLite && mySQLConnection->version < kSQLiteQualifiedNamesVersion;
    // Names are formatted for the server separately and then joined, so the dot stays outside any
    // quoting. SQLite below the version limit gets the table name alone.
    const QString target = tableOnly ? FormatIdent(targettablename, mySQLConnection)
                                     : FormatIdent(profile->getSpecifiedSchema(), mySQLConnection) + "." +
                                           FormatIdent(targettablename, mySQLConnection);

    QString create = QStringLiteral("create table %1 (").arg(target);
    QString insert = QStringLiteral("insert into %1 (").arg(target);
    QString keys;
    std::vector<std::pair<QByteArray, bool>> records;
    std::shared_ptr<SQLContext> context;
    // The context is needed only to render column definitions, so it is copied only when a table
    // is to be created.
    if (flags.fcreate && mySQLConnection)
        context = std::shared_ptr<SQLContext>(mySQLConnection->copyAsSQLContext().release());
    std::vector<int32_t> &types = base->fieldTypes();
    std::vector<uint8_t> &ignored = base->ignoreMask();
    // Each source column starts out ignored; the loop clears the mark for those that are used and
    // have a target. Columns left out of the mapping are therefore skipped by default.
    std::fill(ignored.begin(), ignored.end(), 1);
    int32_t keyOrder = 0;
    for (const auto &source : importfieldmapping->getSourceFields()) {
        ImportTargetField *field = source->getTargetField();
        if (!source->getUsed() || !field)
            continue;
        const QString quoted = FormatIdent(field->getName(), mySQLConnection);
        // A negative ID becomes a very large index here and so fails the range checks below.
        const auto id = static_cast<size_t>(source->getID());
        if (flags.fcreate && context) {
            const std::shared_ptr<TAdmFieldDef> def = TAdmFieldDef::GetInstanceByContext(context);
            def->setName(field->getName());
            def->setType(field->getType());
            // Reads types[id] while it still holds the source's type. The assignment further down
            // replaces it with the target's, so the two steps must keep this order.
            setCreateLength(*def, field->getLength(), id < types.size() ? types[id] : 0);
            // Key positions count key columns only: with keys in the first and third column they
            // get 1 and 2, and the second column gets 0.
            def->setPrimaryKeyOrder(field->getKey() ? ++keyOrder : 0);
            create += def->getFieldDefinition(true, true) + ",";
            if (field->getKey())
                keys += quoted + ",";
        }
        insert += quoted + ",";
        if (id < ignored.size()) {
            ignored[id] = 0;
            // From here on the reader sees the category of the target column, as values have to be
            // written the way the target expects. The mask's size guards this access too, so both
            // vectors must be equally long.
            types[id] = GetFieldTypeCatagoryN(field->getType(), serverType);
        }
        const QByteArray name = encoded(quoted, profile->encoding());
        // The limit applies to the quoted name in encoded bytes, not characters, and the name must
        // be strictly shorter than kNameSize. One name that is too long abandons the whole
        // preparation.
        if (static_cast<size_t>(name.size()) >= ImportFieldName::kNameSize) {
            showAlertMessage(LocalizedWithArguments("importcolumnnametoolong", {field->getName()}));
            cleanUpAfterImport();
            return false;
        }
        records.emplace_back(name, field->getKey());
    }
    base->setFieldNames(records);

    m_flags = flags;
    if (flags.fcreate) {
        if (keys.isEmpty()) {
            // The comma after the last column becomes the closing bracket: "(a int,b int," ends as
            // "(a int,b int)".
            create.back() = ')';
        } else {
            // With keys the column list keeps its last comma and the key clause follows it: "(a
            // int," and "a," give "(a int,primary key(a))".
            keys.back() = ')';
            create += "primary key(" + keys + ")";
        }
        m_create = encoded(create, profile->encoding());
    }
    // Closes the list in the same way: "(a,b," becomes "(a,b) values ", and the reader appends the
    // record's values after it.
    insert.back() = ')';
    insert += " values ";
    const uint64_t encoding = profile->encoding();
    // Only heads the mode uses are built. UPDATE, SELECT and DELETE end before their conditions,
    // which depend on the record.
    if (flags.finsert)
        setHead(m_insert, m_insertHead, insert, encoding);
    if (flags.fupdate)
        setHead(m_update, m_updateHead, QStringLiteral("update %1 set ").arg(target), encoding);
    if (flags.fselect)
        setHead(m_select, m_selectHead, QStringLiteral("select count(1) from %1").arg(target), encoding);
    if (flags.fdelete)
        setHead(m_delete, m_deleteHead, QStringLiteral("delete from %1").arg(target), encoding);
    return true;
}

// Checks that the texts the mode depends on were prepared. Mode -1 ends in the default branch, so
// a new table with only a CREATE text has no records to import.
bool ImportObject::validateQueries() const
{
    if (isNewTable_ && m_create.isEmpty())
        return false;
    switch (importmode) {
    case kImportAppend:
        return m_flags.finsert;
    case kImportUpdate:
        return m_flags.fupdate;
    case kImportUpdateAppend:
        return m_flags.fupdate && m_flags.fselect && m_flags.finsert;
    case kImportDelete:
        return m_flags.fdelete;
    case kImportCopy:
        return m_flags.fdelete && m_flags.finsert;
    default:
        return false;
    }
}

bool ImportObject::beforeImport()
{
    // This check also protects the use of base below: flags are set only after prepareForImport
    // has found a reader. A refusal comes before file access is started.
    if (!validateQueries())
        return false;
    // Access to the file has to be open before the stream is, and it stays open until afterImport.
    if (sourcefileSSB)
        sourcefileSSB->startAccessing();
    base->openStream();
    return true;
}

void ImportObject::afterImport()
{
    if (sourcefileSSB)
        sourcefileSSB->stopAccessing();
    if (base)
        base->closeStream();
}

// Only texts named by the flags are reset, matching the heads that were built. With no reader or
// no read mode the result is 0.
int ImportObject::readRecordFromBase()
{
    if (m_flags.finsert)
        resetToHead(m_insert, m_insertHead);
    if (m_flags.fupdate)
        resetToHead(m_update, m_updateHead);
    if (m_flags.fselect)
        resetToHead(m_select, m_selectHead);
    if (m_flags.fdelete)
        resetToHead(m_delete, m_deleteHead);
    return base && readmode ? (base.get()->*readmode)() : 0;
}

// Drops flags, texts and head lengths together, since a head length is meaningful only for its own
// text. The reader, the mapping and the mode are kept for another preparation.
void ImportObject::cleanUpAfterImport()
{
    m_flags = {};
    m_create.clear();
    m_insert = m_update = m_select = m_delete = ImportStatement{};
    m_insertHead = m_updateHead = m_selectHead = m_deleteHead = 0;
}
