#include "query/editor/EngineCandidateRuns.h"

#include "Common/ServerType.h"
#include "MacOSX/parser/API/src/kparser.h"
#include "MacOSX/parser/API/src/ksplitter.h"
#include "query/editor/EditorSQLScanner.h"
#include "query/editor/MergeAsQuery.h"
#include "query/editor/OpenBlockClosers.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The words after which the names job asks the engine what is in scope.
const std::string_view kNamePlaceWords[] = {"select", "set", "where", "begin", "then", "loop", "else"};

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The statement with every member the engine blanked (the bytes that differ from the original, with the
// blanks around them) cut down to one blank: the same words in the same order for the closers' scan.
std::string withoutBlankedMembers(std::string_view original, const char *blanked)
{
    std::string kept;
    size_t at = 0;
    const size_t n = original.size();
    while (at < n) {
        size_t same = at;
        while (same < n && blanked[same] == original[same])
            ++same;
        kept.append(original.substr(at, same - at));
        if (same == n)
            break;
        at = same;
        while (at < n && (blanked[at] != original[at] || isBlank(original[at])))
            ++at;
        kept += ' ';
    }
    return kept;
}

// A statement in the engine's memory, NUL-terminated, with the closers of the blocks an Oracle
// statement leaves open after it; null when the engine has no memory to give.
struct EngineCopy
{
    char *memory = nullptr;
    // The members away from the offset are blanked already and nothing was appended: the parse need
    // not look for them again.
    bool readyForOffset = false;
};

// With an offset, the members of a package body that do not hold it are blanked first, as the parse
// for that offset blanks them: each is complete and leaves no block open, so the closers are read from
// what is left (the package's head and the caret's member), never from the whole body. A statement still
// open pairs no members, and its closers are read from all of it.
EngineCopy engineCopyOf(KParser *parser, int dialect, std::string_view statement,
                        std::optional<unsigned long> offset = std::nullopt)
{
    EngineCopy copy;
    char *memory = kparser_alloc_sql_memory(parser, static_cast<unsigned long>(statement.size() + 2));
    if (!memory)
        return copy;
    std::memcpy(memory, statement.data(), statement.size());
    std::string closers;
    if (dialect == kServerTypeOracle) {
        const unsigned long blanked =
            offset ? kparser_blank_members_away_from(parser, memory,
                                                     static_cast<unsigned long>(statement.size()), *offset)
                   : 0;
        closers = blanked ? ClosersOfOpenBlocks(withoutBlankedMembers(statement, memory))
                          : ClosersOfOpenBlocks(statement);
        copy.readyForOffset = blanked && closers.empty();
    }
    const size_t length = statement.size() + closers.size();
    if (!closers.empty()) {
        memory = kparser_alloc_sql_memory(parser, static_cast<unsigned long>(length + 2));
        if (!memory)
            return copy;
        std::memcpy(memory + statement.size(), closers.data(), closers.size());
    }
    memory[length] = 0;
    memory[length + 1] = 0;
    copy.memory = memory;
    return copy;
}

// The engine's candidates at an offset of the statement it parsed last.
EngineCandidateList candidatesAt(KParser *parser, const char *word, unsigned long offset)
{
    PossibleIdents *idents = kparser_find_possible_idents(parser, word, offset);
    if (!idents)
        return std::nullopt;
    QList<QVariantMap> candidates;
    for (unsigned long i = 0, n = number_of_possible_idents(idents); i < n; ++i) {
        PossibleIdent *ident = possible_ident_at(idents, i);
        QVariantMap candidate;
        if (const char *name1 = possible_ident_name1(ident))
            candidate.insert("name1", QString::fromUtf8(name1));
        if (const char *name2 = possible_ident_name2(ident))
            candidate.insert("name2", QString::fromUtf8(name2));
        candidate.insert("mask", static_cast<uint32_t>(possible_ident_mask(ident)));
        candidate.insert("desiredType", static_cast<uint32_t>(possible_ident_desired_type(ident)));
        candidates << candidate;
    }
    free_possible_idents(idents);
    return candidates;
}

// A member of an Oracle package body: begin and one past its end in the statement.
struct MemberSpan
{
    unsigned long begin, end;
};

std::vector<MemberSpan> packageMembersOf(KParser *parser, int dialect, std::string_view statement)
{
    if (dialect != kServerTypeOracle)
        return {};
    const auto length = static_cast<unsigned long>(statement.size());
    std::vector<unsigned long> spans(2 *
                                     kparser_package_members(parser, statement.data(), length, nullptr, 0));
    kparser_package_members(parser, statement.data(), length, spans.data(), spans.size() / 2);
    std::vector<MemberSpan> members;
    for (size_t i = 0; i + 1 < spans.size(); i += 2)
        members.push_back({spans[i], spans[i + 1]});
    return members;
}

int memberHolding(const std::vector<MemberSpan> &members, unsigned long offset)
{
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].begin <= offset && offset < members[i].end)
            return static_cast<int>(i);
    return -1;
}

