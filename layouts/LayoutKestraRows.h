// Widget trees as tables: one row per object a layout creates, in creation order, read by one
// builder. A row gives the object's class, where it goes (under a parent widget, into a box
// layout, onto a row of its parent's form layout, or into an outer layout) and its settings in
// the order they are applied. Geometry is a setting like the others, so a row may set a state
// before it. A step row creates nothing: it applies its settings to an object made before, at
// its place in the order (raises, stretches, buddies, a scroll area's widget).
#pragma once

#include <Qt>
#include <QSizePolicy>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class QPalette;
class QVariant;
class QWidget;
class QFont;
class cvnCLayoutProxy;

namespace cvnLayoutKestra {

enum class Kind : std::uint8_t {
    Widget,           // a plain QWidget, the holder of a box or form layout
    Icon,             // CvnIcon
    TextBox,          // CvnTextBox
    PushButton,       // CvnPushButton
    ListButton,       // CvnListButton
    StatusIndicator,  // CvnStatusIndicator
    HBoxLayout,       // QHBoxLayout, made on its parent widget (or nested: see Place::Nested)
    FormLayout,       // QFormLayout, made on its parent widget
    Popup,            // CvnPopup
    TextArea,         // CvnTextArea
    List,             // CvnList
    HorizontalSlider, // CvnHorizontalSlider
    ScrollArea,       // QScrollArea
    CoordEntry,       // cvnCoordEntryWidget
    KBContainer,      // cvnKBContainer
    AnimationCtrl,    // CvnAnimationCtrl
    VBoxLayout,       // QVBoxLayout, as HBoxLayout
    MapControl,       // CvnMapControl
    NorthUp,          // CvnNorthUpWidget
    Compass,          // cvnCompass
    Panel,            // CvnWidget
    VirtualList,      // CvnVirtualList
    Backing,          // CvnBacking
    CheckBox,         // CvnCheckBox
    ComboBox,         // CvnComboBox
    ProgressBar,      // CvnProgressBar
    CvnScroll,        // CvnScrollArea
    GridLayout,       // QGridLayout, as HBoxLayout
    LineEdit,         // QLineEdit
    TextBrowser,      // QTextBrowser
    Calendar,         // cvnCalendarWidget
    KeyButton,        // cvnKeyButton
    Spacer,           // a QSpacerItem added to the named box layout (SpacerSize); not held
    StripCompass,     // cvnStripCompass
    SatelliteView,    // cvnSatelliteView
    GraphView,        // cvnSimpleGraphView
    VerticalSpinBox,  // CvnVerticalSpinBox
    StringSpinBox,    // CvnStringVerticalSpinBox
    PushCheckBox,     // CvnPushCheckBox
    StackedWidget,    // QStackedWidget; its pages are added by the layout's own steps
    Step,             // nothing created: the settings go to the named earlier object
    InputWidget,      // cvnInputWidget
    PushRadioButton,  // CvnPushRadioButton
};

enum class Place : std::uint8_t {
    Child,     // under the parent (a layout: on the parent)
    BoxItem,   // under the parent, then appended to the parent's box layout, stretch 0
    FormSpan,  // under the parent, then put across both columns of a row of its form layout
    Nested,    // a layout made without a widget, then added to the named outer box layout (or to
               // row, column of the named outer grid)
    GridCell,  // under the parent, then put into its grid layout (or the named one) at row, column
    OnTarget,  // a layout installed on the target itself: the widgets it takes move to the target
};

// Where a row's object goes. The parent is named; null with `form` unset is the proxy.
// `layout` names the box layout a BoxItem goes into (null: the parent's own layout), the outer
// layout of a Nested one, or a Step's object.
struct Where {
    Place place = Place::Child;
    bool form = false;  // the parent is the table's first object
    const char* parent = nullptr;
    int formRow = 0;  // also the grid row
    const char* layout = nullptr;
    int column = 0;  // the grid column
};

// The palettes and fonts that recur across layouts, each defined once.
enum class PaletteId : std::uint8_t {
    White,            // WindowText white; (118, 116, 108) disabled
    Dark,             // WindowText black; (118, 116, 108) disabled
    Scale,            // WindowText white; (106, 104, 100) disabled
    Shadow,           // WindowText (92, 92, 92); (106, 104, 100) disabled
    WhiteButtonText,  // ButtonText white; (118, 116, 108) disabled
    WhiteTextRole,    // Text white; (106, 104, 100) disabled
    ClearWhite,       // White, plus Button, Base and Window transparent in every group
    WhiteAllText,     // WindowText, Text and ButtonText white; (118, 116, 108) disabled
    DimButtonText,    // ButtonText white; (106, 104, 100) disabled
    FrameText,        // WindowText, Text and ButtonText black; (191, 191, 191) disabled
    ScrollGlass,      // Base (255, 255, 255, 128) and Window (255, 255, 255, 80); both 80 disabled
    WhiteEverywhere,  // WindowText white in every group
    TransparentScreen,  // white text on a clear window, black base and shadow; clear when disabled
    WhiteAllTextTips,   // WhiteAllText, and ToolTipText white in every group
    WhiteWindowButtonText,  // WindowText and ButtonText white; (118, 116, 108) disabled
    BlackButtonText,  // ButtonText black in every group
};
enum class FontId : std::uint8_t {
    Bold,          // bold, weight 75, antialiased
    Antialiased,   // antialiasing only
    NormalWeight,  // not bold, weight 50, antialiased
    Arial,         // the family "Arial" only
    PointSize16,   // point size 16 only
    PointSize1,    // point size 1, bold cleared, weight 50
    PointSize13,   // point size 13 only
    PointSize10Bold,  // point size 10, bold, weight 75; no style strategy
    PixelSize13,      // pixel size 13, antialiased
};
QPalette NamedPalette(PaletteId id);
QFont NamedFont(FontId id);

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
    Palette,             // PaletteId
    NamedFont,           // FontId, through the class's own setFont where it has one
    AutoFill,            // on
    FocusPolicy,         // Qt::FocusPolicy
    // Properties through the meta-object, so through the class's setter: `name` and a value.
    IntProperty,     // a
    BoolProperty,    // a
    StringProperty,  // text
    PixmapProperty,  // the picture of the resource path `text`
    PointProperty,   // QPoint (a, b)
    ByteArrayProperty,  // the bytes of `text`
    // Labels and text boxes.
    ScaledContents,
    RichText,
    TextFormat,       // Qt::TextFormat
    Alignment,        // Qt::Alignment
    TextInteraction,  // Qt::TextInteractionFlags (also of a text area)
    WordWrap,         // on
    FontPixelSize,    // also of a text area
    MinFontPixelSize,
    Ellipsis,   // on
    EditBox,    // on
    Clickable,  // on
    Content,    // text; a placeholder, never translated
    // Pictures.
    Image,        // CvnIcon picture of the resource path
    NormalImage,  // CvnPushButton normal picture of the resource path
    PressedImage,
    FocusedImage,
    Images,       // CvnStatusIndicator picture list; CvnAnimationCtrl frames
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
    SizeConstraint,     // QLayout::SizeConstraint
    // The coordinate entry.
    CoordType,     // cvnCoordEntryWidget::CoordType
    CoordSubType,  // cvnCoordEntryWidget::CoordSubType
    // The scroll area (Alignment applies too).
    FrameShape,        // QFrame::Shape
    FrameShadow,       // QFrame::Shadow
    LineWidth,
    ScrollBarPolicies,  // vertical, horizontal Qt::ScrollBarPolicy
    WidgetResizable,    // on
    SpacerSize,     // width, height, horizontal and vertical QSizePolicy::Policy
    Locale,         // Qt 4 language and country numbers
    Apply,          // the layout's own function on the widget, for a setting no other op gives
    // Steps.
    Raise,          // the step's widget
    Stretch,        // box layout item a gets stretch b
    ScrollWidget,   // the scroll area takes the widget named `text` as its own
    Buddy,          // the label's buddy is the widget named `text`
    AddPage,        // the stack takes the widget named `text` as its next page, children and all
    CurrentIndex,   // the stack's page a
    SizeProperty,   // QSize (a, b), through the meta-object as the other *Property ops
    Html,           // text; a text area's rich text set by the build, never translated
    // Role a of the widget's own palette: colour b (0xAARRGGBB) active and inactive, c disabled.
    PaletteRole,
    // Buttons that repeat while held: on, then the first repeat's delay in milliseconds.
    AutoRepeat,
    AutoRepeatDelay,
    LayoutDirection,  // Qt::LayoutDirection, of any widget
    AutoRepeatInterval,  // the time between repeats in milliseconds, once repeating
};

