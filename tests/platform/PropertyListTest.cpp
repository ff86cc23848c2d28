#include "platform/PropertyList.h"
#include "platform/AtomicFile.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

QVariantMap Sample()
{
    QVariantMap nested;
    nested.insert("list", QVariantList{qint64(1), QStringLiteral("two"), 3.5, false});
    nested.insert("empty", QVariantMap());
    QVariantMap root;
    root.insert("text", QStringLiteral("Grüße \"quoted\" <tag> & more"));
    root.insert("data", QByteArray("\x00\x01\xff binary", 10));
    root.insert("date", QDateTime(QDate(2026, 12, 16), QTime(14, 3, 7), QTimeZone::utc()));
    root.insert("old date", QDateTime(QDate(1999, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    root.insert("int", qint64(42));
    root.insert("negative", qint64(-7));
    root.insert("big", qint64(1) << 40);
    root.insert("real", 0.25);
    root.insert("whole real", 2.0);
    root.insert("yes", true);
    root.insert("no", false);
    root.insert("nested", nested);
    return root;
}

// Every value comes back with the same type and value: integers, reals, booleans, data and dates
// stay apart in both formats.
TEST(PropertyList, RoundTripKeepsTypesApartInBothFormats)
{
    const QVariantMap sample = Sample();
    for (PlistFormat format : {PlistFormat::Xml, PlistFormat::Binary}) {
        SCOPED_TRACE(format == PlistFormat::Xml ? "xml" : "binary");
        const QByteArray bytes = PlistToData(sample, format);
        ASSERT_FALSE(bytes.isEmpty());
        QVariant back;
        ASSERT_TRUE(PlistFromData(bytes, &back));
        const QVariantMap map = back.toMap();
        ASSERT_EQ(map.keys(), sample.keys());
        for (auto it = sample.cbegin(); it != sample.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            EXPECT_EQ(map.value(it.key()).typeId(), it.value().typeId());
            EXPECT_EQ(map.value(it.key()), it.value());
        }
    }
}

// XML dates are whole seconds by the format; binary keeps the fraction.
TEST(PropertyList, BinaryDatesKeepMilliseconds)
{
    const QDateTime when(QDate(2026, 12, 16), QTime(14, 3, 7, 250), QTimeZone::utc());
    QVariant back;
    ASSERT_TRUE(PlistFromData(PlistToData(QVariantList{when}, PlistFormat::Binary), &back));
    EXPECT_EQ(back.toList().value(0).toDateTime(), when);
    ASSERT_TRUE(PlistFromData(PlistToData(QVariantList{when}, PlistFormat::Xml), &back));
    EXPECT_EQ(back.toList().value(0).toDateTime(), when.addMSecs(-250));
}

TEST(PropertyList, XmlUsesTheStandardElements)
{
    QVariantMap map;
    map.insert("i", qint64(-3));
    map.insert("r", 1.5);
    map.insert("b", true);
    map.insert("d", QByteArray("ab"));
    const QByteArray xml = PlistToData(map);
    for (const char *element : {"<integer>-3</integer>", "<real>1.5", "<true/>", "<data>", "<key>i</key>"})
        EXPECT_TRUE(xml.contains(element)) << element << "\n" << xml.constData();
}

TEST(PropertyList, RefusesDataThatIsNoPropertyList)
{
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not a plist at all"),
        QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key>"),
        QByteArray("bplist00\x01\x02", 10),
    };
    for (const QByteArray &data : cases) {
        QVariant out = QStringLiteral("untouched");
        EXPECT_FALSE(PlistFromData(data, &out)) << data.constData();
        EXPECT_EQ(out, QStringLiteral("untouched"));
    }
}

TEST(AtomicFile, ReplacesWholeAndLeavesNoTemporaryFiles)
{
    const QString folder = QString::fromStdString(korvane::test::TestHomePath()) + "/atomic";
    QDir().mkpath(folder);
    const QString path = folder + "/file.plist";
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    ASSERT_TRUE(WriteFileAtomically(path, "second and longer"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("second and longer"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"file.plist"});

    // A folder that does not exist: failure, nothing written.
    EXPECT_FALSE(WriteFileAtomically(folder + "/missing/file.plist", "x"));
    EXPECT_FALSE(QFile::exists(folder + "/missing"));
}

} // namespace
