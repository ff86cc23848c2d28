/*
 * Drives the preferences form through its whole cycle: a stored map goes into load, a test may
 * edit the form's public fields, and save returns a new map with flags for what changed. A
 * MySQLPreferences object travels beside the map; load can take the row limit from it and save
 * writes the limit back, so no two tests share one. Tests that only need the outcome go through
 * LoadAndSave, while those that look at the loaded fields call load themselves. Where changes
 * matter, the map from one save becomes the input of the next load.
 */
#include "app/PreferencesForm.h"

#include <gtest/gtest.h>

namespace {

// Number of shading choices passed to load. With 2, the valid indexes are 0 and 1, which is why
// LoadRules can use 7 as an index out of range.
constexpr int kShadingItems = 2;
// Fallback tab width, handed to both load and save. It is what save writes when the tab width text
// is no usable number.
constexpr int kExampleTabWidth = 4;

// The same stored map goes to load and to save, so the change flags in the result compare the
// edited form with the state it was loaded from.
PreferencesForm::SaveResult LoadAndSave(const QVariantMap &stored, MySQLPreferences &shared,
                                        const std::function<void(PreferencesForm &)> &edit = {})
{
    PreferencesForm form = PreferencesForm::load(stored, shared, kShadingItems, kExampleTabWidth);
    // An empty std::function tests false here; calling it would throw std::bad_function_call.
    if (edit)
        edit(form);
    return form.save(stored, shared, kExampleTabWidth);
}

TEST(PreferencesForm, FreshUserGetsEveryKeyButEmptyPaths)
{
    MySQLPreferences shared;
    // The row limit is blanked on purpose: an emptied number field must still be saved, with its
    // default of 1000, unlike an emptied path.
    const auto result = LoadAndSave({}, shared, [](PreferencesForm &form) { form.rowsPerPage.clear(); });
    const QVariantMap &saved = result.preferences;
    for (const char *key : {"fShowSystemObject",
                            "fRefreshObjectList",
                            "fAskToSaveNewQueries",
                            "AllowMultipleInstances",
                            "ShowTablesInConnectionsTree",
                            "TabsPreferences",
                            "ObjectListFontSyntax",
                            "gridFontSyntax",
                            "fontSyntax",
                            "colorSyntaxCommon",
                            "colorSyntaxKeyword",
                            "colorSyntaxComment",
                            "colorSyntaxString",
                            "colorSyntaxNumber",
                            "colorSyntaxBackground",
                            "ShowLineNumber",
                            "AutocompleteDelay",
                            "UseSyntaxHighlight",
                            "UseCodeCompletion",
                            "TabWidth",
                            "UseCodeFolding",
                            "UseBraceHighlight",
                            "AutosaveDelay",
                            "fLimitRecords",
                            "rpp",
                            "fLimitForeignKeyEditorRecords",
                            "numOfFkey",
                            "fShowPrimaryKeyWarning",
                            "fDefaultShowText",
                            "fDefaultShowImage",
                            "fTriggerEditingByDoubleClick",
                            "fAutoCommit",
                            "grid-shading",
                            "DefaultRowHeight",
                            "DefaultColumnWidth",
                            "LogBatchJob",
                            "LogQueries",
                            "QueryLogClearsOnLaunch"})
        EXPECT_TRUE(saved.contains(QString::fromLatin1(key))) << key;
    // An empty path is left out of the map altogether and not stored as an empty string.
    for (const char *key : {"CmdLineLogPath", "QueryLogPath", "SQLPlusPath", "SQLiteDylibPath",
                            "ExternalEditorPath", "DataModelsPath", "VirtualGroupPath", "oci"})
        EXPECT_FALSE(saved.contains(QString::fromLatin1(key))) << key;
    // The expected value is text, so the row limit is stored as a string even though
    // MySQLPreferences holds it as a number.
    EXPECT_EQ(saved.value("rpp"), QVariant(QStringLiteral("1000")));
    // The tab settings sit one level down, in a map of their own under TabsPreferences.
    EXPECT_EQ(saved.value("TabsPreferences").toMap().value("DefaultOpenInNewTab").toInt(), 3);
    EXPECT_EQ(saved.value("numOfFkey"), QVariant(QStringLiteral("100")));
    EXPECT_EQ(saved.value("DefaultRowHeight"), QVariant(QStringLiteral("17")));
    EXPECT_EQ(saved.value("DefaultColumnWidth"), QVariant(QStringLiteral("100")));
    EXPECT_EQ(saved.value("TabWidth").toInt(), kExampleTabWidth);
    EXPECT_EQ(saved.value("fDefaultShowText"), QVariant(true));
    // Closing a never-saved query asks unless the user turns the question off.
    EXPECT_EQ(saved.value("fAskToSaveNewQueries"), QVariant(true));
    // No font was stored before, so the first save counts as a change although nobody touched the
    // font.
    EXPECT_TRUE(result.objectListFontChanged);
}

TEST(PreferencesForm, NumbersBelowOneFallBack)
{
    // One typed text with the results expected from it: field is the input, rpp the number left in
    // MySQLPreferences, stored the text in the saved map.
    struct Case
    {
        QString field;
        qint64 rpp;
        QString stored;
    };
    // 0 and -5 parse but are below one, abc does not parse, and all three give the default. The
    // padded 250 shows that surrounding spaces are ignored.
    const Case cases[] = {
        {"0", 1000, "1000"}, {"-5", 1000, "1000"}, {"abc", 1000, "1000"}, {" 250 ", 250, "250"}};
    for (const Case &c : cases) {
        // A fresh object for each row, so a limit written by an earlier row cannot make a later
        // check pass.
        MySQLPreferences shared;
        const auto result = LoadAndSave({}, shared, [&](PreferencesForm &form) {
            form.rowsPerPage = c.field;
            form.rowHeight = c.field;
            form.tabWidth = c.field;
        });
        EXPECT_EQ(shared.rpp, c.rpp) << c.field.toStdString();
        EXPECT_EQ(result.preferences.value("rpp").toString(), c.stored);
        // An expected limit of 1000 doubles as the sign that the text was rejected. A new row with
        // a valid 1000 would therefore be checked against 17 and the example tab width by mistake.
        EXPECT_EQ(result.preferences.value("DefaultRowHeight").toString(), c.rpp == 1000 ? "17" : "250");
        EXPECT_EQ(result.preferences.value("TabWidth").toInt(), c.rpp == 1000 ? kExampleTabWidth : 250);
    }
}

// A new user's window shows what the program does without the keys, so OK on it changes nothing.
TEST(PreferencesForm, ANewUsersFormShowsWhatIsInEffect)
{
    MySQLPreferences shared;
    const PreferencesForm form = PreferencesForm::load({}, shared, kShadingItems, kExampleTabWidth);
    // Each row ties a stored key to the form field behind it through a member pointer, so one loop
    // can check the loaded field and the saved value.
    const struct
    {
        const char *key;
        bool PreferencesForm::*field;
        bool inEffect;
    } cases[] = {
        {"ShowLineNumber", &PreferencesForm::showLineNumber, true},
        {"UseSyntaxHighlight", &PreferencesForm::useSyntaxHighlight, true},
        {"UseCodeCompletion", &PreferencesForm::useCodeCompletion, true},
        {"UseCodeFolding", &PreferencesForm::useCodeFolding, true},
        {"UseBraceHighlight", &PreferencesForm::useBraceHighlight, true},
        {"fLimitRecords", &PreferencesForm::limitRecords, true},
        {"fLimitForeignKeyEditorRecords", &PreferencesForm::limitForeignKeyRecords, true},
        {"DisableHighlightForLarge", &PreferencesForm::disableHighlightForLarge, true},
        {"fTriggerEditingByDoubleClick", &PreferencesForm::triggerEditingByDoubleClick, false},
        {"fDefaultShowImage", &PreferencesForm::defaultShowImage, false},
        {"ShowTablesInConnectionsTree", &PreferencesForm::showTablesInConnectionsTree, true},
    };
    const QVariantMap saved = form.save({}, shared, kExampleTabWidth).preferences;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(form.*c.field, c.inEffect);
        // Not every key has to be written. value() on a missing key gives an invalid QVariant that
        // reads as false, which would fail the rows expecting true.
        if (saved.contains(c.key)) {
            EXPECT_EQ(saved.value(c.key).toBool(), c.inEffect);
        }
    }
    EXPECT_EQ(form.disableHighlightSize, "10");
}

