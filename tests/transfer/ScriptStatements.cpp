// Compiled on its own: the splitter's lexer headers name a member "emit", which Qt defines away.
#include "ScriptStatements.h"

#undef emit
#include "SQLSplitter/KSplitterOracle.h"

QStringList ScriptStatements(const QByteArray &script)
{
    KSplitterOracle splitter;
    splitter.splitStatements(script.constData(), uint64_t(script.size()));
    QStringList statements;
    for (const SplitStatementRange *range : splitter.statements())
        statements << QString::fromUtf8(
            script.mid(qsizetype(range->start), qsizetype(range->end + 1 - range->start)));
    return statements;
}
