#pragma once

// Autosave of editors with unsaved edits: each registered editor writes a recovery file now and then,
// and every recovery file is listed in the "autosave" user default (path -> autosave record), where
// the recovery at the next start finds it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QTimer;
class TAdmObject;
class TAdmObjectSpace;
class TAdmServer;
class TAdmProject;

// What an editor implements to take part. The recovery side is registered per class name
// (RegisterAutosaveClass), the name the editor writes under "type".
class AutosaveObjectProtocol
{
public:
    virtual ~AutosaveObjectProtocol() = default;
    virtual QVariantMap autosaveInfo() const = 0;
    virtual QString autosaveDirectory() const = 0;
    // Writes the editor's whole text to path; NO when the file could not be written.
    virtual bool autosaveWithPath(const QString &path) = 0;
};

// The services recovery needs of the main window; the defaults work over the loaded connections.
class AutosaveRecoveryHost
{
public:
    virtual ~AutosaveRecoveryHost() = default;
    virtual std::shared_ptr<TAdmServer> findServer(const QString &name, int connType,
                                                   const QString &projectUUID);
    virtual std::shared_ptr<TAdmProject> findProject(const QString &projectUUID);
    // Opens the connection when it is not open yet; NO when it stays closed.
    virtual bool OpenConnection(TAdmServer *server);
    static AutosaveRecoveryHost &defaultHost();
};

// What a recovery record names, opened: its connection, the schema or database the record names (none
// when it names neither) and the recovery file's UTF-8 text. Nothing when the connection or a named
// holder is missing, the file is absent or a folder, or it does not decode.
struct AutosaveRecoveryTarget
{
    std::shared_ptr<TAdmServer> server;
    std::shared_ptr<TAdmObjectSpace> space;
    QString text;
};
std::optional<AutosaveRecoveryTarget> OpenAutosaveRecoveryTarget(const QString &path, const QVariantMap &info,
                                                                 AutosaveRecoveryHost &host);

// recoveryWithPath:info: of an editor class: the reopened editor, or null.
using AutosaveRecoveryFunction =
    std::function<QObject *(const QString &path, const QVariantMap &info, AutosaveRecoveryHost &host)>;
void RegisterAutosaveClass(const QString &className, AutosaveRecoveryFunction recovery);
AutosaveRecoveryFunction AutosaveClassNamed(const QString &className);

// The server type words of the record: 1 and 6 "mysql", 2 "pgsql", 3 "oracle", 4 "sqlite", 5 "mssql".
QString AutosaveServerTypeWord(int serverType);    // empty for other types
int AutosaveServerTypeOfWord(const QString &word); // "mariadb" gives 6; unknown words 0
// The record of an editor of an object held by holder (a connection or an object space).
QVariantMap AutosaveInfoForHolder(const TAdmObject *holder, const QString &name, const QString &className);
// The kind name shown in the recovery list; empty for classes without one.
QString localizedStringFromClassName(const QString &className);

// The candidate recovery file paths: "<directory>/<name> (Autosaved)" then " - 1", " - 2", ...
QString AutosaveCandidatePath(const QString &directory, const QString &name, int counter);
// Where the recovery files of editors without a save folder go: a folder of the user's own under the
// application folder, created 0700.
QString AutosaveFallbackFolder();
// YES when path is a recovery file of an object of that name in the query folder of a loaded
// connection or of one of its object spaces, or in the fallback folder: the only files recovery may
// delete.
bool IsAutosaveRecoveryFilePath(const QString &path, const QString &name);

// The "autosave" user default.
void AddAutosaveItem(const QString &path, const QVariantMap &info);
// Deletes the file when it is a recovery file of the entry's name, then drops the entry.
void RemoveAutosaveItem(const QString &path);

class AutosaveObject
{
public:
    static std::shared_ptr<AutosaveObject> instanceWithObject(QObject *editor);
    QObject *object() const { return m_object.data(); }
    QString autosavePath() const { return m_autosavePath; }
    void setAutosavePath(const QString &path) { m_autosavePath = path; }
    void autosave();
    void remove();

private:
    QPointer<QObject> m_object;
    QString m_autosavePath;
};

class AutosaveController : public QObject
{
    Q_OBJECT
public:
    static AutosaveController *defaultController();

    void addObject(QObject *editor) { _addObject(editor); }
    void removeObject(QObject *editor) { _removeObject(editor); }
    std::shared_ptr<AutosaveObject> _addObject(QObject *editor);
    std::shared_ptr<AutosaveObject> _removeObject(QObject *editor);
    std::shared_ptr<AutosaveObject> autosaveObjectOf(QObject *editor) const;
    bool isRegistered(QObject *editor) const { return autosaveObjectOf(editor) != nullptr; }

    void setAutosavingDelay(double seconds);
    double autosavingDelay() const { return m_delay; }
    void _startRecover();
    void _endRecover();
    bool isRecovering() const { return m_recovering; }
    bool isTimerRunning() const { return m_timer != nullptr; }
    // One tick: every registered editor writes its recovery file.
    void autosaveAll();
    // A registered editor's text changed: it writes its recovery file once its text has rested for
    // kSettleMilliseconds, besides the ticks (nothing while autosave is off or recovery runs).
    void objectDidEdit(QObject *editor);
    static constexpr int kSettleMilliseconds = 2000;

signals:
    // After each editor's autosave (the kill test counts them).
    void didAutosave(const QString &path);

private:
    AutosaveController();
    void applyTimerRule();
    void dropGoneEditors();

    std::map<QObject *, std::pair<QPointer<QObject>, std::shared_ptr<AutosaveObject>>> m_objects;
    double m_delay = 30;
    QTimer *m_timer = nullptr;
    QTimer *m_settleTimer = nullptr;
    std::vector<QPointer<QObject>> m_edited;
    bool m_recovering = false;
};
