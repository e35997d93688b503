#include "velmic/cli/utf8_arguments.h"

#include <windows.h>

namespace velmic::cli {

Utf8Arguments::Utf8Arguments(int argc, const wchar_t* const* argv) {
    for (int i = 0; i < argc; ++i) {
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, argument.data(), size, nullptr, nullptr);
        argument.pop_back();  // the terminating zero
        m_arguments.push_back(std::move(argument));
    }
    for (const std::string& argument : m_arguments) m_pointers.push_back(argument.c_str());
    m_pointers.push_back(nullptr);
}

}  // namespace velmic::cli
