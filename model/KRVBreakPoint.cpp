/*
 * Orders the debugger's breakpoints and names the model class that a breakpoint records.
 */
#include "model/KRVBreakPoint.h"

#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmStoredProc_oracle.h"
#include "platform/FinderCompare.h"

int SortOracleBreakPoint(const KRVBreakPoint &a, const KRVBreakPoint &b)
{
    if (const int bySchema = PlainTextCompare(a.schemaName, b.schemaName))
        return bySchema;
    if (const int byObject = PlainTextCompare(a.objectName, b.objectName))
        return byObject;
    return a.lineNumber < b.lineNumber ? -1 : a.lineNumber > b.lineNumber ? 1 : 0;
}

QString OracleBreakPointObjectType(const TAdmObject *object)
{
    // A null object fails each cast and ends at the empty string.
    if (dynamic_cast<const TAdmPackageBody *>(object))
        return QStringLiteral("TAdmPackageBody");
    if (dynamic_cast<const TAdmPackage *>(object))
        return QStringLiteral("TAdmPackage");
    if (dynamic_cast<const TAdmStoredProc_oracle *>(object))
        return QStringLiteral("TAdmStoredProc_oracle");
    return QString();
}
