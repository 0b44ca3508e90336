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
// A picture is a flat shape of its own colour with its base name as a small label, so that a
// test can tell the pictures apart by their pixels and a person reading a screenshot can tell
// which is which. Backgrounds and buttons are opaque RGB16, icons ARGB8565 on a transparent
// ground. A path that several widgets show takes the size of its first use, in the order of the
// layout records and their rows (a use that a box layout places gives way to a later one with a
// geometry of its own); a base name that carries its size ("..._113x45_h") takes that.
// The frame parts of a pop-up, the parts of a slider, a compass's needles, signs and marks, a
// strip compass's bar, needles and badges, the sky view's satellites, a calendar's month buttons and a drop-down's arrows
// take the sizes those widgets draw them at, not the widget's.
#include "CMifTestWriter.h"
#include "LayoutKestraRows.h"
#include "LayoutKestraTable.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMargins>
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

using cvnMifTesting::CMifTestWriter;
using namespace cvnLayoutKestra;

// The largest side a stand-in picture gets, in pixels; a widget without a size gets kFallback.
constexpr int kMaxSide = 1024;
constexpr int kFallback = 16;
// The side of a compass's cardinal signs and marks: badges on its ring, not the compass's size.
constexpr int kCompassMark = 24;
// A strip compass sizes itself from its pictures (sun and moon row, bar, needle): the bar's height
// and a needle's share of the widget's width.
constexpr int kStripBarHeight = 40;
constexpr int kStripCardinal = 14;
constexpr int kNeedleWidthShare = 6;
// The needle's lift above the bar that the layouts set (at most this): the needle is that much
// longer, so that the instrument still reaches the bottom of its place.
constexpr int kStripNeedleLift = 16;
// A calendar's month buttons: keys in its title row, not the calendar's size.
constexpr int kMonthButtonWidth = 36;
constexpr int kMonthButtonHeight = 30;
// Labels: the pixel size of the base name, and the least height a picture needs to carry one.
constexpr int kLabelPixels = 9;
constexpr int kLabelMinHeight = 11;

// What a picture stands for: its shape and pixel format follow.
enum class Part {
    Plain,       // an icon, a background or a button face
    PopupTop,    // CvnPopup: the header drawn once at the panel's top
    PopupFill,   // the strip repeated down the client area
    PopupBottom, // the footer below it
    PopupBrush,  // the tile that dims the screen around the panel
    CompassMark, // cvnCompass: a cardinal sign or a bearing, sun or moon mark on the ring;
                 // cvnStripCompass: a sun, moon, target or turn arrow badge;
                 // cvnSatelliteView: a satellite on the sky
    RoseRing,    // cvnCompass "compassRing": the turning disc, round on a transparent ground
    RoseNeedle,  // cvnCompass: a needle, an arrow pointing up across most of the rose
    StripNeedle, // cvnStripCompass: a needle below the bar
    RoadNeedle,  // cvnStripCompass: the road picture that stands for its needle
    StripBar,    // cvnStripCompass "stripBkgd": the scale bar across the top
    StripCardinal, // its N, E, S, W letters on the bar
    StripGround, // "roadBkgd": the ground below the bar
    MonthButton, // cvnCalendarWidget: a month button's face, beside the month's name
    DropDownArrow, // CvnComboBox "arrowNormal", "arrowPressed": a square at the box's right end
    SliderBar,   // CvnHorizontalSlider "grad": the groove
    SliderCell,  // "filler": one step of the filled part
    SliderKnob,  // "slider", "sliderFocus": the pointer
    SliderPlus,  // "plus"
    SliderMinus, // "minus"
};

struct Picture {
    std::string path;  // below the root, "Icons/i_Go_Map.mif"
    QSize size;
    Part part = Part::Plain;
    bool vertical = false;  // a slider part of an upright slider
    int index = 0;          // order of first use: its colour
    bool shared = false;    // sized by a share of a box layout: a later use with a size of its own wins
};

// Compass directions of the direction pictograms, clockwise from north.
const char* const kDirections[] = {"North", "NorthEast", "East", "SouthEast", "South", "SouthWest", "West",
    "NorthWest"};

// A slider's steps from empty to full (CvnHorizontalSlider: maximum 100 in steps of 20).
constexpr int kSliderSteps = 5;

bool Named(const char* property, const char* name)
{
    return property != nullptr && std::strcmp(property, name) == 0;
}

const Row* RowOf(const RowTable& table, const char* object);

