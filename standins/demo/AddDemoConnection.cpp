// Adds the demo connections to the saved connections through the model's own save path, each unless
// a connection of its name exists: KORVANE_DEMO for the demo user and, when an administrator login is
// given, KORVANE_DEMO_ADMIN for it (net service name KORVANE_DEMO, password not saved, the default
// save folder).
//   korvane-add-demo-connection [USER [ADMIN_USER]]
// A tool of the demo set-up (scripts/run.sh), not part of the program.

#include "Common/ServerType.h"
#include "app/ApplicationFolders.h"
#include "model/SafePath.h"
#include "model/SavedConnectionKeys.h"
#include "model/TAdmServer.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// 0 when saved or already there.
int addConnection(const QString &name, const QString &user)
{
    if (TAdmServer::findServer(name, kServerTypeOracle, QString())) {
        std::printf("The connection %s is already saved.\n", qPrintable(name));
        return 0;
    }
    const QVariantMap settings{
        {SavedConnectionKey::Name, name},
        {SavedConnectionKey::UserName, user},
        {SavedConnectionKey::ConnectionMode, 1},
        {SavedConnectionKey::ServiceName, QStringLiteral("KORVANE_DEMO")},
        {SavedConnectionKey::SavePassword, 0},
        // The folder a connection made in the connection window gets: its queries and recovery files.
        {SavedConnectionKey::SavePath,
         SafeChildPath(KorvaneApplicationSupportFolderByServerType(kServerTypeOracle), name)},
    };
    const TAdmServerPtr server = TAdmServer::CreateServerFromServerDictionary(settings, kServerTypeOracle);
    if (!server) {
        std::fprintf(stderr, "The demo connection %s could not be made.\n", qPrintable(name));
        return 1;
    }
    TAdmServer::servers().append(server);
    TAdmServer::saveOneServerToPlist(server.get());
    std::printf("Saved the connection %s (user %s; the password is asked when it opens).\n", qPrintable(name),
                qPrintable(user));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString user = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("demo");
    TAdmServer::loadServerFromPlist();
    int failed = addConnection(QStringLiteral("KORVANE_DEMO"), user);
    if (argc > 2)
        failed |= addConnection(QStringLiteral("KORVANE_DEMO_ADMIN"), QString::fromLocal8Bit(argv[2]));
    return failed;
}
