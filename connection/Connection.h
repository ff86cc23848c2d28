#pragma once

#include "Common/ServerType.h"

// The connection properties dialog: edits one saved connection (new, edited or duplicated) in a
// modal window, tests it on a temporary connection and saves it into the settings store.
//
// Files: Connection.cpp (construction per server type, filling the form, the form's handlers),
// Connection+Oracle.cpp (Oracle connect data and TNS names), Connection+Test.cpp (the form read
// into a connection, the tunnel forms, the test and the choosers), Connection+Save.cpp (saving),
// Connection+UIRalated.cpp (the rows each server type shows), Connection+AdvDatabase.cpp (the
// advanced databases list), Connection+AddTo.cpp (the add-to menu and new cloud projects),
// Connection+SaveButton_DS.cpp (the second save action, built from steps, with the cloud upload) and
// Connection+OpenPanelErrMsg.cpp (its error sheet).

#include "access/tunnel/TunnelParams.h"
#include "cloud/QCXCenter.h"
#include "connection/AdvDatabase.h"
#include "model/TAdmProject.h"
#include "model/TAdmServer.h"
#include "platform/Task.h"
#include "ui/dialogs/KRVModalWindowController.h"

#include <QMessageBox>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class SQLConnection;

// Server types of the dialog's branches (the program itself creates Oracle connections only).
namespace DialogServerType {
enum : int {
    MySQL = kServerTypeMySQL,
    PostgreSQL = kServerTypePostgreSQL,
    Oracle = kServerTypeOracle,
    SQLite = kServerTypeSQLite,
    SQLServer = kServerTypeSQLServer,
    MariaDB = kServerTypeMariaDB,
};
}

struct AdvDatabaseServerAnswer;

class Connection : public KRVModalWindowController, public QCXErrorPopingHandler
{
    Q_OBJECT
public:
    // The dialog of the connection's server type ("Connection_oracle", "Connection_mysql", ...); null
    // for an unknown type. The caller owns it.
    static Connection *GetInstanceByContext(const std::shared_ptr<SQLConnectionBase> &context,
                                            QWidget *parent = nullptr);
    ~Connection() override;

    // Set by the creator before PrepareShow.
    TAdmServerPtr server;
    bool newServer = false;
    bool isAfterDuplicateServer = false;
    QString addToInitialSelection;
    QString encoding; // null: the connection's encoding

    void PrepareShow();

    // Actions of the form.
    void StateOfUseButtonChanged(QCheckBox *sender);
    void UseSocketFileButton(QCheckBox *sender);
    void SSLUseAuthButtonChanged();
    void HTTPUseAuthButtonChanged();
    void UseTimeoutButton();
    void OSAuthenticationChanged();
    void ConnectionTypeChanged();
    void AuthenticationTypeChanged();
    void SQLiteTypeChanged();
    void SSHAuthMethod();
    void CloseButton();
    void TestConnectionButton();
    void SaveButton();
    // The second save action (Connection+SaveButton_DS.cpp); the Save button keeps SaveButton.
    void SaveButton_DS();
    void ChooseSSLFile(int tag);
    void ChooseSSHPrivateKey();
    void SelectButton();
    void didClickSaveUsernameButton();
    void didClickSaveSSHUsernameButton();
    void didClickSaveHTTPUsernameButton();

    // The form read back (Connection+Test.cpp).
    SSHParam getSSHParamFromForm() const;
    HTTPParam getHTTPParamFromForm() const;
    QString GetMySQLSocketFilePath() const; // null: a socket file without a path of its own
    void SaveSocketPathTo(SQLConnection *connection) const;
    void SaveSettingsToConnection(SQLConnection *connection) { _SaveSettingsToConnection(connection); }
    void _SaveSettingsToConnection(SQLConnection *connection);
    std::shared_ptr<SQLConnection> GetNewConnection();

    // Oracle (Connection+Oracle.cpp).
    bool GetNetServiceName();
    void tellSkippedTNSEntries(const QStringList &skipped, qsizetype listed);

