// Adds the demo connection (net service name KORVANE_DEMO, user demo, password not saved, the default
// save folder) to the saved connections through the model's own save path, unless a connection of
// that name exists.
// A tool of the demo set-up (scripts/run.sh), not part of the program.

#include "Common/ServerType.h"
#include "app/ApplicationFolders.h"
#include "model/SafePath.h"
#include "model/SavedConnectionKeys.h"
#include "model/TAdmServer.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString name = QStringLiteral("KORVANE_DEMO");
    const QString user = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("demo");
    TAdmServer::loadServerFromPlist();
    if (TAdmServer::findServer(name, kServerTypeOracle, QString())) {
        std::printf("The connection %s is already saved.\n", qPrintable(name));
        return 0;
    }
    const QVariantMap settings{
        {SavedConnectionKey::Name, name},
        {SavedConnectionKey::UserName, user},
        {SavedConnectionKey::ConnectionMode, 1},
        {SavedConnectionKey::ServiceName, name},
        {SavedConnectionKey::SavePassword, 0},
        // The folder a connection made in the connection window gets: its queries and recovery files.
        {SavedConnectionKey::SavePath,
         SafeChildPath(KorvaneApplicationSupportFolderByServerType(kServerTypeOracle), name)},
    };
    const TAdmServerPtr server = TAdmServer::CreateServerFromServerDictionary(settings, kServerTypeOracle);
    if (!server) {
        std::fprintf(stderr, "The demo connection could not be made.\n");
        return 1;
    }
    TAdmServer::servers().append(server);
    TAdmServer::saveOneServerToPlist(server.get());
    std::printf("Saved the connection %s (user %s; the password is asked when it opens).\n", qPrintable(name),
                qPrintable(user));
    return 0;
}
