// Random text through the MySQL analyser, read back through the whole model and the routine records.
#include "DParser/src/mysql/dparser_mysql_int.h"
#include "DParser/support/ModelDump.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    for (int mode = 0; mode < 2; mode++) {
        DParser *p = mode == 0 ? dparser_create(1, text.c_str(), 0) : dparser_create_lex(6, text.c_str(), 0);
        if (!p)
            continue;
        (void)DumpModels(p);
        char *parts[8];
        dparser_select_by_parts(p, &parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5],
                                &parts[6], &parts[7]);
        DParserMySQLState *s = static_cast<DParserMySQLState *>(p->state);
        for (DParserMySQLStoredProg *r = s->funcs; r; r = r->next)
            (void)r->bodyOffset;
        dparser_free(p);
    }
    return 0;
}
