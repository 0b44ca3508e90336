#include "DemoPictures.h"

#include "cvnArtwork.h"
#include "cvnPictureSetFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace cvnDemoPictures {

using cvnLayoutPictures::Part;
using cvnLayoutPictures::Picture;

namespace {

// The skin's colours, shared with the shell's pictures.
const cvnArtwork::Palette& P = cvnArtwork::kDay;

enum class State { Normal, Pressed, Focused, Disabled, Selected };

// The face a base name's suffix asks for: "_h" and "_p" pressed, "_f" focused, "_d" and "_off"
// disabled, "_sel" and "_on" selected.
State StateOf(const QString& base)
{
    const QStringList parts = base.split(QLatin1Char('_'));
    for (const QString& p : parts.mid(1)) {
        const QString s = p.toLower();
        if (s == QLatin1String("h") || s == QLatin1String("p"))
            return State::Pressed;
        if (s == QLatin1String("f"))
            return State::Focused;
        if (s == QLatin1String("d") || s == QLatin1String("off"))
            return State::Disabled;
        if (s == QLatin1String("sel") || s == QLatin1String("on"))
            return State::Selected;
    }
    return State::Normal;
}

QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

void Faces(State state, QColor& top, QColor& bottom)
{
    switch (state) {
    case State::Pressed: top = P.pressedTop; bottom = P.pressedBottom; return;
    case State::Focused:
    case State::Selected: top = P.focusTop; bottom = P.focusBottom; return;
    case State::Disabled: top = P.disabledTop; bottom = P.disabledBottom; return;
    case State::Normal: top = P.panelTop; bottom = P.panelBottom; return;
    }
}

// A flat band: gradient, a light line on top and a dark one below.
void Band(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom)
{
    p.fillRect(r, Vertical(r, top, bottom));
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), P.edgeLight);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), P.edgeDark);
}

// A rounded panel with a one-pixel edge on the ground colour.
void RoundedPanel(QPainter& p, const QRect& r, State state, bool onGround = true)
{
    if (onGround)
        p.fillRect(r, P.ground);
    QColor top, bottom;
    Faces(state, top, bottom);
    const qreal radius = std::clamp(std::min(r.width(), r.height()) / 5.0, 1.0, 7.0);
    const QRectF face = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Vertical(face, top, bottom));
    p.setPen(QPen(state == State::Focused || state == State::Selected ? P.focusEdge : P.edgeDark, 1));
    p.drawRoundedRect(face, radius, radius);
    if (state != State::Focused && state != State::Selected && face.height() > 6) {
        p.setPen(QPen(top.lighter(130), 1));
        p.drawLine(QPointF(face.left() + radius, face.top() + 1), QPointF(face.right() - radius, face.top() + 1));
    }
    p.setPen(Qt::NoPen);
}

// ---- Glyphs drawn from one shape each -------------------------------------------------------

// An icon keeps an icon's size in a picture that a large widget shows (a strip compass's sign).
constexpr int kLargestGlyph = 56;

// An arrow pointing up in the square of the given side about the centre, turned clockwise: its
// tip lies at the bearing from the centre.
void Arrow(QPainter& p, QPointF centre, qreal side, qreal degrees, const QColor& colour)
{
    const QPolygonF arrow({{0, -0.48}, {0.3, 0.3}, {0, 0.14}, {-0.3, 0.3}});
    const qreal rim = std::max(1.0, side / 24);
    // The tip with its rim clear of the picture's outermost pixels, whichever way it points: the
    // widget showing the picture cuts it at its edge.
    const qreal room = std::min(centre.x(), centre.y()) - 1 - rim / 2;
    const qreal scale = std::min(side, room / 0.48);
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    // A rim of the other lightness, so that it shows on light rows and dark panels alike.
    p.setPen(QPen(colour.lightness() < 128 ? P.glyph : P.edgeDark, rim));
    p.setBrush(colour);
    p.drawPolygon(t.map(arrow));
    p.setPen(Qt::NoPen);
}

// A compass needle pointing north: the coloured half north, the other light.
void Needle(QPainter& p, const QSizeF& size, const QColor& north)
{
    const qreal w = size.width(), h = size.height();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(north);
    p.drawPolygon(QPolygonF({{w / 2, h * 0.04}, {w * 0.64, h / 2}, {w * 0.36, h / 2}}));
    p.setBrush(P.glyph);
    p.drawPolygon(QPolygonF({{w / 2, h * 0.96}, {w * 0.64, h / 2}, {w * 0.36, h / 2}}));
}

// The letters of the compass rose, as strokes in a unit square.
void CardinalSign(QPainter& p, const QSizeF& size, QChar letter, const QColor& colour)
{
    QPainterPath path;
    switch (letter.unicode()) {
    case 'N': path.moveTo(0.25, 0.85); path.lineTo(0.25, 0.15); path.lineTo(0.75, 0.85); path.lineTo(0.75, 0.15); break;
    case 'E':
        path.moveTo(0.72, 0.15); path.lineTo(0.3, 0.15); path.lineTo(0.3, 0.85); path.lineTo(0.72, 0.85);
        path.moveTo(0.3, 0.5); path.lineTo(0.64, 0.5);
        break;
    case 'S':
        path.moveTo(0.72, 0.22);
        path.cubicTo(0.6, 0.1, 0.28, 0.1, 0.28, 0.32);
        path.cubicTo(0.28, 0.52, 0.72, 0.48, 0.72, 0.68);
        path.cubicTo(0.72, 0.9, 0.38, 0.9, 0.26, 0.78);
        break;
    default:
        path.moveTo(0.15, 0.15); path.lineTo(0.32, 0.85); path.lineTo(0.5, 0.35); path.lineTo(0.68, 0.85);
        path.lineTo(0.85, 0.15);
        break;
    }
    const qreal side = std::min({size.width(), size.height(), qreal(kLargestGlyph)});
    QTransform t;
    t.translate((size.width() - side) / 2, (size.height() - side) / 2);
    t.scale(side, side);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, std::max(1.5, side / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(t.map(path));
    p.setPen(Qt::NoPen);
}

void Star(QPainter& p, QPointF c, qreal r, const QColor& fill, qreal filled)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal a = M_PI / 5 * i - M_PI / 2;
        const qreal radius = i % 2 == 0 ? r : r * 0.45;
        star << QPointF(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(200), 1));
    p.setBrush(P.dim);
    p.drawPolygon(star);
    if (filled > 0) {
        p.save();
        p.setClipRect(QRectF(c.x() - r, c.y() - r, 2 * r * filled, 2 * r));
        p.setBrush(fill);
        p.drawPolygon(star);
        p.restore();
    }
    p.setPen(Qt::NoPen);
}

// Five stars, the rating's share of them filled (half stars too).
void Stars(QPainter& p, const QSizeF& size, qreal rating)
{
    const qreal r = std::min(size.width() / 10, size.height() / 2) * 0.95;
    for (int i = 0; i < 5; ++i)
        Star(p, QPointF(size.width() / 10 * (2 * i + 1), size.height() / 2), r, P.accent,
            std::clamp(rating - i, 0.0, 1.0));
}

void Battery(QPainter& p, const QSizeF& size, int level)
{
    const QRectF body(size.width() * 0.08, size.height() * 0.25, size.width() * 0.78, size.height() * 0.5);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(P.glyph, std::max(1.0, size.height() / 14)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(P.glyph);
    p.drawRect(QRectF(body.right(), size.height() * 0.38, size.width() * 0.08, size.height() * 0.24));
    const QColor fill = level <= 1 ? QColor(230, 60, 40) : QColor(90, 200, 90);
    const qreal inner = body.width() - 4;
    for (int i = 0; i < level; ++i)
        p.fillRect(QRectF(body.left() + 2 + inner / 5 * i, body.top() + 2, inner / 5 - 1, body.height() - 4), fill);
}

void SignalBars(QPainter& p, const QSizeF& size, int level, const QColor& colour)
{
    const qreal w = size.width() / 4.6;
    for (int i = 0; i < 4; ++i) {
        const qreal h = size.height() * (0.25 + 0.22 * i);
        p.fillRect(QRectF(w * 0.3 + i * w * 1.1, size.height() - h - 1, w * 0.8, h), i < level ? colour : P.dim);
    }
}

// A watch face with its hand at the turn's share of a full circle.
void Dial(QPainter& p, const QSizeF& size, qreal turn, const QColor& colour)
{
    const qreal side = std::min(size.width(), size.height());
    const QPointF c(size.width() / 2, size.height() / 2 + side * 0.04);
    const qreal r = side * 0.38;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, std::max(1.5, side / 14)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() - r - side * 0.08));
    const qreal a = turn * 2 * M_PI - M_PI / 2;
    p.setPen(QPen(P.accent, std::max(1.5, side / 14), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, QPointF(c.x() + r * 0.8 * std::cos(a), c.y() + r * 0.8 * std::sin(a)));
    p.setPen(Qt::NoPen);
}

