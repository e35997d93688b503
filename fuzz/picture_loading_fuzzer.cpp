// The Carrier command's picture loading over any bytes, named .bmp and .ico:
// the loader and the image readers under it either give a picture with
// pixels or raise the error the window shows; anything else (a crash, a
// fault in memory, another exception) is a failure of the program.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "app/qt_picture_decoder.h"
#include "files/system_file_system.h"
#include "fuzz_check.h"
#include "window_core/command_failure.h"
#include "window_core/picture_loader.h"

using namespace velmic;
using namespace velmic::fuzz;

namespace {

// Each run writes its bytes here under both names; removed when the process ends.
QTemporaryDir& pictureFolder() {
    // Memory-backed where there is one, so runs wear no disk.
    static QTemporaryDir folder(
        (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
        QStringLiteral("/velmic-fuzz-XXXXXX"));
    return folder;
}

void checkLoading(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
            "the picture file can be written");
    file.close();
    try {
        SystemFileSystem files;
        QtPictureDecoder decoder;
        const PreviewPixels picture = loadPicture(fileName.toStdString(), files, decoder, 257, 257);
        require((picture.width == 0) == (picture.height == 0) &&
                    picture.pixels.size() == std::size_t{picture.width} * picture.height,
                "a loaded picture has pixels, or is the empty picture");
    } catch (const CommandFailure& error) {
        require(!error.message().empty(), "a picture that cannot be loaded is told in words");
    } catch (const std::exception& other) {
        fail(std::string("loading raised something other than the window's error: ") + other.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps a pointer to the arguments, so they must outlive the application.
    static int argc = 1;
    static char name[] = "picture_loading_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
    require(pictureFolder().isValid(), "a folder for the pictures can be made");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkLoading(pictureFolder().filePath(QStringLiteral("picture.bmp")), bytes);
    checkLoading(pictureFolder().filePath(QStringLiteral("picture.ico")), bytes);
    return 0;
}
