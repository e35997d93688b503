#include "win32/dialog_template.h"

namespace velmic {
namespace {
// The count of items sits after the style and the extended style.
constexpr std::size_t kItemCountAt = 4;
}  // namespace

DialogTemplate::DialogTemplate(DWORD style, short width, short height, const wchar_t* caption) {
    addDword(style);
    addDword(0);
    m_words.push_back(0);  // items
    for (short value : {short{0}, short{0}, width, height}) m_words.push_back(static_cast<WORD>(value));
    m_words.push_back(0);  // no menu
    m_words.push_back(0);  // the dialog class
    addString(caption);
}

void DialogTemplate::addControl(DWORD style, DWORD exStyle, RECT rect, WORD id, const wchar_t* className,
                                const wchar_t* text) {
    addItemHeader(style, exStyle, rect, id);
    addString(className);
    addString(text);
    m_words.push_back(0);  // no creation data
}

void DialogTemplate::addControl(DWORD style, DWORD exStyle, RECT rect, WORD id, WORD classAtom, const wchar_t* text) {
    addItemHeader(style, exStyle, rect, id);
    m_words.push_back(0xFFFF);
    m_words.push_back(classAtom);
    addString(text);
    m_words.push_back(0);
}

void DialogTemplate::addItemHeader(DWORD style, DWORD exStyle, RECT rect, WORD id) {
    alignToDword();
    ++m_words[kItemCountAt];
    addDword(style);
    addDword(exStyle);
    for (LONG value : {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top})
        m_words.push_back(static_cast<WORD>(static_cast<short>(value)));
    m_words.push_back(id);
}

void DialogTemplate::addDword(DWORD value) {
    m_words.push_back(LOWORD(value));
    m_words.push_back(HIWORD(value));
}

void DialogTemplate::addString(const wchar_t* text) {
    for (; *text != L'\0'; ++text) m_words.push_back(static_cast<WORD>(*text));
    m_words.push_back(0);
}

void DialogTemplate::alignToDword() {
    if (m_words.size() % 2 != 0) m_words.push_back(0);
}

}  // namespace velmic