// A turn: a stem up from the bottom bending by the angle (negative left).
void Turn(QPainter& p, const QSizeF& size, qreal degrees)
{
    const qreal side = std::min(size.width(), size.height());
    const QPointF base(size.width() / 2, size.height() / 2 + side * 0.42);
    const QPointF knee(size.width() / 2, size.height() / 2);
    const qreal a = (degrees - 90) * M_PI / 180;
    const QPointF end(knee.x() + side * 0.3 * std::cos(a), knee.y() + side * 0.3 * std::sin(a));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(P.glyph, side / 8, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({base, knee, end}));
    p.setPen(Qt::NoPen);
    Arrow(p, end, side * 0.4, degrees, P.glyph);
}

void Tick(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, std::max(2.0, r.height() / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{r.left() + r.width() * 0.2, r.top() + r.height() * 0.52},
        {r.left() + r.width() * 0.42, r.top() + r.height() * 0.74}, {r.left() + r.width() * 0.8, r.top() + r.height() * 0.28}}));
    p.setPen(Qt::NoPen);
}

// Simple button glyphs: what a button's name says it does.
enum class Glyph { None, Left, Right, Up, Down, Plus, Minus, Play, Pause, Stop, Record, Close, Check, Menu,
    FastForward, Rewind };

void DrawGlyph(QPainter& p, const QRectF& r, Glyph glyph, const QColor& colour)
{
    const qreal s = std::min(r.width(), r.height()) * 0.5;
    const QPointF c = r.center();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const auto triangle = [&](qreal degrees, QPointF at, qreal side) {
        QTransform t;
        t.translate(at.x(), at.y());
        t.rotate(degrees);
        t.scale(side, side);
        p.drawPolygon(t.map(QPolygonF({{0, -0.5}, {0.5, 0.4}, {-0.5, 0.4}})));
    };
    const qreal bar = std::max(2.0, s / 4);
    switch (glyph) {
    case Glyph::None: break;
    case Glyph::Left: triangle(-90, c, s); break;
    case Glyph::Right: triangle(90, c, s); break;
    case Glyph::Up: triangle(0, c, s); break;
    case Glyph::Down: triangle(180, c, s); break;
    case Glyph::Play: triangle(90, c, s); break;
    case Glyph::FastForward: triangle(90, c - QPointF(s / 4, 0), s / 1.5); triangle(90, c + QPointF(s / 4, 0), s / 1.5); break;
    case Glyph::Rewind: triangle(-90, c - QPointF(s / 4, 0), s / 1.5); triangle(-90, c + QPointF(s / 4, 0), s / 1.5); break;
    case Glyph::Plus: p.drawRect(QRectF(c.x() - s / 2, c.y() - bar / 2, s, bar)); [[fallthrough]];
    case Glyph::Minus:
        if (glyph == Glyph::Minus)
            p.drawRect(QRectF(c.x() - s / 2, c.y() - bar / 2, s, bar));
        else
            p.drawRect(QRectF(c.x() - bar / 2, c.y() - s / 2, bar, s));
        break;
    case Glyph::Pause:
        p.drawRect(QRectF(c.x() - s / 2.5, c.y() - s / 2, s / 3.5, s));
        p.drawRect(QRectF(c.x() + s / 2.5 - s / 3.5, c.y() - s / 2, s / 3.5, s));
        break;
    case Glyph::Stop: p.drawRect(QRectF(c.x() - s / 2.5, c.y() - s / 2.5, s / 1.25, s / 1.25)); break;
    case Glyph::Record: p.setBrush(QColor(225, 50, 40)); p.drawEllipse(c, s / 2.2, s / 2.2); break;
    case Glyph::Close:
        p.setPen(QPen(colour, bar, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c - QPointF(s / 2.5, s / 2.5), c + QPointF(s / 2.5, s / 2.5));
        p.drawLine(c + QPointF(-s / 2.5, s / 2.5), c + QPointF(s / 2.5, -s / 2.5));
        break;
    case Glyph::Check: Tick(p, QRectF(c.x() - s / 2, c.y() - s / 2, s, s), colour); break;
    case Glyph::Menu:
        for (int i = -1; i <= 1; ++i)
            p.drawRect(QRectF(c.x() - s / 2, c.y() + i * s / 3 - bar / 3, s, bar / 1.5));
        break;
    }
    p.setPen(Qt::NoPen);
}

Glyph ButtonGlyph(const QString& base)
{
    const QString b = base.toLower();
    const auto has = [&](const char* word) { return b.contains(QLatin1String(word)); };
    // "PageClosed" is a row's face (a page not opened), the ground of its texts: no close key.
    if ((has("close") && !has("pageclosed")) || has("kb_clear"))
        return Glyph::Close;
    if (has("kb_ok") && !has("cancel"))
        return Glyph::Check;
    // "Preview" is no "previous": a preview key's hint is no back arrow.
    if (has("back") || (has("prev") && !has("preview")) || has("moveleft") || has("arrowleft") || has("prevmonth"))
        return has("media_previous") ? Glyph::Rewind : Glyph::Left;
    if (has("next") || has("moveright") || has("arrowright") || has("nextmonth"))
        return Glyph::Right;
    if (has("arrowup") || has("scrollbar_up") || has("adjustup"))
        return Glyph::Up;
    if (has("arrowdown") || has("scrollbar_down") || has("adjustdown"))
        return Glyph::Down;
    if (has("zoom+") || has("pan_in"))
        return Glyph::Plus;
    if (has("zoom-") || has("pan_out"))
        return Glyph::Minus;
    if (has("fastforward"))
        return Glyph::FastForward;
    if (has("rewind"))
        return Glyph::Rewind;
    if (has("pause"))
        return Glyph::Pause;
    if (has("play"))
        return Glyph::Play;
    if (has("_stop"))
        return Glyph::Stop;
    if (has("record") || has("shot"))
        return Glyph::Record;
    // "b_Menu" is the face of labelled buttons (a message box's Yes and No, Save, Next): a glyph
    // on it would run into their texts.
    if (has("keypadtext_menu"))
        return Glyph::Menu;
    return Glyph::None;
}

// ---- Icons from the theme ------------------------------------------------------------------

enum class Tint { Light, Accent, Green, Red, Blue, Yellow, Dim, Own };

QColor ColourOf(Tint tint)
{
    switch (tint) {
    case Tint::Light: return P.glyph;
    case Tint::Accent: return P.accent;
    case Tint::Green: return QColor(110, 205, 95);
    case Tint::Red: return QColor(235, 70, 55);
    case Tint::Blue: return QColor(90, 170, 240);
    case Tint::Yellow: return QColor(250, 215, 70);
    case Tint::Dim: return P.dim;
    case Tint::Own: return {};
    }
    return {};
}

struct IconEntry {
    const char* base;   // without a state suffix ("_h")
    const char* icon;   // the theme's name
    Tint tint;
};

// Each picture the screens name, by its base name, to the theme's icon and its tint.
const IconEntry kIcons[] = {
    // The main menu.
    {"i_MainMenu_Maps", "map-flat", Tint::Green},
    {"i_MainMenu_Address", "go-home", Tint::Blue},
    {"i_MainMenu_Dashboard", "speedometer", Tint::Accent},
    {"i_MainMenu_Geacaches", "package", Tint::Green},
    {"i_MainMenu_Media", "camera-photo", Tint::Own},
    {"i_MainMenu_POI", "mark-location", Tint::Red},
    {"i_MainMenu_Routes", "routeplanning", Tint::Yellow},
    {"i_MainMenu_Settings", "configure", Tint::Light},
    {"i_MainMenu_Start", "media-playback-start", Tint::Green},
    {"i_MainMenu_Stop", "media-playback-stop", Tint::Red},
    {"i_MainMenu_Tracks", "draw-path", Tint::Accent},
    {"i_MainMenu_Waypoints", "flag", Tint::Red},
    // Dashboards and their tool bar.
    {"i_DashMenu_Altimeter", "kt-speed-limits", Tint::Light},
    {"i_DashMenu_Barometer", "weather-clouds", Tint::Own},
    {"i_DashMenu_Compass", "compass", Tint::Light},
    {"i_DashMenu_Dashboard", "speedometer", Tint::Light},
    {"i_DashMenu_DataFieldsOnly", "view-list-details", Tint::Light},
    {"i_DashMenu_Profiles", "im-user", Tint::Light},
    {"i_DashMenu_RoadCompass", "compass", Tint::Accent},
    {"i_DashMenu_Satellite", "gps", Tint::Light},
    {"i_DashMenu_StripCompass", "compass", Tint::Blue},
    {"i_ToolBar_Altimeter", "kt-speed-limits", Tint::Light},
    {"i_ToolBar_Barometer", "weather-clouds", Tint::Light},
    {"i_ToolBar_Compass", "compass", Tint::Light},
    {"i_ToolBar_Dashboard", "speedometer", Tint::Light},
    {"i_ToolBar_DataFieldsOnly", "view-list-details", Tint::Light},
    {"i_ToolBar_Go", "go-next", Tint::Light},
    {"i_ToolBar_Menu", "application-menu", Tint::Light},
    {"i_ToolBar_POI", "mark-location", Tint::Light},
    {"i_ToolBar_PreviewRouteOnMap", "view-preview", Tint::Light},
    {"i_ToolBar_RoadCompass", "compass", Tint::Light},
    {"i_ToolBar_Satellite", "gps", Tint::Light},
    {"i_ToolBar_Settings", "configure", Tint::Light},
    {"i_ToolBar_StripCompass", "compass", Tint::Light},
    {"i_ToolBar_camera", "camera-photo", Tint::Light},
    {"i_toolBar_ZoomIn", "zoom-in", Tint::Light},
    {"i_toolBar_ZoomOut", "zoom-out", Tint::Light},
    {"i_toolbar_PanningMode", "transform-move", Tint::Light},
    {"i_toolbar_RangeSelectionMode", "select-rectangular", Tint::Light},
    {"i_backlight_toolbar", "brightness-high", Tint::Light},
    {"i_tracking_toolbar", "crosshairs", Tint::Light},
    {"i_Map_Back", "go-previous", Tint::Light},
    {"i_Map_Dashboard", "speedometer", Tint::Light},
    {"i_Map_Main", "go-home", Tint::Light},
    {"i_Map_Menu", "application-menu", Tint::Light},
    {"i_Map_OneTouch", "bookmark-new", Tint::Light},
    // Tools and settings.
    {"i_Alarms", "chronometer", Tint::Light},
    {"i_AreaCalculation", "measure", Tint::Light},
    {"i_PanelBtn_AreaCalculation", "measure", Tint::Light},
    {"i_perimeterCalculation", "measure", Tint::Light},
    {"i_AudioTest", "audio-volume-high", Tint::Light},
    {"i_Brightness", "brightness-high", Tint::Light},
    {"i_BrightnessVolume", "brightness-high", Tint::Light},
    {"i_Calibrate Barometer Altimeter", "kt-speed-limits", Tint::Light},
    {"i_Compass", "compass", Tint::Light},
    {"i_Connectivity", "network-wireless", Tint::Light},
    {"i_Date & Time", "view-calendar", Tint::Light},
    {"i_Demo_Mode", "media-playback-start", Tint::Light},
    {"i_Device", "smartphone", Tint::Light},
    {"i_Diagnostics", "tools-report-bug", Tint::Light},
    {"i_Elevation", "kt-speed-limits", Tint::Light},
    {"i_PaneBtn_Elevation", "kt-speed-limits", Tint::Light},
    {"i_FishHunt", "games-config-custom", Tint::Light},
    {"i_GPS", "gps", Tint::Green},
    {"i_GPS_off", "gps", Tint::Red},
    {"i_GeoFencing", "mark-location", Tint::Light},
    {"i_GettingStarted", "help-about", Tint::Light},
    {"i_GlossaryOfTerms", "help-contents", Tint::Light},
    {"i_GeocacheIcons", "package", Tint::Light},
    {"i_Tutorial", "help-contents", Tint::Light},
    {"i_Import", "document-import", Tint::Light},
    {"i_Joystick", "input-gaming", Tint::Own},
    {"i_Keypad", "input-keyboard", Tint::Own},
    {"i_KeypadTest", "input-keyboard", Tint::Own},
    {"i_Language", "globe", Tint::Light},
    {"i_Maps", "map-flat", Tint::Light},
    {"i_MenuIcon_Maps", "map-flat", Tint::Light},
    {"i_Memory", "media-flash", Tint::Light},
    {"i_Navigation", "compass", Tint::Light},
    {"i_Navionics", "map-flat", Tint::Blue},
    {"i_Night Mode", "weather-clear-night", Tint::Own},
    {"i_OwnerInformation", "user-identity", Tint::Light},
    {"i_Power", "system-shutdown", Tint::Light},
    {"i_off", "system-shutdown", Tint::Light},
    {"i_sleep", "system-suspend", Tint::Light},
    {"i_ActiveSuspend", "system-suspend", Tint::Light},
    {"i_ProductInfo", "help-about", Tint::Light},
    {"i_Profiles", "im-user", Tint::Light},
    {"i_Route Options", "configure", Tint::Light},
    {"i_Route", "routeplanning", Tint::Light},
    {"i_Routes", "routeplanning", Tint::Light},
    {"i_PanelBtn_Route_Points", "routeplanning", Tint::Light},
    {"i_SD Card_small", "media-flash-sd-mmc", Tint::Own},
    {"i_SD_Card", "media-flash-sd-mmc", Tint::Own},
    {"i_Satellite", "gps", Tint::Light},
    {"i_ScreenCapture", "camera-photo", Tint::Light},
    {"i_Sensors", "kt-speed-limits", Tint::Light},
    {"i_SimulationMode", "media-playback-start", Tint::Accent},
    {"i_Sun", "weather-clear", Tint::Own},
    {"i_Moon", "weather-clear-night", Tint::Own},
    {"i_Sun_Moon", "weather-few-clouds", Tint::Own},
    {"i_SunriseTime", "weather-clear", Tint::Own},
    {"i_SunsetTime", "weather-clear-night", Tint::Own},
    {"i_Tides38", "weather-showers", Tint::Blue},
    {"i_Currents38", "weather-showers", Tint::Blue},
    {"i_Tide_Rising", "go-up", Tint::Blue},
    {"i_Tide_Falling", "go-down", Tint::Blue},
    {"i_Tracks", "draw-path", Tint::Light},
    {"i_track_icon", "draw-path", Tint::Accent},
    {"i_TripSummary", "view-statistics", Tint::Light},
    {"i_MenuIcon_ViewSummary", "view-statistics", Tint::Light},
    {"i_Units", "measure", Tint::Light},
    {"i_Volume", "audio-volume-high", Tint::Light},
    {"i_WayPoints", "flag", Tint::Light},
    {"i_WaypointProjection", "mark-location", Tint::Light},
    {"i_WP_Coordinates", "crosshairs", Tint::Light},
    {"i_WP_CurrentLocation", "find-location", Tint::Light},
    {"i_WP_PointOnMap", "mark-location", Tint::Light},
    {"i_WP_Projection", "mark-location", Tint::Light},
    {"i_Blue_Ribbon", "games-highscores", Tint::Blue},
    {"iFavofiteRibbon", "emblem-favorite", Tint::Accent},
    {"i_Favorite", "emblem-favorite", Tint::Accent},
    {"i_Save", "document-save", Tint::Light},
    {"i_MenuIcon_Save", "document-save", Tint::Light},
    {"i_MenuIcon_AddAlarm", "chronometer", Tint::Light},
    {"i_MenuIcon_EnableSBAS", "gps", Tint::Light},
    {"i_MenuIcon_PostaFieldNote", "document-edit", Tint::Light},
    {"i_PaneBtn_FieldNote", "document-edit", Tint::Light},
    {"i_MenuIcon_Start_Trip2", "media-playback-start", Tint::Light},
    {"i_MenuIcon_VoiceMemo", "media-record", Tint::Light},
    {"i_MenuIcon_setting", "configure", Tint::Light},
    {"i_settings", "configure", Tint::Light},
    {"i_PopUpInfo", "dialog-information", Tint::Own},
    {"i_PopUpQuestion", "dialog-question", Tint::Own},
    {"i_poiicon", "mark-location", Tint::Red},
    {"i_Pin", "mark-location", Tint::Red},
    {"i_DestinationIcon", "flag-green", Tint::Own},
    {"i_PaneBtn_DestinationIcon", "flag-green", Tint::Own},
    {"i_DashboardTarget", "crosshairs", Tint::Accent},
    {"i_Vehicle", "go-up", Tint::Accent},
    {"i_PaneBtn_Pedestrian", "im-user", Tint::Light},
    {"i_Location", "find-location", Tint::Light},
    {"i_PaneBtn_Location", "find-location", Tint::Light},
    {"i_Cursor", "crosshairs", Tint::Accent},
    {"i_CursorCross", "crosshairs", Tint::Light},
    {"i_CursorM", "crosshairs", Tint::Red},
    {"i_face_smile", "face-smile", Tint::Own},
    // Its own colours: one tint fills the face's rounded ground and features alike, a plain
    // square where the dashboard shows a picture.
    {"i_frog", "face-smile", Tint::Own},
    {"i_assignlocation_Geocache", "package", Tint::Light},
    {"i_assigntype_Function", "configure", Tint::Light},
    {"i_function_MarkWaypoint", "flag", Tint::Light},
    {"i_function_VoiceRecorder", "media-record", Tint::Light},
    {"i_function_stillCamera", "camera-photo", Tint::Light},
    {"i_attributes", "tag", Tint::Light},
    {"i_media_delete", "edit-delete", Tint::Light},
    {"i_media_info", "dialog-information", Tint::Light},
    {"i_media_voice", "audio-x-generic", Tint::Own},
    {"i_MediaAttached", "mail-attachment", Tint::Light},
    {"i_PictureAttached", "image-x-generic", Tint::Own},
    {"i_PaneBtn_Pictures", "folder-pictures", Tint::Own},
    {"i_PaneBtn_Music", "audio-x-generic", Tint::Own},
    {"i_PaneBtn_Video", "video-x-generic", Tint::Own},
    {"i_PaneBtn_Options", "application-menu", Tint::Light},
    {"i_PaneBtn_Desciption", "document-preview", Tint::Light},
    {"i_PaneBtn_Hint", "help-hint", Tint::Accent},
    {"i_PaneBtn_RecentLogs", "view-history", Tint::Light},
    {"i_PaneBtn_PublishListing", "document-share", Tint::Light},
    {"i_PaneBtn_OwnerMaintenance", "tools-wizard", Tint::Light},
    // Geocaches: their state.
    {"i_Found", "dialog-ok-apply", Tint::Green},
    {"i_MenuIcon_Found", "dialog-ok-apply", Tint::Green},
    {"i_PaneBtn_FoundIt", "dialog-ok-apply", Tint::Green},
    {"i_NotFound", "dialog-cancel", Tint::Red},
    {"i_MenuIcon_NotFound", "dialog-cancel", Tint::Red},
    {"i_PaneBtn_DidntFoundIt", "dialog-cancel", Tint::Red},
    {"i_NeedsMaintenance", "tools-wizard", Tint::Yellow},
    {"i_MenuIcon_NeedsMaintenance", "tools-wizard", Tint::Yellow},
    {"i_PaneBtn_NeedsMaintenance", "tools-wizard", Tint::Yellow},
    {"i_NotAttempted", "view-refresh", Tint::Light},
    {"i_PaneBtn_NotAttempted", "view-refresh", Tint::Light},
    {"i_HasTrackables", "tag", Tint::Accent},
    {"i_HasWaypoints", "flag", Tint::Accent},
    {"i_MenuIcon_Checkmark", "dialog-ok-apply", Tint::Light},
    {"i_Checkmark", "dialog-ok-apply", Tint::Green},
    // Data fields.
    {"i_Accuracy", "crosshairs", Tint::Light},
    {"i_AverageSpeed", "speedometer", Tint::Light},
    {"i_averageMovingSpeed", "speedometer", Tint::Light},
    {"i_CurrentSpeed", "speedometer", Tint::Light},
    {"i_MaxSpeed", "speedometer", Tint::Accent},
    {"i_AverageSpeedOfAscent", "go-up", Tint::Light},
    {"i_MaximumSpeedofAscent", "go-up", Tint::Accent},
    {"i_AverageSpeedOfDescent", "go-down", Tint::Light},
    {"i_MaximumSpeedofDescent", "go-down", Tint::Accent},
    {"i_AveragetimetoFind", "chronometer", Tint::Light},
    {"i_Bearing", "compass", Tint::Light},
    {"i_Course", "compass", Tint::Light},
    {"i_Heading", "compass", Tint::Light},
    {"i_DMG", "measure", Tint::Light},
    {"i_DistanceToEnd", "measure", Tint::Light},
    {"i_DistanceToNext", "measure", Tint::Light},
    {"i_Odometer(Cumulative)", "measure", Tint::Light},
    {"i_Odometer(Trip-akaDistanceTraveled)", "measure", Tint::Light},
    {"i_XTE", "measure", Tint::Light},
    {"i_VMG", "speedometer", Tint::Light},
    {"i_ETA", "clock", Tint::Light},
    {"i_TimeToEnd", "clock", Tint::Light},
    {"i_TimeToNext", "clock", Tint::Light},
    {"i_TimeTraveled", "clock", Tint::Light},
    {"i_Timer-timeFromStartGoTo", "chronometer", Tint::Light},
    {"i_movingTime", "clock", Tint::Light},
    {"i_stoptime", "clock", Tint::Light},
    {"i_time", "clock", Tint::Light},
    {"i_date", "view-calendar", Tint::Light},
    {"i_Go", "go-next", Tint::Green},
    {"i_Go_List", "view-list-details", Tint::Light},
    {"i_Go_Map", "map-flat", Tint::Light},
    {"i_Pin_Arrow", "go-down", Tint::Red},
    {"i_RoadCompass_road", "draw-path", Tint::Light},
    {"i_ScaleBracket", "measure", Tint::Light},
    {"i_StripCcompass_Object", "mark-location", Tint::Accent},
    {"i_StripCompassEast", "go-next", Tint::Light},
    {"i_StripcompassWest", "go-previous", Tint::Light},
    // The option menus.
    {"i_MenuIcon_ActiveSuspend", "system-suspend", Tint::Light},
    {"i_MenuIcon_AddRoute", "routeplanning", Tint::Light},
    {"i_MenuIcon_AddWaypoint", "flag", Tint::Light},
    {"i_MenuIcon_AlarmClockOFF", "chronometer", Tint::Dim},
    {"i_MenuIcon_AlarmClockON", "chronometer", Tint::Accent},
    {"i_MenuIcon_Altimeter", "kt-speed-limits", Tint::Light},
    {"i_MenuIcon_ApplyToAllProfiles", "im-user", Tint::Light},
    {"i_MenuIcon_AreaCalculation", "measure", Tint::Light},
    {"i_MenuIcon_AttachToGeocache", "package", Tint::Light},
    {"i_MenuIcon_AttachToRoute", "routeplanning", Tint::Light},
    {"i_MenuIcon_AttachToTrack", "draw-path", Tint::Light},
    {"i_MenuIcon_AttachToWaypoint", "flag", Tint::Light},
    {"i_MenuIcon_Backlight", "brightness-high", Tint::Light},
    {"i_MenuIcon_Calibrate_Barometer_Altimeter", "kt-speed-limits", Tint::Light},
    {"i_MenuIcon_Cancel", "dialog-cancel", Tint::Red},
    {"i_MenuIcon_CancelRoute", "dialog-cancel", Tint::Red},
    {"i_MenuIcon_Compass", "compass", Tint::Light},
    {"i_MenuIcon_CreateGeocache", "package", Tint::Green},
    {"i_MenuIcon_CurrentLocation", "find-location", Tint::Light},
    {"i_MenuIcon_Delete", "edit-delete", Tint::Light},
    {"i_MenuIcon_DeleteAll", "edit-clear-all", Tint::Light},
    {"i_MenuIcon_DeletePicture", "edit-delete", Tint::Light},
    {"i_MenuIcon_Desciption", "document-preview", Tint::Light},
    {"i_MenuIcon_DisableSBAS", "gps", Tint::Red},
    {"i_MenuIcon_Edit Na Fields", "document-edit", Tint::Light},
    {"i_MenuIcon_Edit", "document-edit", Tint::Light},
    {"i_MenuIcon_EditOfFields", "view-list-details", Tint::Light},
    {"i_MenuIcon_Favorites", "emblem-favorite", Tint::Accent},
    {"i_MenuIcon_Favorites_Checked", "emblem-favorite", Tint::Yellow},
    {"i_MenuIcon_Geocache", "package", Tint::Light},
    {"i_MenuIcon_Go", "go-next", Tint::Green},
    {"i_MenuIcon_Hide", "view-hidden", Tint::Light},
    {"i_MenuIcon_Hints", "help-hint", Tint::Accent},
    {"i_MenuIcon_LockKeypad", "object-locked", Tint::Light},
    {"i_MenuIcon_Multi_Media", "camera-photo", Tint::Light},
    {"i_MenuIcon_Next", "go-next", Tint::Light},
    {"i_MenuIcon_OFF", "system-shutdown", Tint::Light},
    {"i_MenuIcon_POI", "mark-location", Tint::Red},
    {"i_MenuIcon_PauseTrip", "media-playback-pause", Tint::Light},
    {"i_MenuIcon_PlaySlideShow", "media-playback-start", Tint::Light},
    {"i_MenuIcon_Prev", "go-previous", Tint::Light},
    {"i_MenuIcon_PreviewOnMap", "view-preview", Tint::Light},
    {"i_MenuIcon_PreviewRoute", "view-preview", Tint::Light},
    {"i_MenuIcon_RecentLogs", "view-history", Tint::Light},
    {"i_MenuIcon_Reset All", "view-refresh", Tint::Light},
    {"i_MenuIcon_Reset-TripOdometer", "view-refresh", Tint::Light},
    {"i_MenuIcon_ResetLifeTimeCount", "view-refresh", Tint::Light},
    {"i_MenuIcon_ResetOdometer", "view-refresh", Tint::Light},
    {"i_MenuIcon_ResumeTrip", "media-playback-start", Tint::Green},
    {"i_MenuIcon_Route_Options", "configure", Tint::Light},
    {"i_MenuIcon_SaveAsBackground", "preferences-desktop-wallpaper", Tint::Light},
    {"i_MenuIcon_SearchByName", "edit-find", Tint::Light},
    {"i_MenuIcon_SetAccuratePosition", "crosshairs", Tint::Light},
    {"i_MenuIcon_Show", "view-visible", Tint::Light},
    {"i_MenuIcon_Sort&Search", "view-sort-ascending", Tint::Light},
    {"i_MenuIcon_SortbyDistance", "view-sort-ascending", Tint::Light},
    {"i_MenuIcon_SortbyName", "view-sort-ascending", Tint::Light},
    {"i_MenuIcon_Stop&Save_Trip2", "document-save", Tint::Red},
    {"i_MenuIcon_TurnList", "format-list-unordered", Tint::Light},
    {"i_MenuIcon_View-Dashboard", "speedometer", Tint::Light},
    {"i_MenuIcon_ViewDetails", "view-list-details", Tint::Light},
    {"i_MenuIcon_ViewNearbyCaches", "package", Tint::Light},
    {"i_MenuIcon_ViewOnMap", "map-flat", Tint::Light},
    {"i_MenuIcon_ViewWaypoints", "flag", Tint::Light},
    {"i_MenuIcon_View_media_photo", "image-x-generic", Tint::Light},
    {"i_MenuIcon_View_media_video", "video-x-generic", Tint::Light},
    {"i_MenuItem_Export", "document-export", Tint::Light},
    {"i_MenuItem_GeocacheSummary", "view-statistics", Tint::Light},
    {"i_MenuItem_Import", "document-import", Tint::Light},
    {"i_MenuItem_TakePicture", "camera-photo", Tint::Light},
    // The map preview's pane switches.
    {"i_Map_Altimeter", "kt-speed-limits", Tint::Light},
    {"i_Map_Barometer", "weather-clouds", Tint::Light},
    {"i_Map_Compass", "compass", Tint::Light},
    {"i_Map_DataFieldsOnly", "view-list-details", Tint::Light},
    {"i_Map_Profiles", "im-user", Tint::Light},
    {"i_Map_RoadCompass", "compass", Tint::Light},
    {"i_Map_Satellite", "gps", Tint::Light},
    {"i_Map_StripCompass", "compass", Tint::Light},
    // The field notes' faces, in their own colours.
    {"i_face_angry", "face-angry", Tint::Own},
    {"i_face_approve", "dialog-ok-apply", Tint::Own},
    {"i_face_big smile", "face-laughing", Tint::Own},
    {"i_face_black eye", "face-sick", Tint::Own},
    {"i_face_blush", "face-embarrassed", Tint::Own},
    {"i_face_clown", "face-clown", Tint::Own},
    {"i_face_cool", "face-cool", Tint::Own},
    {"i_face_dead", "face-sick", Tint::Own},
    {"i_face_disapprove", "dialog-cancel", Tint::Own},
    {"i_face_eightball", "face-uncertain", Tint::Own},
    {"i_face_evil", "face-devilish", Tint::Own},
    {"i_face_frown", "face-sad", Tint::Own},
    {"i_face_kisses", "face-kiss", Tint::Own},
    {"i_face_question", "face-uncertain", Tint::Own},
    {"i_face_shocked", "face-surprise", Tint::Own},
    {"i_face_shy", "face-quiet", Tint::Own},
    {"i_face_tongue", "face-raspberry", Tint::Own},
    {"i_face_wink", "face-wink", Tint::Own},
    // One-touch functions and locations.
    {"i_function_ManOverboard", "emblem-important", Tint::Red},
    {"i_function_NavigationFields", "view-list-details", Tint::Light},
    {"i_function_RoadCompass", "compass", Tint::Light},
    {"i_function_StripCompass", "compass", Tint::Light},
    {"i_function_VideoCamera", "camera-video", Tint::Light},
    {"i_function_ZoomIn", "zoom-in", Tint::Light},
    {"i_function_ZoomOut", "zoom-out", Tint::Light},
    {"i_function_altimeter", "kt-speed-limits", Tint::Light},
    {"i_function_barometer", "weather-clouds", Tint::Light},
    {"i_function_compass", "compass", Tint::Light},
    {"i_function_dashboard", "speedometer", Tint::Light},
    {"i_assignlocation_Address", "user-home", Tint::Light},
    {"i_assignlocation_Previous", "view-history", Tint::Light},
    {"i_assignlocation_Waypoints", "flag", Tint::Light},
    {"i_assigntype_Location", "mark-location", Tint::Light},
    {"i_assigntype_Search", "edit-find", Tint::Light},
    {"i_media_ViewVideo", "video-x-generic", Tint::Light},
    {"i_media_photos", "folder-pictures", Tint::Light},
    // Message boxes, profiles, settings, files, places, trip summary, awards and the address book.
    {"i_PopUpWarning", "dialog-warning", Tint::Own},
    {"i_AlarmClock", "chronometer", Tint::Accent},
    {"i_Bookmarked", "bookmarks", Tint::Accent},
    {"i_AveragetimetoFind25x21", "chronometer", Tint::Light},
    {"i_Hike", "im-user", Tint::Light},
    {"i_Geocaching", "package", Tint::Light},
    {"i_wp_boat ramp", "anchor", Tint::Light},
    {"i_Pedestrian", "im-user", Tint::Light},
    {"i_Bike", "speedometer", Tint::Light},
    {"i_Custom Profile", "preferences-system", Tint::Light},
    {"i_Assign Button Function", "configure", Tint::Light},
    {"i_Background", "preferences-desktop-wallpaper", Tint::Light},
    {"i_Folder", "folder", Tint::Own},
    {"i_File", "text-x-generic", Tint::Own},
    {"i_SearchByName", "edit-find", Tint::Light},
    {"i_travelagent", "globe", Tint::Light},
    {"i_AAA", "help-about", Tint::Light},
    {"i_DistanceTravelled", "measure", Tint::Light},
    {"i_TotalDescent", "go-down", Tint::Light},
    {"i_TotalAscent", "go-up", Tint::Light},
    {"i_TotalDescent_TotalAscent", "office-chart-line", Tint::Light},
    {"i_LifeTimeFound", "games-highscores", Tint::Accent},
    {"i_WP_Home", "user-home", Tint::Light},
    {"i_awardWaypoint_Dinosaurs1", "games-highscores", Tint::Green},
    {"i_awardWaypoint_sport", "games-highscores", Tint::Blue},
    {"i_awardWaypoint_Insects1", "tools-report-bug", Tint::Yellow},
    {"i_awardWaypoint_Tree", "games-highscores", Tint::Green},
    {"i_brightness_gray", "brightness-high", Tint::Dim},
    {"i_Mute", "audio-volume-muted", Tint::Light},
};

const IconEntry* EntryOf(const QString& base)
{
    for (const IconEntry& entry : kIcons) {
        if (base == QLatin1String(entry.base))
            return &entry;
    }
    return nullptr;
}

// The picture's base name without a state suffix: a pressed face shows the same icon.
QString Unstated(const QString& base)
{
    static const QRegularExpression suffix(QStringLiteral("_(h|f|p|d)$"));
    QString b = base;
    return b.remove(suffix);
}

// Icons of the map's and dashboards' tool bars, which stand on dark bars.
bool OnBar(const QString& base)
{
    return base.startsWith(QLatin1String("i_ToolBar_"), Qt::CaseInsensitive) ||
           base.startsWith(QLatin1String("i_Map_")) || base.startsWith(QLatin1String("i_MainMenu_")) ||
           base.endsWith(QLatin1String("_toolbar"));
}

// The theme's icon at the size, on a transparent ground, tinted (its alpha kept) unless its
// own colours stay.
bool ThemeIcon(QPainter& p, const QSize& size, const IconTheme& theme, const char* name, const QColor& tint)
{
    const QString file = theme.File(QLatin1String(name));
    if (file.isEmpty())
        return false;
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return false;
    const int side = std::min({size.width(), size.height(), kLargestGlyph});
    const int inner = std::max(1, side - std::max(2, side / 8));
    QImage icon(inner, inner, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    {
        QPainter ip(&icon);
        ip.setRenderHint(QPainter::Antialiasing);
        renderer.render(&ip, QRectF(0, 0, inner, inner));
        if (tint.isValid()) {
            ip.setCompositionMode(QPainter::CompositionMode_SourceIn);
            ip.fillRect(icon.rect(), tint);
        }
    }
    const QPoint at((size.width() - inner) / 2, (size.height() - inner) / 2);
    if (tint == P.ink) {
        // A dark icon gets a light rim, so that it shows on a dark title bar as on a light row.
        QImage rim = icon;
        {
            QPainter rp(&rim);
            rp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            rp.fillRect(rim.rect(), P.glyph);
        }
        for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
            p.drawImage(at + d, rim);
    }
    p.drawImage(at, icon);
    return true;
}

// ---- The families ------------------------------------------------------------------------

const char* const kEight[] = {"North", "NorthEast", "East", "SouthEast", "South", "SouthWest", "West", "NorthWest"};
const char* const kSixteen[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE", "S", "SSW", "SW", "WSW", "W",
    "WNW", "NW", "NNW"};

QColor NamedColour(const QString& base)
{
    const QString b = base.toLower();
    if (b.contains(QLatin1String("red")))
        return ColourOf(Tint::Red);
    if (b.contains(QLatin1String("green")))
        return ColourOf(Tint::Green);
    if (b.contains(QLatin1String("blue")))
        return ColourOf(Tint::Blue);
    if (b.contains(QLatin1String("yellow")))
        return ColourOf(Tint::Yellow);
    if (b.contains(QLatin1String("white")))
        return QColor(245, 245, 245);
    if (b.contains(QLatin1String("black")))
        return QColor(30, 30, 30);
    return P.glyph;
}

// A picture of a family the writer draws itself; false when the name is none of them.
bool DrawFamily(QPainter& p, const QString& base, const QSize& size)
{
    const QSizeF s(size);
    const QPointF centre(s.width() / 2, s.height() / 2);
    const qreal side = std::min(s.width(), s.height());
    QRegularExpressionMatch m;
    const auto match = [&](const char* pattern) {
        m = QRegularExpression(QLatin1String(pattern)).match(base);
        return m.hasMatch();
    };
    if (const std::optional<double> bearing = BearingOf(base)) {
        Arrow(p, centre, side * 0.96, *bearing, base.startsWith(QLatin1String("i_Current_")) ? ColourOf(Tint::Blue) : P.ink);
        return true;
    }
    if (match("^i_Man_(\\d\\d)$")) {
        Turn(p, s, std::clamp(-90.0 + 10.0 * m.captured(1).toInt(), -180.0, 180.0));
        return true;
    }
    if (match("^i_Battery_(\\d\\d)$")) {
        Battery(p, s, std::clamp(m.captured(1).toInt(), 0, 5));
        return true;
    }
    if (match("^i_SignalStrength_(W_)?(\\d)$")) {
        SignalBars(p, s, std::clamp(m.captured(2).toInt(), 0, 4), m.captured(1).isEmpty() ? ColourOf(Tint::Green) : P.glyph);
        return true;
    }
    if (match("^i_stars_big_(\\d\\d)$")) {
        Stars(p, s, m.captured(1).toInt() / 10.0);
        return true;
    }
    if (match("^i_Rating_(Half|\\d(?:_5)?)StarRating$")) {
        const QString r = m.captured(1);
        Stars(p, s, r == QLatin1String("Half") ? 0.5 : r.left(1).toInt() + (r.size() > 1 ? 0.5 : 0.0));
        return true;
    }
    if (match("^i_ETAanimation(\\d)$")) {
        Dial(p, s, (m.captured(1).toInt() - 1) / 8.0, P.glyph);
        return true;
    }
    if (match("^i_SplashStopwatch(\\d\\d)$")) {
        Dial(p, s, (m.captured(1).toInt() - 1) / 16.0, P.glyph);
        return true;
    }
    if (match("^i_radarPing(\\d?)$")) {
        const int rings = m.captured(1).isEmpty() ? 1 : m.captured(1).toInt();
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i <= rings; ++i) {
            p.setPen(QPen(ColourOf(Tint::Green), std::max(1.0, side / 20)));
            p.drawEllipse(centre, side * 0.09 * i, side * 0.09 * i);
        }
        p.setPen(Qt::NoPen);
        return true;
    }
    if (match("^i_Satellite_(Green|Red|White|Yellow)$")) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(P.edgeDark, 1));
        p.setBrush(NamedColour(base));
        p.drawEllipse(centre, side * 0.4, side * 0.4);
        p.setPen(Qt::NoPen);
        return true;
    }
    if (match("^i_(Dashboard_)?Compass_Arrow_\\w+$") || match("^i_compass_toolbar_\\w+$") || base == QLatin1String("i_Compass_red") ||
        base == QLatin1String("i_RoadCompass_arrow")) {
        Needle(p, s, base == QLatin1String("i_RoadCompass_arrow") ? P.accent : NamedColour(base));
        return true;
    }
    if (match("^i_Compass_([NESW])$")) {
        CardinalSign(p, s, m.captured(1).at(0), P.glyph);
        return true;
    }
    if (match("^i_Compass_(Black|White)Cardinal(Small)?$")) {
        // The rose's four-pointed star.
        const QColor c = NamedColour(base);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c.lightness() < 128 ? P.glyph : P.edgeDark, 1));
        p.setBrush(c);
        QPolygonF star;
        for (int i = 0; i < 8; ++i) {
            const qreal a = M_PI / 4 * i - M_PI / 2;
            const qreal r = (i % 2 == 0 ? 0.48 : 0.14) * side;
            star << centre + QPointF(r * std::cos(a), r * std::sin(a));
        }
        p.drawPolygon(star);
        p.setPen(Qt::NoPen);
        return true;
    }
    if (match("^i_(Checkbox|RadioButton)(_sel)?$")) {
        const QRectF box = QRectF(centre.x() - side * 0.4, centre.y() - side * 0.4, side * 0.8, side * 0.8);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(P.glyph, std::max(1.0, side / 14)));
        p.setBrush(P.panelBottom);
        const bool radio = m.captured(1) == QLatin1String("RadioButton");
        if (radio)
            p.drawEllipse(box);
        else
            p.drawRoundedRect(box, 2, 2);
        p.setPen(Qt::NoPen);
        if (!m.captured(2).isEmpty()) {
            if (radio) {
                p.setBrush(P.accent);
                p.drawEllipse(centre, side * 0.2, side * 0.2);
            } else {
                Tick(p, box, P.accent);
            }
        }
        return true;
    }
    if (match("^i_(Plus|Minus)(_L)?$")) {
        DrawGlyph(p, QRectF(QPointF(0, 0), s), m.captured(1) == QLatin1String("Plus") ? Glyph::Plus : Glyph::Minus, P.glyph);
        return true;
    }
    if (match("^i_DropDown_Arrow(_h)?$")) {
        DrawGlyph(p, QRectF(QPointF(0, 0), s), Glyph::Down, m.captured(1).isEmpty() ? P.glyph : P.accent);
        return true;
    }
    if (match("^i_Size_(Micro|Small|Regular|Large|Other|Not_Chosen)(_big)?$")) {
        // A cache's size: a box growing with it; "other" and "not chosen" an outline.
        const QString kind = m.captured(1);
        const qreal share = kind == QLatin1String("Micro") ? 0.3 : kind == QLatin1String("Small") ? 0.45
            : kind == QLatin1String("Regular") ? 0.62 : 0.8;
        const QRectF box(centre.x() - side * share / 2, s.height() * 0.9 - side * share, side * share, side * share);
        p.setRenderHint(QPainter::Antialiasing);
        const bool outline = kind == QLatin1String("Other") || kind == QLatin1String("Not_Chosen");
        p.setPen(QPen(outline ? P.glyph : P.edgeDark, 1, kind == QLatin1String("Not_Chosen") ? Qt::DashLine : Qt::SolidLine));
        p.setBrush(outline ? QBrush(Qt::NoBrush) : QBrush(QColor(160, 120, 70)));
        p.drawRect(box);
        p.setPen(Qt::NoPen);
        return true;
    }
    return false;
}

