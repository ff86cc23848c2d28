// Queries from the public Oracle sample schemas (shared corpora beside the checkout).
#include "DParser/src/common/dparser_build.h"
#include "support/Corpora.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string corpusFile(const std::string &relative)
{
    std::ifstream in(korvane::test::SourceDir() + "/../shared/corpora/sample-schemas/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The statement that starts with `head`, up to its semicolon.
std::string statementAt(const std::string &script, const std::string &head)
{
    size_t start = script.find(head);
    if (start == std::string::npos)
        return {};
    size_t end = script.find(';', start);
    return script.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(OracleCorpus, SampleSchemaQueries)
{
    std::string install = corpusFile("customer_orders/co_install.sql");
    std::string create = corpusFile("customer_orders/co_create.sql");
    if (install.empty() || create.empty())
        KORVANE_SKIP_WITHOUT_CORPORA("shared corpora not found beside the checkout");

    // Seven SELECT ... FROM dual parts joined by UNION ALL: one model per part.
    std::string goodbye = statementAt(install, "SELECT 'The installation of the sample schema");
    DParser *p = dparser_create(3, goodbye.c_str(), 0);
    EXPECT_EQ(dparser_number_of_error(p), 0);
    EXPECT_EQ(dparser_last_stmt_type(p), 2);
    EXPECT_EQ(dparser_is_multi_stmts(p), 0);
    int models = 0;
    for (DParserSelectModel *m = p->selects; m; m = m->next)
        models++;
    EXPECT_EQ(models, 7);
    EXPECT_STREQ(dparser_select_column_alias(dparser_select_column_at(dparser_select(p), 0)), "Thank you!");
    dparser_free(p);

    // The body of the product_orders view: four tables joined with ON, two aggregates, GROUP BY.
    std::string view = statementAt(create, "SELECT p.product_name, o.order_status,");
    p = dparser_create(3, view.c_str(), 0);
    DParserSelectModel *m = dparser_select(p);
    EXPECT_EQ(dparser_number_of_error(p), 0);
    EXPECT_EQ(dparser_select_number_of_columns(m), 4);
    EXPECT_EQ(dparser_select_number_of_tables(m), 4);
    EXPECT_STREQ(dparser_select_tab_name(dparser_select_tab_at(m, 3)), "PRODUCTS");
    EXPECT_STREQ(dparser_select_tab_alias(dparser_select_tab_at(m, 3)), "P");
    EXPECT_STREQ(dparser_select_column_aggre_func(dparser_select_column_at(m, 3)), "COUNT");
    EXPECT_STREQ(dparser_select_column_alias(dparser_select_column_at(m, 2)), "TOTAL_SALES");
    EXPECT_STREQ(dparser_select_group_by_string(m), "p.product_name, o.order_status");
    dparser_free(p);
}

} // namespace