// The parts of a compass rose and of a strip compass, by their property.
Part InstrumentPart(Kind kind, const char* p, const char* path)
{
    const bool needle =
        Named(p, "greenNeedle") || Named(p, "yellowNeedle") || Named(p, "redNeedle") || Named(p, "blueNeedle");
    if (kind == Kind::Compass)
        return needle ? Part::RoseNeedle : Named(p, "compassRing") ? Part::RoseRing : Part::Plain;
    if (needle)
        return path != nullptr && std::strstr(path, "RoadCompass_road") != nullptr ? Part::RoadNeedle : Part::StripNeedle;
    if (Named(p, "stripBkgd"))
        return Part::StripBar;
    if (Named(p, "roadBkgd"))
        return Part::StripGround;
    for (const char* cardinal : {"compassN", "compassE", "compassS", "compassW"}) {
        if (Named(p, cardinal))
            return Part::StripCardinal;
    }
    for (const char* badge : {"moonIcon", "sunIcon", "leftArrow", "rightArrow", "headArrow", "destArrow", "destIcon"}) {
        if (Named(p, badge))
            return Part::CompassMark;
    }
    return Part::Plain;
}

Part PartOf(const RowTable& table, const PictureUse& use)
{
    if (use.op != Op::PixmapProperty)
        return Part::Plain;
    const char* p = use.property;
    // The sky view's satellites are small marks placed on the sky, not the view's size.
    if (const Row* row = RowOf(table, use.object); row != nullptr && row->kind == Kind::SatelliteView)
        return Part::CompassMark;
    if (const Row* row = RowOf(table, use.object); row != nullptr && (row->kind == Kind::Compass || row->kind == Kind::StripCompass)) {
        const Part part = InstrumentPart(row->kind, p, use.path);
        if (part != Part::Plain || row->kind == Kind::StripCompass)
            return part;
    }
    if (Named(p, "imageTop"))
        return Part::PopupTop;
    if (Named(p, "imageFill"))
        return Part::PopupFill;
    if (Named(p, "imageBottom"))
        return Part::PopupBottom;
    if (Named(p, "imageBkgndBrush"))
        return Part::PopupBrush;
    for (const char* mark : {"signN", "signE", "signS", "signW", "IconBearing", "IconSun", "IconMoon"}) {
        if (Named(p, mark))
            return Part::CompassMark;
    }
    if (Named(p, "grad"))
        return Part::SliderBar;
    if (Named(p, "filler"))
        return Part::SliderCell;
    if (Named(p, "slider") || Named(p, "sliderFocus"))
        return Part::SliderKnob;
    if (Named(p, "plus"))
        return Part::SliderPlus;
    if (Named(p, "minus"))
        return Part::SliderMinus;
    if (Named(p, "arrowNormal") || Named(p, "arrowPressed"))
        return Part::DropDownArrow;
    if (p != nullptr && (std::strncmp(p, "prevMonth", 9) == 0 || std::strncmp(p, "nextMonth", 9) == 0))
        return Part::MonthButton;
    return Part::Plain;
}

// The size the widget draws the part at, from the widget's own size (w x h).
QSize PartSize(Part part, int w, int h, bool vertical)
{
    // A pop-up's panel is at most the screen's width; its header holds the title row, its
    // footer the buttons' lower edge.
    const int panel = std::min(w, 240);
    // Along and across the slider's run.
    const int along = vertical ? h : w;
    const int across = vertical ? w : h;
    const int button = std::clamp(across, 8, 32);
    const int bar = std::max(kSliderSteps, (along - 2 * button - 8) / kSliderSteps * kSliderSteps);
    const auto oriented = [vertical](int a, int b) { return vertical ? QSize(b, a) : QSize(a, b); };
    switch (part) {
    case Part::Plain: return QSize(w, h);
    case Part::PopupTop: return QSize(panel, 60);
    case Part::PopupFill: return QSize(panel, 8);
    case Part::PopupBottom: return QSize(panel, 40);
    case Part::PopupBrush: return QSize(8, 8);
    case Part::CompassMark: return QSize(kCompassMark, kCompassMark);
    // A rose's needle reaches across most of it; a strip compass's fills what is left below
    // the sun and moon row and the bar.
    case Part::RoseRing: return QSize(std::min(w, h), std::min(w, h));
    case Part::RoseNeedle: return QSize(std::max(8, w / kNeedleWidthShare), std::max(8, h * 3 / 4));
    case Part::StripNeedle:
        return QSize(std::max(8, w / kNeedleWidthShare), std::max(8, h - kCompassMark - kStripBarHeight + kStripNeedleLift));
    case Part::RoadNeedle: return QSize(w * 2 / 3, std::max(8, h - kStripBarHeight + kStripNeedleLift));
    case Part::StripBar: return QSize(w, kStripBarHeight);
    case Part::StripCardinal: return QSize(kStripCardinal, kStripCardinal);
    case Part::StripGround: return QSize(w, std::max(8, h - kStripBarHeight));
    case Part::SliderBar: return oriented(bar, std::max(4, across / 3));
    case Part::SliderCell: return oriented(bar / kSliderSteps, std::max(4, across / 3));
    case Part::SliderKnob: return oriented(std::max(6, button / 2), button);
    case Part::SliderPlus:
    case Part::SliderMinus: return QSize(button, button);
    case Part::MonthButton: return QSize(kMonthButtonWidth, kMonthButtonHeight);
    case Part::DropDownArrow: return QSize(std::max(8, h - 6), std::max(8, h - 6));
    }
    return QSize(w, h);
}

