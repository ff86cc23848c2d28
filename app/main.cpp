#include "app/Startup.h"

int main(int argc, char **argv)
{
    // The SSH tunnel layer is not linked into the program yet: the prompt answers "no password".
    return KorvaneDeskMain(argc, argv, nullptr);
}
