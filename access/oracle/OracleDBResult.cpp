/*
 * Reads the result of an executed OCI statement and appends its rows to a tabu_table. A fetch call
 * describes the columns, gives them arrays for up to 256 rows, and registers these with OCI; it
 * then fetches batch after batch and turns each row into bytes. The oracle_fetch_field record
 * carries a column through all of this: its define type selects the storage, the conversion and
 * the release. Values come either straight from the fetch arrays or from the column's converted
 * buffer, and a row is measured before it is written. The socket holds the status and the last
 * error, which it shares with its other users. Once the statement is invalidated, unread rows are
 * reported as an error instead of a normal end.
 */
#include "access/oracle/OracleDBResult.h"

#include "access/PartialText.h"
#include "access/SQLDatasetField.h"
#include "access/SQLEncoding.h"
#include "access/oracle/OracleAPISocket.h"
#include "access/oracle/OracleLibrary.h"
#include "access/oracle/OracleNumber.h"
#include "model/format/NonFlattenPath.h"
#include "platform/SystemLog.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A LONG value grows by this many bytes for each piece.
constexpr ub4 kLongPiece = 32768;
constexpr size_t kLobPiece = 65536;
// A CLOB longer than this is read as its beginning when large text is kept short: the characters of
// one piece, at most four bytes each.
constexpr ub4 kLargeTextBeginning = kLobPiece / 4;
// The upper limit of rows in one fetch array; a call for fewer rows makes smaller arrays.
constexpr uint64_t kFetchArrayRows = 256;

bool isTimestamp(ub2 t)
{
    return t == SQLT_TIMESTAMP || t == SQLT_TIMESTAMP_TZ || t == SQLT_TIMESTAMP_LTZ;
}
bool isLob(ub2 t)
{
    return t == SQLT_CLOB || t == SQLT_BLOB || t == SQLT_BFILEE || t == SQLT_CFILEE;
}
bool isLong(ub2 t)
{
    return t == SQLT_LNG || t == SQLT_LBI;
}
bool isObject(ub2 t)
{
    return t == SQLT_NTY || t == SQLT_REF;
}
bool isCursor(ub2 t)
{
    return t == SQLT_CUR || t == SQLT_RSET;
}

// At least one element is allocated, because calloc for zero elements may return null.
template <typename T> T *zeroed(size_t n)
{
    return static_cast<T *>(calloc(n ? n : 1, sizeof(T)));
}

// The column's converted buffer with room for at least capacity bytes, kept from row to row: numbers
// and dates are written straight into it.
char *convertedRoom(oracle_fetch_field *f, uint64_t capacity)
{
    // The old content is dropped and not moved, since the caller is about to write a new value.
    if (f->convertedCapacity < capacity || !f->converted) {
        free(f->converted);
        f->converted = static_cast<char *>(malloc(capacity));
        f->convertedCapacity = capacity;
    }
    return f->converted;
}

} // namespace

// Makes one record per column with room for the given number of rows. The fetch storage itself
// comes later from defineFetchField, because it depends on the column's type. Release the result
// with oracle_fetch_field_free and the same count.
oracle_fetch_field *oracle_fetch_field_init(uint32_t count, uint32_t rows)
{
    auto *fields = new oracle_fetch_field[count ? count : 1];
    for (uint32_t i = 0; i < count; ++i) {
        oracle_fetch_field &f = fields[i];
        f.rowCapacity = rows;
        f.returnedLengths = zeroed<ub2>(rows);
        f.pieceLengths = zeroed<ub4>(rows);
        f.indicators = zeroed<sb2>(rows);
        // The fetch loop takes -1 for NULL, so a slot starts out as not NULL.
        for (uint32_t r = 0; r < rows; ++r)
            f.indicators[r] = 1;
        f.values = zeroed<void *>(rows);
        f.nullStructures = zeroed<void *>(rows);
    }
    return fields;
}

// Runs before each row, so no length is left over from the row before. The converted buffers
// remain for reuse.
void oracle_fetch_field_clear_data(oracle_fetch_field *fields, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        fields[i].convertedLength = 0;
        fields[i].convertedCapacity = fields[i].converted ? fields[i].convertedCapacity : 0;
    }
}

// The define type tells who owns the row values. LONG values are heap buffers, and LOBs and
// timestamps are OCI descriptors, so both are freed here. Cursor handles belong to m_cursorHandles
// and object instances are released by their handlers, so for those only the arrays go.
void oracle_fetch_field_free(oracle_fetch_field *fields, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        oracle_fetch_field &f = fields[i];
        if (isLong(f.defineType)) {
            for (uint32_t r = 0; r < f.rowCapacity; ++r)
                free(f.values[r]);
        } else if (isLob(f.defineType) || isTimestamp(f.defineType)) {
            for (uint32_t r = 0; r < f.rowCapacity; ++r)
                if (f.values[r] && KrvOCIDescriptorFree)
                    KrvOCIDescriptorFree(
                        f.values[r], isLob(f.defineType)
                                         ? (f.defineType >= SQLT_BFILEE ? OCI_DTYPE_FILE : OCI_DTYPE_LOB)
                                         : (f.defineType == SQLT_TIMESTAMP      ? OCI_DTYPE_TIMESTAMP
                                            : f.defineType == SQLT_TIMESTAMP_TZ ? OCI_DTYPE_TIMESTAMP_TZ
                                                                                : OCI_DTYPE_TIMESTAMP_LTZ));
        }
        free(f.block);
        free(f.converted);
        free(f.returnedLengths);
        free(f.pieceLengths);
        free(f.indicators);
        free(f.values);
        free(f.nullStructures);
    }
    delete[] fields;
}

