#include "cli/probe_command.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_texts.h"
#include "cli/exit_codes.h"
#include "codec/carrier_probe.h"
#include "codec/outcome.h"
#include "crypto/container_layout.h"
#include "filetype/file_type.h"

namespace velmic::cli {
namespace {

// The words of the "compression" key.
const char* compressionKey(BitmapCompression compression) {
    switch (compression) {
    case BitmapCompression::None: return "none";
    case BitmapCompression::Rle4: return "rle4";
    case BitmapCompression::Rle8: return "rle8";
    case BitmapCompression::Bitfields:
    case BitmapCompression::AlphaBitfields: return "bitfields";
    case BitmapCompression::Jpeg: return "jpeg";
    case BitmapCompression::Png: return "png";
    case BitmapCompression::Other: break;
    }
    return "other";
}

void addAssessment(nlohmann::ordered_json& line, const CarrierAssessment& assessment) {
    // Headers that cannot be read tell no depth, compression or offset.
    line["bits_per_pixel"] = nullptr;
    line["compression"] = nullptr;
    line["pixel_offset"] = nullptr;
    if (assessment.headersReadable) {
        line["bits_per_pixel"] = assessment.bitsPerPixel;
        line["compression"] = compressionKey(assessment.compression);
        line["pixel_offset"] = assessment.pixelOffset;
    }
    line["visible_change"] = assessment.visibleChange();
    line["visible_change_reason"] = nullptr;
    if (assessment.visibleChange()) line["visible_change_reason"] = visibleChangeText(assessment);
}

// Whether JSON can hold the name as it is: a name is any bytes but JSON's
// strings are UTF-8, and the parser's own check is the one the report's
// replacement of stray bytes follows.
bool isUtf8(const std::string& name) {
    try {
        (void)nlohmann::json(name).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

// The standard base64 alphabet with padding (RFC 4648).
std::string base64(const std::string& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        std::uint32_t group = static_cast<unsigned char>(bytes[at]) << 16;
        if (at + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[at + 1]) << 8;
        if (at + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[at + 2]);
        encoded += kAlphabet[(group >> 18) & 63];
        encoded += kAlphabet[(group >> 12) & 63];
        encoded += at + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        encoded += at + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
    }
    return encoded;
}

// Keys keep the documented order, which makes the lines easier to read.
nlohmann::ordered_json jsonLine(const std::string& name, const CarrierFileProbe& probed, const FileType* hiddenType) {
    nlohmann::ordered_json line;
    line["file"] = name;
    // A name that is not UTF-8 shows with its stray bytes replaced in
    // "file", so "file_bytes" keeps it byte for byte for a script to use.
    if (!isUtf8(name)) line["file_bytes"] = base64(name);
    if (!probed.outcome.succeeded()) {
        line["bitmap"] = false;
        line["error"] = failureWords(probed.outcome);
        return line;
    }
    const CarrierReport& report = probed.report;
    line["bitmap"] = true;
    line["state"] = report.state();
    line["hidden_length"] = report.probe.HiddenLength;
    line["width"] = report.probe.Width;
    line["height"] = report.probe.Height;
    line["size"] = report.size;
    line["capacity"] = report.capacity;
    line["plausible"] = report.plausible;
    addAssessment(line, report.assessment);
    if (hiddenType) {
        line["hidden_type"] = hiddenType->mimeType;
        line["hidden_extension"] = nullptr;
        if (hiddenType->extension) line["hidden_extension"] = *hiddenType->extension;
        // Read from the message's first bytes, which the carrier shows to anyone.
        line["encrypted"] = hasContainerSignature(report.messageStart.data(), report.messageStart.size());
        line["iterations"] = nullptr;
        if (const auto iterations = encryptedIterations(report.messageStart)) line["iterations"] = *iterations;
    }
    return line;
}

}  // namespace

int runProbe(FileSystem& files, const std::vector<std::string>& names, ProbeFormat format, std::ostream& out,
             std::ostream& err) {
    bool allBitmaps = true;
    // Loaded at the first cryptic carrier: clean ones have no type to tell.
    std::optional<FileTypeRecognizer> recognizer;
    for (const std::string& name : names) {
        const CarrierFileProbe probed = probeCarrierFile(files, name, kTypeSampleSize);
        allBitmaps = allBitmaps && probed.outcome.succeeded();
        // Only a cryptic carrier with a plausible length has message bytes to look at.
        std::optional<FileType> hiddenType;
        if (probed.outcome.succeeded() && probed.report.cryptic() && probed.report.plausible) {
            if (!recognizer) recognizer.emplace();
            const auto& start = probed.report.messageStart;
            hiddenType = recognizer->recognise(start.data(), start.size());
        }
        const FileType* type = hiddenType ? &*hiddenType : nullptr;
        if (format == ProbeFormat::JsonLines) {
            // File names need not be UTF-8; a stray byte must not abort the report.
            const auto line = jsonLine(name, probed, type);
            out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        } else if (probed.outcome.succeeded()) {
            for (const std::string& line : bitmapReportLines(name, probed.report, type)) out << line << '\n';
        } else {
            err << errorLine(failureText(probed.outcome));
        }
    }
    return allBitmaps ? kExitSuccess : kExitFailure;
}

}  // namespace velmic::cli
