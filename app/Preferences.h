#pragma once

#include "app/MySQLEncoding.h"
#include "app/MySQLPreferences.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QHash>
#include <QList>
#include <QVariantMap>
#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QsciScintilla;
struct PreferencesForm;

// What the Preferences window changes elsewhere at once; whoever opens the window fills these in
// (the main window, the tab manager and the autosave controller). Unset hooks are skipped.
struct PreferencesServices
{
    std::function<void(bool)> setClickToRefreshObjectList;
    std::function<void()> refreshVisibleObject;
    std::function<void(bool)> updateShowTabBarInAllTabControlView;
    std::function<void(double)> setAutosavingDelay;
    std::function<void()> reinstallAllTimedSchedules;
};

// Runs the program's own executable with the given arguments with the rights needed to edit the
// bundle; answers the exit status (0 success).
using PrivilegedRunner = std::function<int(const QString &program, const QStringList &arguments)>;
// Shows a modal alert; answers true for OK. withCancel adds a Cancel button.
using AlertPresenter = std::function<bool(const QString &title, const QString &message, bool withCancel)>;

// Preference value accessors: each decodes its key of the preferences dictionary and falls back to
// the built-in value. Colours are stored as colour names ("#rrggbb" or "#aarrggbb"), fonts as
// QFont::toString() text, either as text or as data; anything that does not decode gives the default.
//
// The class is also the Preferences window: seven panes chosen from a toolbar, loaded from the
// "preferences" user default and saved back in one go (Preferences+Window.cpp), and the Environments
// pane with the Oracle client environment of the bundle (Preferences+Environment.cpp).
class Preferences : public QDialog
{
    Q_OBJECT

public:
    static QColor getSyntaxCommonColor(const QVariantMap &preferences);
    static QColor getSyntaxKeywordColor(const QVariantMap &preferences);
    static QColor getSyntaxCommentColor(const QVariantMap &preferences);
    static QColor getSyntaxStringColor(const QVariantMap &preferences);
    static QColor getSyntaxNumberColor(const QVariantMap &preferences);
    static QColor getSyntaxBackgroundColor(const QVariantMap &preferences);
    static QFont getSyntaxObjectListFont(const QVariantMap &preferences);
    static QFont getSyntaxGridFont(const QVariantMap &preferences);
    // Puts the grid font of the user's preferences on a grid (data, result and message grids).
    static void applyGridFont(QWidget *grid);
    static QFont getSyntaxFont(const QVariantMap &preferences);

    static QColor getDefaultSyntaxCommonColor();
    static QColor getDefaultSyntaxKeywordColor();
    static QColor getDefaultSyntaxCommentColor();
    static QColor getDefaultSyntaxStringColor();
    static QColor getDefaultSyntaxNumberColor();
    static QColor getDefaultSyntaxBackgroundColor();
    static QFont getDefaultSyntaxObjectListFont();
    static QFont getDefaultSyntaxGridFont();
    static QFont getDefaultSyntaxFont();

    // The process-wide encoding list (built once). With a pop-up, refills it and selects the last
    // entry whose number in decimal equals selection (none selected when nothing matches).
    static const QList<MySQLEncoding> &getAllEncodings(QComboBox *popUp, const QString &selection);
    // The list rule on any platform list: IANA name (else the localised name), first of a name kept,
    // sorted by the Finder-like comparison.
    static QList<MySQLEncoding> encodingListFrom(const QList<StringEncodingInfo> &available);

    static double getAutosaveDelay(const QVariantMap &preferences);

    // The window.
    explicit Preferences(QWidget *parent = nullptr);
    ~Preferences() override;

    MySQLPreferences *mypreferences = nullptr;
    PreferencesServices services;

    void PrepareShow();
    void createPreferencesWindow();
    void addPane();
    bool loadPrefsPaneNamed(const QString &name, bool display);
    bool selectPrefsPaneName(const QString &name);
    QStringList panes() const { return panesOrder; }
    QString currentPaneName() const;

    void SaveButton();
    void CloseButton();

