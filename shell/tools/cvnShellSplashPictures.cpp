// Draws the splash's pictures at build time: the 240 x 320 start-up picture and the sixteen
// numbered stopwatch frames, MIF-encoded, and the resource list that compiles them in.
//   cvnShellSplashPictures <output folder> <qrc file>
#include "cvnArtwork.h"
#include "cvnCMifEncoder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <cstdio>

namespace {

constexpr int kFrames = 16;
constexpr QSize kScreen(240, 320);
constexpr QSize kFrame(85, 87);

// The start-up picture the program shows too: the same palette, name and font.
QImage Background()
{
    QImage image(kScreen, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    cvnArtwork::DrawSplash(painter, kScreen);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB16);
}

QImage Frame(int number)
{
    QImage image(kFrame, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(42.5, 47.5);
    const qreal radius = 36;
    // The crown, the dial and sixteen ticks.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 200, 200));
    painter.drawRect(QRectF(36, 0, 13, 8));
    painter.setBrush(QColor(235, 235, 225));
    painter.setPen(QPen(QColor(60, 60, 60), 3));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    for (int i = 0; i < kFrames; ++i) {
        const qreal angle = qDegreesToRadians(360.0 * i / kFrames);
        painter.drawLine(centre + QPointF(qSin(angle), -qCos(angle)) * (radius - 6),
                         centre + QPointF(qSin(angle), -qCos(angle)) * (radius - 2));
    }
    // The hand steps one tick a frame; the frame's number is written on the dial.
    const qreal angle = qDegreesToRadians(360.0 * (number - 1) / kFrames);
    painter.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, centre + QPointF(qSin(angle), -qCos(angle)) * (radius - 9));
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(20, 20, 20));
    painter.drawText(QRectF(centre.x() - 20, centre.y() + 8, 40, 16), Qt::AlignCenter,
                     QString::asprintf("%02d", number));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB8565_Premultiplied);
}

bool Write(const QString& path, const QImage& image)
{
    const uint8_t code = image.format() == QImage::Format_RGB16 ? kMifCodeRgb16 : kMifCodeArgb8565;
    cvnCMifEncoder encoder;
    if (!encoder.Encode(code, size_t(image.width()), size_t(image.height()), image.constBits(),
                        size_t(image.bytesPerLine())))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 payload = qint64(encoder.PayloadSize());
    return file.write(reinterpret_cast<const char*>(encoder.Header()), qint64(kMifHeaderSize)) ==
               qint64(kMifHeaderSize) &&
           file.write(reinterpret_cast<const char*>(encoder.Payload()), payload) == payload;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> <qrc file>\n", argv[0]);
        return 2;
    }
    // The frame numbers need the font database; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (cvnArtwork::ShippedFontFamily().isEmpty()) {
        std::fprintf(stderr, "%s: the splash's font cannot be loaded (scripts/setup.sh installs it)\n", argv[0]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
        return 1;
    QStringList names{QStringLiteral("bkgd_Splash.mif")};
    if (!Write(folder + QStringLiteral("/bkgd_Splash.mif"), Background()))
        return 1;
    for (int number = 1; number <= kFrames; ++number) {
        const QString name = QString::asprintf("i_SplashStopwatch%02d.mif", number);
        if (!Write(folder + QLatin1Char('/') + name, Frame(number)))
            return 1;
        names << name;
    }
    QFile qrc(QString::fromLocal8Bit(argv[2]));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QString list = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    for (const QString& name : names)
        list += QStringLiteral("  <file alias=\"%1\">%2/%1</file>\n").arg(name, QDir(folder).absolutePath());
    list += QStringLiteral("</qresource>\n</RCC>\n");
    return qrc.write(list.toUtf8()) > 0 ? 0 : 1;
}
