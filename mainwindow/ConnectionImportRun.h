#pragma once

// The connections an exchange file gave, put into the window's list: each replaces the listed one of
// its name (letter case aside) and type where it lands. A listed one that is open closes first, as
// Close Connection closes it; when a tab's question holds that close, the run waits for the answer
// and goes on from there, so the connection is replaced or kept as the answer decided, and the box
// naming the kept ones comes once every question is answered.

#include "model/TAdmServer.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class KorvaneMain;

class ConnectionImportRun : public QObject
{
    Q_OBJECT
public:
    // Places the connections into the project of that UUID (none: among the local ones, whose stored
    // entries were `storedBefore` before the file was read). The number placed when it returns: all
    // of them unless a kept one is left out or a question is still open.
    static int start(KorvaneMain &main, const TAdmServerList &imported, const QString &projectUUID,
                     const QVariantMap &storedBefore);

private:
    ConnectionImportRun(KorvaneMain &main, const TAdmServerList &imported, const QString &projectUUID,
                        const QVariantMap &storedBefore);

    // From the next connection on; false when it stopped at a close that waits for its question.
    bool placeRest();
    // The close a question held has ended, one way or the other.
    void closeAnswered();
    void waitForTheClose();
    void place(const TAdmServerPtr &server, const TAdmServerPtr &removed);
    void keep(const TAdmServerPtr &server, const TAdmServerPtr &removed);
    // The tree shows what was placed so far, in its order (with the open connections' databases read
    // again when asked).
    void show(bool readDatabases);
    void finish();
    QString keyOf(const TAdmServer &server) const;

    KorvaneMain &m_main;
    const TAdmServerList m_imported;
    const QString m_projectUUID;
    const QVariantMap m_storedBefore;
    // The connections of the place they go to, by name and type, found once: a file may bring thousands.
    QHash<QString, TAdmServerPtr> m_present;
    qsizetype m_next = 0;
    qint64 m_order;
    int m_placed = 0;
    // Placed (or replaced) since the tree was last rebuilt.
    bool m_unshown;
    QStringList m_keptOpen;
    QMetaObject::Connection m_waiting;
};
