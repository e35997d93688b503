// The Qt decoder against the table of pictures the Windows window's decoder
// is held to: the same icons and embedded pictures give the same pixels on
// both.
#include <QTest>

#include <algorithm>

#include "app/qt_picture_decoder.h"
#include "picture_fixtures.h"

// Runs the Qt decoder over two tables of cases, icon files and embedded pictures, and compares
// status, size and pixels with what each case expects. Each _data slot hands its test only a row
// number, and the test fetches the case from a newly built table, so both calls must list the
// cases in the same order. Icons go through a file in the shared scratch folder, while embedded
// pictures are decoded straight from memory.
class PictureDecoderTest : public QObject {
    Q_OBJECT

private slots:
    void iconsGiveTheirFirstImage_data();
    void iconsGiveTheirFirstImage();
    void missingIconCannotBeOpened();
    void embeddedPictures_data();
    void embeddedPictures();

private:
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
    // Each row writes to this same name, so the bytes must be in place before decodeIcon opens it.
    velmic::test::writeFileBytes(name, icon.file);

    velmic::QtPictureDecoder decoder;
    const velmic::DecodedPicture decoded = decoder.decodeIcon(name);
    // A case marked invalid ends here, since only its status is compared.
    if (!icon.valid) {
        QCOMPARE(decoded.status, velmic::DecodedPicture::Status::Invalid);
        return;
    }
    QCOMPARE(decoded.status, velmic::DecodedPicture::Status::Decoded);
    // A failed QCOMPARE leaves the function, so pixels are compared only once both sizes agree.
    QCOMPARE(decoded.pixels.width, icon.width);
    QCOMPARE(decoded.pixels.height, icon.height);
    QCOMPARE(QString::fromStdString(
                 velmic::test::pixelDifference(icon.pixels, decoded.pixels.pixels, icon.width, icon.tolerance)),
             QString());
}

void PictureDecoderTest::missingIconCannotBeOpened() {
    velmic::QtPictureDecoder decoder;
    // No test here writes none.ico, which keeps CannotOpen distinct from the Invalid expected for
    // a bad file.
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
    if (!picture.valid) {
        QCOMPARE(decoded.status, velmic::DecodedPicture::Status::Invalid);
        return;
    }
    QCOMPARE(decoded.status, velmic::DecodedPicture::Status::Decoded);
    QCOMPARE(decoded.pixels.width, picture.width);
    QCOMPARE(decoded.pixels.height, picture.height);
    // Comparing text with an empty string makes a failure print the reported difference.
    QCOMPARE(QString::fromStdString(velmic::test::pixelDifference(picture.pixels, decoded.pixels.pixels, picture.width,
                                                                  picture.tolerance)),
             QString());
}

QTEST_MAIN(PictureDecoderTest)
#include "picture_decoder_test.moc"
