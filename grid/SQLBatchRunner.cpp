#include "grid/SQLBatchRunner.h"

#include "Common/ServerType.h"
#include "access/SQLConnection.h"
#include "grid/SQLDataset.h"
#include "grid/SQLExecuter.h"
#include "platform/MainThread.h"
#include "query/ClientCommands.h"
#include "query/ScriptSplitting.h"
#include "query/ScriptType.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>

namespace {

constexpr uint64_t kNoCount = ~uint64_t(0); // a count of -1

QVariantMap ResultEntry(const QString &query, const QString &message)
{
    return {{QStringLiteral("query"), query}, {QStringLiteral("message"), message}};
}

QString Timed(const char *format, double seconds)
{
    return QString::asprintf(format, seconds);
}

bool IsRowChange(const QString &kind)
{
    return kind == u"DELETE" || kind == u"INSERT" || kind == u"UPDATE";
}

// An Oracle script as the command-line client reads it: the client's command lines at the head of each
// piece are taken off (a remark says nothing; a setting, a refusal or EXIT says so in its own entry;
// EXECUTE becomes the block it stands for; a line that is no command is sent alone, for the server to
// answer), the statements after them are what is sent. before[i]
// holds the entries due before statements[i]; the last holds those after the last statement, and the
// statements after an EXIT are gone.
struct ClientScript
{
    QStringList statements;
    QList<QList<QVariantMap>> before{{}};
};

ClientScript TakeClientCommands(const QStringList &pieces)
{
    using oracleclient::Action;
    ClientScript script;
    for (const QString &piece : pieces) {
        const ScriptPiece taken = TakeScriptPiece(piece);
        for (const ClientCommandLine &command : taken.clientCommands) {
            switch (command.action) {
            case Action::Remark:
                break;
            case Action::Skip:
                script.before.last() << ResultEntry(
                    command.line, QStringLiteral("Skipped : client command not sent to the server"));
                break;
            case Action::Refuse:
                script.before.last() << ResultEntry(
                    command.line, QStringLiteral("Error : client command not run: %1").arg(command.reason));
                break;
            case Action::Block:
                script.statements << BlockOfExecuteLine(command.line);
                script.before << QList<QVariantMap>();
                break;
            case Action::End:
                script.before.last() << ResultEntry(
                    command.line, QStringLiteral("Ended : the rest of the text is not run"));
                return script;
            case Action::Send: // no command: the server answers the line
                script.statements << command.line;
                script.before << QList<QVariantMap>();
                break;
            }
        }
        if (!taken.statement.isEmpty()) {
            script.statements << taken.statement;
            script.before << QList<QVariantMap>();
        }
    }
    return script;
}

} // namespace

QList<QVariantMap> SQLBatchRunner::queryBatch(QProgressBar *progress, double *totalTime, bool,
                                              int rowsPerCycle, QList<double> *statusArray,
                                              QVariantList *profileArray)
{
    SQLConnection *c = m_executer->connection();
    if (!c->isConnected())
        c->connect();
    m_resultSets.clear();
    const QString text = m_executer->queryString();
    QStringList statements;
    if (c->isConnected()) {
        std::optional<QStringList> split = MyParseScript(text, c, c->encoding());
        if (!split && !text.trimmed().isEmpty()) {
            // Splitting answers nothing for a text the connection's encoding cannot hold: say so
            // rather than answer an empty list that reads as success.
            return {ResultEntry(text,
                                QStringLiteral("Error : %1")
                                    .arg(QStringLiteral("the text cannot be converted into the connection's "
                                                        "encoding")))};
        }
        statements = split.value_or(QStringList());
    }
    QList<QList<QVariantMap>> before(statements.size() + 1);
    if (c->serverType() == kServerTypeOracle) {
        ClientScript script = TakeClientCommands(statements);
        statements = script.statements;
        before = script.before;
    }
    if (statements.isEmpty())
        return before.last();
    if (statusArray)
        c->prepareStatusArray_part1(*statusArray);
    const int fetchRows = statements.size() == 1 ? rowsPerCycle : 0;
    uint64_t affected = 0;
    double total = 0.0;
    QList<QVariantMap> answer;
    auto finishArrays = [&](qsizetype index) {
        if (index != statements.size() - 1)
            return;
        if (statusArray)
            c->prepareStatusArray_part2(*statusArray);
        if (profileArray)
            c->prepareProfileArray(*profileArray, statusArray != nullptr);
    };
    for (qsizetype i = 0; i < statements.size(); ++i) {
        if (c->isStopQuery())
            break;
        answer << before.at(i);
        const QString &statement = statements.at(i);
        QElapsedTimer started;
        started.start();
        m_executer->setQueryString(statement);
        if (fetchRows != 0)
            // The first cycle only; the caller reads on through the executor.
            m_executer->OpenQuery(statement, static_cast<uint64_t>(fetchRows), false);
        else
            m_executer->OpenQueryNoThread();
        m_resultSets.append(m_executer->resultSets());
        const double seconds = started.nsecsElapsed() / 1e9;
        if (fetchRows != 0)
            continue;
        QString message;
        const QString error = m_executer->lastErrorMessage();
        if (!error.isEmpty()) {
            message = QStringLiteral("Error : %1").arg(error);
            finishArrays(i);
        } else {
            const uint64_t own = c->getLastAffectedRows();
            if (own != kNoCount)
                affected = own;
            finishArrays(i);
            const QString kind = GetScriptType(statement, c);
            const QString warning = m_executer->lastWarningMessage();
            bool counts = true;
            if (m_executer->isStopQueryView()) {
                message = Timed("Terminated, Time: %.2lfsec", seconds);
            } else if (!IsRowChange(kind)) {
                if (!warning.isEmpty()) {
                    message = QStringLiteral("Warning : %1").arg(warning);
                    counts = false;
                } else if (kind == u"NONE" && !IsPlsqlBlock(statement)) {
                    // A block's own count is no count of the rows its statements changed.
                    message = QString::asprintf("Affected rows : %lu, Time: %.2lfsec",
                                                static_cast<unsigned long>(affected), seconds);
                } else {
                    message = Timed("OK, Time: %.2lfsec", seconds);
                }
            } else if (own == kNoCount) {
                message = Timed("Terminated, Time: %.2lfsec", seconds);
            } else {
                const bool returnedRows = std::any_of(
                    m_resultSets.cbegin(), m_resultSets.cend(),
                    [&](const std::shared_ptr<SQLDataset> &set) { return set->querysql() == statement; });
                message = returnedRows ? Timed("OK, Time: %.2lfsec", seconds)
                                       : QString::asprintf("Affected rows : %lu, Time: %.2lfsec",
                                                           static_cast<unsigned long>(affected), seconds);
            }
            if (counts)
                total += seconds;
        }
        answer.append(ResultEntry(statement, message));
    }
    if (!c->isStopQuery())
        answer << before.last();
    m_executer->setQueryString(text);
    if (progress) {
        const int step = static_cast<int>(50.0 / static_cast<double>(statements.size()));
        const auto advance = [bar = QPointer<QProgressBar>(progress), step] {
            if (bar)
                bar->setValue(bar->value() + step);
        };
        // A job goes on at once: the bar moves when the main thread comes to it, never after it went.
        if (IsMainThread())
            advance();
        else
            RunOnMainThread(advance);
    }
    if (totalTime)
        *totalTime += total;
    return answer;
}