// A piece of the statement kept in the text read: where it begins in both.
struct KeptSpan
{
    unsigned long begin, end, at;
};

// The statement without its members but the one given (-1: none), each left out as one blank; the
// pieces kept, for offsetIn.
std::vector<KeptSpan> keptOutside(const std::vector<MemberSpan> &members, int keep,
                                  std::string_view statement, std::string *read)
{
    std::vector<KeptSpan> kept;
    read->clear();
    unsigned long from = 0;
    const auto keepUpTo = [&](unsigned long to) {
        if (to > from) {
            kept.push_back({from, to, static_cast<unsigned long>(read->size())});
            read->append(statement.substr(from, to - from));
        }
    };
    for (size_t i = 0; i < members.size(); ++i) {
        if (static_cast<int>(i) == keep)
            continue;
        keepUpTo(members[i].begin);
        *read += ' ';
        from = members[i].end;
    }
    keepUpTo(static_cast<unsigned long>(statement.size()));
    return kept;
}

unsigned long offsetIn(const std::vector<KeptSpan> &kept, unsigned long offset)
{
    for (const KeptSpan &span : kept)
        if (span.begin <= offset && offset < span.end)
            return span.at + (offset - span.begin);
    return 0;
}

} // namespace

EngineCandidateList EngineCandidatesAt(KParser *parser, KSplitter *splitter, int dialect,
                                       const EngineCandidatesKey &key)
{
    const QByteArray &text = key.text;
    const long caret = key.caret;
    if (!parser || !splitter || text.isEmpty() || caret < 1)
        return std::nullopt;
    ksplitter_split_statements_from_pos(splitter, text.constData(), static_cast<uint64_t>(text.size()), 0);
    const SplitStatementRange *statement =
        ksplitter_statement_at_position(splitter, static_cast<uint64_t>(caret - 1));
    if (!statement || statement->start == statement->end)
        return std::nullopt;
    const auto offset = static_cast<unsigned long>(caret - static_cast<long>(statement->start) - 1);
    const EngineCopy copy =
        engineCopyOf(parser, dialect,
                     std::string_view(text.constData() + statement->start,
                                      static_cast<size_t>(statement->end - statement->start + 1)),
                     offset);
    if (!copy.memory)
        return std::nullopt;
    // Other statements of the text may say what this one's names stand for (a trigger function's table).
    kparser_set_script(parser, text.constData(), static_cast<unsigned long>(text.size()));
    try {
        if (copy.readyForOffset)
            kparser_parse(parser, copy.memory);
        else
            kparser_parse_for_offset(parser, copy.memory, offset);
    } catch (const std::exception &) {
        // A statement the engine cannot parse still answers the candidates of what it read.
    }
    // No word typed yet is no word: the engine then takes the one at the caret (an empty one would
    // stand for it, and after "r." offer r itself instead of its columns).
    return candidatesAt(parser, key.word.isEmpty() ? nullptr : key.word.constData(), offset);
}

