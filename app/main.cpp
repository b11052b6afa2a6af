// SPDX-License-Identifier: GPL-3.0-or-later
#include "Program.h"

// Hands the arguments on; runProgram's result becomes the exit status.
int main(int argc, char* argv[]) { return keisan::runProgram(argc, argv); }
