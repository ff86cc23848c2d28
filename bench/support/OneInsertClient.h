/*
 * Drives the client library directly to write rows one at a time, adding little beyond handle
 * bookkeeping. The order is connect, prepare, then insert for each row, which binds the values and
 * executes the statement that prepare left in m_stmt. Whether a row is committed at once depends
 * on m_autoCommit, which execute reads on each call. Dates, timestamps and null indicators sit in
 * per-position slots owned by the object, because the library reads bound addresses at execution,
 * not at bind. connect, prepare, insert and commit return false on failure.
 */
#pragma once

// The least a client does to put rows on a server one bound INSERT at a time: one session through the
// client library the program loads, one statement prepared once, each row's values bound by position
// and executed, so one round trip a row; with autocommit (the default) one commit a row too, without it
// one COMMIT when the caller asks. Benchmarks of the row writers measure themselves against it.

#include "access/oracle/OracleLibrary.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace korvane::bench {

class OneInsertClient
{
public:
    // A value as the program binds it: text (numbers too), a DATE, a TIMESTAMP or raw bytes.
    struct Value
    {
        // The kind decides which member bind reads; a default-constructed Value goes out as NULL,
        // whatever the other members hold.
        enum Kind { Text, Date, Timestamp, Raw, Null } kind = Null;
        std::string bytes;                  // Text and Raw
        int fields[6] = {0, 0, 0, 0, 0, 0}; // Date and Timestamp: year, month, day, hour, minute, second
    };

    ~OneInsertClient() { close(); }

    // Off: the rows wait for commit(), as in a transaction of the writer measured.
    void setAutoCommit(bool on) { m_autoCommit = on; }
    // COMMIT goes through the same m_stmt, so the INSERT prepared earlier is freed here. A caller
    // committing in batches has to prepare its INSERT again before the next insert.
    bool commit() { return prepare("COMMIT") && execute(); }

    // A failure part way leaves the handles made so far in the members, where lastError can still
    // use m_err and close frees them.
    bool connect(int port, const std::string &user, const std::string &password)
    {
        // Both character sets are given as AL32UTF8, so statement and value bytes are taken as
        // UTF-8 whatever NLS_LANG says.
        if (!LoadOracleLibrary() ||
            KrvOCIEnvNlsCreate(&m_env, OCI_THREADED | OCI_OBJECT, nullptr, nullptr, nullptr, nullptr, 0,
                               nullptr, OCI_AL32UTF8_CHARSET_ID, OCI_AL32UTF8_CHARSET_ID) != OCI_SUCCESS)
            return false;
        KrvOCIHandleAlloc(m_env, reinterpret_cast<void **>(&m_err), OCI_HTYPE_ERROR, 0, nullptr);
        KrvOCIHandleAlloc(m_env, reinterpret_cast<void **>(&m_server), OCI_HTYPE_SERVER, 0, nullptr);
        const std::string link =
            "(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=127.0.0.1)(PORT=" + std::to_string(port) +
            "))(CONNECT_DATA=(SERVICE_NAME=ORCL)))";
        // The server handle must be attached before the session begins, and the service context
        // needs both the server and the session set on it, since later executions name only that
        // context.
        if (!ok(KrvOCIServerAttach(m_server, m_err, reinterpret_cast<const OraText *>(link.data()),
                                   static_cast<sb4>(link.size()), OCI_DEFAULT)))
            return false;
        KrvOCIHandleAlloc(m_env, reinterpret_cast<void **>(&m_service), OCI_HTYPE_SVCCTX, 0, nullptr);
        KrvOCIAttrSet(m_service, OCI_HTYPE_SVCCTX, m_server, 0, OCI_ATTR_SERVER, m_err);
        KrvOCIHandleAlloc(m_env, reinterpret_cast<void **>(&m_session), OCI_HTYPE_SESSION, 0, nullptr);
        KrvOCIAttrSet(m_session, OCI_HTYPE_SESSION, const_cast<char *>(user.data()),
                      static_cast<ub4>(user.size()), OCI_ATTR_USERNAME, m_err);
        KrvOCIAttrSet(m_session, OCI_HTYPE_SESSION, const_cast<char *>(password.data()),
                      static_cast<ub4>(password.size()), OCI_ATTR_PASSWORD, m_err);
        KrvOCIAttrSet(m_service, OCI_HTYPE_SVCCTX, m_session, 0, OCI_ATTR_SESSION, m_err);
        m_connected = ok(KrvOCISessionBegin(m_service, m_err, m_session, OCI_CRED_RDBMS, OCI_DEFAULT));
        return m_connected;
    }

