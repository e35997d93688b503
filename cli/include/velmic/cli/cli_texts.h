// Every word of the command-line tool that the codec does not provide, as
// whole sentences with numbered placeholders. The codec's own outcomes are
// always worded by velmic::outcomeText.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "velmic/text_template.h"

namespace velmic::cli {

namespace texts {

// Help.
inline constexpr char kToolSummary[] = "Hides any file inside a BMP picture and recovers it byte for byte.";
inline constexpr char kVersion[] = "velmic-cli %1";
inline constexpr char kProbeSummary[] = "Tell whether files are carriers, clean or cryptic";
inline constexpr char kJsonHelp[] = "One JSON object per file and line";
inline constexpr char kProbeFilesHelp[] = "Files to examine";
inline constexpr char kHideSummary[] = "Hide MESSAGE in a copy of CARRIER saved as OUTPUT";
inline constexpr char kHideCarrierHelp[] = "A BMP picture";
inline constexpr char kMessageHelp[] = "Any file";
inline constexpr char kHideOutputHelp[] = "The picture to write, - for standard output";
inline constexpr char kRevealSummary[] = "Recover the file hidden in CARRIER as OUTPUT";
inline constexpr char kRevealCarrierHelp[] = "A BMP picture holding a message";
inline constexpr char kRevealOutputHelp[] = "The file to write, - for standard output";
inline constexpr char kForceHelp[] = "Replace OUTPUT if it exists";
inline constexpr char kQuietHelp[] = "Draw no progress bar";

// The progress bar's label while each operation runs.
inline constexpr char kHidingLabel[] = "Hiding";
inline constexpr char kRevealingLabel[] = "Revealing";

// Refusals and failures the codec cannot word.
inline constexpr char kOutputExists[] = "%1 exists (use --force to replace it)";
// Memory or threads running out midway; %1 is the reason.
inline constexpr char kHidingStopped[] = "Hiding stopped: %1";
inline constexpr char kRevealingStopped[] = "Revealing stopped: %1";
inline constexpr char kOutOfMemory[] = "out of memory";
inline constexpr char kUnexpectedError[] = "unexpected error";

// The readable probe report: the file, the state word, width, height, size,
// capacity and, for a cryptic carrier, the hidden length.
inline constexpr char kCleanSummary[] = "%1: %2 bitmap, %3 X %4, %5 bytes, capacity %6 bytes";
inline constexpr char kCrypticSummary[] = "%1: %2 bitmap, %3 X %4, %5 bytes, capacity %6 bytes, hidden length %7";
inline constexpr char kImplausibleSummary[] =
    "%1: %2 bitmap, %3 X %4, %5 bytes, capacity %6 bytes, hidden length %7 (implausible)";

}  // namespace texts

std::string outputExistsText(const std::string& outputName);

// Why an operation stopped on a failure that the codec cannot report as an
// outcome, such as memory or threads running out; stoppedText is
// kHidingStopped or kRevealingStopped.
std::string stoppedText(const char* stoppedText, const std::exception& error);

// One line of the readable probe report of a bitmap.
struct BitmapSummary {
    std::string file;
    std::int32_t hiddenLength = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int64_t size = 0;
    std::int64_t capacity = 0;
    bool plausible = true;
};
std::string bitmapSummaryText(const BitmapSummary& summary);

}  // namespace velmic::cli
