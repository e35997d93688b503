// Whether the platform's cryptography gives the answers another
// implementation gives (Python's cryptography, written from the container's
// table): a key from a passphrase, a container's three chunks sealed and
// opened, the last one short, and an empty file's one chunk, so that a
// cipher that goes wrong after its first call, on a short message or on an
// empty one shows before anything is written with it. A broken platform library can then never make a file nothing
// opens.
#pragma once

#include "crypto/cipher.h"

namespace velmic {

bool givesKnownAnswers(const Cryptography& cryptography);

}  // namespace velmic
