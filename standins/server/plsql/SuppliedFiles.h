#pragma once

// UTL_FILE over a session's open files: a file is named by a directory object and a plain file name
// (no path separators, ORA-29288), opened in the directory's path as the server process, and read or
// written through the FILE_TYPE record FOPEN hands out. A session's files close with it.

#include "standins/server/plsql/Value.h"

#include <cstdio>
#include <functional>
#include <map>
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

private:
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
};

} // namespace plsql
