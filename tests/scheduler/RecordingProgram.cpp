// Stands in for the main program in the launcher's tests: writes its arguments and its environment,
// each entry ended by a NUL byte and the two lists parted by an empty entry, to $RECORD_TO.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char **environ;

int main(int argc, char **argv)
{
    const char *to = std::getenv("RECORD_TO");
    if (!to)
        return 2;
    const std::string partial = std::string(to) + ".part";
    FILE *f = std::fopen(partial.c_str(), "wb");
    if (!f)
        return 3;
    for (int i = 0; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
    std::fputc(0, f);
    for (char **e = environ; *e; ++e)
        std::fwrite(*e, 1, std::strlen(*e) + 1, f);
    std::fclose(f);
    return std::rename(partial.c_str(), to) == 0 ? 0 : 4;
}