// A neutral glyph of the family a name the table does not map belongs to: a rounded badge for
// an icon, so that no picture is blank.
void NeutralIcon(QPainter& p, const QSize& size)
{
    const qreal side = std::min({size.width(), size.height(), kLargestGlyph});
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(P.glyph, std::max(1.0, side / 14)));
    p.setBrush(P.panelTop);
    p.drawRoundedRect(QRectF(c.x() - side * 0.4, c.y() - side * 0.4, side * 0.8, side * 0.8), side / 6, side / 6);
    p.setPen(Qt::NoPen);
    p.setBrush(P.glyph);
    p.drawEllipse(c, side * 0.12, side * 0.12);
}

// ---- Backgrounds and buttons ---------------------------------------------------------------

bool Has(const QString& base, const char* word)
{
    return base.contains(QLatin1String(word), Qt::CaseInsensitive);
}

// A dial on the palette's ground, or (ground false) alone on a transparent one.
void CompassDial(QPainter& p, const QSize& size, bool ground = true)
{
    if (ground)
        p.fillRect(QRect(QPoint(0, 0), size), P.ground);
    const qreal side = std::min(size.width(), size.height());
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const qreal r = side / 2 - 2;
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient face(c, r);
    face.setColorAt(0, P.panelTop);
    face.setColorAt(1, P.panelBottom);
    p.setBrush(face);
    p.setPen(QPen(P.edgeLight, 1));
    p.drawEllipse(c, r, r);
    for (int i = 0; i < 72; ++i) {
        const qreal a = i * M_PI / 36;
        const qreal inner = r * (i % 18 == 0 ? 0.82 : i % 2 == 0 ? 0.9 : 0.94);
        p.setPen(QPen(i % 18 == 0 ? P.accent : P.glyph, i % 2 == 0 ? 1.5 : 1));
        p.drawLine(c + QPointF(inner * std::sin(a), -inner * std::cos(a)), c + QPointF(r * std::sin(a), -r * std::cos(a)));
    }
    p.setPen(Qt::NoPen);
}

