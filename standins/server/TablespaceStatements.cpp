/*
 * Runs CREATE TABLESPACE, part of ALTER TABLESPACE and ALTER DATABASE DATAFILE or TEMPFILE by
 * changing rows of STORED_TABLESPACES and STORED_DATA_FILES. runTablespaceFileStatement reads the
 * leading keywords from a Cursor and passes it on to one of three run functions. These read the
 * clauses, check privileges and the stored state, and collect SQL texts with their parameters,
 * which changeAll then applies together. The take helpers move the shared cursor forward, so the
 * order of the alternatives and of the checks decides which error is answered. A result of false
 * leaves the statement to another handler.
 */
#include "standins/server/TablespaceStatements.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/Dictionary.h"

#include <cstdint>
#include <optional>

namespace standin {
namespace {

// The block size of a tablespace created without BLOCKSIZE, and the unit in which a file's growth
// step is stored: NEXT 1M becomes 1048576 / 8192 = 128 blocks.
constexpr int64_t kBlockSize = 8192;

// What a statement says about one file. The optional fields keep a clause that was not written
// apart from one that was, so that defaults are chosen only when the row is written.
struct FileSpec
{
    std::string name;
    std::optional<int64_t> bytes;
    bool reuse = false;
    std::optional<bool> autoextend;
    // Stays 0 when AUTOEXTEND ON has no NEXT.
    int64_t nextBytes = 0;
    std::optional<int64_t> maxBytes; // nothing: the server's largest file
};

// 4194302 blocks of 8192 bytes. It is used for MAXSIZE UNLIMITED and also when a growing file has
// no MAXSIZE.
constexpr int64_t kLargestFile = 34359721984;

// Applies the changes in list order, all or none. A savepoint also works inside a transaction that
// is already open, where a BEGIN would fail. Each entry is an SQL text with the values for its
// parameters, which are passed as text.
bool changeAll(sqlite3 *sys, const std::vector<std::pair<std::string, std::vector<std::string>>> &changes,
               CatalogStatementResult *result)
{
    std::string err;
    runSql(sys, "SAVEPOINT tablespace_statement", &err);
    for (const auto &[sql, texts] : changes) {
        bool ok = false;
        query(sys, sql.c_str(), texts, &ok);
        if (!ok) {
            // Copied before the rollback, because the next statement on the connection replaces
            // SQLite's error message.
            const std::string message = sqlite3_errmsg(sys);
            // ROLLBACK TO undoes the changes but leaves the savepoint on the stack, so it has to
            // be released as well.
            runSql(sys, "ROLLBACK TO tablespace_statement; RELEASE tablespace_statement", &err);
            return refuse(result, oraError(600, {message}));
        }
    }
    runSql(sys, "RELEASE tablespace_statement", &err);
    return true;
}

// Tablespaces belong to no schema, so a qualified name such as a.b is not accepted.
bool takeName(Cursor &c, std::string *name)
{
    std::string owner;
    return c.name(&owner, name) && owner.empty() && !name->empty();
}

// The cursor moves only on success. An empty literal counts as success, so a caller that needs a
// name has to test for it.
bool takeString(Cursor &c, std::string *text)
{
    if (c.atEnd() || c.at().kind != Token::String)
        return false;
    *text = literalValue(c.at());
    ++c.k;
    return true;
}

// n [K | M | G | T] as bytes; the number and its unit may be one token ("100M") or two. G and T
// came with release 10.
bool takeSize(Cursor &c, int version, int64_t *bytes)
{
    if (c.atEnd() || c.at().kind != Token::Number)
        return false;
    std::string text = c.at().text;
    ++c.k;
    std::string unit;
    // "100M" is split into 100 and M here. A number such as 10.5 leaves ".5" as its unit, which is
    // refused below for not being one character.
    const size_t digits = text.find_first_not_of("0123456789");
    if (digits != std::string::npos) {
        unit = text.substr(digits);
        text = text.substr(0, digits);
    } else if (!c.atEnd() && c.at().kind == Token::Word && c.at().text.size() == 1) {
        // Taken on its length alone: a single letter that is no unit is refused further down, with
        // the cursor already past it.
        unit = c.at().text;
        ++c.k;
    }
    // std::stoll throws on empty text and on values out of range. Fifteen digits fit an int64_t.
    if (text.empty() || text.size() > 15)
        return false;
    int64_t n = std::stoll(text);
    static const std::pair<char, int> units[] = {{'K', 10}, {'M', 20}, {'G', 30}, {'T', 40}};
    if (!unit.empty()) {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(unit[0])));
        if (unit.size() != 1 || ((u == 'G' || u == 'T') && version < 100000))
            return false;
        const auto *found =
            std::find_if(std::begin(units), std::end(units), [u](const auto &p) { return p.first == u; });
        if (found == std::end(units))
            return false;
        // The table holds powers of two, so 100M is 100 shifted left by 20 bits, which is
        // 104857600.
        n <<= found->second;
    }
    *bytes = n;
    return true;
}

