/*
 * Builds the connection dialog for one server type, loads a server's settings into it and keeps
 * dependent controls in step while the user edits. GetInstanceByContext checks the type, and the
 * constructor creates the widgets, wires them and fills the menus. The dialog then needs its
 * server set before PrepareShow, which lays out the rows, loads the values and finally works out
 * what is enabled. Controls a server type lacks are left out, so shared code tests their pointers.
 * Ticking a box in code does not run its click handler, so the handlers are also called directly.
 */
#include "connection/Connection.h"
#include "connection/DialogControls.h"

#include "access/SQLConnection.h"
#include "access/tunnel/TunnelProxy.h"
#include "app/Preferences.h"
#include "cloud/QCXCenter.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The object name is more than a label: the row lists are made from it. A widget made without a
// parent gets one when its layout is installed or its page is added to the tabs, and is destroyed
// with the dialog.
template <class W> W *make(const char *name, QWidget *parent = nullptr)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLineEdit *secureField(const char *name)
{
    auto *field = make<QLineEdit>(name);
    field->setEchoMode(QLineEdit::Password);
    return field;
}

QCheckBox *checkBox(const char *name, const QString &title)
{
    auto *box = make<QCheckBox>(name);
    box->setText(title);
    return box;
}

// The second argument is a key for the localised text, not the text itself; the colon is added
// after translation.
QLabel *title(const char *name, const QString &key)
{
    auto *label = make<QLabel>(name);
    label->setText(Localized(key) + QLatin1Char(':'));
    return label;
}

// A row holding several controls side by side; the row reports the shown ones. With fill, the
// controls share the row's width (one of them shows at a time).
QWidget *rowOf(const char *name, std::initializer_list<QWidget *> controls, bool fill = false)
{
    auto *row = make<QWidget>(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // With fill, a control that is not a push button gets stretch 1 and a push button 0, so in the
    // database file row the field takes the spare width and the button keeps its own. Without
    // fill, the trailing stretch packs the controls to the left.
    for (QWidget *control : controls)
        layout->addWidget(control, fill && !qobject_cast<QPushButton *>(control) ? 1 : 0);
    if (!fill)
        layout->addStretch();
    return row;
}

void hideControl(QWidget *w, bool hidden)
{
    if (w)
        w->setHidden(hidden);
}

bool isOn(const QCheckBox *box)
{
    return box && box->isChecked();
}

void setOn(QCheckBox *box, bool on)
{
    if (box)
        box->setChecked(on);
}

void setText(QLineEdit *field, const QString &text)
{
    if (field)
        field->setText(text);
}

// Selects by the number stored with the entry, not by its position. A number the menu does not
// hold leaves the current choice alone.
void selectTag(QComboBox *popUp, int tag)
{
    if (!popUp)
        return;
    const int index = popUp->findData(tag);
    if (index >= 0)
        popUp->setCurrentIndex(index);
}

// The nib of each server type, by the dialog's window nib name.
const char *nibName(int serverType)
{
    switch (serverType) {
    case DialogServerType::MySQL:
    case DialogServerType::MariaDB:
        return "Connection_mysql";
    case DialogServerType::PostgreSQL:
        return "Connection_pg";
    case DialogServerType::Oracle:
        return "Connection_oracle";
    case DialogServerType::SQLite:
        return "Connection_sqlite";
    case DialogServerType::SQLServer:
        return "Connection_mssql";
    // A null name marks a type that has no dialog, and GetInstanceByContext turns it into a null
    // result.
    default:
        return nullptr;
    }
}

} // namespace

// Returns null for a missing context or a type without a dialog, so the caller has to check. Just
// the type is read from the context; the server to edit is set separately. The new dialog belongs
// to the parent, if there is one.
Connection *Connection::GetInstanceByContext(const std::shared_ptr<SQLConnectionBase> &context,
                                             QWidget *parent)
{
    if (!context || !nibName(context->serverType()))
        return nullptr;
    return new Connection(context->serverType(), parent);
}

// The order is fixed: awakeFromNib fills and connects menus that buildNib has to create first.
Connection::Connection(int serverType, QWidget *parent)
    : KRVModalWindowController(parent), m_serverType(serverType)
{
    setObjectName(QString::fromLatin1(nibName(serverType)));
    buildNib(serverType);
    awakeFromNib();
}

// The cloud centre holds a plain pointer to its handler, which would dangle once the dialog is
// gone. It is cleared only if it is still this dialog, so another one that has taken over keeps
// its alerts.
Connection::~Connection()
{
    QCXCenter *center = QCXCenter::defaultCenter();
    if (center->errorPopingHandler() == this)
        center->setErrorPopingHandler(nullptr);
}

// Null both when no server is set and when the server's connection is of another class, so callers
// test the result before using it.
SQLConnection *Connection::sqlConnection() const
{
    return server ? dynamic_cast<SQLConnection *>(server->sqlConnection().get()) : nullptr;
}