TEST(PreferencesForm, LoadRules)
{
    MySQLPreferences shared;
    // The stored map below has no rpp key, so the 42 expected in rowsPerPage can only come from
    // here.
    shared.rpp = 42;
    QVariantMap stored{{"fAutoCommit", false},
                       {"grid-shading", 7},
                       {"numOfFkey", "55"},
                       {"fShowSystemObject", false},
                       {"LogQueries", 1},
                       {"UseSyntaxHighlight", false},
                       {"TabsPreferences", QVariantMap{{"DefaultOpenInNewTab", 1}, {"SelectNewTab", true}}}};
    PreferencesForm form = PreferencesForm::load(stored, shared, kShadingItems, kExampleTabWidth);
    // The box is the inverse of the stored flag: fAutoCommit false loads as ticked.
    EXPECT_TRUE(form.autoCommitBox);
    // The stored 7 is past the last of the two choices, so the index falls back to 0.
    EXPECT_EQ(form.gridShading, 0);
    EXPECT_EQ(form.foreignKeyRows, "55");
    EXPECT_EQ(form.rowsPerPage, "42");
    EXPECT_TRUE(form.logQueries);
    EXPECT_TRUE(form.defaultShowText); // absent: ticked
    // A stored 1 selects TabbedWindow, and that choice decides which dependent boxes are usable:
    // opening in the current window is enabled, always showing the tab bar is not.
    EXPECT_EQ(form.defaultOpenInNewTab, PreferencesForm::TabbedWindow);
    EXPECT_TRUE(form.openTabInCurrentWindowEnabled);
    EXPECT_FALSE(form.alwaysShowTabBarEnabled);
    EXPECT_TRUE(form.selectNewTab);
    // Highlighting off: the large-file controls are off and disabled.
    EXPECT_FALSE(form.disableHighlightForLargeEnabled);

    // A ticked auto-commit box stores false; shading stays 0 unless chosen.
    const auto saved = form.save(stored, shared, kExampleTabWidth).preferences;
    // The form was not edited after loading, so these two lines also show that the inversion is
    // undone on the way out and that the stored 7 is replaced by 0.
    EXPECT_EQ(saved.value("fAutoCommit"), QVariant(false));
    EXPECT_EQ(saved.value("grid-shading").toInt(), 0);

    // Neither 0 nor 5 is kept as a choice; both load as MainWindow. The assignment replaces the
    // whole nested map, so SelectNewTab is gone too.
    for (int open : {0, 5}) {
        stored["TabsPreferences"] = QVariantMap{{"DefaultOpenInNewTab", open}};
        form = PreferencesForm::load(stored, shared, kShadingItems, kExampleTabWidth);
        EXPECT_EQ(form.defaultOpenInNewTab, PreferencesForm::MainWindow) << open;
        EXPECT_FALSE(form.alwaysShowTabBarEnabled) << open;
    }
}

