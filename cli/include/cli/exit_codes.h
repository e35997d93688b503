// What the tool's exit status says; every command returns one of these.
#pragma once

namespace velmic::cli {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // refused or failed; the reason is on the error stream
constexpr int kExitUsage = 2;    // the command line itself was wrong
// --sync: the output is in place with its bytes on the disk, but its folder
// could not be flushed after it took its name; the reason is on the error stream
constexpr int kExitUnflushed = 3;

}  // namespace velmic::cli
