#pragma once

// The one-letter kinds of the privilege editor's tree nodes and object-privilege entries, and the
// kind groups whose counters and privilege name lists the add dialog keeps.

#include <optional>

namespace PrivilegeKind {
constexpr char Tablespace = 'B';
constexpr char Column = 'C';
constexpr char Database = 'D';
constexpr char Function = 'F';
constexpr char Group = 'G'; // a group node of the tree; carries no privileges
constexpr char JavaSource = 'J';
constexpr char Package = 'K';
constexpr char Language = 'L';
constexpr char MaterializedView = 'M';
constexpr char Procedure = 'P';
constexpr char Sequence = 'Q';
constexpr char TriggerFunction = 'R';
constexpr char Schema = 'S';
constexpr char Table = 'T';
constexpr char Unknown = 'U'; // a new node or entry; matches no rule
constexpr char View = 'V';
constexpr char Type = 'Y';
constexpr char Directory = 'd';
constexpr char JavaResource = 'j';
constexpr char JavaClass = 'l';
} // namespace PrivilegeKind

// In the order of the selection counters and of the name lists.
enum class PrivilegeKindGroup {
    Database,
    Tablespace,
    Directory,
    Schema,
    Language,
    Table,
    View,
    StoredProc,
    Sequence,
    Package,
    MaterializedView,
    Type,
    Java,
    Column,
};
constexpr int kPrivilegeKindGroupCount = 14;

// The group of a kind letter; none for group nodes and unknown kinds.
std::optional<PrivilegeKindGroup> PrivilegeKindGroupOf(char kind);
