// Loading a SQL file into the query window: UTF-8 text at once, any other text through the encoding
// panel until the bytes decode (Cancel loads an empty text), a given encoding that fails, and the size
// rule that switches highlighting off for large files.

#include "tests/query/window/QueryWindowFixture.h"

#include "app/ApplicationFolders.h"
#include "app/Preferences.h"
#include "platform/Localized.h"
#include "query/window/SQLFileEncodingPanel.h"
#include "support/TestHome.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Writes files with chosen bytes or sizes into the test home and loads them, or asks about them,
// through the query window. For loading, scripted answers stand in for the encoding panel, and the
// number of showings is checked together with the resulting text and edited flag. The real panel
// and the failure alert are modal, so those tests queue a timer that answers before they make the
// blocking call. The size rule is tested through stored preferences and needs no loading.
class SQLFileLoading : public QueryWindowOnStandin
{
protected:
    QString fileWith(const QByteArray &bytes, const QString &name = "q.sql")
    {
        // The default name is reused and the file truncated, so each call replaces the bytes of
        // the one before. Tests that need their own file pass another name.
        const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // The local QFile closes as it goes out of scope, which writes out its buffer before the
        // caller opens the path.
        return path;
    }
    // The panel answers in turn; each showing takes the next one.
    void answerPanels(const QList<std::optional<StringEncoding>> &answers)
    {
        // Running past the end of the list answers as Cancel, so a loader that asks too often
        // stops and fails on the count instead of looping. The counter is also the index, so it
        // has to be zero before a new list is used.
        window->encodingPanelAnswer = [this, answers] { return answers.value(panelsShown++, std::nullopt); };
    }
    int panelsShown = 0;
};

TEST_F(SQLFileLoading, OtherEncodingsAreAskedForUntilTheBytesDecode)
{
    openWindow();
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QList<std::optional<StringEncoding>> answers;
        int panels;
        QString text;
    };
    const QByteArray latin1("select 'caf\xE9' from dual", 24);
    // The literal is split so that the letter a is not read as another hex digit of \xFE. The
    // length is given because the text contains zero bytes: two for the byte order mark and two
    // for each letter make 6.
    const QByteArray utf16("\xFF\xFE"
                           "a\0b\0",
                           6);
    // For the wrong answer, UTF-8 fails on the byte E9, which must be followed by continuation
    // bytes but is followed by a quote. The panel is shown again and takes the second answer, so
    // two showings are counted.
    const Case cases[] = {
        {"UTF-8 needs no panel",
         QByteArray("select 'caf\xC3\xA9' from dual"),
         {},
         0,
         QString::fromUtf8("select 'caf\xC3\xA9' from dual")},
        {"an empty file is an empty text", QByteArray(), {}, 0, QString("")},
        {"Latin 1 after a wrong UTF-8 answer",
         latin1,
         {kStringEncodingUTF8, kStringEncodingISOLatin1},
         2,
         QString::fromUtf8("select 'caf\xC3\xA9' from dual")},
        {"UTF-16 chosen at once", utf16, {kStringEncodingUTF16}, 1, QString("ab")},
        {"Cancel loads an empty text", latin1, {std::nullopt}, 1, QString("")},
        {"Cancel after a failure", latin1, {kStringEncodingUTF8, std::nullopt}, 2, QString("")},
    };
    for (const Case &c : cases) {
        // A known text and a cleared flag, so that the checks below can only be met by the load
        // itself. Cancel counts as a load too: it returns true, empties the text and marks it
        // edited.
        window->setSQLEditorString("before");
        window->setSqlEdited(false);
        panelsShown = 0;
        answerPanels(c.answers);
        EXPECT_TRUE(window->loadSQLFile(fileWith(c.bytes))) << c.name;
        EXPECT_EQ(panelsShown, c.panels) << c.name;
        EXPECT_EQ(window->sqlString(), c.text) << c.name;
        EXPECT_TRUE(window->isSqlEdited()) << c.name;
    }
}