    // Layout per server type (Connection+UIRalated.cpp).
    void setUpConstraintsForGeneralTab_mysql();
    void setUpConstraintsForGeneralTab_pgsql();
    void setUpConstraintsForGeneralTab_oracle(int type);
    void setUpConstraintsForGeneralTab_sqlite(bool firstKind);
    void setUpConstraintsForGeneralTab_mssql(int withDomain);
    void setUpConstraintsForSSHTab(int publicKey);
    void setUpConstraintsForHTTPTab();
    // The object names of the fields of the rows shown on a page, top to bottom.
    QStringList shownGeneralRows() const;
    QStringList shownSSHRows() const;

    QString oldconnectionname;
    QString oldprojectuuid;

    // The advanced databases list (Connection+AdvDatabase.cpp). advdatabases is empty until first
    // built; advdatabasenames holds names (for SQLite: [name, file, encrypted] lists).
    std::optional<QList<AdvDatabase>> advdatabases;
    QVariantList advdatabasenames;
    QVariantMap advdatabaseaccounts;
    AdvDatabaseTableModel *advDatabaseModel() const { return m_advDatabaseModel; }
    void AdvSettingButton();
    void tabViewDidSelectTabViewItem(int index);
    // Adds the saved names at once and the server's databases when its worker answers.
    void GetAdvDatabaseList();
    // The server's databases are on their way.
    bool isListingAdvDatabases() const;
    bool FindAdvDatabases(const QString &name) const;
    bool FindAdvDatabaseNames(const QString &name) const;
    void SelectAllButton();
    void DeSelectAllButton();
    void AddDB();
    void RemoveDB();
    void AdvDatabaseApplyAction(QLineEdit *sender);
    void DrawAdvDatabaseTableView();
    // Reloads the table (sorting the rows first).
    void reloadAdvDatabaseTable();
    static void ExtractPassword(QString *password, const QVariantMap &entry);

    // The add-to menu (Connection+AddTo.cpp).
    void _refreshAddToMenu();
    bool isAddToOrFromCloud() const;
    void NewProject() { _newProject(); }
    // The menu's action: its last item runs NewProject.
    void addToPopupBtnAction(int index);
    void _newProject();

    // The second save path's steps (Connection+SaveButton_DS.cpp).
    void backupServer();
    void restoreBackupServer();
    void resetServerOnNotSuccess(const QVariantMap &dictionary);
    TAdmProjectPtr targetProject() const;
    void updateServerByProjectProperties();
    bool shouldSaveConnection();
    bool checkSocketFileSetting();
    bool checkConnectionNameSetting();
    bool checkDBFileSetting() { return true; }
    void generalSetup();
    void setupServerInfoByFormInput();
    void updateVGroupIfNeeded() {}
    void uploadServerToCloud(const std::function<void()> &completion);
    void updateSettingsInPlistManagerForOracle();
    void updateSettingsInPlistManagerForPG() {}
    void updateSettingsInPlistManagerForMSSQL() {}
    void updateSettingsInPlistManagerForMySQL() {}
    void updateSettingsInPlistManagerForMariaDB() {}
    void updateSettingsInPlistManagerForSQLite() {}
    void updateSettingsInPlistManagerForODBC() {}
    void updateSettingsInPlistManagerGeneral();
    TAdmServerPtr serverBackup() const { return m_serverBackup; }
    QWidget *windowToPopQCXCenterError() override { return this; }
    // The error sheet (Connection+OpenPanelErrMsg.cpp).
    void OpenPanelErrMsg(const QString &message);

