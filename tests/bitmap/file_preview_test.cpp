// The preview reader on real files: passing over bytes, and pictures
// beyond 4 GiB stored in sparse files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bitmap/bitmap_preview.h"
#include "bitmap_builder.h"
#include "files/system_file_system.h"
#include "memory_input.h"

namespace velmic {
namespace {

using test::Bytes;

TEST(Skip, ReadsPastTheBytesWhereAFileCannotSeek) {
    fakes::MemoryInput input(test::patternBytes(100000));
    EXPECT_EQ(input.skip(70000), 70000);
    std::uint8_t byte = 0;
    ASSERT_EQ(input.read(&byte, 1), 1);
    EXPECT_EQ(byte, test::patternBytes(100000)[70000]);
    EXPECT_EQ(input.skip(50000), 29999);  // stops at the end
    EXPECT_EQ(input.skip(10), 0);
}

TEST(Skip, SeeksInARealFileAndStopsAtItsEnd) {
    test::ScratchDir folder;
    const Bytes content = test::patternBytes(5000);
    test::writeFileBytes(folder.file("a"), content);
    SystemFileSystem files;
    auto input = files.openForReading(folder.file("a"));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->skip(4000), 4000);
    std::uint8_t byte = 0;
    ASSERT_EQ(input->read(&byte, 1), 1);
    EXPECT_EQ(byte, content[4000]);
    EXPECT_EQ(input->skip(5000), 999);
    EXPECT_EQ(input->read(&byte, 1), 0);
}

// A bottom-up 24-bit picture one pixel wide and 1.1 billion high, 4.1 GiB,
// held in a sparse file: black, but for its top rows, which lie past 4 GiB
// and are written in one colour.
TEST(FilePreview, ReadsRowsBeyondFourGibibytes) {
    constexpr std::int64_t kHeight = 1100000000;
    constexpr std::int64_t kStride = 4;
    constexpr std::uint32_t kPreviewHeight = 4096;
    test::BitmapLayout layout;
    layout.width = 1;
    layout.height = static_cast<std::int32_t>(kHeight);
    const Bytes head = test::buildBitmap(layout);
    const std::int64_t length = 54 + kStride * kHeight;
    ASSERT_GT(length, std::int64_t{1} << 32);

    test::ScratchDir folder;
    const std::string name = folder.file("huge.bmp");
    test::writeFileBytes(name, head);
    const std::filesystem::path path = std::filesystem::u8path(name);
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(length));
    // The rows the top preview row stands for, and a few more, stored last.
    const std::int64_t topRows = kHeight / kPreviewHeight + 8;
    Bytes rows(static_cast<std::size_t>(topRows * kStride));
    for (std::size_t at = 0; at < rows.size(); at += kStride) {
        rows[at] = 0x30;
        rows[at + 1] = 0x20;
        rows[at + 2] = 0x10;
    }
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(length - static_cast<std::int64_t>(rows.size()));
        file.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
        ASSERT_TRUE(file.flush());
    }
    ASSERT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(length));

    SystemFileSystem files;
    auto input = files.openForReading(name);
    ASSERT_NE(input, nullptr);
    const PreviewResult result = readBitmapPreview(*input, 257, kPreviewHeight);
    ASSERT_TRUE(result.ok()) << static_cast<int>(result.error);
    ASSERT_EQ(result.preview.width, 1u);
    ASSERT_EQ(result.preview.height, kPreviewHeight);
    EXPECT_EQ(result.preview.pixels.front(), 0xFF102030u);
    EXPECT_EQ(result.preview.pixels[1], 0xFF000000u);
    EXPECT_EQ(result.preview.pixels.back(), 0xFF000000u);
}

}  // namespace
}  // namespace velmic
