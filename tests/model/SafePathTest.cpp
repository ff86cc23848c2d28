// Names from users and servers never leave their folder; renames never replace another file.
#include "model/SafePath.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(SafePath, ComponentsStayInTheirFolder)
{
    // Dots are replaced just where they lead: in "../../etc" the four dots and two slashes before
    // the first letter give six underscores, while "x..y" keeps its dots, since inside a name they
    // name no parent folder. An empty name still has to give a usable component, "_".
    struct Row
    {
        QString name;
        QString safe;
    } rows[] = {{"HR", "HR"},
                {"..", "__"},
                {".", "_"},
                {".hidden", "_hidden"},
                {"a/b", "a_b"},
                {"../../etc", "______etc"},
                {"x..y", "x..y"},
                {QString("a") + QChar(0) + "b", "a_b"},
                {"back\\slash", "back_slash"},
                {"", "_"}};
    for (const Row &r : rows) {
        EXPECT_EQ(SafePathComponent(r.name), r.safe) << r.name.toStdString();
        const QString child = SafeChildPath("/base", r.name);
        // cleanPath resolves any ".." that got through, so a child that climbed out would no
        // longer begin with "/base".
        EXPECT_EQ(QDir::cleanPath(child).section('/', 0, 1), "/base") << r.name.toStdString();
        // One slash leads and one joins folder and name; a third would come from the name itself.
        EXPECT_EQ(child.count('/'), 2) << r.name.toStdString();
    }
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A missing file reads as empty, so comparing with "mine" or "other" also proves that the file
// exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SafePath, RenameNeverOverwrites)
{
    const QString dir = QString::fromStdString(korvane::test::TestHomePath()) + "/rename";
    QDir().mkpath(dir);
    writeFile(dir + "/query.sql", "mine");
    writeFile(dir + "/Query.sql", "other");
    QString error;
    EXPECT_FALSE(RenamePathWithoutOverwriting(dir + "/query.sql", dir + "/Query.sql", &error))
        << "a case-only rename onto another file is refused";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(dir + "/Query.sql"), "other");
    EXPECT_EQ(readFile(dir + "/query.sql"), "mine");

    // Same kind of change as above, but no file has the target spelling, so this one must go
    // through and leave nothing under the old name.
    EXPECT_TRUE(RenamePathWithoutOverwriting(dir + "/query.sql", dir + "/QUERY.sql", &error))
        << error.toStdString();
    EXPECT_EQ(readFile(dir + "/QUERY.sql"), "mine");
    EXPECT_FALSE(QFile::exists(dir + "/query.sql"));
    EXPECT_FALSE(RenamePathWithoutOverwriting(dir + "/missing.sql", dir + "/x.sql"));

    QDir().mkpath(dir + "/folder");
    EXPECT_TRUE(RenamePathWithoutOverwriting(dir + "/folder", dir + "/Folder"));
    EXPECT_TRUE(QFileInfo(dir + "/Folder").isDir());
}

} // namespace
