#pragma once

// UTL_FILE over a session's open files: a file is named by a directory object and a plain file name
// (no path separators, ORA-29288), opened in the directory's path as the server process, and read or
// written through the FILE_TYPE record FOPEN hands out. A session's files close with it.

#include "standins/server/plsql/Value.h"

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace plsql {

class OpenFiles
{
public:
    // The path of a directory object the session may use; false when there is none.
    using DirectoryPath = std::function<bool(const std::string &directory, std::string *path)>;

    OpenFiles() = default;
    OpenFiles(const OpenFiles &) = delete;
    OpenFiles &operator=(const OpenFiles &) = delete;
    ~OpenFiles();

    // Runs UTL_FILE.member (its OUT arguments take their values in place).
    Failure call(const std::string &member, std::vector<Value> &args, Value *result,
                 const DirectoryPath &directories);

    // BFILENAME(directory, name): a BFILE locator, which names the file without opening it.
    static Value locator(const std::string &directory, const std::string &name);
    static bool isLocator(const Value &v);
    // DBMS_LOB's members on a BFILE (FILEOPEN, FILECLOSE, FILEISOPEN, FILEEXISTS, LOADFROMFILE, and
    // GETLENGTH and READ given a locator); false when the call is none of them.
    bool lobCall(const std::string &member, std::vector<Value> &args, Value *result,
                 const DirectoryPath &directories, Failure *error);

private:
    Failure bfileBytes(const Value &locator, const DirectoryPath &directories, std::string *bytes);
    struct Open
    {
        std::FILE *file = nullptr;
        bool writing = false;
        size_t lineSize = 1024;
    };
    Failure open(std::vector<Value> &args, Value *result, const DirectoryPath &directories);
    Open *handle(const std::vector<Value> &args, Failure *error);
    std::map<int, Open> m_files;
    int m_next = 1;
    std::set<std::string> m_openedLocators; // the BFILEs FILEOPEN opened
};

} // namespace plsql
