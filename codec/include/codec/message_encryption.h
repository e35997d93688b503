// Encrypting a message with a passphrase into the container that
// container_layout.h describes, and decrypting it again, streamed with
// constant memory. A decrypted output takes its name only once the tag has
// proved every byte and the passphrase right; otherwise nothing is written.
#pragma once

#include <cstdint>
#include <string>

#include "codec/outcome.h"
#include "codec/progress.h"
#include "crypto/container_layout.h"
#include "crypto/secret_bytes.h"
#include "files/file_io.h"

namespace velmic {

struct Encryption {
    const SecretBytes* passphrase = nullptr;
    // Recorded in the container. The tool always writes kWrittenIterations;
    // tests write fewer so that they run fast.
    std::uint32_t iterations = kWrittenIterations;
};

// A file in, its container or its original out.
struct CipherFileRequest {
    std::string inputName;
    std::string saveName;
    Replace replace = Replace::Allowed;
    Flush flush = Flush::Never;
};

// The size a file of size bytes takes once encrypted; -1 stays -1.
constexpr std::int64_t encryptedSize(std::int64_t size) { return size < 0 ? size : size + kContainerOverhead; }

// Progress is counted in bytes of the input.
Outcome encryptFile(FileSystem& files, const CipherFileRequest& request, const Encryption& encryption,
                    const ProgressCallback& progress = {});
// Refuses, naming the input, a file that is no container (NotEncrypted),
// one too short to be one (EncryptionCut), an iteration count out of range
// and a tag that does not match (NotAuthentic).
Outcome decryptFile(FileSystem& files, const CipherFileRequest& request, const SecretBytes& passphrase,
                    const ProgressCallback& progress = {});

}  // namespace velmic
