/*
 * Builds tunnel answers byte by byte and checks how HTTPTunnelProtocol reads them, then checks the
 * request bodies it writes. The helpers at the top are stacked in wire order: a main header, then
 * for each statement a result header followed by its error text, its info text, or descriptors and
 * cells, with a byte of 1 between results. Cutting or changing one piece gives the malformed rows,
 * each tied to the code it must produce.
 */
#include "access/tunnel/HTTPTunnelProtocol.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace HTTPTunnelProtocol;

// Most significant byte first: be32(254) gives 00 00 00 fe.
QByteArray be32(uint32_t v)
{
    QByteArray o;
    for (int s = 24; s >= 0; s -= 8)
        o.append(char((v >> s) & 0xff));
    return o;
}

// One length byte covers 0 to 253, as in 03 61 62 63 for "abc". The byte 254 announces a four-byte
// length and 255 alone means NULL, so neither can serve as a short length.
QByteArray lpv(const QByteArray &v)
{
    if (v.size() <= 253)
        return char(v.size()) + v;
    return char(254) + be32(uint32_t(v.size())) + v;
}

// Sixteen bytes: magic 4, version 2, error 4 and 6 of zero. The row with 15 bytes is one short of
// it.
QByteArray mainHeader(int32_t error, uint32_t magic = 1111, uint16_t version = 201)
{
    return be32(magic) + char(version >> 8) + char(version & 0xff) + be32(uint32_t(error)) +
           QByteArray(6, '\0');
}

// Thirty-two bytes: five numbers of 4 and 12 of zero, which the 31-byte row misses by one. No
// check here reads the 7.
QByteArray result(int32_t error, uint32_t affected, uint32_t fields, uint32_t rows)
{
    return be32(uint32_t(error)) + be32(affected) + be32(7) + be32(fields) + be32(rows) +
           QByteArray(12, '\0');
}

QByteArray descriptor(const QByteArray &name, const QByteArray &table, uint32_t type)
{
    return lpv(name) + lpv(table) + be32(type) + QByteArray(8, '\0');
}

TEST(HTTPTunnelLPV, LengthFormsNullAndTruncation)
{
    struct Row
    {
        const char *name;
        QByteArray bytes;
        bool ok;
        bool isNull;
        qsizetype valueSize;
    } rows[] = {
        {"empty", QByteArray(1, '\0'), true, false, 0},
        {"253 in the short form", char(253) + QByteArray(253, 'a'), true, false, 253},
        {"254 in the long form", char(254) + be32(254) + QByteArray(254, 'b'), true, false, 254},
        {"NULL", QByteArray(1, char(255)), true, true, 0},
        {"short value past the end", char(5) + QByteArray("abc"), false, false, 0},
        {"long length cut", char(254) + QByteArray("\0\0", 2), false, false, 0},
        {"long value past the end", char(254) + be32(10) + QByteArray("abc"), false, false, 0},
        {"nothing", QByteArray(), false, false, 0},
    };
    for (const Row &r : rows) {
        qsizetype at = 0;
        QByteArray value;
        bool isNull = false;
        EXPECT_EQ(ReadLPV(r.bytes, &at, &value, &isNull), r.ok) << r.name;
        if (r.ok) {
            EXPECT_EQ(isNull, r.isNull) << r.name;
            EXPECT_EQ(value.size(), r.valueSize) << r.name;
            EXPECT_EQ(at, r.bytes.size()) << r.name;
        } else {
            // A failed read leaves the position where it was, even when the length byte itself was
            // readable.
            EXPECT_EQ(at, 0) << r.name;
        }
    }
}

