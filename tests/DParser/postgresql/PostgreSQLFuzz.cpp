// Random text through the PostgreSQL analyser, read back through the whole model and the parameter records.
#include "DParser/src/postgresql/dparser_postgresql_int.h"
#include "DParser/support/ModelDump.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    for (int mode = 0; mode < 2; mode++) {
        DParser *p = mode == 0 ? dparser_create(2, text.c_str(), 0) : dparser_create_lex(2, text.c_str(), 0);
        if (!p)
            continue;
        (void)DumpModels(p);
        char *parts[8];
        dparser_select_by_parts(p, &parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5],
                                &parts[6], &parts[7]);
        DParserPostgreSQLState *s = static_cast<DParserPostgreSQLState *>(p->state);
        for (DParserPostgreSQLFuncParam *r = s->funcParams; r; r = r->next)
            (void)r->type;
        dparser_free(p);
    }
    return 0;
}
