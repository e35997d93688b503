/*
 * Derives a key on a separate thread, so that the caller can give up on a derivation that cannot
 * be interrupted. Both threads hold the same SharedDerivation: the worker fills it and sets done
 * under its mutex, while the caller wakes at intervals to ask keepGoing. The caller's key buffer
 * is written only when the result is Derived.
 */
#include "crypto/key_derivation.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "crypto/container_layout.h"

namespace velmic {
namespace {

// Often enough that a stop ends the tool well within a second.
constexpr std::chrono::milliseconds kStopCheckInterval{40};

// What the deriving thread and the waiting one share; whichever is last
// to let go of it wipes it.
struct SharedDerivation {
    SharedDerivation(SecretBytes&& secret, const std::uint8_t* saltBytes, std::uint32_t count)
        : passphrase(std::move(secret)), iterations(count) {
        std::copy(saltBytes, saltBytes + kContainerSaltSize, salt.begin());
    }
    ~SharedDerivation() { wipeMemory(key.data(), key.size()); }

    SecretBytes passphrase;
    std::array<std::uint8_t, kContainerSaltSize> salt{};
    std::uint32_t iterations;
    std::array<std::uint8_t, kContainerKeySize> key{};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool derived = false;
};

}  // namespace

Derivation deriveKeyUnlessStopped(const Cryptography& cryptography, SecretBytes&& passphrase, const std::uint8_t* salt,
                                  std::uint32_t iterations, std::uint8_t* key, const std::function<bool()>& keepGoing) {
    auto shared = std::make_shared<SharedDerivation>(std::move(passphrase), salt, iterations);
    // Detached, since a stop returns while the derivation still runs. The thread holds its own
    // reference to shared, but cryptography is captured by reference and must outlive the thread,
    // not just this call.
    std::thread([shared, &cryptography] {
        const bool derived = cryptography.deriveKey(shared->passphrase, shared->salt.data(), shared->salt.size(),
                                                    shared->iterations, shared->key.data());
        shared->passphrase.truncate(0);
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->derived = derived;
        shared->done = true;
        shared->finished.notify_all();
    }).detach();

    std::unique_lock<std::mutex> lock(shared->mutex);
    while (!shared->finished.wait_for(lock, kStopCheckInterval, [&] { return shared->done; })) {
        lock.unlock();
        // Asked with the mutex released, so that a slow keepGoing does not hold up the worker's
        // report. An empty keepGoing means never stop.
        const bool wanted = !keepGoing || keepGoing();
        lock.lock();
        // A derivation that finished while keepGoing ran still counts: the next wait sees done and
        // ends the loop at once.
        if (!wanted && !shared->done) return Derivation::Stopped;
    }
    if (!shared->derived) return Derivation::Failed;
    std::copy(shared->key.begin(), shared->key.end(), key);
    return Derivation::Derived;
}

}  // namespace velmic