void Background(QPainter& p, const QString& base, const QSize& size)
{
    const QRect all(QPoint(0, 0), size);
    const State state = StateOf(base);
    if (Has(base, "Compass_1") || Has(base, "Compass_130")) {
        CompassDial(p, size);
        return;
    }
    if (base == QLatin1String("bkgd_map_Bubble")) {
        // A light bubble on a map-coloured ground, its tail pointing down near the map point.
        p.fillRect(all, QColor(214, 222, 200));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(P.edgeDark, 1));
        p.setBrush(Vertical(all, P.panelTop, P.panelBottom));
        p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 14), 8, 8);
        const qreal tip = size.width() * 114.0 / 222.0;
        p.drawPolygon(QPolygonF({{tip - 10.0, size.height() - 15.0}, {tip + 10.0, size.height() - 15.0}, {tip, size.height() - 1.0}}));
        p.setPen(Qt::NoPen);
        return;
    }
    if (Has(base, "shadow_brush")) {
        p.fillRect(all, P.edgeDark);
        return;
    }
    if (Has(base, "Slider")) {
        p.fillRect(all, P.ground);
        const QRectF groove = QRectF(all).adjusted(1, size.height() * 0.3, -1, -size.height() * 0.3);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(state == State::Focused ? P.focusEdge : P.edgeLight, 1));
        p.setBrush(state == State::Pressed ? P.pressedBottom : P.edgeDark);
        p.drawRoundedRect(groove, groove.height() / 2, groove.height() / 2);
        p.setPen(Qt::NoPen);
        return;
    }
    if (Has(base, "TitleBar") || Has(base, "TitleArea") || Has(base, "BottomBar") || Has(base, "QuickInfoBar") ||
        Has(base, "Map_Control") || Has(base, "StripCompassBar")) {
        QColor top = P.barTop, bottom = P.barBottom;
        if (state == State::Pressed) {
            top = P.pressedTop;
            bottom = P.pressedBottom;
        } else if (state == State::Focused) {
            top = P.focusTop;
            bottom = P.focusBottom;
        }
        Band(p, all, top, bottom);
        return;
    }
    if (Has(base, "screenlock") || base == QLatin1String("bkgd_Dashboard") || Has(base, "noRoute") ||
        Has(base, "Keypad-Test") || Has(base, "RoadCompass")) {
        p.fillRect(all, Vertical(all, P.panelBottom, P.ground));
        return;
    }
    if (Has(base, "Dashboard_Field")) {
        // A data field: a light panel under its dark texts.
        p.fillRect(all, P.ground);
        const QRectF face = QRectF(all).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Vertical(face, state == State::Pressed ? P.rowFocusTop : P.rowTop,
            state == State::Pressed ? P.rowFocusBottom : P.rowBottom));
        p.setPen(QPen(state == State::Pressed ? P.focusEdge : P.edgeLight, 1));
        p.drawRoundedRect(face, 4, 4);
        p.setPen(Qt::NoPen);
        return;
    }
    if (Has(base, "Shade")) {
        RoundedPanel(p, all, State::Normal);
        return;
    }
    QColor top, bottom;
    Faces(state, top, bottom);
    Band(p, all, top, bottom);
}

