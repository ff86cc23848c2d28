/*
 * Checks how raw column bytes from a server become typed values, chosen by a universal type code
 * and in some cases by the server type. Numbers turn into integers only where no digit can be
 * lost, and other values stay text or bytes. Server file references become file objects, whose
 * status tells whether the content was read, and which load that content later through a
 * connection.
 */
#include "access/FileObject.h"
#include "access/PartialText.h"
#include "access/RawValueConversion.h"
#include "platform/NullValue.h"
#include "support/access/ScriptedSocket.h"

#include <QIODevice>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Fixes the arguments most tests share: text is read as UTF-8 and the bytes are copied. An empty
// QByteArray still gives a non-null pointer, so an empty value passed here is not taken for a
// database NULL.
QVariant convert(const QByteArray &bytes, UniversalDbDataType code, int32_t serverType = 3,
                 bool isUnsigned = false, bool binaryAsText = false)
{
    return ObjectFromRawDataWithUDDT(bytes.constData(), static_cast<uint64_t>(bytes.size()), code, 4,
                                     binaryAsText, serverType, isUnsigned, false, serverType);
}

} // namespace

TEST(RawValues, ConvertedByUniversalType)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        UniversalDbDataType code;
        int32_t serverType;
        bool isUnsigned;
        bool binaryAsText;
        QVariant expected;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the row fails if the value ever
    // passes through floating point. Decimals and doubles stay text to keep their digits as sent.
    // An empty number becomes empty text, not 0. A large text held only in part carries its full
    // length, 100000, along with the three characters present.
    const Case cases[] = {
        {"integer", "42", 3, 3, false, false, QVariant(qlonglong(42))},
        {"negative integer", "-17", 3, 3, false, false, QVariant(qlonglong(-17))},
        {"largest unsigned", "18446744073709551615", 3, 3, true, false, QVariant(qulonglong(UINT64_MAX))},
        {"64-bit", "9007199254740993", 4, 3, false, false, QVariant(qlonglong(9007199254740993LL))},
        {"small integer", "12", 1, 3, false, false, QVariant(12)},
        {"empty number", "", 3, 3, false, false, QVariant(QString(""))},
        {"decimal stays text", "3.14", 9, 3, false, false, QVariant(QString("3.14"))},
        {"a large text held by its beginning", PartialText::rawForm("abc", 3, 100000), 34, 3, false, false,
         QVariant::fromValue(PartialText("abc", 100000))},
        {"double stays text", "1e300", 7, 3, false, false, QVariant(QString("1e300"))},
        {"date text", "2020-01-01 10:00:00", 13, 3, false, false, QVariant(QString("2020-01-01 10:00:00"))},
        {"text", "Zoë", 30, 3, false, false, QVariant(QString::fromUtf8("Zoë"))},
        {"raw data", QByteArray("\x00\x01", 2), 37, 3, false, false, QVariant(QByteArray("\x00\x01", 2))},
        {"raw as text", "ab", 37, 3, false, true, QVariant(QString("ab"))},
        {"interval is text on Oracle", "+02-03", 17, 3, false, false, QVariant(QString("+02-03"))},
        {"interval is data elsewhere", "x", 17, 1, false, false, QVariant(QByteArray("x"))},
        {"object type text on Oracle", "HR.POINT_T(1, 2)", 44, 3, false, false,
         QVariant(QString("HR.POINT_T(1, 2)"))},
        {"object type nil elsewhere", "x", 44, 1, false, false, QVariant()},
        {"unknown code is text", "x", -1, 3, false, false, QVariant(QString("x"))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(convert(c.bytes, c.code, c.serverType, c.isUnsigned, c.binaryAsText), c.expected) << c.name;
}

TEST(RawValues, NullPointerIsTheNullObjectWhateverTheType)
{
    // The null pointer decides before the type code is considered, so even an unknown code such as
    // -1 gives the null object.
    for (UniversalDbDataType code : {-1, 0, 3, 9, 13, 30, 37, 43, 44})
        EXPECT_TRUE(IsNullValue(ObjectFromRawDataWithUDDT(nullptr, 0, code, 4, false, 3, false, false, 3)))
            << code;
}

TEST(RawValues, ServerFileValues)
{
    // The layout is fixed at 286 bytes: the directory starts at 0, the file name at 30, and the
    // last byte, 285, tells whether the file exists. The zero fill ends both names.
    QByteArray raw(286, '\0');
    std::memcpy(raw.data(), "DATA_DIR", 8);
    std::memcpy(raw.data() + 30, "it's.txt", 8);
    QVariant value = convert(raw, 43);
    ASSERT_EQ(value.metaType(), QMetaType::fromType<FileObject>());
    FileObject file = value.value<FileObject>();
    EXPECT_EQ(file.directory(), "DATA_DIR");
    EXPECT_EQ(file.fileName(), "it's.txt");
    // Status 0 means not read yet, 1 read, and 2 that the file does not exist.
    EXPECT_EQ(file.status(), 2); // exists byte 0
    EXPECT_EQ(file.insertString(), "BFILENAME('DATA_DIR', 'it''s.txt')");
    file.setFileData("content");
    EXPECT_TRUE(file.fileData().isNull()); // only a read file (status 1) has data

    // Setting the last byte marks the file as existing, which moves the status from 2 to 0.
    raw[285] = 1;
    EXPECT_EQ(convert(raw, 43).value<FileObject>().status(), 0);
    // A value of any other length gives an empty file object; other servers give nil.
    EXPECT_EQ(convert("short", 43).value<FileObject>(), FileObject());
    EXPECT_FALSE(convert(raw, 43, 1).isValid());
}

TEST(RawValues, NoCopyRefersToTheCallersBytes)
{
    const char bytes[] = "\x01\x02\x03";
    const QVariant value = ObjectFromRawDataWithUDDT(bytes, 3, 41, 4, false, 3, false, true, 3);
    // The value points straight at the caller's memory, so those bytes must outlive it. Qt shares
    // the array between the variant and the returned copy, which is why the addresses can be
    // compared.
    EXPECT_EQ(value.toByteArray().constData(), bytes);
    const QVariant copy = ObjectFromRawDataWithUDDT(bytes, 3, 41, 4, false, 3, false, false, 3);
    EXPECT_NE(copy.toByteArray().constData(), bytes);
    EXPECT_EQ(copy.toByteArray(), QByteArray(bytes, 3));
}

TEST(FileObject, ReadThroughTheConnectionAndArchived)
{
    auto server = std::make_shared<korvane::test::ScriptedServer>();
    server->serverFiles.insert("DATA_DIR/a.txt", "hello");
    korvane::test::ScriptedConnection connection(server);

    FileObject present("DATA_DIR", "a.txt", 0);
    present.retieveFileDataUsingConnection(&connection); // connects first
    EXPECT_TRUE(connection.isConnected());
    EXPECT_EQ(present.status(), 1);
    EXPECT_EQ(present.fileData(), "hello");

    FileObject missing("DATA_DIR", "b.txt", 0);
    missing.retieveFileDataUsingConnection(&connection);
    EXPECT_EQ(missing.status(), 2);
    // Null data marks a file that could not be read, as distinct from one that was read and is
    // empty.
    EXPECT_TRUE(missing.fileData().isNull());

    FileObject unread("DATA_DIR", "a.txt", 0);
    unread.retieveFileDataUsingConnection(nullptr);
    // Without a connection nothing is tried, so the status stays 0 and the file can still be read
    // later.
    EXPECT_EQ(unread.status(), 0);

    // The archive keeps directory and file name only.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        present.encodeWithCoder(out);
    }
    QDataStream in(bytes);
    const FileObject restored = FileObject::initWithCoder(in);
    EXPECT_EQ(restored.directory(), "DATA_DIR");
    EXPECT_EQ(restored.fileName(), "a.txt");
    // The archived object had status 1 with its content loaded. The restored one starts again as
    // unread, so its content has to be fetched anew.
    EXPECT_EQ(restored.status(), 0);
}
