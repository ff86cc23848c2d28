#pragma once

// A breakpoint of the PL/SQL debugger: a line of one source object, kept per connection.

#include <QString>
#include <cstdint>

class TAdmObject;

struct KRVBreakPoint
{
    QString schemaName; // the schema of the source object
    QString objectName;
    // The class of the model object: OracleBreakPointObjectType.
    QString objectType;
    int64_t lineNumber = 0;
};

// The debugger's order: schema names, then object names (both by PlainTextCompare), then lines, ascending;
// the type takes no part. Negative, zero or positive, as a comparison answers.
int SortOracleBreakPoint(const KRVBreakPoint &a, const KRVBreakPoint &b);

// The class name a breakpoint records for a model object ("TAdmStoredProc_oracle", "TAdmPackage",
// "TAdmPackageBody"); empty for an object that holds no PL/SQL source.
QString OracleBreakPointObjectType(const TAdmObject *object);
