// The Qt decoder against the table of pictures the Windows window's decoder
// is held to: the same icons and embedded pictures give the same pixels on
// both, and the same files are refused.
#include <QTest>

#include <algorithm>

#include "app/qt_picture_decoder.h"
#include "files/system_file_system.h"
#include "picture_fixtures.h"
#include "window_core/command_failure.h"
#include "window_core/picture_loader.h"

// Runs QtPictureDecoder over tables of cases, one test row per case. Each _data slot stores just
// an index, and the test slot of the same name builds the table again and picks its case by that
// index, so both calls must list the cases in the same order. Icons go through a file and
// loadPicture, where a refusal arrives as a CommandFailure; embedded pictures go to the decoder as
// bytes, where it arrives as a status.
class PictureDecoderTest : public QObject {
    Q_OBJECT

private slots:
    void iconsGiveTheirFirstImage_data();
    void iconsGiveTheirFirstImage();
    void missingIconCannotBeOpened();
    void embeddedPictures_data();
    void embeddedPictures();

private:
    // Shared by the icon slots: the rows all write picture.ico here, while none.ico is never
    // written.
    velmic::test::ScratchDir m_scratch;
};

void PictureDecoderTest::iconsGiveTheirFirstImage_data() {
    QTest::addColumn<int>("row");
    const auto cases = velmic::test::iconCases();
    for (std::size_t i = 0; i < cases.size(); ++i) QTest::newRow(cases[i].name.c_str()) << static_cast<int>(i);
}

void PictureDecoderTest::iconsGiveTheirFirstImage() {
    QFETCH(int, row);
    const velmic::test::IconCase icon = velmic::test::iconCases()[static_cast<std::size_t>(row)];
    const std::string name = m_scratch.file("picture.ico");
    velmic::test::writeFileBytes(name, icon.file);

    // Through the window's picture loader, which tells an icon's header.
    velmic::QtPictureDecoder decoder;
    velmic::SystemFileSystem files;
    velmic::PreviewPixels decoded;
    try {
        decoded = velmic::loadPicture(name, files, decoder, 257, 257);
    } catch (const velmic::CommandFailure& failure) {
        // A valid icon that was refused fails here, with the loader's reason in the test output.
        QVERIFY2(!icon.valid, failure.what());
        QCOMPARE(failure.message(), std::string("Icon image is not valid"));
        return;
    }
    // Reached when nothing was thrown, so an invalid icon that decoded anyway fails here.
    QVERIFY(icon.valid);
    // Size comes before pixels: pixelDifference is told only the expected width, and a failed
    // QCOMPARE leaves the slot before it runs.
    QCOMPARE(decoded.width, icon.width);
    QCOMPARE(decoded.height, icon.height);
    QCOMPARE(
        QString::fromStdString(velmic::test::pixelDifference(icon.pixels, decoded.pixels, icon.width, icon.tolerance)),
        QString());
}

void PictureDecoderTest::missingIconCannotBeOpened() {
    velmic::QtPictureDecoder decoder;
    // Asks the decoder directly, since CannotOpen is a status it returns.
    QCOMPARE(decoder.decodeIcon(m_scratch.file("none.ico")).status, velmic::DecodedPicture::Status::CannotOpen);
}

void PictureDecoderTest::embeddedPictures_data() {
    QTest::addColumn<int>("row");
    const auto cases = velmic::test::embeddedCases(VELMIC_PICTURE_FIXTURES);
    for (std::size_t i = 0; i < cases.size(); ++i) QTest::newRow(cases[i].name.c_str()) << static_cast<int>(i);
}

void PictureDecoderTest::embeddedPictures() {
    QFETCH(int, row);
    const velmic::test::EmbeddedCase picture =
        velmic::test::embeddedCases(VELMIC_PICTURE_FIXTURES)[static_cast<std::size_t>(row)];
    velmic::QtPictureDecoder decoder;
    const velmic::DecodedPicture decoded = decoder.decodeEmbedded(
        picture.bytes, picture.jpeg ? velmic::BitmapCompression::Jpeg : velmic::BitmapCompression::Png,
        picture.maxWidth, picture.maxHeight);
    // For a refused picture the status alone counts; its pixels are not looked at.
    if (!picture.valid) {
        QCOMPARE(decoded.status, velmic::DecodedPicture::Status::Invalid);
        return;
    }
    QCOMPARE(decoded.status, velmic::DecodedPicture::Status::Decoded);
    QCOMPARE(decoded.pixels.width, picture.width);
    QCOMPARE(decoded.pixels.height, picture.height);
    // Comparing the description with an empty string makes a failure print what differed.
    QCOMPARE(QString::fromStdString(velmic::test::pixelDifference(picture.pixels, decoded.pixels.pixels, picture.width,
                                                                  picture.tolerance)),
             QString());
}

QTEST_MAIN(PictureDecoderTest)
#include "picture_decoder_test.moc"
