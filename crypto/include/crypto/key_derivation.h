// The container's key from a passphrase, derived where a stop request can
// end the wait: the platform's PBKDF2 is one call that cannot be
// interrupted, and takes seconds at the highest count a container may have.
#pragma once

#include <cstdint>
#include <functional>

#include "crypto/cipher.h"
#include "crypto/secret_bytes.h"

namespace velmic {

enum class Derivation { Derived, Failed, Stopped };

// PBKDF2-HMAC-SHA256 of passphrase with the kContainerSaltSize bytes of
// salt into the kContainerKeySize bytes of key, on a thread of its own;
// keepGoing is asked every few hundredths of a second meanwhile, and false
// stops the wait (Stopped, key untouched). The passphrase is spent: it is
// moved out of the caller's hands and wiped as soon as the key is derived,
// even when the wait was stopped and the derivation runs on to its end
// unheard. cryptography must outlive such a derivation (the system's does).
Derivation deriveKeyUnlessStopped(const Cryptography& cryptography, SecretBytes&& passphrase, const std::uint8_t* salt,
                                  std::uint32_t iterations, std::uint8_t* key, const std::function<bool()>& keepGoing);

}  // namespace velmic
