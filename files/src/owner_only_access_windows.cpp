/*
 * Builds, in the constructor, security attributes whose access list names one user, the one the
 * process token reports. Each step feeds the next: the token gives the SID, the SID sizes and
 * fills the list, and the descriptor points at that list. A failed call returns early with m_valid
 * still false, so attributes() yields null.
 */
#include "owner_only_access_windows.h"

namespace velmic::detail {
namespace {

struct TokenCloser {
    HANDLE token = nullptr;
    ~TokenCloser() {
        if (token) ::CloseHandle(token);
    }
};

}  // namespace

OwnerOnlyAccess::OwnerOnlyAccess() {
    TokenCloser process;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &process.token)) return;
    DWORD size = 0;
    ::GetTokenInformation(process.token, TokenUser, nullptr, 0, &size);
    if (size == 0) return;
    m_user.resize(size);
    if (!::GetTokenInformation(process.token, TokenUser, m_user.data(), size, &size)) return;
    PSID user = reinterpret_cast<TOKEN_USER*>(m_user.data())->User.Sid;

    // ACCESS_ALLOWED_ACE already counts the SID's first DWORD, so one comes off: a 28-byte SID
    // needs 8 + 12 + 28 - 4 = 44 bytes.
    const DWORD listSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(user) - sizeof(DWORD);
    m_list.resize(listSize);
    auto* list = reinterpret_cast<ACL*>(m_list.data());
    if (!::InitializeAcl(list, listSize, ACL_REVISION) ||
        !::AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, user))
        return;
    if (!::InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !::SetSecurityDescriptorDacl(&m_descriptor, TRUE, list, FALSE) ||
        // Protected: the folder's inheritable entries are not added.
        !::SetSecurityDescriptorControl(&m_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return;
    m_attributes.nLength = sizeof m_attributes;
    m_attributes.lpSecurityDescriptor = &m_descriptor;
    m_attributes.bInheritHandle = FALSE;
    m_valid = true;
}

}  // namespace velmic::detail