struct Setting {
    Op op = Op::None;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    const char* text = nullptr;
    std::span<const char* const> list{};
    const char* name = nullptr;  // the property of the *Property ops
    void (*apply)(QWidget*) = nullptr;  // Op::Apply
    // A *Property op whose name the class must declare: a misspelt one would otherwise
    // silently become a dynamic property.
    bool declared = false;
};

inline constexpr std::size_t kMaxSettings = 16;

struct Row {
    Kind kind;
    const char* name;
    Where where;
    std::array<Setting, kMaxSettings> settings;  // up to the first Op::None
};

// A property that the layout sets on its target before it builds the rows, always through
// QObject::setProperty: the standard ones with a value of their type, the rest dynamic.
enum class Value : std::uint8_t {
    Point,            // QPoint (a, b)
    Size,             // QSize (a, b): "minimumSize", "maximumSize", or a dynamic one
    Int,              // a
    UInt,             // a, unsigned
    Bool,             // a
    String,           // text
    ByteArray,        // text
    FixedSizePolicy,  // "sizePolicy": Fixed both ways, stretches 0, height-for-width kept
    Palette,          // PaletteId a
    Font,             // FontId a
    Made,             // what the layout's own function makes (a palette or font of its own)
};
struct TargetProperty {
    const char* name;
    Value type;
    int a = 0;
    int b = 0;
    const char* text = nullptr;
    QVariant (*make)() = nullptr;  // Value::Made
};