// The statement must already be executed or described, because the number of columns is read from
// it here. If ownsStatement is false, the handle is left for its owner to free.
OracleDBResult::OracleDBResult(OCIStmt *statement, uint64_t encoding, OracleAPISocket *socket, bool select,
                               bool ownsStatement)
    : m_APIStatement(statement), m_ownsStatement(ownsStatement), m_ourEncoding(encoding),
      selectStatement(select), m_oracleSocket(socket)
{
    ub4 count = 0;
    socket->setStatus(KrvOCIAttrGet(m_APIStatement, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT,
                                    socket->errorHandler()));
    m_numFields = count;
}

OracleDBResult::~OracleDBResult()
{
    invalidateThisResult();
}

// Ends the result while the object itself lives on: its methods then find no statement and return
// nothing. A second call does no harm, because the first clears the cursor handles and the
// statement pointer. The early-close test needs that pointer, so it comes before the reset.
void OracleDBResult::invalidateThisResult()
{
    for (auto &[pos, handles] : m_cursorHandles)
        for (OCIStmt *nested : handles)
            if (nested && KrvOCIHandleFree)
                KrvOCIHandleFree(nested, OCI_HTYPE_STMT);
    m_cursorHandles.clear();
    if (m_APIStatement && m_ownsStatement && KrvOCIHandleFree)
        KrvOCIHandleFree(m_APIStatement, OCI_HTYPE_STMT);
    // Another statement on the socket ends a result whose rows were not all read: a later fetch is a
    // cut, not the end.
    if (m_APIStatement && selectStatement && !resultFetched)
        m_closedEarly = true;
    m_APIStatement = nullptr;
    m_numFields = 0;
}

// The error text belongs to the socket, so it can also stem from other work done on the same
// connection.
bool OracleDBResult::hasABadState() const
{
    return m_oracleSocket && !m_oracleSocket->getLastErrorMessage().isEmpty();
}

// Zero for a SELECT and for a result already invalidated; otherwise the row count OCI keeps on the
// statement.
uint64_t OracleDBResult::getAffectedRows() const
{
    if (selectStatement || !m_APIStatement)
        return 0;
    ub4 rows = 0;
    KrvOCIAttrGet(m_APIStatement, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT,
                  m_oracleSocket->errorHandler());
    return rows;
}

QString OracleDBResult::getErrorMessage() const
{
    return m_oracleSocket ? m_oracleSocket->getLastErrorMessage() : QString();
}

QString OracleDBResult::getWarningMessage() const
{
    return m_oracleSocket ? m_oracleSocket->getLastWarningMessage() : QString();
}

// Describes the columns without fetching. Positions count from 1, and a column whose parameter or
// name cannot be read is left out, so the list can be shorter than m_numFields.
QList<SQLDatasetField> OracleDBResult::newFetchFields()
{
    QList<SQLDatasetField> fields;
    if (!m_APIStatement || !selectStatement)
        return fields;
    OCIError *err = m_oracleSocket->errorHandler();
    for (ub4 pos = 1; pos <= m_numFields; ++pos) {
        void *param = nullptr;
        if (KrvOCIParamGet(m_APIStatement, OCI_HTYPE_STMT, err, &param, pos) != OCI_SUCCESS)
            continue;
        ub2 type = 0;
        char *name = nullptr;
        ub4 nameLength = 0;
        ub1 nullable = 0, form = 0;
        KrvOCIAttrGet(param, OCI_DTYPE_PARAM, &type, nullptr, OCI_ATTR_DATA_TYPE, err);
        KrvOCIAttrGet(param, OCI_DTYPE_PARAM, &name, &nameLength, OCI_ATTR_NAME, err);
        KrvOCIAttrGet(param, OCI_DTYPE_PARAM, &nullable, nullptr, OCI_ATTR_IS_NULL, err);
        KrvOCIAttrGet(param, OCI_DTYPE_PARAM, &form, nullptr, OCI_ATTR_CHARSET_FORM, err);
        // The name points into memory of the parameter, so it is decoded before the parameter is
        // freed below.
        QString text = name ? stringFromCString(name, nameLength, m_ourEncoding) : QString();
        if (!text.isNull()) {
            SQLDatasetField field(type, 3, false);
            field.setPathname(NonFlattenPath(QStringList{text}));
            field.setNCharType(form == SQLCS_NCHAR);
            field.edited = false;
            field.primarykey = false;
            field.allownull = nullable != 0;
            field.autoincrement = false;
            field.isunsigned = type == SQLT_UIN;
            fields.append(field);
        }
        KrvOCIDescriptorFree(param, OCI_DTYPE_PARAM);
    }
    return fields;
}