// The row of the object, null for none.
const Row* RowOf(const RowTable& table, const char* object)
{
    for (const Row& row : table.rows) {
        if (row.kind != Kind::Step && row.name != nullptr && object != nullptr && std::strcmp(row.name, object) == 0)
            return &row;
    }
    return nullptr;
}

// The upright slider of a row: its "is_horiz" property off, else taller than wide.
bool Upright(const RowTable& table, const char* object, int w, int h)
{
    if (const Row* row = RowOf(table, object)) {
        for (const Setting& s : row->settings) {
            if (s.op == Op::BoolProperty && Named(s.name, "is_horiz"))
                return s.a == 0;
        }
    }
    return h > w;
}

// A row's maximum size bounds what a layout manager gives it.
QSize Bounded(const RowTable& table, const char* object, QSize size)
{
    if (const Row* row = RowOf(table, object)) {
        for (const Setting& s : row->settings) {
            if (s.op == Op::MaximumSize)
                size = size.boundedTo(QSize(s.a, s.b));
        }
    }
    return size;
}

bool Same(const char* a, const char* b)
{
    return (a == nullptr && b == nullptr) || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0);
}

// A box item without a geometry of its own gets its share of the box along the box's direction
// (the holder's size less the margins and spacings, by the number of items), not the holder's
// whole size.
QSize BoxShare(const RowTable& table, const char* object, QSize holder)
{
    const Row* item = RowOf(table, object);
    if (item == nullptr || item->where.place != Place::BoxItem)
        return holder;
    for (const Setting& s : item->settings) {
        if (s.op == Op::Geometry)
            return holder;
    }
    // The box: the one named, else the one made on the holder.
    const Row* box = nullptr;
    for (const Row& row : table.rows) {
        if (row.kind != Kind::HBoxLayout && row.kind != Kind::VBoxLayout)
            continue;
        if (item->where.layout ? Same(row.name, item->where.layout)
                               : row.where.place == Place::Child && Same(row.where.parent, item->where.parent))
            box = &row;
    }
    if (box == nullptr)
        return holder;
    int items = 0;
    for (const Row& row : table.rows) {
        if (row.kind != Kind::Step && row.where.place == Place::BoxItem && Same(row.where.parent, item->where.parent) &&
            Same(row.where.layout, item->where.layout))
            ++items;
    }
    int spacing = 0;
    QMargins margins;
    for (const Setting& s : box->settings) {
        if (s.op == Op::Spacing)
            spacing = s.a;
        else if (s.op == Op::Margin)
            margins = QMargins(s.a, s.a, s.a, s.a);
        else if (s.op == Op::ContentsMargins)
            margins = QMargins(s.a, s.b, s.c, s.d);
    }
    const QSize inner = holder.shrunkBy(margins);
    const int n = std::max(items, 1);
    if (box->kind == Kind::VBoxLayout)
        return QSize(inner.width(), (inner.height() - spacing * (n - 1)) / n);
    return QSize((inner.width() - spacing * (n - 1)) / n, inner.height());
}

// A box item without a geometry of its own: its size is only a guess at what the box gives it.
bool PlacedByBox(const RowTable& table, const char* object)
{
    const Row* item = RowOf(table, object);
    if (item == nullptr || item->where.place != Place::BoxItem)
        return false;
    for (const Setting& s : item->settings) {
        if (s.op == Op::Geometry)
            return false;
    }
    return true;
}

