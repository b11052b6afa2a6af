#include "Program.h"

int main(int argc, char* argv[]) {
    return keisan::runProgram(argc, argv);
}