    // Toolbar delegate: the seven pane names in toolbar order; every pane is selectable.
    QStringList toolbarDefaultItemIdentifiers() const;
    QStringList toolbarAllowedItemIdentifiers() const;
    QStringList toolbarSelectableItemIdentifiers() const;
    void prefsToolbarItemClicked(QAction *item);

    // Actions of the controls.
    void chknumberofrowButton();
    void chknumberofforeignkeyButton();
    void SyntaxHighlightButton();
    void DisableHighlightSizeButton();
    void QueryLogClick();
    void BatchLogClick();
    void OpenDefaultTabActionChanged();
    void autoupdateActionChanged(QObject *sender);
    // Save panel for a log file: tag 0 the batch-job log, 1 the query log.
    void ChooseFileButton(int tag);
    // Open panel for a program: tag 0 SQL*Plus, 1 the SQLite library, 2 the external editor.
    void OpenFileButton(int tag);
    // Folder panel: tags 0-2 the Environments pane's fields, 3 the data-models field.
    void ChooseDirectoryButton(int tag);
    void DefaultPathsButton();
    void syntaxFontSelectButton();
    void syntaxGridFontSelectButton();
    void syntaxObjectListFontSelectButton();
    void syntaxFontDefaultButton();
    void syntaxGridFontDefaultButton();
    void syntaxObjectListFontDefaultButton();
    // What the font panel sends: the row whose Select button opened it shows the font.
    void changeFont(const QFont &font);
    void _changeFontTo(const QFont &font);
    void _changeGridFontTo(const QFont &font);
    void _changeObjectListFontTo(const QFont &font);
    // What the colour panel sends after a well changed.
    void changeColor();
    void syntaxColorDefaultButton();
    void _resetSyntaxExampleTextView();
    void _redrawFontAndColorPage();

    // The environment (the Environments pane).
    static QString BundledInstantClientPath();
    // True when that folder holds a client library the loader would take.
    static bool BundleHoldsInstantClient();
    // At launch: offers to write the recorded environment again when the running one differs.
    // Answers true when the program should quit so that the new environment takes effect.
    static bool CheckEnvironmentWhenLaunch();
    // Writes the three variables into the bundle (an empty value removes one) and into this process.
    // True exactly when every write succeeded.
    static bool SaveEnv(const QString &oracleHome, const QString &libraryPath, const QString &tnsAdmin);
    static void setPrivilegedRunner(PrivilegedRunner runner);
    static void setAlertPresenter(AlertPresenter presenter);
    // Shows an alert through the presenter set above.
    static bool presentAlert(const QString &title, const QString &message, bool withCancel);
    // The environment variable the client library's folder goes in on this platform.
    static const QString kLibraryPathVariable;
    void _loadEnvironment();
    // False when the bundle could not be written (the failure already told); the pane keeps its edits.
    bool _saveEnvironment();
    void authorizationViewDidAuthorize();
    void authorizationViewDidDeauthorize();
    bool authorizationViewShouldDeauthorize();
    void useBundledInstantClientDidChange();
    bool shouldSaveEnv = false;

