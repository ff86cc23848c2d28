#include "standins/server/plsql/SuppliedFiles.h"

#include "standins/server/plsql/Runtime.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace plsql {

namespace {

Failure invalidPath()
{
    return {29280, "ORA-29280: invalid directory object"};
}
Failure invalidFileName()
{
    return {29288, "ORA-29288: invalid file name"};
}
Failure invalidHandle()
{
    return {29282, "ORA-29282: invalid file ID"};
}
Failure invalidOperation()
{
    return {29283, "ORA-29283: invalid file operation"};
}

// A FILE_TYPE record: the open file's number, or all NULL for a closed one.
Value fileRecord(int id)
{
    VarPtr record = builtinPackageType("UTL_FILE.FILE_TYPE");
    if (id) {
        record->fields["ID"]->value = Value::num(id);
        record->fields["DATATYPE"]->value = Value::num(1);
        record->fields["BYTE_MODE"]->value = Value::truth(false);
    }
    Value out;
    out.kind = Value::Composite;
    out.composite = record;
    return out;
}

// The file's place in its directory's path; ORA-29280 or ORA-29288 when there is none.
Failure filePath(const std::vector<Value> &args, size_t at, const OpenFiles::DirectoryPath &directories,
                 std::string *path)
{
    const std::string directory = at < args.size() ? asText(args[at]) : "";
    const std::string name = at + 1 < args.size() ? asText(args[at + 1]) : "";
    std::string root;
    if (directory.empty() || !directories(directory, &root))
        return invalidPath();
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
        return invalidFileName();
    *path = root + (root.empty() || root.back() == '/' ? "" : "/") + name;
    return {};
}

bool write(std::FILE *file, const std::string &text)
{
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

} // namespace

OpenFiles::~OpenFiles()
{
    for (auto &[id, open] : m_files)
        std::fclose(open.file);
}

Failure OpenFiles::open(std::vector<Value> &args, Value *result, const DirectoryPath &directories)
{
    std::string path;
    if (Failure f = filePath(args, 0, directories, &path))
        return f;
    std::string mode = args.size() > 2 ? asText(args[2]) : "";
    for (char &c : mode)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    static const std::map<std::string, const char *> modes = {{"r", "rb"},  {"w", "wb"},  {"a", "ab"},
                                                              {"rb", "rb"}, {"wb", "wb"}, {"ab", "ab"}};
    auto m = modes.find(mode);
    if (m == modes.end())
        return {29281, "ORA-29281: invalid mode"};
    double lineSize = 1024;
    if (args.size() > 3 && !args[3].isNull() &&
        (toNumber(args[3], &lineSize) || lineSize < 1 || lineSize > 32767))
        return {29287, "ORA-29287: invalid maximum line size"};
    std::FILE *file = std::fopen(path.c_str(), m->second);
    if (!file)
        return invalidOperation();
    const int id = m_next++;
    m_files[id] = {file, mode[0] != 'r', static_cast<size_t>(lineSize)};
    *result = fileRecord(id);
    return {};
}

OpenFiles::Open *OpenFiles::handle(const std::vector<Value> &args, Failure *error)
{
    double id = 0;
    if (!args.empty() && args[0].kind == Value::Composite && args[0].composite->fields.count("ID") &&
        !args[0].composite->fields.at("ID")->value.isNull())
        toNumber(args[0].composite->fields.at("ID")->value, &id);
    auto it = m_files.find(static_cast<int>(id));
    if (it == m_files.end()) {
        *error = invalidHandle();
        return nullptr;
    }
    return &it->second;
}

Failure OpenFiles::call(const std::string &member, std::vector<Value> &args, Value *result,
                        const DirectoryPath &directories)
{
    if (member == "FOPEN")
        return open(args, result, directories);
    if (member == "FCLOSE_ALL") {
        for (auto &[id, open] : m_files)
            std::fclose(open.file);
        m_files.clear();
        return {};
    }
    if (member == "FGETATTR" || member == "FREMOVE") {
        std::string path;
        if (Failure f = filePath(args, 0, directories, &path))
            return f;
        struct stat st = {};
        const bool exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        if (member == "FREMOVE")
            return exists && std::remove(path.c_str()) == 0 ? Failure{} : invalidOperation();
        if (args.size() < 5)
            return {6550, "PLS-00306: wrong number or types of arguments in call to 'FGETATTR'"};
        args[2] = Value::truth(exists);
        args[3] = exists ? Value::num(static_cast<double>(st.st_size)) : Value::num(0);
        args[4] = exists ? Value::num(static_cast<double>(st.st_blksize)) : Value::num(0);
        return {};
    }
    Failure error;
    Open *open = handle(args, &error);
    if (member == "IS_OPEN") {
        *result = Value::truth(open != nullptr);
        return {};
    }
    if (!open)
        return error;
    if (member == "FCLOSE") {
        std::fclose(open->file);
        m_files.erase(static_cast<int>(args[0].composite->fields.at("ID")->value.number));
        args[0] = fileRecord(0);
        return {};
    }
    if (member == "FFLUSH")
        return open->writing ? (std::fflush(open->file), Failure{}) : invalidOperation();
    if (member == "GET_LINE") {
        if (open->writing)
            return invalidOperation();
        std::string line;
        int c = 0;
        while ((c = std::fgetc(open->file)) != EOF && c != '\n')
            line += static_cast<char>(c);
        if (c == EOF && line.empty())
            return {1403, "ORA-01403: no data found"};
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > open->lineSize)
            return {29284, "ORA-29284: file read error"};
        args[1] = Value::str(line);
        return {};
    }
    static const std::map<std::string, int> writes = {
        {"PUT", 0}, {"PUT_LINE", 1}, {"NEW_LINE", 2}, {"PUT_RAW", 3}};
    auto w = writes.find(member);
    if (w == writes.end())
        return {6550, "PLS-00302: component '" + member + "' must be declared"};
    if (!open->writing)
        return invalidOperation();
    std::string text = w->second == 2 ? "" : asText(args.size() > 1 ? args[1] : Value{});
    if (w->second != 3 && text.size() > open->lineSize)
        return {29285, "ORA-29285: file write error"};
    if (w->second == 1)
        text += "\n";
    if (w->second == 2) {
        double lines = 1;
        if (args.size() > 1 && !args[1].isNull())
            toNumber(args[1], &lines);
        text.assign(static_cast<size_t>(std::max(0.0, lines)), '\n');
    }
    if (!write(open->file, text))
        return {29285, "ORA-29285: file write error"};
    if (w->second == 3 && args.size() > 2 && args[2].kind == Value::Bool && args[2].boolean)
        std::fflush(open->file);
    return {};
}

