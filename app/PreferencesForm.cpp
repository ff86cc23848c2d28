/*
 * Carries the values of the Preferences window between the stored dictionary and plain fields, in
 * both directions. The tables pair a dictionary key with a pointer to the field it fills, so load
 * and save walk the same rows and each table stands for one way of storing. load starts from the
 * field defaults and overlays what is stored; save starts from a copy of the dictionary, so keys
 * it does not touch survive. save also compares some settings with the stored ones and reports the
 * differences in SaveResult, leaving the reaction to its caller.
 */
#include "app/PreferencesForm.h"

#include "app/PreferenceDefaults.h"
#include "app/Preferences.h"

namespace {

// Keys whose check box shows the stored boolean; an absent key shows what the program does without it
// (PreferenceFlag), so that OK on an untouched window changes nothing.
struct BoolKey
{
    const char *key;
    bool PreferencesForm::*field;
};

const BoolKey kPresentBooleans[] = {
    {"AllowMultipleInstances", &PreferencesForm::allowMultipleInstances},
    {"ShowTablesInConnectionsTree", &PreferencesForm::showTablesInConnectionsTree},
    {"ShowLineNumber", &PreferencesForm::showLineNumber},
    {"UseSyntaxHighlight", &PreferencesForm::useSyntaxHighlight},
    {"UseCodeCompletion", &PreferencesForm::useCodeCompletion},
    {"UseCodeFolding", &PreferencesForm::useCodeFolding},
    {"UseBraceHighlight", &PreferencesForm::useBraceHighlight},
    {"fLimitRecords", &PreferencesForm::limitRecords},
    {"fLimitForeignKeyEditorRecords", &PreferencesForm::limitForeignKeyRecords},
    {"fAskToSaveNewQueries", &PreferencesForm::askToSaveNewQueries},
    {"fShowPrimaryKeyWarning", &PreferencesForm::showPrimaryKeyWarning},
    {"fDefaultShowImage", &PreferencesForm::defaultShowImage},
    {"fTriggerEditingByDoubleClick", &PreferencesForm::triggerEditingByDoubleClick},
    {"fDefaultShowText", &PreferencesForm::defaultShowText},
};

// Keys whose check box is ticked when the stored value is true and left as it is otherwise.
const BoolKey kTickedWhenTrue[] = {
    {"fShowSystemObject", &PreferencesForm::showSystemObject},
    {"fRefreshObjectList", &PreferencesForm::refreshObjectList},
};

// Check boxes stored as their integer state.
const BoolKey kIntegerStates[] = {
    {"LogBatchJob", &PreferencesForm::logBatchJob},
    {"LogQueries", &PreferencesForm::logQueries},
    {"QueryLogClearsOnLaunch", &PreferencesForm::clearQueryLog},
};

// These keys live in the nested TabsPreferences dictionary, not at the top level; where one is
// absent, load leaves the field's default in place.
const BoolKey kTabBooleans[] = {
    {"WarnCloseMultiTabs", &PreferencesForm::warnCloseMultiTabs},
    {"AlwaysShowTabBar", &PreferencesForm::alwaysShowTabBar},
    {"SelectNewTab", &PreferencesForm::selectNewTab},
    {"OpenTabInCurrentWindow", &PreferencesForm::openTabInCurrentWindow},
};

struct PathKey
{
    const char *key;
    QString PreferencesForm::*field;
};

const PathKey kPaths[] = {
    {"CmdLineLogPath", &PreferencesForm::cmdLineLogPath},
    {"QueryLogPath", &PreferencesForm::queryLogPath},
    {"SQLPlusPath", &PreferencesForm::sqlPlusPath},
    {"SQLiteDylibPath", &PreferencesForm::sqliteDylibPath},
    {"ExternalEditorPath", &PreferencesForm::externalEditorPath},
    {"DataModelsPath", &PreferencesForm::dataModelsPath},
};

// Numbers kept as decimal text; their default (PreferenceNumberAbsent) stands for an empty field or one
// below 1.
struct CountKey
{
    const char *key;
    QString PreferencesForm::*field;
};

const CountKey kCounts[] = {
    {"numOfFkey", &PreferencesForm::foreignKeyRows},
    {"DefaultRowHeight", &PreferencesForm::rowHeight},
    {"DefaultColumnWidth", &PreferencesForm::columnWidth},
};

// Rounded to a whole number because FieldInteger refuses text with a fraction when the field is
// saved again.
QString Fallback(const CountKey &count)
{
    return QString::number(qRound64(PreferenceNumberAbsent(count.key)));
}

QString Key(const char *key)
{
    return QString::fromLatin1(key);
}

// The platform's numeric reading of a stored object: text and numbers alike.
long long Integer(const QVariant &value)
{
    // Text that is no whole number gives 0, and so does an absent value, so callers that must tell
    // absent from 0 test contains first.
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().toLongLong();
    return value.toLongLong();
}

// Returns false for empty, non-numeric or overflowing text. "0" and "-5" parse well, so the
// callers add their own lower bound of 1.
bool FieldInteger(const QString &text, long long *out)
{
    bool ok = false;
    *out = text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// save compares this text with the stored one to detect a changed font, so another format here
// would report a change for a font that is still the same.
QString PreferencesForm::archiveFont(const QFont &font)
{
    return font.toString();
}

QString PreferencesForm::archiveColor(const QColor &color)
{
    // Opaque red becomes "#ff0000"; with alpha 128 it becomes "#80ff0000", alpha first, so that
    // the transparency is not lost.
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

PreferencesForm PreferencesForm::load(const QVariantMap &stored, const MySQLPreferences &shared,
                                      int shadingItems, int exampleTabWidth)
{
    PreferencesForm form;
    // An absent value reads as 0. The number is narrowed to 16 bits before the range test, so
    // 65537 counts as 1. With 4 items, 3 is kept, while 4 and -1 become 0.
    const int shading = int(qint16(Integer(stored.value(Key("grid-shading")))));
    form.gridShading = shading < 0 || shading >= shadingItems ? 0 : shading;

    for (const PathKey &p : kPaths)
        if (stored.contains(Key(p.key)))
            form.*p.field = stored.value(Key(p.key)).toString();
    for (const BoolKey &b : kTickedWhenTrue)
        if (stored.value(Key(b.key)).toBool())
            form.*b.field = true;
    for (const BoolKey &b : kPresentBooleans)
        form.*b.field = PreferenceFlag(stored, b.key);
    // Any nonzero number ticks the box, so a stored 2 loads as ticked and is saved as 1.
    for (const BoolKey &b : kIntegerStates)
        form.*b.field = stored.contains(Key(b.key)) ? Integer(stored.value(Key(b.key))) != 0
                                                    : PreferenceFlag(stored, b.key);
    form.autoCommitBox = !PreferenceFlag(stored, "fAutoCommit");

    form.rowsPerPage = QString::number(shared.rpp);
    // The stored number is shown without a range check: a stored 0 appears as "0" and gives way to
    // the default on the next save.
    for (const CountKey &c : kCounts)
        form.*c.field =
            stored.contains(Key(c.key)) ? QString::number(Integer(stored.value(Key(c.key)))) : Fallback(c);

    form.objectListFont = Preferences::getSyntaxObjectListFont(stored);
    form.gridFont = Preferences::getSyntaxGridFont(stored);
    form.commonColor = Preferences::getSyntaxCommonColor(stored);
    form.keywordColor = Preferences::getSyntaxKeywordColor(stored);
    form.commentColor = Preferences::getSyntaxCommentColor(stored);
    form.stringColor = Preferences::getSyntaxStringColor(stored);
    form.numberColor = Preferences::getSyntaxNumberColor(stored);
    form.backgroundColor = Preferences::getSyntaxBackgroundColor(stored);
    form.editorFont = Preferences::getSyntaxFont(stored);

    const QVariantMap tabs = stored.value(Key("TabsPreferences")).toMap();
    // Only 1 and 2 are told apart; everything else, including an absent entry read as 0, becomes
    // MainWindow, so load does not return NoTabOption.
    const long long open = Integer(tabs.value(Key("DefaultOpenInNewTab")));
    form.defaultOpenInNewTab = open == TabbedWindow ? TabbedWindow
                               : open == NewWindow  ? NewWindow
                                                    : MainWindow;
    // These flags only say whether the two boxes are enabled. Their ticks are loaded separately
    // below, and save writes them even for a disabled box.
    if (form.defaultOpenInNewTab == TabbedWindow) {
        form.openTabInCurrentWindowEnabled = true;
        form.alwaysShowTabBarEnabled = false;
    } else if (form.defaultOpenInNewTab == NewWindow) {
        form.openTabInCurrentWindowEnabled = false;
        form.alwaysShowTabBarEnabled = true;
    } else {
        form.alwaysShowTabBarEnabled = false;
    }
    for (const BoolKey &b : kTabBooleans)
        if (tabs.contains(Key(b.key)))
            form.*b.field = tabs.value(Key(b.key)).toBool();

    if (form.useSyntaxHighlight) {
        // Absent, the reader of SQL files switches highlighting off above 10 MB.
        form.disableHighlightForLarge = PreferenceFlag(stored, "DisableHighlightForLarge");
        form.disableHighlightSizeEnabled = form.disableHighlightForLarge;
        form.disableHighlightSize =
            QString::number(stored.contains(Key("DisableHighlightSize"))
                                ? Integer(stored.value(Key("DisableHighlightSize")))
                                : qRound64(PreferenceNumberAbsent("DisableHighlightSize")));
    } else {
        form.disableHighlightForLarge = false;
        form.disableHighlightForLargeEnabled = false;
        form.disableHighlightSizeEnabled = false;
    }
    form.tabWidth = QString::number(stored.contains(Key("TabWidth")) ? Integer(stored.value(Key("TabWidth")))
                                                                     : exampleTabWidth);
    form.autocompleteDelay = PreferenceNumber(stored, "AutocompleteDelay");
    form.autosaveDelay = Preferences::getAutosaveDelay(stored);
    form.cloudServiceAddress = stored.value(Key("CloudServiceAddress")).toString();
    return form;
}

PreferencesForm::SaveResult PreferencesForm::save(const QVariantMap &stored, MySQLPreferences &shared,
                                                  int exampleTabWidth) const
{
    SaveResult result;
    QVariantMap &out = result.preferences;
    out = stored;

    long long rows = 0;
    // "", "abc" and "0" all give 1000, while " 250 " gives 250. The result goes to shared as a
    // number and to the dictionary as text, which keeps the two in step.
    if (!FieldInteger(rowsPerPage, &rows) || rows < 1)
        rows = 1000;
    shared.rpp = rows;
    out.insert(Key("rpp"), QString::number(rows));

    result.showSystemObjectChanged = stored.value(Key("fShowSystemObject")).toBool() != showSystemObject;
    // Absent, the tree shows the object groups.
    result.showTablesInConnectionsTreeChanged =
        stored.value(Key("ShowTablesInConnectionsTree"), true).toBool() != showTablesInConnectionsTree;
    for (const BoolKey &b : kTickedWhenTrue)
        out.insert(Key(b.key), this->*b.field);
    for (const BoolKey &b : kPresentBooleans)
        out.insert(Key(b.key), this->*b.field);
    // OpenQueryLog takes LogQueries and QueryLogClearsOnLaunch as on only when their text is "1",
    // so a ticked box has to be stored as exactly 1.
    for (const BoolKey &b : kIntegerStates)
        out.insert(Key(b.key), this->*b.field ? 1 : 0);
    // The box means the opposite of the key, as in load: a ticked box stores false.
    out.insert(Key("fAutoCommit"), !autoCommitBox);
    out.insert(Key("grid-shading"), gridShading);
    for (const CountKey &c : kCounts) {
        long long value = 0;
        const QString &text = this->*c.field;
        // The trimmed text itself is stored, not the parsed number: " 25 " becomes "25" and "007"
        // stays "007", while "0" and "abc" give the default.
        out.insert(Key(c.key), FieldInteger(text, &value) && value >= 1 ? text.trimmed() : Fallback(c));
    }
    for (const PathKey &p : kPaths) {
        // An empty path must leave no key behind: OpenQueryLog uses its default path only when
        // QueryLogPath is absent and would take a stored empty text as the path.
        if ((this->*p.field).isEmpty())
            out.remove(Key(p.key));
        else
            out.insert(Key(p.key), this->*p.field);
    }
    out.remove(Key("VirtualGroupPath"));

    const QString oldFont = stored.value(Key("ObjectListFontSyntax")).toString();
    const QString newFont = archiveFont(objectListFont);
    // A missing key counts as a change even if the user left the font alone, so the first save
    // reports one.
    result.objectListFontChanged = !stored.contains(Key("ObjectListFontSyntax")) || oldFont != newFont;
    out.insert(Key("ObjectListFontSyntax"), newFont);
    out.insert(Key("gridFontSyntax"), archiveFont(gridFont));
    out.insert(Key("fontSyntax"), archiveFont(editorFont));
    out.insert(Key("colorSyntaxCommon"), archiveColor(commonColor));
    out.insert(Key("colorSyntaxKeyword"), archiveColor(keywordColor));
    out.insert(Key("colorSyntaxComment"), archiveColor(commentColor));
    out.insert(Key("colorSyntaxString"), archiveColor(stringColor));
    out.insert(Key("colorSyntaxNumber"), archiveColor(numberColor));
    out.insert(Key("colorSyntaxBackground"), archiveColor(backgroundColor));

    out.insert(Key("AutocompleteDelay"), autocompleteDelay);
    // The pane lets these be changed, so they are kept too (their reader opens SQL files).
    out.insert(Key("DisableHighlightForLarge"), disableHighlightForLarge);
    long long megabytes = 0;
    // Unlike the tab width, a bad size has no fallback: the stored entry, or its absence, stays as
    // it was. load leaves this field empty while syntax highlighting is off, so the size survives
    // a save in that state.
    if (FieldInteger(disableHighlightSize, &megabytes) && megabytes >= 1)
        out.insert(Key("DisableHighlightSize"), int(megabytes));
    long long width = 0;
    out.insert(Key("TabWidth"), FieldInteger(tabWidth, &width) && width >= 1 ? int(width) : exampleTabWidth);

    QVariantMap tabs;
    // NoTabOption is stored as a missing entry, which load shows as MainWindow.
    if (defaultOpenInNewTab != NoTabOption)
        tabs.insert(Key("DefaultOpenInNewTab"), defaultOpenInNewTab);
    for (const BoolKey &b : kTabBooleans)
        tabs.insert(Key(b.key), this->*b.field);
    out.insert(Key("TabsPreferences"), tabs);

    const QString address = cloudServiceAddress.trimmed();
    // A missing key reads as "", so a blank field is no change; a stored address with spaces
    // around it does count as changed once trimmed.
    result.cloudServiceAddressChanged = stored.value(Key("CloudServiceAddress")).toString() != address;
    if (address.isEmpty())
        out.remove(Key("CloudServiceAddress"));
    else
        out.insert(Key("CloudServiceAddress"), address);

    // This must run before the insert below: out still holds the stored delay here, and afterwards
    // the new delay would be compared with itself.
    result.autosaveDelayChanged = Preferences::getAutosaveDelay(out) != autosaveDelay;
    out.insert(Key("AutosaveDelay"), autosaveDelay);
    return result;
}
