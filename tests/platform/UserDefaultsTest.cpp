/*
 * Exercises the settings store against real plist files. One test follows values from memory to
 * disk and into a second instance, then removes one; the other plants a damaged file and checks
 * that it is set aside before new settings are written. Each test uses its own domain name, so
 * their files stay apart.
 */
#include "platform/UserDefaults.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(UserDefaults, WritesOnSynchronizeAndReadsBackInANewInstance)
{
    UserDefaults writer("org.test.roundtrip");
    EXPECT_TRUE(writer.filePath().endsWith("/.config/org.test.roundtrip.plist"));
    EXPECT_FALSE(writer.value("preferences").isValid());
    writer.setValue("preferences", QVariantMap{{"LogQueries", qint64(1)}});
    writer.setValue("memkeys", qint64(1));
    EXPECT_FALSE(QFile::exists(writer.filePath())) << "nothing reaches the disk before synchronize";
    ASSERT_TRUE(writer.synchronize());

    UserDefaults reader("org.test.roundtrip");
    EXPECT_EQ(reader.value("preferences").toMap().value("LogQueries"), QVariant(qint64(1)));
    EXPECT_EQ(UserDefaults::persistentDomain("org.test.roundtrip").value("memkeys"), QVariant(qint64(1)));

    // The removal also needs a synchronize before persistentDomain stops showing the key.
    reader.removeValue("memkeys");
    ASSERT_TRUE(reader.synchronize());
    EXPECT_FALSE(UserDefaults::persistentDomain("org.test.roundtrip").contains("memkeys"));
}

TEST(UserDefaults, CorruptFileIsKeptAsideNotOverwritten)
{
    UserDefaults probe("org.test.corrupt");
    const QString path = probe.filePath();
    // Nothing has been synchronized for this domain yet, so its folder may not exist and the open
    // below would fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // The inner scope closes the file, which flushes the truncated XML to disk before the
        // lookup reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><plist><dict><key>half");
    }
    EXPECT_FALSE(probe.value("anything").isValid());
    const QStringList aside =
        QDir(QFileInfo(path).absolutePath()).entryList({"org.test.corrupt.plist.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path).absolutePath() + "/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains("<key>half"));

    // The original path must be usable again after the damaged file was set aside.
    probe.setValue("fresh", true);
    ASSERT_TRUE(probe.synchronize());
    QVariant value;
    ASSERT_TRUE(ReadPlistFile(path, &value));
    EXPECT_EQ(value.toMap().value("fresh"), QVariant(true));
}

} // namespace
