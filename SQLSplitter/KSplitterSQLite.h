#pragma once

#include "SQLSplitter/KSplitter.h"

// SQLite: a semicolon ends a statement, except inside the body of CREATE ... TRIGGER ... BEGIN ... END.
class KSplitterSQLite : public KSplitter
{
public:
    KSplitterSQLite() : KSplitter(4) {}

    void checkIsInPLSQLBlock(const char *word);
    // The same for a word of the text, where `readable` bytes from word on may be read.
    void checkIsInPLSQLBlock(const char *word, size_t length, size_t readable);
    bool isInPLSQLBlock() const { return inTriggerBody; }
    void setInSQLStmt(bool on) { inSQLStmt = on; }
    bool isInSQLStmt() const { return inSQLStmt; }

protected:
    void _splitStatements(const char *text, uint64_t length, uint64_t start) override;
    Cutter newCutter(pANTLR3_INPUT_STREAM input) override;
    ANTLR3_UINT32 delimiterType() const override { return 6; }
    void resetStatementState() override;
    const unsigned char *skipAhead(const unsigned char *p, const unsigned char *end) override;

private:
    int32_t triggerState = 0; // 0 nothing, 1 CREATE seen, 2 CREATE and TRIGGER seen
    bool inTriggerBody = false;
    bool inSQLStmt = false;
};
