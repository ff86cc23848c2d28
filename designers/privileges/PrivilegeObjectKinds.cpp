/*
 * Sorts the one-letter kinds into the coarser groups that are counted together. A plain scan of a
 * small constant table is enough: several letters may share a group, as function, procedure and
 * trigger function do.
 */
#include "designers/privileges/PrivilegeObjectKinds.h"

std::optional<PrivilegeKindGroup> PrivilegeKindGroupOf(char kind)
{
    using G = PrivilegeKindGroup;
    struct Row
    {
        char kind;
        G group;
    };
    // Letters are matched case-sensitively, so 'D' is a database and 'd' a directory.
    static constexpr Row kRows[] = {
        {PrivilegeKind::Tablespace, G::Tablespace},
        {PrivilegeKind::Column, G::Column},
        {PrivilegeKind::Database, G::Database},
        {PrivilegeKind::Function, G::StoredProc},
        {PrivilegeKind::JavaSource, G::Java},
        {PrivilegeKind::Package, G::Package},
        {PrivilegeKind::Language, G::Language},
        {PrivilegeKind::MaterializedView, G::MaterializedView},
        {PrivilegeKind::Procedure, G::StoredProc},
        {PrivilegeKind::Sequence, G::Sequence},
        {PrivilegeKind::TriggerFunction, G::StoredProc},
        {PrivilegeKind::Schema, G::Schema},
        {PrivilegeKind::Table, G::Table},
        {PrivilegeKind::View, G::View},
        {PrivilegeKind::Type, G::Type},
        {PrivilegeKind::Directory, G::Directory},
        {PrivilegeKind::JavaResource, G::Java},
        {PrivilegeKind::JavaClass, G::Java},
    };
    for (const Row &row : kRows) {
        if (row.kind == kind)
            return row.group;
    }
    // The group node letter 'G' and the unknown letter 'U' have no row and end here.
    return std::nullopt;
}