    bool prepare(const std::string &sql)
    {
        // One statement handle exists at a time, so the previous one and its binds go first.
        freeStatement();
        KrvOCIHandleAlloc(m_env, reinterpret_cast<void **>(&m_stmt), OCI_HTYPE_STMT, 0, nullptr);
        return ok(KrvOCIStmtPrepare(m_stmt, m_err, reinterpret_cast<const OraText *>(sql.data()),
                                    static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT));
    }

    // One row of the prepared statement: its values bound, executed, committed.
    bool insert(const std::vector<Value> &values)
    {
        // The slots grow to the widest row before the first bind: bind hands out addresses of
        // vector elements, and growing in the middle of a row would move them. A later, narrower
        // row reuses the first slots.
        if (m_dates.size() < values.size()) {
            m_dates.resize(values.size());
            m_stamps.resize(values.size(), nullptr);
            m_null.resize(values.size(), OCI_IND_NULL);
        }
        // OCI positions count from 1 and slots from 0, so the third value binds to position 3 and
        // uses slot 2. The addresses taken from values stay valid because execute runs before
        // insert returns.
        for (size_t i = 0; i < values.size(); ++i)
            if (!bind(static_cast<ub4>(i + 1), values[i], i))
                return false;
        return execute();
    }

    // Reads the first diagnostic record on the error handle; the result is empty when connect
    // failed before that handle was allocated.
    std::string lastError()
    {
        char text[1024] = {0};
        sb4 code = 0;
        if (m_err)
            KrvOCIErrorGet(m_err, 1, nullptr, &code, reinterpret_cast<OraText *>(text), sizeof text,
                           OCI_HTYPE_ERROR);
        return text;
    }

    // Running it twice does no harm, as when the destructor follows an explicit call: handles are
    // nulled, stamps cleared and m_connected reset.
    void close()
    {
        freeStatement();
        for (OCIDateTime *&stamp : m_stamps)
            if (stamp)
                KrvOCIDescriptorFree(stamp, OCI_DTYPE_TIMESTAMP);
        m_stamps.clear();
        // The session ends while the server is still attached, and only if it began. The handles
        // then go from the session outwards, with the environment last because the others were
        // allocated from it.
        if (m_connected)
            KrvOCISessionEnd(m_service, m_err, m_session, OCI_DEFAULT);
        if (m_server)
            KrvOCIServerDetach(m_server, m_err, OCI_DEFAULT);
        for (auto [handle, type] : {std::pair<void *, ub4>{m_session, OCI_HTYPE_SESSION},
                                    {m_service, OCI_HTYPE_SVCCTX},
                                    {m_server, OCI_HTYPE_SERVER},
                                    {m_err, OCI_HTYPE_ERROR},
                                    {m_env, OCI_HTYPE_ENV}})
            if (handle)
                KrvOCIHandleFree(handle, type);
        m_session = nullptr, m_service = nullptr, m_server = nullptr, m_err = nullptr, m_env = nullptr;
        m_connected = false;
    }

private:
    // Success with info counts as success: the call did its work and only carries a warning, such
    // as a password about to expire.
    static bool ok(sword status) { return status == OCI_SUCCESS || status == OCI_SUCCESS_WITH_INFO; }

    bool execute()
    {
        ub2 type = 0;
        // The statement type sets the iteration count: a SELECT takes 0, which executes it without
        // fetching, while anything else needs 1 to run once.
        KrvOCIAttrGet(m_stmt, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, m_err);
        return ok(KrvOCIStmtExecute(m_service, m_stmt, m_err, type == OCI_STMT_SELECT ? 0 : 1, 0, nullptr,
                                    nullptr, m_autoCommit ? OCI_COMMIT_ON_SUCCESS : OCI_DEFAULT));
    }

