// The carrier the window shows, as the commands see it: none, a clean one
// (a message can be hidden in it) or a cryptic one (its hidden file can be
// recovered). The enabled states of Message and Run, which file a drop goes
// to and the name proposed for a recovered file all follow from it. RunMode
// is apart: it stays when the carrier goes.
#pragma once

#include <cstdint>
#include <string>

namespace velmic {

enum class Command;

class CarrierState {
public:
    enum class Kind { None, Clean, Cryptic };

    // Before any carrier, and after one was cancelled, could not be opened
    // or read, or was refused.
    static CarrierState none() { return {}; }
    // A clean carrier of size bytes, in which a message is hidden.
    static CarrierState clean(std::int64_t size);
    // A cryptic carrier, and the name proposed for the file it holds
    // (empty: none).
    static CarrierState cryptic(std::string recoveredFileName);

    Kind kind() const { return m_kind; }
    // Message is there for a clean carrier alone, Run for any.
    bool enables(Command command) const;
    // The clean carrier's size; -1 for any other.
    std::int64_t cleanSize() const { return m_kind == Kind::Clean ? m_cleanSize : -1; }
    // The cryptic carrier's proposal for the recovered file; empty for any other.
    const std::string& recoveredFileName() const { return m_recoveredFileName; }

private:
    Kind m_kind = Kind::None;
    std::int64_t m_cleanSize = -1;
    std::string m_recoveredFileName;
};

}  // namespace velmic