// Prepares one column for the fetch: reads its description, chooses the define type and value
// size, allocates storage for all rows, and registers it with OCI. The define type, not the
// column's own type, decides later how values are converted and freed. pos counts from 1.
void OracleDBResult::defineFetchField(oracle_fetch_field *f, ub4 pos)
{
    OCIError *err = m_oracleSocket->errorHandler();
    OCIEnv *env = m_oracleSocket->environmentHandler();
    void *param = nullptr;
    m_oracleSocket->setStatus(KrvOCIParamGet(m_APIStatement, OCI_HTYPE_STMT, err, &param, pos));
    ub2 dataSize = 0, charSize = 0;
    ub1 charUsed = 0;
    KrvOCIAttrGet(param, OCI_DTYPE_PARAM, &f->typeCode, nullptr, OCI_ATTR_DATA_TYPE, err);
    KrvOCIAttrGet(param, OCI_DTYPE_PARAM, &f->charsetForm, nullptr, OCI_ATTR_CHARSET_FORM, err);
    if (KrvOCIAttrGet(param, OCI_DTYPE_PARAM, &charUsed, nullptr, OCI_ATTR_CHAR_USED, err) != OCI_SUCCESS)
        charUsed = 0;
    f->charSemantics = charUsed;
    KrvOCIAttrGet(param, OCI_DTYPE_PARAM, &charSize, nullptr, OCI_ATTR_CHAR_SIZE, err);
    KrvOCIAttrGet(param, OCI_DTYPE_PARAM, &dataSize, nullptr, OCI_ATTR_DATA_SIZE, err);
    // The length is in characters for a column declared with character semantics, otherwise in
    // bytes.
    ub4 columnSize = charUsed ? charSize : dataSize;
    OCIRef *typeRef = nullptr;
    const int64_t version = m_oracleSocket->getServerVersion().toLongLong();
    auto readPrecisionScale = [&] {
        KrvOCIAttrGet(param, OCI_DTYPE_PARAM, &f->precision, nullptr, OCI_ATTR_PRECISION, err);
        KrvOCIAttrGet(param, OCI_DTYPE_PARAM, &f->scale, nullptr, OCI_ATTR_SCALE, err);
    };
    switch (f->typeCode) {
    case SQLT_NUM:
    case SQLT_VNU:
    case SQLT_PDN:
        readPrecisionScale();
        // Oracle describes a FLOAT column as a number with a non-zero precision and scale -127,
        // and such a column is fetched as an 8-byte double. A plain NUMBER also has scale -127 but
        // precision 0, so it keeps the exact number format. That format gets at least 22 bytes: a
        // column size of 22 gives 23, a size of 10 gives 22.
        if (version >= 100000 && f->precision != 0 && f->scale == -127)
            f->defineType = SQLT_BDOUBLE, f->valueSize = 8;
        else
            f->defineType = SQLT_VNU, f->valueSize = columnSize + 1 < 22 ? 22 : columnSize + 1;
        break;
    case SQLT_INT:
        f->defineType = SQLT_INT, f->valueSize = 4;
        break;
    case SQLT_FLT:
    case SQLT_BDOUBLE:
    case SQLT_IBDOUBLE:
        if (version >= 100000)
            f->defineType = SQLT_BDOUBLE, f->valueSize = 8;
        else
            f->defineType = SQLT_VNU, f->valueSize = 23;
        break;
    case SQLT_LNG:
    case SQLT_LBI:
        f->defineType = f->typeCode;
        // A LONG has no useful length in its description. This is the largest size the signed
        // parameter can take, and the memory is allocated piece by piece during the fetch.
        f->valueSize = 0x7fffffff;
        break;
    case SQLT_DAT:
    case SQLT_ODT:
    case SQLT_DATE:
        // A date is fetched as an OCIDate structure and turned into text row by row, using this
        // format.
        f->defineType = SQLT_ODT, f->valueSize = sizeof(OCIDate), f->format = OracleDateFormat;
        break;
    case SQLT_VBI:
    case SQLT_LVB:
        f->defineType = f->typeCode, f->valueSize = columnSize;
        break;
    case SQLT_BFLOAT:
    case SQLT_IBFLOAT:
        f->defineType = SQLT_BFLOAT, f->valueSize = 4;
        break;
    case SQLT_BIN:
        f->defineType = SQLT_BIN, f->valueSize = 2000 > columnSize ? 2000 : columnSize;
        break;
    case SQLT_UIN:
        f->defineType = SQLT_UIN, f->valueSize = 8;
        break;
    case SQLT_CUR:
    case SQLT_RSET:
        f->defineType = f->typeCode, f->valueSize = 8;
        break;
    case SQLT_RDD:
        // Wide enough for the logical rowid of an index-organised table, not only a physical one.
        f->defineType = SQLT_STR, f->valueSize = 4000;
        break;
    case SQLT_INTERVAL_YM:
    case SQLT_INTERVAL_DS:
        readPrecisionScale();
        // Intervals are converted to text by OCI during the fetch, so they need no handler of
        // their own.
        f->defineType = SQLT_STR, f->valueSize = 32;
        break;
    case SQLT_CLOB:
    case SQLT_BLOB:
    case SQLT_BFILEE:
    case SQLT_CFILEE:
    case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_TZ:
    case SQLT_TIMESTAMP_LTZ:
        if (isTimestamp(f->typeCode)) {
            readPrecisionScale();
            f->format = OracleAPISocket::DateTimeFormatForType(f->typeCode);
        }
        f->defineType = f->typeCode;
        break;
    case SQLT_NTY:
    case SQLT_REF:
        f->defineType = f->typeCode;
        // The type's reference belongs to the parameter: resolve it before the parameter is freed.
        KrvOCIAttrGet(param, OCI_DTYPE_PARAM, &typeRef, nullptr, OCI_ATTR_REF_TDO, err);
        if (typeRef)
            KrvOCITypeByRef(env, err, typeRef, OCI_DURATION_SESSION, OCI_TYPEGET_HEADER, &f->typeDescriptor);
        break;
    default:
        f->defineType = SQLT_STR;
        // One character takes up to four bytes in UTF-8: a VARCHAR2(10 CHAR) gets 10 * 4 + 4 = 44
        // bytes. A size in bytes is multiplied too, since conversion to UTF-8 can lengthen the
        // text.
        f->valueSize = columnSize * 4 + 4;
        break;
    }
    KrvOCIDescriptorFree(param, OCI_DTYPE_PARAM);
    if (f->format)
        f->formatLength = static_cast<ub1>(strlen(f->format));

    const ub4 rows = f->rowCapacity;
    sword rc = OCI_SUCCESS;
    if (isLong(f->defineType)) {
        // No buffer is given. The fetch then stops with OCI_NEED_DATA, and _dymanicFetchForFields
        // supplies memory for each piece.
        rc = KrvOCIDefineByPos(m_APIStatement, &f->define, err, pos, nullptr, static_cast<sb4>(f->valueSize),
                               f->defineType, nullptr, nullptr, nullptr, OCI_DYNAMIC_FETCH);
        KrvOCIDefineArrayOfStruct(f->define, err, 0, 0, 0, 0);
    } else if (isTimestamp(f->defineType) || isLob(f->defineType)) {
        ub4 dtype = isLob(f->defineType) ? (f->defineType >= SQLT_BFILEE ? OCI_DTYPE_FILE : OCI_DTYPE_LOB)
                                         : (f->defineType == SQLT_TIMESTAMP      ? OCI_DTYPE_TIMESTAMP
                                            : f->defineType == SQLT_TIMESTAMP_TZ ? OCI_DTYPE_TIMESTAMP_TZ
                                                                                 : OCI_DTYPE_TIMESTAMP_LTZ);
        // Each slot needs a descriptor of the matching kind before the fetch, because OCI writes
        // into the descriptor and not into the slot.
        for (ub4 r = 0; r < rows; ++r)
            KrvOCIDescriptorAlloc(env, &f->values[r], dtype, 0, nullptr);
        rc = KrvOCIDefineByPos(m_APIStatement, &f->define, err, pos, f->values,
                               isLob(f->defineType) ? -1 : static_cast<sb4>(sizeof(void *)), f->defineType,
                               f->indicators, nullptr, nullptr, OCI_DEFAULT);
        // The strides tell OCI how far apart the rows lie: one pointer per value and one sb2 per
        // indicator.
        KrvOCIDefineArrayOfStruct(f->define, err, sizeof(void *), sizeof(sb2), 0, 0);
    } else if (isCursor(f->defineType)) {
        // Each row's slot must hold a statement handle of its own before the define.
        std::vector<OCIStmt *> &handles = m_cursorHandles[pos];
        // The handles are kept per column position from one fetch call to the next, and the list
        // grows only when a call needs more rows. invalidateThisResult frees them.
        while (handles.size() < rows) {
            OCIStmt *nested = nullptr;
            KrvOCIHandleAlloc(env, reinterpret_cast<void **>(&nested), OCI_HTYPE_STMT, 0, nullptr);
            handles.push_back(nested);
        }
        for (ub4 r = 0; r < rows; ++r)
            f->values[r] = handles[r];
        rc = KrvOCIDefineByPos(m_APIStatement, &f->define, err, pos, f->values, 0, f->defineType,
                               f->indicators, nullptr, nullptr, OCI_DEFAULT);
        KrvOCIDefineArrayOfStruct(f->define, err, sizeof(void *), sizeof(sb2), 0, 0);
    } else if (isObject(f->defineType)) {
        f->objectTypeCode = objectTypeCodeOf(f->typeDescriptor);
        // Objects take two steps: a define without a buffer, then a second call that names the
        // arrays for instances and null structures. The type code is read beforehand because the
        // row handlers choose their path by it.
        rc = KrvOCIDefineByPos(m_APIStatement, &f->define, err, pos, nullptr, 0, f->defineType, f->indicators,
                               nullptr, nullptr, OCI_DEFAULT);
        if (rc == OCI_SUCCESS)
            rc = KrvOCIDefineObject(f->define, err, f->typeDescriptor, f->values, nullptr, f->nullStructures,
                                    nullptr);
        // The second stride is a pointer's width for SQLT_NTY, whose null information comes as
        // pointers to structures, and that of an sb2 for SQLT_REF, which uses the indicator array.
        KrvOCIDefineArrayOfStruct(f->define, err, sizeof(void *),
                                  f->defineType == SQLT_NTY ? sizeof(void *) : sizeof(sb2), 0, 0);
    } else {
        // Not cleared: every fetch writes each row's bytes, indicator and length before they are read, and
        // clearing the whole block at every fetch call would cost more than the values themselves.
        f->block = static_cast<char *>(malloc(static_cast<size_t>(rows) * f->valueSize + 1));
        rc = KrvOCIDefineByPos(m_APIStatement, &f->define, err, pos, f->block, static_cast<sb4>(f->valueSize),
                               f->defineType, f->indicators, f->returnedLengths, nullptr, OCI_DEFAULT);
        // Row r starts at r * valueSize in the block, and the row handlers compute the same
        // address. Indicators and returned lengths lie in arrays of their own.
        KrvOCIDefineArrayOfStruct(f->define, err, f->valueSize, sizeof(sb2), sizeof(ub2), 0);
        if (f->defineType == SQLT_STR) {
            // Text is requested as UTF-8, whatever character set the client environment has. The
            // form must match the column, or NCHAR data would pass through the database character
            // set and could lose characters.
            ub2 cs = OCI_AL32UTF8_CHARSET_ID;
            ub1 form = f->charsetForm == SQLCS_NCHAR ? SQLCS_NCHAR : SQLCS_IMPLICIT;
            KrvOCIAttrSet(f->define, OCI_HTYPE_DEFINE, &cs, 0, OCI_ATTR_CHARSET_ID, err);
            KrvOCIAttrSet(f->define, OCI_HTYPE_DEFINE, &form, 0, OCI_ATTR_CHARSET_FORM, err);
        }
    }
    m_oracleSocket->setStatus(rc);
}

