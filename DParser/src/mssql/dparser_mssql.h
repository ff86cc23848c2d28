/* Object records of the SQL Server query analyser (dialect 5): views, triggers, procedures and functions
 * with their offsets in the analysed text, and the parts of a bare four-part name. */
#pragma once

#include "DParser/src/common/dparser.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Gives C callers read access to what analysing a SQL Server text recorded, through opaque record
   pointers. A record is fetched by parser and index, and its getters then need only that record,
   while the four-part name is read from the parser itself. Offsets and lengths count bytes of the
   analysed text, so they are useful only beside that text. */
typedef struct DParserMSSQLView DParserMSSQLView;
typedef struct DParserMSSQLTrigger DParserMSSQLTrigger;
typedef struct DParserMSSQLProcFunc DParserMSSQLProcFunc;

int dparser_mssql_number_of_views(DParser *p);
DParserMSSQLView *dparser_mssql_view_at(DParser *p, unsigned int index);
DParserMSSQLTrigger *dparser_mssql_trigger_at(DParser *p, unsigned int index);
DParserMSSQLProcFunc *dparser_mssql_proc_func_at(DParser *p, unsigned int index);

const char *dparser_mssql_view_name(DParserMSSQLView *v);
int dparser_mssql_view_col_offset(DParserMSSQLView *v);
/* A view written without a column list is recorded with offset 0 and length 0, so test the length
   first. */
int dparser_mssql_view_col_len(DParserMSSQLView *v);
int dparser_mssql_view_body_offset(DParserMSSQLView *v);
int dparser_mssql_view_body_len(DParserMSSQLView *v);
int dparser_mssql_view_with_options(DParserMSSQLView *v);

const char *dparser_mssql_trigger_name(DParserMSSQLTrigger *t);
int dparser_mssql_trigger_body_offset(DParserMSSQLTrigger *t);
int dparser_mssql_trigger_options(DParserMSSQLTrigger *t);

const char *dparser_mssql_proc_func_schema(DParserMSSQLProcFunc *r);
const char *dparser_mssql_proc_func_name(DParserMSSQLProcFunc *r);
const char *dparser_mssql_proc_func_type(DParserMSSQLProcFunc *r);
/* The text after the semicolon: ;2 is recorded as 2. */
const char *dparser_mssql_proc_func_num(DParserMSSQLProcFunc *r);
int dparser_mssql_proc_func_create_offset(DParserMSSQLProcFunc *r);
int dparser_mssql_proc_func_pos_of_name(DParserMSSQLProcFunc *r);
int dparser_mssql_proc_func_pos_after_name(DParserMSSQLProcFunc *r);

const char *dparser_mssql_4parts_part1(DParser *p);
const char *dparser_mssql_4parts_part2(DParser *p);
const char *dparser_mssql_4parts_part3(DParser *p);
const char *dparser_mssql_4parts_part4(DParser *p);

#ifdef __cplusplus
}
#endif
