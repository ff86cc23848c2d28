// Object shortcut files: the extensions, the reader and the writer, and the kinds of files the
// program is handed.

#include "mainwindow/ShortcutFiles.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two of the six values are empty strings. Since the round trip below expects this map back
// unchanged, the reader has to look for the presence of a key and not for a value in it.
const QVariantMap kShortcut{{"ProjectUUID", ""}, {"ConnectionName", "demo"}, {"DatabaseName", "SCOTT"},
                            {"SchemaName", ""},  {"Type", "Table"},          {"ObjectName", "ORDERS"}};

} // namespace

TEST(ShortcutFiles, ExtensionsByServerTypeInAnyCaseWhenRead)
{
    const struct
    {
        QString extension;
        int type;
    } cases[] = {{"kmsc", 1}, {"kpsc", 2}, {"kosc", 3}, {"KOSC", 3}, {"klsc", 4},
                 {"kssc", 5}, {"kmrc", 6}, {"kope", 0}, {"", 0},     {"sql", 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(ServerTypeByShortcutExtension(c.extension), c.type) << c.extension.toStdString();
        // The way back is checked just for rows with a real type and a lower-case spelling. "KOSC"
        // reads as 3, but 3 gives "kosc", so that row would fail if it were compared both ways.
        if (c.type && c.extension == c.extension.toLower()) {
            EXPECT_EQ(ShortcutExtensionByServerType(c.type), c.extension);
        }
    }
    // 0 and 7 lie just outside the range 1 to 6, and both must give an empty extension.
    EXPECT_EQ(ShortcutExtensionByServerType(0), "");
    EXPECT_EQ(ShortcutExtensionByServerType(7), "");
}

TEST(ShortcutFiles, HandedFilesByExtension)
{
    // Plays the caller's part: KindOfHandedFile is given the export extensions as a function of
    // the type id, and an id without one answers with an empty string.
    const auto exported = [](int typeId) -> QString {
        switch (typeId) {
        case 1:
            return "kope";
        case 4:
            return "kopev";
        case 56:
            return "kopem";
        case 8:
            return "kopeq";
        default:
            return "";
        }
    };
    const struct
    {
        QString path;
        HandedFile::Kind kind;
        int serverType, typeId;
    } cases[] = {
        {"/a/orders.KOSC", HandedFile::Shortcut, 3, 0},
        {"/a/orders.kpsc", HandedFile::Shortcut, 2, 0},
        {"/a/in.kopi", HandedFile::ImportProfile, 0, 0},
        {"/a/out.kope", HandedFile::ExportProfile, 0, 1},
        {"/a/out.kopev", HandedFile::ExportProfile, 0, 4},
        {"/a/out.kopem", HandedFile::ExportProfile, 0, 56},
        {"/a/out.kopeq", HandedFile::ExportProfile, 0, 8},
        {"/a/OUT.KOPE", HandedFile::None, 0, 0},
        {"/a/run.sql", HandedFile::SQL, 0, 0},
        {"/a/notes.txt", HandedFile::None, 0, 0},
    };
    for (const auto &c : cases) {
        // Shortcut extensions match in any case, export extensions just as written: "orders.KOSC"
        // is a shortcut of server type 3, while "OUT.KOPE" is no known kind although "out.kope" is
        // an export profile. A change that lower-cases the path up front would break the second.
        const HandedFile handed = KindOfHandedFile(c.path, "kopi", exported);
        EXPECT_EQ(handed.kind, c.kind) << c.path.toStdString();
        // The server type is filled in for shortcuts alone and the type id for export profiles
        // alone; in the other rows they stay 0.
        EXPECT_EQ(handed.serverType, c.serverType) << c.path.toStdString();
        EXPECT_EQ(handed.typeId, c.typeId) << c.path.toStdString();
    }
}

TEST(ShortcutFiles, TheReaderTakesDictionariesWithEverySixKeys)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString xml = folder.filePath("a.kosc"), binary = folder.filePath("b.kosc");
    ASSERT_TRUE(WritePlistFile(xml, kShortcut));
    ASSERT_TRUE(WritePlistFile(binary, kShortcut, PlistFormat::Binary));
    EXPECT_EQ(ShortcutContentFromFile(xml), kShortcut) << "round trip";
    EXPECT_EQ(ShortcutContentFromFile(binary), kShortcut) << "binary lists are read too";

    for (const QString &key : kShortcut.keys()) {
        // Each pass starts from the full map and drops a single key, so the file holds the other
        // five and the refusal can be laid to that one key. The same path is written over each
        // time.
        QVariantMap missing = kShortcut;
        missing.remove(key);
        const QString path = folder.filePath("missing.kosc");
        ASSERT_TRUE(WritePlistFile(path, missing));
        EXPECT_TRUE(ShortcutContentFromFile(path).isEmpty()) << key.toStdString();
    }
    const QString list = folder.filePath("list.kosc");
    // The list wraps a complete shortcut, so its outer type is the one reason to refuse it.
    ASSERT_TRUE(WritePlistFile(list, QVariantList{kShortcut}));
    EXPECT_TRUE(ShortcutContentFromFile(list).isEmpty()) << "not a dictionary";
    // This path was never written: a file that cannot be read gives an empty map, the same answer
    // as unfit content.
    EXPECT_TRUE(ShortcutContentFromFile(folder.filePath("none.kosc")).isEmpty());
    EXPECT_TRUE(ShortcutContentForEntity(nullptr).isEmpty());
}
