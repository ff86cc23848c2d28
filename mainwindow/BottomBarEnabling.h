#pragma once

// Which buttons of the object list's bottom bar are enabled, as a function of the listed kind, of
// whether the connection, database or schema it lists from is open, and of what is selected.
// Each kind's rule names the buttons it decides; the others keep their state.

#include <QMap>
#include <QString>

struct BottomBarFacts
{
    enum Selection { Nothing, Object, ImportProfile, ExportProfile };
    int listedType = 0;
    bool connected = false; // the holder exists and is open
    Selection selection = Nothing;
    QString objectKind;    // a Java object's javaType, a recycle-bin entry's type
    int serverType = 0;    // of the holder's connection
    int serverVersion = 0; // of the holder's connection
    bool holderIsCurrentSchema = false;
    bool holderIsMain = true; // SQLite: the main database
};

// The first segment of the refresh control, beside the button keys.
inline constexpr const char *kRefreshSegmentKey = "refresh segment";

// Button key (or kRefreshSegmentKey) to enabled; empty for a kind whose rule changes nothing.
QMap<QString, bool> BottomBarEnabling(const BottomBarFacts &facts);

// Where a listed kind's objects live, for the holder a rule looks at.
enum class BottomBarHolder { None, Schema, Server, Database, Catalog, SchemaOrCatalog, SchemaOrServer };
BottomBarHolder BottomBarHolderOfType(int listedType);
