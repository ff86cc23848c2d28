/*
 * Keeps recovery copies of the text in open editors and reopens them later. Editors register with
 * the controller, which saves them from a repeating timer and again shortly after edits settle;
 * each AutosaveObject chooses a file, records it in the "autosave" user default and has the editor
 * write it. Deregistering an editor drops its entry and file, while an editor that simply
 * disappears leaves both for recovery. OpenAutosaveRecoveryTarget goes the other way, from a
 * stored entry to a connected server, its database or schema, and the text. While recovery runs,
 * both kinds of saving are suspended.
 */
#include "query/window/AutosaveController.h"

#include "query/window/AutosaveRecoveryReading.h"
#include <algorithm>
#include <utility>

#include "Common/ServerType.h"
#include "app/ApplicationFolders.h"
#include "app/Preferences.h"
#include "mainwindow/KorvaneApp.h"
#include "mainwindow/MainWindowServices.h"
#include "model/SafePath.h"
#include "model/TAdmFileNames.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmProject.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTimer>

// The recovery host over the loaded connections

std::shared_ptr<TAdmServer> AutosaveRecoveryHost::findServer(const QString &name, int connType,
                                                             const QString &projectUUID)
{
    return TAdmServer::findServer(name, connType, projectUUID);
}

std::shared_ptr<TAdmProject> AutosaveRecoveryHost::findProject(const QString &projectUUID)
{
    return projectUUID.isEmpty() ? nullptr : TAdmProject::findProject(projectUUID);
}

bool AutosaveRecoveryHost::OpenConnection(TAdmServer *server)
{
    if (!server)
        return false;
    if (server->Active())
        return true;
    // As the main window opens a connection: its password is asked when it is not saved.
    if (MainWindowServices *main = MainWindowServices::shared()) {
        // The outcome is taken from the server's state afterwards, so a connection that did not
        // come up counts as a failure here.
        main->OpenConnection(server);
        return server->Active();
    }
    // With no main window the password is asked directly; if that step fails, no connection is
    // attempted.
    return AskPasswordBeforeConnect(*server) && server->Activate();
}

AutosaveRecoveryHost &AutosaveRecoveryHost::defaultHost()
{
    static AutosaveRecoveryHost host;
    return host;
}

// Classes

namespace {

// A static inside a function is built on first use, so a class can register during static
// initialisation whatever order the source files are initialised in.
QHash<QString, AutosaveRecoveryFunction> &autosaveClasses()
{
    static QHash<QString, AutosaveRecoveryFunction> classes;
    return classes;
}

const QString kAutosaveDefault = QStringLiteral("autosave");

} // namespace

void RegisterAutosaveClass(const QString &className, AutosaveRecoveryFunction recovery)
{
    // Registering a name again replaces its earlier function.
    autosaveClasses().insert(className, std::move(recovery));
}

AutosaveRecoveryFunction AutosaveClassNamed(const QString &className)
{
    // An unregistered name gives a default-constructed function, so test the result before calling
    // it.
    return autosaveClasses().value(className);
}

// Records

QString AutosaveServerTypeWord(int serverType)
{
    // MySQL and MariaDB share one word, so a MariaDB record (type 6) is written as "mysql" and
    // reads back as type 1. An unknown type gives a null string, and AutosaveInfoForHolder then
    // leaves the server type out.
    switch (serverType) {
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
        return QStringLiteral("mysql");
    case kServerTypePostgreSQL:
        return QStringLiteral("pgsql");
    case kServerTypeOracle:
        return QStringLiteral("oracle");
    case kServerTypeSQLite:
        return QStringLiteral("sqlite");
    case kServerTypeSQLServer:
        return QStringLiteral("mssql");
    default:
        return QString();
    }
}

int AutosaveServerTypeOfWord(const QString &word)
{
    static const QHash<QString, int> types{{"mysql", 1},  {"mariadb", 6}, {"pgsql", 2},
                                           {"oracle", 3}, {"sqlite", 4},  {"mssql", 5}};
    // A missing or unknown word gives 0, a type for which OpenAutosaveRecoveryTarget looks up no
    // database or schema.
    return types.value(word, 0);
}

