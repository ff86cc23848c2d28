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

const char *dparser_mssql_view_name(DParserMSSQLView *v)
{
    return v ? v->name : NULL;
}
int dparser_mssql_view_col_offset(DParserMSSQLView *v)
{
    return v ? v->colOffset : 0;
}
int dparser_mssql_view_col_len(DParserMSSQLView *v)
{
    return v ? v->colLength : 0;
}
int dparser_mssql_view_body_offset(DParserMSSQLView *v)
{
    return v ? v->bodyOffset : 0;
}
int dparser_mssql_view_body_len(DParserMSSQLView *v)
{
    return v ? v->bodyLength : 0;
}
int dparser_mssql_view_with_options(DParserMSSQLView *v)
{
    return v ? v->options : 0;
}

const char *dparser_mssql_trigger_name(DParserMSSQLTrigger *t)
{
    return t ? t->name : NULL;
}
int dparser_mssql_trigger_body_offset(DParserMSSQLTrigger *t)
{
    return t ? t->bodyOffset : 0;
}
int dparser_mssql_trigger_options(DParserMSSQLTrigger *t)
{
    return t ? t->options : 0;
}

const char *dparser_mssql_proc_func_schema(DParserMSSQLProcFunc *r)
{
    return r ? r->schema : NULL;
}
const char *dparser_mssql_proc_func_name(DParserMSSQLProcFunc *r)
{
    return r ? r->name : NULL;
}
const char *dparser_mssql_proc_func_type(DParserMSSQLProcFunc *r)
{
    return r ? r->type : NULL;
}
const char *dparser_mssql_proc_func_num(DParserMSSQLProcFunc *r)
{
    return r ? r->number : NULL;
}
int dparser_mssql_proc_func_create_offset(DParserMSSQLProcFunc *r)
{
    return r ? r->createOffset : 0;
}
int dparser_mssql_proc_func_pos_of_name(DParserMSSQLProcFunc *r)
{
    return r ? r->nameOffset : 0;
}
int dparser_mssql_proc_func_pos_after_name(DParserMSSQLProcFunc *r)
{
    return r ? r->afterNameOffset : 0;
}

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