TEST(PreferencesForm, SaveKeepsForeignKeysAndReportsChanges)
{
    MySQLPreferences shared;
    // Foreign keys in the test's name are map entries such as encoding, which save passes through,
    // not database keys. The delay of 30 is the baseline for the autosave flag.
    QVariantMap stored{{"encoding", "4"},
                       {"VirtualGroupPath", "/x"},
                       {"QueryLogPath", "/tmp/q.log"},
                       {"AutosaveDelay", 30.0}};
    auto first = LoadAndSave(stored, shared);
    EXPECT_EQ(first.preferences.value("encoding"), QVariant(QStringLiteral("4")));
    // VirtualGroupPath is dropped although it held a path, whereas QueryLogPath survives an
    // unedited save.
    EXPECT_FALSE(first.preferences.contains("VirtualGroupPath"));
    EXPECT_EQ(first.preferences.value("QueryLogPath").toString(), "/tmp/q.log");
    EXPECT_FALSE(first.autosaveDelayChanged);

    // Unchanged object-list font: no change; a cleared path is removed; a new autosave delay is reported.
    auto second = LoadAndSave(first.preferences, shared, [](PreferencesForm &form) {
        form.queryLogPath.clear();
        form.autosaveDelay = 60;
        form.showSystemObject = true;
    });
    // The first save put the font into the map, so this load finds the same font and reports
    // nothing, in contrast to the fresh user above.
    EXPECT_FALSE(second.objectListFontChanged);
    EXPECT_FALSE(second.preferences.contains("QueryLogPath"));
    EXPECT_TRUE(second.autosaveDelayChanged);
    EXPECT_EQ(second.preferences.value("AutosaveDelay").toDouble(), 60.0);
    EXPECT_TRUE(second.showSystemObjectChanged);

    // Changing the point size alone is enough to count as a new font.
    auto third = LoadAndSave(second.preferences, shared,
                             [](PreferencesForm &form) { form.objectListFont.setPointSize(31); });
    EXPECT_TRUE(third.objectListFontChanged);
}

TEST(PreferencesForm, FontsAndColoursRoundTrip)
{
    MySQLPreferences shared;
    QFont font(QStringLiteral("Monospace"), 15);
    auto saved = LoadAndSave({}, shared, [&](PreferencesForm &form) {
        form.editorFont = font;
        form.keywordColor = QColor(10, 20, 30);
        // The alpha of 128 matters: a colour saved as plain red, green and blue would come back
        // opaque and fail the comparison.
        form.commentColor = QColor(1, 2, 3, 128);
    });
    PreferencesForm form = PreferencesForm::load(saved.preferences, shared, kShadingItems, kExampleTabWidth);
    EXPECT_EQ(form.editorFont.pointSize(), 15);
    EXPECT_EQ(form.keywordColor, QColor(10, 20, 30));
    EXPECT_EQ(form.commentColor, QColor(1, 2, 3, 128));
}

TEST(PreferencesForm, LargeFileHighlightingIsLoadedAndKept)
{
    MySQLPreferences shared;
    // Both flags must be on for the size field to be enabled; LoadRules covers the case with
    // highlighting off.
    QVariantMap stored{
        {"UseSyntaxHighlight", true}, {"DisableHighlightForLarge", true}, {"DisableHighlightSize", 25}};
    PreferencesForm form = PreferencesForm::load(stored, shared, kShadingItems, kExampleTabWidth);
    EXPECT_TRUE(form.disableHighlightForLarge);
    EXPECT_TRUE(form.disableHighlightSizeEnabled);
    EXPECT_EQ(form.disableHighlightSize, "25");
    form.disableHighlightSize = "40";
    // The map passed in still holds 25, so this shows that the edited text wins over the stored
    // number.
    const auto saved = form.save(stored, shared, kExampleTabWidth).preferences;
    EXPECT_EQ(saved.value("DisableHighlightSize").toInt(), 40);
    EXPECT_EQ(saved.value("DisableHighlightForLarge"), QVariant(true));
}

} // namespace
