// Encrypting a message with a passphrase into the container that
// container_layout.h describes, and decrypting it again, streamed with
// constant memory. A chunk's bytes are written only once its tag has proved
// them; a decrypted output takes its name only once every chunk and the
// container's end are proved, and otherwise nothing of it is left. An output
// written as it comes (a pipe) stops after the last chunk proved.
#pragma once

#include <cstdint>
#include <string>

#include "codec/outcome.h"
#include "codec/progress.h"
#include "crypto/cipher.h"
#include "crypto/container_layout.h"
#include "crypto/secret_bytes.h"
#include "files/file_io.h"

namespace velmic {

struct Encryption {
    // Spent by the run that takes it: moved out of its buffer and wiped as
    // soon as the key is derived, so that it is not held for the whole run.
    // A run given a spent passphrase throws std::logic_error.
    SecretBytes* passphrase = nullptr;
    // Recorded in the container. The tool always writes kWrittenIterations;
    // tests write fewer so that they run fast.
    std::uint32_t iterations = kWrittenIterations;
    // The system's when null; tests put a faulty one in its place.
    const Cryptography* cryptography = nullptr;
};

// A file in, its container or its original out.
struct CipherFileRequest {
    std::string inputName;
    std::string saveName;
    Replace replace = Replace::Allowed;
    Flush flush = Flush::Never;
};

// The size a file of size bytes takes once encrypted; -1 stays -1.
constexpr std::int64_t encryptedSize(std::int64_t size) { return containerSize(size); }

// Progress is counted in bytes of the input. Before the key is derived the
// platform's cryptography is checked against known answers
// (CryptographyWrong when it fails them); a stop asked for while the key is
// derived is heard within a second.
Outcome encryptFile(FileSystem& files, const CipherFileRequest& request, const Encryption& encryption,
                    const ProgressCallback& progress = {});
// Refuses, naming the input, a file that is no container (NotEncrypted, or
// EarlierEncryption for the unreleased first one), one too short to be one
// (EncryptionCut), an iteration count out of range (both before the key is
// derived), and each way its chunks can fail (see OutcomeKind). The
// passphrase is spent, as Encryption's is.
Outcome decryptFile(FileSystem& files, const CipherFileRequest& request, SecretBytes& passphrase,
                    const ProgressCallback& progress = {});

}  // namespace velmic
