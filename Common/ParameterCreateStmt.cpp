/*
 * Adds to a body block what a stored-program CREATE has beyond it: name, parameters, return type
 * and, for triggers, the tables whose rows NEW and OLD stand for. Completion asks it for
 * candidates, while the outline takes a node the base class has filled and overwrites its heading.
 * The texts put into either result are copies, so the records can be freed independently of the
 * statement.
 */
#include "Common/ParameterCreateStmt.h"

#include "Common/OutlineIdent_.h"
#include "Common/PossibleIdent.h"
#include "Common/TableInfo.h"
#include "Common/VariableInfo.h"

CODE_MODEL_POOL_DEFINE(ParameterCreateStmt)

namespace {

int32_t outlineMask(int32_t createStmtType)
{
    // Indexed by CreateStmtType, so the order must match that enum: 2 gives OutlineMaskFunction,
    // while 0, 6 or a negative value gives the unknown mask.
    static constexpr int32_t masks[] = {OutlineMaskUnknownCreate, OutlineMaskProcedure, OutlineMaskFunction,
                                        OutlineMaskPackage,       OutlineMaskType,      OutlineMaskTrigger};
    return createStmtType > 0 && createStmtType < 6 ? masks[createStmtType] : OutlineMaskUnknownCreate;
}

} // namespace

ParameterCreateStmt::ParameterCreateStmt(pANTLR3_BASE_TREE node, CodeUnit *holder, CodeUnit *nameUnit,
                                         std::vector<CodeUnit *> *parentUnits)
    : CompoundStmt(node, holder)
{
    adoptNameParts(nameUnit, parentUnits, nullptr);
}

ParameterCreateStmt::~ParameterCreateStmt()
{
    // returnType is not freed here, because its text belongs to the parse.
    deleteVector(parameters);
    delete rowsTable;
}

bool ParameterCreateStmt::isClassType(ClassType type) const
{
    return type == ClassTypeParameterCreateStmt;
}

bool ParameterCreateStmt::isInheritedFrom(ClassType type) const
{
    return ParameterCreateStmt::isClassType(type) || CompoundStmt::isInheritedFrom(type);
}

void ParameterCreateStmt::addParameter(VariableInfo *parameter)
{
    appendTo(parameters, parameter);
}

void ParameterCreateStmt::setRowsTable(TableInfo *table)
{
    // The table held before is deleted, so a pointer taken from getRowsTable does not outlive this
    // call.
    delete rowsTable;
    rowsTable = table;
}

void ParameterCreateStmt::addRowsTableName(const char *qualifier, const char *name)
{
    if (!name || !name[0])
        return;
    // A missing qualifier is stored as an empty string, so it can be compared like the others and
    // matches only another missing one.
    const std::string q = qualifier ? qualifier : "";
    for (const RowsTableName &known : rowsTableNames)
        if (mystr_equal(known.qualifier.c_str(), q.c_str()) && mystr_equal(known.name.c_str(), name))
            return;
    rowsTableNames.push_back({q, name});
}

bool ParameterCreateStmt::getRowsCandidate(ConnType type, const char *word,
                                           std::vector<PossibleIdent *> &result) const
{
    // Having no rows table from either source gives false even for NEW or OLD.
    if ((!rowsTable && rowsTableNames.empty()) || !word ||
        !(mystr_equal(word, "NEW") || mystr_equal(word, "OLD")))
        return false;
    // newIdentFromIdent turns an empty qualifier into null, and its copies belong to the new
    // record, which deletePossibleIdent frees.
    const auto add = [&](const char *qualifier, const char *name, int32_t mask) {
        PossibleIdent *rows = newPossibleIdent();
        rows->name1 = newIdentFromIdent(qualifier);
        rows->name2 = newIdentFromIdent(name);
        rows->mask = mask;
        result.push_back(rows);
    };
    // These names still carry their quotes, unlike those in rowsTableNames. The temporary buffers
    // live until add returns, which is long enough because add copies them.
    if (rowsTable)
        add(dequoted(rowsTable->getLastParentText(), type, false).get(),
            dequoted(rowsTable->getNameText(), type, false).get(),
            static_cast<int32_t>(rowsTable->getIdentMask(PossibleIdentTable)));
    for (const RowsTableName &table : rowsTableNames)
        add(table.qualifier.c_str(), table.name.c_str(), PossibleIdentTable);
    return true;
}

void ParameterCreateStmt::getPossibleIdents(ConnType type, std::vector<PossibleIdent *> &result)
{
    appendVariableCandidates(parameters, result);
    CompoundStmt::getPossibleIdents(type, result);
}

void ParameterCreateStmt::getOutlineIdents(ConnType type, CompoundStmtIdent &node, int &counter,
                                           uint64_t base)
{
    // Runs first, since the heading fields set below must replace whatever it leaves in the node.
    CompoundStmt::getOutlineIdents(type, node, counter, base);
    // A routine met as a nested block already carries its block name: its own name replaces it.
    replaceIdentText(node.name1, newIdentFromIdent(getLastParentText()));
    replaceIdentText(node.name2, newIdentFromIdent(getNameText()));
    replaceIdentText(node.type, newIdentFromIdent(returnType));
    node.mask = outlineMask(createStmtType);
    // A position of 0 means there is no qualifier, and the name's own position is used. For hr.pay
    // the node points at hr, for pay at pay.
    const uint64_t first = getFirstParentPos();
    node.position = markerOffset(first ? first : getNamePos(), base);
    if (parameters)
        for (const VariableInfo *parameter : *parameters)
            if (parameter)
                node.parameters->push_back(newVariableIdentFrom(parameter, base));
}
