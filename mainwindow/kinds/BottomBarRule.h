#pragma once

// The rules that enable the object list's bottom bar, one per family of kinds: which buttons follow
// the connection, which the selection, and what else a kind's rule looks at.
enum class BottomBarRule {
    None,
    Table,
    View,
    StoredProc,
    Query,
    Basic,
    BasicWithArrow,
    Tablespace,
    DatabaseLink,
    Java,
    XMLSchema,
    RecycleBin,
    ServerRole
};
