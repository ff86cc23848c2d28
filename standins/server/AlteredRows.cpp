/*
 * Compares the table's stored columns with the altered ones, turns each difference that existing
 * rows could contradict into a requirement, and gives each requirement its SQL test and its error.
 * The three public functions share no state and touch no database: a RowRequirement carries
 * everything from rowRequirements to violationQuery and violationError. Column requirements come
 * first in the list, constraints after them.
 */
#include "standins/server/AlteredRows.h"

#include "standins/server/RewriterTokens.h"

#include <algorithm>

namespace standin {

namespace {

// The comparison is exact, so the type has to arrive in upper case and without its length.
bool isCharacterType(const std::string &type)
{
    for (const char *name : {"VARCHAR2", "VARCHAR", "CHAR", "NVARCHAR2", "NCHAR", "RAW"})
        if (type == name)
            return true;
    return false;
}

// The pointer leads into the vector passed in, so that vector must outlive its use.
const ColumnShape *shapeNamed(const std::vector<ColumnShape> &shapes, const std::string &name)
{
    const auto found =
        std::find_if(shapes.begin(), shapes.end(), [&](const ColumnShape &s) { return s.name == name; });
    return found == shapes.end() ? nullptr : &*found;
}

} // namespace

std::vector<RowRequirement> rowRequirements(const std::string &storedCreate,
                                            const TableAlteration &alteration)
{
    std::vector<RowRequirement> out;
    if (!alteration.rebuild)
        return out;
    const std::vector<ColumnShape> before = columnShapesOfCreate(storedCreate);
    for (const ColumnShape &now : columnShapes(alteration.items)) {
        // Each kept pair holds the new name first and the old one second, so a renamed column is
        // still compared with its own earlier shape. A column without a pair counts as added.
        const auto kept = std::find_if(alteration.kept.begin(), alteration.kept.end(),
                                       [&](const auto &pair) { return pair.first == now.name; });
        const ColumnShape *old = kept == alteration.kept.end() ? nullptr : shapeNamed(before, kept->second);
        if (!old) {
            if (now.notNull && !now.hasDefault)
                out.push_back({RowRequirement::EmptyTable, now.name});
            continue;
        }
        // The old name is recorded because the query runs on the table as it stands before the
        // change.
        if (now.notNull && !old->notNull)
            out.push_back({RowRequirement::NoNulls, old->name});
        // A size below zero means no known length. Going from VARCHAR2(20) to VARCHAR2(10) gives a
        // requirement of size 10, while an equal or larger size asks nothing.
        if (isCharacterType(now.type) && isCharacterType(old->type) && now.size >= 0 &&
            (old->size < 0 || now.size < old->size))
            out.push_back({RowRequirement::ValuesFit, old->name, now.size, now.characters});
    }
    for (const ValidatedConstraint &constraint : alteration.validated)
        out.push_back({constraint.kind == "UNIQUE" ? RowRequirement::UniqueKeys : RowRequirement::CheckHolds,
                       "", -1, false, constraint});
    return out;
}

std::string violationQuery(const RowRequirement &requirement, const std::string &qualifiedTable)
{
    const std::string column = quotedIdentifier(requirement.column);
    std::string condition;
    switch (requirement.kind) {
    case RowRequirement::EmptyTable:
        condition = "1 = 1";
        break;
    case RowRequirement::NoNulls:
        condition = column + " IS NULL";
        break;
    case RowRequirement::ValuesFit:
        condition =
            (requirement.characters ? "length(" + column + ")" : "length(CAST(" + column + " AS BLOB))") +
            " > " + std::to_string(requirement.size);
        break;
    case RowRequirement::UniqueKeys: {
        // Rows whose key columns are all null are never duplicates.
        std::string columns, present;
        for (const std::string &name : requirement.constraint.columns) {
            columns += (columns.empty() ? "" : ", ") + quotedIdentifier(name);
            present += (present.empty() ? "" : " OR ") + quotedIdentifier(name) + " IS NOT NULL";
        }
        // GROUP BY treats nulls as equal, so two rows (1, NULL) form a group of 2 and are
        // reported, while rows (NULL, NULL) are already gone through the WHERE.
        return "SELECT 1 FROM " + qualifiedTable + " WHERE " + present + " GROUP BY " + columns +
               " HAVING COUNT(*) > 1 LIMIT 1";
    }
    case RowRequirement::CheckHolds:
        // A condition that is unknown for a row holds for it.
        condition = "NOT (" + requirement.constraint.condition + ")";
        break;
    }
    return "SELECT 1 FROM " + qualifiedTable + " WHERE " + condition + " LIMIT 1";
}

OraError violationError(const RowRequirement &requirement, const std::string &schema)
{
    switch (requirement.kind) {
    case RowRequirement::EmptyTable:
        return oraError(1758);
    case RowRequirement::ValuesFit:
        return oraError(1441);
    case RowRequirement::UniqueKeys:
    case RowRequirement::CheckHolds: {
        // A constraint without a name is reported under the bare prefix, as in HR.SYS_C.
        const std::string name = requirement.constraint.name.empty() ? "SYS_C" : requirement.constraint.name;
        return oraError(requirement.kind == RowRequirement::UniqueKeys ? 2299 : 2293, {schema + "." + name});
    }
    case RowRequirement::NoNulls:
        break;
    }
    // The NOT NULL constraint being made has no name yet.
    return oraError(2296, {schema + "."});
}

} // namespace standin
