// The engine's completion candidates and declared names of a package body, at every caret of a table,
// compared with those recorded in tests/data/editor/completion: a change that makes completion faster
// must leave every list as it was. Each caret is asked twice: in the whole body, and with the text cut
// at the caret, as while typing, so the blocks left open are closed first.
// KORVANE_RECORD_COMPLETION_LISTS=1 writes the recorded file anew.

#include "query/editor/KRVQueryEditor.h"

#include "Common/ServerType.h"
#include "support/RunEventsUntil.h"

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

QString dataPath(const char *name)
{
    return qEnvironmentVariable("KORVANE_SOURCE_DIR") + "/tests/data/editor/completion/" + name;
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The carets: just after every ".", ":= ", "WHERE " and "SELECT " of the text.
QList<int> caretsOf(const QString &text)
{
    QList<int> carets;
    for (const char *after : {".", ":= ", "WHERE ", "SELECT "})
        for (int at = text.indexOf(after); at >= 0; at = text.indexOf(after, at + 1))
            carets << at + static_cast<int>(std::strlen(after));
    std::sort(carets.begin(), carets.end());
    carets.erase(std::unique(carets.begin(), carets.end()), carets.end());
    return carets;
}

QString candidatesText(const std::optional<QList<QVariantMap>> &candidates)
{
    if (!candidates)
        return "none";
    QStringList entries;
    for (const QVariantMap &c : *candidates)
        entries << QString("%1.%2/%3/%4")
                       .arg(c.value("name1").toString(), c.value("name2").toString())
                       .arg(c.value("mask").toUInt())
                       .arg(c.value("desiredType").toUInt());
    return entries.join(", ");
}

class Editor
{
public:
    explicit Editor(const QString &text)
    {
        editor.setSQLLanguage(kServerTypeOracle, 112040);
        editor.setString(text);
    }
    QString candidatesAt(int caret, const QString &word)
    {
        editor.setSelectedRange(KorvaneRange{caret, 0});
        return candidatesText(editor.objectPossibleIdents(word));
    }
    // The names the editor learns once the text rests.
    QString names()
    {
        RunEventsUntil([&] { return !editor.engineNames().isEmpty(); }, 20000);
        return editor.engineNames().join(", ");
    }
    KRVQueryEditor editor;
};

TEST(EditorCompletionLists, EveryCaretListsWhatItListedBefore)
{
    const QString package = readAll(dataPath("package.sql"));
    ASSERT_FALSE(package.isEmpty());
    const int firstBegin = static_cast<int>(package.indexOf("BEGIN"));
    QStringList lines;
    Editor whole(package);
    lines << "names whole: " + whole.names();
    for (const int caret : caretsOf(package)) {
        lines << QString("%1 whole: %2").arg(caret).arg(whole.candidatesAt(caret, ""));
        lines << QString("%1 whole v: %2").arg(caret).arg(whole.candidatesAt(caret, "v"));
        Editor cut(package.left(caret));
        lines << QString("%1 cut: %2").arg(caret).arg(cut.candidatesAt(caret, ""));
        if (caret > firstBegin && package.mid(caret - 3, 3) == ":= ")
            lines << QString("%1 names cut: %2").arg(caret).arg(cut.names());
    }
    const QString got = lines.join("\n") + "\n";
    if (qEnvironmentVariableIsSet("KORVANE_RECORD_COMPLETION_LISTS")) {
        QFile out(dataPath("lists.txt"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(got.toUtf8());
        return;
    }
    const QStringList recorded = readAll(dataPath("lists.txt")).split('\n');
    ASSERT_GT(recorded.size(), 100);
    const QStringList now = got.split('\n');
    ASSERT_EQ(now.size(), recorded.size());
    for (int i = 0; i < now.size(); ++i)
        EXPECT_EQ(now[i].toStdString(), recorded[i].toStdString());
}

} // namespace