// The size a base name carries ("bkgd_Dashboard_Field_113x45_h"), else an empty size.
QSize NamedSize(const std::string& path)
{
    static const QRegularExpression sized(QStringLiteral("_(\\d{1,4})x(\\d{1,4})(_|$)"));
    const QRegularExpressionMatch match =
        sized.match(QFileInfo(QString::fromStdString(path)).completeBaseName());
    if (!match.hasMatch())
        return {};
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

// The path below the root of a resource path, empty when it is none the set can hold.
std::string BelowRoot(const char* path)
{
    if (path == nullptr || std::strncmp(path, ":/", 2) != 0)
        return {};
    const std::string rest = path + 2;
    if (rest.empty() || rest.size() > 255)
        return {};
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        const std::string part = rest.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return {};
        start = end + 1;
    }
    for (const char c : rest) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\')
            return {};
    }
    return rest;
}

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

bool Opaque(const Picture& picture)
{
    switch (picture.part) {
    case Part::PopupTop:
    case Part::PopupFill:
    case Part::PopupBottom:
    case Part::MonthButton:
    case Part::StripBar:
    case Part::StripGround: return true;
    case Part::Plain:
        return picture.path.rfind("Bkgd/", 0) == 0 || picture.path.rfind("Buttons/", 0) == 0 ||
               picture.path.rfind("Shell/", 0) == 0;
    default: return false;
    }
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

bool WriteFile(const QString& path, const std::string& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

bool WritePicture(const QString& folder, const Picture& picture)
{
    const QImage image = Draw(picture);
    const uint8_t code = image.format() == QImage::Format_RGB16 ? cvnMifTesting::kRgb16 : cvnMifTesting::kArgb8565;
    const uint32_t width = uint32_t(image.width());
    const uint32_t stride = CMifTestWriter::BytesPerLine(code, width);
    std::string rows;
    for (int y = 0; y < image.height(); ++y)
        rows.append(reinterpret_cast<const char*>(image.constScanLine(y)), stride);
    const std::string bytes = CMifTestWriter::Compressed(code, width, uint32_t(image.height()), rows).Build();
    return WriteFile(folder + QLatin1Char('/') + QString::fromStdString(picture.path), bytes);
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

bool WriteQrc(const QString& qrc, const QString& folder, const std::vector<Picture>& pictures,
    const std::set<std::string>& leftOut, bool keepOnly = false)
{
    std::string text = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    const std::string root = QDir(folder).absolutePath().toStdString();
    for (const Picture& picture : pictures) {
        // The listed paths are left out, or with keepOnly are the set.
        if ((leftOut.count(picture.path) != 0) != keepOnly)
            continue;
        text += "  <file alias=\"" + Escaped(picture.path) + "\">" + Escaped(root + "/" + picture.path) + "</file>\n";
    }
    text += "</qresource>\n</RCC>\n";
    return WriteFile(qrc, text);
}

// Every picture of every layout with a row table, in the order of first use.
// Pictures that no row names but that screens show: in place of a layout's picture (the lock
// knob while armed, the main menu's dashboard pages), at its size; or over the map (the map
// cursors, the field type icons), as icons of the size given.
struct ScreenPicture {
    const char* path;
    const char* sizeOf;
    int side;
};
constexpr int kMapCursor = 21;
constexpr int kFieldTypeIcon = 38;
const ScreenPicture kScreenPictures[] = {
    {":/Buttons/b_screenlock_btn_f.mif", ":/Buttons/b_screenlock_btn.mif", 0},
    {":/Icons/i_DashMenu_Profiles.mif", ":/Icons/i_DashMenu_Compass.mif", 0},
    {":/Icons/i_DashMenu_Barometer.mif", ":/Icons/i_DashMenu_Compass.mif", 0},
    {":/Icons/i_Cursor.mif", nullptr, kMapCursor},
    {":/Icons/i_CursorCross.mif", nullptr, kMapCursor},
    {":/Icons/i_CursorM.mif", nullptr, kMapCursor},
    // The field type list's row icons that no layout names.
    {":/Icons/i_Heading.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_CurrentSpeed.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Location.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Accuracy.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Bearing.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Course.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_DistanceToNext.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_TimeToNext.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_DistanceToEnd.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_TimeToEnd.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_ETA.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_VMG.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_DMG.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_XTE.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Odometer(Cumulative).mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Odometer(Trip-akaDistanceTraveled).mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_MaxSpeed.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_AverageSpeed.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_TimeTraveled.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_averageMovingSpeed.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_movingTime.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_stoptime.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_AverageSpeedOfAscent.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_AverageSpeedOfDescent.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_MaximumSpeedofAscent.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_MaximumSpeedofDescent.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_perimeterCalculation.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_time.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_date.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_SunriseTime.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_SunsetTime.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Timer-timeFromStartGoTo.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Satellite.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_AveragetimetoFind.mif", nullptr, kFieldTypeIcon},
    // The tools menu's and help topics' row icons that no layout names.
    {":/Icons/i_Profiles.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_assignlocation_Geocache.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Blue_Ribbon.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_WaypointProjection.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_FishHunt.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Sun_Moon.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Tides38.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Currents38.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_GeoFencing.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Alarms.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Demo_Mode.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_GettingStarted.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_GlossaryOfTerms.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_GeocacheIcons.mif", nullptr, kFieldTypeIcon},
};

// Pictures whose size the layouts imply but no single row gives: the panel face is the height
// that five of them in the waypoint details' column (181 pixels, spacing 6) and the sort column's
// filter button (minimum 230 x 31) take.
struct FixedSize {
    const char* path;
    int width;
    int height;
};
const FixedSize kFixedSizes[] = {
    {":/Buttons/b_Panel_02.mif", 230, 31},
    {":/Buttons/b_Panel_02_h.mif", 230, 31},
    {":/Buttons/b_Panel_02_f.mif", 230, 31},
};

std::vector<Picture> CollectPictures()
{
    std::vector<Picture> pictures;
    std::map<std::string, std::size_t> known;
    for (const LayoutRecord& record : kLayouts) {
        if (record.table == nullptr)
            continue;
        const RowTable& table = *record.table;
        ForEachPicture(table, record.width, record.height, [&](const PictureUse& use) {
            const std::string path = BelowRoot(use.path);
            if (path.empty()) {
                if (use.path != nullptr && use.path[0] == ':')
                    std::fprintf(stderr, "cvnStandInPictures: %s: %s: not a resource path a set can hold\n",
                        record.baseName, use.path);
                return;
            }
            const bool shared = PlacedByBox(table, use.object);
            const auto seen = known.find(path);
            if (seen != known.end() && !(pictures[seen->second].shared && !shared))
                return;
            Picture picture;
            picture.path = path;
            picture.part = PartOf(table, use);
            picture.vertical = picture.part >= Part::SliderBar && Upright(table, use.object, use.width, use.height);
            QSize size(use.width, use.height);
            if (picture.part == Part::Plain || picture.part == Part::DropDownArrow)
                size = Bounded(table, use.object, BoxShare(table, use.object, size));
            if (size.width() < 1 || size.height() < 1)
                size = QSize(kFallback, kFallback);
            size = PartSize(picture.part, size.width(), size.height(), picture.vertical);
            const QSize named = NamedSize(path);
            if (named.width() >= 1 && named.height() >= 1)
                size = named;
            for (const FixedSize& fixed : kFixedSizes) {
                if (BelowRoot(fixed.path) == path)
                    size = QSize(fixed.width, fixed.height);
            }
            picture.size = size.boundedTo(QSize(kMaxSide, kMaxSide)).expandedTo(QSize(1, 1));
            picture.shared = shared;
            if (seen != known.end()) {
                // The guess gives way; the colour stays that of the first use.
                picture.index = pictures[seen->second].index;
                pictures[seen->second] = picture;
                return;
            }
            picture.index = int(pictures.size()) + 1;
            known[path] = pictures.size();
            pictures.push_back(picture);
        });
    }
    // Pictures that screens show in place of a layout's, at that picture's size.
    for (const ScreenPicture& extra : kScreenPictures) {
        const std::string path = BelowRoot(extra.path);
        if (path.empty() || known.count(path) != 0)
            continue;
        Picture picture;
        if (extra.sizeOf != nullptr) {
            const auto like = known.find(BelowRoot(extra.sizeOf));
            if (like == known.end())
                continue;
            picture = pictures[like->second];
        } else {
            picture.size = QSize(extra.side, extra.side);
        }
        picture.path = path;
        picture.index = int(pictures.size()) + 1;
        known[path] = pictures.size();
        pictures.push_back(picture);
    }
    return pictures;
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
    const QRegularExpression listed(QStringLiteral("^(.+\\.mif):(\\d+)x(\\d+)$"));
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
