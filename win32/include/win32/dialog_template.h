// Dialog templates built in memory, for dialogs whose controls are known
// only to the code that lays them out.
#pragma once

#include <windows.h>

#include <vector>

namespace velmic {

// Positions and sizes in dialog units.
class DialogTemplate {
public:
    DialogTemplate(DWORD style, short width, short height, const wchar_t* caption = L"");

    // A control of a registered class, or of a system one given by its atom
    // (0x0082 static, 0x0080 button).
    void addControl(DWORD style, DWORD exStyle, RECT rect, WORD id, const wchar_t* className,
                    const wchar_t* text = L"");
    void addControl(DWORD style, DWORD exStyle, RECT rect, WORD id, WORD classAtom, const wchar_t* text = L"");

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void addItemHeader(DWORD style, DWORD exStyle, RECT rect, WORD id);
    void addDword(DWORD value);
    void addString(const wchar_t* text);
    void alignToDword();

    // new[] aligns the words far beyond the DWORD the template needs.
    std::vector<WORD> m_words;
};

}  // namespace velmic
