#pragma once

// The families of the object menus: the items of a family's menus are enabled by the family's rules.
// A kind of object names its family in its row.

enum class MenuFamily {
    None,
    Connection,
    Schema,
    Table,
    View,
    Routine,
    Query,
    Sequence,
    Tablespace,
    Synonym,
    PublicSynonym,
    DatabaseLink,
    PublicDatabaseLink,
    Package,
    Type,
    Trigger,
    Index,
    MaterializedView,
    MaterializedViewLog,
    Directory,
    Java,
    XMLSchema,
    RecycleBin,
    ServerUser,
    ServerRole,
};
