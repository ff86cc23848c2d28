// The default grammar: one SELECT statement (select list, FROM with joins, WHERE, GROUP BY, HAVING,
// ORDER BY, LIMIT) and its expressions, with the few rules that differ per server type. "SELECT stmt" is
// the top symbol. In the rule texts \f skips blanks and \n forbids one.

#include "Common/ServerType.h"
#include "model/format/FormatContext.h"
#include "query/BNFParser.h"

#include <array>
#include <mutex>

namespace {

enum class Kind { Plain, Optional, Pattern };
enum class Dialects { All, PostgreSQLOnly, AllButPostgreSQL, PostgreSQLAndOracle, AllButPostgreSQLAndOracle };

// The three grammars the rules below make; every server type reads with one of them.
enum Grammar { kPostgreSQLGrammar, kOracleGrammar, kOtherGrammar, kGrammarCount };

struct Rule
{
    Kind kind;
    Dialects dialects;
    const char16_t *text;
};

const Rule kRules[] = {
    {Kind::Plain, Dialects::All,
     u"<BOOL-expr>::=<Comp-expr> AND <BOOL-expr>|<Comp-expr> OR <BOOL-expr>|<Comp-expr> XOR <BOOL-expr>|NOT "
     u"<Comp-expr>|<Comp-expr>"},
    {Kind::Pattern, Dialects::All, u"<?anychar>::=[^ ]"},
    {Kind::Optional, Dialects::All, u"<value-list>::=<entity>[,<value-list>]"},
    {Kind::Plain, Dialects::All, u"<set>::=(<value-list>)"},
    {Kind::Optional, Dialects::All, u"<When-then>::=WHEN <BOOL-expr> THEN <BOOL-expr>[ <When-then>]"},
    {Kind::Optional, Dialects::All, u"<Comp-expr>::=CASE <When-then>[ ELSE <BOOL-expr>] END"},
    {Kind::Optional, Dialects::All,
     u"<Comp-expr>::=CASE<!> <!WHEN><BOOL-expr> <When-then>[ ELSE <BOOL-expr>] END"},
    {Kind::Plain, Dialects::All, u"<Comp-expr>::=<rela-expr> IS NOT NULL<!>|<rela-expr> IS NULL<!>"},
    {Kind::Optional, Dialects::All, u"<Comp-expr>::=<rela-expr> BETWEEN <entity> AND <entity>"},
    {Kind::Optional, Dialects::All, u"<Comp-expr>::=<rela-expr>[ NOT] IN <set>"},
    {Kind::Optional, Dialects::All, u"<Comp-expr>::=<rela-expr>[ NOT] LIKE <entity>[ ESCAPE '<?anychar>']"},
    {Kind::Optional, Dialects::All, u"<Comp-expr>::=<rela-expr>[ NOT] RLIKE <entity>"},
    {Kind::Optional, Dialects::All, u"<Comp-expr>::=<rela-expr>[ NOT] REGEXP <entity>"},
    {Kind::Plain, Dialects::All, u"<Comp-expr>::=<rela-expr>"},
    {Kind::Plain, Dialects::All,
     u"<rela-expr>::=<bool-factor>=<rela-expr>|<bool-factor>!=<rela-expr>|<bool-factor>\f'<''>'<rela-expr>|<bool-"
     u"factor>\f'<'='>'<rela-expr>"},
    {Kind::Plain, Dialects::All,
     u"<rela-expr>::=<bool-factor>\f'<'<rela-expr>|<bool-factor>\f'>'<rela-expr>"},
    {Kind::Plain, Dialects::All,
     u"<rela-expr>::=<bool-factor>\f'<'=<rela-expr>|<bool-factor>\f'>'=<rela-expr>"},
    {Kind::Plain, Dialects::All, u"<rela-expr>::=<bool-factor>"},
    {Kind::Plain, Dialects::All,
     u"<bool-factor>::=<expr>'|'<bool-factor>|<expr>&<bool-factor>|<expr>\f'<''<'<bool-factor>|<expr>\f'>''>'<bool-"
     u"factor>"},
    {Kind::Plain, Dialects::PostgreSQLOnly, u"<bool-factor>::=<expr>'|''|'<!><bool-factor>"},
    {Kind::Pattern, Dialects::PostgreSQLOnly, u"<?adv-operator>::=[!?<>]?[~@#&|][+-*/<=>]?[~@#^&|]?"},
    {Kind::Plain, Dialects::PostgreSQLOnly, u"<bool-factor>::=<expr>\f<?adv-operator><!><bool-factor>"},
    {Kind::Plain, Dialects::All, u"<bool-factor>::=<expr>"},
    {Kind::Plain, Dialects::All, u"<expr>::=<Term>+<expr>|<Term>-<expr>|<Term>"},
    {Kind::Plain, Dialects::All,
     u"<Term>::=<Factor>*<Term>|<Factor>/<Term>|<Factor>%<Term>|<Factor> MOD <Term>|<Factor>^<Term>|<Factor>"},
    {Kind::Plain, Dialects::All, u"<array-or-subquery>::=<Subquery>"},
    {Kind::Plain, Dialects::PostgreSQLOnly, u"<array-or-subquery>::=<!SELECT><BOOL-expr>"},
    {Kind::Plain, Dialects::All,
     u"<Factor>::=EXISTS\f(<!><Subquery>)|SOME\f(<!><array-or-subquery>)|ANY\f(<!><array-or-subquery>)|ALL\f(<!><"
     u"array-or-subquery>)"},
    {Kind::Plain, Dialects::All,
     u"<Factor>::=-<Factor>|!<Factor>|BINARY <Factor>|(<BOOL-expr>)\f::<entity>|(<BOOL-expr>)|<entity>::<entity>|<"
     u"entity> COLLATE <?charset-indicator>|<entity>"},
    {Kind::Optional, Dialects::All, u"<cols order>::=<Factor><SortOrder>[,<cols order>]"},
    {Kind::Optional, Dialects::All, u"<SortOrder>::=[ ASC| DESC]"},
    {Kind::Pattern, Dialects::PostgreSQLAndOracle, u"<?entity-unit>::=\"[^\"/\\.]*\""},
    {Kind::Pattern, Dialects::AllButPostgreSQLAndOracle, u"<?entity-unit>::=`[^`/\\.]*`"},
    {Kind::Pattern, Dialects::All, u"<?string-const>::='[^']*'"},
    {Kind::Pattern, Dialects::All, u"<?string-const2>::=\"[^\"]*\""},
    {Kind::Pattern, Dialects::All, u"<?charset-indicator>::=[a-zA-Z0-9]+"},
    {Kind::Pattern, Dialects::All, u"<?entity-unit>::=[^][+/*!=<>():;/\\., ~@#$%^&|?-]+"},
    {Kind::Pattern, Dialects::All, u"<?non-bracket>::=[^()]*"},
    {Kind::Optional, Dialects::All, u"<any-in-bracket>::=<?non-bracket>[(<any-in-bracket>)<any-in-bracket>]"},
    {Kind::Plain, Dialects::All, u"<any-in-bracket>::="},
    {Kind::Plain, Dialects::All, u"<func-entity>::=\f<?entity-unit>\n(<any-in-bracket>)"},
    {Kind::Optional, Dialects::All, u"<string-const>::=<?string-const>[<?string-const>]"},
    {Kind::Optional, Dialects::All, u"<string-const2>::=<?string-const2>[<?string-const2>]"},
    {Kind::Optional, Dialects::All, u"<string-consts>::=\f<string-const>"},
    {Kind::Optional, Dialects::AllButPostgreSQL, u"<string-consts>::=\f<string-const2>"},
    {Kind::Optional, Dialects::All, u"<string-consts>::=\f_<?charset-indicator>\f<string-const>"},
    {Kind::Optional, Dialects::AllButPostgreSQL,
     u"<string-consts>::=\f_<?charset-indicator>\f<string-const2>"},
    {Kind::Optional, Dialects::All, u"<pure-entity>::=\f<?entity-unit>[.<entity>]"},
    {Kind::Pattern, Dialects::PostgreSQLOnly, u"<?non-sqr-bracket>::=[^][]*"},
    {Kind::Optional, Dialects::PostgreSQLOnly,
     u"<any-in-sqr-bracket>::=<?non-sqr-bracket>['['<any-in-sqr-bracket>']'<any-in-sqr-bracket>]"},
    {Kind::Plain, Dialects::PostgreSQLOnly, u"<any-in-sqr-bracket>::="},
    {Kind::Plain, Dialects::PostgreSQLOnly, u"<func-entity>::=\f<?entity-unit>[<any-in-sqr-bracket>]"},
    {Kind::Plain, Dialects::All, u"<entity>::=<func-entity>|<string-consts>|<pure-entity>"},
    {Kind::Optional, Dialects::All, u"<Field+Alias>::=<entity>[ AS <?entity-unit>]"},
    {Kind::Optional, Dialects::All, u"<Field+Alias*>::=<Field+Alias>[,<Field+Alias*>]"},
    {Kind::Optional, Dialects::All, u"<AS_OPTIONAL>::=[ AS]"},
    {Kind::Optional, Dialects::All,
     u"<Table+Alias>::=<entity>[<AS_OPTIONAL> "
     u"<!WHERE><!GROUP><!HAVING><!ORDER><!ON><!JOIN><!INNER><!CROSS><!OUTER><!LEFT><!RIGHT><?entity-unit>]"},
    {Kind::Plain, Dialects::All, u"<Join-type>::=INNER|CROSS|LEFT OUTER|RIGHT OUTER|LEFT|RIGHT"},
    {Kind::Optional, Dialects::All, u"<Join-spec>::=[<Join-type> ]JOIN <Table+Alias> ON <BOOL-expr>"},
    {Kind::Optional, Dialects::All, u"<Join-list>::=[ <Join-spec><Join-list>]"},
    {Kind::Optional, Dialects::All, u"<Table+Alias*>::=<Table+Alias><Join-list>[,<Table+Alias*>]"},
    {Kind::Plain, Dialects::All, u"<select expr>::=*"},
    {Kind::Plain, Dialects::All, u"<select expr>::=<Field+Alias*>"},
    {Kind::Plain, Dialects::All, u"<table refs>::=<Table+Alias*>"},
    {Kind::Plain, Dialects::All, u"<where defn>::=<BOOL-expr>"},
    {Kind::Optional, Dialects::All, u"<FROM>::=[ FROM <table refs><WHERE_ETC>]"},
    {Kind::Plain, Dialects::All, u"<WHERE_ETC>::=<WHERE><GROUP BY><HAVING><ORDER BY><LIMIT>"},
    {Kind::Optional, Dialects::All, u"<WHERE>::=[ WHERE <where defn>]"},
    {Kind::Optional, Dialects::All, u"<GROUP BY>::=[ GROUP BY <cols order>]"},
    {Kind::Optional, Dialects::All, u"<HAVING>::=[ HAVING <where defn>]"},
    {Kind::Optional, Dialects::All, u"<ORDER BY>::=[ ORDER BY <cols order>]"},
    {Kind::Optional, Dialects::All, u"<LIMIT>::=[ LIMIT <RowsLimit>]"},
    {Kind::Optional, Dialects::All, u"<RowsLimit>::=<entity>[,<entity>| OFFSET <entity>]"},
    {Kind::Plain, Dialects::All, u"<Subquery>::=SELECT <select expr><FROM>"},
    {Kind::Optional, Dialects::All, u"<SELECT stmt>::=SELECT <select expr><FROM>[;]"},
};

bool applies(Dialects dialects, Grammar grammar)
{
    switch (dialects) {
    case Dialects::All:
        return true;
    case Dialects::PostgreSQLOnly:
        return grammar == kPostgreSQLGrammar;
    case Dialects::AllButPostgreSQL:
        return grammar != kPostgreSQLGrammar;
    case Dialects::PostgreSQLAndOracle:
        return grammar != kOtherGrammar;
    case Dialects::AllButPostgreSQLAndOracle:
        return grammar == kOtherGrammar;
    }
    return false;
}

void addDefaultGrammar(BNFParser &parser, Grammar grammar)
{
    for (const Rule &rule : kRules) {
        if (!applies(rule.dialects, grammar))
            continue;
        const QString text = QString::fromUtf16(rule.text);
        switch (rule.kind) {
        case Kind::Plain:
            parser.addProductionRule(text);
            break;
        case Kind::Optional:
            parser.addProductionRuleEx(text);
            break;
        case Kind::Pattern:
            parser.addProductionRuleRegEx(text);
            break;
        }
    }
}

} // namespace

BNFParser &BNFParser::GetDefaultParser(const FormatContext *context)
{
    static std::array<std::once_flag, kGrammarCount> built;
    static std::array<BNFParser, kGrammarCount> parsers;
    const int serverType = context ? context->serverType() : 0;
    const Grammar grammar = serverType == kServerTypePostgreSQL ? kPostgreSQLGrammar
                            : serverType == kServerTypeOracle   ? kOracleGrammar
                                                                : kOtherGrammar;
    std::call_once(built[grammar], [grammar] { addDefaultGrammar(parsers[grammar], grammar); });
    return parsers[grammar];
}