// Creates just the controls this type uses, in the order they appear on screen, and connects the
// signals last, when the pointers they test are settled. A control made for some types only needs
// a null test wherever shared code touches it.
void Connection::buildNib(int type)
{
    const bool oracle = type == DialogServerType::Oracle;
    const bool sqlite = type == DialogServerType::SQLite;
    const bool mysql = type == DialogServerType::MySQL || type == DialogServerType::MariaDB;
    const bool mssql = type == DialogServerType::SQLServer;
    const bool pg = type == DialogServerType::PostgreSQL;

    auto *outer = new QVBoxLayout(this);
    tabview = make<QTabWidget>("tabview", this);
    outer->addWidget(tabview);

    // General
    generaltabitem = make<QWidget>("generaltabitem");
    auto *generalPage = new QVBoxLayout(generaltabitem);
    m_generalForm = new QFormLayout;
    m_generalForm->setHorizontalSpacing(8);
    m_generalForm->setVerticalSpacing(8);
    m_generalForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    generalPage->addLayout(m_generalForm);
    generalPage->addStretch();
    QFormLayout *g = m_generalForm;
    connectionnamefield = make<QLineEdit>("connectionnamefield");
    connectionnamefield->setMinimumWidth(300);
    g->addRow(title("connectionnamelabel", "connectionname"), connectionnamefield);
    // The label is kept in a member because PrepareShow hides it together with the menu.
    addToLabel = title("addToLabel", "addto");
    addToPopupbutton = make<QComboBox>("addToPopupbutton");
    addToPopupbutton->addItem(Localized("myconnections"));
    g->addRow(addToLabel, addToPopupbutton);
    if (oracle) {
        connectiontype = make<QComboBox>("connectiontype");
        g->addRow(title("connectiontypelabel", "connectiontype"), connectiontype);
    }
    if (sqlite) {
        sqlitetypematrix = make<QWidget>("sqlitetypematrix");
        sqlitetypes = new QButtonGroup(sqlitetypematrix);
        auto *kinds = new QVBoxLayout(sqlitetypematrix);
        kinds->setContentsMargins(0, 0, 0, 0);
        const char *rows[] = {"existingdatabasefile", "newdatabasefile", "memorydatabase"};
        // The button ids are the kinds that SQLiteTypeChanged reads back: 0 for an existing file,
        // 1 for a new file and 2 for a memory database.
        for (int r = 0; r < 3; ++r) {
            auto *radio = new QRadioButton(Localized(rows[r]), sqlitetypematrix);
            sqlitetypes->addButton(radio, r);
            kinds->addWidget(radio);
        }
        sqlitetypes->button(0)->setChecked(true);
        g->addRow(title("sqlitetypelabel", "type"), sqlitetypematrix);
        databasefilenamefield = make<QLineEdit>("databasefilenamefield");
        selectdbfilenamebutton = make<QPushButton>("selectdbfilenamebutton");
        selectdbfilenamebutton->setText(QStringLiteral("…"));
        g->addRow(title("databasefilelabel", "databasefile"),
                  rowOf("databasefilerow", {databasefilenamefield, selectdbfilenamebutton}, true));
    } else {
        hostfield = make<QLineEdit>("hostfield");
        g->addRow(title("hostlabel", "host"), hostfield);
        portfield = make<QLineEdit>("portfield");
        g->addRow(title("portlabel", "port"), portfield);
    }
    if (oracle) {
        // For Oracle this field holds the service name or SID. PostgreSQL and SQL Server use the
        // same member for the initial database, and MySQL, MariaDB and SQLite do not create it.
        defaultdatabasefield = make<QLineEdit>("defaultdatabasefield");
        netservicenamecombobox = make<QComboBox>("netservicenamecombobox");
        netservicenamecombobox->setEditable(true);
        // Typed text stays in the edit line when Enter is pressed and is not added to the list.
        netservicenamecombobox->setInsertPolicy(QComboBox::NoInsert);
        // The label has no text yet because it depends on the connection type;
        // setUpConstraintsForGeneralTab_oracle sets it.
        servicenamelabel = make<QLabel>("servicenamelabel");
        g->addRow(servicenamelabel,
                  rowOf("servicenamerow", {defaultdatabasefield, netservicenamecombobox}, true));
        radioServiceName = make<QRadioButton>("radioServiceName");
        radioServiceName->setText(Localized("servicename"));
        radioSID = make<QRadioButton>("radioSID");
        radioSID->setText(QStringLiteral("SID"));
        oracleRadioButton = rowOf("oracleRadioButton", {radioServiceName, radioSID});
        g->addRow(QString(), oracleRadioButton);
        rolepopupbutton = make<QComboBox>("rolepopupbutton");
        // The numbers beside the texts are what is saved as the role, so the entries can be
        // translated or moved without changing saved settings.
        rolepopupbutton->addItem(Localized("default"), 0);
        rolepopupbutton->addItem(QStringLiteral("SYSDBA"), 1);
        rolepopupbutton->addItem(QStringLiteral("SYSOPER"), 2);
        osauthbutton = checkBox("osauthbutton", Localized("osauthentication"));
        g->addRow(title("rolelabel", "role"), rowOf("rolerow", {rolepopupbutton, osauthbutton}));
    }
    if (pg || mssql) {
        defaultdatabasefield = make<QLineEdit>("defaultdatabasefield");
        g->addRow(title(pg ? "defaultDatabsaeTitle" : "initialDatabaseTitle", "initialdatabase"),
                  defaultdatabasefield);
    }
    if (mssql) {
        authenticationtype = make<QComboBox>("authenticationtype");
        // AuthenticationTypeChanged reads these numbers: 0 hides the domain row and 1 shows it.
        authenticationtype->addItem(Localized("sqlserverauthentication"), 0);
        authenticationtype->addItem(Localized("windowsauthentication"), 1);
        g->addRow(title("authenticationtypelabel", "authentication"), authenticationtype);
        domainfield = make<QLineEdit>("domainfield");
        g->addRow(title("domainTitle", "domain"), domainfield);
    }
    usernamefield = make<QLineEdit>("usernamefield");
    g->addRow(title("usernamelabel", "username"), usernamefield);
    // The box starts without a caption. PrepareShow sets the caption and the tick for all three
    // synchronise boxes together.
    if (!sqlite) {
        saveUserNameButton = checkBox("saveUserNameButton", QString());
        g->addRow(QString(), saveUserNameButton);
    }
    passwordfield = secureField("passwordfield");
    g->addRow(title("passwordlabel", "password"), passwordfield);
    savepasswordbutton = checkBox("savepasswordbutton", Localized("savepassword"));
    g->addRow(QString(), savepasswordbutton);
    // Oracle gets this popup too, although its layout hides the row.
    if (mysql || oracle) {
        encodepopupbutton = make<QComboBox>("encodepopupbutton");
        g->addRow(title("encodinglabel", "encoding"), encodepopupbutton);
    }
    if (mysql) {
        usecompressionbutton = checkBox("usecompressionbutton", Localized("usecompression"));
        g->addRow(QString(), usecompressionbutton);
    }
    pwdNotSaveToCloud = make<QLabel>("pwdNotSaveToCloud");
    generalPage->addWidget(pwdNotSaveToCloud);
    tabview->addTab(generaltabitem, Localized("general"));

    // Advanced
    advancedtabitem = make<QWidget>("advancedtabitem");
    auto *a = new QFormLayout(advancedtabitem);
    savepathfield = make<QLineEdit>("savepathfield");
    selectpathbutton = make<QPushButton>("selectpathbutton");
    selectpathbutton->setText(QStringLiteral("…"));
    a->addRow(title("savepathlabel", "savepath"),
              rowOf("savepathrow", {savepathfield, selectpathbutton}, true));
    if (!sqlite) {
        usetimeoutbutton = checkBox("usetimeoutbutton", Localized("keepaliveinterval"));
        timeoutfield = make<QLineEdit>("timeoutfield");
        // The validator keeps the field to whole numbers up to 86400 and is owned by the field.
        timeoutfield->setValidator(new QIntValidator(0, 86400, timeoutfield));
        a->addRow(usetimeoutbutton, timeoutfield);
    }
    m_advancedForm = a;
    autoconnectbutton = checkBox("autoconnectbutton", Localized("autoconnect"));
    a->addRow(QString(), autoconnectbutton);
    // The row number just below the auto-connect box is taken now, before more rows are appended.
    // With it the SQLite encryption rows can go in at this point later, above the advanced
    // database settings.
    const int belowAutoConnect = a->rowCount();
    useadvsettingbutton = checkBox("useadvsettingbutton", Localized("useadvancedsettings"));
    a->addRow(QString(), useadvsettingbutton);
    // Has to run before buildSQLiteEncryptionRows, which takes the password row out of this form
    // and puts it back higher up.
    buildAdvancedDatabasesPanel(a);
    if (sqlite)
        buildSQLiteEncryptionRows(belowAutoConnect);
    if (mysql) {
        usesocketfilebutton = checkBox("usesocketfilebutton", Localized("usesocketfile"));
        socketfilefield = make<QLineEdit>("socketfilefield");
        a->addRow(usesocketfilebutton, socketfilefield);
    }
    tabview->addTab(advancedtabitem, Localized("advanced"));

    if (!sqlite) {
        // SSL
        ssltabitem = make<QWidget>("ssltabitem");
        auto *s = new QFormLayout(ssltabitem);
        usesslbutton = checkBox("usesslbutton", Localized("usessl"));
        s->addRow(usesslbutton);
        popSSLMode = make<QComboBox>("popSSLMode");
        popSSLMode->addItems(
            {QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")});
        s->addRow(title("sslmodelabel", "sslmode"), popSSLMode);
        chkSSLUseAuth = checkBox("chkSSLUseAuth", Localized("useauthentication"));
        s->addRow(chkSSLUseAuth);
        txtSSLKeyFile = make<QLineEdit>("txtSSLKeyFile");
        txtSSLCertFile = make<QLineEdit>("txtSSLCertFile");
        txtSSLCACertFile = make<QLineEdit>("txtSSLCACertFile");
        txtSSLCertRevListFile = make<QLineEdit>("txtSSLCertRevListFile");
        // One entry for each file field, with the names of its label, button and row. The order is
        // a contract with ChooseSSLFile, which turns the button's tag back into a field.
        const struct
        {
            QLineEdit *field;
            const char *label, *key, *button, *row;
        } sslFiles[] = {
            {txtSSLKeyFile, "sslkeylabel", "clientkey", "chooseSSLKeyFileButton", "sslkeyrow"},
            {txtSSLCertFile, "sslcertlabel", "clientcertificate", "chooseSSLCertFileButton", "sslcertrow"},
            {txtSSLCACertFile, "sslcalabel", "cacertificate", "chooseSSLCACertFileButton", "sslcarow"},
            {txtSSLCertRevListFile, "sslcrllabel", "certificaterevocationlist",
             "chooseSSLCertRevListFileButton", "sslcrlrow"},
        };
        for (int i = 0; i < 4; ++i) {
            QPushButton *choose = make<QPushButton>(sslFiles[i].button);
            choose->setText(QStringLiteral("…"));
            // Tags run from 1 to 4. A button without the property would read as 0, which
            // ChooseSSLFile ignores.
            choose->setProperty("tag", i + 1);
            chooseSSLFileButtons[i] = choose;
            s->addRow(title(sslFiles[i].label, sslFiles[i].key),
                      rowOf(sslFiles[i].row, {sslFiles[i].field, choose}, true));
        }
        txtSSLCipher = make<QLineEdit>("txtSSLCipher");
        s->addRow(title("sslcipherlabel", "cipher"), txtSSLCipher);

        // SSH
        sshtabitem = make<QWidget>("sshtabitem");
        auto *sshPage = new QVBoxLayout(sshtabitem);
        usetunnelbutton = checkBox("usetunnelbutton", Localized("usesshtunnel"));
        sshPage->addWidget(usetunnelbutton);
        sshBox = make<QWidget>("sshBox");
        m_sshForm = new QFormLayout(sshBox);
        m_sshForm->setContentsMargins(25, 8, 25, 8);
        txtSSHHost = make<QLineEdit>("txtSSHHost");
        m_sshForm->addRow(title("sshhostlabel", "hostnameorip"), txtSSHHost);
        txtSSHPort = make<QLineEdit>("txtSSHPort");
        m_sshForm->addRow(title("sshportlabel", "port"), txtSSHPort);
        txtSSHUsername = make<QLineEdit>("txtSSHUsername");
        m_sshForm->addRow(title("sshusernamelabel", "username"), txtSSHUsername);
        sshSaveUsernameButton = checkBox("sshSaveUsernameButton", QString());
        m_sshForm->addRow(QString(), sshSaveUsernameButton);
        popSSHAuthMethod = make<QComboBox>("popSSHAuthMethod");
        // The stored numbers are the authentication methods themselves: 0 for a password, 1 for a
        // key file and 2 for the system's key. Loading and saving go by them, so they must stay
        // the same if entries are reordered.
        popSSHAuthMethod->addItem(Localized("password"), 0);
        popSSHAuthMethod->addItem(Localized("publickey"), 1);
        popSSHAuthMethod->addItem(Localized("publickeyofsystem"), 2);
        m_sshForm->addRow(title("sshmethodlabel", "authenticationmethod"), popSSHAuthMethod);
        // This field and the passphrase field below both exist from the start, and
        // setUpConstraintsForSSHTab shows one of the two rows at a time. What was typed in the
        // hidden one is kept when the method changes.
        _txtSSHPassword = secureField("_txtSSHPassword");
        m_sshForm->addRow(title("sshpasswordlabel", "password"), _txtSSHPassword);
        chkSaveSSHPassword = checkBox("chkSaveSSHPassword", Localized("savepassword"));
        m_sshForm->addRow(QString(), chkSaveSSHPassword);
        txtSSHPrivateKey = make<QLineEdit>("txtSSHPrivateKey");
        chooseSSHPrivateKeyButton = make<QPushButton>("chooseSSHPrivateKeyButton");
        chooseSSHPrivateKeyButton->setText(QStringLiteral("…"));
        m_sshForm->addRow(title("sshkeylabel", "privatekey"),
                          rowOf("sshkeyrow", {txtSSHPrivateKey, chooseSSHPrivateKeyButton}, true));
        _txtSSHPassphrase = secureField("_txtSSHPassphrase");
        m_sshForm->addRow(title("sshpassphraselabel", "passphrase"), _txtSSHPassphrase);
        chkSaveSSHPassphrase = checkBox("chkSaveSSHPassphrase", Localized("savepassphrase"));
        m_sshForm->addRow(QString(), chkSaveSSHPassphrase);
        chkSSHCompression = checkBox("chkSSHCompression", Localized("usecompression"));
        m_sshForm->addRow(QString(), chkSSHCompression);
        sshPage->addWidget(sshBox);
        sshPage->addStretch();
        // The SSH page is built after the SSL page but comes before it in the tab bar, because the
        // order of these two calls decides.
        tabview->addTab(sshtabitem, QStringLiteral("SSH"));
        tabview->addTab(ssltabitem, QStringLiteral("SSL"));
    }

    // HTTP
    httptabitem = make<QWidget>("httptabitem");
    auto *httpPage = new QVBoxLayout(httptabitem);
    usehttptunnelbutton = checkBox("usehttptunnelbutton", Localized("usehttptunnel"));
    httpPage->addWidget(usehttptunnelbutton);
    auto *urlForm = new QFormLayout;
    txtHTTPTunnelUrl = make<QLineEdit>("txtHTTPTunnelUrl");
    urlForm->addRow(title("httpurllabel", "tunnelurl"), txtHTTPTunnelUrl);
    httpPage->addLayout(urlForm);
    chkHTTPUseAuth = checkBox("chkHTTPUseAuth", Localized("useauthentication"));
    httpPage->addWidget(chkHTTPUseAuth);
    httpBox = make<QWidget>("httpBox");
    auto *h = new QFormLayout(httpBox);
    txtHTTPAuthUser = make<QLineEdit>("txtHTTPAuthUser");
    h->addRow(title("httpuserlabel", "username"), txtHTTPAuthUser);
    httpSaveUsernameButton = checkBox("httpSaveUsernameButton", QString());
    h->addRow(QString(), httpSaveUsernameButton);
    _txtHTTPAuthPassword = secureField("_txtHTTPAuthPassword");
    h->addRow(title("httppasswordlabel", "password"), _txtHTTPAuthPassword);
    chkHTTPAuthSavePassword = checkBox("chkHTTPAuthSavePassword", Localized("savepassword"));
    h->addRow(QString(), chkHTTPAuthSavePassword);
    httpPage->addWidget(httpBox);
    chkHTTPEncodeBase64 = checkBox("chkHTTPEncodeBase64", Localized("encodebase64"));
    httpPage->addWidget(chkHTTPEncodeBase64);
    httpPage->addStretch();
    httpSaveTunnelScriptButton = make<QPushButton>("httpSaveTunnelScriptButton");
    httpSaveTunnelScriptButton->setText(Localized("savetunnelscript"));
    httpPage->addWidget(httpSaveTunnelScriptButton, 0, Qt::AlignRight);
    tabview->addTab(httptabitem, QStringLiteral("HTTP"));

    // Buttons
    auto *buttons = new QHBoxLayout;
    testconnectionbutton = make<QPushButton>("testconnectionbutton");
    testconnectionbutton->setText(Localized("testconnection"));
    buttons->addWidget(testconnectionbutton);
    buttons->addStretch();
    closebutton = make<QPushButton>("closebutton");
    closebutton->setText(Localized("cancel"));
    savebutton = make<QPushButton>("savebutton");
    savebutton->setText(Localized("ok"));
    // Makes Enter press this button when no other button takes the key.
    savebutton->setDefault(true);
    buttons->addWidget(closebutton);
    buttons->addWidget(savebutton);
    outer->addLayout(buttons);

    // Actions
    for (QCheckBox *use : {usesslbutton, usetunnelbutton, usehttptunnelbutton})
        if (use)
            connect(use, &QCheckBox::clicked, this, [this, use] { StateOfUseButtonChanged(use); });
    if (usesocketfilebutton)
        connect(usesocketfilebutton, &QCheckBox::clicked, this,
                [this] { UseSocketFileButton(usesocketfilebutton); });
    if (chkSSLUseAuth)
        connect(chkSSLUseAuth, &QCheckBox::clicked, this, &Connection::SSLUseAuthButtonChanged);
    connect(chkHTTPUseAuth, &QCheckBox::clicked, this, &Connection::HTTPUseAuthButtonChanged);
    if (osauthbutton)
        connect(osauthbutton, &QCheckBox::clicked, this, &Connection::OSAuthenticationChanged);
    // Like clicked, activated is sent for the user's choice and not when code selects an entry.
    if (authenticationtype)
        connect(authenticationtype, &QComboBox::activated, this, &Connection::AuthenticationTypeChanged);
    if (popSSHAuthMethod)
        connect(popSSHAuthMethod, &QComboBox::activated, this, &Connection::SSHAuthMethod);
    connect(testconnectionbutton, &QPushButton::clicked, this, &Connection::TestConnectionButton);
    connect(savebutton, &QPushButton::clicked, this, &Connection::SaveButton);
    connect(closebutton, &QPushButton::clicked, this, &Connection::CloseButton);
    connect(selectpathbutton, &QPushButton::clicked, this, &Connection::SelectButton);
    if (chooseSSHPrivateKeyButton)
        connect(chooseSSHPrivateKeyButton, &QPushButton::clicked, this, &Connection::ChooseSSHPrivateKey);
    // The entries are null for SQLite, which has no SSL page. The button is captured by value
    // because the loop variable is gone when the click arrives.
    for (QPushButton *choose : chooseSSLFileButtons)
        if (choose)
            connect(choose, &QPushButton::clicked, this,
                    [this, choose] { ChooseSSLFile(choose->property("tag").toInt()); });
}

void Connection::awakeFromNib()
{
    if (connectiontype) {
        // The menu is filled by position: 0 is basic and 1 is TNS. PrepareShow and
        // _SaveSettingsToConnection depend on this order, since the entries carry no number of
        // their own.
        connectiontype->clear();
        connectiontype->addItem(Localized("basic"));
        connectiontype->addItem(QStringLiteral("TNS"));
        connectiontype->setCurrentIndex(0);
        connect(connectiontype, &QComboBox::activated, this, &Connection::ConnectionTypeChanged);
    }
    if (sqlitetypes)
        connect(sqlitetypes, &QButtonGroup::idClicked, this, &Connection::SQLiteTypeChanged);
    _refreshAddToMenu();
    connect(addToPopupbutton, &QComboBox::activated, this, &Connection::addToPopupBtnAction);
    advdatabases.reset();
    advdatabasenames.clear();
    advdatabaseaccounts.clear();
    // PrepareShow reads this flag for the save path, the old name and the save password box. For a
    // copy it therefore has to be set after construction and before PrepareShow.
    isAfterDuplicateServer = false;
    // While the dialog is open the cloud centre's alerts come to its window.
    QCXCenter::defaultCenter()->setErrorPopingHandler(this);
}

// Chooses the rows for the server type in their opening state. PrepareShow runs it before loading
// values, and the server has to be set by then, because the cloud rows depend on it. Later steps
// adjust the layout once the saved SSH method or Oracle mode is known.
void Connection::windowDidLoad()
{
    // Any entry but the first counts as a key, so the system's key is laid out like a key file.
    const bool publicKey = popSSHAuthMethod && popSSHAuthMethod->currentIndex() != 0;
    switch (m_serverType) {
    case DialogServerType::MySQL:
    case DialogServerType::MariaDB:
        setUpConstraintsForGeneralTab_mysql();
        setUpConstraintsForSSHTab(publicKey);
        setUpConstraintsForHTTPTab();
        break;
    case DialogServerType::PostgreSQL:
        setUpConstraintsForGeneralTab_pgsql();
        setUpConstraintsForSSHTab(publicKey);
        setUpConstraintsForHTTPTab();
        break;
    // Oracle and SQL Server skip the HTTP setup because PrepareShow takes that tab away from them.
    case DialogServerType::Oracle:
        setUpConstraintsForGeneralTab_oracle(0);
        setUpConstraintsForSSHTab(publicKey);
        break;
    case DialogServerType::SQLServer:
        setUpConstraintsForGeneralTab_mssql(0);
        setUpConstraintsForSSHTab(publicKey);
        break;
    case DialogServerType::SQLite:
        setUpConstraintsForGeneralTab_sqlite(true);
        setUpConstraintsForHTTPTab();
        break;
    default:
        break;
    }
}

// Loads the saved settings into the form, and does nothing without a server that has an
// SQLConnection. The order matters: rows first, then the synchronise boxes, which decide which
// user names are shown, then the other values, and last the enabled state that follows from them.
void Connection::PrepareShow()
{
    SQLConnection *connection = sqlConnection();
    if (!server || !connection)
        return;
    windowDidLoad();
    DBSocketAddress *address = connection->address();
    QCXCenter *center = QCXCenter::defaultCenter();
    const bool signedIn = center && center->isLogin();

    // 1: these servers take their databases' accounts from the connection itself.
    if (m_serverType == DialogServerType::MySQL || m_serverType == DialogServerType::MariaDB ||
        m_serverType == DialogServerType::PostgreSQL)
        for (QWidget *w : std::initializer_list<QWidget *>{advdbusernamelabel, txtAdvDbUsername,
                                                           advdbpasswordlabel, _txtAdvDbPassword})
            hideControl(w, true);

    // 2
    const std::pair<QCheckBox *, bool> syncBoxes[] = {{saveUserNameButton, server->useCloudUsername},
                                                      {httpSaveUsernameButton, server->useCloudHTTPUsername},
                                                      {sshSaveUsernameButton, server->useCloudSSHUsername}};
    // Setting the tick here does not send clicked, so no user name is swapped yet. The name fields
    // are filled further down from these ticks.
    for (const auto &[box, on] : syncBoxes)
        if (box) {
            box->setText(Localized("syncusername"));
            box->setChecked(on);
        }
    // A unique connection keeps a second PrepareShow on the same dialog from connecting the slot
    // again, which would run it twice for one click.
    if (saveUserNameButton)
        connect(saveUserNameButton, &QCheckBox::clicked, this, &Connection::didClickSaveUsernameButton,
                Qt::UniqueConnection);
    if (sshSaveUsernameButton)
        connect(sshSaveUsernameButton, &QCheckBox::clicked, this, &Connection::didClickSaveSSHUsernameButton,
                Qt::UniqueConnection);
    if (httpSaveUsernameButton)
        connect(httpSaveUsernameButton, &QCheckBox::clicked, this,
                &Connection::didClickSaveHTTPUsernameButton, Qt::UniqueConnection);
    // 3-4: the add-to menu needs a signed-in cloud account.
    connectionnamefield->setText(server->name());
    // The menu is offered for a new server while signed in. In every other case the row is hidden,
    // and that hidden flag is what later layout changes go by.
    if (signedIn && newServer) {
        selectAddToItem();
    } else {
        hideControl(addToPopupbutton, true);
        hideControl(addToLabel, true);
        m_generalForm->setRowVisible(addToPopupbutton, false);
    }
    // 5
    setText(hostfield, address->host().isNull() ? QString("") : address->host());
    // An Oracle connection kept by net service name has no port; switching it to basic offers the
    // listener's port rather than 0, which no listener answers on.
    const uint port = address->port().toUInt();
    // A saved port that is empty or not a number reads as 0. MySQL then shows "0", while Oracle
    // shows the listener's port.
    const bool oracleWithoutPort = port == 0 && m_serverType == DialogServerType::Oracle;
    setText(portfield, QString::number(oracleWithoutPort ? uint(kOracleListenerPort) : port));
    // 6: opening never changes the connection; only saving does.
    if (usesocketfilebutton && socketfilefield) {
        const QString host = address->host();
        // A socket file works on the local machine, so the box is ticked only if the host is empty
        // or "localhost" and the connection already uses a socket. With any other host the box is
        // off and the path empty. A ticked box without a saved path shows the default one.
        if ((host.isEmpty() || host == QLatin1String("localhost")) && connection->usesSocketFile()) {
            const QString path = connection->socketPath();
            socketfilefield->setText(path.isEmpty() ? QStringLiteral("/tmp/mysql.sock") : path);
            usesocketfilebutton->setChecked(true);
        } else {
            socketfilefield->clear();
            usesocketfilebutton->setChecked(false);
        }
    }
    // 7
    if (m_serverType == DialogServerType::Oracle) {
        // Any mode but 0 means TNS. The service name goes into the control that mode shows, and
        // ConnectionTypeChanged is called by hand because selecting an entry in code does not send
        // activated.
        connectiontype->setCurrentIndex(connection->mode() != 0 ? 1 : 0);
        if (connection->mode() != 0)
            netservicenamecombobox->setEditText(address->serviceName());
        else
            defaultdatabasefield->setText(address->serviceName());
        ConnectionTypeChanged();
        // Any saved instance type other than SERVICE_NAME selects SID, so one of the two buttons
        // is always on.
        const bool serviceName = address->instanceType() == QLatin1String("SERVICE_NAME");
        radioServiceName->setChecked(serviceName);
        radioSID->setChecked(!serviceName);
        selectTag(rolepopupbutton, address->authRole());
        osauthbutton->setChecked(address->useOSAuth());
        OSAuthenticationChanged();
    } else if (defaultdatabasefield) {
        defaultdatabasefield->setText(address->db());
    }
    // 8
    if (usetimeoutbutton) {
        // A value below 1 means the interval is off: the box is unticked and the field empty and
        // disabled. A saved 30 ticks the box and shows "30". Saving turns the unticked box back
        // into 0.
        const int64_t timeout = connection->timeoutValue();
        usetimeoutbutton->setChecked(timeout >= 1);
        timeoutfield->setText(timeout >= 1 ? QString::number(timeout) : QString());
        timeoutfield->setEnabled(timeout >= 1);
        connect(usetimeoutbutton, &QCheckBox::clicked, this, &Connection::UseTimeoutButton,
                Qt::UniqueConnection);
    }
    // 9
    const bool cloudName = saveUserNameButton && saveUserNameButton->isChecked();
    // The tick was set from the server in step 2, so that step has to come before this one.
    const QString login = cloudName ? address->cloudLogin() : address->login();
    usernamefield->setText(login.isNull() ? QString("") : login);
    passwordfield->setText(address->password());
    // 10
    savepathfield->setText(isAfterDuplicateServer ? QString("") : server->savepath());
    // 11: the connection's flags are taken from the saved settings when it connects.
    setOn(usesslbutton, server->options.useSSL);
    setOn(usetunnelbutton, server->usetunnel);
    // 12
    if (server->options.sshParam && txtSSHHost) {
        const SSHParam &ssh = *server->options.sshParam;
        txtSSHHost->setText(ssh.host);
        txtSSHPort->setText(QString::number(ssh.port));
        // The box counts only while it is shown. For a connection that is not synchronised its row
        // is hidden, and the local login is used whatever the tick says.
        const bool cloudSSH =
            sshSaveUsernameButton && !sshSaveUsernameButton->isHidden() && sshSaveUsernameButton->isChecked();
        txtSSHUsername->setText(cloudSSH ? server->cloudSSHUsername : ssh.login);
        // Methods 0 and 1 are kept and anything higher becomes 2, the highest number the menu
        // holds.
        const int method = ssh.authmethod <= 1 ? static_cast<int>(ssh.authmethod) : 2;
        selectTag(popSSHAuthMethod, method);
        // Comes after the selection because the layout is read from it. windowDidLoad laid the
        // page out before the saved method was known.
        setUpConstraintsForSSHTab(popSSHAuthMethod->currentIndex() != 0);
        // The settings keep one secret for both methods, so it goes into the field that belongs to
        // the saved method. Method 2 has none, and neither field is filled.
        if (method == 0) {
            _txtSSHPassword->setText(ssh.password);
            chkSaveSSHPassword->setChecked(ssh.savepwd);
        } else if (method == 1) {
            _txtSSHPassphrase->setText(ssh.password);
            chkSaveSSHPassphrase->setChecked(ssh.savepwd);
            txtSSHPrivateKey->setText(ssh.pkeypath);
        }
        chkSSHCompression->setChecked(ssh.usecompression);
    }
    // 13
    const HTTPParam &http = server->options.httpParam;
    usehttptunnelbutton->setChecked(server->options.useHTTPTunnel);
    txtHTTPTunnelUrl->setText(http.url);
    chkHTTPUseAuth->setChecked(http.useauth);
    // The same rule as for SSH: a hidden box does not count, and the local name is shown.
    const bool cloudHTTP =
        httpSaveUsernameButton && !httpSaveUsernameButton->isHidden() && httpSaveUsernameButton->isChecked();
    txtHTTPAuthUser->setText(cloudHTTP ? server->cloudHTTPUsername : http.login);
    _txtHTTPAuthPassword->setText(http.password);
    chkHTTPAuthSavePassword->setChecked(http.savepwd);
    chkHTTPEncodeBase64->setChecked(http.encodeBase64);
    // 14
    setOn(usecompressionbutton, server->options.useCompression);
    // A duplicate keeps its source's choice: ticked over a password that was never saved, the copy
    // would save an empty one and log on with it instead of asking.
    savepasswordbutton->setChecked(newServer && !isAfterDuplicateServer ? true : server->savepassword);
    autoconnectbutton->setChecked(server->autoconnect);
    // 15
    if (encoding.isNull())
        encoding = QString::number(connection->encoding());
    if (encodepopupbutton &&
        (m_serverType == DialogServerType::MySQL || m_serverType == DialogServerType::MariaDB) &&
        !connection->usesMySQLCharset()) {
        // The automatic entry goes in after the list is filled and moves every encoding down by
        // one. _SaveSettingsToConnection subtracts that one again, so both places must change
        // together.
        Preferences::getAllEncodings(encodepopupbutton, encoding);
        encodepopupbutton->insertItem(0, Localized("auto"));
    }
    // 16
    oldconnectionname = isAfterDuplicateServer ? QString("") : server->name();
    oldprojectuuid = server->qcxProjectUUID();
    // 17
    useadvsettingbutton->setChecked(server->useadvsetting);
    // The dialog works on its own name list and account map, so edits made here do not reach the
    // server's data by themselves.
    for (const QString &name : std::as_const(server->advdatabasenames))
        advdatabasenames.append(name);
    advdatabaseaccounts = server->advdatabaseaccounts.toMap();
    // 18-19
    enable(socketfilefield, isOn(usesocketfilebutton));
    // These controls are only switched off here; with the advanced settings on, they are left as
    // they are.
    if (!useadvsettingbutton->isChecked())
        for (QWidget *w :
             std::initializer_list<QWidget *>{selectallbutton, deselectallbutton, adddbbutton, removedbbutton,
                                              txtAdvDbUsername, _txtAdvDbPassword})
            enable(w, false);
    DrawAdvDatabaseTableView();
    // The ticks above sent no signal, so the dependent fields are brought into line here. The
    // order also settles conflicts: if SSL and the HTTP tunnel were both saved as on, the SSL step
    // unticks the tunnel before its own turn comes.
    for (QCheckBox *use : {usesslbutton, usetunnelbutton, usehttptunnelbutton, usesocketfilebutton})
        StateOfUseButtonChanged(use);
    // Runs after the loop because it also reads whether the box is enabled, which the loop has
    // just decided.
    SSLUseAuthButtonChanged();
    HTTPUseAuthButtonChanged();
    // 20
    if (m_serverType == DialogServerType::Oracle || m_serverType == DialogServerType::SQLServer) {
        // The page is looked up by widget, so a second run finds nothing and removes nothing.
        // Removing a tab does not delete its page, and pointers to the HTTP controls stay valid.
        const int index = tabview->indexOf(httptabitem);
        if (index >= 0)
            tabview->removeTab(index);
    }
    // 21: the SSH library has no compression switch and no key of the system's own.
    if (!TunnelProxy::iHateNewSSH.load() && popSSHAuthMethod) {
        hideControl(chkSSHCompression, true);
        m_sshForm->setRowVisible(chkSSHCompression, false);
        // The entry is found by its number. Methods 0 and 1 keep their places after it is removed.
        const int index = popSSHAuthMethod->findData(2);
        if (index >= 0)
            popSSHAuthMethod->removeItem(index);
    }
    // 22
    pwdNotSaveToCloud->setHidden(!signedIn);
    if (signedIn)
        pwdNotSaveToCloud->setText(QStringLiteral("* %1").arg(Localized("savepasswordwarning2")));
}

// Enables what depends on one of the four boxes, then unticks the boxes that cannot be on together
// with it. It works from the current tick, so it suits both a click and a change made in code. A
// null or unknown box does nothing.
void Connection::StateOfUseButtonChanged(QCheckBox *sender)
{
    if (!sender)
        return;
    const bool on = sender->isChecked();
    if (sender == usesslbutton) {
        enable(popSSLMode, on);
        enable(chkSSLUseAuth, on);
        // The certificate fields depend on this box and on the authentication box. They are worked
        // out after that box has been enabled or disabled, since its enabled state is part of the
        // test.
        SSLUseAuthButtonChanged();
    } else if (sender == usetunnelbutton) {
        for (QWidget *w : std::initializer_list<QWidget *>{
                 txtSSHHost, txtSSHPort, chkSSHCompression, txtSSHUsername, sshSaveUsernameButton,
                 popSSHAuthMethod, _txtSSHPassword, chkSaveSSHPassword, txtSSHPrivateKey,
                 chooseSSHPrivateKeyButton, _txtSSHPassphrase, chkSaveSSHPassphrase})
            enable(w, on);
    } else if (sender == usehttptunnelbutton) {
        enable(txtHTTPTunnelUrl, on);
        enable(chkHTTPUseAuth, on);
        enable(chkHTTPEncodeBase64, on);
        HTTPUseAuthButtonChanged();
    } else if (sender == usesocketfilebutton) {
        enable(socketfilefield, on);
    } else {
        return;
    }
    // Switching a box off excludes nothing and does not bring back a box that was unticked
    // earlier.
    if (!on)
        return;
    // The HTTP tunnel carries neither SSL nor SSH.
    QList<QCheckBox *> excluded;
    // SSL and SSH each exclude the HTTP tunnel but not one another. With both on, ticking the
    // tunnel unticks both; ticking SSL while SSH is on changes nothing else.
    if (sender == usesslbutton || sender == usetunnelbutton)
        excluded = {usehttptunnelbutton};
    else if (sender == usehttptunnelbutton)
        excluded = {usesslbutton, usetunnelbutton};
    for (QCheckBox *other : excluded)
        if (isOn(other)) {
            other->setChecked(false);
            // The call is needed because setChecked does not send clicked, and without it the
            // other page's fields would stay enabled. It goes one level deep: the other box is now
            // off, so the call returns before the exclusions.
            StateOfUseButtonChanged(other);
        }
}

void Connection::UseSocketFileButton(QCheckBox *sender)
{
    if (!sender || sender != usesocketfilebutton)
        return;
    // The host must be exactly "localhost", and an empty host is refused too. The tick is taken
    // back before anything is enabled, so the path field stays as it was.
    if (sender->isChecked() && (!hostfield || hostfield->text() != QLatin1String("localhost"))) {
        showSheet(QStringLiteral("error"), QStringLiteral("hostnamemustbelocalhost"));
        sender->setChecked(false);
        return;
    }
    enable(socketfilefield, sender->isChecked());
    if (sender->isChecked() && socketfilefield)
        socketfilefield->selectAll();
    StateOfUseButtonChanged(sender);
}

void Connection::SSLUseAuthButtonChanged()
{
    // The tick counts only while the box is enabled. When SSL is switched off, the files are
    // disabled even though the authentication box keeps its tick, and they return when SSL is
    // switched on again.
    const bool on = chkSSLUseAuth && chkSSLUseAuth->isEnabled() && chkSSLUseAuth->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{txtSSLKeyFile, txtSSLCertFile, txtSSLCACertFile,
                                                       txtSSLCipher, txtSSLCertRevListFile})
        enable(w, on);
    for (QPushButton *choose : chooseSSLFileButtons)
        enable(choose, on);
}

void Connection::HTTPUseAuthButtonChanged()
{
    // Follows the same rule as the SSL page: the user name and password need both the tunnel and
    // its authentication box. StateOfUseButtonChanged therefore sets the box's enabled state
    // before calling this.
    const bool on = chkHTTPUseAuth && chkHTTPUseAuth->isEnabled() && chkHTTPUseAuth->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{txtHTTPAuthUser, _txtHTTPAuthPassword,
                                                       chkHTTPAuthSavePassword, httpSaveUsernameButton})
        enable(w, on);
}

