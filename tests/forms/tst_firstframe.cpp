// The main window's first frame, the same on every system: the same pictures pixel for pixel,
// the same layout, and the whole frame close to the one Linux draws (tests/fixtures/first-frame.png).
// Texts and edit frames are drawn by each system's fonts and style, hence a tolerance there.
// ORVALUNE_WRITE_FIRST_FRAME=<file> writes the frame drawn here instead, to renew the reference.
#include "forms/MainForm.h"
#include "platform/graphics/JpegImage.h"
#include "tests/support/StoredSetting.h"
#include "tests/support/TestSupport.h"
#include <QImage>
#include <QTest>
#include <cstdlib>

namespace {

QImage PictureImage(TPicture* Picture)
{
    const auto* jpeg = dynamic_cast<const TJPEGImage*>(Picture->Graphic());
    return jpeg ? jpeg->Image().convertToFormat(QImage::Format_RGB32) : QImage();
}

int Distance(QRgb A, QRgb B)
{
    return std::abs(qRed(A) - qRed(B)) + std::abs(qGreen(A) - qGreen(B)) + std::abs(qBlue(A) - qBlue(B));
}

// Where texts and edit frames are drawn: the system's fonts and style decide those pixels.
bool Drawn(TMainForm& Form, QPoint P)
{
    for (const char* name : {"L_Source", "Label1", "E_Source", "E_Destination"}) {
        const auto* control = dynamic_cast<QWidget*>(Form.FindComponent(QString::fromLatin1(name)));
        if (control && control->geometry().adjusted(-2, -2, 2, 2).contains(P))
            return true;
    }
    // The caption and the decompiler's place, written on the blue band.
    return P.y() < 58;
}

}

class TestFirstFrame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::FreshConfigFolder();
        QVERIFY(TestSupport::StoreVmexPath(QStringLiteral("C:/outils/vmex.jar")));
    }

    void sameAsDesigned()
    {
        TMainForm form(Application);
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage frame = TestSupport::Grab(&form);
        const QString write = qEnvironmentVariable("ORVALUNE_WRITE_FIRST_FRAME");
        if (!write.isEmpty()) {
            QVERIFY(frame.save(write));
            QSKIP("the frame was written, not compared");
        }
        QCOMPARE(frame.size(), QSize(320, 182));

        // The pictures, exactly: the background where nothing is drawn over it, and each button.
        const QImage background = PictureImage(form.I_Fond->Picture());
        int differing = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                bool covered = Drawn(form, {x, y});
                for (const TImageButton* button : {form.IB_Chercher, form.IB_Ouvrir, form.IB_Fermer, form.IB_Reduire,
                                                   form.IB_Decompiler, form.IB_Modifier, form.IB_Credits})
                    covered = covered || button->geometry().contains(x, y);
                differing += !covered && frame.pixel(x, y) != background.pixel(x, y);
            }
        QCOMPARE(differing, 0);
        for (TImageButton* button : {form.IB_Chercher, form.IB_Ouvrir, form.IB_Fermer, form.IB_Reduire,
                                     form.IB_Decompiler, form.IB_Modifier, form.IB_Credits})
            QCOMPARE(frame.copy(button->geometry()), PictureImage(button->PictureUp()));

        // The whole frame against Linux's: where texts lie, close enough to read the same.
        const QImage linux = QImage(qEnvironmentVariable("ORVALUNE_FIXTURES") + QStringLiteral("/first-frame.png"))
                                 .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(linux.size(), frame.size());
        qint64 near = 0, total = 0, sum = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const int distance = Distance(frame.pixel(x, y), linux.pixel(x, y));
                ++total;
                sum += distance;
                near += distance <= 96;
            }
        const QString seen = QStringLiteral("%1% of pixels close, mean distance %2")
                                 .arg(100.0 * near / total, 0, 'f', 2)
                                 .arg(double(sum) / total, 0, 'f', 2);
        qInfo("%s", qPrintable(seen));
        QVERIFY2(near * 100 >= total * 97, qPrintable(seen));
        QVERIFY2(sum <= total * 8, qPrintable(seen));
    }
};

ORVALUNE_TEST_MAIN(TestFirstFrame)
#include "tst_firstframe.moc"