namespace {

void addName(QStringList *names, const QString &name)
{
    if (!name.isEmpty() && !names->contains(name, Qt::CaseInsensitive))
        *names << name;
}

// The aliases the last parse declares: a select item's is in scope at no place the names are asked
// at, a nested query's only at places inside it.
void addDeclaredAliases(KParser *parser, QStringList *aliases)
{
    PossibleIdents *idents = kparser_declared_aliases(parser);
    for (unsigned long i = 0, n = number_of_possible_idents(idents); i < n; ++i)
        if (const char *name = possible_ident_name2(possible_ident_at(idents, i)))
            addName(aliases, QString::fromUtf8(name));
    free_possible_idents(idents);
}

// The names of one statement: what the engine offers at its places (where a query's select list, an
// UPDATE's SET list, a condition or a block's statements begin) and the aliases its parse declares.
void addNamesOf(KParser *parser, int dialect, const editorsql::Dialect &scanning, std::string_view text,
                QStringList *names, QStringList *aliases)
{
    // The blank after the word: an UPDATE or a DELETE names its table and alias only there.
    std::vector<unsigned long> places;
    bool endsAtPlace = false; // a word of those ends the statement: pasted, no blank follows it yet
    editorsql::Scan(text, editorsql::State::Default, scanning, [&](const editorsql::Token &t) {
        if (t.kind != editorsql::Kind::Word || (t.end < text.size() && !isBlank(text[t.end])))
            return;
        const std::string word = editorsql::LowerAscii(text.substr(t.begin, t.end - t.begin));
        if (std::find(std::begin(kNamePlaceWords), std::end(kNamePlaceWords), word) ==
            std::end(kNamePlaceWords))
            return;
        places.push_back(static_cast<unsigned long>(t.end));
        endsAtPlace = t.end == text.size();
    });
    if (places.empty())
        return;
    // Read with the blank the next key would type, so that the names are those of the text typed.
    std::string padded;
    if (endsAtPlace) {
        padded.assign(text).push_back(' ');
        text = padded;
    }
    // In an Oracle package body each member's places are read with the other members left out, as a
    // request at them reads them: the answers are the same, and no parse holds the whole body.
    const std::vector<MemberSpan> members = packageMembersOf(parser, dialect, text);
    int parsed = -2; // the member the engine holds the parse of; -1 the text outside every member
    std::vector<KeptSpan> kept;
    for (unsigned long place : places) {
        const int member = memberHolding(members, place);
        if (member != parsed) {
            parsed = member;
            std::string read;
            kept = keptOutside(members, member, text, &read);
            char *memory = engineCopyOf(parser, dialect, members.empty() ? text : read).memory;
            if (!memory) {
                parsed = -2;
                continue;
            }
            try {
                kparser_parse(parser, memory);
            } catch (const std::exception &) {
                // What it read still answers.
            }
            addDeclaredAliases(parser, aliases);
        }
        const EngineCandidateList candidates =
            candidatesAt(parser, nullptr, members.empty() ? place : offsetIn(kept, place));
        if (!candidates)
            continue;
        for (const QVariantMap &candidate : *candidates)
            if (candidate.value("mask").toUInt() & kEngineNameMask)
                addName(names, candidate.value("name2").toString());
    }
}

// The routines a text declares (a block's, a package's, one it creates): the name after PROCEDURE or
// FUNCTION, and its owner's when it is qualified. The engine offers none of them, yet they are names as
// its variables are.
void addDeclaredRoutines(std::string_view text, const editorsql::Dialect &scanning, QStringList *names)
{
    enum { Other, AfterRoutineWord, AfterName, AfterDot } state = Other;
    editorsql::Scan(text, editorsql::State::Default, scanning, [&](const editorsql::Token &t) {
        if (t.kind == editorsql::Kind::Space || t.kind == editorsql::Kind::LineComment ||
            t.kind == editorsql::Kind::BlockComment)
            return;
        const std::string_view spelled = text.substr(t.begin, t.end - t.begin);
        if (t.kind == editorsql::Kind::Word && (state == AfterRoutineWord || state == AfterDot)) {
            addName(names,
                    QString::fromUtf8(spelled.data(), static_cast<qsizetype>(spelled.size())).toUpper());
            state = state == AfterRoutineWord ? AfterName : Other;
            return;
        }
        if (state == AfterName && spelled == ".") {
            state = AfterDot;
            return;
        }
        const std::string word =
            t.kind == editorsql::Kind::Word ? editorsql::LowerAscii(spelled) : std::string();
        state = word == "procedure" || word == "function" ? AfterRoutineWord : Other;
    });
}

} // namespace

