#include "ModelFixtures.h"
#include "support/RunEventsUntil.h"

#include "model/ModelConnection.h"
#include "model/SavedPasswordStore.h"
#include "model/TAdmSchema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

namespace korvane::test {

namespace {
ModelConnectionFactory g_previousFactory;

class ScrambledStore : public SavedPasswordStore
{
public:
    int StorePassword(const QString &, const QString &, QByteArray *outBlob,
                      const QByteArray &password) override
    {
        *outBlob = QByteArray();
        if (password.isEmpty())
            return 0;
        QByteArray blob = password;
        for (char &c : blob)
            c = static_cast<char>(c ^ 0x5A);
        *outBlob = "scr:" + blob;
        return 0;
    }
    int RetrievePassword(const QString &, const QString &, const QByteArray &blob, QByteArray *outPassword,
                         int bufferSize) override
    {
        if (!blob.startsWith("scr:"))
            return -1;
        QByteArray bytes = blob.mid(4);
        for (char &c : bytes)
            c = static_cast<char>(c ^ 0x5A);
        if (bytes.size() > bufferSize)
            return -2;
        *outPassword = bytes;
        return 0;
    }
};
} // namespace

QString OracleDdlGolden(const char *file)
{
    QFile f(qEnvironmentVariable("KORVANE_SOURCE_DIR") + QStringLiteral("/tests/data/oracle-ddl/") +
            QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("missing golden file %1").arg(QString::fromLatin1(file));
    return QString::fromUtf8(f.readAll());
}

std::shared_ptr<SQLConnectionBase> PlainConnection(int serverType, int version)
{
    auto connection = std::make_shared<SQLConnectionBase>();
    connection->setServerType(serverType);
    connection->version = version;
    return connection;
}

PlainOracleSchema::PlainOracleSchema(const QString &name, int version)
    : connection(PlainConnection(3, version)), schema(TAdmSchema::GetInstanceByContext(connection))
{
    schema->setName(name);
}

ScriptedConnections::ScriptedConnections()
{
    auto scripted = server;
    g_previousFactory = SetModelConnectionFactory([scripted](int32_t serverType) {
        return std::static_pointer_cast<SQLConnectionBase>(
            std::make_shared<ScriptedConnection>(scripted, serverType));
    });
}

ScriptedConnections::~ScriptedConnections()
{
    SetModelConnectionFactory(g_previousFactory);
}

QStringList ScriptedConnections::statements() const
{
    return server->statements();
}

ReversiblePasswordStore::ReversiblePasswordStore()
    : m_previous(InstallSavedPasswordStore(std::make_shared<ScrambledStore>()))
{
}

ReversiblePasswordStore::~ReversiblePasswordStore()
{
    InstallSavedPasswordStore(m_previous);
}

struct AlertCatcher::Impl
{
    QTimer timer;
};

AlertCatcher::AlertCatcher() : m_impl(std::make_unique<Impl>())
{
    m_impl->timer.setInterval(5);
    QObject::connect(&m_impl->timer, &QTimer::timeout, [this] {
        if (auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            m_texts << box->informativeText();
            m_titles << box->windowTitle();
            box->done(0);
        }
    });
    m_impl->timer.start();
}

AlertCatcher::~AlertCatcher() = default;

bool AlertCatcher::waitFor(qsizetype count)
{
    return RunEventsUntil([&] { return m_texts.size() >= count; }, kAlertWaitMs);
}

::testing::AssertionResult FailsWithAlert(const std::function<bool()> &action, const QString &part)
{
    AlertCatcher alerts;
    const bool succeeded = action();
    const bool alerted = alerts.waitFor(1);
    const QString texts = alerts.texts().join(QLatin1Char(' '));
    if (!succeeded && alerted && texts.contains(part))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << (succeeded ? "the action succeeded" : "the action failed")
           << (alerted ? ", the alerts: " : ", no alert") << texts.toStdString();
}

} // namespace korvane::test