QVariantMap AutosaveInfoForHolder(const TAdmObject *holder, const QString &name, const QString &className)
{
    // The holder may be a database or schema, from which the server is reached, or the server
    // itself. With anything else, null included, connection and project are stored as empty
    // strings.
    const auto *space = dynamic_cast<const TAdmObjectSpace *>(holder);
    const auto *server =
        space ? dynamic_cast<const TAdmServer *>(space->server()) : dynamic_cast<const TAdmServer *>(holder);
    QVariantMap info;
    const int type = server ? server->serverType() : 0;
    info.insert("connection", server ? server->name() : QString(""));
    info.insert("projectUUID", server ? server->qcxProjectUUID() : QString(""));
    const QString word = AutosaveServerTypeWord(type);
    if (!word.isEmpty())
        info.insert("servertype", word);
    // The keys depend on how the server nests its objects, and OpenAutosaveRecoveryTarget reads
    // them by the same scheme. MySQL, MariaDB and SQLite store a database and Oracle a schema. On
    // the others, a schema "public" in a database "shop" stores both names, while a database by
    // itself stores just the first.
    if (space && !word.isEmpty()) {
        if (type == kServerTypeMySQL || type == kServerTypeMariaDB || type == kServerTypeSQLite) {
            info.insert("database", space->name());
        } else if (type == kServerTypeOracle) {
            info.insert("schema", space->name());
        } else if (const auto *schema = dynamic_cast<const TAdmSchema *>(space)) {
            const auto *parent = dynamic_cast<const TAdmNamedObject *>(schema->parent());
            info.insert("database", parent ? parent->name() : QString(""));
            info.insert("schema", schema->name());
        } else {
            info.insert("database", space->name());
        }
    }
    info.insert("name", name);
    info.insert("type", className);
    return info;
}

QString localizedStringFromClassName(const QString &className)
{
    static const QHash<QString, QString> keys{{"QueryView", "queryview"},
                                              {"ViewDesign", "view"},
                                              {"StoredProcedureView_oracle", "function"},
                                              {"PackageDesign", "package"},
                                              {"PackageBodyDesign", "packagebody"},
                                              {"ObjectTypeDesign", "objecttype"},
                                              {"ObjectTypeBodyDesign", "objecttypebody"},
                                              {"MaterializedViewDesign", "materializedview"}};
    const QString key = keys.value(className);
    // A class outside the table gives a null string instead of looking up an empty key.
    return key.isEmpty() ? QString() : Localized(key);
}

// Recovery file names

QString AutosaveCandidatePath(const QString &directory, const QString &name, int counter)
{
    // Counter 0 adds nothing. For a plain name such as Orders, counters 0 and 2 give "Orders
    // (Autosaved)" and "Orders (Autosaved) - 2".
    const QString suffix = counter > 0 ? QStringLiteral(" - %1").arg(counter) : QString();
    // A name may hold "/" or dots: the file stays in the directory all the same.
    QString file = StoredFileObjectName(name) + QStringLiteral(" (Autosaved)") + suffix;
    if (!name.isEmpty())
        file = SafePathComponent(file);
    return directory + QLatin1Char('/') + file;
}

QString AutosaveFallbackFolder()
{
    const QString folder = KorvaneApplicationSupportFolder() + QStringLiteral("/Autosave");
    // Mode 0700 keeps the folder to its owner, as the saved texts may be private. The folder is
    // created on request, so callers can write into it straight away.
    CreateDirectories(folder, 0700);
    return folder;
}

