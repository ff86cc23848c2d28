// libFuzzer target: any bytes as an Oracle text, analysed and read back through the whole model.
#include "DParser/support/FuzzRun.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    ReadBackBothModes(text, 3, 0, 3, [](DParser *p) {
        DParserSelectModel *m = dparser_select(p);
        for (DParserTab *t = dparser_select_tab_first(m); t; t = dparser_select_tab_next(t)) {
            dparser_select_tab_parens_level(t);
            dparser_select_tab_on_expr_lr(t, dparser_select_tab_first(m));
        }
        for (DParserExpr *e = dparser_expr_first(dparser_select_where_expr(m)); e; e = dparser_expr_next(e))
            dparser_expr_parens_level(e);
        for (int i = 0; i < dparser_number_of_korvane_param(p); i++)
            dparser_korvane_param_start(dparser_korvane_param_at(p, static_cast<unsigned>(i)));
    });
    return 0;
}