    // The form ("nib" outlets; a control the server type lacks stays null).
    QTabWidget *tabview = nullptr;
    QWidget *generaltabitem = nullptr, *advancedtabitem = nullptr, *sshtabitem = nullptr,
            *ssltabitem = nullptr, *httptabitem = nullptr;
    // General
    QLineEdit *connectionnamefield = nullptr;
    QComboBox *addToPopupbutton = nullptr;
    QLabel *addToLabel = nullptr;
    QComboBox *connectiontype = nullptr;
    QComboBox *netservicenamecombobox = nullptr;
    QLabel *servicenamelabel = nullptr;
    QLineEdit *hostfield = nullptr;
    QLineEdit *portfield = nullptr;
    QLineEdit *defaultdatabasefield = nullptr;
    QWidget *oracleRadioButton = nullptr;
    QRadioButton *radioServiceName = nullptr, *radioSID = nullptr;
    QComboBox *rolepopupbutton = nullptr;
    QCheckBox *osauthbutton = nullptr;
    QComboBox *authenticationtype = nullptr;
    QLineEdit *domainfield = nullptr;
    QLineEdit *usernamefield = nullptr;
    QCheckBox *saveUserNameButton = nullptr;
    QLineEdit *passwordfield = nullptr;
    QCheckBox *savepasswordbutton = nullptr;
    QLabel *pwdNotSaveToCloud = nullptr;
    QComboBox *encodepopupbutton = nullptr;
    QCheckBox *usecompressionbutton = nullptr;
    QWidget *sqlitetypematrix = nullptr;
    QButtonGroup *sqlitetypes = nullptr;
    QLineEdit *databasefilenamefield = nullptr;
    QPushButton *selectdbfilenamebutton = nullptr;
    QPushButton *testconnectionbutton = nullptr;
    QPushButton *savebutton = nullptr;
    QPushButton *closebutton = nullptr;
    // Advanced
    QLineEdit *savepathfield = nullptr;
    QPushButton *selectpathbutton = nullptr;
    QCheckBox *usetimeoutbutton = nullptr;
    QLineEdit *timeoutfield = nullptr;
    QCheckBox *useadvsettingbutton = nullptr;
    QCheckBox *autoconnectbutton = nullptr;
    QTableView *databasetableview = nullptr;
    QPushButton *selectallbutton = nullptr, *deselectallbutton = nullptr, *adddbbutton = nullptr,
                *removedbbutton = nullptr;
    QLabel *advdbusernamelabel = nullptr, *advdbpasswordlabel = nullptr;
    QLineEdit *txtAdvDbUsername = nullptr;
    QLineEdit *_txtAdvDbPassword = nullptr;
    QCheckBox *usesocketfilebutton = nullptr;
    QLineEdit *socketfilefield = nullptr;
    // The SQLite file's encryption and the attached databases' heading (SQLite only)
    QCheckBox *encryptedbutton = nullptr, *advdbsavepasswordbutton = nullptr;
    QLabel *confirmpasswordlabel = nullptr, *attacheddatabaselabel = nullptr;
    QLineEdit *confirmpasswordfield = nullptr;
    QFrame *horizontalseparateline = nullptr;
    // SSL
    QCheckBox *usesslbutton = nullptr;
    QComboBox *popSSLMode = nullptr;
    QCheckBox *chkSSLUseAuth = nullptr;
    QLineEdit *txtSSLKeyFile = nullptr, *txtSSLCertFile = nullptr, *txtSSLCACertFile = nullptr,
              *txtSSLCipher = nullptr, *txtSSLCertRevListFile = nullptr;
    // The choosers of the key, certificate, CA certificate and revocation list files (tags 1 to 4).
    QPushButton *chooseSSLFileButtons[4] = {};
    // SSH
    QCheckBox *usetunnelbutton = nullptr;
    QWidget *sshBox = nullptr;
    QLineEdit *txtSSHHost = nullptr, *txtSSHPort = nullptr, *txtSSHUsername = nullptr;
    QCheckBox *sshSaveUsernameButton = nullptr;
    QComboBox *popSSHAuthMethod = nullptr;
    QLineEdit *_txtSSHPassword = nullptr;
    QCheckBox *chkSaveSSHPassword = nullptr;
    QLineEdit *txtSSHPrivateKey = nullptr;
    QPushButton *chooseSSHPrivateKeyButton = nullptr;
    QLineEdit *_txtSSHPassphrase = nullptr;
    QCheckBox *chkSaveSSHPassphrase = nullptr;
    QCheckBox *chkSSHCompression = nullptr;
    // HTTP
    QCheckBox *usehttptunnelbutton = nullptr;
    QLineEdit *txtHTTPTunnelUrl = nullptr;
    QCheckBox *chkHTTPUseAuth = nullptr;
    QWidget *httpBox = nullptr;
    QLineEdit *txtHTTPAuthUser = nullptr;
    QCheckBox *httpSaveUsernameButton = nullptr;
    QLineEdit *_txtHTTPAuthPassword = nullptr;
    QCheckBox *chkHTTPAuthSavePassword = nullptr;
    QCheckBox *chkHTTPEncodeBase64 = nullptr;
    QPushButton *httpSaveTunnelScriptButton = nullptr;

