// The rows of one bind statement sent in one execute: a buffer a bind position with every row's
// element, and the outcome read back row for row.
#include "access/BasicResultInfo.h"
#include "access/BindArraySQL.h"
#include "access/BindSQL.h"
#include "access/FileObject.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLEncoding.h"
#include "access/oracle/OracleAPISocket.h"
#include "access/oracle/OracleBindMemory.h"
#include "platform/NullValue.h"

#include <algorithm>
#include <cstring>

namespace {

// Values past these go one row at a time: a raw element's length is two bytes, and every element of
// a text position takes the room of the longest.
constexpr size_t kLongestRawElement = 65535;
// For one position and all of its rows together: 32 MiB, or 33,554,432 bytes.
constexpr size_t kLargestArrayBuffer = size_t(32) << 20;

// Values of these three types are all bound as OCIDate elements.
bool IsArrayDateType(int type)
{
    return type == SQLT_DAT || type == SQLT_ODT || type == SQLT_DATE;
}

// These types need a descriptor for each row that is not null.
bool IsArrayTimestampType(int type)
{
    return type == SQLT_TIMESTAMP || type == SQLT_TIMESTAMP_TZ || type == SQLT_TIMESTAMP_LTZ;
}

// Elements of these types go with a length each, where texts end in NUL.
bool IsArrayRawType(int type)
{
    return type == SQLT_BIN || type == SQLT_LBI;
}

// LOBs and files are written through locators a row, VARRAWs carry their own length: one at a time.
bool IsArrayBindType(int type)
{
    return type != SQLT_CLOB && type != SQLT_BLOB && type != SQLT_BFILEE && type != SQLT_CFILEE &&
           type != SQLT_VBI && type != SQLT_LVB;
}

// An invalid variant counts as a database null too.
bool IsNullBind(const QVariant &value)
{
    return IsNullValue(value) || !value.isValid();
}

// The most bytes a value's text takes in the client's encoding; the value read where it is held, as
// toString() and toByteArray() would copy it for every value of every row.
size_t BoundBytesAtMost(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QByteArray)
        return size_t(static_cast<const QByteArray *>(value.constData())->size());
    // A UTF-16 unit takes at most three bytes in UTF-8: a character that needs four bytes also has
    // two units. A text of 10 units counts as 30 bytes.
    if (value.metaType().id() == QMetaType::QString)
        return size_t(static_cast<const QString *>(value.constData())->size()) * 3;
    // Room allowed for the text of a value of another type, such as a number.
    return 64;
}

} // namespace

// Says whether bindArray() can send these rows in one execute. Types and row shapes are checked
// first, while the longest value of each position is noted; the buffer sizes that follow from
// those lengths are checked last. False is no error and leaves m_status alone: the rows can still
// go one at a time.
bool OracleAPISocket::acceptsBindArray(const BindArraySQL &array) const
{
    if (!m_libraryLoaded || !serviceContextHandler_ || array.rows.empty())
        return false;
    const qsizetype width = array.rows.front().size();
    // A position past the end of the type list is text. bindArray() uses the same default, and the
    // two must agree.
    for (qsizetype i = 0; i < width; ++i)
        if (!IsArrayBindType(i < array.types.size() ? array.types.at(i) : SQLT_STR))
            return false;
    std::vector<size_t> longest(size_t(width), 0);
    for (const QVariantList &row : array.rows) {
        // The first row sets the width. bindArray() reads every row up to that width, so a shorter
        // one would be read past its end.
        if (row.size() != width)
            return false;
        for (qsizetype i = 0; i < width; ++i) {
            const QVariant &value = row.at(i);
            // An output object is memory of its own for one row, and a file needs a locator;
            // neither fits an array's element.
            if (value.metaType() == QMetaType::fromType<BindOutputObject *>() ||
                value.metaType() == QMetaType::fromType<FileObject>())
                return false;
            longest[size_t(i)] = std::max(longest[size_t(i)], BoundBytesAtMost(value));
        }
    }
    for (qsizetype i = 0; i < width; ++i) {
        const int type = i < array.types.size() ? array.types.at(i) : SQLT_STR;
        // The two added bytes are the end of a text element. 1,000 rows whose longest text has
        // 10,000 units need (30,000 + 2) * 1,000 = 30,002,000 bytes and pass; with 20,000 units it
        // is 60,002,000 and the array is refused.
        if ((IsArrayRawType(type) && longest[size_t(i)] > kLongestRawElement) ||
            (longest[size_t(i)] + 2) * array.rows.size() > kLargestArrayBuffer)
            return false;
    }
    return true;
}