struct RowTable {
    std::span<const Row> rows;
    std::span<const TargetProperty> properties{};
    // Raised in this order once every row is built, so the last lies on top of its siblings.
    std::span<const char* const> raised{};
    // Set on the target before it is resized, in this order (the rest come right after it).
    std::span<const TargetProperty> beforeResize{};
};

// Sets the table's properties on the proxy's parent (the target), builds the rows below the
// proxy, handing each object (not the steps) to cvnCLayoutProxy::Hold, then raises the listed
// widgets. A row that does not fit its class or parent is reported on Qt's warning output and
// skipped.
void BuildRows(const RowTable& table, cvnCLayoutProxy* proxy);
// Sets the table's beforeResize properties on the target (none without a table), then resizes it.
void ResizeTarget(const RowTable* table, QWidget* target, int width, int height);

// Every picture a table names, with the size of the widget showing it (that of its nearest
// ancestor with a geometry when a layout manager places it, which a caller may share out among
// the layout's items; the layout's size at the proxy).
// For the stand-in pictures of tests and the demo device.
struct PictureUse {
    const char* path;    // valid during the visit
    const char* object;  // the row's object
    Op op;               // the setting that loads it
    const char* property;  // of a PixmapProperty setting, else null
    int width;
    int height;
};
template <typename Visit>
void ForEachPicture(const RowTable& table, int layoutWidth, int layoutHeight, Visit&& visit);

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
// Into the named box layout (nested in one on the parent), the widget under the parent.
constexpr Where BoxItemIn(const char* parent, const char* layout) { return {Place::BoxItem, false, parent, 0, layout}; }
constexpr Where NestedIn(const char* outerLayout) { return {Place::Nested, false, nullptr, 0, outerLayout}; }
constexpr Where NestedInCell(const char* outerGrid, int row, int column)
{
    return {Place::Nested, false, nullptr, row, outerGrid, column};
}
constexpr Where GridCellOf(const char* parent, int row, int column, const char* layout = nullptr)
{
    return {Place::GridCell, false, parent, row, layout, column};
}
constexpr Where OnTheTarget() { return {Place::OnTarget, false, nullptr, 0, nullptr, 0}; }
// A spacer goes into the named box layout.
constexpr Where SpacerIn(const char* layout) { return {Place::BoxItem, false, nullptr, 0, layout, 0}; }
// A spacer goes into the cell of the named grid layout.
constexpr Where SpacerInCell(const char* grid, int row, int column) { return {Place::GridCell, false, nullptr, row, grid, column}; }
// A step on an object made before.
constexpr Where On(const char* object) { return {Place::Child, false, nullptr, 0, object}; }

