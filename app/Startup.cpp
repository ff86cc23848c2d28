#include "app/Startup.h"

#include "app/ApplicationFolders.h"
#include "app/PlistManager.h"
#include "app/QueryLogFile.h"
#include "app/UnreadableSettingsNotice.h"
#include "platform/Alert.h"
#include "platform/AtomicFile.h"
#include "platform/GuiGuard.h"
#include "platform/LocalTimeZone.h"
#include "platform/MainBundle.h"
#include "platform/MainThread.h"
#include "platform/PropertyList.h"
#include "platform/StandardPaths.h"
#include "platform/SystemLog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void SetStartupEnvironment()
{
    const QByteArray bundle = QFile::encodeName(MainBundle::bundlePath());
    ::setenv("FONTCONFIG_FILE", (bundle + "/Contents/Resources/fonts.conf").constData(), 1);
    ::setenv("PANGO_SYSCONFDIR", (bundle + "/Contents").constData(), 1);
    HoldSystemTimeZoneForTheRun();
}

// The platform applies "LSEnvironment" of the bundle's Info.plist at launch; here the program does it.
void ApplyBundleEnvironment()
{
    const QVariantMap environment =
        MainBundle::infoDictionary().value(QStringLiteral("LSEnvironment")).toMap();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
        if (it.value().typeId() == QMetaType::QString)
            ::setenv(it.key().toUtf8().constData(), it.value().toString().toUtf8().constData(), 1);
    }
}

bool WriteInfoPlistEnvironment(const std::function<void(QVariantMap &)> &change)
{
    const QString path = MainBundle::infoPlistPath();
    QVariant info;
    if (!ReadPlistFile(path, &info) || info.typeId() != QMetaType::QVariantMap)
        return false;
    QVariantMap dictionary = info.toMap();
    change(dictionary);
    // The bundle's own file, read by every user of the installed program: it keeps its mode (0644 when
    // new), never the private mode of the settings files.
    const QByteArray data = PlistToData(dictionary);
    return !data.isEmpty() && WriteFileAtomically(path, data, 0644);
}

int RunApplication(int argc, char **argv, const MainWindowBuilder &buildMainWindow)
{
    GuardedApplication app(argc, argv);
    SetGuiGuardMode(GuiGuardModeFromEnvironment(GuiGuardMode::Off));
    QApplication::setApplicationName(QStringLiteral("KorvaneDesk"));
    QApplication::setApplicationDisplayName(MainBundle::displayName());
    // The main window controller decides when the program quits (Quit and closing its window ask
    // it first).
    if (buildMainWindow) {
        QApplication::setQuitOnLastWindowClosed(false);
        std::unique_ptr<QObject> controller = buildMainWindow();
        // A settings file the start could not read was moved aside: the user learns where, and why
        // the connection list is empty.
        QTimer::singleShot(0, qApp, [] {
            TellWhereUnreadableSettingsWent(PlistManager::defaultManager().unreadableFileKeptAs(),
                                            UnreadableSettingsMoment::AtStart);
        });
        const int status = app.exec();
        controller.reset();
        // Nothing started in the background may outlive the application object it reports to.
        WaitForDispatchedWork();
        return status;
    }
    // Built without the main window layer the program says so, and nothing else.
    QMessageBox window(
        QMessageBox::Information, MainBundle::displayName(),
        QStringLiteral("The main window of %1 is not built yet.").arg(MainBundle::displayName()),
        QMessageBox::Close);
    window.setInformativeText(QStringLiteral("Settings and the query log were prepared in %1.")
                                  .arg(QDir::toNativeSeparators(KorvaneApplicationSupportFolder())));
    window.setTextFormat(Qt::PlainText);
    window.show();
    return app.exec();
}

} // namespace

bool IsYesNoQuestion(const char *question)
{
    const size_t length = std::strlen(question);
    if (length == 0)
        return false;
    size_t last = length - 1;
    while (last > 0 && std::isspace(static_cast<unsigned char>(question[last])))
        --last;
    return question[last] == '?';
}

int RunPasswordPrompt(int argc, char **argv, const TunnelPromptFunction &tunnelPrompt)
{
    if (tunnelPrompt)
        return tunnelPrompt(argc, argv);
    if (argc >= 2 && IsYesNoQuestion(argv[1]))
        return 1;
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return 0;
}

void printUsage()
{
    std::printf(
        "Usage: either one of the options --help, --set-environment, --set-environment-from-preferences.\n");
}

