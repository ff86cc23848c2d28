#include "transfer/DTErrorRules.h"

#include "Common/ServerType.h"

#include <QStringList>

namespace {

struct DropRule
{
    int serverType;
    int32_t highestVersion; // the rule holds up to this version; 0 for every version
    int32_t errorNumber;    // 0 when the error text decides
    const char *errorText;  // searched in the error when no number is given
    QStringList statements; // any of them in the statement
};

const DropRule kDropRules[] = {
    {kServerTypePostgreSQL,
     80199,
     0,
     "does not exist",
     {"DROP TABLE", "DROP VIEW", "DROP FUNCTION", "DROP SEQUENCE"}},
    {kServerTypeOracle, 0, 2289, nullptr, {"DROP SEQUENCE"}},
    {kServerTypeOracle, 0, 942, nullptr, {"DROP TABLE"}},
    {kServerTypeSQLite, 2999999, 0, "no such table", {"DROP TABLE", "DROP VIEW"}},
};

} // namespace

bool IsMissingObjectDropError(int serverType, int32_t version, int32_t errorNumber, const QString &error,
                              const QString &statement)
{
    for (const DropRule &rule : kDropRules) {
        if (rule.serverType != serverType || (rule.highestVersion != 0 && version > rule.highestVersion))
            continue;
        const bool matches = rule.errorNumber != 0
                                 ? errorNumber == rule.errorNumber
                                 : error.contains(QLatin1String(rule.errorText), Qt::CaseInsensitive);
        if (!matches)
            continue;
        for (const QString &drop : rule.statements) {
            if (statement.contains(drop, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}
