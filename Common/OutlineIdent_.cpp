/*
 * Creates and frees the records of the outline tree by hand, since they are plain aggregates
 * without destructors. Freeing a block releases its texts and variables, then its methods and
 * nested blocks through mutual recursion with the list function, so stack use follows the nesting
 * depth. The delete functions accept null.
 */
#include "Common/OutlineIdent_.h"

VariableIdent *newVariableIdent()
{
    return new VariableIdent{nullptr, nullptr, nullptr, 2, 0};
}

void deleteVariableIdent(VariableIdent *ident)
{
    if (!ident)
        return;
    delete[] ident->name1;
    delete[] ident->name2;
    delete[] ident->type;
    delete ident;
}

void deleteVariableIdentVector(std::vector<VariableIdent *> *list)
{
    if (!list)
        return;
    for (VariableIdent *ident : *list)
        deleteVariableIdent(ident);
    delete list;
}

CompoundStmtIdent *newCompoundStmtIdent()
{
    // The values follow the order of the struct's fields. The four lists exist from the start, so
    // code that fills a node can push into them without a test.
    return new CompoundStmtIdent{nullptr,
                                 nullptr,
                                 nullptr,
                                 2,
                                 0,
                                 0,
                                 0,
                                 0,
                                 new std::vector<VariableIdent *>,
                                 new std::vector<VariableIdent *>,
                                 new std::vector<CompoundStmtIdent *>,
                                 new std::vector<CompoundStmtIdent *>};
}

void deleteCompoundStmtIdent(CompoundStmtIdent *ident)
{
    if (!ident)
        return;
    delete[] ident->name1;
    delete[] ident->name2;
    delete[] ident->type;
    deleteVariableIdentVector(ident->parameters);
    deleteVariableIdentVector(ident->variables);
    deleteCompoundStmtIdentVector(ident->methods);
    deleteCompoundStmtIdentVector(ident->blocks);
    delete ident;
}

void deleteCompoundStmtIdentVector(std::vector<CompoundStmtIdent *> *list)
{
    if (!list)
        return;
    for (CompoundStmtIdent *ident : *list)
        deleteCompoundStmtIdent(ident);
    delete list;
}

void replaceIdentText(char *&field, char *text)
{
    // The old text goes first, so text must not be the pointer the field already holds.
    delete[] field;
    field = text;
}
