#include "connection/ConnectionInfo.h"

#include "Common/ServerType.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "model/TAdmProject.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kLineSpacing = 22, kFirstLineBottom = 20, kLineHeight = 14;
constexpr int kLabelX = 17, kGeneralLabelWidth = 160, kOtherLabelWidth = 170;
constexpr int kGeneralValueX = 179, kOtherValueX = 189, kRightMargin = 17;
constexpr int kGeneralLines = 14;
const char kSecondPage[] = "2";

QString L(const char *key)
{
    return Localized(QString::fromLatin1(key));
}

QString yesNo(bool on)
{
    return L(on ? "yes" : "no");
}

QString sectionHeader(const QString &title)
{
    const QString stars(20, QLatin1Char('*'));
    return stars + QStringLiteral("\n*") + title + QLatin1Char('\n') + stars + QLatin1Char('\n');
}

QString line(const char *key, const QString &value)
{
    return L(key) + QStringLiteral(": ") + value + QLatin1Char('\n');
}

bool isNetworked(int type)
{
    return type == kServerTypeMySQL || type == kServerTypeMariaDB || type == kServerTypePostgreSQL ||
           type == kServerTypeSQLServer || type == kServerTypeOracle;
}

const DBSocketAddress &addressOf(const TAdmServer &server)
{
    static const DBSocketAddress empty;
    const auto connection = server.sqlConnection();
    return connection && connection->address() ? *connection->address() : empty;
}

QString serverVersion(const TAdmServer &server)
{
    const auto connection = server.sqlConnection();
    return server.Active() && connection ? connection->getServerInfo().toString() : L("notavailable");
}

} // namespace

ConnectionInfo *ConnectionInfo::GetInstanceByContext(const std::shared_ptr<SQLContext> &, QWidget *parent)
{
    return new ConnectionInfo(parent);
}