// Copies the bytes into the column's converted buffer and puts a zero behind them. The source must
// not be that buffer itself, because making room may free it. A length of 0 still leaves a buffer,
// so the value is empty and not NULL.
void OracleDBResult::setConverted(oracle_fetch_field *f, const char *bytes, uint64_t length)
{
    convertedRoom(f, length + 1);
    if (length)
        memcpy(f->converted, bytes, length);
    f->converted[length] = 0;
    f->convertedLength = length;
}

// Turns the fixed-size C values into text. They are copied out of the raw block with memcpy, which
// needs neither a cast of the pointer nor an aligned address.
void OracleDBResult::_handleCDataType(oracle_fetch_field *f)
{
    const char *p = f->block + static_cast<size_t>(f->currentRow) * f->valueSize;
    char text[64];
    switch (f->defineType) {
    case SQLT_INT: {
        int32_t v;
        memcpy(&v, p, 4);
        snprintf(text, sizeof text, "%d", v);
        break;
    }
    // The shortest text that reads back as the same value: a FLOAT column fetched as a double
    // shows the digits stored (0.1), not the binary noise a fixed precision adds (0.10000000000000001).
    case SQLT_BFLOAT: {
        // to_chars writes no terminator, so one byte of the array is held back and the zero goes
        // where the written text ends.
        float v;
        memcpy(&v, p, 4);
        *std::to_chars(text, text + sizeof text - 1, v).ptr = '\0';
        break;
    }
    case SQLT_BDOUBLE: {
        double v;
        memcpy(&v, p, 8);
        *std::to_chars(text, text + sizeof text - 1, v).ptr = '\0';
        break;
    }
    // Reached for SQLT_UIN, which is defined with 8 bytes.
    default: {
        uint64_t v;
        memcpy(&v, p, 8);
        snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(v));
        break;
    }
    }
    setConverted(f, text, strlen(text));
}