void Connection::UseTimeoutButton()
{
    enable(timeoutfield, isOn(usetimeoutbutton));
}

// With operating system authentication on, the login fields are disabled but keep their text, so
// unticking the box brings the earlier entries back into use.
void Connection::OSAuthenticationChanged()
{
    const bool on = isOn(osauthbutton);
    enable(usernamefield, !on);
    enable(passwordfield, !on);
    enable(savepasswordbutton, !on);
}

void Connection::AuthenticationTypeChanged()
{
    if (authenticationtype)
        setUpConstraintsForGeneralTab_mssql(authenticationtype->currentData().toInt() != 0 ? 1 : 0);
}

// Only an existing file can be tested, so the test button follows kind 0. The same kind then picks
// the login rows of the general page and the encryption rows of the advanced page.
void Connection::SQLiteTypeChanged()
{
    if (!sqlitetypes)
        return;
    const int row = sqlitetypes->checkedId();
    enable(testconnectionbutton, row == 0);
    setUpConstraintsForGeneralTab_sqlite(row == 0);
    showSQLiteEncryptionRows(row);
}

// Inserts the encryption rows from row number at downwards. The password row is taken from below
// that point, so the number still holds afterwards.
void Connection::buildSQLiteEncryptionRows(int at)
{
    QFormLayout *a = m_advancedForm;
    // The file's password is the advanced tab's password field, moved up beside its confirmation.
    QFormLayout::TakeRowResult password = a->takeRow(_txtAdvDbPassword);
    // Taking a row out hands its layout items to the caller. They are deleted here, while the
    // label and the field live on and are inserted again below.
    delete password.labelItem;
    delete password.fieldItem;
    encryptedbutton = checkBox("encryptedbutton", Localized("encrypted"));
    confirmpasswordlabel = make<QLabel>("confirmpasswordlabel");
    confirmpasswordlabel->setText(Localized("confirmpassword"));
    confirmpasswordfield = secureField("confirmpasswordfield");
    advdbsavepasswordbutton = checkBox("advdbsavepasswordbutton", Localized("savepassword"));
    horizontalseparateline = make<QFrame>("horizontalseparateline");
    horizontalseparateline->setFrameShape(QFrame::HLine);
    attacheddatabaselabel = title("attacheddatabaselabel", "attacheddatabase");
    a->insertRow(at++, QString(), encryptedbutton);
    a->insertRow(at++, advdbpasswordlabel, _txtAdvDbPassword);
    a->insertRow(at++, confirmpasswordlabel, confirmpasswordfield);
    a->insertRow(at++, QString(), advdbsavepasswordbutton);
    a->insertRow(at++, horizontalseparateline);
    a->insertRow(at, attacheddatabaselabel);
    // Starts as kind 0, which matches the radio button that buildNib checks first.
    showSQLiteEncryptionRows(0);
}