ConnectionInfo::ConnectionInfo(QWidget *parent)
    : QWidget(parent, Qt::Window), m_tabView(new QTabWidget(this)), m_generalView(new QWidget),
      m_secondView(new QWidget), m_copyButton(new QPushButton(L("copy"), this))
{
    setObjectName(QStringLiteral("ConnectionInfo"));
    setWindowTitle(L("connectioninformation"));
    m_generalView->setObjectName(QStringLiteral("generalView"));
    m_generalView->setMinimumSize(440, kFirstLineBottom + kLineSpacing * kGeneralLines + 6);
    m_tabView->addTab(m_generalView, L("general"));
    m_tabView->addTab(m_secondView, L("advanced"));
    m_tabView->tabBar()->setTabData(1, QString::fromLatin1(kSecondPage));
    m_copyButton->setObjectName(QStringLiteral("copy"));
    auto *closeButton = new QPushButton(L("close"), this);
    closeButton->setObjectName(QStringLiteral("close"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_copyButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabView, 1);
    layout->addLayout(buttons);
    connect(m_copyButton, &QPushButton::clicked, this, &ConnectionInfo::CopyToClipboardButton);
    connect(closeButton, &QPushButton::clicked, this, &ConnectionInfo::CloseButton);
    connect(m_tabView, &QTabWidget::currentChanged, this, &ConnectionInfo::tabViewDidSelectTabViewItem);
}

ConnectionInfo::~ConnectionInfo() = default;

QString ConnectionInfo::projectValue() const
{
    if (m_server && m_server->qcxSync() && korvanemain)
        if (const TAdmProjectPtr project = korvanemain->findProject(m_server->qcxProjectUUID()))
            return project->name();
    return L("notavailable");
}

QList<QPair<QString, QString>> ConnectionInfo::generalPageLines() const
{
    QList<QPair<QString, QString>> lines;
    if (!m_server)
        return lines;
    const TAdmServer &s = *m_server;
    const DBSocketAddress &a = addressOf(s);
    const int type = s.serverType();
    const bool oracle = type == kServerTypeOracle;
    const auto add = [&lines](const char *key, const QString &value) {
        lines.append({L(key) + QLatin1Char(':'), value});
    };
    lines.append({L("projectname"), projectValue()});
    add("connectionname", s.name());
    if (oracle)
        add("connectiontype", a.mode() != 0 ? QStringLiteral("TNS") : QStringLiteral("Basic"));
    if ((isNetworked(type) && !oracle) || (oracle && a.mode() == 0)) {
        add("hostname", a.host());
        add("port", a.port());
    }
    if (oracle && a.mode() == 0)
        add(a.instanceType() == QLatin1String("SERVICE_NAME") ? "servicename_conn_info" : "sid",
            a.serviceName());
    if (oracle && a.mode() == 1)
        add("netservicename", a.serviceName());
    if (oracle) {
        static const char *const roles[] = {"Default", "SYSDBA", "SYSOPER"};
        if (a.authRole() >= 0 && a.authRole() <= 2)
            add("role", QString::fromLatin1(roles[a.authRole()]));
        add("osauthentication", yesNo(a.useOSAuth()));
    }
    if ((isNetworked(type) && !oracle) || (oracle && !a.useOSAuth()))
        add("username", a.login());
    add("settingsavepath", s.savepath());
    add("status", s.Active() ? QStringLiteral("Connected") : QStringLiteral("Not connected"));
    if (isNetworked(type))
        add("serverversion", serverVersion(s));
    if (oracle) {
        const auto connection = s.sqlConnection();
        const QString client = connection ? connection->getClientInfo().toString() : QString();
        add("clientversion", client.isEmpty() ? L("notavailable") : client);
    }
    if (type != kServerTypeSQLite)
        add("sshhostname", s.usetunnel && s.options.sshParam ? s.options.sshParam->host : L("notavailable"));
    return lines;
}

namespace {

// The information lines are set a little smaller than the program's text.
QFont InfoFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

} // namespace

void ConnectionInfo::_addLabel(const QString &label, const QString &value, int index, QWidget *view)
{
    const bool general = view == m_generalView;
    const int labelWidth = general ? kGeneralLabelWidth : kOtherLabelWidth;
    const int valueX = general ? kGeneralValueX : kOtherValueX;
    // The page's origin is at its top left: a line whose bottom edge lies 20 + 22 i below the top.
    const int top = kFirstLineBottom + kLineSpacing * index - kLineHeight;
    const QFont font = InfoFont();
    const auto field = [&](const QString &text, int x, int width, Qt::Alignment alignment) {
        auto *f = new QLabel(view);
        f->setFont(font);
        f->setTextFormat(Qt::PlainText);
        f->setTextInteractionFlags(Qt::NoTextInteraction);
        f->setAlignment(alignment | Qt::AlignVCenter);
        f->setGeometry(x, top, std::max(width, 0), kLineHeight);
        f->setText(f->fontMetrics().elidedText(text, Qt::ElideRight, std::max(width, 0)));
        f->show();
        return f;
    };
    field(label, kLabelX, labelWidth, Qt::AlignRight)->setObjectName(QStringLiteral("label%1").arg(index));
    QLabel *valueField = field(value, valueX, view->width() - kRightMargin - valueX, Qt::AlignLeft);
    valueField->setObjectName(QStringLiteral("value%1").arg(index));
    valueField->setToolTip(value);
}

void ConnectionInfo::PrepareShow()
{
    // The page takes its final width before the value fields are sized to it.
    const QList<QPair<QString, QString>> lines = generalPageLines();
    // Each value shows whole (a settings folder, a server's banner): the page is as wide as the
    // longest, as far as the screen allows.
    const QFontMetrics metrics(InfoFont());
    int widest = 0;
    for (const auto &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line.second) + 2);
    int pageWidth = std::max(m_generalView->minimumWidth(), kGeneralValueX + widest + kRightMargin);
    if (const QScreen *screen = this->screen())
        pageWidth = std::min(pageWidth, screen->availableGeometry().width() - 40);
    resize(std::max({width(), 480, pageWidth + 40}), std::max(height(), 430));
    m_generalView->resize(std::max(m_generalView->width(), pageWidth), m_generalView->minimumHeight());
    for (int i = 0; i < lines.size(); ++i)
        _addLabel(lines[i].first, lines[i].second, i, m_generalView);
    if (!m_server || m_server->serverType() != kServerTypeSQLServer)
        m_tabView->removeTab(m_tabView->indexOf(m_secondView));
}

void ConnectionInfo::CloseButton()
{
    close();
}

void ConnectionInfo::CopyToClipboardButton()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString text = getConnectionValue();
    clipboard->setText(text);
    if (clipboard->text() != text)
        QApplication::beep();
}

void ConnectionInfo::tabViewDidSelectTabViewItem(int index)
{
    m_copyButton->setVisible(m_tabView->tabBar()->tabData(index).toString() != QLatin1String(kSecondPage));
}

