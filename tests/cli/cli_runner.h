// Running the command-line tool from tests: in process through runCli, or
// as the built program with its standard streams captured.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "cli/passphrase.h"
#include "files/file_io.h"

namespace velmic::test {

// The pieces a terminal was sent between carriage returns, in order.
std::vector<std::string> drawnPieces(const std::string& terminal);

// An expected text with every "@" in it replaced by path.
std::string filled(std::string text, const std::string& path);

// Lines of the tool's own errors as it writes them: each line of lines
// after the program's name ("velmic-cli: ").
std::string toolErrors(const std::string& lines);

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    Bytes piped;  // what an output named "-" received
};

struct InProcessOptions {
    bool errIsTerminal = false;
    FileSystem* files = nullptr;
    std::function<bool()> cancelRequested;
    // Answers a passphrase prompt; none: there is no terminal.
    cli::AskOnTerminal askPassphrase;
    std::function<void()> guardSecrets;
};

// Names a parameterised test after the "name" of its table row.
struct RowName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

// Arguments without the program name.
CliResult runInProcess(const std::vector<std::string>& args, const InProcessOptions& options = {});

// Runs the built program; its standard output goes to stdoutPath when one is
// given (read back into piped only when none is), its standard error is
// captured into err. out stays empty: the program's standard output is piped.
CliResult runProgram(const std::vector<std::string>& args, const std::string& stdoutPath = {});

// Runs the built program with its standard output and standard error on one
// pipe, as a shell's 2>&1 | gives them; returns what came through the pipe.
std::string runWithStreamsJoined(const std::vector<std::string>& args);

// Where a program's standard output goes: a file it truncates, or one it
// appends to, as a shell's > and >> do.
enum class StandardOutput { Truncated, Appended };

// Runs program (a path) as runProgram runs the tool.
CliResult runCommand(const std::string& program, const std::vector<std::string>& args,
                     const std::string& stdoutPath = {}, StandardOutput mode = StandardOutput::Truncated);

// A scratch folder with a few named files for the tool to work on.
class CliFiles {
public:
    std::string write(const std::string& name, const Bytes& bytes) const;
    // A named pipe with no writer, which a tool that opens it blocking would wait on forever.
    std::string pipe(const std::string& name) const;
    std::string path(const std::string& name) const { return m_dir.file(name); }
    std::vector<std::string> entries() const { return m_dir.entries(); }

private:
    ScratchDir m_dir;
};

}  // namespace velmic::test
