#include "velmic/cli/run_cli.h"

int main(int argc, char** argv) { return velmic::cli::runCliForProcess(argc, argv); }
