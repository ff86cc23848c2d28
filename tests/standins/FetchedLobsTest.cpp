// Large LOB values stay on the server while their rows travel: the client library reads their length
// and pieces of them by reference, as a server's LOB locators work.

#include "access/oracle/OracleClientAPI.h"
#include "standins/StandinClientSession.h"
#include "standins/wire/Wire.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

using korvane::test::Client;
using korvane::test::StandinClient;

namespace {

std::string repeated(const std::string &unit, size_t times)
{
    std::string s;
    for (size_t i = 0; i < times; ++i)
        s += unit;
    return s;
}

// One read of `units` (characters of a CLOB, bytes of a BLOB; 0 for all) from `offset`, polled in
// pieces of `room` bytes.
std::string readLob(Client &c, OCILobLocator *lob, bool clob, oraub8 offset, oraub8 units, size_t room,
                    sword *last = nullptr, ub1 mode = OCI_FIRST_PIECE)
{
    // The room of the piece is the most one call can deliver; the value grows by what each call
    // reports.
    std::string value, piece(room, '\0');
    ub1 which = mode;
    sword rc;
    do {
        // Only one of the two counts is set going in: characters for a CLOB, bytes for a BLOB.
        // Both are set anew for each call, because the call overwrites them with what it
        // delivered.
        oraub8 bytes = clob ? 0 : units, chars = clob ? units : 0;
        rc = OCILobRead2(c.svc, c.err, lob, &bytes, &chars, offset, piece.data(), room, which, nullptr,
                         nullptr, clob ? OCI_AL32UTF8_CHARSET_ID : 0, clob ? SQLCS_IMPLICIT : 0);
        // A call that answers OCI_NEED_DATA has delivered a piece too, so its bytes are added
        // before the next one is asked for. The byte count is the one to use for a CLOB as well,
        // as its characters may take several bytes.
        if (rc == OCI_SUCCESS || rc == OCI_NEED_DATA)
            value.append(piece.data(), bytes);
        which = OCI_NEXT_PIECE;
    } while (rc == OCI_NEED_DATA);
    // The last code tells an empty value from a failed read, since both can return an empty
    // string.
    if (last)
        *last = rc;
    return value;
}

} // namespace

