// The program entry: everything happens in RunProgram.
#include "shell/startup/program_start.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
