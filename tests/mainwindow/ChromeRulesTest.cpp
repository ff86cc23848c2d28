// The main window chrome's rules as tables: status text, pane layout, toolbar identifiers and
// labels, the cloud account item, the version check, the update feed, the command-line client's
// launch and the cloud notifications.

#include "mainwindow/ChromeRules.h"
#include "access/DBSocketAddress.h"
#include "app/ApplicationFolders.h"
#include "app/SoftwareUpdater.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "platform/Localized.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the main window's rules by calling them as plain functions and value types: tables of
// inputs are run through one call and compared with the expected result, and no main window is
// opened. Expected texts that depend on the language are fetched through the helper below, the
// same lookup the program offers, so those rows do not depend on the wording of a translation. A
// few checks reach outside memory: the English strings file is found through an environment
// variable, the client launch needs a real file in a temporary directory, and the update address
// reads a stored setting. The small helpers between the tests build inputs or flatten results for
// comparing.
QString L(const char *key)
{
    return Localized(QString::fromLatin1(key));
}

TEST(ChromeFormat, FillsEachPlaceholderInTurn)
{
    EXPECT_EQ(FillFormat("%d of %d", {"3", "12"}), "3 of 12");
    // A placeholder with a length modifier (%ld, %lu, %zd) takes one value just as %d does, while
    // %% takes none and comes out as a single percent sign. So three values fill this format
    // although it holds four percent sequences.
    EXPECT_EQ(FillFormat("%ld %@, %s%%", {"2", "a", "b"}), "2 a, b%");
    EXPECT_EQ(FillFormat("%@ (%lu/%lu)", {"Tables", "3", "10"}), "Tables (3/10)");
    EXPECT_EQ(FillFormat("%zd %@", {"2", "members"}), "2 members");
    EXPECT_EQ(FillFormat("%@ and %@", {"x"}), "x and ") << "a missing value is empty";
    // A percent sign at the very end starts no placeholder and stays as it is.
    EXPECT_EQ(FillFormat("100%", {}), "100%");
}

TEST(ChromeStatus, FormatKeysKeepTheirPlaceholders)
{
    // Reads the English table from the source tree, so the check does not depend on the language
    // the program has loaded. With KORVANE_SOURCE_DIR unset the path would start at /resources,
    // and the assertion below would normally stop the test there.
    QFile file(qEnvironmentVariable("KORVANE_SOURCE_DIR") + "/resources/en.lproj/Localizable.strings");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QHash<QString, QString> table = ParseStringsTable(file.readAll());
    // These texts are filled by position, so a placeholder dropped from the table would silently
    // lose a value: nobjectinproject needs three, for the count, the noun and the project's name.
    const struct
    {
        const char *key;
        int placeholders;
    } keys[] = {
        {"numberofselected", 2}, {"inmyconnections", 2}, {"nobjectinproject", 3}, {"incurrentgroup", 1}};
    for (const auto &k : keys) {
        const QString text = table.value(k.key);
        // Counts just the three plain forms; a text using %ld or a numbered placeholder would come
        // out short here. A key that is not in the table gives an empty text, counts 0 and fails
        // under its own name.
        const qsizetype count = text.count("%d") + text.count("%@") + text.count("%s");
        EXPECT_EQ(count, k.placeholders) << k.key << ": " << text.toStdString();
    }
}

