/*
 * Hands the command line to RunProgram and makes its result the exit status.
 */
#include "app/Program.h"

int main(int argc, char** argv) {
    return tk::RunProgram(argc, argv);
}
