#pragma once

// The commands of Oracle's command-line client that scripts hold between statements. One table for
// the splitter, which must not take them for SQL, and for the Execute SQL File run, which acts on each
// as it says here, so the two cannot disagree on what is a command.

#include <cstddef>
#include <string_view>

namespace oracleclient {

// What a script run does with a command line.
enum class Action {
    Remark, // a comment: nothing to do, nothing to say
    Skip,   // the client's own setting or output: not sent, a note in the log names it
    Refuse, // would change what the rest of the script means: not sent, an error line says why
    Block,  // EXECUTE: the rest of the line is a call, run as an anonymous block
    End,    // EXIT, QUIT: the run ends here, as the client's does
    Send,   // no command at all (a mistyped statement): its line goes to the server, which answers it
};

struct Command
{
    std::string_view name;
    size_t shortest; // a word is the command when it is a prefix of the name at least this long
    Action action;
    bool textToLineEnd; // the rest of the line is free text: quotes and semicolons in it are no SQL
    // Words that, after the command word, make the line SQL after all (SET ROLE); empty ends the list.
    std::string_view sqlWhenFollowedBy[4];
    const char *reason; // why a refused command is not run
};

// Every command, in alphabetical order.
const Command *begin();
const Command *end();

// The command the word names (any letter case, abbreviated as the client allows), or null.
const Command *find(const char *word, size_t length);
inline const Command *find(std::string_view word)
{
    return find(word.data(), word.size());
}

// The command a statement's first word names, as find does; a word that is no command and starts no
// statement (LOAD costs costs.csv, selct 1 from dual) is an unknown command, which takes its line and
// nothing more and is sent as it stands: the server's error tells the user, no note hides it.
const Command *atHead(const char *word, size_t length);
inline const Command *atHead(std::string_view word)
{
    return atHead(word.data(), word.size());
}
// True when the word after the command word makes the line SQL (SET TRANSACTION).
bool isSQLWith(const Command &command, std::string_view nextWord);

// The script calls @file and @@file, and START: refused for the same reason.
extern const char kScriptCallReason[];

} // namespace oracleclient
