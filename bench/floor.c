/* The least any recovery can cost: read every byte of a file and write an
 * eighth as many, with nothing in between. Each block read has its first
 * eighth written straight back out, through the same 256 KiB blocks the
 * engine uses, into an output opened the way a shell's redirection opens it
 * (an existing one is truncated). No bit work, no temporary file, one thread.
 *
 *   velmic-floor INPUT OUTPUT
 */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kBlockSize = 256 * 1024, kEighth = 8 };

static int fail(const char* what, const char* name) {
    fprintf(stderr, "velmic-floor: %s %s: %s\n", what, name, strerror(errno));
    return 1;
}

static int writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        data += written;
        size -= (size_t)written;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fputs("usage: velmic-floor INPUT OUTPUT\n", stderr);
        return 2;
    }
    const int input = open(argv[1], O_RDONLY | O_CLOEXEC);
    if (input < 0) return fail("cannot open", argv[1]);
    const int output = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (output < 0) return fail("cannot create", argv[2]);
    static char block[kBlockSize];
    for (;;) {
        const ssize_t got = read(input, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail("cannot read", argv[1]);
        if (got == 0) break;
        if (writeAll(output, block, (size_t)got / kEighth) != 0) return fail("cannot write", argv[2]);
    }
    if (close(output) != 0) return fail("cannot write", argv[2]);
    return 0;
}
