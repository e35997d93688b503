// Security for a file that is a secret: an access list that lets the
// process's own user in, and nobody else, not even what the folder would
// pass on to a new file.
#pragma once

#include <windows.h>

#include <vector>

namespace velmic::detail {

class OwnerOnlyAccess {
public:
    // valid() is false when the process's user cannot be told.
    OwnerOnlyAccess();
    OwnerOnlyAccess(const OwnerOnlyAccess&) = delete;
    OwnerOnlyAccess& operator=(const OwnerOnlyAccess&) = delete;

    bool valid() const { return m_valid; }
    // For CreateFileW; points into this object.
    SECURITY_ATTRIBUTES* attributes() { return m_valid ? &m_attributes : nullptr; }

private:
    std::vector<unsigned char> m_user;  // the token's TOKEN_USER
    std::vector<unsigned char> m_list;  // the ACL
    SECURITY_DESCRIPTOR m_descriptor{};
    SECURITY_ATTRIBUTES m_attributes{};
    bool m_valid = false;
};

}  // namespace velmic::detail
