// libFuzzer target: any bytes as an Oracle text, analysed and read back through the whole model.
#include "DParser/src/common/dparser.h"
#include "DParser/support/ModelDump.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    for (int mode = 0; mode < 2; mode++) {
        DParser *p = mode == 0 ? dparser_create(3, text.c_str(), 0) : dparser_create_lex(3, text.c_str(), 0);
        if (!p)
            continue;
        DumpModels(p);
        char *parts[8];
        dparser_select_by_parts(p, &parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5],
                                &parts[6], &parts[7]);
        DParserSelectModel *m = dparser_select(p);
        for (DParserTab *t = dparser_select_tab_first(m); t; t = dparser_select_tab_next(t)) {
            dparser_select_tab_parens_level(t);
            dparser_select_tab_on_expr_lr(t, dparser_select_tab_first(m));
        }
        for (DParserExpr *e = dparser_expr_first(dparser_select_where_expr(m)); e; e = dparser_expr_next(e))
            dparser_expr_parens_level(e);
        for (int i = 0; i < dparser_number_of_korvane_param(p); i++)
            dparser_korvane_param_start(dparser_korvane_param_at(p, static_cast<unsigned>(i)));
        dparser_free(p);
    }
    return 0;
}
