// Writes the benchmark's pictures, each as MIF (through the plug-in) and as PNG: 240 x 320
// backgrounds and 38 x 38 icons in both stored formats, drawn like the user interface's.
//   cvnMifBenchPictures <plug-in folder> <output folder>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

// A title bar, a gradient, panels with borders and a few round shapes; transparent around the
// panels when alpha is asked for.
QImage Background(bool alpha)
{
    QImage image(240, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(20, 40, 90, alpha ? 160 : 255));
    sky.setColorAt(1, QColor(120, 170, 220, alpha ? 60 : 255));
    painter.fillRect(image.rect(), sky);
    painter.fillRect(0, 0, 240, 24, QColor(30, 30, 30));
    painter.setPen(QPen(QColor(200, 200, 200), 1));
    for (int row = 0; row < 4; ++row) {
        painter.setBrush(QColor(240, 240, 240, alpha ? 200 : 255));
        painter.drawRoundedRect(QRectF(12, 40 + row * 66, 216, 54), 6, 6);
        painter.setBrush(QColor(60 + row * 40, 120, 200 - row * 30));
        painter.drawEllipse(QRectF(20, 47 + row * 66, 40, 40));
    }
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    for (int x = 0; x < 240; x += 24) {
        painter.drawLine(x, 24, x + 60, 320);
    }
    return image;
}

// A round badge with a shaded face and a white arrow on a transparent ground (or a flat one).
QImage Icon(bool alpha)
{
    QImage image(38, 38, QImage::Format_ARGB32_Premultiplied);
    image.fill(alpha ? QColor(Qt::transparent) : QColor(230, 230, 230));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient face(15, 13, 24);
    face.setColorAt(0, QColor(120, 200, 90));
    face.setColorAt(1, QColor(20, 90, 30));
    painter.setBrush(face);
    painter.setPen(QPen(QColor(10, 50, 10), 1.5));
    painter.drawEllipse(QRectF(2, 2, 34, 34));
    QPainterPath arrow;
    arrow.moveTo(19, 8);
    arrow.lineTo(29, 20);
    arrow.lineTo(22, 20);
    arrow.lineTo(22, 30);
    arrow.lineTo(16, 30);
    arrow.lineTo(16, 20);
    arrow.lineTo(9, 20);
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    return image;
}

bool Save(const QImage& image, const QString& folder, const QString& name)
{
    return QImageWriter(folder + '/' + name + ".mif", "mif").write(image) &&
           QImageWriter(folder + '/' + name + ".png", "png").write(image);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <plug-in folder> <output folder>\n", argv[0]);
        return 2;
    }
    QCoreApplication::addLibraryPath(QString::fromLocal8Bit(argv[1]));
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const bool ok = Save(Background(false).convertToFormat(QImage::Format_RGB16), folder, "bkgd_rgb16") &&
                    Save(Background(true).convertToFormat(QImage::Format_ARGB8565_Premultiplied), folder, "bkgd_argb") &&
                    Save(Icon(false).convertToFormat(QImage::Format_RGB16), folder, "icon_rgb16") &&
                    Save(Icon(true).convertToFormat(QImage::Format_ARGB8565_Premultiplied), folder, "icon_argb");
    if (!ok) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    return 0;
}