TEST(HTTPTunnelUnwrap, CodesOfMalformedAnswers)
{
    const QByteArray okInfo = result(0, 1, 0, 0) + lpv("");
    struct Row
    {
        const char *name;
        QByteArray body;
        const char *action;
        // Statements sent, and so results expected. With 2, a byte of 1 must stand between the
        // results: a 0 there, or the end of the body, gives 10005.
        int queries;
        // Decides which protocol versions pass: 101 passes for type 1 and fails for 3, while 201
        // passes for 3 and fails for 5.
        int serverType;
        // 0 means well formed, not successful: a script error with its whole message gives 0, and
        // the same error with its text cut short gives 102.
        int code;
    } rows[] = {
        {"empty page", "", "Q", 1, 3, 101},
        {"15 bytes", QByteArray(15, 'x'), "Q", 1, 3, 101},
        {"html page", "<html><body>Fatal error</body></html>", "Q", 1, 3, 107},
        {"wrong magic", mainHeader(0, 1112) + okInfo, "Q", 1, 3, 107},
        {"version of another family", mainHeader(0, 1111, 101) + okInfo, "Q", 1, 3, 107},
        {"mysql version accepted", mainHeader(0, 1111, 101) + okInfo, "Q", 1, 1, 0},
        {"version 1 for oracle", mainHeader(0, 1111, 1) + okInfo, "Q", 1, 3, 0},
        {"sql server only 0", mainHeader(0, 1111, 201) + okInfo, "Q", 1, 5, 107},
        {"cut error message", mainHeader(942) + char(40) + "ORA", "Q", 1, 3, 102},
        {"script error is the result", mainHeader(942) + lpv("ORA-00942"), "Q", 1, 3, 0},
        {"cut result header", mainHeader(0) + QByteArray(31, '\0'), "Q", 1, 3, 201},
        {"cut result error", mainHeader(0) + result(942, 0, 0, 0) + char(9) + "O", "Q", 1, 3, 202},
        {"cut query info", mainHeader(0) + result(0, 0, 0, 0) + char(9) + "i", "Q", 1, 3, 203},
        {"rows not last", mainHeader(0) + result(0, 0, 1, 0) + descriptor("X", "", 1) + char(1) + okInfo, "Q",
         2, 3, 10004},
        {"no continuation byte", mainHeader(0) + okInfo + char(0) + okInfo, "Q", 2, 3, 10005},
        {"continuation missing at the end", mainHeader(0) + okInfo, "Q", 2, 3, 10005},
        {"two results", mainHeader(0) + okInfo + char(1) + okInfo, "Q", 2, 3, 0},
        {"connect without texts", mainHeader(0), "C", 0, 3, 12001},
        {"connect with a bad version", mainHeader(0) + lpv("h") + lpv("10") + lpv("x.y.z"), "C", 0, 3, 12001},
        {"unknown action", mainHeader(0) + okInfo, "X", 1, 3, -1},
        {"query without statements", mainHeader(0) + okInfo, "Q", 0, 3, -1},
    };
    for (const Row &r : rows) {
        Answer a;
        EXPECT_EQ(UnwrapResponseBody(r.body, r.action, r.queries, r.serverType, &a), r.code) << r.name;
    }
}

