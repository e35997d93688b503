#include "cli/run_cli.h"

#if defined(_WIN32)
#include "cli/utf8_arguments.h"

// Windows hands the arguments over as UTF-16; inside they are UTF-8.
int wmain(int argc, wchar_t** argv) {
    const velmic::cli::Utf8Arguments arguments(argc, argv);
    return velmic::cli::runCliForProcess(argc, arguments.pointers());
}
#else
int main(int argc, char** argv) { return velmic::cli::runCliForProcess(argc, argv); }
#endif