constexpr double kLobMaxSize = 18446744073709551615.0; // DBMS_LOB.LOBMAXSIZE

// A locator is a text no value of the user's can be: a marker, the directory and the name.
constexpr char kLocatorMark[] = "\x01"
                                "BFILE\x01";

Value OpenFiles::locator(const std::string &directory, const std::string &name)
{
    return Value::str(kLocatorMark + directory + '\x01' + name);
}

bool OpenFiles::isLocator(const Value &v)
{
    return v.kind == Value::Text && v.text.rfind(kLocatorMark, 0) == 0;
}

Failure OpenFiles::bfileBytes(const Value &locator, const DirectoryPath &directories, std::string *bytes)
{
    const std::string rest = locator.text.substr(sizeof kLocatorMark - 1);
    const size_t cut = rest.find('\x01');
    std::string path;
    if (filePath({Value::str(rest.substr(0, cut)), Value::str(rest.substr(cut + 1))}, 0, directories, &path))
        return {22285, "ORA-22285: non-existent directory or file for FILEOPEN operation"};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {22288, "ORA-22288: file or LOB operation FILEOPEN failed\nNo such file or directory"};
    bytes->assign(std::istreambuf_iterator<char>(in), {});
    return {};
}

bool OpenFiles::lobCall(const std::string &member, std::vector<Value> &args, Value *result,
                        const DirectoryPath &directories, Failure *error)
{
    static const std::set<std::string> members = {"FILEOPEN",     "FILECLOSE", "FILEISOPEN", "FILEEXISTS",
                                                  "LOADFROMFILE", "GETLENGTH", "READ"};
    // OPEN, CLOSE and ISOPEN given a BFILE are its FILEOPEN, FILECLOSE and FILEISOPEN.
    static const std::map<std::string, std::string> onFiles = {
        {"OPEN", "FILEOPEN"}, {"CLOSE", "FILECLOSE"}, {"ISOPEN", "FILEISOPEN"}};
    const size_t source = member == "LOADFROMFILE" ? 1 : 0;
    if (args.size() <= source || !isLocator(args[source]))
        return false;
    if (auto alias = onFiles.find(member); alias != onFiles.end())
        return lobCall(alias->second, args, result, directories, error);
    if (!members.count(member))
        return false;
    const Value &file = args[source];
    const bool opened = m_openedLocators.count(file.text) > 0;
    const auto unopened = [&] {
        return Failure{22289,
                       "ORA-22289: cannot perform " + member + " operation on an unopened file or LOB"};
    };
    std::string bytes;
    if (member == "FILEISOPEN") {
        *result = Value::num(opened ? 1 : 0);
    } else if (member == "FILEEXISTS") {
        *result = Value::num(bfileBytes(file, directories, &bytes) ? 0 : 1);
    } else if (member == "FILECLOSE") {
        *error = opened ? Failure{} : unopened();
        m_openedLocators.erase(file.text);
    } else if (!(*error = bfileBytes(file, directories, &bytes))) {
        if (member == "FILEOPEN") {
            m_openedLocators.insert(file.text);
        } else if (member == "GETLENGTH") {
            *result = Value::num(static_cast<double>(bytes.size()));
        } else if (!opened) {
            *error = unopened();
        } else {
            // READ(file, amount IN OUT, offset, buffer OUT); LOADFROMFILE(dest IN OUT, file, amount
            // [, dest_offset [, src_offset]]): by bytes.
            double amount = 0, from = 1, to = 1;
            const size_t at = member == "READ" ? 1 : 2;
            if (args.size() <= at || toNumber(args[at], &amount) ||
                (args.size() > at + 1 && toNumber(args[at + (member == "READ" ? 1 : 2)], &from)) ||
                (member != "READ" && args.size() > 3 && toNumber(args[3], &to)) || amount < 1 || from < 1 ||
                to < 1)
                *error = {21560, "ORA-21560: argument " + std::to_string(at + 1) +
                                     " is null, invalid, or out of range"};
            else if (static_cast<size_t>(from) > bytes.size())
                *error = {1403, "ORA-01403: no data found"};
            else if (member == "READ") {
                const std::string piece =
                    bytes.substr(static_cast<size_t>(from) - 1, static_cast<size_t>(amount));
                args[1] = Value::num(static_cast<double>(piece.size()));
                args[3] = Value::str(piece);
            } else if (const double rest = static_cast<double>(bytes.size()) - from + 1;
                       amount > rest && amount < kLobMaxSize) {
                *error = {21560, "ORA-21560: argument 3 is null, invalid, or out of range"};
            } else {
                // DBMS_LOB.LOBMAXSIZE loads the rest of the file.
                amount = std::min(amount, rest);
                std::string dest = asText(args[0]);
                dest.resize(std::max(dest.size(), static_cast<size_t>(to) - 1), '\0');
                dest.replace(static_cast<size_t>(to) - 1, static_cast<size_t>(amount),
                             bytes.substr(static_cast<size_t>(from) - 1, static_cast<size_t>(amount)));
                args[0] = Value::str(dest);
            }
        }
    }
    return true;
}

} // namespace plsql
