/*
 * Creates and frees the records of Oracle stored programs, appending each new one to the list in
 * the parse state that matches its kind and raising that list's counter.
 */
#include "DParser/src/oracle/dparser_oracle.h"

#include <stdlib.h>

void DParserOracleCreateStoredProg(DParserOracleState *state, int32_t kind, const DParserToken *schema,
                                   const DParserToken *name, int32_t nameStart, int32_t nameEnd)
{
    DParserOracleStoredProg *prog, **head, *last;
    int32_t *count;
    /* Rejecting other kinds before allocating means the default branch below can only be kind 4. */
    if (!state || kind < 1 || kind > 4)
        return;
    prog = (DParserOracleStoredProg *)calloc(1, sizeof(*prog));
    if (!prog)
        return;
    prog->kind = kind;
    prog->schema = DParserGetNameFromToken(state->handle, schema);
    prog->name = DParserGetNameFromToken(state->handle, name);
    prog->nameStart = nameStart;
    prog->nameEnd = nameEnd;
    switch (kind) {
    case 1:
        head = &state->procedures;
        count = &state->procedureCount;
        break;
    case 2:
        head = &state->functions;
        count = &state->functionCount;
        break;
    case 3:
        head = &state->packages;
        count = &state->packageCount;
        break;
    default:
        head = &state->types;
        count = &state->typeCount;
        break;
    }
    if (!*head) {
        *head = prog;
    } else {
        /* Walks to the tail so that the list keeps the order of creation; there is no tail
           pointer, so each append costs time in proportion to the list's length. */
        for (last = *head; last->next; last = last->next) {
        }
        last->next = prog;
        prog->prev = last;
    }
    (*count)++;
}

/* Leaves the neighbours' links untouched, so read next before deleting while walking a list. */
void DParserOracleDeleteStoredProg(DParserOracleStoredProg *prog)
{
    if (!prog)
        return;
    free(prog->name);
    free(prog->schema);
    free(prog);
}
