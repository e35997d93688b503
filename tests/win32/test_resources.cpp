// velmic.exe's own resources, read back from the built program the way
// Windows reads them: the icon through the system's icon loader, the version
// through the version functions, the manifest through an activation context.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "files/utf16.h"
#include "win32/resources.h"
#include "xpm_image.h"

namespace {

// Nothing here runs the program: the tests open its file by path and compare what they read with
// the XPM design, the version macro or literal values. Raw resource bytes come through
// ProgramModule and resourceText. Rendered icons come through loadIcon and bitmapPixels, which
// give top-down 32-bit rows that can be matched to the design by x and y. ProgramModule and
// ProgramContext each own one handle and release it when they go out of scope, which for a
// temporary is the end of the statement.
std::wstring programPath() { return velmic::utf16Of(VELMIC_PROGRAM).value(); }

// A parse error is recorded as a failure but does not stop the caller, which checks the width
// itself before it reads pixels.
velmic::XpmImage design() {
    std::ifstream file(VELMIC_ICON_XPM, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::string error;
    velmic::XpmImage image = velmic::parseXpm(text.str(), error);
    EXPECT_EQ(error, "");
    return image;
}

class ProgramModule {
public:
    // Mapped as data, the file gives up its resources without its entry point running or its
    // imports being loaded. A failed load leaves a null handle, which the destructor skips.
    ProgramModule()
        : m_module(LoadLibraryExW(programPath().c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~ProgramModule() {
        if (m_module) FreeLibrary(m_module);
    }
    ProgramModule(const ProgramModule&) = delete;
    ProgramModule& operator=(const ProgramModule&) = delete;
    HMODULE get() const { return m_module; }

private:
    HMODULE m_module;
};

// An icon's colour pixels (0xAARRGGBB) and mask bits, row by row from the top.
struct IconPixels {
    // Stays 0 when the icon cannot be loaded. If the loader gives another size than the one asked
    // for, that width is kept here and both vectors stay empty.
    int size = 0;
    std::vector<std::uint32_t> colour;
    std::vector<bool> transparent;
};

std::vector<std::uint32_t> bitmapPixels(HBITMAP bitmap, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height asks for rows from the top down, so pixel (x, y) is at y * width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    HDC screen = GetDC(nullptr);
    // GetDIBits converts from the bitmap's own depth to 32 bits, so a one-bit mask arrives as
    // black or white pixels.
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(rows, height);
    return pixels;
}

IconPixels loadIcon(HMODULE module, int size) {
    IconPixels result;
    // Loaded without LR_SHARED, the icon belongs to this function and has to be destroyed here.
    HICON icon =
        static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(IDI_VELMIC), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (!icon) return result;
    ICONINFO info{};
    if (GetIconInfo(icon, &info)) {
        BITMAP colourBitmap{};
        GetObjectW(info.hbmColor, sizeof(colourBitmap), &colourBitmap);
        result.size = colourBitmap.bmWidth;
        if (colourBitmap.bmWidth == size && colourBitmap.bmHeight == size) {
            result.colour = bitmapPixels(info.hbmColor, size, size);
            const std::vector<std::uint32_t> mask = bitmapPixels(info.hbmMask, size, size);
            // A set mask bit keeps the screen's pixel, so white in the mask means transparent.
            for (const std::uint32_t bit : mask) result.transparent.push_back((bit & 0xFFFFFF) != 0);
        }
        // GetIconInfo creates both bitmaps for its caller; destroying the icon does not free them.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    DestroyIcon(icon);
    return result;
}

#pragma pack(push, 2)
// Packed to two bytes, an entry is 14 bytes, as in the resource. Natural alignment of the DWORD
// would round it up to 16 and misplace the entries after the first.
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
// The entries follow these 6 bytes directly, so a group of four icons is 6 + 4 * 14 = 62 bytes.
struct GroupIconHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

// The bytes are copied with their explicit size, so zeros inside binary resources are kept and the
// result outlives the module. That matters where a temporary ProgramModule is unloaded at the end
// of the statement. A resource that is not found gives an empty string.
std::string resourceText(HMODULE module, LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResourceW(module, name, type);
    if (!found) return {};
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return data ? std::string(data, SizeofResource(module, found)) : std::string();
}

TEST(ProgramResources, IconHoldsTheDesignIn16ColoursAndLargerSizes) {
    ProgramModule program;
    ASSERT_NE(program.get(), nullptr);
    const std::string group = resourceText(program.get(), MAKEINTRESOURCEW(IDI_VELMIC), RT_GROUP_ICON);
    ASSERT_GE(group.size(), sizeof(GroupIconHeader));
    GroupIconHeader header;
    std::memcpy(&header, group.data(), sizeof(header));
    EXPECT_EQ(header.type, 1);
    ASSERT_EQ(group.size(), sizeof(GroupIconHeader) + header.count * sizeof(GroupIconEntry));

    struct Expected {
        int size;
        int colours;
        int bits;
    };
    // Compared by index, so the order of the images in the group matters too. A colour count of 0
    // is how the icon format marks images with 256 colours or more.
    const Expected expected[] = {{32, 16, 4}, {48, 0, 32}, {64, 0, 32}, {256, 0, 32}};
    ASSERT_EQ(header.count, std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group.data() + sizeof(header) + i * sizeof(entry), sizeof(entry));
        SCOPED_TRACE(expected[i].size);
        // The size fields are single bytes, so 256 is stored as 0, and 256 & 0xFF gives that 0.
        EXPECT_EQ(entry.width, expected[i].size & 0xFF);
        EXPECT_EQ(entry.height, expected[i].size & 0xFF);
        EXPECT_EQ(entry.colourCount, expected[i].colours);
        EXPECT_EQ(entry.bitCount, expected[i].bits);
        // The image itself says the same, so the loader reads it as such.
        const std::string image = resourceText(program.get(), MAKEINTRESOURCEW(entry.id), RT_ICON);
        // Reading a BITMAPINFOHEADER requires each image, the 256 pixel one included, to be stored
        // as a DIB; a PNG image would fail the checks below.
        ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER info;
        std::memcpy(&info, image.data(), sizeof(info));
        EXPECT_EQ(info.biWidth, expected[i].size);
        // An icon's DIB counts its colour rows and its mask rows together, so the 32 pixel image
        // has a height of 64.
        EXPECT_EQ(info.biHeight, expected[i].size * 2);
        EXPECT_EQ(info.biBitCount, expected[i].bits);
    }
}

// Every size the system's loader gives is the design, each design pixel a
// square of equal pixels, transparent exactly where the design is.
TEST(ProgramResources, SystemIconLoaderGivesTheDesignsPixelsAtEverySize) {
    ProgramModule program;
    ASSERT_NE(program.get(), nullptr);
    const velmic::XpmImage original = design();
    ASSERT_EQ(original.width, 32);
    for (const int size : {32, 48, 64, 256}) {
        SCOPED_TRACE(size);
        const IconPixels icon = loadIcon(program.get(), size);
        ASSERT_EQ(icon.size, size);
        ASSERT_EQ(icon.colour.size(), static_cast<std::size_t>(size * size));
        int wrong = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::size_t at = static_cast<std::size_t>(y * size + x);
                // Integer division picks the design pixel. At size 64, columns 10 and 11 both give
                // 5; at 48, columns 0, 1 and 2 give 0, 0 and 1, so design pixels are two and one
                // wide in turn.
                const std::uint32_t wanted = original.at(x * 32 / size, y * 32 / size);
                const bool clear = (wanted >> 24) == 0;
                // Transparency must match everywhere, but colour is compared only where the design
                // is opaque, and without the alpha byte.
                if (icon.transparent[at] != clear || (!clear && (icon.colour[at] & 0xFFFFFF) != (wanted & 0xFFFFFF))) {
                    // Only the first three differences are reported one by one, as a 256 pixel
                    // icon has 65536 pixels; the total is checked after the loops.
                    if (++wrong <= 3) ADD_FAILURE() << "pixel " << x << ", " << y << " differs from the design";
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Looks only in the 040904B0 string table; a name missing there gives an empty string. The length
// counts the terminating null, hence the length - 1.
std::wstring versionString(const std::vector<BYTE>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) return {};
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

// The dated project version (3.20030415) does not fit a 16-bit field; the
// fixed version carries its date as year and month-day.
TEST(ProgramResources, VersionIsTheProjectsVersion) {
    const std::wstring path = programPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    const std::string version = VELMIC_VERSION;
    const std::size_t dot = version.find('.');
    const unsigned major = static_cast<unsigned>(std::stoul(version.substr(0, dot)));
    // For 3.20030415 the minor part is 20030415, which fits an unsigned long. Dividing by 10000
    // gives 2003 and the remainder is 415, each small enough for a WORD.
    const unsigned long minor = std::stoul(version.substr(dot + 1));
    void* value = nullptr;
    UINT length = 0;
    // The root path yields the fixed information. The pointer leads into block, which therefore
    // has to stay alive and unchanged while it is used.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), major);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), minor / 10000);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), minor % 10000);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    const std::wstring wide = velmic::utf16Of(version).value();
    EXPECT_EQ(versionString(block, L"FileVersion"), wide);
    EXPECT_EQ(versionString(block, L"ProductVersion"), wide);
    EXPECT_EQ(versionString(block, L"ProductName"), L"Velmic");
    EXPECT_EQ(versionString(block, L"OriginalFilename"), L"velmic.exe");
}

// The manifest is read as Windows reads it at start: an activation context
// made from the program's manifest resource, asked for its settings.
class ProgramContext {
public:
    // The flag makes CreateActCtxW take the manifest from the named resource inside the source
    // file. Failure is reported as INVALID_HANDLE_VALUE, not null, so that is what the destructor
    // and the tests compare with.
    ProgramContext() {
        const std::wstring path = programPath();
        ACTCTXW request{};
        request.cbSize = sizeof(request);
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = path.c_str();
        request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
        m_context = CreateActCtxW(&request);
    }
    ~ProgramContext() {
        if (m_context != INVALID_HANDLE_VALUE) ReleaseActCtx(m_context);
    }
    ProgramContext(const ProgramContext&) = delete;
    ProgramContext& operator=(const ProgramContext&) = delete;
    HANDLE get() const { return m_context; }

    // The context is passed by handle, so it need not be active. The namespace is part of the
    // lookup: the same name under another schema year is a different setting. A failed query, as
    // for a value too long for the buffer, gives an empty string.
    std::wstring setting(const wchar_t* ns, const wchar_t* name) const {
        wchar_t value[128] = {};
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, m_context, ns, name, value, std::size(value), &written)) return {};
        return value;
    }

private:
    HANDLE m_context;
};

TEST(ProgramResources, ManifestAsksForPerMonitorDpiAndLongNames) {
    // Checked first, so that a missing manifest is told apart from one that does not parse.
    ASSERT_FALSE(resourceText(ProgramModule().get(), CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST).empty());
    ProgramContext context;
    ASSERT_NE(context.get(), INVALID_HANDLE_VALUE) << "the manifest does not parse: error " << GetLastError();
    const wchar_t* const settings2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";
    const wchar_t* const settings2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
    EXPECT_EQ(context.setting(settings2016, L"dpiAwareness"), L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(context.setting(settings2005, L"dpiAware"), L"true/pm");
    EXPECT_EQ(context.setting(settings2016, L"longPathAware"), L"true");
}

// Version 6 of the common controls: inside the program's context,
// comctl32.dll is redirected to the side-by-side version 6 assembly.
TEST(ProgramResources, ManifestAsksForCommonControls6) {
    const std::string manifest = resourceText(ProgramModule().get(), CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST);
    // This is an exact text match: swapping the two attributes or changing the space between them
    // would fail it, even though the XML would mean the same.
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    ProgramContext context;
    ASSERT_NE(context.get(), INVALID_HANDLE_VALUE);
    ULONG_PTR cookie = 0;
    ASSERT_TRUE(ActivateActCtx(context.get(), &cookie));
    ACTCTX_SECTION_KEYED_DATA data{};
    data.cbSize = sizeof(data);
    // The search looks in the thread's active context, so it has to run between activation and
    // deactivation. The result is kept and checked only afterwards, when the context is no longer
    // active.
    const BOOL redirected =
        FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll", &data);
    DeactivateActCtx(0, cookie);
    EXPECT_TRUE(redirected);
}

}  // namespace
