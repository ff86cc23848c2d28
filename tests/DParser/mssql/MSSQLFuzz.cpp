// Random text through the MSSQL analyser, read back through the whole model and the object readers.
#include "DParser/src/mssql/dparser_mssql.h"
#include "DParser/support/ModelDump.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    for (int mode = 0; mode < 2; mode++) {
        DParser *p = mode == 0 ? dparser_create(5, text.c_str(), static_cast<int>(size & 1))
                               : dparser_create_lex(5, text.c_str(), 0);
        if (!p)
            continue;
        (void)DumpModels(p);
        char *parts[8];
        dparser_select_by_parts(p, &parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5],
                                &parts[6], &parts[7]);
        for (unsigned i = 0; dparser_mssql_view_at(p, i); i++)
            (void)dparser_mssql_view_body_len(dparser_mssql_view_at(p, i));
        for (unsigned i = 0; dparser_mssql_trigger_at(p, i); i++)
            (void)dparser_mssql_trigger_body_offset(dparser_mssql_trigger_at(p, i));
        for (unsigned i = 0; dparser_mssql_proc_func_at(p, i); i++)
            (void)dparser_mssql_proc_func_num(dparser_mssql_proc_func_at(p, i));
        (void)dparser_mssql_4parts_part4(p);
        dparser_free(p);
    }
    return 0;
}
