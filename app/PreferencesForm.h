#pragma once

#include "app/MySQLPreferences.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariantMap>

// What the controls of the Preferences window hold, apart from the widgets: loaded from the stored
// preferences dictionary and saved back into a copy of it. The window only moves these values into
// and out of its controls, so the load and save rules are tested without a window.
// Posted when Preferences stores another "Show tables in the connection tree": the tree lists again.
inline constexpr const char *kShowTablesInConnectionsTreeDidChangeNotification =
    "ShowTablesInConnectionsTreeDidChangeNotification";

struct PreferencesForm
{
    enum OpenInNewTab { NoTabOption = 0, TabbedWindow = 1, NewWindow = 2, MainWindow = 3 };

    // General
    bool showSystemObject = false;
    bool refreshObjectList = false;
    bool askToSaveNewQueries = false;
    bool allowMultipleInstances = false;
    bool showTablesInConnectionsTree = false;
    QString cloudServiceAddress; // "" for the environment's
    // Tabs
    // Without stored tab settings the box shows what the tabs do (TabControlViewManager's defaults).
    int defaultOpenInNewTab = MainWindow;
    bool warnCloseMultiTabs = true;
    bool alwaysShowTabBar = false;
    bool selectNewTab = true;
    bool openTabInCurrentWindow = true;
    bool openTabInCurrentWindowEnabled = true;
    bool alwaysShowTabBarEnabled = true;
    // Fonts and colours
    QFont objectListFont, gridFont, editorFont;
    QColor commonColor, keywordColor, commentColor, stringColor, numberColor, backgroundColor;
    // SQL editors
    bool showLineNumber = false;
    double autocompleteDelay = 0; // seconds
    bool useSyntaxHighlight = false;
    bool disableHighlightForLarge = false;
    bool disableHighlightForLargeEnabled = true;
    QString disableHighlightSize;
    bool disableHighlightSizeEnabled = true;
    bool useCodeCompletion = false;
    QString tabWidth;
    bool useCodeFolding = false;
    bool useBraceHighlight = false;
    double autosaveDelay = 30;
    // Grids
    bool limitRecords = false;
    QString rowsPerPage;
    bool limitForeignKeyRecords = false;
    QString foreignKeyRows;
    bool showPrimaryKeyWarning = false;
    bool defaultShowText = true;
    bool defaultShowImage = false;
    bool triggerEditingByDoubleClick = false;
    bool autoCommitBox = false; // ticked means auto-commit off
    int gridShading = 0;
    QString rowHeight;
    QString columnWidth;
    // File paths
    QString cmdLineLogPath;
    bool logBatchJob = false;
    QString queryLogPath;
    bool logQueries = false;
    bool clearQueryLog = false;
    QString sqlPlusPath;
    QString sqliteDylibPath;
    QString externalEditorPath;
    QString dataModelsPath;

    // shadingItems: the number of items of the shading pop-up; exampleTabWidth: the example editor's.
    static PreferencesForm load(const QVariantMap &stored, const MySQLPreferences &shared, int shadingItems,
                                int exampleTabWidth);

    struct SaveResult
    {
        QVariantMap preferences;
        bool showSystemObjectChanged = false;
        bool autosaveDelayChanged = false;
        bool objectListFontChanged = false;
        bool cloudServiceAddressChanged = false;
        bool showTablesInConnectionsTreeChanged = false;
    };
    // The copy of stored with every key of the window set or removed; shared gets the rows per page.
    SaveResult save(const QVariantMap &stored, MySQLPreferences &shared, int exampleTabWidth) const;

    // The stored forms of fonts and colours, read back by the preference accessors.
    static QString archiveFont(const QFont &font);
    static QString archiveColor(const QColor &color);
};
