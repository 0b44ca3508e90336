// Writes the stand-in pictures of the layouts at build time: one MIF picture for every resource
// path that a layout's row table names, sized to the widget showing it, and the resource lists
// that rcc packs them from.
//   cvnStandInPictures <output folder> <qrc file> [<qrc file>=<left-out path>[,<left-out path>...]...]
// Each picture goes below the folder by its resource path (":/Icons/i_Go_Map.mif" to
// "Icons/i_Go_Map.mif"); each qrc file lists them under the prefix "/" by that path, the
// further ones without the paths they leave out (a test's set with a picture missing).
//   cvnStandInPictures <output folder> <name>:<width>x<height>...
// writes only the pictures listed, by their path below the root ("Icons/i_Go_Map.mif"), each of
// the colour of its place in the list: for tests that still list pictures of their own.
//
// Which pictures, at which sizes: cvnLayoutPictures.h. A picture is a flat shape of its own
// colour with its base name as a small label, so that a test can tell the pictures apart by their pixels and a person reading a screenshot can tell
// which is which. Backgrounds and buttons are opaque RGB16, icons ARGB8565 on a transparent
// ground.
#include "cvnLayoutPictures.h"
#include "cvnPictureSetFiles.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace cvnLayoutPictures;

// Labels: the pixel size of the base name, and the least height a picture needs to carry one.
constexpr int kLabelPixels = 9;
constexpr int kLabelMinHeight = 11;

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

// The base name, small, in the rectangle: on a dark ground light, else dark.
void Label(QPainter& painter, const QRect& area, const QString& base, const QColor& ground)
{
    if (area.height() < kLabelMinHeight || area.width() < 12)
        return;
    QFont font = painter.font();
    font.setPixelSize(kLabelPixels);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(ground.lightness() < 128 ? QColor(235, 235, 235) : QColor(20, 20, 20));
    const QString text = QFontMetrics(font).elidedText(base, Qt::ElideRight, area.width() - 2);
    painter.drawText(area.adjusted(1, 0, -1, 0), Qt::AlignCenter, text);
    painter.setPen(Qt::NoPen);
}

QImage Draw(const Picture& picture)
{
    const QString base = QFileInfo(QString::fromStdString(picture.path)).completeBaseName();
    const QSize size = picture.size;
    const QRect all(QPoint(0, 0), size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    const QColor colour = ColourOf(picture.index);
    const QColor panel = colour.darker(300);
    switch (picture.part) {
    case Part::PopupTop:
        // The panel with a lighter title band and a rim at its top.
        painter.fillRect(all, panel);
        painter.fillRect(QRect(0, 0, size.width(), 3), colour.lighter(140));
        painter.fillRect(QRect(4, 8, size.width() - 8, size.height() - 12), colour.darker(180));
        Label(painter, QRect(0, 0, size.width(), 8 + kLabelMinHeight), base, panel);
        break;
    case Part::PopupFill: painter.fillRect(all, panel); break;
    case Part::PopupBottom:
        painter.fillRect(all, panel);
        painter.fillRect(QRect(0, size.height() - 3, size.width(), 3), colour.lighter(140));
        Label(painter, QRect(0, size.height() - 3 - kLabelMinHeight, size.width(), kLabelMinHeight), base, panel);
        break;
    case Part::PopupBrush: painter.fillRect(all, QColor(0, 0, 0, 128)); break;
    case Part::SliderBar:
    case Part::SliderCell:
        painter.setBrush(picture.part == Part::SliderBar ? colour.darker(250) : colour);
        painter.drawRect(all);
        break;
    case Part::SliderKnob:
        painter.setBrush(colour.lighter(130));
        painter.drawRoundedRect(QRectF(all).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        break;
    case Part::SliderPlus:
    case Part::SliderMinus: {
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(all).adjusted(1, 1, -1, -1));
        const int w = size.width();
        const int h = size.height();
        painter.setBrush(Qt::white);
        painter.drawRect(QRect(w / 4, h / 2 - 1, w / 2, 3));
        if (picture.part == Part::SliderPlus)
            painter.drawRect(QRect(w / 2 - 1, h / 4, 3, h / 2));
        break;
    }
    case Part::RoseRing:
        painter.setBrush(colour.darker(250));
        painter.drawEllipse(QRectF(all).adjusted(1, 1, -1, -1));
        painter.setBrush(colour.darker(180));
        painter.drawEllipse(QRectF(all).adjusted(size.width() / 6.0, size.height() / 6.0, -size.width() / 6.0,
            -size.height() / 6.0));
        Label(painter, QRect(0, size.height() * 5 / 6, size.width(), kLabelMinHeight), base, colour.darker(250));
        break;
    case Part::RoseNeedle:
    case Part::StripNeedle:
        painter.setBrush(colour);
        Arrow(painter, size, 0.0);
        break;
    case Part::RoadNeedle:
        // A road narrowing towards the horizon.
        painter.setBrush(colour.darker(200));
        painter.drawPolygon(QPolygonF({{size.width() * 0.4, 0.0}, {size.width() * 0.6, 0.0},
            {qreal(size.width()), qreal(size.height())}, {0.0, qreal(size.height())}}));
        Label(painter, QRect(0, size.height() - kLabelMinHeight - 1, size.width(), kLabelMinHeight), base,
            colour.darker(200));
        break;
    case Part::Plain:
    case Part::CompassMark:
    case Part::StripCardinal:
    case Part::StripBar:
    case Part::StripGround:
    case Part::MonthButton:
    case Part::DropDownArrow:
        if (base == QLatin1String("bkgd_map_Bubble")) {
            // A light bubble on a map-like ground, its tail pointing down near the map point.
            painter.fillRect(all, QColor(190, 210, 170));
            painter.setPen(QColor(60, 60, 60));
            painter.setBrush(QColor(250, 250, 240));
            painter.drawRoundedRect(QRectF(0, 0, size.width(), size.height() - 14), 8, 8);
            const qreal tip = size.width() * 114.0 / 222.0;
            painter.drawPolygon(QPolygonF({{tip - 10.0, size.height() - 15.0}, {tip + 10.0, size.height() - 15.0},
                {tip, size.height() - 1.0}}));
            painter.setPen(Qt::NoPen);
            Label(painter, QRect(0, size.height() - 14 - kLabelMinHeight - 2, size.width() / 2, kLabelMinHeight),
                base, QColor(250, 250, 240));
        } else if (Opaque(picture)) {
            painter.fillRect(all, colour.darker(250));
            painter.fillRect(QRect(0, 0, size.width(), 2), colour.lighter(150));
            Label(painter, QRect(0, size.height() - kLabelMinHeight - 1, size.width(), kLabelMinHeight), base,
                colour.darker(250));
        } else {
            painter.setBrush(colour);
            const QString direction = base.section(QLatin1String("i_PaneBtn_D"), 1);
            int turn = -1;
            for (int i = 0; i < 8; ++i) {
                if (direction == QLatin1String(kDirections[i]))
                    turn = i;
            }
            const QRegularExpressionMatch maneuver =
                QRegularExpression(QStringLiteral("^i_Man_(\\d\\d)$")).match(base);
            if (turn >= 0)
                Arrow(painter, size, 45.0 * turn);
            else if (maneuver.hasMatch())
                Arrow(painter, size, -90.0 + 10.0 * maneuver.captured(1).toInt());
            else if (picture.index % 2 == 0)
                painter.drawEllipse(QRectF(1, 1, size.width() - 2, size.height() - 2));
            else
                painter.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 3, 3);
            // Arrows keep their shape free: the label only on the plain shapes.
            if (turn < 0 && !maneuver.hasMatch())
                Label(painter, all, base, colour);
        }
        break;
    }
    painter.end();
    return image.convertToFormat(Opaque(picture) ? QImage::Format_RGB16 : QImage::Format_ARGB8565_Premultiplied);
}