// The keyboard's page key names its focused face "_H" and its pressed one "_S".
State KeyStateOf(const QString& base)
{
    if (base.endsWith(QLatin1String("selector_H")))
        return State::Focused;
    if (base.endsWith(QLatin1String("selector_S")))
        return State::Pressed;
    return StateOf(base);
}

// A key of the keyboard's grid: a corner key rounds its outer corner more, so that the grid
// reads as one block.
void GridKey(QPainter& p, const QString& base, const QSize& size)
{
    const QRectF face = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    const State state = KeyStateOf(base);
    QColor top, bottom;
    Faces(state, top, bottom);
    const qreal small = 2;
    const qreal large = std::clamp(std::min(face.width(), face.height()) / 3, 2.0, 9.0);
    const bool left = base.startsWith(QLatin1String("left_")), right = base.startsWith(QLatin1String("right_"));
    const bool upper = base.contains(QLatin1String("_top")), lower = base.contains(QLatin1String("_bottom"));
    const qreal tl = left && upper ? large : small, tr = right && upper ? large : small;
    const qreal bl = left && lower ? large : small, br = right && lower ? large : small;
    QPainterPath path;
    path.moveTo(face.left() + tl, face.top());
    path.arcTo(QRectF(face.right() - 2 * tr, face.top(), 2 * tr, 2 * tr), 90, -90);
    path.arcTo(QRectF(face.right() - 2 * br, face.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.arcTo(QRectF(face.left(), face.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.arcTo(QRectF(face.left(), face.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    p.fillRect(QRect(QPoint(0, 0), size), P.ground);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Vertical(face, top, bottom));
    p.setPen(QPen(state == State::Focused ? P.focusEdge : P.edgeDark, 1));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    // The shift and space keys carry their signs; the letter keys' letters are the key's text.
    const QColor sign = state == State::Disabled ? P.dim : P.glyph;
    if (base.startsWith(QLatin1String("shift_key"))) {
        DrawGlyph(p, face, Glyph::Up, sign);
    } else if (base.startsWith(QLatin1String("space_key"))) {
        const QPointF c = face.center();
        const qreal half = face.width() / 4, rise = face.height() / 6;
        p.setPen(QPen(sign, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPolyline(QPolygonF({c + QPointF(-half, -rise), c + QPointF(-half, rise), c + QPointF(half, rise),
            c + QPointF(half, -rise)}));
        p.setPen(Qt::NoPen);
    }
}

void Button(QPainter& p, const QString& base, const QSize& size)
{
    const QRect all(QPoint(0, 0), size);
    const State state = KeyStateOf(base);
    if (Has(base, "b_list") || Has(base, "DropDown_Item") || Has(base, "Panel_0")) {
        // A list row: a light band with its one-pixel edge.
        QColor top = P.rowTop, bottom = P.rowBottom;
        if (state == State::Pressed)
            Faces(state, top, bottom);
        else if (state == State::Focused || state == State::Selected) {
            top = P.rowFocusTop;
            bottom = P.rowFocusBottom;
        }
        Band(p, all, top, bottom);
        if (state == State::Focused) {
            p.setPen(QPen(P.focusEdge, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(all.adjusted(0, 0, -1, -1));
            p.setPen(Qt::NoPen);
        }
        return;
    }
    RoundedPanel(p, all, state);
    const Glyph glyph = ButtonGlyph(base);
    if (glyph != Glyph::None)
        DrawGlyph(p, QRectF(all).adjusted(2, 2, -2, -2), glyph, state == State::Disabled ? P.dim : P.glyph);
}

// A keypad model's hint over the bottom bar's corner, in place of its hidden button: a key face
// with the sign of what the key does there, the tool bar's icon of the same name
// ("b_Indicator_Go": the sign of "i_ToolBar_Go").
void KeyHint(QPainter& p, const QString& base, const QSize& size, const IconTheme& theme)
{
    RoundedPanel(p, QRect(QPoint(0, 0), size), KeyStateOf(base));
    const QString action = base.mid(int(std::strlen("b_Indicator_")));
    const IconEntry* entry = EntryOf(QStringLiteral("i_ToolBar_") + action);
    if (entry == nullptr || !ThemeIcon(p, size, theme, entry->icon, ColourOf(entry->tint))) {
        const Glyph glyph = ButtonGlyph(base);
        if (glyph != Glyph::None)
            DrawGlyph(p, QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2), glyph, P.glyph);
    }
}

void PopupPart(QPainter& p, Part part, const QSize& size)
{
    // A light body under a dark title band: message texts are dark.
    const QRect all(QPoint(0, 0), size);
    p.fillRect(all, P.popupBody);
    p.fillRect(QRect(0, 0, 1, size.height()), P.edgeLight);
    p.fillRect(QRect(size.width() - 1, 0, 1, size.height()), P.edgeDark);
    if (part == Part::PopupTop) {
        // The header is the title's row (its white title text sits low in it).
        const QRect title(1, 1, size.width() - 2, std::max(1, size.height() - 3));
        p.fillRect(title, Vertical(title, P.barTop, P.barBottom));
        p.fillRect(QRect(0, 0, size.width(), 1), P.edgeLight);
        p.fillRect(QRect(1, title.bottom() + 1, size.width() - 2, 1), P.edgeDark);
    } else if (part == Part::PopupBottom) {
        p.fillRect(QRect(0, size.height() - 1, size.width(), 1), P.edgeDark);
    }
}

void SliderPart(QPainter& p, Part part, const QSize& size, bool vertical)
{
    const QRectF all(QPointF(0, 0), QSizeF(size));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (part) {
    case Part::SliderBar:
        p.setBrush(P.edgeDark);
        p.setPen(QPen(P.edgeLight, 1));
        p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        break;
    case Part::SliderCell: p.fillRect(all, vertical ? P.accent : P.accent.darker(110)); break;
    case Part::SliderKnob:
        p.setBrush(Vertical(all, P.glyph, P.edgeLight));
        p.setPen(QPen(P.edgeDark, 1));
        p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        break;
    default:
        p.setBrush(Vertical(all, P.panelTop, P.panelBottom));
        p.setPen(QPen(P.edgeLight, 1));
        p.drawEllipse(all.adjusted(1, 1, -1, -1));
        DrawGlyph(p, all, part == Part::SliderPlus ? Glyph::Plus : Glyph::Minus, P.glyph);
        break;
    }
    p.setPen(Qt::NoPen);
}

QString BaseOf(const Picture& picture)
{
    return QFileInfo(QString::fromStdString(picture.path)).completeBaseName();
}

}  // namespace

IconTheme::IconTheme(const QString& folder)
{
    // The drawn sizes first, then the larger ones; symbolic variants last.
    const auto rank = [](const QString& path) {
        static const char* const order[] = {"/22/", "/32/", "/48/", "/64/", "/24/", "/16/"};
        for (int i = 0; i < 6; ++i) {
            if (path.contains(QLatin1String(order[i])))
                return i;
        }
        return 10;
    };
    QDirIterator it(folder, {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only the theme's plain folders: not its right-to-left or @2x copies.
        if (path.contains(QLatin1Char('@')) || path.contains(QLatin1String("-rtl")))
            continue;
        const QString name = QFileInfo(path).completeBaseName();
        const auto found = m_files.find(name);
        if (found == m_files.end() || rank(path) < rank(found->second))
            m_files[name] = path;
    }
}

QString IconTheme::File(const QString& name) const
{
    const auto found = m_files.find(name);
    return found == m_files.end() ? QString() : found->second;
}

std::optional<double> BearingOf(const QString& base)
{
    static const QRegularExpression eight(QStringLiteral("^i_(?:PaneBtn_)?D(North|NorthEast|East|SouthEast|South|SouthWest|West|NorthWest)$"));
    static const QRegularExpression sixteen(QStringLiteral("^i_Current_([NESW]{1,3})$"));
    if (base == QLatin1String("i_North") || base == QLatin1String("i_NorthArrow"))
        return 0.0;
    if (const QRegularExpressionMatch m = eight.match(base); m.hasMatch()) {
        for (int i = 0; i < 8; ++i) {
            if (m.captured(1) == QLatin1String(kEight[i]))
                return 45.0 * i;
        }
    }
    if (const QRegularExpressionMatch m = sixteen.match(base); m.hasMatch()) {
        for (int i = 0; i < 16; ++i) {
            if (m.captured(1) == QLatin1String(kSixteen[i]))
                return 22.5 * i;
        }
    }
    return std::nullopt;
}

DrawResult Draw(const Picture& picture, const IconTheme& theme)
{
    DrawResult result;
    const QString base = BaseOf(picture);
    const QSize size = picture.size;
    const bool opaque = cvnLayoutPictures::Opaque(picture);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? P.ground : QColor(Qt::transparent));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    switch (picture.part) {
    case Part::PopupTop:
    case Part::PopupFill:
    case Part::PopupBottom: PopupPart(p, picture.part, size); break;
    case Part::PopupBrush: p.fillRect(image.rect(), QColor(8, 16, 20, 140)); break;
    case Part::SliderBar:
    case Part::SliderCell:
    case Part::SliderKnob:
    case Part::SliderPlus:
    case Part::SliderMinus: SliderPart(p, picture.part, size, picture.vertical); break;
    case Part::MonthButton: Button(p, base, size); break;
    // The rose's turning disc: the dial, round on its transparent ground.
    case Part::RoseRing: CompassDial(p, size, false); break;
    case Part::Plain:
    case Part::CompassMark:
    case Part::RoseNeedle:
    case Part::StripNeedle:
    case Part::RoadNeedle:
    case Part::StripBar:
    case Part::StripCardinal:
    case Part::StripGround:
    case Part::DropDownArrow:
        if (base == QLatin1String("bkgd_Splash")) {
            cvnArtwork::DrawSplash(p, size);
        } else if (opaque) {
            if (picture.path.rfind("Buttons/Keyboard_", 0) == 0 && !Has(base, "selector"))
                GridKey(p, base, size);
            else if (base.startsWith(QLatin1String("b_Indicator_")))
                KeyHint(p, base, size, theme);
            else if (picture.path.rfind("Buttons/", 0) == 0)
                Button(p, base, size);
            else
                Background(p, base, size);
            // Shell pictures that are icons by name keep an icon on their panel.
            if (picture.path.rfind("Shell/", 0) == 0 && !ThemeIcon(p, size, theme, "network-wired", P.glyph))
                NeutralIcon(p, size);
        } else if (picture.path.rfind("Buttons/", 0) == 0) {
            // A key face on a transparent ground (a spin key beside its box).
            RoundedPanel(p, image.rect(), StateOf(base), false);
            DrawGlyph(p, QRectF(image.rect()).adjusted(2, 2, -2, -2), ButtonGlyph(base), P.glyph);
        } else if (!DrawFamily(p, base, size)) {
            const QString key = Unstated(base);
            const IconEntry* entry = EntryOf(key);
            const bool pressed = key != base;
            // Light icons only on the dark bars; in lists and panels they are dark.
            QColor tint = pressed ? P.accent : entry != nullptr ? ColourOf(entry->tint) : QColor();
            if (entry != nullptr && entry->tint == Tint::Light && !OnBar(key))
                tint = P.ink;
            if (entry != nullptr && ThemeIcon(p, size, theme, entry->icon, tint)) {
                break;
            }
            NeutralIcon(p, size);
            result.mapped = false;
        }
        break;
    }
    p.end();
    result.image = image.convertToFormat(opaque ? QImage::Format_RGB16 : QImage::Format_ARGB8565_Premultiplied);
    return result;
}

bool WriteSet(const QString& folder, const QString& qrc, const QString& startupQrc, const IconTheme& theme,
    std::string& failure, std::set<std::string>* unmapped)
{
    const std::vector<Picture> pictures = cvnLayoutPictures::CollectPictures();
    const std::string root = QDir(folder).absolutePath().toStdString();
    std::string all = cvnLayoutPictures::QrcHead();
    std::string startup = all;
    std::set<std::string> told;
    for (const Picture& picture : pictures) {
        const DrawResult drawn = Draw(picture, theme);
        if (!drawn.mapped && told.insert(picture.path).second) {
            std::fprintf(stderr, "demo pictures: no icon for %s: a neutral glyph stands in\n", picture.path.c_str());
            if (unmapped != nullptr)
                unmapped->insert(picture.path);
        }
        if (!cvnLayoutPictures::WriteSetPicture(folder, picture.path, drawn.image)) {
            failure = "cannot write " + picture.path;
            return false;
        }
        const std::string line = cvnLayoutPictures::QrcLine(root, picture.path);
        all += line;
        // The start-up screen's pictures stand at the root, in a file of their own.
        if (picture.path.find('/') == std::string::npos)
            startup += line;
    }
    const std::string end = cvnLayoutPictures::QrcTail();
    if (!cvnLayoutPictures::WriteFile(qrc, all + end) || !cvnLayoutPictures::WriteFile(startupQrc, startup + end)) {
        failure = "cannot write the resource lists";
        return false;
    }
    return true;
}

}  // namespace cvnDemoPictures
