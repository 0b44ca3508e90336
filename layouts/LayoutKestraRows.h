// Widget trees as tables: one row per object a layout creates, in creation order, read by one
// builder. A row gives the object's class, where it goes (under a parent widget, into the box
// layout of its parent, or onto a row of its parent's form layout) and its settings in the
// order they are applied. Geometry is a setting like the others, so a row may set a state
// before it.
#pragma once

#include <Qt>
#include <QSizePolicy>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class cvnCLayoutProxy;

namespace cvnLayoutKestra {

enum class Kind : std::uint8_t {
    Widget,           // a plain QWidget, the holder of a box or form layout
    Icon,             // CvnIcon
    TextBox,          // CvnTextBox
    PushButton,       // CvnPushButton
    ListButton,       // CvnListButton
    StatusIndicator,  // CvnStatusIndicator
    HBoxLayout,       // QHBoxLayout, made on its parent widget
    FormLayout,       // QFormLayout, made on its parent widget
};

enum class Place : std::uint8_t {
    Child,     // under the parent (a layout: on the parent)
    BoxItem,   // under the parent, then appended to the parent's box layout, stretch 0
    FormSpan,  // under the parent, then put across both columns of a row of its form layout
};

// Where a row's object goes. The parent is named; null with `form` unset is the proxy.
struct Where {
    Place place = Place::Child;
    bool form = false;  // the parent is the table's first object
    const char* parent = nullptr;
    int formRow = 0;
};

enum class Op : std::uint8_t {
    None,
    // Any widget.
    Geometry,            // x, y, width, height
    MinimumSize,         // width, height
    MaximumSize,         // width, height
    SizePolicy,          // horizontal, vertical; stretches 0, the widget's height-for-width kept
    Enabled,             // on
    ContextMenuPolicy,   // Qt::ContextMenuPolicy
    PaletteWhite,        // window text white, (106, 104, 100) when disabled
    PaletteWhiteButton,  // the same for the button text too
    Font,                // of the Qt 4 weight (75 bold, 50 normal), antialiased; no family, no size
    // Labels and text boxes.
    ScaledContents,
    RichText,
    Alignment,        // Qt::Alignment
    TextInteraction,  // Qt::TextInteractionFlags
    FontPixelSize,
    MinFontPixelSize,
    Ellipsis,   // on
    EditBox,    // on
    Clickable,  // on
    Content,    // text; a placeholder, never translated
    // Pictures.
    Image,        // CvnIcon picture of the resource path
    NormalImage,  // CvnPushButton normal picture of the resource path
    Images,       // CvnStatusIndicator picture list
    // Buttons.
    Checkable,         // on
    Checked,           // on
    AutoExclusive,     // on
    ShiftOnPress,      // x, y
    EventPropagation,  // on
    // Layouts.
    Spacing,
    Margin,           // all four contents margins
    ContentsMargins,  // left, top, right, bottom
    HorizontalSpacing,
    VerticalSpacing,
    FieldGrowthPolicy,  // QFormLayout::FieldGrowthPolicy
    FormAlignment,      // Qt::Alignment
};

struct Setting {
    Op op = Op::None;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    const char* text = nullptr;
    std::span<const char* const> list{};
};

inline constexpr std::size_t kMaxSettings = 14;

struct Row {
    Kind kind;
    const char* name;
    Where where;
    std::array<Setting, kMaxSettings> settings;  // up to the first Op::None
};

// A property that the layout sets on its target before it builds the rows.
struct TargetProperty {
    const char* name;
    bool isSize;  // a QSize (a, b), else a QPoint (a, b)
    int a;
    int b;
};

struct RowTable {
    std::span<const Row> rows;
    std::span<const TargetProperty> properties{};
    // Raised in this order once every row is built, so the last lies on top of its siblings.
    std::span<const char* const> raised{};
};

// Sets the table's properties on the proxy's parent (the target), builds the rows below the
// proxy, handing each object to cvnCLayoutProxy::Hold, then raises the listed widgets. A row
// that does not fit its class or parent is reported on Qt's warning output and skipped.
void BuildRows(const RowTable& table, cvnCLayoutProxy* proxy);

namespace rows {

template <typename... Settings>
constexpr Row Make(Kind kind, const char* name, Where where, Settings... settings)
{
    static_assert(sizeof...(Settings) <= kMaxSettings, "a row holds at most kMaxSettings settings");
    return Row{kind, name, where, {settings...}};
}

constexpr Where InProxy() { return {}; }
constexpr Where InForm() { return {Place::Child, true, nullptr, 0}; }
constexpr Where In(const char* parent) { return {Place::Child, false, parent, 0}; }
constexpr Where BoxItemOf(const char* parent) { return {Place::BoxItem, false, parent, 0}; }
constexpr Where FormRowOf(const char* parent, int row) { return {Place::FormSpan, false, parent, row}; }

constexpr Setting With(Op op, int a = 0, int b = 0, int c = 0, int d = 0) { return {op, a, b, c, d, nullptr, {}}; }
constexpr Setting Geometry(int x, int y, int w, int h) { return With(Op::Geometry, x, y, w, h); }
constexpr Setting MinimumSize(int w, int h) { return With(Op::MinimumSize, w, h); }
constexpr Setting MaximumSize(int w, int h) { return With(Op::MaximumSize, w, h); }
constexpr Setting Policy(QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    return With(Op::SizePolicy, horizontal, vertical);
}
// Qt 4 weights, as the layouts were written: 75 bold, 50 normal.
inline constexpr int kQt4Bold = 75;
inline constexpr int kQt4Normal = 50;
constexpr Setting Font(int qt4Weight) { return With(Op::Font, qt4Weight); }
constexpr Setting PixelSize(int size) { return With(Op::FontPixelSize, size); }
constexpr Setting MinPixelSize(int size) { return With(Op::MinFontPixelSize, size); }
constexpr Setting Align(Qt::Alignment alignment) { return With(Op::Alignment, int(alignment)); }
constexpr Setting Interaction(Qt::TextInteractionFlags flags) { return With(Op::TextInteraction, int(flags)); }
constexpr Setting Content(const char* text) { return {Op::Content, 0, 0, 0, 0, text, {}}; }
constexpr Setting Image(const char* path) { return {Op::Image, 0, 0, 0, 0, path, {}}; }
constexpr Setting NormalImage(const char* path) { return {Op::NormalImage, 0, 0, 0, 0, path, {}}; }
constexpr Setting Images(std::span<const char* const> paths) { return {Op::Images, 0, 0, 0, 0, nullptr, paths}; }
constexpr Setting ShiftOnPress(int x, int y) { return With(Op::ShiftOnPress, x, y); }
constexpr Setting Spacing(int spacing) { return With(Op::Spacing, spacing); }
constexpr Setting Margin(int margin) { return With(Op::Margin, margin); }
constexpr Setting ContentsMargins(int left, int top, int right, int bottom)
{
    return With(Op::ContentsMargins, left, top, right, bottom);
}

}  // namespace rows

}  // namespace cvnLayoutKestra
