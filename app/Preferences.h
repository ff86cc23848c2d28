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

    // The environment (the Environments pane).
    static QString BundledInstantClientPath();
    // At launch: offers to write the recorded environment again when the running one differs.
    // Answers true when the program should quit so that the new environment takes effect.
    static bool CheckEnvironmentWhenLaunch();
    // Writes the three variables into the bundle (an empty value removes one) and into this process.
    // True exactly when every write succeeded.
    static bool SaveEnv(const QString &oracleHome, const QString &libraryPath, const QString &tnsAdmin);
    static void setPrivilegedRunner(PrivilegedRunner runner);
    static void setAlertPresenter(AlertPresenter presenter);
    // The environment variable the client library's folder goes in on this platform.
    static const QString kLibraryPathVariable;
    void _loadEnvironment();
    void _saveEnvironment();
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
    QPushButton *btnQueryLogSaveAs = nullptr;
    QLabel *lblQueryLog = nullptr;
    QToolButton *EnvironmentAuthView = nullptr;
    QCheckBox *chkUseBundledInstantClient = nullptr;
    QLineEdit *txtOracleHome = nullptr, *txtDynamicLibrary = nullptr, *txtTNSAdmin = nullptr;
    QPushButton *btnOracleHome = nullptr, *btnDynamicLibrary = nullptr, *btnTNSAdmin = nullptr;
    QLabel *txtEnvChangesAfterRestart = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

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
    void OpenDefaultTabActionChanged();
    void SyntaxHighlightButton();
    void QueryLogClick();
    void _resetSyntaxExampleTextView();
    void chooseColor(QPushButton *well);
    void chooseFont(QLineEdit *field, bool editorFont);
    void ChooseDirectoryButton(int tag);
    void windowWillClose();
    int exampleTabWidth() const;

    QStringList panesOrder;
    QToolBar *prefsToolbar = nullptr;
    QHash<QString, QAction *> prefsToolbarItems;
    QHash<QString, QWidget *> paneViews;
    QStackedWidget *paneStack = nullptr;
    bool ShowSystemObjectChanged = false;
    bool AutosaveDelayChanged = false;
    bool autoupdateState = false;
    bool sysprofileState = false;
    double autoupdateInterval = 0;
    bool m_closed = false;
};
