// The window on a screen of two device pixels to the logical pixel: the
// layout keeps its logical sizes, and a preview is read and drawn at the
// device's pixels, not read at the logical size and enlarged.
#include <QTest>
#include <QWindow>

#include "app/preview_image.h"
#include "bmp_fixture.h"
#include "main_window_harness.h"
#include "qt_pictures.h"
#include "window_fixture.h"

class WindowScaleTest : public velmic::test::WindowFixture {
    Q_OBJECT

private slots:
    void previewsAreDrawnAtTheDevicePixels();
};

void WindowScaleTest::previewsAreDrawnAtTheDevicePixels() {
    QCOMPARE(h().window.devicePixelRatioF(), 2.0);
    // 514 x 514: stretched into 257 x 257 logical pixels, which are 514 x
    // 514 on the device, so every pixel of the picture is shown.
    const QString carrier = writeBmp("fine.bmp", {514, 514, 24});
    h().chooseCarrier(carrier);
    velmic::PreviewImage* preview = h().image("Image1");
    QCOMPARE(preview->size(), QSize(257, 257));
    QVERIFY(preview->stretch());

    const QImage own = velmic::test::readBitmapPicture(systemFiles(), carrier, QSize(514, 514));
    QCOMPARE(own.size(), QSize(514, 514));
    QCOMPARE(preview->picture().size(), QSize(514, 514));

    const QImage drawn = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), QSize(514, 514));
    // An enlargement of 257 x 257 would repeat each pixel twice over; the
    // picture's neighbouring pixels differ, and each shows as it is.
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != own.pixel(x, y)) ++differing;
        }
    }
    QCOMPARE(differing, 0);
}

QTEST_MAIN(WindowScaleTest)
#include "window_scale_test.moc"
