// Stands in for the program's executable in its prompt role (ssh runs it as SSH_ASKPASS).
#include "access/tunnel/SSHTunnelPrompt.h"

int main(int argc, char **argv)
{
    return SSHTunnelPromptMain(argc, argv);
}
