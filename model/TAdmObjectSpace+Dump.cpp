// The SQL dump of an object space or of chosen tables: the saved dump options, the profile the
// space builds from them, and the transfer engine run on a thread of its own behind the progress
// window.
#include "model/TAdmObjectSpace.h"

#include "access/SQLConnectionBase.h"
#include "app/ApplicationFolders.h"
#include "app/CommonWindows.h"
#include "app/GetInfo.h"
#include "app/PlistManager.h"
#include "app/SecurityScopedBookmark.h"
#include "model/TAdmDataTransferProfile.h"
#include "model/TransferEngine.h"
#include "platform/Alert.h"
#include "platform/Hook.h"
#include "platform/JobWindows.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/StringEncoding.h"

#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <atomic>
#include <thread>

namespace {

Hook<TransferEngineFactory> g_engineFactory("TransferEngineFactory");

const QString kDatabaseObjects = QStringLiteral("databaseobjects");
const QString kDatabaseOptions = QStringLiteral("databaseoptions");
const QString kTableOptions = QStringLiteral("tableoptions");

// The profile builder of the caller, on the copies it may complete.
using ProfileBuilder = std::function<TAdmDataTransferProfilePtr(QVariantMap *settings)>;

} // namespace

TransferEngineFactory SetTransferEngineFactory(TransferEngineFactory factory)
{
    return g_engineFactory.set(std::move(factory));
}

TransferEnginePtr NewTransferEngine(const TAdmDataTransferProfilePtr &profile,
                                    const std::shared_ptr<SQLConnectionBase> &source,
                                    const std::shared_ptr<SQLConnectionBase> &target, bool isCallFromDump)
{
    return g_engineFactory.call(profile, source, target, isCallFromDump);
}

namespace {

// The dump's thread belongs to its progress window: closing the window stops the dump as its Stop
// button does, and the window goes only after the thread ended.
class DumpRun : public QObject
{
public:
    DumpRun(TransferEnginePtr engine, GetInfo *progress)
        : QObject(progress), m_engine(std::move(engine)), m_progress(progress)
    {
        QObject::connect(progress->cmdStopProgress, &QPushButton::clicked, this, &DumpRun::cancel);
        QObject::connect(progress->wndProgress, &QDialog::rejected, this, &DumpRun::cancel);
        m_thread = std::thread([this, engine = m_engine] {
            engine->Start();
            QMetaObject::invokeMethod(this, &DumpRun::finish, Qt::QueuedConnection);
            m_ended.store(true);
        });
    }
    ~DumpRun() override
    {
        cancel();
        JoinServingWaitedCalls(m_thread, m_ended);
    }

private:
    void cancel()
    {
        if (m_engine)
            m_engine->Cancel();
    }
    void finish()
    {
        JoinServingWaitedCalls(m_thread, m_ended);
        const QStringList leftOut = m_engine ? m_engine->leftOutObjects() : QStringList();
        m_engine.reset();
        QWidget *owner = m_progress->wndProgress ? m_progress->wndProgress->parentWidget() : nullptr;
        EndProgressShowing(m_progress);
        if (!leftOut.isEmpty())
            ShowLeftOutObjects(owner, leftOut);
    }
    // A restore of the file would lack these objects: the user is told which, not only the log.
    static void ShowLeftOutObjects(QWidget *owner, const QStringList &objects)
    {
        auto *box = NewSheet(QMessageBox::Information,
                             Localized(QStringLiteral("dumptofile")) + QStringLiteral(" — ") +
                                 Localized(QStringLiteral("dumpleftout")),
                             Localized(QStringLiteral("dumpleftoutmessage")).arg(objects.size()),
                             objects.join(QLatin1Char('\n')), QMessageBox::Ok, owner);
        box->setObjectName(QStringLiteral("dumpLeftOut"));
        box->open();
    }