// Decides whether RemoveAutosaveItem may delete a file. Both the file name and the folder must be
// ones that autosaving could have produced, so a damaged or altered entry does not lead to the
// deletion of some other file.
bool IsAutosaveRecoveryFilePath(const QString &path, const QString &name)
{
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    // Built by the same function that names new files, with a dummy directory that is stripped
    // again, so the naming rule lives in one place.
    const QString first = QFileInfo(AutosaveCandidatePath(QStringLiteral("."), name, 0)).fileName();
    // Accepts what the counter can produce, such as " - 1" or " - 12". " - 0" and " - 01" are
    // refused, because counter 0 has no suffix and numbers are written without leading zeros.
    static const QRegularExpression counter(QStringLiteral("^ - [1-9][0-9]*$"));
    const bool named = fileName == first ||
                       (fileName.startsWith(first) && counter.match(fileName.mid(first.size())).hasMatch());
    if (!named)
        return false;
    // Cleaned of ".." and doubled slashes before comparing, so a path that merely passes through
    // an accepted folder is not taken for one inside it.
    const QString folder = QDir::cleanPath(info.absolutePath());
    if (folder == QDir::cleanPath(AutosaveFallbackFolder()))
        return true;
    for (const std::shared_ptr<TAdmServer> &server : TAdmServer::servers()) {
        const QString base = server->savepath();
        if (base.isEmpty())
            continue;
        const QString root = QDir::cleanPath(QFileInfo(base).absoluteFilePath());
        // The file may lie in the save folder itself or one level below. With the save folder
        // /data/s, files directly in /data/s and /data/s/shop pass, but those in /data/s/shop/old
        // do not.
        if (folder == root || QDir::cleanPath(QFileInfo(folder).absolutePath()) == root)
            return true;
    }
    return false;
}

// The "autosave" user default

void AddAutosaveItem(const QString &path, const QVariantMap &info)
{
    QVariantMap entries = GetUserDefaultValue(0, kAutosaveDefault).toMap();
    // Keyed by path, so saving the same file again replaces its entry instead of adding another.
    entries.insert(path, info);
    SetUserDefaultValue(kAutosaveDefault, entries);
    SynchronizeUserDefault();
}

void RemoveAutosaveItem(const QString &path)
{
    const QVariant stored = GetUserDefaultValue(0, kAutosaveDefault);
    QVariantMap entries = stored.toMap();
    const QString name = entries.value(path).toMap().value("name").toString();
    // The file goes only when an entry names it and its path fits the name in that entry. The
    // entry is removed below in either case.
    if (entries.contains(path) && IsAutosaveRecoveryFilePath(path, name) && !QFileInfo(path).isDir())
        QFile::remove(path);
    // With nothing stored, stop here rather than write an empty map into the user defaults.
    if (!stored.isValid())
        return;
    entries.remove(path);
    SetUserDefaultValue(kAutosaveDefault, entries);
    SynchronizeUserDefault();
}

// One registered editor

std::shared_ptr<AutosaveObject> AutosaveObject::instanceWithObject(QObject *editor)
{
    auto object = std::make_shared<AutosaveObject>();
    object->m_object = editor;
    return object;
}

void AutosaveObject::autosave()
{
    // Autosaving is optional for an editor: one that does not implement the protocol is skipped,
    // and so is a null one.
    auto *editor = dynamic_cast<AutosaveObjectProtocol *>(m_object.data());
    if (!editor)
        return;
    const QVariantMap info = editor->autosaveInfo();
    // The path is chosen at the first save and kept for the life of this object, so later saves
    // overwrite the same file and entry.
    if (m_autosavePath.isEmpty()) {
        // Never the file-system root: an editor without a save folder writes into the user's own.
        QString directory = editor->autosaveDirectory();
        if (directory.isEmpty())
            directory = AutosaveFallbackFolder();
        CreateDirectories(QFileInfo(directory).absolutePath());
        const QString name = info.value("name").toString();
        // Only a free name: a file no entry names may be the user's own, which the text would overwrite.
        for (int counter = 0;; ++counter) {
            const QString candidate = AutosaveCandidatePath(directory, name, counter);
            // exists() follows a symbolic link and reports a dangling one as absent. The second
            // test catches that case, where writing would create the link's target somewhere else.
            if (!QFileInfo(candidate).exists() && !QFileInfo(candidate).isSymLink()) {
                m_autosavePath = candidate;
                break;
            }
        }
    }
    // The entry names the file before it is written: a kill in between leaves an entry without a file,
    // which recovery drops, rather than a file that no entry names and nothing ever deletes.
    AddAutosaveItem(m_autosavePath, info);
    // A reused file keeps the mode it had: the text is the user's alone all the same.
    if (editor->autosaveWithPath(m_autosavePath))
        QFile::setPermissions(m_autosavePath, QFile::ReadOwner | QFile::WriteOwner);
}

