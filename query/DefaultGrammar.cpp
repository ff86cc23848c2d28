// The default grammar: one SELECT statement (select list, FROM with joins, WHERE, GROUP BY, HAVING,
// ORDER BY, LIMIT) and its expressions, with the few rules that differ per server type. "SELECT stmt" is
// the top symbol. In the rule texts \f skips blanks and \n forbids one.

#include "Common/ServerType.h"
#include "model/format/FormatContext.h"
#include "query/BNFParser.h"

#include <array>
#include <mutex>

namespace {

// The kind names the notation a rule's text is written in and thereby the parser method that reads
// it. Optional texts may put parts that can be absent in square brackets, as in "[ ASC| DESC]"; a
// bracket meant as text is quoted there. In a Pattern the right side is a regular expression, so
// the brackets of "[a-zA-Z0-9]+" are a character class. In a Plain text they are ordinary
// characters, as in the subscript rule for PostgreSQL. A rule moved to another kind therefore
// needs its brackets checked.
enum class RuleKind { Plain, Optional, Pattern };
// Says which of the three grammars receive a rule. A new value needs its own case in applies;
// without one its rules would reach no grammar.
enum class Dialects { All, PostgreSQLOnly, AllButPostgreSQL, PostgreSQLAndOracle, AllButPostgreSQLAndOracle };

// The three grammars the rules below make; every server type reads with one of them.
enum Grammar { kPostgreSQLGrammar, kOracleGrammar, kOtherGrammar, kGrammarCount };

// One production with its notation and its reach. Alternatives for one symbol may be spread over
// several entries, which lets a single alternative be limited to some dialects.
struct Rule
{
    RuleKind kind;
    Dialects dialects;
    // Must end in a zero unit, because the conversion to QString is given no length; the u""
    // literals do.
    const char16_t *text;
};

// Expressions descend through <BOOL-expr>, <Comp-expr>, <rela-expr>, <bool-factor>, <expr>, <Term>
// and <Factor> to <entity>, and the later a level comes, the tighter its operators bind. In "a = 1
// + 2 * 3" <rela-expr> splits at the equals sign, <expr> at the plus and <Term> at the asterisk.
// The parser receives the entries in this order; on these levels the bare operand stands after the
// forms that continue it with an operator. Lists recurse on the right: "1,2,3" is the entity 1
// followed by the list "2,3".
const Rule kRules[] = {
    {RuleKind::Plain, Dialects::All,
     u"<BOOL-expr>::=<Comp-expr> AND <BOOL-expr>|<Comp-expr> OR <BOOL-expr>|<Comp-expr> XOR <BOOL-expr>|NOT "
     u"<Comp-expr>|<Comp-expr>"},
    {RuleKind::Pattern, Dialects::All, u"<?anychar>::=[^ ]"},
    {RuleKind::Optional, Dialects::All, u"<value-list>::=<entity>[,<value-list>]"},
    {RuleKind::Plain, Dialects::All, u"<set>::=(<value-list>)"},
    {RuleKind::Optional, Dialects::All, u"<When-then>::=WHEN <BOOL-expr> THEN <BOOL-expr>[ <When-then>]"},
    {RuleKind::Optional, Dialects::All, u"<Comp-expr>::=CASE <When-then>[ ELSE <BOOL-expr>] END"},
    {RuleKind::Optional, Dialects::All,
     u"<Comp-expr>::=CASE<!> <!WHEN><BOOL-expr> <When-then>[ ELSE <BOOL-expr>] END"},
    {RuleKind::Plain, Dialects::All, u"<Comp-expr>::=<rela-expr> IS NOT NULL<!>|<rela-expr> IS NULL<!>"},
    {RuleKind::Optional, Dialects::All, u"<Comp-expr>::=<rela-expr> BETWEEN <entity> AND <entity>"},
    {RuleKind::Optional, Dialects::All, u"<Comp-expr>::=<rela-expr>[ NOT] IN <set>"},
    {RuleKind::Optional, Dialects::All,
     u"<Comp-expr>::=<rela-expr>[ NOT] LIKE <entity>[ ESCAPE '<?anychar>']"},
    {RuleKind::Optional, Dialects::All, u"<Comp-expr>::=<rela-expr>[ NOT] RLIKE <entity>"},
    {RuleKind::Optional, Dialects::All, u"<Comp-expr>::=<rela-expr>[ NOT] REGEXP <entity>"},
    {RuleKind::Plain, Dialects::All, u"<Comp-expr>::=<rela-expr>"},
    {RuleKind::Plain, Dialects::All,
     u"<rela-expr>::=<bool-factor>=<rela-expr>|<bool-factor>!=<rela-expr>|<bool-factor>\f'<''>'<rela-expr>|<bool-"
     u"factor>\f'<'='>'<rela-expr>"},
    {RuleKind::Plain, Dialects::All,
     u"<rela-expr>::=<bool-factor>\f'<'<rela-expr>|<bool-factor>\f'>'<rela-expr>"},
    {RuleKind::Plain, Dialects::All,
     u"<rela-expr>::=<bool-factor>\f'<'=<rela-expr>|<bool-factor>\f'>'=<rela-expr>"},
    {RuleKind::Plain, Dialects::All, u"<rela-expr>::=<bool-factor>"},
    {RuleKind::Plain, Dialects::All,
     u"<bool-factor>::=<expr>'|'<bool-factor>|<expr>&<bool-factor>|<expr>\f'<''<'<bool-factor>|<expr>\f'>''>'<bool-"
     u"factor>"},
    {RuleKind::Plain, Dialects::PostgreSQLOnly, u"<bool-factor>::=<expr>'|''|'<!><bool-factor>"},
    {RuleKind::Pattern, Dialects::PostgreSQLOnly, u"<?adv-operator>::=[!?<>]?[~@#&|][+-*/<=>]?[~@#^&|]?"},
    {RuleKind::Plain, Dialects::PostgreSQLOnly, u"<bool-factor>::=<expr>\f<?adv-operator><!><bool-factor>"},
    {RuleKind::Plain, Dialects::All, u"<bool-factor>::=<expr>"},
    {RuleKind::Plain, Dialects::All, u"<expr>::=<Term>+<expr>|<Term>-<expr>|<Term>"},
    {RuleKind::Plain, Dialects::All,
     u"<Term>::=<Factor>*<Term>|<Factor>/<Term>|<Factor>%<Term>|<Factor> MOD <Term>|<Factor>^<Term>|<Factor>"},
    {RuleKind::Plain, Dialects::All, u"<array-or-subquery>::=<Subquery>"},
    {RuleKind::Plain, Dialects::PostgreSQLOnly, u"<array-or-subquery>::=<!SELECT><BOOL-expr>"},
    {RuleKind::Plain, Dialects::All,
     u"<Factor>::=EXISTS\f(<!><Subquery>)|SOME\f(<!><array-or-subquery>)|ANY\f(<!><array-or-subquery>)|ALL\f(<!><"
     u"array-or-subquery>)"},
    {RuleKind::Plain, Dialects::All,
     u"<Factor>::=-<Factor>|!<Factor>|BINARY <Factor>|(<BOOL-expr>)\f::<entity>|(<BOOL-expr>)|<entity>::<entity>|<"
     u"entity> COLLATE <?charset-indicator>|<entity>"},
    {RuleKind::Optional, Dialects::All, u"<cols order>::=<Factor><SortOrder>[,<cols order>]"},
    {RuleKind::Optional, Dialects::All, u"<SortOrder>::=[ ASC| DESC]"},
    {RuleKind::Pattern, Dialects::PostgreSQLAndOracle, u"<?entity-unit>::=\"[^\"/\\.]*\""},
    {RuleKind::Pattern, Dialects::AllButPostgreSQLAndOracle, u"<?entity-unit>::=`[^`/\\.]*`"},
    {RuleKind::Pattern, Dialects::All, u"<?string-const>::='[^']*'"},
    {RuleKind::Pattern, Dialects::All, u"<?string-const2>::=\"[^\"]*\""},
    {RuleKind::Pattern, Dialects::All, u"<?charset-indicator>::=[a-zA-Z0-9]+"},
    {RuleKind::Pattern, Dialects::All, u"<?entity-unit>::=[^][+/*!=<>():;/\\., ~@#$%^&|?-]+"},
    {RuleKind::Pattern, Dialects::All, u"<?non-bracket>::=[^()]*"},
    {RuleKind::Optional, Dialects::All,
     u"<any-in-bracket>::=<?non-bracket>[(<any-in-bracket>)<any-in-bracket>]"},
    {RuleKind::Plain, Dialects::All, u"<any-in-bracket>::="},
    {RuleKind::Plain, Dialects::All, u"<func-entity>::=\f<?entity-unit>\n(<any-in-bracket>)"},
    {RuleKind::Optional, Dialects::All, u"<string-const>::=<?string-const>[<?string-const>]"},
    {RuleKind::Optional, Dialects::All, u"<string-const2>::=<?string-const2>[<?string-const2>]"},
    {RuleKind::Optional, Dialects::All, u"<string-consts>::=\f<string-const>"},
    {RuleKind::Optional, Dialects::AllButPostgreSQL, u"<string-consts>::=\f<string-const2>"},
    {RuleKind::Optional, Dialects::All, u"<string-consts>::=\f_<?charset-indicator>\f<string-const>"},
    {RuleKind::Optional, Dialects::AllButPostgreSQL,
     u"<string-consts>::=\f_<?charset-indicator>\f<string-const2>"},
    {RuleKind::Optional, Dialects::All, u"<pure-entity>::=\f<?entity-unit>[.<entity>]"},
    {RuleKind::Pattern, Dialects::PostgreSQLOnly, u"<?non-sqr-bracket>::=[^][]*"},
    {RuleKind::Optional, Dialects::PostgreSQLOnly,
     u"<any-in-sqr-bracket>::=<?non-sqr-bracket>['['<any-in-sqr-bracket>']'<any-in-sqr-bracket>]"},
    {RuleKind::Plain, Dialects::PostgreSQLOnly, u"<any-in-sqr-bracket>::="},
    {RuleKind::Plain, Dialects::PostgreSQLOnly, u"<func-entity>::=\f<?entity-unit>[<any-in-sqr-bracket>]"},
    {RuleKind::Plain, Dialects::All, u"<entity>::=<func-entity>|<string-consts>|<pure-entity>"},
    {RuleKind::Optional, Dialects::All, u"<Field+Alias>::=<BOOL-expr>[ AS <?entity-unit>]"},
    {RuleKind::Optional, Dialects::All, u"<Field+Alias*>::=<Field+Alias>[,<Field+Alias*>]"},
    {RuleKind::Optional, Dialects::All, u"<AS_OPTIONAL>::=[ AS]"},
    {RuleKind::Optional, Dialects::All,
     u"<Table+Alias>::=<entity>[<AS_OPTIONAL> "
     u"<!WHERE><!GROUP><!HAVING><!ORDER><!ON><!JOIN><!INNER><!CROSS><!OUTER><!LEFT><!RIGHT><?entity-unit>]"},
    {RuleKind::Plain, Dialects::All, u"<Join-type>::=INNER|CROSS|LEFT OUTER|RIGHT OUTER|LEFT|RIGHT"},
    {RuleKind::Optional, Dialects::All, u"<Join-spec>::=[<Join-type> ]JOIN <Table+Alias> ON <BOOL-expr>"},
    {RuleKind::Optional, Dialects::All, u"<Join-list>::=[ <Join-spec><Join-list>]"},
    {RuleKind::Optional, Dialects::All, u"<Table+Alias*>::=<Table+Alias><Join-list>[,<Table+Alias*>]"},
    {RuleKind::Plain, Dialects::All, u"<select expr>::=*"},
    {RuleKind::Plain, Dialects::All, u"<select expr>::=<Field+Alias*>"},
    {RuleKind::Plain, Dialects::All, u"<table refs>::=<Table+Alias*>"},
    {RuleKind::Plain, Dialects::All, u"<where defn>::=<BOOL-expr>"},
    {RuleKind::Optional, Dialects::All, u"<FROM>::=[ FROM <table refs><WHERE_ETC>]"},
    {RuleKind::Plain, Dialects::All, u"<WHERE_ETC>::=<WHERE><GROUP BY><HAVING><ORDER BY><LIMIT>"},
    {RuleKind::Optional, Dialects::All, u"<WHERE>::=[ WHERE <where defn>]"},
    {RuleKind::Optional, Dialects::All, u"<GROUP BY>::=[ GROUP BY <cols order>]"},
    {RuleKind::Optional, Dialects::All, u"<HAVING>::=[ HAVING <where defn>]"},
    {RuleKind::Optional, Dialects::All, u"<ORDER BY>::=[ ORDER BY <cols order>]"},
    {RuleKind::Optional, Dialects::All, u"<LIMIT>::=[ LIMIT <RowsLimit>]"},
    {RuleKind::Optional, Dialects::All, u"<RowsLimit>::=<entity>[,<entity>| OFFSET <entity>]"},
    {RuleKind::Plain, Dialects::All, u"<Subquery>::=SELECT <select expr><FROM>"},
    {RuleKind::Optional, Dialects::All, u"<SELECT stmt>::=SELECT <select expr><FROM>[;]"},
};

bool applies(Dialects dialects, Grammar grammar)
{
    switch (dialects) {
    case Dialects::All:
        return true;
    // Among these are the operator || and subscripts such as a[1].
    case Dialects::PostgreSQLOnly:
        return grammar == kPostgreSQLGrammar;
    // These entries admit double-quoted text as a string constant; in the PostgreSQL grammar
    // double quotes are left to names.
    case Dialects::AllButPostgreSQL:
        return grammar != kPostgreSQLGrammar;
    // Lets in whatever is not the third grammar, so a grammar added to the enumeration would pass
    // here too. The entry concerned is the double-quoted name.
    case Dialects::PostgreSQLAndOracle:
        return grammar != kOtherGrammar;
    // The counterpart of the case above: names quoted with backticks.
    case Dialects::AllButPostgreSQLAndOracle:
        return grammar == kOtherGrammar;
    }
    // Reached just for a value without a case; the rule is then left out.
    return false;
}

// Adds to the parser without clearing it, so it should run once per parser; a second run would
// hand over the same rules again.
void addDefaultGrammar(BNFParser &parser, Grammar grammar)
{
    for (const Rule &rule : kRules) {
        // Rules are filtered while the parser is built, so a finished parser needs no dialect test
        // of its own.
        if (!applies(rule.dialects, grammar))
            continue;
        const QString text = QString::fromUtf16(rule.text);
        // The three methods are not interchangeable: the same characters mean different things in
        // each notation, as the kinds above describe.
        switch (rule.kind) {
        case RuleKind::Plain:
            parser.addProductionRule(text);
            break;
        case RuleKind::Optional:
            parser.addProductionRuleEx(text);
            break;
        case RuleKind::Pattern:
            parser.addProductionRuleRegEx(text);
            break;
        }
    }
}

} // namespace