// The digits go straight into the converted buffer, which saves a copy. The room asked for is the
// longest text the conversion can give.
void OracleDBResult::_handleVNU(oracle_fetch_field *f)
{
    f->convertedLength = OracleVarnumToText(
        reinterpret_cast<const uint8_t *>(f->block + static_cast<size_t>(f->currentRow) * f->valueSize),
        convertedRoom(f, kOracleNumberTextMax));
}

namespace {

// Room for a date's text: the 255 bytes the conversion may write and a terminator behind them.
constexpr ub4 kDateTextBytes = 255;

// Ends the date text a conversion wrote into the converted buffer; the empty text when it failed.
void endDateText(oracle_fetch_field *f, sword rc, ub4 size)
{
    // The size OCI reports is capped at 255, and strnlen stops at an earlier zero byte. The
    // terminator therefore lands at index 255 at the latest, which is why callers ask for 256
    // bytes.
    f->convertedLength = rc == OCI_SUCCESS ? strnlen(f->converted, std::min(size, kDateTextBytes)) : 0;
    f->converted[f->convertedLength] = 0;
}

} // namespace

void OracleDBResult::_handleDate(oracle_fetch_field *f)
{
    // The size goes in as the room available and comes back as the length written.
    ub4 size = kDateTextBytes;
    char *buf = convertedRoom(f, kDateTextBytes + 1);
    const auto *date =
        reinterpret_cast<const OCIDate *>(f->block + static_cast<size_t>(f->currentRow) * f->valueSize);
    sword rc =
        KrvOCIDateToText(m_oracleSocket->errorHandler(), date, reinterpret_cast<const oratext *>(f->format),
                         f->formatLength, nullptr, 0, &size, reinterpret_cast<oratext *>(buf));
    m_oracleSocket->setStatus(rc);
    endDateText(f, rc, size);
}

void OracleDBResult::_handleDateTime(oracle_fetch_field *f)
{
    ub4 size = kDateTextBytes;
    char *buf = convertedRoom(f, kDateTextBytes + 1);
    // A positive scale is the column's number of fractional digits, so TIMESTAMP(6) is written
    // with 6. A scale of 0 or less asks for 9.
    ub1 precision = static_cast<ub1>(f->scale > 0 ? f->scale : 9);
    sword rc = KrvOCIDateTimeToText(m_oracleSocket->environmentHandler(), m_oracleSocket->errorHandler(),
                                    static_cast<OCIDateTime *>(f->values[f->currentRow]),
                                    reinterpret_cast<const OraText *>(f->format), f->formatLength, precision,
                                    nullptr, 0, &size, reinterpret_cast<OraText *>(buf));
    m_oracleSocket->setStatus(rc);
    endDateText(f, rc, size);
}