// AUTOEXTEND OFF | ON [NEXT size] [MAXSIZE UNLIMITED | size]; 0 when it is not there, else the error.
int takeAutoextend(Cursor &c, int version, FileSpec *file)
{
    // 0 covers both a missing clause and one read in full. Callers tell the two apart by whether
    // file->autoextend has a value.
    if (!c.take("AUTOEXTEND"))
        return 0;
    if (c.take("OFF")) {
        file->autoextend = false;
        return 0;
    }
    if (!c.take("ON"))
        return 2142;
    file->autoextend = true;
    // NEXT can only stand before MAXSIZE. Written the other way round it stays unread, and the
    // caller meets it as a token that does not fit.
    if (c.take("NEXT") && !takeSize(c, version, &file->nextBytes))
        return 2142;
    if (c.take("MAXSIZE")) {
        int64_t max = 0;
        if (c.take("UNLIMITED"))
            file->maxBytes = kLargestFile;
        else if (takeSize(c, version, &max))
            file->maxBytes = max;
        else
            return 2142;
    }
    return 0;
}

// 'name' [SIZE size] [REUSE] [AUTOEXTEND ...]
int takeFileSpec(Cursor &c, int version, bool sizeFirst, FileSpec *file)
{
    if (!takeString(c, &file->name) || file->name.empty())
        return 2142;
    // A missing size is no syntax error when sizeFirst is false. checkNewFile refuses it later
    // with its own error, after the rest of the statement has been read.
    if (c.take("SIZE")) {
        int64_t bytes = 0;
        if (!takeSize(c, version, &bytes))
            return 2142;
        file->bytes = bytes;
    } else if (sizeFirst) {
        return 2142;
    }
    file->reuse = c.take("REUSE");
    return takeAutoextend(c, version, file);
}

// An empty result means that no stored file has this name, which is how the callers test whether a
// name is free.
std::string fileTablespace(sqlite3 *sys, const std::string &name)
{
    const auto found =
        query(sys, "SELECT TABLESPACE_NAME FROM STORED_DATA_FILES WHERE FILE_NAME = ?", {name});
    return found.empty() ? std::string() : found.front();
}

// Builds the insert without running it. The file number is worked out when the row goes in, so
// several files of one statement get consecutive numbers as changeAll runs them in turn. A file
// that does not grow is stored with a maximum of 0, and one that grows without MAXSIZE with
// kLargestFile.
std::pair<std::string, std::vector<std::string>> insertFile(const FileSpec &file,
                                                            const std::string &tablespace, bool temporary)
{
    return {
        "INSERT INTO STORED_DATA_FILES VALUES ((SELECT COALESCE(MAX(FILE_ID), 0) + 1 FROM STORED_DATA_FILES),"
        " ?1, ?2, CAST(?3 AS REAL), ?4, CAST(?5 AS REAL), CAST(?6 AS INTEGER), CAST(?7 AS INTEGER), 65536.0)",
        {file.name, tablespace, std::to_string(file.bytes.value_or(0)),
         file.autoextend.value_or(false) ? "YES" : "NO",
         std::to_string(file.autoextend.value_or(false) ? file.maxBytes.value_or(kLargestFile) : 0),
         std::to_string(file.nextBytes / kBlockSize), temporary ? "1" : "0"}};
}

// A new file: not the file of another tablespace, and given a size (none exists to be reused).
std::optional<OraError> checkNewFile(sqlite3 *sys, const FileSpec &file, const std::vector<FileSpec> &others)
{
    // The list contains the file itself, so one match is normal and a second means that the
    // statement names it twice. The table cannot show this, since nothing has been inserted yet.
    const bool twice = std::count_if(others.begin(), others.end(),
                                     [&file](const FileSpec &o) { return o.name == file.name; }) > 1;
    if (twice || !fileTablespace(sys, file.name).empty())
        return oraError(1537, {file.name});
    if (!file.bytes || *file.bytes <= 0)
        return oraError(1119, {file.name});
    return std::nullopt;
}

// The values a CREATE stores where no clause says otherwise. They suit a permanent tablespace;
// runCreate adjusts some of them for the other kinds before the clauses are read.
struct CreateClauses
{
    std::string logging = "LOGGING", forceLogging = "NO", status = "ONLINE", extent = "LOCAL",
                allocation = "SYSTEM", segment = "AUTO", compression = "DISABLED", compressFor,
                flashback = "YES", group, encrypted = "NO", algorithm;
    std::string retention = "NOT APPLY";
    // Both uniform and minExtent end up in the same column: uniform for a local tablespace with
    // uniform allocation, minExtent for the others.
    int64_t blockSize = kBlockSize, uniform = 1048576, minExtent = 65536;
    bool oldTemporary = false;
    // DEFAULT STORAGE: the extents of the segments made in the tablespace.
    int64_t initial = 65536, minExtents = 1, maxExtents = 2147483645;
    // Stored as NULL when the clause does not give them, unlike the three fields above, which have
    // defaults.
    std::optional<int64_t> next, pctIncrease;
    // Set by the extent parameters but not by ENCRYPT, because runCreate refuses only the former
    // for a locally managed tablespace.
    bool extentStorage = false;
};