QStringList EngineNamesIn(KParser *parser, KSplitter *splitter, int dialect, const QByteArray &text)
{
    QStringList names;
    QStringList aliases;
    if (!parser || !splitter || text.isEmpty())
        return names;
    const QByteArray read = text.left(kEngineNamesTextLimit);
    ksplitter_split_statements(splitter, read.constData(), static_cast<uint64_t>(read.size()));
    const uint64_t count =
        std::min<uint64_t>(ksplitter_number_of_statements(splitter), kEngineNamesStatementLimit);
    const editorsql::Dialect scanning = editorsql::DialectOfServerType(dialect);
    for (uint64_t i = 0; i < count; ++i) {
        const SplitStatementRange *statement = ksplitter_statement_at(splitter, i);
        if (!statement || statement->end <= statement->start)
            continue;
        const std::string_view text(read.constData() + statement->start,
                                    static_cast<size_t>(statement->end - statement->start + 1));
        addNamesOf(parser, dialect, scanning, text, &names, &aliases);
        // The Oracle engine passes a MERGE over: the query it amounts to names its tables and aliases.
        if (dialect == kServerTypeOracle) {
            for (const std::string &query : MergesAsQueries(text, scanning))
                addNamesOf(parser, dialect, scanning, query, &names, &aliases);
            addDeclaredRoutines(text, scanning, &names);
        }
    }
    for (const QString &alias : aliases)
        addName(&names, alias);
    return names;
}

// The worker's engine objects; freed by whoever lets go of them last (the worker's job or the editor).
struct EngineCandidateRuns::Engine
{
    Engine(int dialect, int64_t version)
        : dialect(dialect), parser(kparser_create(dialect)), splitter(ksplitter_create(dialect))
    {
        kparser_set_version(parser, static_cast<int32_t>(version));
    }
    ~Engine()
    {
        kparser_free(parser);
        ksplitter_free(splitter);
    }
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;
    int dialect;
    KParser *parser;
    KSplitter *splitter;
};

EngineCandidateRuns::~EngineCandidateRuns()
{
    drop();
    m_nameRuns.dropAll();
    m_worker.reset();
    m_namesWorker.reset();
}

void EngineCandidateRuns::setDialect(int dialect, int64_t version)
{
    drop();
    m_nameRuns.dropAll();
    m_kept.reset();
    m_engine.reset();
    m_namesEngine.reset();
    m_dialect = dialect;
    m_version = version;
}

const EngineCandidateList *EngineCandidateRuns::answerFor(const EngineCandidatesKey &key) const
{
    return m_kept && m_kept->first == key ? &m_kept->second : nullptr;
}

void EngineCandidateRuns::drop()
{
    m_runs.dropAll();
    m_asked.reset();
}

void EngineCandidateRuns::askNames(QByteArray text, std::function<void(const QStringList &)> answered)
{
    if (!m_namesEngine)
        m_namesEngine = std::make_shared<Engine>(m_dialect, m_version);
    if (!m_namesWorker)
        m_namesWorker = std::make_unique<SerialWorker>();
    m_nameRuns.dropAll();
    RunTask<QStringList>(
        *m_namesWorker, m_owner, m_nameRuns,
        [engine = m_namesEngine, text = std::move(text)](const TaskTicket &ticket) -> QStringList {
            if (ticket.isStale())
                return {};
            return EngineNamesIn(engine->parser, engine->splitter, engine->dialect, text);
        },
        [answered = std::move(answered)](QStringList names) { answered(names); });
}

void EngineCandidateRuns::ask(EngineCandidatesKey key,
                              std::function<bool(const EngineCandidatesKey &)> isCurrent,
                              std::function<void()> answered)
{
    if (m_asked == key && isAsking())
        return;
    if (!m_engine)
        m_engine = std::make_shared<Engine>(m_dialect, m_version);
    if (!m_worker)
        m_worker = std::make_unique<SerialWorker>();
    m_asked = key;
    auto asked = std::make_shared<const EngineCandidatesKey>(std::move(key));
    RunTask<EngineCandidateList>(
        *m_worker, m_owner, m_runs,
        [engine = m_engine, asked](const TaskTicket &ticket) -> EngineCandidateList {
            // A newer request is queued behind this one: its answer would be dropped unseen.
            if (ticket.isStale())
                return std::nullopt;
            return EngineCandidatesAt(engine->parser, engine->splitter, engine->dialect, *asked);
        },
        [this, asked, isCurrent = std::move(isCurrent),
         answered = std::move(answered)](EngineCandidateList answer) {
            m_asked.reset();
            if (!isCurrent(*asked))
                return;
            m_kept.emplace(*asked, std::move(answer));
            answered();
        });
}