    TransferEnginePtr m_engine;
    GetInfo *m_progress;
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};

// Steps 1 to 7 of both dumps; build fills the option copies of its keys and answers the profile.
bool RunDump(TAdmObjectSpace &space, const QString &path, const SecurityScopedBookmark *bookmark,
             bool includingData, bool fileMadeForDump, const ProfileBuilder &build)
{
    const int serverType = GetServerTypeForCurrentApp();
    QVariantMap settings = GetDumpSQLSettingsByServerType(serverType).toMap();
    const TAdmDataTransferProfilePtr profile = build(&settings);
    if (!profile)
        return false;
    const std::shared_ptr<SQLConnectionBase> connection = space.sharedConnection();
    profile->setToFile(true);
    if (bookmark)
        profile->setToFileSSB(*bookmark);
    else
        profile->setToFilePath(path);
    profile->setToFileSameAsSource(true);
    profile->setToFileEncoding(connection ? connection->encoding() : kStringEncodingUTF8);
    profile->setCreateTable(true);
    profile->setCreateRecord(includingData);

    // Made before the settings are stored, so that a dump that cannot run changes no settings.
    TransferEnginePtr engine = NewTransferEngine(profile, connection, nullptr, true);
    if (!engine)
        return false;
    engine->setTargetFileMadeForRun(fileMadeForDump);
    SetDumpSQLSettingsByServerType(serverType, settings);
    SynchronizeSettings();

    GetInfo *progress =
        BeginProgressShowing(Localized(QStringLiteral("dumptofile")), QStringLiteral(""), 100);
    engine->setProgressIndicator(progress->barProgress);
    engine->setProgressTextField(progress->lblProgress);
    new DumpRun(std::move(engine), progress);
    // A quit closes the progress window as its user would, which stops the dump, and waits for its end.
    JobWindows::Add(progress->wndProgress);
    return true;
}

} // namespace

namespace {
const QString kIncludeSchemaName = QStringLiteral("toIncludeSchemaName");
} // namespace

bool TAdmObjectSpace::DumpIncludesSchemaName(bool tables)
{
    const QVariantMap settings = GetDumpSQLSettingsByServerType(GetServerTypeForCurrentApp()).toMap();
    return settings.value(tables ? kTableOptions : kDatabaseOptions)
        .toMap()
        .value(kIncludeSchemaName, true)
        .toBool();
}

void TAdmObjectSpace::SetDumpIncludesSchemaName(bool tables, bool include)
{
    const int serverType = GetServerTypeForCurrentApp();
    QVariantMap settings = GetDumpSQLSettingsByServerType(serverType).toMap();
    const QString key = tables ? kTableOptions : kDatabaseOptions;
    QVariantMap options = settings.value(key).toMap();
    options.insert(kIncludeSchemaName, include);
    settings.insert(key, options);
    SetDumpSQLSettingsByServerType(serverType, settings);
}

bool TAdmObjectSpace::DumpToFile(const QString &path, bool includingData)
{
    return _DumpToTarget(path, nullptr, includingData);
}

bool TAdmObjectSpace::DumpToFileSSB(const SecurityScopedBookmark &bookmark, bool includingData,
                                    bool fileMadeForDump)
{
    return _DumpToTarget(QString(), &bookmark, includingData, fileMadeForDump);
}

bool TAdmObjectSpace::DumpTables(const QList<TAdmTablePtr> &tables, const QString &path, bool includingData)
{
    return _DumpTables(tables, path, nullptr, includingData);
}

bool TAdmObjectSpace::DumpTables(const QList<TAdmTablePtr> &tables, const SecurityScopedBookmark &bookmark,
                                 bool includingData, bool fileMadeForDump)
{
    return _DumpTables(tables, QString(), &bookmark, includingData, fileMadeForDump);
}

bool TAdmObjectSpace::_DumpToTarget(const QString &path, const SecurityScopedBookmark *bookmark,
                                    bool includingData, bool fileMadeForDump)
{
    return RunDump(*this, path, bookmark, includingData, fileMadeForDump, [this](QVariantMap *settings) {
        QVariantMap objects = settings->value(kDatabaseObjects).toMap();
        QVariantMap options = settings->value(kDatabaseOptions).toMap();
        TAdmDataTransferProfilePtr profile = ProfileForDumpToFileWithObjects(&objects, &options);
        settings->insert(kDatabaseObjects, objects);
        settings->insert(kDatabaseOptions, options);
        return profile;
    });
}

bool TAdmObjectSpace::_DumpTables(const QList<TAdmTablePtr> &tables, const QString &path,
                                  const SecurityScopedBookmark *bookmark, bool includingData,
                                  bool fileMadeForDump)
{
    return RunDump(*this, path, bookmark, includingData, fileMadeForDump,
                   [this, &tables](QVariantMap *settings) {
                       QVariantMap options = settings->value(kTableOptions).toMap();
                       TAdmDataTransferProfilePtr profile = ProfileForDumpToFileWithTables(tables, &options);
                       settings->insert(kTableOptions, options);
                       return profile;
                   });
}

std::shared_ptr<TAdmDataTransferProfile> TAdmObjectSpace::ProfileForDumpToFileWithObjects(QVariantMap *,
                                                                                          QVariantMap *)
{
    return nullptr;
}

std::shared_ptr<TAdmDataTransferProfile>
TAdmObjectSpace::ProfileForDumpToFileWithTables(const QList<TAdmTablePtr> &, QVariantMap *)
{
    return nullptr;
}