void Connection::showSQLiteEncryptionRows(int kind)
{
    // A hidden row takes no room: the rows below close up on the last one shown, which is the
    // confirmation (kind 1), the password (kind 0) or the auto-connect box (the other kinds).
    const std::pair<QWidget *, bool> rows[] = {{encryptedbutton, kind <= 1},
                                               {_txtAdvDbPassword, kind <= 1},
                                               {confirmpasswordfield, kind == 1},
                                               {advdbsavepasswordbutton, kind <= 1}};
    // Kind 0 shows three of these rows, kind 1 adds the confirmation for the new password, and
    // kind 2 shows none. The line and the heading below are not in the table and stay visible.
    for (const auto &[field, shown] : rows)
        if (field && m_advancedForm)
            m_advancedForm->setRowVisible(field, shown);
}

// Method 2 keeps the rows that were on show, because only 0 and 1 have a layout of their own. A
// missing menu gives -1 and changes nothing.
void Connection::SSHAuthMethod()
{
    const int tag = popSSHAuthMethod ? popSSHAuthMethod->currentData().toInt() : -1;
    if (tag == 0 || tag == 1)
        setUpConstraintsForSSHTab(tag);
}

void Connection::CloseButton()
{
    // The action has to be set before close, because closing leads to done, which reads it as the
    // result.
    setUserAction(0);
    close();
}