    // Alerts: a sheet is window-modal, a panel application-modal; both open without waiting and are
    // named after their message key.
    void showSheet(const QString &messageKey, const QString &textKey);
    void showPanel(const QString &titleKey, const QString &messageKey, const QString &message,
                   const QString &button);

protected:
    void done(int code) override;
    // A sheet asked for before the window showed (the tnsnames.ora warning while opening) opens here.
    void showEvent(QShowEvent *event) override;

private:
    explicit Connection(int serverType, QWidget *parent);
    void buildNib(int serverType);
    void awakeFromNib();
    void windowDidLoad();
    SQLConnection *sqlConnection() const;
    int serverType() const { return m_serverType; }
    bool isCloudConnection() const;
    bool applyTheFormToTheConnection(const QVariantMap &entry);
    // Step shared by both save paths: advdatabasenames and advdatabaseaccounts from the rows.
    void rebuildAdvDatabaseSettings();
    // The refusal of passwords that their readers could not restore; false after its panel.
    bool savedPasswordsFit();
    // Fills an empty name from the host or service (numbered past the names taken), trims it and
    // checks its characters; false after the warning.
    bool settleConnectionName(const std::function<bool(const QString &)> &taken, bool *nameChanged);
    // Step 13 of saving: the form onto the connection object; keepSSHPassword keeps an SSH password
    // that is not saved (the second save path keeps it for the session).
    void applyFormToServer(const QString &name, const QString &savepath, bool cloud, bool keepSSHPassword);
    // Step 14: the cloud add or update; false when it failed (the save stops, the dialog stays).
    bool uploadFromSaveButton(const QString &name, bool cloud, const QVariantMap &backup, QVariantMap &entry);
    void tellCloudFailure(const QString &name);
    // The SQLite file's encryption rows, above the attached databases; shown by the file kind.
    void buildSQLiteEncryptionRows(int at);
    void showSQLiteEncryptionRows(int kind);
    void buildAdvancedDatabasesPanel(QFormLayout *form);
    void selectAddToItem();
    void advDatabaseSelectionChanged();
    AdvDatabase advDatabaseRow(const QString &name, bool selected) const;
    void takeServerDatabases(const AdvDatabaseServerAnswer &answer);

    int m_serverType = 0;
    // The tnsnames.ora entries last told of as skipped: each switch to TNS reads the file again.
    QStringList m_toldTNSSkips;
    // The tnsnames.ora warning waiting for the window to show: its lines and the count listed.
    std::optional<std::pair<QStringList, qsizetype>> m_pendingTNSSkips;
    QFormLayout *m_generalForm = nullptr;
    QFormLayout *m_sshForm = nullptr;
    QFormLayout *m_advancedForm = nullptr;
    AdvDatabaseTableModel *m_advDatabaseModel = nullptr;
    TaskGeneration m_advDatabaseRuns;
    TAdmServerPtr m_serverBackup;
};

// Free rules of the dialog, testable without a widget.
// The first name of candidate ("db1", "db1 2", "db1 3", ...) that taken() refuses not.
QString GenerateConnectionName(const QString &candidate, const std::function<bool(const QString &)> &taken);
// Whether a connection name can be saved: not empty, no \ / : * ? " < > |, no control character or
// bidirectional control (U+202E and its kin: they make a name read otherwise than it is), and not
// "." or "..".
bool IsValidConnectionName(const QString &name);
// A name from outside (an exchange file) with its control characters and bidirectional controls
// taken out and its blanks trimmed; IsValidConnectionName then decides.
QString CleanedConnectionName(const QString &name);
// The folder of a connection's saved files under the application folder: "/" becomes ":" and the
// component is made safe; empty for a name that cannot be a folder.
QString ConnectionSavePath(const QString &applicationFolder, const QString &name);
// Whether a project or account UUID can be a folder name (no separator, not "." or "..").
bool IsSafeProjectPathComponent(const QString &uuid);
// The save path of a connection without one of its own: beside the others, or for a cloud connection
// under "korvanecloud/<account>/<project>/".
QString DefaultConnectionSavePath(int serverType, const QString &name, bool cloudFolder,
                                  const QString &accountUUID, const QString &projectUUID);
// Sorts the list in place by SortProject (stable): the add-to menu's order.
void SortProjects(QList<TAdmProjectPtr> &projects);
// The connection-failure sheet on the window, with the server's message (a fixed text when it gave
// none, since a failure never goes unexplained).
void BeginConnectionFailSheet(QWidget *window, QString message);
