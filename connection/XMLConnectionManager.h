#pragma once

// The connection exchange file (".kcx"): an XML document whose root "Connections" holds one
// "Connection" element per connection. Export appends connections and saves; import reads a file,
// asks about name conflicts, stores every accepted connection for My Connections in the settings at
// once and answers the new connection objects. No password of any kind is written or read.

#include "model/TAdmServer.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class MainWindowServices;
class QWidget;
struct _xmlDoc;
struct _xmlNode;

// What the last load could not take, for the user: why the file could not be read at all, and the
// connections left out with their lines.
struct ExchangeImportReport
{
    QString failure;
    QStringList notes;      // entries without a name or a type, one line each
    QStringList refused;    // names the connection dialog would refuse, one line each
    QStringList otherKinds; // connections of another kind, one line each
    int cleanedNames = 0;   // names taken without their control characters or blanks around
};

class XMLConnectionManager
{
public:
    // The answers of the conflict question.
    enum ConflictMethod { Replace = 1, Skip = 0, Cancel = -1 };

    // An empty document whose root is "Connections" with "Ver" "1.3".
    XMLConnectionManager();
    ~XMLConnectionManager();
    XMLConnectionManager(const XMLConnectionManager &) = delete;
    XMLConnectionManager &operator=(const XMLConnectionManager &) = delete;

    // Appends one "Connection" element (and its "Advance" children) for the connection.
    void generateXML(const TAdmServer &server);
    void setPath(const QString &path) { m_path = path; }
    QString path() const { return m_path; }
    // Writes the document in UTF-8, indented; NO when the file could not be written.
    bool save();

    // Reads the file. intoProjectUUID is where the caller puts the connections (empty: My Connections):
    // a name clashes there, wherever the file says the connection came from. Those accepted for My
    // Connections are already stored; those for a project are not stored at all.
    TAdmServerList load(const QString &path, const QString &intoProjectUUID);
    TAdmServerList load(const QString &path) { return load(path, QString()); }
    TAdmServerList servers() const { return m_servers; }
    const ExchangeImportReport &report() const { return m_report; }

    // Through which duplicates are found; without one the stored connections are searched.
    MainWindowServices *korvanemain = nullptr;
    // The window the conflict question belongs to.
    QWidget *parentWindow = nullptr;

    // The version number of a "Ver" text: absent 1.0, not a number 0.
    static double versionOfText(const QString &text, bool present);
    // A save path read from a file, kept only when it lies inside the application folder.
    static QString confinedSavePath(const QString &path);

private:
    // The modal question for a connection whose name is taken; *forAll takes the box's state.
    // The question names the connection and where the one of that name lives: My Connections or its
    // project.
    ConflictMethod askConflict(const QString &name, const TAdmServer &existing, bool *forAll);
    TAdmServerPtr findDuplicate(const QString &name, int serverType, const QString &projectUUID);

    _xmlDoc *m_doc = nullptr;
    QString m_path;
    TAdmServerList m_servers;
    ExchangeImportReport m_report;
    // The window's connections of each project and type by lower-case name, for the current load.
    QHash<QString, QHash<QString, TAdmServerPtr>> m_existing;
    bool isSetForAllConflict = false;
    ConflictMethod method = Skip;
};
