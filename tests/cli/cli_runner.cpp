/*
 * Runs the command-line tool and returns what it wrote, either inside the test process or as a
 * child program. In process, runCli writes to two string streams and to the descriptor of a
 * temporary file. A child's streams are redirected while it is spawned, to scratch files or to one
 * shared pipe. Captured files are read after waitpid has returned, but the pipe is drained before
 * the wait, since a child blocks once a pipe is full. Argument arrays point into strings held by
 * the caller, so that storage has to stay alive and unchanged until the tool has been started or
 * has returned.
 */
#include "cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "cli/run_cli.h"

extern char** environ;

namespace velmic::test {

// Empty pieces are dropped and line feeds stay in their piece: "\rA\rB\n" gives "A" and "B\n".
std::vector<std::string> drawnPieces(const std::string& terminal) {
    std::vector<std::string> pieces;
    std::istringstream in(terminal);
    for (std::string piece; std::getline(in, piece, '\r');)
        if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

std::string filled(std::string text, const std::string& path) {
    // The search resumes after the inserted path, so an "@" within the path itself is neither
    // replaced nor able to keep the loop going.
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + path.size()))
        text.replace(at, 1, path);
    return text;
}

std::string toolErrors(const std::string& lines) {
    std::string prefixed;
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = lines.find('\n', start);
        // A last line without a line feed is still prefixed and gains none: "a\nb" becomes
        // "velmic-cli: a\nvelmic-cli: b". Empty input gives an empty string.
        const std::size_t next = end == std::string::npos ? lines.size() : end + 1;
        prefixed += "velmic-cli: " + lines.substr(start, next - start);
        start = next;
    }
    return prefixed;
}

namespace {

Bytes readAll(std::FILE* file) {
    Bytes bytes;
    // Writes made through the descriptor leave the file offset, which the stream shares, at their
    // end; without the rewind nothing would be read.
    std::rewind(file);
    std::uint8_t buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    return bytes;
}

std::vector<char*> argumentVector(const std::string& program, std::vector<std::string>& storage) {
    // The name goes in before any pointer is taken, because an insertion can move the strings. For
    // two arguments storage ends with three strings and argv with four entries, the last one null.
    storage.insert(storage.begin(), program);
    std::vector<char*> argv;
    for (auto& argument : storage) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

}  // namespace

CliResult runInProcess(const std::vector<std::string>& args, const InProcessOptions& options) {
    // The temporary file vanishes when it is closed, so it stays open until readAll has copied its
    // bytes into the result.
    FilePtr piped(std::tmpfile(), &std::fclose);
    if (!piped) throw std::runtime_error("no temporary file for the piped output");
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string> storage = args;
    const auto argv = argumentVector("velmic-cli", storage);
    const cli::CliContext context{out,
                                  err,
                                  options.errIsTerminal,
                                  ::fileno(piped.get()),
                                  options.files,
                                  options.cancelRequested,
                                  options.askPassphrase,
                                  options.guardSecrets};

    CliResult result;
    // The count comes from storage, which by now includes the program name; argv.size() would also
    // count the closing null.
    result.exitCode = cli::runCli(static_cast<int>(storage.size()), argv.data(), context);
    result.out = out.str();
    result.err = err.str();
    result.piped = readAll(piped.get());
    return result;
}

CliResult runProgram(const std::vector<std::string>& args, const std::string& stdoutPath) {
    return runCommand(VELMIC_CLI_PROGRAM, args, stdoutPath);
}

CliResult runCommand(const std::string& program, const std::vector<std::string>& args, const std::string& stdoutPath,
                     StandardOutput mode) {
    // Both captures are read back before this folder goes out of scope at the end of the function.
    const ScratchDir captures;
    const std::string outPath = stdoutPath.empty() ? captures.file("stdout") : stdoutPath;
    const std::string errPath = captures.file("stderr");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Appended keeps what the file already holds and puts each write at its end; Truncated empties
    // the file as it is opened.
    const int outFlags = O_WRONLY | O_CREAT | (mode == StandardOutput::Appended ? O_APPEND : O_TRUNC);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), outFlags, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> storage = args;
    const auto argv = argumentVector(program, storage);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so program has to be a path. It returns the error number
    // instead of setting errno, hence the test on its result.
    const int spawnError = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) throw std::runtime_error("cannot start " + program);

    int status = 0;
    // A signal can interrupt the wait without the child having ended, so EINTR just waits again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("lost track of " + program);
    }
    CliResult result;
    // Death by a signal is folded into the exit code as shells do it: signal 9 gives 137, which a
    // test expecting 0, 1 or 2 cannot mistake for a normal exit.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const Bytes err = readFileBytes(errPath);
    result.err.assign(err.begin(), err.end());
    // A path chosen by the caller may be a device such as /dev/full, which never reaches an end
    // when read.
    if (stdoutPath.empty()) result.piped = readFileBytes(outPath);
    return result;
}

std::string runWithStreamsJoined(const std::vector<std::string>& args) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("no pipe for the joined streams");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The actions run in the order they are added: both duplicates must exist before the original
    // write end is closed.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    std::vector<std::string> storage = args;
    const auto argv = argumentVector(VELMIC_CLI_PROGRAM, storage);
    pid_t pid = 0;
    const int spawnError = posix_spawn(&pid, VELMIC_CLI_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    std::string joined;
    char buffer[4096];
    // End of file arrives only when no write end is open, which is why the parent closed its own
    // first. An interrupted read is tried again, any other error ends the loop, and after a failed
    // spawn nothing is read.
    for (ssize_t got; spawnError == 0 && (got = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0) joined.append(buffer, static_cast<std::size_t>(got));
        if (got < 0 && errno != EINTR) break;
    }
    ::close(ends[0]);
    // Thrown only now, so that both ends of the pipe are closed on this path too.
    if (spawnError != 0) throw std::runtime_error("cannot start " VELMIC_CLI_PROGRAM);
    int status = 0;
    // The wait reaps the child; its exit status is not passed on.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("lost track of " VELMIC_CLI_PROGRAM);
    }
    return joined;
}

std::string CliFiles::write(const std::string& name, const Bytes& bytes) const {
    writeFileBytes(path(name), bytes);
    return path(name);
}

std::string CliFiles::pipe(const std::string& name) const {
    // Making the pipe opens neither end, so this call returns at once.
    if (::mkfifo(path(name).c_str(), 0600) != 0) throw std::runtime_error("cannot make the pipe " + path(name));
    return path(name);
}

}  // namespace velmic::test