bool handleCommandLine(int argc, char **argv)
{
    if (argc < 2 || std::strncmp(argv[1], "-psn", 4) == 0)
        return true;
    const char *option = argv[1];
    if (std::strcmp(option, "--help") == 0) {
        printUsage();
        return false;
    }
    if (std::strcmp(option, "--set-environment") == 0) {
        if (argc != 4) {
            std::printf("Usage: \"%s\" --set-environment <name> <value> \n", argv[0]);
            return false;
        }
        const QString name = QString::fromUtf8(argv[2]);
        const QString value = QString::fromUtf8(argv[3]);
        const bool ok = WriteInfoPlistEnvironment([&](QVariantMap &info) {
            QVariantMap environment = info.value(QStringLiteral("LSEnvironment")).toMap();
            if (!name.isEmpty()) {
                if (value.isEmpty())
                    environment.remove(name);
                else
                    environment.insert(name, value);
            }
            info.insert(QStringLiteral("LSEnvironment"), environment);
        });
        if (!ok)
            std::printf("Error: fail to set environment <%s> to <%s>", argv[2], argv[3]);
        return false;
    }
    if (std::strcmp(option, "--set-environment-from-preferences") == 0) {
        if (argc != 2) {
            std::printf("Usage: \"%s\" --set-environment-from-preferences \n", argv[0]);
            return false;
        }
        const QVariant preferences = GetUserDefaultValue(0, QStringLiteral("preferences"));
        if (preferences.typeId() != QMetaType::QVariantMap)
            return false;
        const QVariantMap environments = preferences.toMap().value(QStringLiteral("environments")).toMap();
        if (!WriteInfoPlistEnvironment(
                [&](QVariantMap &info) { info.insert(QStringLiteral("LSEnvironment"), environments); }))
            std::printf("Error: fail to set environment from preferences");
        return false;
    }
    // The desktop hands the files the program opens as arguments (the main window opens them).
    if (option[0] != '-')
        return true;
    SystemLog(
        QStringLiteral("Warning: unexpected command-line argument `%1' (Please ignore this message if the "
                       "argument is not inputed intentionally by you)")
            .arg(QString::fromUtf8(option)));
    return true;
}

void migrate_settings()
{
    QVariantMap &settings = LoadSettings();
    if (!settings.contains(QStringLiteral("Oracle"))) {
        QVariantMap oracle;
        for (const char *key : {"servers", "serverspreferences", "servermonitor", "dumpsql"}) {
            const QVariant old = GetUserDefaultValue(0, QString::fromLatin1(key));
            oracle.insert(QString::fromLatin1(key),
                          old.typeId() == QMetaType::QVariantMap ? old : QVariantMap());
        }
        settings.insert(QStringLiteral("Oracle"), oracle);
    }
    SynchronizeSettings();

    const QVariantMap preferences = GetPreferencesDictionary();
    const QString target = KorvaneApplicationSupportFolder() + QStringLiteral("/vgroup.xml");
    if (preferences.contains(QStringLiteral("VirtualGroupPath")) || QFileInfo::exists(target))
        return;
    const QString support = UserApplicationSupportFolder();
    if (support.isEmpty())
        return;
    CreateDirectories(support);
    const QString old =
        support + u'/' + AppFolderNameByServerType(kServerTypeOracle) + QStringLiteral("/vgroup.xml");
    if (QFileInfo::exists(old))
        QFile::copy(old, target);
}

void migrate_connection_passwords()
{
    // This platform has no legacy keychain to move passwords from: only the marker is set.
    const QVariant done = GetUserDefaultValue(0, QStringLiteral("memkeys"));
    if (done.isValid() && done.toLongLong() == 1)
        return;
    SetUserDefaultValue(QStringLiteral("memkeys"), qint64(1));
    SynchronizeUserDefault();
}

QStringList readCmdJob()
{
    QStringList jobs;
    const QString folder =
        QDir::homePath() + QStringLiteral("/../../../Group Containers/K7Q2ZW9B4T.%1.scheduleGroup/job")
                               .arg(AppIDByServerType(kServerTypeOracle));
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &entry : entries) {
        if (entry.suffix() != QLatin1String("cmd"))
            continue;
        QFile file(entry.filePath());
        if (file.open(QIODevice::ReadOnly))
            jobs << QString::fromUtf8(file.readAll());
        else
            SystemLog(QStringLiteral("get schedule cmd error: %1").arg(file.errorString()));
        if (!QFile::remove(entry.filePath()))
            SystemLog(QStringLiteral("remove schedule cmd error: %1").arg(entry.filePath()));
    }
    return jobs;
}

int KorvaneDeskMain(int argc, char **argv, const TunnelPromptFunction &tunnelPrompt,
                    const MainWindowBuilder &buildMainWindow)
{
    ApplyBundleEnvironment();
    SetStartupEnvironment();
    if (std::getenv("TUNNEL_ID"))
        return RunPasswordPrompt(argc, argv, tunnelPrompt);
    OpenQueryLog();
    int status = 0;
    if (argc < 2 || std::strncmp(argv[1], "-psn", 4) == 0 || handleCommandLine(argc, argv)) {
        migrate_settings();
        status = RunApplication(argc, argv, buildMainWindow);
    }
    CloseQueryLog();
    return status;
}
