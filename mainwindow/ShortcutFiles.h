#pragma once

// Object shortcut files (an XML property list naming one table or view of a saved connection) and
// the kinds of files the program opens when they are handed to it.

#include <QString>
#include <QVariantMap>
#include <functional>

class TAdmObject;

// 1 to 6 by the shortcut extension, in any case; 0 for any other.
int ServerTypeByShortcutExtension(const QString &extension);
// The shortcut extension of a server type; empty for other types.
QString ShortcutExtensionByServerType(int serverType);

// The file's dictionary when it is a property-list dictionary holding all six keys; empty otherwise.
// The values are not checked.
QVariantMap ShortcutContentFromFile(const QString &path);
// The dictionary that points at a table or a view; empty for any other object.
QVariantMap ShortcutContentForEntity(const TAdmObject *object);

// A file handed to the program, by its extension: shortcuts by server type (any case), profiles
// and SQL files exactly as written.
struct HandedFile
{
    enum Kind { None, Shortcut, ImportProfile, ExportProfile, SQL };
    Kind kind = None;
    int serverType = 0; // a shortcut's
    int typeId = 0;     // an export profile's object type id
};
// importExtension / exportExtension: the profile extension of the program's server type (object
// type id of the export kind).
HandedFile KindOfHandedFile(const QString &path, const QString &importExtension,
                            const std::function<QString(int typeId)> &exportExtension);
