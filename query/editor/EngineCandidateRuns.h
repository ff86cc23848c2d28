#pragma once

// The engine's completion candidates at a caret, asked off the main thread. Each request runs on the
// editor's own worker with an engine of its own (the editor's engine stays the main thread's); a newer
// request makes the older ones stale, and an answer whose text or caret is no longer the editor's is
// dropped. The answer kept is the last one taken, for the text, caret and word it was asked for, so the
// list built when it comes reads it instead of parsing again. Main thread only; the worker thread
// starts at the first request.

#include "platform/Task.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class KParser;
class KSplitter;
class QObject;

// What a request depends on: the whole text, the caret (selection start) and the word being typed.
struct EngineCandidatesKey
{
    QByteArray text;
    long caret = 0;
    QByteArray word;
    bool operator==(const EngineCandidatesKey &) const = default;
};

// Candidates as the editor hands them on: "name1", "name2", "mask", "desiredType"; none when the engine
// has no answer.
using EngineCandidateList = std::optional<QList<QVariantMap>>;

// The statement holding the character before the caret, parsed by the engine, and its candidates for the
// word (an empty word: the one at the caret). In Oracle (dialect 3) the blocks the statement leaves open
// are closed after it first. Runs on whichever thread owns the two engine objects.
EngineCandidateList EngineCandidatesAt(KParser *parser, KSplitter *splitter, int dialect,
                                       const EngineCandidatesKey &key);

// The names the engine declares in a text (up to the limits): the tables, aliases, variables and columns
// it offers where a query's select list or a block's statements begin, and every alias its queries
// declare (a select item's, a nested query's); an Oracle MERGE's through the query it amounts to, and the
// routines an Oracle text declares. The editor draws them as names.
constexpr int kEngineNamesTextLimit = 256 * 1024;
constexpr uint64_t kEngineNamesStatementLimit = 200;
// Candidate masks: 2 column, 4 table, 8 alias, 16 variable.
constexpr uint32_t kEngineNameMask = 2 | 4 | 8 | 16;
QStringList EngineNamesIn(KParser *parser, KSplitter *splitter, int dialect, const QByteArray &text);

class EngineCandidateRuns
{
public:
    explicit EngineCandidateRuns(QObject *owner) : m_owner(owner) {}
    // Drops what is asked and joins the worker.
    ~EngineCandidateRuns();
    EngineCandidateRuns(const EngineCandidateRuns &) = delete;
    EngineCandidateRuns &operator=(const EngineCandidateRuns &) = delete;

    // The engine's dialect and version; what was asked or kept before is dropped.
    void setDialect(int dialect, int64_t version);
    int dialect() const { return m_dialect; }
    // The answer taken for exactly this key, or null.
    const EngineCandidateList *answerFor(const EngineCandidatesKey &key) const;
    // Asks on the worker, unless this key is already being asked. When the answer comes and isCurrent
    // still holds for its key, it is kept and answered runs.
    void ask(EngineCandidatesKey key, std::function<bool(const EngineCandidatesKey &)> isCurrent,
             std::function<void()> answered);
    // The engine's names in the text, asked on the names worker; answered runs with them unless a newer
    // request for names came meanwhile.
    void askNames(QByteArray text, std::function<void(const QStringList &)> answered);
    // Nothing asked comes back.
    void drop();
    bool isAsking() const { return m_worker && m_worker->isBusy(); }

private:
    struct Engine;

    QObject *m_owner;
    int m_dialect = 0;
    int64_t m_version = 0;
    std::shared_ptr<Engine> m_engine;
    std::unique_ptr<SerialWorker> m_worker;
    std::shared_ptr<Engine> m_namesEngine;
    std::unique_ptr<SerialWorker> m_namesWorker;
    TaskGeneration m_runs;
    TaskGeneration m_nameRuns;
    std::optional<EngineCandidatesKey> m_asked;
    std::optional<std::pair<EngineCandidatesKey, EngineCandidateList>> m_kept;
};
