#include "cli/utf8_arguments.h"

#include "files/utf16.h"

namespace velmic::cli {

Utf8Arguments::Utf8Arguments(int argc, const wchar_t* const* argv) {
    for (int i = 0; i < argc; ++i) m_arguments.push_back(utf8Of(argv[i]));
    for (const std::string& argument : m_arguments) m_pointers.push_back(argument.c_str());
    m_pointers.push_back(nullptr);
}

}  // namespace velmic::cli