// Reads the current row's LOB into the converted buffer. A file locator gives a record of names
// without reading the file, a long CLOB may give its beginning only, and anything else is read
// whole. The LOB is opened after the early returns, and both paths behind that point close it
// again.
void OracleDBResult::_handleLOB(oracle_fetch_field *f)
{
    OCISvcCtx *svc = m_oracleSocket->serviceContextHandler();
    OCIError *err = m_oracleSocket->errorHandler();
    auto *lob = static_cast<OCILobLocator *>(f->values[f->currentRow]);
    // A skipped BLOB becomes an empty value; a NULL one does not get this far in the row loop.
    if (f->defineType == SQLT_BLOB && m_fDoNotFetchBLOB) {
        setConverted(f, "", 0);
        return;
    }
    if (f->defineType == SQLT_BFILEE || f->defineType == SQLT_CFILEE) {
        // The layout is fixed: directory at 0, file name at 30, existence flag at 285, together 30
        // + 255 + 1 = 286 bytes. _manuiplateNTYValue takes the record apart by the same offsets.
        char record[286];
        memset(record, 0, sizeof record);
        ub2 dirLength = 30, nameLength = 255;
        KrvOCILobFileGetName(m_oracleSocket->environmentHandler(), err, lob,
                             reinterpret_cast<OraText *>(record), &dirLength,
                             reinterpret_cast<OraText *>(record + 30), &nameLength);
        boolean exists = 0;
        m_oracleSocket->setStatus(KrvOCILobFileExists(svc, err, lob, &exists));
        record[285] = exists ? 1 : 0;
        setConverted(f, record, sizeof record);
        return;
    }
    m_oracleSocket->setStatus(KrvOCILobOpen(svc, err, lob, OCI_LOB_READONLY));
    // OCI counts characters for a CLOB and bytes for a BLOB. The comparison with
    // kLargeTextBeginning is made for CLOBs alone, so it compares characters with characters.
    ub4 length = 0;
    KrvOCILobGetLength(svc, err, lob, &length);
    ub1 form = SQLCS_IMPLICIT;
    ub2 charset = 0;
    if (f->defineType == SQLT_CLOB) {
        // An NCLOB has a different character set form, so the locator is asked for it. A BLOB
        // keeps charset 0, as its bytes are not converted.
        KrvOCILobCharSetForm(m_oracleSocket->environmentHandler(), err, lob, &form);
        charset = OCI_AL32UTF8_CHARSET_ID;
    }
    QByteArray value;
    std::unique_ptr<char[]> piece(new char[kLobPiece]);
    if (f->defineType == SQLT_CLOB && m_fLargeTextAsBeginning && length > kLargeTextBeginning) {
        // The limit is given in characters: 16384 of them at four bytes each just fill the
        // 65536-byte piece, so one call is enough. Afterwards amount holds the bytes read, and the
        // full length goes into the stored form next to the text.
        oraub8 amount = 0, characters = kLargeTextBeginning;
        sword rc = KrvOCILobRead2(svc, err, lob, &amount, &characters, 1, piece.get(), kLobPiece,
                                  OCI_ONE_PIECE, nullptr, nullptr, charset, form);
        m_oracleSocket->setStatus(rc);
        if (rc == OCI_SUCCESS)
            value = PartialText::rawForm(piece.get(), static_cast<size_t>(amount), length);
        else
            SystemLog(QString("read LOB error (%1): %2").arg(rc).arg(m_oracleSocket->getLastErrorMessage()));
        KrvOCILobClose(svc, err, lob);
        setConverted(f, value.constData(), static_cast<uint64_t>(value.size()));
        return;
    }
    ub1 which = OCI_FIRST_PIECE;
    for (;;) {
        // Both amounts 0: the whole LOB, piece by piece. A CLOB's character amount is always read and
        // written.
        oraub8 amount = 0, characters = 0;
        sword rc = KrvOCILobRead2(svc, err, lob, &amount, &characters, 1, piece.get(), kLobPiece, which,
                                  nullptr, nullptr, charset, form);
        m_oracleSocket->setStatus(rc);
        // The last piece arrives with OCI_SUCCESS and the earlier ones with OCI_NEED_DATA, so both
        // are appended. A BLOB of 150000 bytes comes as 65536, 65536 and 18928.
        if (rc == OCI_NEED_DATA || rc == OCI_SUCCESS)
            value.append(piece.get(), static_cast<qsizetype>(amount));
        if (rc == OCI_NEED_DATA) {
            which = OCI_NEXT_PIECE;
            continue;
        }
        if (rc == OCI_ERROR)
            SystemLog(QString("read LOB error (%1): %2").arg(rc).arg(m_oracleSocket->getLastErrorMessage()));
        else if (rc != OCI_SUCCESS)
            SystemLog("Unexpected ERROR: OCILobRead2() LOB.\n");
        break;
    }
    KrvOCILobClose(svc, err, lob);
    setConverted(f, value.constData(), static_cast<uint64_t>(value.size()));
}