TEST(ChromeStatus, ObjectSpaceTextsCountTheListedKind)
{
    // Sets the facts for a tree row inside an object space. Whatever is not set here keeps its
    // default, so the type, the count, the selected rows and the tree row are all that differ
    // between the cases.
    const auto space = [](int type, qsizetype n, int rows, StatusTreeRow row) {
        StatusBarFacts f;
        f.selectedType = type;
        f.hasObjectSpace = true;
        f.count = n;
        f.selectedRows = rows;
        f.row = row;
        return StatusBarText(f);
    };
    const StatusTreeRow group = StatusTreeRow::ObjectSpaceOrGroup;
    // The type picks the noun and the count picks singular or plural, until something is selected:
    // 3 rows of 12 give the "selected" sentence with 3 and 12. OtherObjectRow counts as one
    // selected object even with no rows selected, so 5 listed gives 1 of 5. An unknown type, 999,
    // falls back to the table noun.
    const struct
    {
        QString text, expected;
    } cases[] = {
        {space(1, 1, 0, group), "1 " + L("lowercasetable")},
        // Below two takes the singular: "0 table", "0 index"; routines have one noun whatever the count.
        {space(1, 0, 0, group), "0 " + L("lowercasetable")},
        {space(96, 2, 0, group), "2 " + L("lowercasetables")},
        {space(55, 0, 0, group), "0 " + L("lowercaseindex")},
        {space(55, 1, 0, group), "1 " + L("lowercaseindex")},
        {space(5, 1, 0, group), "1 " + L("lowercaseprocfunc")},
        {space(98, 7, 0, group), "7 " + L("lowercaseprocfunc")},
        {space(6, 2, 0, group), "2 " + L("lowercaseprocfunc")},
        {space(1, 12, 3, group), FillFormat(L("numberofselected"), {"3", "12"})},
        {space(4, 5, 0, StatusTreeRow::OtherObjectRow), FillFormat(L("numberofselected"), {"1", "5"})},
        {space(999, 0, 0, group), "0 " + L("lowercasetable")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(ChromeStatus, ConnectionLevelTexts)
{
    // Server-level queries: the total counts those in categories, the selection only those outside.
    StatusBarFacts queries;
    queries.selectedType = 8;
    queries.connectionLevel = true;
    queries.count = 5;
    queries.selectionTotal = 3;
    EXPECT_EQ(StatusBarText(queries), "5 " + L("lowercasequeries"));
    // Selecting rows changes which total is used: with none selected the text gave count, 5, but
    // two selected rows are set against selectionTotal, giving 2 of 3 and not 2 of 5.
    queries.selectedRows = 2;
    EXPECT_EQ(StatusBarText(queries), FillFormat(L("numberofselected"), {"2", "3"}));

    // Neither hasObjectSpace nor connectionLevel is set on these facts, so the kind of tree row
    // decides the sentence.
    StatusBarFacts f;
    f.selectedType = 1;
    f.servers = 3;
    f.localServers = 1;
    f.projectServers = 2;
    f.cloudProjects = 1;
    f.projectName = "Team";
    // Holds f by reference and copies it at each call: setting cloudProjects to 0 below reaches
    // the next call, while the row given to one call does not stay in f for the following one.
    const auto with = [&f](StatusTreeRow row) {
        StatusBarFacts copy = f;
        copy.row = row;
        return StatusBarText(copy);
    };
    EXPECT_EQ(with(StatusTreeRow::CloudHeading), "1 " + L("project"));
    f.cloudProjects = 0;
    EXPECT_EQ(with(StatusTreeRow::CloudHeading), "0 " + L("project")) << "below two: the singular";
    // Each number takes its own noun: the 3 servers in all use the plural, while the 1 local
    // server inside the second half uses the singular.
    EXPECT_EQ(with(StatusTreeRow::LocalHeading),
              "3 " + L("lowercaseservers") + ", " +
                  FillFormat(L("inmyconnections"), {"1", L("lowercaseserver")}));
    EXPECT_EQ(with(StatusTreeRow::Project),
              FillFormat(L("nobjectinproject"), {"2", L("lowercaseservers"), "Team"}));
    EXPECT_EQ(with(StatusTreeRow::CloudConnection), with(StatusTreeRow::Project));
    EXPECT_EQ(with(StatusTreeRow::LocalConnection),
              "3 " + L("lowercaseservers") + ", " + FillFormat(L("incurrentgroup"), {"1"}));
    EXPECT_EQ(with(StatusTreeRow::None), "");
}

TEST(ChromeStatus, OverlappingSyncsKeepTheIndicatorUntilBothEnd)
{
    StatusIndicatorCallers callers;
    EXPECT_TRUE(callers.start("ModelSync"));
    EXPECT_FALSE(callers.start("QuerySync")) << "already spinning";
    // A caller is held once however often it starts, as the list below shows, so a single stop
    // releases it. start answers true just for the caller that finds nobody else there, which is
    // the moment to begin spinning.
    EXPECT_FALSE(callers.start("QuerySync"));
    EXPECT_EQ(callers.callers(), QStringList({"ModelSync", "QuerySync"}));
    EXPECT_FALSE(callers.stop("ModelSync")) << "the other sync still runs";
    EXPECT_TRUE(callers.stop("QuerySync"));
    // stop answers whether nobody is left, not whether the name was found; an unknown name on an
    // empty holder therefore still gives true.
    EXPECT_TRUE(callers.stop("unknown")) << "nothing holds it";
    EXPECT_EQ(SyncingTitleSuffix(), QString::fromUtf8(" \u2014 Syncing..."));
}

// The suffix goes before the program's name wherever the title ends in it, the edited mark staying
// last; taking it away gives the title back, and a second start adds nothing.
TEST(ChromeStatus, TheSyncingSuffixLeavesTheProgramsNameLast)
{
    const QString name = "Korvane Corelite";
    const QString dash = QString::fromUtf8(" \u2014 ");
    // The text is put before the dash and the program's name when the title ends in them: "Query 1
    // — Korvane Corelite" becomes "Query 1 — Syncing... — Korvane Corelite". A title that is the
    // name alone gets no leading dash, and any other title gets the text at its end. [*] is Qt's
    // placeholder for the edited mark and has to survive at the end in every case.
    const struct
    {
        QString title, syncing;
    } rows[] = {
        {name, "Syncing..." + dash + name},
        {name + "[*]", "Syncing..." + dash + name + "[*]"},
        {"EMP @DEMO (prod)[*]", "EMP @DEMO (prod)" + dash + "Syncing...[*]"},
        {"Query 1" + dash + name, "Query 1" + dash + "Syncing..." + dash + name},
        {"", dash + "Syncing..."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        EXPECT_EQ(TitleWithSyncing(row.title, name), row.syncing);
        EXPECT_EQ(TitleWithSyncing(row.syncing, name), row.syncing) << "once";
        EXPECT_EQ(TitleWithoutSyncing(row.syncing, name), row.title);
        // Taking the suffix away from a title that never had it must change nothing, so a stop
        // without a start leaves the title alone.
        EXPECT_EQ(TitleWithoutSyncing(row.title, name), row.title);
    }
}

// Adds up the main pane and, for each side pane that is shown, its width and one divider; a hidden
// pane takes its divider away with it. For the first case below that is 250 + 1 + 728 + 1 + 220 =
// 1200.
int Sum(const PaneFrames &f, int divider, bool tree, bool activity)
{
    int total = f.main.width();
    if (tree)
        total += f.tree.width() + divider;
    if (activity)
        total += f.activity.width() + divider;
    return total;
}

TEST(ChromePanes, PanesKeepTheirMinimumsAndFillTheWidth)
{
    // The main pane gets what the side panes and dividers leave: wanted widths of 100 and 100 are
    // raised to 190 and 200, so 1200 - 190 - 200 - 2 = 808. When room is short the main pane holds
    // 520 as long as the sides can give way: at 1000 the tree drops to 190 and the activity pane
    // gets 288. At 800 both sides are already at their minimums, so the main pane shrinks to 408.
    const struct
    {
        PaneLayoutInput in;
        int tree, main, activity;
    } cases[] = {
        {{1200, 600, 1, 250, 220, true, true}, 250, 728, 220},
        {{1200, 600, 1, 100, 100, true, true}, 190, 808, 200}, // below minimums
        {{1200, 600, 1, 250, 220, true, false}, 250, 949, 0},  // signed out: no log
        {{1200, 600, 1, 250, 220, false, true}, 0, 979, 220},  // tree hidden
        {{800, 600, 1, 400, 300, true, true}, 190, 408, 200},  // too narrow: sides at minimums
        {{1000, 600, 1, 300, 300, true, true}, 190, 520, 288},
    };
    for (const auto &c : cases) {
        const PaneFrames f = PositionSplitViewSubViews(c.in);
        EXPECT_EQ(f.tree.width(), c.tree);
        EXPECT_EQ(f.main.width(), c.main);
        EXPECT_EQ(f.activity.width(), c.activity);
        // The widths must use up the window exactly; a rounding or divider slip would show as a
        // gap or an overlap here. The two position checks that follow then fix where each pane
        // lies.
        EXPECT_EQ(Sum(f, c.in.divider, c.in.treeShown, c.in.activityLaidOut), c.in.width);
        if (c.in.treeShown) {
            EXPECT_EQ(f.main.x(), f.tree.width() + c.in.divider);
        }
        if (c.in.activityLaidOut) {
            EXPECT_EQ(f.activity.x() + f.activity.width(), c.in.width);
        }
    }
}

TEST(ChromePanes, DividersSnapAndStayInsideTheirLimits)
{
    // A position less than 5 away from the snapping point jumps to it: 186 and 194 go to 190,
    // while 185 and 195 stay. Divider 1 snaps to the mirrored point, 1200 - 1 - 190 = 1009, so
    // 1005 moves and 1000 does not.
    const struct
    {
        int divider, proposed, expected;
    } snaps[] = {{0, 186, 190}, {0, 194, 190},   {0, 185, 185},
                 {0, 195, 195}, {1, 1005, 1009}, {1, 1000, 1000}};
    for (const auto &s : snaps)
        EXPECT_EQ(ConstrainSplitPosition(s.divider, s.proposed, 1200, 1), s.expected) << s.proposed;
    // A drag of either divider (1200 wide, thickness 1, tree 250, activity pane 211, signed in):
    // onto the tree's minimum when that close, and never past a pane's minimum; signed out, the
    // activity divider stays at the window's width.
    DividerLimits limits{.boundsWidth = 1200,
                         .windowWidth = 1210,
                         .dividerThickness = 1,
                         .treeWidth = 250,
                         .activityWidth = 211,
                         .activityShown = true};
    // Snapping comes first and the limits after it. 185 is too far from 190 to snap but is raised
    // to it as the minimum; 1005 would snap to 1009 and is then held at 1200 - 200 = 1000.
    // Dragging divider 0 to 2000 stops at 1200 - 520 - 211 = 469, which keeps the main pane's 520,
    // and divider 1 at 300 stops at 250 + 1 + 520 + 1 = 772. Signed out, the result is
    // windowWidth, 1210, and not boundsWidth.
    const struct
    {
        int divider, proposed;
        bool signedIn;
        int expected;
    } drags[] = {
        {0, 187, true, 190},  {0, 185, true, 190},   {0, 193, true, 190},   {0, 196, true, 196},
        {0, 2000, true, 469}, {0, 460, true, 460},   {1, 1005, true, 1000}, {1, 300, true, 772},
        {1, 900, true, 900},  {1, 900, false, 1210},
    };
    for (const auto &d : drags) {
        limits.signedIn = d.signedIn;
        EXPECT_EQ(DividerDragPosition(d.divider, d.proposed, limits), d.expected)
            << d.divider << " at " << d.proposed << (d.signedIn ? "" : " signed out");
    }
    // The limits called directly, without snapping. The lower limit of divider 1 follows the
    // tree's current width, 250, when the tree is shown; with the tree hidden just that width
    // drops out and 522 remains.
    EXPECT_EQ(ConstrainMinCoordinate(0, 250, true, 1, true, 1200), 190);
    EXPECT_EQ(ConstrainMinCoordinate(1, 250, true, 1, true, 1200), 250 + 1 + 520 + 1);
    EXPECT_EQ(ConstrainMinCoordinate(1, 250, false, 1, true, 1200), 522);
    EXPECT_EQ(ConstrainMaxCoordinate(0, 1200, 220, true, true, 1200), 1200 - 520 - 220);
    EXPECT_EQ(ConstrainMaxCoordinate(1, 1200, 220, true, true, 1200), 1000);
    // Signed out, divider 1 cannot move.
    EXPECT_EQ(ConstrainMinCoordinate(1, 250, true, 1, false, 1210), 1210);
    // The lower and the upper limit are the same value, and that is what pins the divider.
    EXPECT_EQ(ConstrainMaxCoordinate(1, 1200, 220, true, false, 1210), 1210);
}

TEST(ChromeToolbar, IdentifierListsPerServerType)
{
    const QString sep = ToolbarSeparatorIdentifier(), flex = ToolbarFlexibleSpaceIdentifier();
    // The whole list is compared in order, since the order is the order on the toolbar.
    EXPECT_EQ(ToolbarDefaultItemIdentifiers("mainsheettoolbar_oracle"),
              QStringList({"Connection", "ManageUsers", sep, "Table", "View", "Function", "Others", sep,
                           "Query", flex, "qcxToolbarItem"}));
    EXPECT_EQ(ToolbarDefaultItemIdentifiers("mainsheettoolbar_pg"),
              ToolbarDefaultItemIdentifiers("mainsheettoolbar_oracle"));
    // value() gives an empty string past the end, so a list that became too short fails the
    // comparison instead of crashing. Position 6 is where the Oracle list has Others.
    EXPECT_EQ(ToolbarDefaultItemIdentifiers("mainsheettoolbar_mysql").value(6), "Event");
    EXPECT_EQ(ToolbarDefaultItemIdentifiers("mainsheettoolbar_sqlite").last(), "qcxToolbarItem");
    EXPECT_EQ(ToolbarDefaultItemIdentifiers("anything").last(), flex)
        << "only SQLite's list ends with the account";

    const QStringList allowed = ToolbarAllowedItemIdentifiers("mainsheettoolbar_oracle");
    // The size and two positions stand in for the whole list: an identifier added, dropped or
    // moved before position 22 shows up in one of these three checks.
    EXPECT_EQ(allowed.size(), 27);
    EXPECT_EQ(allowed.value(7), "Directory");
    EXPECT_EQ(allowed.value(22), "RecycleBin");
    const QStringList selectable = ToolbarSelectableItemIdentifiers("mainsheettoolbar_oracle");
    EXPECT_FALSE(selectable.contains("Connection"));
    EXPECT_FALSE(selectable.contains(sep));
    EXPECT_EQ(selectable.last(), "qcxToolbarItem");
    EXPECT_EQ(ToolbarSelectableItemIdentifiers("mainsheettoolbar_pg").value(6), "Tablespace");
    EXPECT_EQ(ToolbarSelectableItemIdentifiers("mainsheettoolbar_mssql").value(6), "BackupDevice");
    // Every selectable object kind the Oracle toolbar allows makes an item with its tag.
    for (const QString &id : selectable) {
        // These three are left out of the item check. Each of the others must give an item, and
        // Query's is the one that carries no tag.
        if (id == "ManageUsers" || id == "Others" || id == "qcxToolbarItem")
            continue;
        const auto item = ToolbarKindItemForIdentifier(id);
        ASSERT_TRUE(item) << id.toStdString();
        EXPECT_EQ(item->hasTag, id != "Query");
    }
    // The label key is the identifier in lower case with its space removed.
    EXPECT_EQ(ToolbarLabelKey("Foreign Server"), "foreignserver");
    EXPECT_FALSE(ToolbarKindItemForIdentifier("Nothing"));
}

TEST(ChromeToolbar, PullDownLabelsFollowTheListedKind)
{
    // The predicate answers whether a kind already has a button of its own on the toolbar. With
    // the second one, sequences do, so the Others item keeps its general label instead of showing
    // the sequence twice.
    const auto none = [](int) { return false; };
    const auto sequenceOnToolbar = [](int tag) { return tag == 22; };
    // Related kinds share a label: 96 shows the table label of 1, and 5 shows the function label
    // with icon 6. For the security item the second argument can change the noun of the same kind:
    // 113 is a login with 5 and a user with -1, and 114 turns into group, serverrole or role. A
    // kind that is not a security kind, such as 1, falls back to user with icon 112.
    const struct
    {
        PullDownLabel label, expected;
    } cases[] = {
        {OthersItemLabel(1, none), {"table", 1}},
        {OthersItemLabel(96, none), {"table", 1}},
        {OthersItemLabel(5, none), {"function", 6}},
        {OthersItemLabel(99, none), {"event", 7}},
        {OthersItemLabel(22, none), {"sequence", 22}},
        {OthersItemLabel(22, sequenceOnToolbar), {"others", 40}},
        {OthersItemLabel(144, none), {"foreignserver", 144}},
        {OthersItemLabel(8, none), {"others", 40}},
        {OthersItemLabel(113, none), {"others", 40}},
        {SecurityItemLabel(113, 5), {"login", 113}},
        {SecurityItemLabel(113, -1), {"user", 113}},
        {SecurityItemLabel(114, 2), {"group", 114}},
        {SecurityItemLabel(114, 5), {"serverrole", 114}},
        {SecurityItemLabel(114, 3), {"role", 114}},
        {SecurityItemLabel(116, 3), {"databaserole", 116}},
        {SecurityItemLabel(1, 3), {"user", 112}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.label.key, c.expected.key);
        EXPECT_EQ(c.label.iconType, c.expected.iconType) << c.expected.key.toStdString();
    }
}

TEST(ChromeToolbar, AccountNameIsCutBetweenWholeCharacters)
{
    const QString twenty(20, u'a');
    // Twenty UTF-16 units is the longest name left as it is. At 21 the first 20 are kept and three
    // dots follow, so the shortened name may be longer than the full one. In the two cases after
    // this the cut moves past the limit, to unit 21, rather than splitting a character.
    EXPECT_EQ(CloudAccountDisplayName(twenty), twenty);
    EXPECT_EQ(CloudAccountDisplayName(twenty + "b"), twenty + "...");
    // An emoji (two UTF-16 units) straddling the 20th unit stays whole.
    const QString straddling = QString(19, u'a') + QString::fromUtf8("\U0001F600") + "z";
    EXPECT_EQ(CloudAccountDisplayName(straddling),
              QString(19, u'a') + QString::fromUtf8("\U0001F600") + "...");
    // A base letter with a combining accent at units 20-21 is kept together.
    const QString combining = QString(19, u'a') + QString::fromUtf8("e\u0301") + "xyz";
    EXPECT_EQ(CloudAccountDisplayName(combining), QString(19, u'a') + QString::fromUtf8("e\u0301") + "...");
    EXPECT_EQ(CloudAccountDisplayName(""), "");
}

TEST(ChromeToolbar, QuotaTooltips)
{
    // Both limits are inclusive, and anything over 1.0 still counts as full. The comparison has to
    // be done in float: 0.9f widened to double is about 0.89999998, which is below the double 0.9
    // and would lose the first row.
    const struct
    {
        float share;
        const char *key;
    } cases[] = {{0.9f, "korvanecloudquotanearfullmsg"},
                 {1.0f, "korvanecloudquotafullmsg"},
                 {1.5f, "korvanecloudquotafullmsg"},
                 {0.89f, ""},
                 {0.0f, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(CloudQuotaToolTipKey(c.share), QString::fromLatin1(c.key)) << c.share;
}

TEST(ChromeUpdates, VersionCheckAndFeedAddresses)
{
    // Whatever follows the space is dropped, and each part that is not given becomes "0": "11.2
    // beta" turns into 11, 2, 0, and an empty version into three zeros.
    const struct
    {
        const char *version;
        VersionParts parts;
    } versions[] = {{"11.2 beta", {"11", "2", "0"}},
                    {"12", {"12", "0", "0"}},
                    {"16.1.3", {"16", "1", "3"}},
                    {"", {"0", "0", "0"}}};
    for (const auto &v : versions)
        EXPECT_EQ(ParseShortVersion(v.version), v.parts) << v.version;
    // The six placeholders are filled in turn: the first two together give "om", the next three
    // are the version's parts and the last is "e". The word "beta" does not reach the address.
    EXPECT_EQ(VersionCheckAddress("https://h/%@%@/%@.%@.%@/%@", "11.2 beta"), "https://h/om/11.2.0/e");

    const QString base = "https://updates.example/updater/v111/sysProfileInfo.php";
    // With the last argument true the address goes out bare; with false the name, version and
    // language are added as parameters, each percent-encoded.
    EXPECT_EQ(SoftwareUpdater::feedAddress(base, "Korvane Desk", "16.1", "chs", true), base);
    EXPECT_EQ(SoftwareUpdater::feedAddress(base, "Korvane Desk", "16.1", "chs", false),
              base + "?appName=Korvane%20Desk&appVersion=16.1&appLang=chs");
    EXPECT_EQ(SoftwareUpdater::feedAddress(base, QString::fromUtf8("K\u00f6rvane&x=1"), "1", "chs", false),
              base + "?appName=K%C3%B6rvane%26x%3D1&appVersion=1&appLang=chs")
        << "a value cannot add parameters";
    // The host comes from this stored setting, so it has to be set before the call; the path
    // behind it stays the same.
    SetUserDefaultValue("UpdateServerHost", "updates.test");
    EXPECT_EQ(SoftwareUpdater::feedBaseAddress(), "https://updates.test/updater/v111/sysProfileInfo.php");
}

// Builds an address with a password in every case, so that the launch test can look for "secret"
// in whatever is produced. The defaulted parts are used by the full descriptor and are of no
// account for a TNS name.
DBSocketAddress Address(int mode, const QString &login, const QString &service,
                        const QString &instance = "SID", const QString &host = "db.example",
                        const QString &port = "1521")
{
    DBSocketAddress a;
    a.setMode(mode);
    a.setLogin(login);
    a.setServiceName(service);
    a.setInstanceType(instance);
    a.setHost(host);
    a.setPort(port);
    a.setPassword("secret");
    return a;
}

TEST(ChromeClient, LaunchArgumentsAndEnvironment)
{
    QTemporaryDir dir;
    const QString client = dir.filePath("sqlplus");
    QFile file(client);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // A file created this way is not executable by default, so the permission is given here to
    // make it look like an installed client. The test only looks at the launch that is returned.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Mode 1 connects by name: the login and the service name are joined with @ and handed over as
    // a single argument after the client's path.
    const ClientLaunch tns = BuildClientLaunch("term", client, Address(1, "scott", "ORCL"), {});
    EXPECT_TRUE(tns.problem.isEmpty());
    EXPECT_EQ(tns.program, "term");
    EXPECT_EQ(tns.arguments, QStringList({"-e", client, "scott@ORCL"}));
    EXPECT_TRUE(tns.environment.isEmpty()) << "nothing set in ours, nothing passed";

    // Mode 0 spells out the whole descriptor from host, port and service name; the instance type
    // chooses between SID= and SERVICE_NAME=.
    const ClientLaunch sid =
        BuildClientLaunch("term", client, Address(0, "scott", "XE", "SID"),
                          {{"ORACLE_HOME", "/opt/o"}, {"DYLD_LIBRARY_PATH", "/opt/o/lib"}});
    EXPECT_EQ(
        sid.arguments.value(2),
        "scott@(DESCRIPTION=(ADDRESS=(PROTOCOL=tcp)(HOST=db.example)(PORT=1521))(CONNECT_DATA=(SID=XE)))");
    EXPECT_EQ(sid.environment.value("ORACLE_HOME"), "/opt/o");
    // The value given as DYLD_LIBRARY_PATH arrives as LD_LIBRARY_PATH, with the client's own
    // directory appended after a colon. A variable that was not given, such as TNS_ADMIN, is left
    // out instead of being passed on empty.
    EXPECT_EQ(sid.environment.value("LD_LIBRARY_PATH"), "/opt/o/lib:" + dir.path());
    EXPECT_FALSE(sid.environment.contains("TNS_ADMIN"));
    const ClientLaunch service = BuildClientLaunch("term", client, Address(0, "hr", "pdb1", "SERVICE_NAME"),
                                                   {{"LD_LIBRARY_PATH", "/x"}});
    EXPECT_TRUE(service.arguments.value(2).endsWith("(CONNECT_DATA=(SERVICE_NAME=pdb1)))"));
    EXPECT_EQ(service.environment.value("LD_LIBRARY_PATH"), "/x:" + dir.path());
    for (const ClientLaunch &launch : {tns, sid, service}) {
        EXPECT_FALSE(launch.arguments.join(' ').contains("secret")) << "no password on the command line";
        EXPECT_FALSE(launch.environment.values().join(' ').contains("secret"));
    }

    // A login or service name that begins with a dash could be read by the client as an option,
    // and a parenthesis in the service or host would close one clause of the descriptor and open
    // another. The last two rows are a path that is a directory and one where no file exists.
    const struct
    {
        QString client;
        DBSocketAddress address;
    } refused[] = {
        {client, Address(1, "-x", "ORCL")},
        {client, Address(1, "scott", "-ORCL")},
        {client, Address(0, "scott", "XE)(HOST=evil", "SID")},
        {client, Address(0, "scott", "XE", "SID", "h)(PORT=1")},
        {dir.path(), Address(1, "scott", "ORCL")},
        {dir.filePath("missing"), Address(1, "scott", "ORCL")},
    };
    for (const auto &r : refused) {
        const ClientLaunch launch = BuildClientLaunch("term", r.client, r.address, {});
        EXPECT_FALSE(launch.problem.isEmpty()) << r.address.login().toStdString();
        // A refused launch names a problem and leaves the program empty, so the two outcomes
        // cannot be mixed up.
        EXPECT_TRUE(launch.program.isEmpty());
    }
}

TEST(ChromeCloud, QuitProjectJsonHoldsOneMember)
{
    // The text is parsed back instead of compared, so just the structure counts: one
    // project_members array with one object that holds user_id and nothing else.
    const QJsonDocument doc = QJsonDocument::fromJson(QuitProjectJson("u-1").toUtf8());
    ASSERT_TRUE(doc.isObject());
    const QJsonObject root = doc.object();
    EXPECT_EQ(root.keys(), QStringList({"project_members"}));
    const QJsonArray members = root.value("project_members").toArray();
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members[0].toObject().keys(), QStringList({"user_id"}));
    EXPECT_EQ(members[0].toObject().value("user_id").toString(), "u-1");
    EXPECT_TRUE(QuitProjectJson("u").contains('\n')) << "pretty-printed";
}

TEST(ChromeCloud, PushNotificationsRouteByObjectAndGroupType)
{
    // In this table the second number matters for object 4 alone: 0 refreshes the queries and 1
    // does nothing. Object 6 with 1 still reloads the project.
    const struct
    {
        int object, file;
        PushRoute route;
    } routes[] = {{3, 0, PushRoute::ReloadProject}, {6, 1, PushRoute::ReloadProject},
                  {7, 0, PushRoute::ReloadProject}, {4, 0, PushRoute::RefreshQueries},
                  {4, 1, PushRoute::Nothing},       {5, 0, PushRoute::SyncVGroup},
                  {1, 0, PushRoute::Nothing}};
    for (const auto &r : routes)
        EXPECT_EQ(PushRouteFor(r.object, r.file), r.route) << r.object << "/" << r.file;
    // Two answers must be kept apart: -1 is a type like the others, while an empty optional means
    // that the group has no type at all.
    const struct
    {
        int vgroup;
        std::optional<int> type;
    } groups[] = {{0, 38}, {1, 8},  {2, 1},  {3, 4},  {4, std::nullopt}, {5, 55},
                  {6, 53}, {7, -1}, {10, 6}, {11, 7}, {12, std::nullopt}};
    for (const auto &g : groups)
        EXPECT_EQ(PushVGroupTypeId(g.vgroup), g.type) << g.vgroup;
    // An empty part keeps its place as a doubled underscore, so the parts after it do not move up.
    EXPECT_EQ(VGroupSyncActionName(8, "demo", "", "HR", "p1"), "VgroupSync_8_demo__HR_p1");
}

// The menu has no parent, so the caller owns it and the items in it.
QMenu *MenuOf(std::initializer_list<std::pair<const char *, int>> items)
{
    auto *menu = new QMenu;
    for (const auto &[text, tag] : items)
        SetMenuTag(menu->addAction(text), tag);
    return menu;
}

QStringList Texts(const QMenu &menu)
{
    QStringList texts;
    for (QAction *item : menu.actions())
        texts << item->text();
    return texts;
}

TEST(ChromeMenus, DefaultEditItemsStandAroundTheMarkedItem)
{
    // The tag 9999 marks the item after which the extra items are placed; the second menu has no
    // such item, which tests the fallback.
    const std::unique_ptr<QMenu> defaults(MenuOf({{"Undo", 0}, {"Select All", 9999}, {"Find", 0}}));
    const std::unique_ptr<QMenu> unmarked(MenuOf({{"Undo", 0}, {"Redo", 0}}));
    const std::unique_ptr<QMenu> extra(MenuOf({{"Own 1", 0}, {"Own 2", 0}}));
    // With a marked item both ways of building give the same order. Without one they differ:
    // merging puts the edit items first and the own ones after them, while the new menu starts
    // with the own ones.
    const struct
    {
        const QMenu *edit;
        QStringList merged, inserted;
    } cases[] = {
        {defaults.get(),
         {"Undo", "Select All", "Own 1", "Own 2", "Find"},
         {"Undo", "Select All", "Own 1", "Own 2", "Find"}},
        {unmarked.get(), {"Undo", "Redo", "Own 1", "Own 2"}, {"Own 1", "Own 2", "Undo", "Redo"}},
    };
    for (const auto &c : cases) {
        QMenu own;
        own.addActions(CopyMenuItems(*extra, &own));
        MergeMenuWithEditMenuDefaultItems(&own, CopyMenuItems(*c.edit, &own));
        EXPECT_EQ(Texts(own), c.merged);
        // Built with a null parent, so the menu belongs to the test and is deleted with the
        // pointer.
        const std::unique_ptr<QMenu> built(NewExtraEditMenu(*c.edit, extra.get(), nullptr));
        EXPECT_EQ(Texts(*built), c.inserted);
    }
    // Without extra items the result is a plain copy of the defaults.
    const std::unique_ptr<QMenu> plain(NewExtraEditMenu(*defaults, nullptr, nullptr));
    EXPECT_EQ(Texts(*plain), Texts(*defaults));
    // A copy runs the original's command.
    int runs = 0;
    // The counter is connected to the original item and the copy is triggered, so a count of 1
    // shows that the command was passed on exactly once.
    QObject::connect(defaults->actions().first(), &QAction::triggered, [&runs] { ++runs; });
    plain->actions().first()->trigger();
    EXPECT_EQ(runs, 1);
}

} // namespace
