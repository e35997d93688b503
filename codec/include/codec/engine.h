// Hiding a file in a carrier and recovering it, streamed in blocks with
// constant memory. Outputs appear only complete: on any failure or cancel no
// file of the output name is created and an existing one is left untouched.
// An input whose bytes do not match the size it measured is a read error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "codec/message_encryption.h"
#include "codec/outcome.h"
#include "codec/progress.h"
#include "files/file_io.h"

namespace velmic {

// Progress is counted in carrier bytes.

// The order in which hiding finds what is wrong before it writes.
enum class HideCheckOrder {
    // The window's: both sizes measured by name and the capacity tested
    // before anything is opened; the carrier's signature read once the
    // output is made.
    MeasureThenOpen,
    // The first real problem: an input that cannot be opened, then a
    // carrier without the signature, then the capacity.
    OpenThenMeasure,
};

struct HideRequest {
    std::string carrierName;
    std::string messageName;
    std::string saveName;
    // Refuse a carrier without the BMP signature with NotBitmap.
    bool requireBitmap = false;
    // Whether an existing file of the save name may be replaced (else
    // OutputExists), and when the output is flushed to the disk.
    Replace replace = Replace::Allowed;
    Flush flush = Flush::Never;
    HideCheckOrder checkOrder = HideCheckOrder::MeasureThenOpen;
    // Hide the message's encrypted container instead of the message; its
    // size (encryptedSize) is what must fit. The key is derived once the
    // output is made, and a stop asked for meanwhile is heard.
    const Encryption* encryption = nullptr;
};

struct RecoverRequest {
    std::string carrierName;
    std::string saveName;
    // Refuse a carrier without the BMP signature with NotBitmap.
    bool requireBitmap = false;
    // Refuse a clean carrier with NoMessage instead of writing an empty output.
    bool requireMessage = false;
    Replace replace = Replace::Allowed;
    Flush flush = Flush::Never;
    // Decrypt the recovered container with this passphrase, which is spent
    // (see Encryption): each chunk of the original file is written once its
    // tag proves it, the output takes its name only once the container's end
    // is proved, and a container refused is named after the carrier.
    SecretBytes* decryptWith = nullptr;
};

Outcome hideFile(FileSystem& files, const HideRequest& request, const ProgressCallback& progress = {});
Outcome recoverFile(FileSystem& files, const RecoverRequest& request, const ProgressCallback& progress = {});

}  // namespace velmic