void AutosaveObject::remove()
{
    // An editor that was never saved has no path, hence no entry or file to remove.
    if (!m_autosavePath.isEmpty())
        RemoveAutosaveItem(m_autosavePath);
}

// The controller

AutosaveController *AutosaveController::defaultController()
{
    // Created on first use and not deleted, so the controller is still there for editors that go
    // away late during shutdown.
    static AutosaveController *controller = new AutosaveController;
    return controller;
}

AutosaveController::AutosaveController()
{
    // The delay is in seconds; applyTimerRule turns it into milliseconds.
    m_delay = Preferences::getAutosaveDelay(GetUserDefaultValue(0, "preferences").toMap());
}

// Erases records whose editor has been destroyed, without calling remove(), so their files and
// entries stay behind for recovery. It also prevents a new editor allocated at the same address
// from being taken for the old one.
void AutosaveController::dropGoneEditors()
{
    for (auto it = m_objects.begin(); it != m_objects.end();)
        it = it->second.first ? std::next(it) : m_objects.erase(it);
}

std::shared_ptr<AutosaveObject> AutosaveController::autosaveObjectOf(QObject *editor) const
{
    const auto it = m_objects.find(editor);
    // The map is keyed by a plain address, so the QPointer beside it must confirm that the editor
    // is still alive.
    return it != m_objects.end() && it->second.first ? it->second.second : nullptr;
}

std::shared_ptr<AutosaveObject> AutosaveController::_addObject(QObject *editor)
{
    dropGoneEditors();
    if (!editor)
        return nullptr;
    // Registering twice is harmless: the existing object, with the path it has already chosen, is
    // returned.
    if (std::shared_ptr<AutosaveObject> known = autosaveObjectOf(editor))
        return known;
    std::shared_ptr<AutosaveObject> object = AutosaveObject::instanceWithObject(editor);
    m_objects[editor] = {QPointer<QObject>(editor), object};
    applyTimerRule();
    return object;
}

std::shared_ptr<AutosaveObject> AutosaveController::_removeObject(QObject *editor)
{
    dropGoneEditors();
    const auto it = m_objects.find(editor);
    if (it == m_objects.end())
        return nullptr;
    // Takes its own reference before the erase, because the object is still returned to the caller
    // afterwards. An editor destroyed earlier has just been dropped above, so the answer for it is
    // null and its file stays.
    std::shared_ptr<AutosaveObject> object = it->second.second;
    object->remove();
    m_objects.erase(it);
    applyTimerRule();
    return object;
}

void AutosaveController::setAutosavingDelay(double seconds)
{
    if (seconds == m_delay)
        return;
    m_delay = seconds;
    applyTimerRule();
}

void AutosaveController::_startRecover()
{
    // A plain flag, not a counter: the first _endRecover resumes autosaving however many starts
    // came before it.
    m_recovering = true;
    applyTimerRule();
}

void AutosaveController::_endRecover()
{
    m_recovering = false;
    applyTimerRule();
}

// The one place that starts and stops the repeating timer. Call it after a change to the recovery
// flag, the delay or the registered editors; calling it with nothing changed leaves a running
// timer alone.
void AutosaveController::applyTimerRule()
{
    const auto dropTimer = [this] {
        delete m_timer;
        m_timer = nullptr;
    };
    if (m_recovering) {
        dropTimer();
        return;
    }
    // A timer with another interval is replaced. A delay of 2.5 gives 2500 ms; if that is what
    // already runs, the timer keeps its rhythm, so registering more editors does not postpone the
    // next save.
    if (m_timer && m_timer->interval() != static_cast<int>(m_delay * 1000))
        dropTimer();
    dropGoneEditors();
    // A delay of zero or less turns autosaving off, here and in objectDidEdit.
    if (m_delay > 0 && !m_objects.empty()) {
        if (!m_timer) {
            m_timer = new QTimer(this);
            m_timer->setInterval(static_cast<int>(m_delay * 1000));
            connect(m_timer, &QTimer::timeout, this, &AutosaveController::autosaveAll);
            m_timer->start();
        }
    } else {
        dropTimer();
    }
}

