#pragma once

// One stop position of the debugged run or one frame of its call stack.

#include <QString>
#include <cstdint>

struct OracleExecutionLineInfo
{
    // The unit's source line as the server counts it; -1 when the server gave none.
    int64_t lineNumber = 0;
    QString schemaName;
    QString objectName;
    QString dbLinkName;
    // DBMS_DEBUG's namespace: 1 top-level unit or package interface, 2 package body, 0 anonymous
    // block or cursor, 3 trigger.
    int64_t objectType = 0;

    bool operator==(const OracleExecutionLineInfo &) const = default;
};
