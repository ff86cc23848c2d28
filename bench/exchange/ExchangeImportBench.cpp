// Imports an exchange file of 10,000 connections into a fresh settings store through
// KorvaneMain::importConnectionsFromFile (the File menu's import), then once more over the same
// names (each a clash, answered "replace for all"), and prints each time against the 5 s aim.
// KORVANE_BENCH_CONNECTIONS sets another number of connections.

#include "app/PlistManager.h"
#include "bench/support/BenchSize.h"
#include "connection/ConnectionDialogs.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/MainActions.h"
#include "model/TAdmServer.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

const char *const kCountSetting = std::getenv("KORVANE_BENCH_CONNECTIONS");
const int kConnections = kCountSetting ? std::atoi(kCountSetting) : korvane::bench::BenchSize(10000, 50);
constexpr double kAimSeconds = 5.0;

QByteArray ExchangeFile()
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Connections Ver=\"1.3\">\n";
    for (int i = 0; i < kConnections; ++i)
        text += "  <Connection ConnectionName=\"conn " + QByteArray::number(i) +
                "\" ConnType=\"ORACLE\" Host=\"db" + QByteArray::number(i % 97) +
                ".example.com\" Port=\"1521\" Database=\"ORCL\" UserName=\"scott\"/>\n";
    return text + "</Connections>\n";
}

// The file of kConnections connections in the temporary home; empty when it cannot be written.
QString WrittenExchangeFile()
{
    const QString path = QString::fromStdString(korvane::test::TestHomePath()) + "/many.kcx";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ExchangeFile()) > 0 ? path : QString();
}

} // namespace

int main(int argc, char **argv)
{
    korvane::test::IsolateHome();
    const QString path = WrittenExchangeFile();
    if (path.isEmpty())
        return 1;
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InstallConnectionDialogs();

    KorvaneMain main;
    main.awakeFromNib();
    // The second import asks about the first clash; "replace" for all answers the rest.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        auto *panel = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!panel || panel->objectName() != "connectionalreadyexist")
            return;
        panel->findChild<QCheckBox *>("dothisforallconflicts")->setChecked(true);
        panel->findChild<QPushButton *>("replace")->click();
    });
    answer.start(5);
    bool ok = true;
    for (const char *run : {"new", "replacing"}) {
        QElapsedTimer timer;
        timer.start();
        const int imported = MainActions::importConnectionsFromFile(main, path, false);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("%-10s %d connections imported in %.2f s (aim: under %.0f s)\n", run, imported, seconds,
                    kAimSeconds);
        ok = ok && imported == kConnections && seconds < kAimSeconds;
    }
    PlistManager::defaultManager().loadPlistSetting(true);
    const qsizetype stored =
        GetAllServersSettingsByServerTypeAndUUID(3, QString()).value("MyConnections").toMap().size();
    std::printf("%lld connections in the settings, %lld in the window\n", qlonglong(stored),
                qlonglong(TAdmServer::servers().size()));
    return ok && stored == kConnections ? 0 : 1;
}