void AutosaveController::objectDidEdit(QObject *editor)
{
    if (m_recovering || m_delay <= 0 || !isRegistered(editor))
        return;
    // Each editor is queued once, however many edits arrive before the timer fires.
    if (std::find(m_edited.begin(), m_edited.end(), editor) == m_edited.end())
        m_edited.emplace_back(editor);
    if (!m_settleTimer) {
        m_settleTimer = new QTimer(this);
        m_settleTimer->setSingleShot(true);
        m_settleTimer->setInterval(kSettleMilliseconds);
        connect(m_settleTimer, &QTimer::timeout, this, [this] {
            // The list is taken and emptied before any saving, so an edit arriving while an editor
            // writes goes into a fresh list and is not lost.
            const std::vector<QPointer<QObject>> edited = std::exchange(m_edited, {});
            // Checked again because recovery may have begun, or the delay been set to zero,
            // between the edit and this moment.
            if (m_recovering || m_delay <= 0)
                return;
            // An editor may have been destroyed or deregistered while it waited: the first makes
            // its pointer null, the second makes autosaveObjectOf return null.
            for (const QPointer<QObject> &editor : edited)
                if (std::shared_ptr<AutosaveObject> object = editor ? autosaveObjectOf(editor) : nullptr) {
                    object->autosave();
                    emit didAutosave(object->autosavePath());
                }
        });
    }
    m_settleTimer->start(); // restarted by every edit
}

void AutosaveController::autosaveAll()
{
    dropGoneEditors();
    // An editor may deregister while another writes (a sheet, say): work on a copy.
    const auto objects = m_objects;
    // The pointers in the copy still turn null when an editor is destroyed during the loop, so
    // each one is tested just before its turn.
    for (const auto &[editor, entry] : objects) {
        if (!entry.first)
            continue;
        entry.second->autosave();
        emit didAutosave(entry.second->autosavePath());
    }
}

std::optional<AutosaveRecoveryTarget> OpenAutosaveRecoveryTarget(const QString &path, const QVariantMap &info,
                                                                 AutosaveRecoveryHost &host)
{
    const int type = AutosaveServerTypeOfWord(info.value("servertype").toString());
    AutosaveRecoveryTarget target;
    target.server =
        host.findServer(info.value("connection").toString(), type, info.value("projectUUID").toString());
    TAdmServer *server = target.server.get();
    // Nothing else is tried without a live connection. Like every failure below it gives nullopt,
    // and this function removes neither the entry nor the file.
    if (!server || !host.OpenConnection(server))
        return std::nullopt;
    const QString database = info.value("database").toString();
    const QString schema = info.value("schema").toString();
    // The list is fetched if it is empty, because the FindDatabase calls below need it.
    if (server->databases().isEmpty())
        server->GetDatabases(false);
    if (type == kServerTypePostgreSQL || type == kServerTypeSQLServer) {
        target.space = server->FindDatabase(database);
        // Schemas inside a catalog are the catalog's own list, which these servers do not load here.
        if (target.space && info.contains("schema"))
            target.space = nullptr;
    } else if (type == kServerTypeOracle) {
        target.space = server->FindDatabase(schema);
    } else if (type == kServerTypeMySQL || type == kServerTypeSQLite || type == kServerTypeMariaDB) {
        target.space = server->FindDatabase(database);
    }
    // An entry that names a database or schema which was not found is refused, so the text does
    // not open in the wrong place. An entry made directly on a server has neither key and goes on
    // with a null space.
    if ((type >= 1 && type <= 6) && (info.contains("schema") || info.contains("database")) && !target.space)
        return std::nullopt;
    if (target.space && !target.space->Active())
        target.space->Activate();
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        return std::nullopt;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The bytes may not yield a text, in which case the entry is refused instead of opening an
    // empty editor.
    const std::optional<QString> text = AutosaveRecoveryText(in.readAll());
    if (!text)
        return std::nullopt;
    target.text = *text;
    return target;
}
