// What open(2) says about a name, for the tests that hold the tool to the
// kernel's own verdict: the name is opened for writing without truncating
// it (or for reading, with --read). Exits 0 when the open succeeds, 1 with
// the reason when it does not.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const bool reading = argc == 3 && std::string(argv[1]) == "--read";
    if (argc != 2 && !reading) {
        std::fprintf(stderr, "usage: %s [--read] NAME\n", argv[0]);
        return 2;
    }
    const char* name = argv[argc - 1];
    const int fd = ::open(name, (reading ? O_RDONLY : O_WRONLY) | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        std::fprintf(stderr, "%s\n", std::strerror(errno));
        return 1;
    }
    ::close(fd);
    return 0;
}