TEST_F(SQLFileLoading, AGivenEncodingThatFailsChangesNothing)
{
    openWindow();
    window->setSQLEditorString("before");
    window->setSqlEdited(false);
    // The "Open Failed" alert is modal: answer it when it shows.
    QString alert;
    // Queued before the load because the alert blocks the call; its own event loop then runs the
    // timer. If no alert is up by then, the string stays empty and the comparison below fails.
    QTimer::singleShot(50, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            alert = box->windowTitle() + "|" + box->text();
            box->accept();
        }
    });
    EXPECT_FALSE(window->loadSQLFileWithEncoding(fileWith(QByteArray("caf\xE9")), kStringEncodingUTF8));
    EXPECT_EQ(alert, "Open Failed|Wrong file encoding");
    EXPECT_EQ(window->sqlString(), "before");
    EXPECT_FALSE(window->isSqlEdited());
    // The same bytes load with Latin 1, where every byte is a character, so the failure above was
    // due to the encoding and not to the file.
    EXPECT_TRUE(window->loadSQLFileWithEncoding(fileWith(QByteArray("caf\xE9")), kStringEncodingISOLatin1));
    EXPECT_EQ(window->sqlString(), QString::fromUtf8("caf\xC3\xA9"));
}

TEST_F(SQLFileLoading, ThePanelOffersTheEncodingsWithUTF8Chosen)
{
    openWindow();
    SQLFileEncodingPanel panel(host.get());
    EXPECT_EQ(panel.messageField()->text(), "File encoding is unknown. Please choose a correct encoding:");
    EXPECT_EQ(panel.windowTitle(), Localized("error"));
    EXPECT_EQ(panel.encodingPopUp()->size(), QSize(200, 26));
    EXPECT_GT(panel.encodingPopUp()->count(), 10);
    EXPECT_EQ(panel.chosenEncoding(), kStringEncodingUTF8);

    const QList<MySQLEncoding> &all = Preferences::getAllEncodings(nullptr, QString());
    int latin1 = -1;
    // The position in this list is used as the popup's index below, so the popup must offer the
    // encodings in the same order.
    for (int i = 0; i < all.size(); ++i)
        if (all[i].encoding == kStringEncodingISOLatin1)
            latin1 = i;
    ASSERT_GE(latin1, 0);
    QTimer::singleShot(50, [&] {
        panel.encodingPopUp()->setCurrentIndex(latin1);
        panel.findChild<QPushButton *>("ok")->click();
    });
    EXPECT_EQ(panel.runModal(), std::optional<StringEncoding>(kStringEncodingISOLatin1));
    // The same panel runs a second time, and Cancel returns no encoding although OK had returned
    // one before.
    QTimer::singleShot(50, [&] { panel.findChild<QPushButton *>("cancel")->click(); });
    EXPECT_EQ(panel.runModal(), std::nullopt);
}

TEST_F(SQLFileLoading, LargeFilesLoseHighlightingByTheSizeRule)
{
    openWindow();
    const QString path = fileWith(QByteArray(), "large.sql");
    struct Case
    {
        qint64 bytes;
        QVariant forLarge; // "DisableHighlightForLarge", invalid: absent
        QVariant size;     // "DisableHighlightSize", invalid: absent
        bool disabled;
    };
    const qint64 mb = 1048576;
    // The size is cut to whole megabytes and must exceed the limit: 10.9 counts as 10 and keeps
    // highlighting, 11 loses it. The switch counts as on when absent, and false wins over any
    // size. The limit may be a fraction: 3 is above 2.5.
    const Case cases[] = {
        {12 * mb, QVariant(), 10.0, true},
        {10 * mb + 9 * mb / 10, QVariant(), 10.0, false}, // 10 whole megabytes
        {11 * mb, QVariant(), QVariant(), true},          // the limit is 10 when absent
        {12 * mb, false, 10.0, false},
        {12 * mb, true, 20.0, false},
        {3 * mb, true, 2.5, true},
    };
    for (const Case &c : cases) {
        // A new map for each case, so a key left out is really absent. The unrelated entry keeps
        // the map from being empty when both keys are missing, which is not the same as having no
        // preferences.
        QVariantMap p{{"fDefaultShowResultBelowEditor", true}};
        if (c.forLarge.isValid())
            p.insert("DisableHighlightForLarge", c.forLarge);
        if (c.size.isValid())
            p.insert("DisableHighlightSize", c.size);
        SetUserDefaultValue("preferences", p);
        // Only the length matters to the rule, so the file is resized without writing any text.
        ASSERT_TRUE(QFile::resize(path, c.bytes));
        EXPECT_EQ(window->shouldDisableSyntaxHighlightByPreferencesForFile(path), c.disabled) << c.bytes;
    }
    // Clears the last case's limit of 2.5, so it no longer applies to the 3 megabyte file that
    // case left behind.
    SetUserDefaultValue("preferences", QVariantMap());
    EXPECT_FALSE(window->shouldDisableSyntaxHighlightByPreferencesForFile(path)) << "no preferences";
}

} // namespace
