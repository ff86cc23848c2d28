#include "SQLParser/KParserGrammar.h"

#include "SQLParser/MSSQL/MSSQLGrammar.h"
#include "SQLParser/MySQL/MySQLGrammar.h"
#include "SQLParser/Oracle/OracleGrammar.h"
#include "SQLParser/PostgreSQL/PostgreSQLGrammar.h"
#include "SQLParser/SQLite/SQLiteGrammar.h"

#include <array>
#include <mutex>

namespace {

// The install function of every grammar library linked into the engine, called once before the
// registry first answers. The dialect grammars add theirs here as they are built.
using GrammarInstaller = void (*)();
constexpr std::array<GrammarInstaller, 5> kGrammarInstallers{installOracleGrammar, installSQLiteGrammar,
                                                             installMySQLGrammar, installMSSQLGrammar,
                                                             installPostgreSQLGrammar};

struct Registry
{
    std::recursive_mutex mutex; // an installer installs through kparserInstallGrammar
    bool builtInsInstalled = false;
    std::array<const KParserGrammar *, 6> grammars{}; // by dialect code, 0 unused
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

// Under the registry's mutex.
void installBuiltIns(Registry &r)
{
    if (r.builtInsInstalled)
        return;
    r.builtInsInstalled = true;
    for (GrammarInstaller install : kGrammarInstallers)
        install();
}

bool isDialect(ConnType type)
{
    return type >= ConnTypeMySQL && type <= ConnTypeMSSQL;
}

} // namespace

void kparserInstallGrammar(ConnType type, const KParserGrammar *grammar)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    installBuiltIns(r);
    if (isDialect(type))
        r.grammars[type] = grammar;
}

const KParserGrammar *kparserGrammarFor(ConnType type)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    installBuiltIns(r);
    return isDialect(type) ? r.grammars[type] : nullptr;
}
