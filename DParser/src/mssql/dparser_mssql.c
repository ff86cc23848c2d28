/* Readers of the SQL Server object records. */
#include "Common/ServerType.h"
#include "DParser/src/mssql/dparser_mssql_int.h"

static DParserMSSQLState *mssqlState(DParser *p)
{
    return p && p->dialect == kServerTypeSQLServer ? (DParserMSSQLState *)p->state : NULL;
}

int dparser_mssql_number_of_views(DParser *p)
{
    DParserMSSQLState *s = mssqlState(p);
    return s ? s->viewCount : 0;
}

DParserMSSQLView *dparser_mssql_view_at(DParser *p, unsigned int index)
{
    DParserMSSQLState *s = mssqlState(p);
    DPARSER_RETURN_NTH(s ? s->views : NULL, index);
}

DParserMSSQLTrigger *dparser_mssql_trigger_at(DParser *p, unsigned int index)
{
    DParserMSSQLState *s = mssqlState(p);
    DPARSER_RETURN_NTH(s ? s->triggers : NULL, index);
}

DParserMSSQLProcFunc *dparser_mssql_proc_func_at(DParser *p, unsigned int index)
{
    DParserMSSQLState *s = mssqlState(p);
    DPARSER_RETURN_NTH(s ? s->procs : NULL, index);
}

/* Getters that read one field of a record; a null record gives the default. */
#define DPARSER_MSSQL_FIELD_GETTERS(X)                                                                       \
    X(const char *, dparser_mssql_view_name, DParserMSSQLView, name, NULL)                                   \
    X(int, dparser_mssql_view_col_offset, DParserMSSQLView, colOffset, 0)                                    \
    X(int, dparser_mssql_view_col_len, DParserMSSQLView, colLength, 0)                                       \
    X(int, dparser_mssql_view_body_offset, DParserMSSQLView, bodyOffset, 0)                                  \
    X(int, dparser_mssql_view_body_len, DParserMSSQLView, bodyLength, 0)                                     \
    X(int, dparser_mssql_view_with_options, DParserMSSQLView, options, 0)                                    \
    X(const char *, dparser_mssql_trigger_name, DParserMSSQLTrigger, name, NULL)                             \
    X(int, dparser_mssql_trigger_body_offset, DParserMSSQLTrigger, bodyOffset, 0)                            \
    X(int, dparser_mssql_trigger_options, DParserMSSQLTrigger, options, 0)                                   \
    X(const char *, dparser_mssql_proc_func_schema, DParserMSSQLProcFunc, schema, NULL)                      \
    X(const char *, dparser_mssql_proc_func_name, DParserMSSQLProcFunc, name, NULL)                          \
    X(const char *, dparser_mssql_proc_func_type, DParserMSSQLProcFunc, type, NULL)                          \
    X(const char *, dparser_mssql_proc_func_num, DParserMSSQLProcFunc, number, NULL)                         \
    X(int, dparser_mssql_proc_func_create_offset, DParserMSSQLProcFunc, createOffset, 0)                     \
    X(int, dparser_mssql_proc_func_pos_of_name, DParserMSSQLProcFunc, nameOffset, 0)                         \
    X(int, dparser_mssql_proc_func_pos_after_name, DParserMSSQLProcFunc, afterNameOffset, 0)

DPARSER_MSSQL_FIELD_GETTERS(DPARSER_DEFINE_FIELD_GETTER)

static const char *part(DParser *p, int i)
{
    DParserMSSQLState *s = mssqlState(p);
    return s && s->fourParts ? s->fourParts->part[i] : NULL;
}

const char *dparser_mssql_4parts_part1(DParser *p)
{
    return part(p, 0);
}
const char *dparser_mssql_4parts_part2(DParser *p)
{
    return part(p, 1);
}
const char *dparser_mssql_4parts_part3(DParser *p)
{
    return part(p, 2);
}
const char *dparser_mssql_4parts_part4(DParser *p)
{
    return part(p, 3);
}