TEST_F(StandinClient, LargeLobsAreReadByReference)
{
    Client c;
    ASSERT_EQ(c.connect(server->descriptor(), "scott", "tiger"), OCI_SUCCESS) << c.error();
    ASSERT_EQ(c.run("CREATE TABLE L (ID NUMBER, C CLOB, B BLOB)"), OCI_SUCCESS) << c.error();
    // 40,000 two-byte characters and "END"; 50,000 bytes "ABAB...": both beyond what a row carries.
    ASSERT_EQ(c.run("INSERT INTO L VALUES (1, REPLACE(HEX(ZEROBLOB(20000)), '0', '\xc3\xa9') || 'END', "
                    "HEXTORAW(REPLACE(HEX(ZEROBLOB(25000)), '00', '4142')))"),
              OCI_SUCCESS)
        << c.error();
    ASSERT_EQ(c.run("INSERT INTO L VALUES (2, 'small', HEXTORAW('4142'))"), OCI_SUCCESS) << c.error();
    // The 20,000 zero bytes give 40,000 hex digits 0, each replaced by é, so the CLOB holds 40,003
    // characters in 80,003 bytes. The 25,000 pairs 00 each become 4142, the two bytes AB.
    const std::string text = repeated("\xc3\xa9", 40000) + "END";
    const std::string bytes = repeated("AB", 25000);

    OCIStmt *st = c.prepare("SELECT C, B FROM L ORDER BY ID");
    // Zero iterations run the query without fetching, so the defines can follow once the locators
    // are allocated.
    ASSERT_EQ(OCIStmtExecute(c.svc, st, c.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << c.error();
    // The defines take the address of these pointers, and every fetch points the same two locators
    // at the new row's values. All checks on the first row must therefore come before the second
    // fetch.
    OCILobLocator *clob = nullptr, *blob = nullptr;
    OCIDescriptorAlloc(c.env, reinterpret_cast<void **>(&clob), OCI_DTYPE_LOB, 0, nullptr);
    OCIDescriptorAlloc(c.env, reinterpret_cast<void **>(&blob), OCI_DTYPE_LOB, 0, nullptr);
    OCIDefine *d[2];
    sb2 ind[2];
    OCIDefineByPos(st, &d[0], c.err, 1, &clob, sizeof clob, SQLT_CLOB, &ind[0], nullptr, nullptr,
                   OCI_DEFAULT);
    OCIDefineByPos(st, &d[1], c.err, 2, &blob, sizeof blob, SQLT_BLOB, &ind[1], nullptr, nullptr,
                   OCI_DEFAULT);
    ASSERT_EQ(OCIStmtFetch2(st, c.err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT), OCI_SUCCESS) << c.error();

    ub4 length = 0;
    ASSERT_EQ(OCILobGetLength(c.svc, c.err, clob, &length), OCI_SUCCESS) << c.error();
    // A CLOB's length counts characters, so it is 40,003 and not the 80,003 bytes.
    EXPECT_EQ(length, 40003u);
    ASSERT_EQ(OCILobGetLength(c.svc, c.err, blob, &length), OCI_SUCCESS) << c.error();
    EXPECT_EQ(length, 50000u);

    // A room of 7 bytes is no multiple of the two-byte character, so piece borders and character
    // borders disagree. From character 39,999 only two é and END are left, so asking for 10 gives
    // 5. Offset 40,004 is one past the end and reads as empty with success. Byte 49,997 is odd and
    // so an A.
    const struct
    {
        const char *name;
        OCILobLocator *lob;
        bool clob;
        oraub8 offset, units;
        size_t room;
        ub1 mode;
        std::string expected;
    } reads[] = {
        {"a CLOB whole in pieces", clob, true, 1, 0, 65536, OCI_FIRST_PIECE, text},
        {"a CLOB whole in odd pieces", clob, true, 1, 0, 7, OCI_FIRST_PIECE, text},
        {"a CLOB's first characters", clob, true, 1, 3, 64, OCI_ONE_PIECE, "\xc3\xa9\xc3\xa9\xc3\xa9"},
        {"a CLOB's end from a character offset", clob, true, 39999, 10, 64, OCI_ONE_PIECE,
         "\xc3\xa9\xc3\xa9"
         "END"},
        {"a bounded CLOB read polled", clob, true, 2, 30000, 1000, OCI_FIRST_PIECE,
         repeated("\xc3\xa9", 30000)},
        {"past a CLOB's end", clob, true, 40004, 0, 64, OCI_FIRST_PIECE, ""},
        {"a BLOB whole", blob, false, 1, 0, 65536, OCI_FIRST_PIECE, bytes},
        {"a BLOB's bytes from an offset", blob, false, 49997, 0, 64, OCI_FIRST_PIECE, "ABAB"},
        {"a BLOB's bytes bounded", blob, false, 2, 5, 64, OCI_ONE_PIECE, "BABAB"},
    };
    for (const auto &r : reads) {
        sword last = OCI_ERROR;
        const std::string got = readLob(c, r.lob, r.clob, r.offset, r.units, r.room, &last, r.mode);
        EXPECT_EQ(last, OCI_SUCCESS) << r.name << ": " << c.error();
        EXPECT_EQ(got.size(), r.expected.size()) << r.name;
        // Compared inside EXPECT_TRUE so that a failure prints the first 40 bytes and not both
        // large values.
        EXPECT_TRUE(got == r.expected) << r.name << ": " << got.substr(0, 40);
    }

    // A selected value is read-only, and offsets count from 1.
    sb4 code = 0;
    oraub8 amount = 1, chars = 1;
    char one[8] = "x";
    // The row was selected without FOR UPDATE, so the write is refused with ORA-22920, the error
    // for a LOB whose row is not locked.
    EXPECT_EQ(OCILobWrite2(c.svc, c.err, clob, &amount, &chars, 1, one, 1, OCI_ONE_PIECE, nullptr, nullptr,
                           OCI_AL32UTF8_CHARSET_ID, SQLCS_IMPLICIT),
              OCI_ERROR);
    c.error(&code);
    EXPECT_EQ(code, 22920);
    EXPECT_EQ(OCILobRead2(c.svc, c.err, blob, &amount, &chars, 0, one, sizeof one, OCI_ONE_PIECE, nullptr,
                          nullptr, 0, 0),
              OCI_ERROR);
    c.error(&code);
    EXPECT_EQ(code, 24801);

    // A fetched locator bound into a statement stands for its whole value.
    OCIStmt *insert = c.prepare("INSERT INTO L (ID, C) VALUES (3, :1)");
    // The locator still refers to the first row here; after the next fetch the insert would store
    // the small value instead.
    OCIBind *bind = nullptr;
    OCIBindByPos(insert, &bind, c.err, 1, &clob, sizeof clob, SQLT_CLOB, nullptr, nullptr, nullptr, 0,
                 nullptr, OCI_DEFAULT);
    ASSERT_EQ(OCIStmtExecute(c.svc, insert, c.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << c.error();
    OCIHandleFree(insert, OCI_HTYPE_STMT);

    // Small values travel with their row as before.
    ASSERT_EQ(OCIStmtFetch2(st, c.err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT), OCI_SUCCESS) << c.error();
    EXPECT_EQ(readLob(c, clob, true, 1, 0, 64), "small");
    EXPECT_EQ(readLob(c, blob, false, 1, 0, 64), "AB");
    // The third row was inserted after this query ran, so its cursor ends after two rows.
    EXPECT_EQ(OCIStmtFetch2(st, c.err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT), OCI_NO_DATA);
    OCIHandleFree(st, OCI_HTYPE_STMT);

    OCIStmt *again = c.prepare("SELECT C FROM L WHERE ID = 3");
    ASSERT_EQ(OCIStmtExecute(c.svc, again, c.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << c.error();
    OCILobLocator *copy = nullptr;
    OCIDescriptorAlloc(c.env, reinterpret_cast<void **>(&copy), OCI_DTYPE_LOB, 0, nullptr);
    OCIDefineByPos(again, &d[0], c.err, 1, &copy, sizeof copy, SQLT_CLOB, &ind[0], nullptr, nullptr,
                   OCI_DEFAULT);
    ASSERT_EQ(OCIStmtFetch2(again, c.err, 1, OCI_FETCH_NEXT, 0, OCI_DEFAULT), OCI_SUCCESS) << c.error();
    // Equal text shows that the bind stored all 40,003 characters and not just a reference or a
    // first piece.
    EXPECT_TRUE(readLob(c, copy, true, 1, 0, 65536) == text);
    OCIHandleFree(again, OCI_HTYPE_STMT);
    // An earlier query's values outlive the next query.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM L"), "3");
    // The statement that fetched this locator is freed and another query has run since, yet the
    // reference must still be answered.
    ASSERT_EQ(OCILobGetLength(c.svc, c.err, copy, &length), OCI_SUCCESS) << c.error();
    EXPECT_EQ(length, 40003u);
    // Locators are allocated apart from the statements and have to be freed on their own.
    OCIDescriptorFree(copy, OCI_DTYPE_LOB);
    OCIDescriptorFree(clob, OCI_DTYPE_LOB);
    OCIDescriptorFree(blob, OCI_DTYPE_LOB);
}

// The server's own answers to references it does not keep.
TEST_F(StandinClient, UnknownLobReferencesAreRefused)
{
    // This test speaks the wire protocol directly, because the client library would only send
    // references it got from a fetch.
    const int fd = standin::connectTo("127.0.0.1", server->port());
    ASSERT_GE(fd, 0);
    // The session has to be logged in first, so that the later errors come from the LOB requests
    // and not from a missing login.
    const standin::Writer login = korvane::test::loginRequest("scott", "tiger");
    std::string reply;
    ASSERT_TRUE(standin::sendFrame(fd, login.bytes()) && standin::recvFrame(fd, reply));
    ASSERT_EQ(standin::Reader(reply).u8(), static_cast<uint8_t>(standin::Reply::Ok));
    standin::Writer length, read;
    // Nothing was fetched in this session, so no value has the id 7. Offset 1 and amount 10 are
    // valid, which leaves the id as the only reason to refuse.
    length.u8(static_cast<uint8_t>(standin::Op::LobLength)).u64(7);
    read.u8(static_cast<uint8_t>(standin::Op::LobRead)).u64(7).u64(1).u64(10);
    // Both requests use one connection, so the second also shows that an error reply leaves the
    // session open.
    for (const standin::Writer *request : {&length, &read}) {
        ASSERT_TRUE(standin::sendFrame(fd, request->bytes()) && standin::recvFrame(fd, reply));
        standin::Reader r(reply);
        EXPECT_EQ(r.u8(), static_cast<uint8_t>(standin::Reply::Error));
        EXPECT_EQ(r.u32(), 22922u);
        EXPECT_EQ(r.str(), "ORA-22922: nonexistent LOB value");
    }
    ::close(fd);
}