// A whole number of at most nine digits.
bool takeCount(Cursor &c, int64_t *n)
{
    // Nine digits stay below 2147483647, so the conversion cannot overflow. A unit such as in 10K
    // is refused, since K is no digit.
    if (c.atEnd() || c.at().kind != Token::Number || c.at().text.size() > 9 ||
        c.at().text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *n = std::stoll(c.at().text);
    ++c.k;
    return true;
}

// DEFAULT STORAGE ( … ) of a tablespace: the extent parameters, and ENCRYPT from release 11. The
// segment parameters of a table (FREELISTS, BUFFER_POOL, …) are no default of a tablespace.
int takeDefaultStorage(Cursor &c, int version, CreateClauses *out)
{
    // Called with STORAGE already taken. A missing parenthesis is answered as a bad CREATE option
    // (2180), anything wrong inside as a bad storage option (2143).
    if (c.atEnd() || c.at().text != "(")
        return 2180;
    ++c.k;
    bool any = false;
    while (!c.atEnd() && c.at().text != ")") {
        int64_t n = 0;
        if (c.take("INITIAL") || c.take("NEXT")) {
            // The keyword just taken is the solid token before the cursor. Looking back at it
            // tells apart the words that share a branch, and the other parsers here do the same.
            const bool initial = upperCase(c.tokens[c.s[c.k - 1]].text) == "INITIAL";
            if (!takeSize(c, version, &n))
                return 2143;
            (initial ? out->initial : out->next.emplace()) = n;
            out->extentStorage = true;
        } else if (c.take("MINEXTENTS")) {
            // The count is written straight into the result, which is harmless on failure because
            // the caller then drops the clauses. Zero extents are refused.
            if (!takeCount(c, &out->minExtents) || out->minExtents < 1)
                return 2143;
            out->extentStorage = true;
        } else if (c.take("MAXEXTENTS")) {
            if (c.take("UNLIMITED"))
                out->maxExtents = 2147483645;
            else if (!takeCount(c, &out->maxExtents))
                return 2143;
            out->extentStorage = true;
        } else if (c.take("PCTINCREASE")) {
            if (!takeCount(c, &n))
                return 2143;
            out->pctIncrease = n;
            out->extentStorage = true;
        } else if (version >= 110000 && c.take("ENCRYPT")) {
        } else {
            return 2143;
        }
        // Set for ENCRYPT too, so (ENCRYPT) is accepted although it records nothing, while an
        // empty pair of parentheses is refused.
        any = true;
    }
    // Reaching the end of the statement means that the closing parenthesis is missing.
    if (!any || c.atEnd())
        return 2143;
    ++c.k;
    return 0;
}

// The clauses after the file list; 0 or the error.
int takeCreateClauses(Cursor &c, int version, const std::string &kind, CreateClauses *out)
{
    // The clauses may come in any order, and the loop ends only at the end of the statement or at
    // the first thing it cannot read. The kind and version tests stand before take, so a clause
    // that does not apply is not consumed and falls through to 2180, as LOGGING does for a
    // TEMPORARY tablespace.
    const bool permanent = kind == "PERMANENT";
    while (!c.atEnd()) {
        if (c.take("EXTENT")) {
            if (!c.take("MANAGEMENT"))
                return 2180;
            if (c.take("DICTIONARY")) {
                out->extent = "DICTIONARY";
                out->allocation = "USER";
            } else if (c.take("LOCAL")) {
                out->extent = "LOCAL";
                if (c.take("UNIFORM")) {
                    out->allocation = "UNIFORM";
                    // UNIFORM without SIZE keeps the default of 1048576 bytes.
                    if (c.take("SIZE") && !takeSize(c, version, &out->uniform))
                        return 2180;
                } else {
                    // AUTOALLOCATE may be left out and changes nothing. The allocation stays as it
                    // was, which is SYSTEM for a permanent tablespace unless an earlier clause set
                    // it.
                    c.take("AUTOALLOCATE");
                }
            } else {
                return 2180;
            }
        } else if (permanent && c.take("MINIMUM")) {
            if (!c.take("EXTENT") || !takeSize(c, version, &out->minExtent))
                return 2180;
        } else if (permanent && version >= 90000 && c.take("BLOCKSIZE")) {
            // Read as a size, so 8K and 8192 give the same result.
            if (!takeSize(c, version, &out->blockSize))
                return 2180;
        } else if (permanent && (c.take("LOGGING") || c.take("NOLOGGING"))) {
            out->logging = upperCase(c.tokens[c.s[c.k - 1]].text);
        } else if (permanent && version >= 90000 && c.take("FORCE")) {
            if (!c.take("LOGGING"))
                return 2180;
            out->forceLogging = "YES";
        } else if (permanent && (c.take("ONLINE") || c.take("OFFLINE"))) {
            out->status = upperCase(c.tokens[c.s[c.k - 1]].text);
        } else if (permanent && version >= 90000 && c.take("SEGMENT")) {
            // MANUAL and AUTO come last in the condition, so the word before the cursor is the one
            // to store.
            if (!c.take("SPACE") || !c.take("MANAGEMENT") || !(c.take("MANUAL") || c.take("AUTO")))
                return 2180;
            out->segment = upperCase(c.tokens[c.s[c.k - 1]].text);
        } else if (permanent && c.take("DEFAULT")) {
            if (c.take("NOCOMPRESS")) {
                out->compression = "DISABLED";
            } else if (c.take("COMPRESS")) {
                out->compression = "ENABLED";
                if (c.take("FOR")) {
                    if (version < 110000 || !(c.take("ALL") || c.take("DIRECT_LOAD")) ||
                        !c.take("OPERATIONS"))
                        return 2180;
                    // OPERATIONS is the last word taken, so ALL or DIRECT_LOAD stands two tokens
                    // back.
                    out->compressFor = upperCase(c.tokens[c.s[c.k - 2]].text) == "ALL" ? "FOR ALL OPERATIONS"
                                                                                       : "DIRECT LOAD ONLY";
                }
            }
            // STORAGE may follow the compression words within the same DEFAULT, or stand there
            // alone.
            if (c.take("STORAGE"))
                if (const int code = takeDefaultStorage(c, version, out))
                    return code;
        } else if (permanent && version >= 100000 && c.take("FLASHBACK")) {
            if (!(c.take("ON") || c.take("OFF")))
                return 2180;
            out->flashback = upperCase(c.tokens[c.s[c.k - 1]].text) == "ON" ? "YES" : "NO";
        } else if (permanent && version >= 110000 && c.take("ENCRYPTION")) {
            out->encrypted = "YES";
            out->algorithm = "AES128";
            if (c.take("USING")) {
                static const char *const algorithms[] = {"3DES168", "AES128", "AES192", "AES256"};
                std::string algorithm;
                // The name is compared exactly, so 'AES256' is accepted and 'aes256' is not.
                // Without USING the algorithm is AES128.
                if (!takeString(c, &algorithm) || std::none_of(std::begin(algorithms), std::end(algorithms),
                                                               [&](const char *a) { return algorithm == a; }))
                    return 2180;
                out->algorithm = algorithm;
            }
        } else if (kind == "TEMPORARY" && version >= 100000 && c.take("TABLESPACE")) {
            if (!c.take("GROUP"))
                return 2180;
            // An empty literal is a valid answer meaning no group. It is stepped over, and the
            // group is later stored as NULL.
            if (!c.atEnd() && c.at().kind == Token::String && literalValue(c.at()).empty())
                ++c.k;
            else if (!takeName(c, &out->group))
                return 2180;
        } else if (kind == "UNDO" && version >= 100000 && c.take("RETENTION")) {
            if (!(c.take("GUARANTEE") || c.take("NOGUARANTEE")))
                return 2180;
            out->retention = upperCase(c.tokens[c.s[c.k - 1]].text);
        } else if (permanent && c.take("TEMPORARY")) {
            // The form of the releases before locally managed temp files.
            out->oldTemporary = true;
        } else {
            return 2180;
        }
    }
    return 0;
}

// Returns false until TABLESPACE has been seen, so CREATE TEMPORARY TABLE goes on to another
// handler although TEMPORARY was already taken. The privilege is checked only after that point,
// which keeps this function from refusing statements that are not its own.
bool runCreate(sqlite3 *sys, const std::string &user, Cursor &c, int version, CatalogStatementResult *result)
{
    std::string fileType, kind = "PERMANENT";
    if (c.take("BIGFILE") || c.take("SMALLFILE")) {
        if (version < 100000)
            return refuse(result, oraError(901));
        fileType = upperCase(c.tokens[c.s[c.k - 1]].text);
    }
    if (c.take("TEMPORARY"))
        kind = "TEMPORARY";
    else if (version >= 90000 && c.take("UNDO"))
        kind = "UNDO";
    if (!c.take("TABLESPACE"))
        return false;
    if (!hasPrivilege(sys, user, "CREATE TABLESPACE"))
        return refuse(result, oraError(1031));
    std::string name;
    if (!takeName(c, &name))
        return refuse(result, oraError(2216));
    if (!query(sys, "SELECT 1 FROM STORED_TABLESPACES WHERE TABLESPACE_NAME = ?", {name}).empty())
        return refuse(result, oraError(1543, {name}));
    // From 80100 on, a TEMPORARY tablespace takes TEMPFILE and no DATAFILE. The other kinds, and
    // older versions, take DATAFILE.
    const bool tempFiles = kind == "TEMPORARY" && version >= 80100;
    std::vector<FileSpec> files;
    if (c.take("DATAFILE") || c.take("TEMPFILE")) {
        const bool tempfile = upperCase(c.tokens[c.s[c.k - 1]].text) == "TEMPFILE";
        if (tempfile != tempFiles)
            return refuse(result, oraError(2180));
        // The increment in the loop condition steps over the comma. Its value is never 0 here, so
        // it does not end the loop.
        do {
            FileSpec file;
            // takeFileSpec reports syntax errors with the code ALTER uses. CREATE answers 2180 in
            // its place.
            if (const int code = takeFileSpec(c, version, false, &file))
                return refuse(result, oraError(code == 2142 ? 2180 : code));
            files.push_back(file);
        } while (!c.atEnd() && c.at().text == "," && ++c.k);
    }
    CreateClauses clauses;
    // Set before the clauses are read, so that a clause the statement does contain can still
    // replace them.
    if (kind == "TEMPORARY") {
        clauses.logging = "NOLOGGING";
        clauses.allocation = "UNIFORM";
    }
    if (kind == "UNDO")
        clauses.retention = "NOGUARANTEE";
    if (const int code = takeCreateClauses(c, version, kind, &clauses))
        return refuse(result, oraError(code));
    // A locally managed tablespace sizes its extents itself.
    if (clauses.extentStorage && clauses.extent == "LOCAL")
        return refuse(result, oraError(25143));
    // The trailing TEMPORARY is accepted only while the kind is PERMANENT, so the kind can change
    // only now, after parsing. tempFiles was computed before this and stays false, which is why
    // the files are recorded as data files.
    if (clauses.oldTemporary) {
        // CREATE TABLESPACE … DATAFILE … TEMPORARY: a dictionary-managed temporary tablespace of
        // data files.
        if (clauses.extent == "LOCAL" && clauses.allocation != "SYSTEM")
            return refuse(result, oraError(2180));
        kind = "TEMPORARY";
        clauses.extent = "DICTIONARY";
        clauses.logging = "NOLOGGING";
        clauses.allocation = "USER";
    }
    // Asked only after the clauses have been read, so a bad clause is reported before a missing
    // file list.
    if (files.empty())
        return refuse(result, oraError(2199));
    // Every file is checked before the first insert is built, so a refused statement leaves
    // nothing behind.
    for (const FileSpec &file : files)
        if (const std::optional<OraError> error = checkNewFile(sys, file, files))
            return refuse(result, *error);
    const bool from10 = version >= 100000;
    std::vector<std::pair<std::string, std::vector<std::string>>> changes;
    // The placeholders are not in column order: ?19 to ?23, the storage values, stand between ?4
    // and ?5. The list below has to follow the placeholder numbers, not the columns. NULLIF turns
    // the empty texts of values that were not given into NULL, and the tablespace number is one
    // above the highest so far.
    changes.push_back(
        {"INSERT INTO STORED_TABLESPACES VALUES (?1, (SELECT COALESCE(MAX(\"TS#\"), 0) + 1 FROM STORED_TABLESPACES),"
         " ?2, ?3, CAST(?4 AS INTEGER), CAST(?19 AS INTEGER), CAST(NULLIF(?20, '') AS INTEGER), CAST(?21 AS INTEGER),"
         " CAST(?22 AS INTEGER), 2147483645, CAST(NULLIF(?23, '') AS INTEGER), CAST(?5 AS INTEGER), ?6, ?7, ?8,"
         " ?9, ?10, ?11, ?12, ?13, ?14, 'HOST', NULLIF(?15, ''), 'NO', ?16, NULLIF(?17, ''), NULLIF(?18, ''))",
         {name,
          kind,
          clauses.status,
          std::to_string(clauses.blockSize),
          std::to_string(clauses.extent == "LOCAL" && clauses.allocation == "UNIFORM" ? clauses.uniform
                                                                                      : clauses.minExtent),
          clauses.logging,
          clauses.forceLogging,
          clauses.extent,
          clauses.allocation,
          clauses.segment,
          clauses.compression,
          clauses.retention,
          from10 && fileType == "BIGFILE" ? "YES" : "NO",
          clauses.encrypted,
          clauses.compressFor,
          clauses.flashback,
          clauses.group,
          clauses.algorithm,
          std::to_string(clauses.initial),
          clauses.next ? std::to_string(*clauses.next) : std::string(),
          std::to_string(clauses.minExtents),
          std::to_string(clauses.maxExtents),
          clauses.pctIncrease ? std::to_string(*clauses.pctIncrease) : std::string()}});
    // The file rows come after the tablespace's own row in the same list, so changeAll stores the
    // tablespace with all its files or not at all.
    for (const FileSpec &file : files)
        changes.push_back(insertFile(file, name, tempFiles && kind == "TEMPORARY" && !clauses.oldTemporary));
    return changeAll(sys, changes, result);
}

// Gives PERMANENT, TEMPORARY or UNDO as runCreate stored it. An empty result means that there is
// no such tablespace, and runAlterTablespace uses it as its existence test.
std::string contentsOf(sqlite3 *sys, const std::string &tablespace)
{
    const auto found =
        query(sys, "SELECT CONTENTS FROM STORED_TABLESPACES WHERE TABLESPACE_NAME = ?", {tablespace});
    return found.empty() ? std::string() : found.front();
}

std::string statusOf(sqlite3 *sys, const std::string &tablespace)
{
    const auto found =
        query(sys, "SELECT STATUS FROM STORED_TABLESPACES WHERE TABLESPACE_NAME = ?", {tablespace});
    return found.empty() ? std::string() : found.front();
}

// The tablespace's files in the order they were added.
std::vector<std::string> filesOf(sqlite3 *sys, const std::string &tablespace)
{
    return query(sys, "SELECT FILE_NAME FROM STORED_DATA_FILES WHERE TABLESPACE_NAME = ? ORDER BY FILE_ID",
                 {tablespace});
}

// ALTER TABLESPACE name ADD | DROP | RENAME … and the property clauses; false for the clauses the
// account catalog answers.
bool runAlterTablespace(sqlite3 *sys, const std::string &user, Cursor &c, int version,
                        CatalogStatementResult *result)
{
    // Kept so that the cursor can go back to the name when the clause turns out to be another
    // handler's.
    const size_t start = c.k;
    std::string name;
    if (!takeName(c, &name))
        return false;
    const std::string contents = contentsOf(sys, name);
    const bool temporary = contents == "TEMPORARY";
    const bool tempFiles = temporary && version >= 90000;
    // The optional says whether a keyword was there, its value whether it was TEMPFILE. Callers
    // have to test the first before the second, because DATAFILE is a present false.
    const auto fileKeyword = [&]() -> std::optional<bool> {
        if (c.take("DATAFILE"))
            return false;
        if (c.take("TEMPFILE"))
            return true;
        return std::nullopt;
    };
    // Looks at the current word without taking it, so the branches below can still take it
    // themselves.
    const auto clause = [&](std::initializer_list<const char *> words) {
        return !c.atEnd() &&
               std::any_of(words.begin(), words.end(), [&](const char *w) { return isWord(c.at(), w); });
    };
    // This test comes before the privilege and existence checks, so a clause not listed here is
    // passed on without any error from this function.
    if (!clause({"ADD", "DROP", "RENAME", "LOGGING", "NOLOGGING", "FORCE", "NO", "DEFAULT", "FLASHBACK",
                 "TABLESPACE", "RETENTION", "MINIMUM"})) {
        c.k = start;
        return false;
    }
    // RENAME TO is the account catalog's.
    if (isWord(c.at(), "RENAME") && c.k + 1 < c.s.size() && isWord(c.tokens[c.s[c.k + 1]], "TO")) {
        c.k = start;
        return false;
    }
    // Either privilege is enough. It is checked before the name is looked up, so a user without it
    // gets 1031 even for an unknown tablespace.
    if (!hasPrivilege(sys, user, "MANAGE TABLESPACE") && !hasPrivilege(sys, user, "ALTER TABLESPACE"))
        return refuse(result, oraError(1031));
    if (contents.empty())
        return refuse(result, oraError(959, {name}));
    std::vector<std::pair<std::string, std::vector<std::string>>> changes;
    // The column name becomes part of the SQL text and must be a constant of this function. The
    // value and the tablespace name are bound as parameters.
    const auto set = [&](const char *column, const std::string &value) {
        changes.push_back(
            {std::string("UPDATE STORED_TABLESPACES SET ") + column + " = ? WHERE TABLESPACE_NAME = ?",
             {value, name}});
    };
    if (c.take("ADD")) {
        // A keyword of the wrong sort gets 3217 on a temporary tablespace. On any other, and when
        // no keyword is there, the answer is 2142.
        const std::optional<bool> tempfile = fileKeyword();
        if (!tempfile || *tempfile != tempFiles)
            return refuse(result, oraError(tempfile && temporary ? 3217 : 2142));
        std::vector<FileSpec> files;
        do {
            FileSpec file;
            if (const int code = takeFileSpec(c, version, false, &file))
                return refuse(result, oraError(code));
            files.push_back(file);
        } while (!c.atEnd() && c.at().text == "," && ++c.k);
        // The whole list has been read by now, so checkNewFile can also find a name that is
        // repeated within the statement.
        for (const FileSpec &file : files) {
            if (const std::optional<OraError> error = checkNewFile(sys, file, files))
                return refuse(result, *error);
            changes.push_back(insertFile(file, name, tempFiles));
        }
    } else if (c.take("DROP")) {
        const std::optional<bool> tempfile = fileKeyword();
        std::string file;
        if (!tempfile || version < 100000 || !takeString(c, &file))
            return refuse(result, oraError(2142));
        // The files come in order of their number, and the checks below depend on it. With a and b
        // in a permanent tablespace, b can be dropped and a is refused with 3263; with a alone the
        // answer is 3261. The first temp file can be dropped as long as another remains.
        const std::vector<std::string> files = filesOf(sys, name);
        if (std::find(files.begin(), files.end(), file) == files.end() || *tempfile != tempFiles)
            return refuse(result, oraError(1516, {file}));
        if (files.size() == 1)
            return refuse(result, oraError(3261, {name}));
        if (files.front() == file && !tempFiles)
            return refuse(result, oraError(3263, {name}));
        changes.push_back({"DELETE FROM STORED_DATA_FILES WHERE FILE_NAME = ?", {file}});
    } else if (c.take("RENAME")) {
        std::string from, to;
        if (!c.take("DATAFILE") || !takeString(c, &from) || !c.take("TO") || !takeString(c, &to))
            return refuse(result, oraError(2142));
        if (temporary)
            return refuse(result, oraError(3217));
        const std::vector<std::string> files = filesOf(sys, name);
        if (std::find(files.begin(), files.end(), from) == files.end())
            return refuse(result, oraError(1525));
        // A file can be renamed only while its tablespace is OFFLINE. The answer has two lines,
        // the second naming the file's number, so code and text are filled in by hand.
        if (statusOf(sys, name) != "OFFLINE") {
            const auto id = query(sys, "SELECT FILE_ID FROM STORED_DATA_FILES WHERE FILE_NAME = ?", {from});
            result->code = 1511;
            result->text = oraError(1511).text + "\n" + oraError(1121, {id.empty() ? "0" : id.front()}).text;
            return true;
        }
        if (!fileTablespace(sys, to).empty())
            return refuse(result, oraError(1537, {to}));
        changes.push_back({"UPDATE STORED_DATA_FILES SET FILE_NAME = ? WHERE FILE_NAME = ?", {to, from}});
    } else if (c.take("LOGGING") || c.take("NOLOGGING")) {
        if (temporary)
            return refuse(result, oraError(3217));
        set("LOGGING", upperCase(c.tokens[c.s[c.k - 1]].text));
    } else if (c.take("FORCE") || c.take("NO")) {
        // After NO the word FORCE is still to come, after FORCE it is already taken. Both forms
        // then need LOGGING.
        const bool on = isWord(c.tokens[c.s[c.k - 1]], "FORCE");
        if ((!on && !c.take("FORCE")) || !c.take("LOGGING") || version < 90000)
            return refuse(result, oraError(2142));
        if (temporary)
            return refuse(result, oraError(3217));
        set("FORCE_LOGGING", on ? "YES" : "NO");
    } else if (c.take("DEFAULT")) {
        if (contents != "PERMANENT")
            return refuse(result, oraError(temporary ? 3217 : 2142));
        if (c.take("NOCOMPRESS")) {
            set("DEF_TAB_COMPRESSION", "DISABLED");
            set("COMPRESS_FOR", "");
        } else if (c.take("COMPRESS")) {
            std::string compressFor;
            if (c.take("FOR")) {
                if (version < 110000 || !(c.take("ALL") || c.take("DIRECT_LOAD")) || !c.take("OPERATIONS"))
                    return refuse(result, oraError(2142));
                compressFor =
                    isWord(c.tokens[c.s[c.k - 2]], "ALL") ? "FOR ALL OPERATIONS" : "DIRECT LOAD ONLY";
            }
            set("DEF_TAB_COMPRESSION", "ENABLED");
            // COMPRESS without FOR clears what an earlier statement stored, because the empty text
            // becomes NULL.
            changes.push_back(
                {"UPDATE STORED_TABLESPACES SET COMPRESS_FOR = NULLIF(?, '') WHERE TABLESPACE_NAME = ?",
                 {compressFor, name}});
        } else {
            return refuse(result, oraError(2142));
        }
    } else if (version >= 100000 && c.take("FLASHBACK")) {
        if (!(c.take("ON") || c.take("OFF")))
            return refuse(result, oraError(2142));
        if (contents != "PERMANENT")
            return refuse(result, oraError(temporary ? 3217 : 2142));
        set("FLASHBACK_ON", isWord(c.tokens[c.s[c.k - 1]], "ON") ? "YES" : "NO");
    } else if (version >= 100000 && c.take("TABLESPACE")) {
        std::string group;
        if (!c.take("GROUP"))
            return refuse(result, oraError(2142));
        // An empty literal takes the tablespace out of its group: group stays empty and is written
        // as NULL.
        if (!c.atEnd() && c.at().kind == Token::String && literalValue(c.at()).empty())
            ++c.k;
        else if (!takeName(c, &group))
            return refuse(result, oraError(2142));
        if (!temporary)
            return refuse(result, oraError(2142));
        // A group may not have the name of the tablespace itself.
        if (group == name)
            return refuse(result, oraError(10918));
        changes.push_back(
            {"UPDATE STORED_TABLESPACES SET GROUP_NAME = NULLIF(?, '') WHERE TABLESPACE_NAME = ?",
             {group, name}});
    } else if (version >= 100000 && c.take("RETENTION")) {
        if (!(c.take("GUARANTEE") || c.take("NOGUARANTEE")))
            return refuse(result, oraError(2142));
        if (contents != "UNDO")
            return refuse(result, oraError(30044));
        set("RETENTION", upperCase(c.tokens[c.s[c.k - 1]].text));
    } else if (c.take("MINIMUM")) {
        int64_t size = 0;
        if (!c.take("EXTENT") || !takeSize(c, version, &size))
            return refuse(result, oraError(2142));
        if (contents != "PERMANENT")
            return refuse(result, oraError(temporary ? 3217 : 2142));
        set("MIN_EXTLEN", std::to_string(size));
    } else {
        return refuse(result, oraError(2142));
    }
    // One statement carries one clause, so anything left over is an error. The changes have only
    // been collected so far, and none is applied.
    if (!c.atEnd())
        return refuse(result, oraError(933));
    return changeAll(sys, changes, result);
}

// ALTER DATABASE DATAFILE | TEMPFILE 'name' RESIZE size | AUTOEXTEND …
bool runAlterDatabase(sqlite3 *sys, const std::string &user, Cursor &c, int version,
                      CatalogStatementResult *result)
{
    // Other forms of ALTER DATABASE return false here, before the privilege check.
    if (!c.take("DATAFILE") && !c.take("TEMPFILE"))
        return false;
    const bool tempfile = isWord(c.tokens[c.s[c.k - 1]], "TEMPFILE");
    if (!hasPrivilege(sys, user, "ALTER DATABASE"))
        return refuse(result, oraError(1031));
    FileSpec file;
    if (!takeString(c, &file.name))
        return refuse(result, oraError(2231));
    const auto temporary =
        query(sys, "SELECT TEMPORARY FROM STORED_DATA_FILES WHERE FILE_NAME = ?", {file.name});
    // The keyword has to agree with the stored flag: a temp file named after DATAFILE is answered
    // as if it did not exist.
    if (temporary.empty() || (temporary.front() == "1") != tempfile)
        return refuse(result, oraError(1516, {file.name}));
    std::vector<std::pair<std::string, std::vector<std::string>>> changes;
    if (c.take("RESIZE")) {
        int64_t bytes = 0;
        if (!takeSize(c, version, &bytes) || bytes <= 0)
            return refuse(result, oraError(2231));
        // A file cannot shrink below the bytes in use. With 65536 used, RESIZE 32K is refused and
        // RESIZE 64K, which is equal, is accepted.
        const auto used =
            query(sys, "SELECT CAST(USED_BYTES AS INTEGER) FROM STORED_DATA_FILES WHERE FILE_NAME = ?",
                  {file.name});
        if (!used.empty() && bytes < std::stoll(used.front()))
            return refuse(result, oraError(3297));
        changes.push_back({"UPDATE STORED_DATA_FILES SET BYTES = CAST(? AS REAL) WHERE FILE_NAME = ?",
                           {std::to_string(bytes), file.name}});
    } else if (!c.atEnd() && isWord(c.at(), "AUTOEXTEND")) {
        // Syntax errors within the clause are answered with this statement's own code in place of
        // the helper's.
        if (takeAutoextend(c, version, &file) != 0)
            return refuse(result, oraError(2231));
        // OFF sets both the maximum and the step to 0. With ON the step is at least one block:
        // NEXT 4K gives 4096 / 8192 = 0, which is raised to 1, and so does a missing NEXT.
        const bool on = file.autoextend.value_or(false);
        changes.push_back(
            {"UPDATE STORED_DATA_FILES SET AUTOEXTENSIBLE = ?, MAXBYTES = CAST(? AS REAL),"
             " INCREMENT_BY = CAST(? AS INTEGER) WHERE FILE_NAME = ?",
             {on ? "YES" : "NO", std::to_string(on ? file.maxBytes.value_or(kLargestFile) : 0),
              std::to_string(on ? std::max<int64_t>(file.nextBytes / kBlockSize, 1) : 0), file.name}});
    } else {
        return refuse(result, oraError(2231));
    }
    if (!c.atEnd())
        return refuse(result, oraError(933));
    return changeAll(sys, changes, result);
}

} // namespace

// The cursor is local to this call, so a run function that returns false may leave it anywhere.
// The version is compared as a number, with 100000 standing for release 10.
bool runTablespaceFileStatement(sqlite3 *sys, const std::string &user, const std::string &sql, int version,
                                CatalogStatementResult *result)
{
    Cursor c = cursorOf(sql);
    if (c.take("CREATE"))
        return runCreate(sys, user, c, version, result);
    if (!c.take("ALTER"))
        return false;
    if (c.take("TABLESPACE"))
        return runAlterTablespace(sys, user, c, version, result);
    if (c.take("DATABASE"))
        return runAlterDatabase(sys, user, c, version, result);
    return false;
}

} // namespace standin
