#pragma once

// The names of the object kinds' pictures: toolbar, connection tree, list rows with their
// not-valid, Java and type variants, designer tabs; and the pictures themselves, our own, by name.

#include <QIcon>
#include <QString>
#include <QStringList>

// An empty name for an id no table lists.
QString ToolbarIconName(int typeId);
QString EntityIconName(int typeId);
// Java objects (70, not valid 71) by their kind, compared exactly; other ids as EntityIconName.
QString EntityIconNameWithType(int typeId, const QString &javaKind);
// Object types (23) by the flag (non-zero: object type, zero: collection type); 69 whatever it is.
QString EntityIconNameWithInfo(int typeId, int objectTypeFlag);
QString DesignIconName(int typeId);
QString ConnectionTreeIconName(bool cloud);
QString SchemaIconName(bool open);

struct ConnectionIconFacts
{
    bool signedIn = false; // a cloud account is signed in
    bool pendingSync = false;
    bool dirty = false;
    bool synced = false;
    bool open = false;
};
QString ConnectionIconName(const ConnectionIconFacts &facts);
// A query of a connection whose sync is pending: by its own dirty flag; otherwise the plain one.
QString QueryIconName(bool connectionPending, bool queryDirty);

// Every name the lookups can answer.
QStringList ObjectIconNames();
// The picture of the name; a null icon for a name without one.
QIcon ObjectImage(const QString &name);
