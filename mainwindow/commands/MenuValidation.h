#pragma once

// Which item of the resources' menus may be chosen: a pure function of the menu family the item
// lies in, its tag and a snapshot of the main window's selection.

#include <QString>
#include <vector>

enum class MenuFamily;

// The families in the order an item's menu is matched against them.
const std::vector<MenuFamily> &MenuFamilyOrder();
// The object type id whose menus form the family: the connection's, the schema's, or the kind's whose
// row names the family.
int MenuFamilyTypeId(MenuFamily family);

struct MenuSelectionSnapshot
{
    bool connection = false;         // a connection is selected
    bool connectionOpen = false;     // ... and it is active
    bool databaseSelected = false;   // a database or schema is selected
    bool databaseOpen = false;       // ... and it is active
    bool schemaSelected = false;     // the selected database is a schema
    bool currentSchema = false;      // its name is the connection's current schema's
    bool object = false;             // an object of the family's kind is selected
    int connectionVersion = 0;       // the selected connection's server version number
    int schemaVersion = 0;           // the selected schema's server version number
    QString javaType;                // of the selected Java object
    QString binType;                 // of the selected recycle bin entry
    bool typeBodyPossible = false;   // the selected type has a body, or methods for one
    bool xmlSchemaMatch = false;     // a global XML schema a local one of its URL hides
    bool xmlSchemaOfCurrent = false; // the object's connection's current schema is the selected schema
    int listedType = 1;              // the main window's listed object type
};

// The answer of the server-neutral resources: the diagram item (10003) only while tables are listed.
bool BaseValidateMenuItem(int tag, int listedType);
bool ValidateMenuItem(MenuFamily family, int tag, const MenuSelectionSnapshot &selection);
