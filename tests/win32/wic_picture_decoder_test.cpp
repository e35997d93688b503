// The Windows decoder against the table of pictures the Linux window's
// decoder is held to: the same icons and embedded pictures give the same
// pixels on both.
#include "win32/wic_picture_decoder.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <thread>

#include "files/system_file_system_windows.h"
#include "picture_fixtures.h"
#include "window_core/command_failure.h"
#include "window_core/picture_loader.h"

namespace {

using velmic::DecodedPicture;

TEST(WicPictureDecoder, IconsGiveTheirFirstImageAsLinuxDoes) {
    velmic::test::ScratchDir folder;
    velmic::SystemFileSystem files;
    velmic::WicPictureDecoder decoder(files);
    for (const velmic::test::IconCase& icon : velmic::test::iconCases()) {
        SCOPED_TRACE(icon.name);
        const std::string name = folder.file("picture.ico");
        velmic::test::writeFileBytes(name, icon.file);
        // Through the window's picture loader, which tells an icon's header.
        velmic::PreviewPixels decoded;
        try {
            decoded = velmic::loadPicture(name, files, decoder, 257, 257);
        } catch (const velmic::CommandFailure& failure) {
            EXPECT_FALSE(icon.valid) << failure.what();
            EXPECT_EQ(failure.message(), "Icon image is not valid");
            continue;
        }
        ASSERT_TRUE(icon.valid);
        EXPECT_EQ(decoded.width, icon.width);
        EXPECT_EQ(decoded.height, icon.height);
        // Windows keeps an icon's alpha as it is stored: every pixel exact.
        EXPECT_EQ(velmic::test::pixelDifference(icon.pixels, decoded.pixels, icon.width, 0), "");
        const bool translucent = std::any_of(icon.pixels.begin(), icon.pixels.end(),
                                             [](std::uint32_t pixel) { return (pixel >> 24) != 0xFF; });
        EXPECT_EQ(decoded.hasAlpha, translucent);
    }
}

// An image whose own header promises more bytes than it has, or a kind an
// icon cannot be, is refused (the decoder checks before the system's loader
// sees it; Wine's loader refuses them too).
TEST(WicPictureDecoder, IconImagesLargerThanTheirBytesAreRefused) {
    velmic::test::ScratchDir folder;
    velmic::SystemFileSystem files;
    velmic::WicPictureDecoder decoder(files);
    const velmic::test::Bytes good = velmic::test::iconFile({{16, 32, velmic::test::patternPixels(16, true)}});
    const std::size_t header = 6 + 16;
    struct Row {
        const char* name;
        std::size_t at;
        std::uint8_t value;
    };
    const Row rows[] = {
        {"width of a million pixels", header + 4 + 2, 0x10},
        {"height of a million pixels", header + 8 + 2, 0x10},
        {"negative height", header + 8 + 3, 0xFF},
        {"8 bits with no room for the palette", header + 14, 8},
        {"a 64-bit depth", header + 14, 64},
        {"run-length compressed", header + 16, 1},
        {"header larger than the image", header + 1, 0x10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        velmic::test::Bytes broken = good;
        broken[row.at] = row.value;
        const std::string name = folder.file("picture.ico");
        velmic::test::writeFileBytes(name, broken);
        EXPECT_EQ(decoder.decodeIcon(name).status, DecodedPicture::Status::Invalid);
    }
    // The good one decodes, so each row fails for its own change.
    velmic::test::writeFileBytes(folder.file("picture.ico"), good);
    EXPECT_EQ(decoder.decodeIcon(folder.file("picture.ico")).status, DecodedPicture::Status::Decoded);
}

TEST(WicPictureDecoder, MissingIconCannotBeOpened) {
    velmic::test::ScratchDir folder;
    velmic::SystemFileSystem files;
    velmic::WicPictureDecoder decoder(files);
    EXPECT_EQ(decoder.decodeIcon(folder.file("none.ico")).status, DecodedPicture::Status::CannotOpen);
    EXPECT_EQ(decoder.decodeIcon(folder.path()).status, DecodedPicture::Status::CannotOpen);
}

void checkEmbedded(velmic::WicPictureDecoder& decoder) {
    for (const velmic::test::EmbeddedCase& picture : velmic::test::embeddedCases(VELMIC_PICTURE_FIXTURES)) {
        SCOPED_TRACE(picture.name);
        const DecodedPicture decoded = decoder.decodeEmbedded(
            picture.bytes, picture.jpeg ? velmic::BitmapCompression::Jpeg : velmic::BitmapCompression::Png,
            picture.maxWidth, picture.maxHeight);
        if (!picture.valid) {
            EXPECT_EQ(decoded.status, DecodedPicture::Status::Invalid);
            continue;
        }
        ASSERT_EQ(decoded.status, DecodedPicture::Status::Decoded);
        EXPECT_EQ(decoded.pixels.width, picture.width);
        EXPECT_EQ(decoded.pixels.height, picture.height);
        EXPECT_EQ(
            velmic::test::pixelDifference(picture.pixels, decoded.pixels.pixels, picture.width, picture.tolerance), "");
    }
}

TEST(WicPictureDecoder, EmbeddedPicturesAsLinuxReadsThem) {
    velmic::SystemFileSystem files;
    velmic::WicPictureDecoder decoder(files);
    checkEmbedded(decoder);
}

// The worker calls from a thread of its own, which may have started COM in
// either model or not at all; the decoder leaves the thread as it found it.
TEST(WicPictureDecoder, EmbeddedPicturesOnThreadsInEveryComModel) {
    velmic::SystemFileSystem files;
    velmic::WicPictureDecoder decoder(files);
    for (const DWORD model : {DWORD{0}, DWORD{COINIT_APARTMENTTHREADED}, DWORD{COINIT_MULTITHREADED}}) {
        SCOPED_TRACE(model);
        std::thread worker([&] {
            const bool own = model != 0 && SUCCEEDED(CoInitializeEx(nullptr, model));
            checkEmbedded(decoder);
            checkEmbedded(decoder);
            // COM is as the thread left it: not started, or in its own model.
            const HRESULT again = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            if (SUCCEEDED(again)) CoUninitialize();
            if (own) {
                EXPECT_EQ(again, model == COINIT_APARTMENTTHREADED ? S_FALSE : RPC_E_CHANGED_MODE);
                CoUninitialize();
            } else {
                EXPECT_EQ(again, S_OK);
            }
        });
        worker.join();
    }
}

}  // namespace