// The code passed in is ignored, as Qt picks it by how the dialog was closed and it does not tell
// what the user chose.
void Connection::done(int)
{
    // Every close (the close button, Escape, the title bar, the save path) ends the run with the
    // action the user ended it with.
    KRVModalWindowController::done(static_cast<int>(userAction()));
}

// Both arguments are localisation keys, and the first one also picks the icon: "error" gives the
// critical one, anything else the informative one. The sheet opens without waiting, so a caller
// that must stop after an error has to return by itself, as TestConnectionButton does.
void Connection::showSheet(const QString &messageKey, const QString &textKey)
{
    const QMessageBox::Icon icon =
        messageKey == QLatin1String("error") ? QMessageBox::Critical : QMessageBox::Information;
    auto *box = NewSheet(icon, Localized(messageKey), Localized(messageKey), Localized(textKey),
                         QMessageBox::NoButton, this);
    box->setObjectName(textKey);
    box->addButton(Localized("ok"), QMessageBox::AcceptRole);
    box->open();
}

// Unlike showSheet, the message and the button caption arrive as finished text. The title is still
// a key, and messageKey serves only as the object name of the box.
void Connection::showPanel(const QString &titleKey, const QString &messageKey, const QString &message,
                           const QString &button)
{
    auto *box =
        NewSheet(QMessageBox::Warning, Localized(titleKey), message, QString(), QMessageBox::NoButton, this);
    box->setObjectName(messageKey);
    box->addButton(button, QMessageBox::AcceptRole);
    box->open();
}