// Binds each position as one buffer with an element for every row. The client reads the buffers at
// execute, so the arena may not be reset before that. There must be at least one row, and all rows
// must have one width, as acceptsBindArray() checks. False means that a value did not convert or a
// call failed; the positions before it are bound already, so the caller drops the statement.
bool OracleAPISocket::bindArray(OCIStmt *stmt, const BindArraySQL &array, OracleBindMemory &memory)
{
    const size_t rows = array.rows.size();
    const qsizetype width = array.rows.front().size();
    for (qsizetype i = 0; i < width; ++i) {
        const int type = i < array.types.size() ? array.types.at(i) : SQLT_STR;
        const bool nchar = i < array.nchars.size() && array.nchars.at(i);
        const ub4 position = static_cast<ub4>(i + 1);
        // One indicator a row, set before the values because the loops below skip null rows by it.
        auto *indicators = reinterpret_cast<sb2 *>(memory.arena->take(rows * sizeof(sb2), alignof(sb2)));
        for (size_t r = 0; r < rows; ++r)
            indicators[r] = IsNullBind(array.rows[r].at(i)) ? OCI_IND_NULL : OCI_IND_NOTNULL;
        OCIBind *bind = nullptr;
        if (IsArrayDateType(type)) {
            auto *dates =
                reinterpret_cast<OCIDate *>(memory.arena->take(rows * sizeof(OCIDate), alignof(OCIDate)));
            memset(dates, 0, rows * sizeof(OCIDate));
            for (size_t r = 0; r < rows; ++r)
                if (indicators[r] == OCI_IND_NOTNULL && !dateOf(array.rows[r].at(i), &dates[r]))
                    return false;
            // The size of an element is also the step from one row's value to the next.
            m_status = KrvOCIBindByPos(stmt, &bind, errorHandler_, position, dates, sizeof(OCIDate), SQLT_ODT,
                                       indicators, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
        } else if (IsArrayTimestampType(type)) {
            const ub4 dtype = type == SQLT_TIMESTAMP      ? OCI_DTYPE_TIMESTAMP
                              : type == SQLT_TIMESTAMP_TZ ? OCI_DTYPE_TIMESTAMP_TZ
                                                          : OCI_DTYPE_TIMESTAMP_LTZ;
            auto **stamps =
                reinterpret_cast<OCIDateTime **>(memory.arena->take(rows * sizeof(void *), alignof(void *)));
            for (size_t r = 0; r < rows; ++r) {
                // Cleared first: the arena hands out memory with the bytes of earlier statements
                // still in it.
                stamps[r] = nullptr;
                if (indicators[r] != OCI_IND_NOTNULL)
                    continue;
                m_status = KrvOCIDescriptorAlloc(environmentHandler_, reinterpret_cast<void **>(&stamps[r]),
                                                 dtype, 0, nullptr);
                if (m_status != OCI_SUCCESS)
                    return false;
                // Handed over before the value is converted, so that a failed conversion still
                // leaves the descriptor on the list.
                memory.descriptors.push_back({stamps[r], dtype});
                m_status = timestampOf(array.rows[r].at(i), static_cast<ub2>(type), stamps[r]);
                if (m_status != OCI_SUCCESS)
                    return false;
            }
            // The array holds pointers to descriptors, so the step is the size of a pointer.
            m_status = KrvOCIBindByPos(stmt, &bind, errorHandler_, position, stamps, sizeof(void *),
                                       static_cast<ub2>(type), indicators, nullptr, nullptr, 0, nullptr,
                                       OCI_DEFAULT);
        } else {
            // Texts NUL-ended in elements of the longest one's room, as a row alone binds them; raw
            // bytes with their lengths.
            const bool raw = IsArrayRawType(type);
            // The converted bytes wait here until the longest is known, as the size of every
            // element depends on it.
            std::vector<QByteArray> bytes(rows);
            qsizetype longest = 0;
            for (size_t r = 0; r < rows; ++r) {
                if (indicators[r] == OCI_IND_NOTNULL)
                    bytes[r] = bindText(array.rows[r].at(i));
                longest = std::max(longest, bytes[r].size());
            }
            // Texts "ab" and "abcde" give elements of 5 + 2 = 7 bytes, and the second row starts
            // at byte 7. The minimum of 1 keeps a raw position with nothing but nulls or empty
            // values from having elements of no size.
            const size_t element = std::max<size_t>(size_t(longest) + (raw ? 0 : 2), 1);
            char *buffer = memory.arena->take(element * rows);
            memset(buffer, 0, element * rows);
            ub2 *lengths =
                raw ? reinterpret_cast<ub2 *>(memory.arena->take(rows * sizeof(ub2), alignof(ub2))) : nullptr;
            for (size_t r = 0; r < rows; ++r) {
                memcpy(buffer + r * element, bytes[r].constData(), size_t(bytes[r].size()));
                if (lengths)
                    lengths[r] = static_cast<ub2>(bytes[r].size());
            }
            m_status = KrvOCIBindByPos(stmt, &bind, errorHandler_, position, buffer,
                                       static_cast<sb4>(element), raw ? static_cast<ub2>(type) : SQLT_STR,
                                       indicators, lengths, nullptr, 0, nullptr, OCI_DEFAULT);
            // The bind handle exists only after the bind call. The form decides whether the text
            // goes in the national or the database character set.
            if (m_status == OCI_SUCCESS && !raw) {
                ub2 cs = OCI_AL32UTF8_CHARSET_ID;
                ub1 form = nchar ? SQLCS_NCHAR : SQLCS_IMPLICIT;
                KrvOCIAttrSet(bind, OCI_HTYPE_BIND, &cs, 0, OCI_ATTR_CHARSET_ID, errorHandler_);
                m_status =
                    KrvOCIAttrSet(bind, OCI_HTYPE_BIND, &form, 0, OCI_ATTR_CHARSET_FORM, errorHandler_);
            }
        }
        if (m_status != OCI_SUCCESS)
            return false;
    }
    return true;
}

// Turns the status of an array execute into an outcome for the rows. execute() calls it under the
// socket lock, straight after the statement ran, because the messages and row offsets come from
// the shared error handle, which later calls use as well. It may change m_status, and execute()
// acts on the changed value.
void OracleAPISocket::readArrayOutcome(OCIStmt *stmt, BindArraySQL *array)
{
    array->clearOutcome();
    const qsizetype rows = qsizetype(array->rows.size());
    auto messageOf = [this](OCIError *handle, sb4 *code) {
        OraText buf[1024] = {0};
        *code = 0;
        KrvOCIErrorGet(handle, 1, nullptr, code, buf, sizeof buf, OCI_HTYPE_ERROR);
        const char *text = reinterpret_cast<const char *>(buf);
        return stringFromCString(text, strnlen(text, sizeof buf), m_ourEncoding);
    };
    sb4 code = 0;
    // Read before the attribute calls below, which report into the same error handle.
    const QString message = m_status == OCI_ERROR ? messageOf(errorHandler_, &code) : QString();
    ub4 failedRow = 0;
    if (m_status == OCI_ERROR && KrvOCIAttrGet(errorHandler_, OCI_HTYPE_ERROR, &failedRow, nullptr,
                                               OCI_ATTR_DML_ROW_OFFSET, errorHandler_) != OCI_SUCCESS)
        failedRow = 0;
    constexpr sb4 kArrayRowErrors = 24381; // "error(s) in array DML": the rows' own errors follow
    // True when the rows were all tried and some may have failed. Another error code in this mode
    // belongs to the statement as a whole and is dealt with further down.
    const bool rowErrors = array->goesOnAfterErrors && (m_status == OCI_SUCCESS_WITH_INFO ||
                                                        (m_status == OCI_ERROR && code == kArrayRowErrors));
    ub4 changed = 0;
    // After a lost link there is nobody to ask for the count, and it stays 0.
    if (m_status != OCI_ERROR || !IsLostLinkError(code))
        KrvOCIAttrGet(stmt, OCI_HTYPE_STMT, &changed, nullptr, OCI_ATTR_ROW_COUNT, errorHandler_);
    if (rowErrors) {
        ub4 count = 0;
        KrvOCIAttrGet(stmt, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_NUM_DML_ERRORS, errorHandler_);
        OCIError *made = nullptr;
        if (count > 0 && KrvOCIHandleAlloc(environmentHandler_, reinterpret_cast<void **>(&made),
                                           OCI_HTYPE_ERROR, 0, nullptr) == OCI_SUCCESS) {
            for (ub4 i = 0; i < count; ++i) {
                // The call gets a copy of the pointer, so made still holds the handle to free,
                // whatever is written to row.
                OCIError *row = made;
                if (KrvOCIParamGet(errorHandler_, OCI_HTYPE_ERROR, errorHandler_,
                                   reinterpret_cast<void **>(&row), i) != OCI_SUCCESS)
                    break;
                ub4 offset = 0;
                KrvOCIAttrGet(row, OCI_HTYPE_ERROR, &offset, nullptr, OCI_ATTR_DML_ROW_OFFSET, errorHandler_);
                sb4 number = 0;
                const QString text = messageOf(row, &number);
                array->errors.push_back({qsizetype(offset), number, text});
            }
            KrvOCIHandleFree(made, OCI_HTYPE_ERROR);
        }
        std::stable_sort(array->errors.begin(), array->errors.end(),
                         [](const BindRowError &a, const BindRowError &b) { return a.row < b.row; });
        array->rowsRun = rows;
        array->affectedRows = changed;
        // The rows that went in stand, so execute() must see a success and keep the statement and
        // its result.
        m_status = OCI_SUCCESS_WITH_INFO;
        return;
    }
    if (m_status != OCI_ERROR) {
        array->rowsRun = rows;
        array->affectedRows = changed;
        return;
    }
    if (array->goesOnAfterErrors && !IsLostLinkError(code)) {
        // The statement itself failed (its table is not there): each row alone fails the same way.
        for (qsizetype r = 0; r < rows; ++r)
            array->errors.push_back({r, code, message});
        array->rowsRun = rows;
        return;
    }
    // The rows before the failed one are done; after a lost link none is.
    const qsizetype at = IsLostLinkError(code) ? 0 : std::min<qsizetype>(qsizetype(failedRow), rows - 1);
    // Ten rows with the fourth refused: the offset is 3, the error goes to row 3, rowsRun becomes
    // 4 and the changes counted are those of the three rows before. After a lost link the error
    // goes to row 0, rowsRun is 1 and no change is counted.
    array->errors.push_back({at, code, message});
    array->rowsRun = at + 1;
    array->affectedRows = IsLostLinkError(code) ? 0 : changed;
}

// Prepares once, binds all rows and executes once; array then tells how each row fared, and the
// status is returned. If the binding fails, nothing has run yet, which is why the rows can be
// started again from the first.
int32_t OracleAPISocket::runQueryBindArray(BindArraySQL *array)
{
    _clearLastResult();
    array->clearOutcome();
    if (serviceContextHandler_)
        m_localError.clear();
    // For failures before any row was sent: they are noted as the error of row 0. It reads
    // m_status and the error handle, so it comes before dropStatement().
    auto failedWhole = [&] {
        array->rowsRun = 1;
        array->errors.push_back({0, errorNo(), getLastMessage(true)});
    };
    if (!m_libraryLoaded || !serviceContextHandler_) {
        notConnected();
        failedWhole();
        return m_status;
    }
    const QByteArray text =
        array->usecquery ? QByteArray::fromRawData(array->cquery, static_cast<qsizetype>(array->cquerylen))
                         : cStringFromString(array->query, m_ourEncoding, nullptr);
    OCIStmt *stmt = preparedStatement(text);
    OracleBindMemory memory(environmentHandler_, serviceContextHandler_, &m_bindArena);
    if (m_status != OCI_SUCCESS) {
        failedWhole();
        dropStatement(stmt);
        return m_status;
    }
    if (!bindArray(stmt, *array, memory)) {
        // A value that does not convert fails its own row alone: the rows go one by one.
        dropStatement(stmt);
        return runRowsOneByOne(array);
    }
    // The statement may be freed in here and is not to be used afterwards.
    const int32_t status = execute(stmt, &memory, array);
    // The buffers have served their one execute; a kept statement gets new ones bound at its next
    // run.
    m_bindArena.reset();
    return status;
}

// Sends each row through runQueryBindSQL(), so a row that fails fails alone. Three rows with the
// second refused give rowsRun 2 and an error at row 1; if the array goes on after errors, rowsRun
// is 3. The status returned is that of the last row run, so earlier failures are found in
// array->errors and not in the return value.
int32_t OracleAPISocket::runRowsOneByOne(BindArraySQL *array)
{
    array->clearOutcome();
    for (qsizetype r = 0; r < qsizetype(array->rows.size()); ++r) {
        BindSQL bind = array->usecquery
                           ? BindSQL(array->cquery, array->cquerylen, array->rows[size_t(r)], array->types,
                                     array->nchars)
                           : BindSQL(array->query, array->rows[size_t(r)], array->types, array->nchars);
        runQueryBindSQL(&bind);
        array->rowsRun = r + 1;
        // errorNo() gives 0 for a warning too, so such a row counts as done.
        if (errorNo() == 0) {
            if (const std::shared_ptr<BasicResultInfo> info = latestResultInfo())
                array->affectedRows += info->getAffectedRows();
            continue;
        }
        array->errors.push_back({r, errorNo(), getLastMessage(true)});
        // A lost link ends the loop in either mode, as the remaining rows could not reach the
        // server.
        if (!array->goesOnAfterErrors || IsLostLinkError(array->errors.back().number))
            break;
    }
    return m_status;
}