constexpr Setting With(Op op, int a = 0, int b = 0, int c = 0, int d = 0) { return {op, a, b, c, d, nullptr, {}, nullptr, nullptr}; }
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
constexpr Setting Text(Op op, const char* text) { return {op, 0, 0, 0, 0, text, {}, nullptr, nullptr}; }
constexpr Setting Content(const char* text) { return Text(Op::Content, text); }
constexpr Setting Image(const char* path) { return Text(Op::Image, path); }
constexpr Setting NormalImage(const char* path) { return Text(Op::NormalImage, path); }
constexpr Setting PressedImage(const char* path) { return Text(Op::PressedImage, path); }
constexpr Setting FocusedImage(const char* path) { return Text(Op::FocusedImage, path); }
constexpr Setting Images(std::span<const char* const> paths) { return {Op::Images, 0, 0, 0, 0, nullptr, paths, nullptr, nullptr}; }
constexpr Setting Pal(PaletteId id) { return With(Op::Palette, int(id)); }
constexpr Setting FontOf(FontId id) { return With(Op::NamedFont, int(id)); }
constexpr Setting IntProperty(const char* name, int value) { return {Op::IntProperty, value, 0, 0, 0, nullptr, {}, name, nullptr}; }
constexpr Setting BoolProperty(const char* name, bool on) { return {Op::BoolProperty, on ? 1 : 0, 0, 0, 0, nullptr, {}, name, nullptr}; }
constexpr Setting StringProperty(const char* name, const char* value)
{
    return {Op::StringProperty, 0, 0, 0, 0, value, {}, name, nullptr};
}
constexpr Setting PixmapProperty(const char* name, const char* path) { return {Op::PixmapProperty, 0, 0, 0, 0, path, {}, name, nullptr}; }
constexpr Setting PointProperty(const char* name, int x, int y) { return {Op::PointProperty, x, y, 0, 0, nullptr, {}, name, nullptr}; }
constexpr Setting ByteArrayProperty(const char* name, const char* bytes)
{
    return {Op::ByteArrayProperty, 0, 0, 0, 0, bytes, {}, name, nullptr};
}
constexpr Setting Raise() { return With(Op::Raise); }
constexpr Setting Stretch(int index, int stretch) { return With(Op::Stretch, index, stretch); }
constexpr Setting ScrollWidget(const char* widget) { return Text(Op::ScrollWidget, widget); }
constexpr Setting Buddy(const char* widget) { return Text(Op::Buddy, widget); }
constexpr Setting AddPage(const char* page) { return Text(Op::AddPage, page); }
constexpr Setting CurrentIndex(int index) { return With(Op::CurrentIndex, index); }
constexpr Setting SizeProperty(const char* name, int w, int h) { return {Op::SizeProperty, w, h, 0, 0, nullptr, {}, name, nullptr}; }
constexpr Setting Html(const char* html) { return Text(Op::Html, html); }
// One role more in the widget's own palette, solid; colours as 0xAARRGGBB.
constexpr Setting RoleColour(int role, std::uint32_t argb, std::uint32_t disabledArgb)
{
    return With(Op::PaletteRole, role, static_cast<int>(argb), static_cast<int>(disabledArgb));
}
// The property must be one the class declares; else the setting is reported and skipped.
constexpr Setting Declared(Setting property)
{
    property.declared = true;
    return property;
}
constexpr Setting NoFocus() { return With(Op::FocusPolicy, Qt::NoFocus); }
constexpr Setting AutoFill(bool on) { return With(Op::AutoFill, on ? 1 : 0); }
constexpr Setting WordWrap() { return With(Op::WordWrap, 1); }
// Repeating while held, the first repeat after the delay; the interval stays the toolkit's.
constexpr Setting AutoRepeat() { return With(Op::AutoRepeat, 1); }
constexpr Setting AutoRepeatDelay(int milliseconds) { return With(Op::AutoRepeatDelay, milliseconds); }
constexpr Setting AutoRepeatInterval(int milliseconds) { return With(Op::AutoRepeatInterval, milliseconds); }
constexpr Setting Direction(Qt::LayoutDirection direction) { return With(Op::LayoutDirection, direction); }
constexpr Setting SpacerSize(int w, int h, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    return With(Op::SpacerSize, w, h, horizontal, vertical);
}
constexpr Setting Locale(int qt4Language, int qt4Country) { return With(Op::Locale, qt4Language, qt4Country); }
constexpr Setting Apply(void (*apply)(QWidget*)) { return {Op::Apply, 0, 0, 0, 0, nullptr, {}, nullptr, apply}; }
constexpr Setting ShiftOnPress(int x, int y) { return With(Op::ShiftOnPress, x, y); }
constexpr Setting Spacing(int spacing) { return With(Op::Spacing, spacing); }
constexpr Setting Margin(int margin) { return With(Op::Margin, margin); }
constexpr Setting ContentsMargins(int left, int top, int right, int bottom)
{
    return With(Op::ContentsMargins, left, top, right, bottom);
}

}  // namespace rows