bool WritePicture(const QString& folder, const Picture& picture)
{
    return WriteSetPicture(folder, picture.path, Draw(picture));
}

bool WriteQrc(const QString& qrc, const QString& folder, const std::vector<Picture>& pictures,
    const std::set<std::string>& leftOut, bool keepOnly = false)
{
    std::string text = QrcHead();
    const std::string root = QDir(folder).absolutePath().toStdString();
    for (const Picture& picture : pictures) {
        // The listed paths are left out, or with keepOnly are the set.
        if ((leftOut.count(picture.path) != 0) != keepOnly)
            continue;
        text += QrcLine(root, picture.path);
    }
    text += QrcTail();
    return WriteFile(qrc, text);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output folder> <qrc file> [<qrc file>{=|+}<path>[,...]...]\n", argv[0]);
        return 2;
    }
    // Labels need the font database; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QRegularExpression listed(QStringLiteral("^(.+\\.(?:mif|png)):(\\d+)x(\\d+)$"));
    if (listed.match(QString::fromLocal8Bit(argv[2])).hasMatch()) {
        for (int i = 2; i < argc; ++i) {
            const QRegularExpressionMatch match = listed.match(QString::fromLocal8Bit(argv[i]));
            Picture picture;
            picture.path = BelowRoot((":/" + match.captured(1).toStdString()).c_str());
            picture.size = QSize(match.captured(2).toInt(), match.captured(3).toInt());
            picture.index = i;
            if (!match.hasMatch() || picture.path.empty() || picture.size.width() < 1 || picture.size.height() < 1 ||
                picture.size.width() > kMaxSide || picture.size.height() > kMaxSide || !WritePicture(folder, picture)) {
                std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[i]);
                return 1;
            }
        }
        return 0;
    }
    const std::vector<Picture> pictures = CollectPictures();
    for (const Picture& picture : pictures) {
        if (!WritePicture(folder, picture)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], picture.path.c_str());
            return 1;
        }
    }
    if (!WriteQrc(QString::fromLocal8Bit(argv[2]), folder, pictures, {})) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const std::string argument = argv[i];
        // "=": the whole set but the paths; "+": the paths alone.
        std::size_t equals = argument.find("=:/");
        const bool keepOnly = equals == std::string::npos;
        if (keepOnly)
            equals = argument.find("+:/");
        if (equals == std::string::npos || equals == 0) {
            std::fprintf(stderr, "%s: not <qrc file>=<left-out path> or <qrc file>+<kept path>: %s\n", argv[0], argv[i]);
            return 2;
        }
        std::set<std::string> leftOut;
        std::size_t start = equals + 1;
        while (start < argument.size()) {
            const std::size_t end = std::min(argument.find(',', start), argument.size());
            const std::string path = BelowRoot(argument.substr(start, end - start).c_str());
            if (path.empty()) {
                std::fprintf(stderr, "%s: not a resource path: %s\n", argv[0], argument.substr(start, end - start).c_str());
                return 2;
            }
            // A path no table names would leave the set whole unnoticed.
            if (std::none_of(pictures.begin(), pictures.end(), [&](const Picture& p) { return p.path == path; })) {
                std::fprintf(stderr, "%s: no layout names %s\n", argv[0], path.c_str());
                return 1;
            }
            leftOut.insert(path);
            start = end + 1;
        }
        if (!WriteQrc(QString::fromLocal8Bit(argument.substr(0, equals).c_str()), folder, pictures, leftOut, keepOnly)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argument.substr(0, equals).c_str());
            return 1;
        }
    }
    return 0;
}
