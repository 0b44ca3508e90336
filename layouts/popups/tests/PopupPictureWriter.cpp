// Writes stand-in MIF pictures for the pop-up layouts at build time: flat shapes of plausible
// sizes, each picture of its own colour so that a test can tell them apart. Backgrounds are
// opaque RGB16, icons ARGB8565 on a transparent ground.
//   layouts_popup_pictures <output folder> <name>:<width>x<height>...
// A name is a resource path below the root ("Icons/i_Go_Map.mif"); the file goes to the same
// path below the folder.
#include "CMifTestWriter.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <QTransform>

#include <cstdio>
#include <string>

namespace {

using cvnMifTesting::CMifTestWriter;

// Compass directions of the direction pictograms, clockwise from north.
const char* const kDirections[] = {"North", "NorthEast", "East", "SouthEast", "South", "SouthWest", "West",
    "NorthWest"};

QColor ColourOf(int index)
{
    return QColor::fromHsv((index * 47) % 360, 200, 150 + (index * 29) % 100);
}

// An arrow pointing up, turned clockwise by the angle, filling the picture.
void Arrow(QPainter& painter, QSize size, qreal degrees)
{
    QPolygonF arrow({{0.5, 0.05}, {0.9, 0.5}, {0.65, 0.5}, {0.65, 0.95}, {0.35, 0.95}, {0.35, 0.5}, {0.1, 0.5}});
    QTransform transform;
    transform.translate(size.width() / 2.0, size.height() / 2.0);
    transform.rotate(degrees);
    transform.scale(size.width(), size.height());
    transform.translate(-0.5, -0.5);
    painter.drawPolygon(transform.map(arrow));
}

QImage Draw(const QString& name, QSize size, int index)
{
    const QString base = QFileInfo(name).completeBaseName();
    const bool background = name.startsWith(QLatin1String("Bkgd/")) || name.startsWith(QLatin1String("Buttons/"));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    const QColor colour = ColourOf(index);
    if (base == QLatin1String("bkgd_map_Bubble")) {
        // A light bubble on a map-like ground, its tail pointing down near the map point.
        painter.fillRect(image.rect(), QColor(190, 210, 170));
        painter.setPen(QColor(60, 60, 60));
        painter.setBrush(QColor(250, 250, 240));
        painter.drawRoundedRect(QRectF(0, 0, size.width(), size.height() - 14), 8, 8);
        painter.drawPolygon(QPolygonF({{104.0, size.height() - 15.0}, {124.0, size.height() - 15.0},
            {114.0, size.height() - 1.0}}));
    } else if (background) {
        painter.fillRect(image.rect(), colour.darker(250));
        painter.fillRect(QRect(0, 0, size.width(), 2), colour.lighter(150));
    } else {
        painter.setBrush(colour);
        const QString direction = base.section(QLatin1String("i_PaneBtn_D"), 1);
        int turn = -1;
        for (int i = 0; i < 8; ++i) {
            if (direction == QLatin1String(kDirections[i]))
                turn = i;
        }
        const QRegularExpressionMatch maneuver = QRegularExpression(QStringLiteral("^i_Man_(\\d\\d)$")).match(base);
        if (turn >= 0)
            Arrow(painter, size, 45.0 * turn);
        else if (maneuver.hasMatch())
            Arrow(painter, size, -90.0 + 10.0 * maneuver.captured(1).toInt());
        else if (index % 2 == 0)
            painter.drawEllipse(QRectF(1, 1, size.width() - 2, size.height() - 2));
        else
            painter.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 3, 3);
    }
    painter.end();
    return image.convertToFormat(background ? QImage::Format_RGB16 : QImage::Format_ARGB8565_Premultiplied);
}

bool Write(const QString& folder, const QString& name, QSize size, int index)
{
    const QImage image = Draw(name, size, index);
    const uint8_t code = image.format() == QImage::Format_RGB16 ? cvnMifTesting::kRgb16 : cvnMifTesting::kArgb8565;
    const uint32_t stride = CMifTestWriter::BytesPerLine(code, uint32_t(size.width()));
    std::string rows;
    for (int y = 0; y < image.height(); ++y)
        rows.append(reinterpret_cast<const char*>(image.constScanLine(y)), stride);
    const std::string bytes =
        CMifTestWriter::Compressed(code, uint32_t(size.width()), uint32_t(size.height()), rows).Build();
    const QString path = folder + QLatin1Char('/') + name;
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> <name>:<width>x<height>...\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QRegularExpression form(QStringLiteral("^(.+\\.mif):(\\d+)x(\\d+)$"));
    for (int i = 2; i < argc; ++i) {
        const QRegularExpressionMatch match = form.match(QString::fromLocal8Bit(argv[i]));
        const int width = match.captured(2).toInt();
        const int height = match.captured(3).toInt();
        if (!match.hasMatch() || width < 1 || height < 1 || width > 1024 || height > 1024 ||
            !Write(folder, match.captured(1), QSize(width, height), i)) {
            std::fprintf(stderr, "cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