// Makes the current row's value ready and leaves its length in convertedLength. A non-null return
// points into the fetch storage, and the bytes can be copied from there; null means the value is
// in f->converted. Either way the bytes must be used before the next row or fetch overwrites them.
const char *OracleDBResult::manipulateDataForFetchField(oracle_fetch_field *f)
{
    const ub4 row = f->currentRow;
    switch (f->defineType) {
    case SQLT_INT:
    case SQLT_BFLOAT:
    case SQLT_BDOUBLE:
    case SQLT_UIN:
        _handleCDataType(f);
        break;
    case SQLT_VNU:
        _handleVNU(f);
        break;
    case SQLT_LNG:
    case SQLT_LBI:
        f->convertedLength = f->pieceLengths[row];
        return static_cast<const char *>(f->values[row]);
    case SQLT_NTY:
        _handleNTY(f);
        break;
    case SQLT_REF:
        _handleREF(f);
        break;
    case SQLT_VBI:
    case SQLT_LVB:
    case SQLT_CUR:
    case SQLT_RSET:
        // These types are shown as empty values. The buffer is dropped so that the caller finds
        // none and falls back to an empty string.
        free(f->converted);
        f->converted = nullptr;
        f->convertedCapacity = 0;
        f->convertedLength = 0;
        break;
    case SQLT_CLOB:
    case SQLT_BLOB:
    case SQLT_BFILEE:
    case SQLT_CFILEE:
        _handleLOB(f);
        break;
    case SQLT_ODT:
        _handleDate(f);
        break;
    case SQLT_TIMESTAMP:
    case SQLT_TIMESTAMP_TZ:
    case SQLT_TIMESTAMP_LTZ:
        _handleDateTime(f);
        break;
    default: {
        // The returned length holds: a text may contain CHR(0). No text value exceeds 32767 bytes.
        const char *p = f->block + static_cast<size_t>(row) * f->valueSize;
        f->convertedLength = f->returnedLengths[row];
        return p;
    }
    }
    return nullptr;
}

// Carries on a fetch that stopped with OCI_NEED_DATA because of LONG columns. In each round OCI
// names the column and row it wants a piece for, gets memory at the end of that value, and is
// called again. The result is the number of rows completed meanwhile, taken from the growth of the
// statement's running row count.
uint64_t OracleDBResult::_dymanicFetchForFields(oracle_fetch_field *fields, uint32_t count)
{
    OCIError *err = m_oracleSocket->errorHandler();
    ub4 startRows = 0;
    KrvOCIAttrGet(m_APIStatement, OCI_HTYPE_STMT, &startRows, nullptr, OCI_ATTR_ROW_COUNT, err);
    oracle_fetch_field *previous = nullptr;
    do {
        void *handle = nullptr;
        ub4 type = 0, iteration = 0, index = 0;
        ub1 direction = 0, piece = 0;
        m_oracleSocket->setStatus(KrvOCIStmtGetPieceInfo(m_APIStatement, err, &handle, &type, &direction,
                                                         &iteration, &index, &piece));
        oracle_fetch_field *field = nullptr;
        // OCI identifies the column only by its define handle, so the record is found by comparing
        // handles.
        for (uint32_t i = 0; i < count; ++i)
            if (fields[i].define == handle)
                field = &fields[i];
        if (!field)
            break;
        if (iteration >= field->rowCapacity)
            iteration = 0;
        if (field != previous)
            field->pieceLengths[iteration] = 0;
        previous = field;
        if (type == OCI_HTYPE_DEFINE && direction == OCI_PARAM_OUT) {
            ub4 have = field->pieceLengths[iteration];
            // The buffer grows behind the bytes already there. With one full piece read, have is
            // 32768, so 65537 bytes are allocated and the next piece starts at offset 32768. The
            // extra byte stays zero.
            char *grown = static_cast<char *>(realloc(field->values[iteration], have + kLongPiece + 1));
            if (!grown)
                break;
            memset(grown + have, 0, kLongPiece + 1);
            field->values[iteration] = grown;
            ub4 length = kLongPiece;
            KrvOCIStmtSetPieceInfo(handle, type, err, grown + have, &length, piece,
                                   &field->indicators[iteration], nullptr);
            m_oracleSocket->setStatus(
                KrvOCIStmtFetch2(m_APIStatement, err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT));
            // OCI replaces length with the bytes delivered while the fetch runs, so it can be
            // added only after that call. The variable must live until then, since OCI was given
            // its address.
            field->pieceLengths[iteration] += length;
        }
    } while (m_oracleSocket->status() == OCI_NEED_DATA);
    ub4 endRows = 0;
    KrvOCIAttrGet(m_APIStatement, OCI_HTYPE_STMT, &endRows, nullptr, OCI_ATTR_ROW_COUNT, err);
    return endRows - startRows;
}

uint64_t OracleDBResult::fetchRowsMaxCount(tabu_table *table, uint64_t maxCount)
{
    return fetchRowsMaxCountError(table, maxCount, nullptr);
}

