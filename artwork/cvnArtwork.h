// The colours every drawn picture takes (the skin's: dark slate bars and panels, light glyphs,
// an orange accent) and the start-up picture, which the shell and the program both show.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>

class QPainter;

namespace cvnArtwork {

struct Palette {
    QColor ground;       // behind rounded corners
    QColor barTop, barBottom;
    QColor panelTop, panelBottom;
    QColor pressedTop, pressedBottom;
    QColor focusTop, focusBottom;
    QColor disabledTop, disabledBottom;
    QColor edgeLight, edgeDark;
    QColor focusEdge;
    QColor glyph;        // icons and button glyphs on the dark ground
    QColor accent;
    QColor dim;          // a glyph that is off
    QColor popupBody;
    QColor rowTop, rowBottom;        // list rows and data fields: light, under dark texts
    QColor rowFocusTop, rowFocusBottom;
    QColor ink;                      // icons on a light row
};

inline constexpr Palette kDay{
    QColor(24, 36, 41),
    QColor(66, 96, 108), QColor(33, 51, 58),
    QColor(52, 76, 86), QColor(36, 54, 61),
    QColor(255, 168, 40), QColor(205, 112, 0),
    QColor(70, 112, 130), QColor(44, 78, 92),
    QColor(62, 67, 70), QColor(48, 52, 55),
    QColor(112, 150, 164), QColor(12, 20, 24),
    QColor(252, 196, 88),
    QColor(223, 242, 250),
    QColor(255, 152, 4),
    QColor(120, 136, 142),
    QColor(222, 231, 235),
    QColor(238, 243, 246), QColor(204, 215, 221),
    QColor(206, 228, 242), QColor(172, 204, 224),
    QColor(41, 61, 69),
};

// The name the start-up picture shows.
inline constexpr char16_t kProductName[] = u"Ventrix";

// The family of the bold Latin font the system ships, loaded from its file once; empty when the
// file cannot be loaded (the writers stop then rather than draw the name in a stand-in font).
QString ShippedFontFamily();

// A whole screen of the palette's ground: the bar colour at the top fading into the ground.
void DrawGround(QPainter& painter, const QSize& size);

// The start-up picture: the ground, the product's name in the shipped font above the place the
// stopwatch runs in, and an accent rule below it. The screens draw their texts over the rest.
void DrawSplash(QPainter& painter, const QSize& size);

}  // namespace cvnArtwork