    bool bind(ub4 position, const Value &v, size_t slot)
    {
        // Starts null so that the library supplies the bind handle, which belongs to the statement
        // and is not freed here.
        OCIBind *b = nullptr;
        switch (v.kind) {
        // No buffer is given; the indicator alone marks the value as NULL, so the slot's
        // OCI_IND_NULL must never be overwritten.
        case Value::Null:
            return ok(KrvOCIBindByPos(m_stmt, &b, m_err, position, nullptr, 0, SQLT_STR, &m_null[slot],
                                      nullptr, nullptr, 0, nullptr, OCI_DEFAULT));
        // "abc" binds 4 bytes. A zero byte inside the text would end the value there.
        case Value::Text:
            // The text with its terminating zero, as a zero-terminated string.
            return ok(KrvOCIBindByPos(m_stmt, &b, m_err, position, const_cast<char *>(v.bytes.c_str()),
                                      static_cast<sb4>(v.bytes.size() + 1), SQLT_STR, nullptr, nullptr,
                                      nullptr, 0, nullptr, OCI_DEFAULT));
        // The length is exact, so zero bytes inside the data are kept.
        case Value::Raw:
            return ok(KrvOCIBindByPos(m_stmt, &b, m_err, position, const_cast<char *>(v.bytes.data()),
                                      static_cast<sb4>(v.bytes.size()), SQLT_BIN, nullptr, nullptr, nullptr,
                                      0, nullptr, OCI_DEFAULT));
        case Value::Date: {
            // The OCIDate itself is bound, so it has to live in the slot, not on this function's
            // stack, until execute. The fields are narrowed without a range check.
            OCIDate &d = m_dates[slot];
            d = OCIDate{};
            d.OCIDateYYYY = static_cast<sb2>(v.fields[0]);
            d.OCIDateMM = static_cast<ub1>(v.fields[1]);
            d.OCIDateDD = static_cast<ub1>(v.fields[2]);
            d.OCIDateTime.OCITimeHH = static_cast<ub1>(v.fields[3]);
            d.OCIDateTime.OCITimeMI = static_cast<ub1>(v.fields[4]);
            d.OCIDateTime.OCITimeSS = static_cast<ub1>(v.fields[5]);
            return ok(KrvOCIBindByPos(m_stmt, &b, m_err, position, &d, sizeof d, SQLT_ODT, nullptr, nullptr,
                                      nullptr, 0, nullptr, OCI_DEFAULT));
        }
        case Value::Timestamp: {
            // The descriptor is allocated on the slot's first timestamp and refilled for later
            // rows, saving an allocation per row; close frees it.
            OCIDateTime *&stamp = m_stamps[slot];
            if (!stamp && KrvOCIDescriptorAlloc(m_env, reinterpret_cast<void **>(&stamp), OCI_DTYPE_TIMESTAMP,
                                                0, nullptr) != OCI_SUCCESS)
                return false;
            if (!ok(KrvOCIDateTimeConstruct(m_env, m_err, stamp, static_cast<sb2>(v.fields[0]),
                                            static_cast<ub1>(v.fields[1]), static_cast<ub1>(v.fields[2]),
                                            static_cast<ub1>(v.fields[3]), static_cast<ub1>(v.fields[4]),
                                            static_cast<ub1>(v.fields[5]), 0, nullptr, 0)))
                return false;
            // Unlike the date, what is bound is the address of the descriptor pointer, with the
            // pointer's size.
            return ok(KrvOCIBindByPos(m_stmt, &b, m_err, position, &stamp, sizeof stamp, SQLT_TIMESTAMP,
                                      nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT));
        }
        }
        return false;
    }

    void freeStatement()
    {
        if (m_stmt)
            KrvOCIHandleFree(m_stmt, OCI_HTYPE_STMT);
        m_stmt = nullptr;
    }

    OCIEnv *m_env = nullptr;
    OCIError *m_err = nullptr;
    OCIServer *m_server = nullptr;
    OCISvcCtx *m_service = nullptr;
    OCISession *m_session = nullptr;
    OCIStmt *m_stmt = nullptr;
    bool m_connected = false;
    bool m_autoCommit = true;
    std::vector<OCIDate> m_dates;
    std::vector<OCIDateTime *> m_stamps;
    std::vector<sb2> m_null;
};

} // namespace korvane::bench
