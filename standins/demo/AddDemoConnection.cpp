// Adds the demo connection (net service name KORVANE_DEMO, user demo, password not saved) to the
// saved connections through the model's own save path, unless a connection of that name exists.
// A tool of the demo set-up (scripts/run.sh), not part of the program.

#include "model/TAdmServer.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString name = QStringLiteral("KORVANE_DEMO");
    const QString user = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("demo");
    TAdmServer::loadServerFromPlist();
    if (TAdmServer::findServer(name, 3, QString())) {
        std::printf("The connection %s is already saved.\n", qPrintable(name));
        return 0;
    }
    const QVariantMap settings{
        {QStringLiteral("connectionname"), name}, {QStringLiteral("username"), user},
        {QStringLiteral("connectionmode"), 1},    {QStringLiteral("servicename"), name},
        {QStringLiteral("savepassword"), 0},
    };
    const TAdmServerPtr server = TAdmServer::CreateServerFromServerDictionary(settings, 3);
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