// Appends up to maxCount rows to the table and returns how many were added. On a failure *error
// becomes 1 and m_fetchError holds the message. The flag is not reset here, so the caller has to
// clear it first. Rows stored before a failure stay in the table and are counted.
uint64_t OracleDBResult::fetchRowsMaxCountError(tabu_table *table, uint64_t maxCount, char *error)
{
    // The early close is reported once. resultFetched is set along with it, so later calls return
    // 0 without an error.
    if (m_closedEarly && !resultFetched && maxCount > 0) {
        m_fetchError = QStringLiteral("The result was closed before its last row was read.");
        resultFetched = true;
        if (error)
            *error = 1;
        return 0;
    }
    if (!m_APIStatement || !selectStatement || resultFetched || maxCount == 0)
        return 0;
    OCIError *err = m_oracleSocket->errorHandler();
    // The fetch arrays stay small enough to be in the cache when their rows are copied out: a block
    // of many rows is fetched array after array.
    const uint32_t rows = static_cast<uint32_t>(std::min<uint64_t>(maxCount, kFetchArrayRows));
    const uint64_t start = m_nTuplesFetched;
    const uint64_t limit = start + maxCount;
    uint64_t fetched = start;
    // The arrays live for this call only, so every column is defined anew each time, before the
    // first fetch writes into them.
    oracle_fetch_field *fields = oracle_fetch_field_init(m_numFields, rows);
    for (uint32_t i = 0; i < m_numFields; ++i)
        defineFetchField(&fields[i], i + 1);
    std::vector<const char *> values(m_numFields);
    while (fetched < limit) {
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(rows, limit - fetched));
        sword rc = KrvOCIStmtFetch2(m_APIStatement, err, want, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
        m_oracleSocket->setStatus(rc);
        uint64_t batch = 0;
        if (rc == OCI_NEED_DATA) {
            batch = _dymanicFetchForFields(fields, m_numFields);
            // The piece loop made further fetches, so the status of the first call is out of date.
            rc = m_oracleSocket->status();
        } else if (rc != OCI_INVALID_HANDLE) {
            // A call refused for its handle fetched nothing; the attribute still tells the last call's.
            ub4 n = 0;
            // This counts the rows of the last call, including those that come together with
            // OCI_NO_DATA. For 300 rows the second fetch brings 44 with that status, and they are
            // still stored below.
            KrvOCIAttrGet(m_APIStatement, OCI_HTYPE_STMT, &n, nullptr, OCI_ATTR_ROWS_FETCHED, err);
            batch = n;
        }
        if (rc != OCI_SUCCESS && rc != OCI_SUCCESS_WITH_INFO) {
            // Only OCI_NO_DATA is the end of the rows; any other status is a cut, with or without a
            // message from the library.
            if (rc != OCI_NO_DATA) {
                QString message = m_oracleSocket->getLastErrorMessage();
                if (message.isEmpty())
                    message = QString("The fetch of row %1 failed (status %2) without a message from the "
                                      "client library.")
                                  .arg(static_cast<qlonglong>(fetched + 1))
                                  .arg(static_cast<int>(rc));
                m_fetchError = message;
                SystemLog(
                    QString("fetch error (at row %1): %2").arg(static_cast<qlonglong>(fetched)).arg(message));
                if (error)
                    *error = 1;
            }
            // Marks the end for later calls; the rows of this batch are still processed.
            resultFetched = true;
        }
        if (batch > want)
            batch = want;
        // A row that cannot be stored ends the fetch as an error: no row is appended half built.
        auto rowLost = [&] {
            const QString message = QString("Out of memory: row %1 of the result could not be stored.")
                                        .arg(static_cast<qlonglong>(fetched + 1));
            m_oracleSocket->setLocalError(message);
            m_fetchError = message;
            SystemLog(
                QString("fetch error (at row %1): %2").arg(static_cast<qlonglong>(fetched)).arg(message));
            if (error)
                *error = 1;
            resultFetched = true;
        };
        // A row is built in two passes. The first converts the columns and records their lengths,
        // the second allocates the exact total and copies the bytes. The pointers kept in between
        // stay valid because each column has its own buffers.
        for (uint64_t r = 0; r < batch; ++r) {
            oracle_fetch_field_clear_data(fields, m_numFields);
            tabu_row row;
            if (!tabu_row_alloc(&row, m_numFields)) {
                rowLost();
                break;
            }
            uint64_t total = 0;
            uint64_t *cursor = tabu_row_init_lengths(&row, &total);
            for (uint32_t c = 0; c < m_numFields; ++c) {
                oracle_fetch_field *f = &fields[c];
                f->currentRow = static_cast<ub4>(r);
                // Handled before the conversion, because a NULL leaves no usable bytes in the
                // slot. Objects are excepted, as their null state lies elsewhere.
                if (f->indicators[r] == -1 && !isObject(f->defineType)) {
                    values[c] = nullptr;
                    cursor = tabu_row_add_length(cursor, TABU_NULL_LENGTH, &total);
                    continue;
                }
                const char *direct = manipulateDataForFetchField(f);
                // An object's nullness is known once it is read.
                if (isObject(f->defineType) && f->convertedLength == TABU_NULL_LENGTH) {
                    values[c] = nullptr;
                    cursor = tabu_row_add_length(cursor, TABU_NULL_LENGTH, &total);
                    continue;
                }
                // Bytes that need no conversion are copied into the row straight from the fetch buffer.
                // An absent converted buffer is an empty value: a pointer into the row with length 0.
                values[c] = direct ? direct : f->converted ? f->converted : "";
                cursor = tabu_row_add_length(cursor, f->convertedLength, &total);
            }
            // The sum of the lengths is known only now, so the space for the column bytes is
            // requested here.
            char *write = tabu_row_init_columns(&row, total);
            if (!write) {
                tabu_row_free(row);
                rowLost();
                break;
            }
            for (uint32_t c = 0; c < m_numFields; ++c)
                write = tabu_row_add_column(&row, write, c, values[c]);
            // A return of 0 means the table has taken the row; otherwise it is still this
            // function's to free.
            if (tabu_table_add_row(table, row) != 0) {
                tabu_row_free(row);
                rowLost();
                break;
            }
            ++fetched;
        }
        // A batch shorter than requested ends this call but not the result: with resultFetched
        // still false, the next call goes on from there.
        if (rc == OCI_NO_DATA || batch < want || resultFetched)
            break;
    }
    oracle_fetch_field_free(fields, m_numFields);
    // The count runs on over all calls, so the row numbers in error messages refer to the whole
    // result. The return value covers this call alone.
    m_nTuplesFetched = fetched;
    return fetched - start;
}