// An action the socket does not know names itself in the log; the ones it knows, answered or not, log
// nothing.
TEST(HTTPTunnelUnwrap, AnUnknownActionIsLogged)
{
    const QByteArray body = mainHeader(0) + result(0, 1, 0, 0) + lpv("");
    struct Row
    {
        const char *name;
        QByteArray action;
        int queries;
        int code;
        // A code of -1 alone does not mean a log line: a known action with no statements gives -1
        // in silence.
        QStringList logged;
    } rows[] = {
        {"an unknown letter", "X", 1, -1, {"Unrecognizable value of form-variable `actn' -- X"}},
        {"two letters", "QC", 1, -1, {"Unrecognizable value of form-variable `actn' -- QC"}},
        {"no action", "", 1, -1, {"Unrecognizable value of form-variable `actn' -- "}},
        {"a query without statements", "Q", 0, -1, {}},
        {"a query", "Q", 1, 0, {}},
        {"a connect", "C", 0, 12001, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        LogCapture log;
        Answer a;
        EXPECT_EQ(UnwrapResponseBody(body, r.action, r.queries, 3, &a), r.code);
        EXPECT_EQ(LogCapture::lines(), r.logged);
    }
}

TEST(HTTPTunnelUnwrap, ResultsAndConnectAnswers)
{
    Answer a;
    // The first result has no fields and carries an info text; the second has two fields, so
    // descriptors and cells follow its header instead. Only the last result may hold rows.
    const QByteArray body = mainHeader(0) + result(0, 3, 0, 0) + lpv("Rows matched: 3") + char(1) +
                            result(0, 0, 2, 1) + descriptor("ID", "T", 2) + descriptor("NAME", "T", 1) +
                            lpv("1") + char(255);
    ASSERT_EQ(UnwrapResponseBody(body, "Q", 2, 3, &a), 0);
    EXPECT_EQ(a.fieldCount, 2u);
    EXPECT_EQ(a.rowCount, 1u);
    ASSERT_TRUE(a.hasDataset);
    QList<FieldDescriptor> fields;
    qsizetype rows = 0;
    ASSERT_TRUE(ReadFieldDescriptors(a.dataset, 2, &fields, &rows));
    EXPECT_EQ(fields[1].name, "NAME");
    EXPECT_EQ(fields[0].typeId, 2u);
    EXPECT_EQ(a.dataset.mid(rows), lpv("1") + char(255));
    // The descriptors take 17 and 19 bytes, so 20 bytes cannot hold both. The list filled by the
    // earlier call must come back empty, not half filled.
    EXPECT_FALSE(ReadFieldDescriptors(a.dataset.left(20), 2, &fields, &rows));
    EXPECT_TRUE(fields.isEmpty());

    struct Version
    {
        QByteArray info;
        int serverType;
        // 5.7.21 becomes 5 * 10000 + 7 * 100 + 21 = 50721. Type 4 uses wider steps, 3 * 1000000 +
        // 8 * 1000 + 2 = 3008002, and only its simplified form is 30802. Text without dots is
        // taken as the number itself.
        int64_t version, simplified;
    } versions[] = {
        {"5.7.21", 1, 50721, 50721},
        {"3.8.2", 4, 3008002, 30802},
        {"12.1.0", 3, 120100, 120100},
        {"190000", 3, 190000, 190000},
    };
    for (const Version &v : versions) {
        Answer c;
        const QByteArray answer = mainHeader(0, 1111, v.serverType == 1 ? 101 : 201) +
                                  lpv("localhost via TCP/IP") + lpv("10") + lpv(v.info);
        ASSERT_EQ(UnwrapResponseBody(answer, "C", 0, v.serverType, &c), 0) << v.info.constData();
        EXPECT_EQ(c.serverVersion, v.version) << v.info.constData();
        EXPECT_EQ(c.simplifiedVersion, v.simplified) << v.info.constData();
        EXPECT_EQ(c.protocolVersion, 10);
        EXPECT_EQ(c.hostInfo, "localhost via TCP/IP");
    }
}

TEST(HTTPTunnelRequest, MultipartBodyAndBase64)
{
    const QList<Field> fields{{"actn", "Q"}, {"q[0]", "SELECT 1 FROM DUAL"}};
    EXPECT_EQ(ChooseBoundary(fields), QByteArray(kBoundary));
    EXPECT_EQ(
        BuildMultipartBody(fields, kBoundary),
        QByteArray(
            "--0xKhTmLbOuNdArY\r\nContent-Disposition: form-data; name=\"actn\"\r\n\r\nQ\r\n"
            "--0xKhTmLbOuNdArY\r\nContent-Disposition: form-data; name=\"q[0]\"\r\n\r\nSELECT 1 FROM DUAL\r\n"
            "--0xKhTmLbOuNdArY--\r\n"));
    // The padding is left off: standard Base64 would write "eA==" here.
    EXPECT_EQ(EncodeBase64("x"), "eA");
    EXPECT_EQ(EncodeBase64("xy"), "eHk");
    EXPECT_EQ(EncodeBase64("xyz"), "eHl6");
}

TEST(HTTPTunnelRequest, AValueHoldingTheBoundaryGetsAnotherBoundary)
{
    const QByteArray sneaky = "SELECT '\r\n--0xKhTmLbOuNdArY--\r\n' FROM DUAL";
    const QList<Field> fields{{"q[0]", sneaky}, {"q[1]", "x"}};
    const QByteArray boundary = ChooseBoundary(fields);
    // With the default boundary, the line inside the value would end the body in the middle of the
    // statement.
    EXPECT_NE(boundary, QByteArray(kBoundary));
    EXPECT_FALSE(sneaky.contains(boundary));
    const QByteArray body = BuildMultipartBody(fields, boundary);
    // Exactly three delimiter lines: two parts and the end.
    EXPECT_EQ(body.count("--" + boundary), 3);
    EXPECT_TRUE(body.endsWith("--" + boundary + "--\r\n"));
}

} // namespace
