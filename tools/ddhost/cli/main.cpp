/*
 * Hands the command line to Main and returns its exit code.
 */
#include "tools/ddhost/cli/ddhost_main.h"

int main(int argc, char** argv) { return dd::ddhost::Main(argc, argv); }
