// The program exactly as main starts it, ending at its first painted window.
#include "FirstPaint.h"
#include "app/Program.h"

int main(int argc, char* argv[]) {
    return keisan::runProgram(argc, argv, [] { bench::exitOnFirstPaint(); });
}
