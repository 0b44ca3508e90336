// The coordinate keyboard as constant data: the build program (one step per object the build
// makes, plus the steps that close a row, a grid, an overlay or a page) and the 225 keys in
// creation order. The builder walks the program once; the texts are set again by walking the
// proxy's record beside the key table, so the two can never disagree.
#pragma once

#include <QSizePolicy>
#include <Qt>
#include <cstddef>
#include <cstdint>
#include <span>

#include "cvnKeyButton.h"

namespace CoordKeyboard {

// The five fonts, each made once per build at its first key.
enum class Font : std::uint8_t { None, Bold14, Plain16, Bold18, Bold22, Plain18 };
constexpr std::size_t kFontCount = 5;

// The six face sets; each names three pictures (normal, focused, pressed).
enum class Faces : std::uint8_t { Key01, Key02, OkCancel, BackSpace, ArrowLeft, ArrowRight };
constexpr std::size_t kFaceSetCount = 6;

// Which calls the texts make on a key: label and both key strings (and the page a paging key
// names), the label alone, or the page alone.
enum class Texts : std::uint8_t { Full, Label, Link };

enum class KeyStyle : std::uint8_t {
    Letter,
    Square,       // grid squares and the zones that shift
    FirstSquare,  // as Square, toggled face the pressed one
    Digit,        // digits and the Chinese zones: no shift state
    Hemisphere,
    SouthAfrican,
    Sign,
    NumbersKey,
    Swedish,
    Backspace,
    Cancel,
    Ok,
    Previous,
    Next,
};

struct Style {
    Font font;
    cvnKeyButton::ButtonType type;
    Faces faces;
    bool toggledPressed;
    bool setsCode;
    Qt::Key code;
    bool shift;
    Texts texts;
};

const Style& StyleOf(KeyStyle style);

struct KeyRecord {
    const char* name;
    KeyStyle style;
    // Source texts: the label and upper string, the lower string, the page a key leads to. A
    // null text is set as the empty string, untranslated.
    const char* upper;
    const char* lower;
    const char* page;
    // 0 x 0: not set.
    std::int16_t minimumWidth = 0;
    std::int16_t minimumHeight = 0;
};

enum class Op : std::uint8_t {
    Page,        // page widget and its vertical layout: 2 objects
    Spacer,      // into the open row, grid or page layout
    Row,         // a row layout, open until EndRow
    EndRow,      // its stretches, then into the page layout
    Keys,        // the next `count` keys of the table into the open row or grid
    Grid,        // a 3 x 3 grid layout, filled cell by cell, open until EndGrid
    EndGrid,
    ControlRow,  // the Cancel and OK row: the row and its two keys
    Icon,        // a picture, into the open row or (held) into the page layout at EndOverlay
    Overlay,     // a plain widget over the last icon; its control row is laid on it
    EndOverlay,
    EndPage,     // the page layout's stretches, then the page onto the keyboard
};

constexpr int kUnset = -1;
constexpr std::size_t kMaxStretches = 8;

struct Step {
    Op op;
    const char* name = nullptr;
    // Page: its layout's name; Icon: its picture.
    const char* other = nullptr;
    // Page, Row: spacing (kUnset: not set). Spacer: width and height. Keys: count.
    // Icon: minimum width and height, held (1). Overlay: geometry.
    int a = kUnset, b = 0, c = 0, d = 0;
    // Row: contents margins, set when setMargins.
    bool setMargins = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    QSizePolicy::Policy horizontal = QSizePolicy::Minimum;
    QSizePolicy::Policy vertical = QSizePolicy::Minimum;
    // EndRow, EndPage: stretch by item index; 0 is left as it is.
    std::int8_t stretch[kMaxStretches] = {};
};

std::span<const Step> BuildProgram();
std::span<const KeyRecord> Keys();

// A face set's picture paths (normal, focused, pressed) and the two background pictures.
const char* FacePath(Faces faces, int form);
constexpr std::size_t kPictureCount = kFaceSetCount * 3 + 2;
// The index of a path among the 20 (faces first, then the backgrounds in program order); -1: none.
int PictureIndex(const char* path);
const char* PicturePath(int index);

// The keyboard's title, as a source text.
const char* TitleText();

constexpr std::size_t kKeyCount = 225;
constexpr std::size_t kPageCount = 22;
constexpr std::size_t kRecordSize = 424;

}  // namespace CoordKeyboard