void ConnectionInfo::closeEvent(QCloseEvent *event)
{
    if (m_server)
        m_server->unregisterWindow(this);
    event->accept();
    // Freed once the current event is handled.
    deleteLater();
}

QString ConnectionInfo::_displayQuantity(int32_t kilobytes)
{
    if (kilobytes < 1024)
        return QString::asprintf("%d KB", kilobytes);
    if (kilobytes < 1048576)
        return QString::asprintf("%.2lf MB (%d KB)", kilobytes / 1024.0, kilobytes);
    return QString::asprintf("%.2lf GB (%d KB)", kilobytes / 1048576.0, kilobytes);
}

QString ConnectionInfo::getConnectionValue() const
{
    if (!m_server || m_server->serverType() != kServerTypeOracle)
        return QString();
    return QString() + getGeneralInfo() + QLatin1Char('\n') + getAdvancedInfo() + QLatin1Char('\n') +
           getSSHInfo() + QLatin1Char('\n') + getConnectionInfo();
}

QString ConnectionInfo::getGeneralInfo() const
{
    const TAdmServer &s = *m_server;
    const DBSocketAddress &a = addressOf(s);
    QString text = sectionHeader(L("general"));
    text += line("projectname", projectValue());
    text += line("connectionname", s.name());
    if (s.serverType() != kServerTypeOracle)
        return text;
    text += line("type", a.mode() == 1 ? QStringLiteral("TNS") : QStringLiteral("Basic"));
    if (a.mode() == 1) {
        text += line("netservicename", a.serviceName());
    } else {
        text += line(a.instanceType() == QLatin1String("SERVICE_NAME") ? "servicename_conn_info" : "sid",
                     a.serviceName());
        text += line("hostname", a.host());
        text += line("port", QString::number(a.port().toInt()));
    }
    static const char *const roles[] = {"Default", "SYSDBA", "SYSOPER"};
    text += line("role", a.authRole() >= 0 && a.authRole() <= 2 ? QString::fromLatin1(roles[a.authRole()])
                                                                : QString());
    text += line("osauthentication", yesNo(a.useOSAuth()));
    if (!a.useOSAuth()) {
        text += line("username", a.login());
        text += line("savepassword", yesNo(s.savepassword));
    }
    return text;
}

QString ConnectionInfo::getAdvancedInfo() const
{
    const TAdmServer &s = *m_server;
    QString text = sectionHeader(L("advanced"));
    text += line("settingsavepath", s.savepath());
    if (isNetworked(s.serverType())) {
        const int64_t timeout = s.sqlConnection() ? s.sqlConnection()->timeoutValue() : 0;
        text += line("timeoutreconnection", yesNo(timeout >= 1));
        if (timeout >= 1)
            text += line("intervalsec", QString::number(timeout));
    }
    text += line("autoconnect", yesNo(s.autoconnect));
    return text;
}

QString ConnectionInfo::getSSHInfo() const
{
    const TAdmServer &s = *m_server;
    QString text = QStringLiteral("********************\n*SSH\n********************\n");
    text += line("usesshtunnel", yesNo(s.usetunnel));
    if (!s.usetunnel || !s.options.sshParam)
        return text;
    const SSHParam &p = *s.options.sshParam;
    text += line("hostname", p.host);
    text += line("port", QString::number(p.port));
    text += line("username", p.login);
    text += line("authenticationmethod", L(p.authmethod != 0 ? "publickey" : "password"));
    if (p.authmethod != 0) {
        text += line("privatekey", p.pkeypath);
        text += line("savepassphrase", yesNo(p.savepwd));
    } else {
        text += line("savepassword", yesNo(p.savepwd));
    }
    text += QStringLiteral("Use compression: %1\n").arg(yesNo(p.usecompression));
    return text;
}

QString ConnectionInfo::getConnectionInfo() const
{
    const TAdmServer &s = *m_server;
    QString text = sectionHeader(L("other"));
    const int type = s.serverType();
    if (type == kServerTypeMySQL || type == kServerTypeMariaDB || type == kServerTypeOracle ||
        type == kServerTypeSQLite || type == kServerTypeSQLServer)
        text += line("serverversion", serverVersion(s));
    return text;
}

QString ConnectionInfo::getSSLInfo()
{
    return QStringLiteral("********************\n*SSL\n********************\n");
}

QString ConnectionInfo::getHTTPInfo()
{
    return QStringLiteral("********************\n*HTTP\n********************\n");
}