    // Outlets, by pane.
    QCheckBox *buttonshowsystemobj = nullptr, *buttonrefreshobjectlist = nullptr,
              *buttonasktosavenewqueries = nullptr;
    QCheckBox *chkAllowMultipleInstances = nullptr, *chkShowTablesInConnectionsTree = nullptr;
    QCheckBox *chkAutomaticallyChecksForUpdates = nullptr, *chkSendsSystemProfile = nullptr;
    QComboBox *popupUpdateCheckInterval = nullptr;
    QLineEdit *txtCloudServiceAddress = nullptr;
    QButtonGroup *tabOptions = nullptr;
    QAbstractButton *radTabbedWin = nullptr, *radNewWin = nullptr, *radMainWin = nullptr;
    QCheckBox *chkCloseMultiTabs = nullptr, *chkAlwaysShowTabBar = nullptr, *chkSelectNewTab = nullptr,
              *chkOpenTabInCurrentWin = nullptr;
    QLineEdit *syntaxObjectListFontTextField = nullptr, *syntaxGridFontTextField = nullptr,
              *syntaxFontTextField = nullptr;
    QPushButton *syntaxCommonColorwell = nullptr, *syntaxKeywordColorwell = nullptr,
                *syntaxCommentColorwell = nullptr, *syntaxStringColorwell = nullptr,
                *syntaxNumberColorwell = nullptr, *syntaxBackgroundColorwell = nullptr;
    QsciScintilla *editorView = nullptr;
    QCheckBox *showLineNumberButton = nullptr, *useSyntaxHighlightButton = nullptr,
              *disableHighlightForLargeButton = nullptr, *useCodeCompletionButton = nullptr,
              *useCodeFoldingButton = nullptr, *useBraceHighlightButton = nullptr;
    QDoubleSpinBox *txtAutocompleteDelay = nullptr;
    QLineEdit *disableHighlightSizeField = nullptr, *tabWidthTextField = nullptr;
    QComboBox *popupAutosaveDelay = nullptr;
    QCheckBox *chknumberofrow = nullptr, *chknumberofforeignkey = nullptr,
              *chkShowPrimaryKeyWarning = nullptr, *chkDefaultShowText = nullptr,
              *chkDefaultShowImage = nullptr, *chkTriggerEditingByDoubleClick = nullptr,
              *chkAutoCommit = nullptr;
    QLineEdit *numberofrowtextfield = nullptr, *numberofforeignkeytextfield = nullptr,
              *rowHeightTextField = nullptr, *columnWidthTextField = nullptr;
    QComboBox *popupGridShadingStyle = nullptr;
    QLineEdit *txtCmdLineLogPath = nullptr, *txtExecQueryLogPath = nullptr, *txtSQLPlusPath = nullptr,
              *txtSQLiteDylibPath = nullptr, *txtExternalEditorPath = nullptr, *txtDataModelsPath = nullptr;
    QCheckBox *chkLogBatchJob = nullptr, *chkLogQueries = nullptr, *chkClearQueryLog = nullptr;
    QPushButton *btnQueryLogSaveAs = nullptr, *btnBatchLogSaveAs = nullptr;
    QLabel *lblQueryLog = nullptr, *lblBatchLog = nullptr;
    QPushButton *currentFontSelectionButton = nullptr;
    QToolButton *EnvironmentAuthView = nullptr;
    QCheckBox *chkUseBundledInstantClient = nullptr;
    QLineEdit *txtOracleHome = nullptr, *txtDynamicLibrary = nullptr, *txtTNSAdmin = nullptr;
    QPushButton *btnOracleHome = nullptr, *btnDynamicLibrary = nullptr, *btnTNSAdmin = nullptr;
    QLabel *txtEnvChangesAfterRestart = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape is Close: the update settings changed at once go back.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildPanes();
    QWidget *buildGeneralPane();
    QWidget *buildTabsPane();
    QWidget *buildFontsPane();
    QWidget *buildEditorsPane();
    QWidget *buildGridsPane();
    QWidget *buildPathsPane();
    QWidget *buildEnvironmentPane();
    void setUpEnvironmentPane();
    void showForm(const PreferencesForm &form);
    PreferencesForm readForm() const;
    void createPrefsToolbar();
    void chooseColor(QPushButton *well);
    struct FontRow;
    const FontRow *fontRowOf(const QPushButton *button) const;
    void selectFontOfRow(int row);
    void defaultFontOfRow(int row);
    void windowWillClose();
    int exampleTabWidth() const;

    QStringList panesOrder;
    QToolBar *prefsToolbar = nullptr;
    QHash<QString, QAction *> prefsToolbarItems;
    QHash<QString, QWidget *> paneViews;
    // The editor, grid and object-list font rows, top to bottom.
    struct FontRow
    {
        QLineEdit *field = nullptr;
        QPushButton *select = nullptr;
        QPushButton *reset = nullptr;
        QFont (*defaultFont)() = nullptr;
        void (Preferences::*show)(const QFont &) = nullptr;
    };
    FontRow fontRows[3];
    QStackedWidget *paneStack = nullptr;
    bool ShowSystemObjectChanged = false;
    bool AutosaveDelayChanged = false;
    bool autoupdateState = false;
    bool sysprofileState = false;
    double autoupdateInterval = 0;
    bool m_closed = false;
};