// Picks the grammar from the context's server type, fills its parser on the first request and
// returns a reference to it. Callers whose types map to the same grammar share one object, so a
// rule added through the reference would show up for the others as well. The parser is static and
// must not be deleted by the caller.
BNFParser &BNFParser::GetDefaultParser(const FormatContext *context)
{
    // One flag per grammar, so asking for one does not build the other two. The Grammar values
    // index both arrays, which is why kGrammarCount has to stay last in the enumeration.
    static std::array<std::once_flag, kGrammarCount> built;
    static std::array<BNFParser, kGrammarCount> parsers;
    // A null context counts as server type 0 and goes through the same choice as a real type.
    const int serverType = context ? context->serverType() : 0;
    // Server types other than the two named here share the third grammar, so a new type works
    // without a change unless it needs rules of its own.
    const Grammar grammar = serverType == kServerTypePostgreSQL ? kPostgreSQLGrammar
                            : serverType == kServerTypeOracle   ? kOracleGrammar
                                                                : kOtherGrammar;
    // If several threads ask for an unbuilt grammar at once, one fills the parser and the others
    // wait here, so none gets it half filled. The flag covers the filling alone, not later use of
    // the parser. The lambda captures just the grammar, as static variables need no capture.
    std::call_once(built[grammar], [grammar] { addDefaultGrammar(parsers[grammar], grammar); });
    return parsers[grammar];
}
