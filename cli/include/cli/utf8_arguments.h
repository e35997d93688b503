// A Windows program's UTF-16 arguments as UTF-8, kept for as long as the
// tool runs.
#pragma once

#include <string>
#include <vector>

namespace velmic::cli {

class Utf8Arguments {
public:
    Utf8Arguments(int argc, const wchar_t* const* argv);
    const char* const* pointers() const { return m_pointers.data(); }

private:
    std::vector<std::string> m_arguments;
    std::vector<const char*> m_pointers;
};

}  // namespace velmic::cli