namespace detail {

inline bool SameName(const char* a, const char* b)
{
    return a && b && std::string_view(a) == std::string_view(b);
}

// Each double-quoted resource path (":/...") of the text, in order; the path lives for the call.
template <typename Visit>
void ForEachQuotedPath(const char* text, Visit&& visit)
{
    if (text == nullptr)
        return;
    const std::string_view all(text);
    std::size_t at = 0;
    while ((at = all.find("\":/", at)) != std::string_view::npos) {
        const std::size_t end = all.find('"', at + 1);
        if (end == std::string_view::npos)
            return;
        const std::string path(all.substr(at + 1, end - at - 1));
        visit(path.c_str());
        at = end + 1;
    }
}

}  // namespace detail

template <typename Visit>
void ForEachPicture(const RowTable& table, int layoutWidth, int layoutHeight, Visit&& visit)
{
    struct Box {
        const char* name;
        int width;
        int height;
    };
    // Each row's own size, else its parent's: rows come after their parents.
    std::array<Box, 256> boxes{};
    std::size_t count = 0;
    auto sizeOf = [&](const char* name, int* width, int* height) {
        *width = layoutWidth;
        *height = layoutHeight;
        for (std::size_t i = 0; name && i < count; ++i) {
            if (detail::SameName(boxes[i].name, name)) {
                *width = boxes[i].width;
                *height = boxes[i].height;
            }
        }
    };
    for (const Row& row : table.rows) {
        if (row.kind == Kind::Step || row.kind == Kind::Spacer || row.where.place == Place::Nested ||
            row.where.place == Place::OnTarget)
            continue;
        int width = 0;
        int height = 0;
        sizeOf(row.where.form ? table.rows.front().name : row.where.parent, &width, &height);
        for (const Setting& s : row.settings) {
            if (s.op == Op::Geometry) {
                width = s.c;
                height = s.d;
            }
        }
        if (count < boxes.size())
            boxes[count++] = {row.name, width, height};
        for (const Setting& s : row.settings) {
            switch (s.op) {
            case Op::Image:
            case Op::NormalImage:
            case Op::PressedImage:
            case Op::FocusedImage:
            case Op::PixmapProperty: visit(PictureUse{s.text, row.name, s.op, s.name, width, height}); break;
            case Op::StringProperty:
                // Prompt pictures go by path.
                if (s.text && s.text[0] == ':')
                    visit(PictureUse{s.text, row.name, s.op, s.name, width, height});
                break;
            case Op::Images:
                for (const char* path : s.list)
                    visit(PictureUse{path, row.name, s.op, nullptr, width, height});
                break;
            case Op::ByteArrayProperty:
                // A data-field bar's configuration names its fields' pictures in quotes.
                detail::ForEachQuotedPath(s.text, [&](const char* path) {
                    visit(PictureUse{path, row.name, s.op, s.name, width, height});
                });
                break;
            default: break;
            }
        }
    }
}

}  // namespace cvnLayoutKestra
