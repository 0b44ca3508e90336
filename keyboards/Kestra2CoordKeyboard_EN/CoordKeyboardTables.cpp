// The coordinate keyboard's 22 pages as one build program and its 225 keys in creation order.
// Every source text stands here once per use, in the keyboard's translation context, so that
// lupdate finds exactly what the keys look up.
#include "CoordKeyboardTables.h"

#include <QtCore/qglobal.h>
#include <cstring>

namespace CoordKeyboard {

namespace {

using P = QSizePolicy;
constexpr auto kMin = QSizePolicy::Minimum;
constexpr auto kFix = QSizePolicy::Fixed;
constexpr auto kExp = QSizePolicy::Expanding;

struct Margins {
    int left, top, right, bottom;
};

constexpr Step PageStep(const char* name, const char* layout, int spacing)
{
    Step s{Op::Page, name, layout};
    s.a = spacing;
    return s;
}

constexpr Step SpacerStep(int width, int height, P::Policy horizontal, P::Policy vertical)
{
    Step s{Op::Spacer};
    s.a = width;
    s.b = height;
    s.horizontal = horizontal;
    s.vertical = vertical;
    return s;
}

// The frame's spacers: 20 x 18 at the top, 20 x 4 before the control row.
constexpr Step kTop = SpacerStep(20, 18, kMin, kFix);
constexpr Step kBottom = SpacerStep(20, 4, kMin, kFix);
// The spacers that centre a key in its row.
constexpr Step kSide = SpacerStep(40, 20, kExp, kMin);

constexpr Step RowStep(const char* name, int spacing = kUnset)
{
    Step s{Op::Row, name};
    s.a = spacing;
    return s;
}

constexpr Step RowStep(const char* name, int spacing, Margins m)
{
    Step s = RowStep(name, spacing);
    s.setMargins = true;
    s.left = m.left;
    s.top = m.top;
    s.right = m.right;
    s.bottom = m.bottom;
    return s;
}

template <typename... Stretch>
constexpr Step WithStretch(Op op, Stretch... stretch)
{
    Step s{op};
    const int values[] = {0, static_cast<int>(stretch)...};
    for (std::size_t i = 1; i < sizeof...(Stretch) + 1 && i <= kMaxStretches; ++i)
        s.stretch[i - 1] = static_cast<std::int8_t>(values[i]);
    return s;
}

template <typename... Stretch>
constexpr Step EndRow(Stretch... stretch)
{
    return WithStretch(Op::EndRow, stretch...);
}

template <typename... Stretch>
constexpr Step EndPage(Stretch... stretch)
{
    return WithStretch(Op::EndPage, stretch...);
}

constexpr Step KeysStep(int count)
{
    Step s{Op::Keys};
    s.a = count;
    return s;
}

constexpr Step Control(const char* name)
{
    return {Op::ControlRow, name};
}

constexpr Step IconStep(const char* name, const char* picture, int width, int height, bool held)
{
    Step s{Op::Icon, name, picture};
    s.a = width;
    s.b = height;
    s.c = held ? 1 : 0;
    return s;
}

constexpr Step OverlayStep(const char* name, int x, int y, int width, int height)
{
    Step s{Op::Overlay, name};
    s.a = x;
    s.b = y;
    s.c = width;
    s.d = height;
    return s;
}

constexpr Margins kKeypad{45, kUnset, 44, kUnset};
constexpr Margins kKeypadTight{45, 0, 44, 0};
constexpr Margins kArrows{10, kUnset, 9, kUnset};
constexpr Margins kArrowsTight{10, 0, 9, 0};

constexpr Step kProgram[] = {
    // Letters.
    PageStep("Alpha", "verticalLayout", 2),
    kTop,
    RowStep("horizontalLayout_4", 1), KeysStep(10), EndRow(),
    RowStep("horizontalLayout_5", 1, {14, kUnset, 13, kUnset}), KeysStep(9), EndRow(),
    RowStep("horizontalLayout_6", 1, {37, kUnset, 0, 0}), KeysStep(8), EndRow(0, 0, 0, 0, 0, 0, 0, 1),
    kBottom,
    Control("horizontalLayout"),
    EndPage(0, 1, 1, 1, 0, 1),

    // The two pictures.
    PageStep("Rocker", "verticalLayout_2", 3),
    SpacerStep(20, 40, kMin, kExp),
    RowStep("horizontalLayout_11"), IconStep("iconRocker", ":/Bkgd/bkgd_KB_Rocker.mif", 240, 115, false), EndRow(),
    kBottom,
    Control("horizontalLayout_12"),
    EndPage(),

    PageStep("Satellite", "verticalLayout_5", 3),
    IconStep("iconSatellite", ":/Bkgd/bkgd_Satellite_L.mif", 240, 188, true),
    OverlayStep("layoutWidget", 0, 155, 239, 31),
    Control("horizontalLayout_26"),
    {Op::EndOverlay},
    EndPage(),

    // Digits and signs.
    PageStep("Numeric", "verticalLayout_3", 2),
    RowStep("horizontalLayout_2", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_9", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_13", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_14", 1, kKeypad), KeysStep(3), EndRow(0, 0, 1),
    Control("horizontalLayout_16"),
    EndPage(1, 1, 1, 1, 1),

    PageStep("Signs", "verticalLayout_16", 3),
    SpacerStep(20, 32, kMin, kExp),
    RowStep("horizontalLayout_65"), kSide, KeysStep(1), kSide, EndRow(1, 2, 1),
    SpacerStep(20, 33, kMin, kExp),
    RowStep("horizontalLayout_66"), kSide, KeysStep(1), kSide, EndRow(1, 2, 1),
    SpacerStep(20, 12, kMin, kExp),
    RowStep("horizontalLayout_83"), kSide, KeysStep(1), kSide, EndRow(1, 2, 1),
    SpacerStep(20, 32, kMin, kExp),
    Control("horizontalLayout_60"),
    EndPage(1, 3, 1, 3, 1, 3, 1, 3),

    // The hemispheres as a cross in a 3 x 3 grid.
    PageStep("Hemisphere", "verticalLayout_4", 3),
    {Op::Grid, "gridLayout"},
    kSide, KeysStep(1), kSide,
    KeysStep(1), kSide, KeysStep(1),
    kSide, KeysStep(1), SpacerStep(17, 17, kExp, kMin),
    {Op::EndGrid},
    Control("horizontalLayout_15"),
    EndPage(4, 1),

    // The British grid squares: a ring of seven pages.
    PageStep("OSGBZones1", "verticalLayout_6", 2),
    RowStep("horizontalLayout_17"), kTop, EndRow(1),
    RowStep("horizontalLayout_19", 1, kKeypadTight), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_20", 1, kArrowsTight), KeysStep(5), EndRow(),
    RowStep("horizontalLayout_21", 1, kKeypadTight), KeysStep(3), EndRow(),
    kBottom,
    Control("horizontalLayout_18"),
    EndPage(),

    PageStep("OSGBZones2", "verticalLayout_7", 2),
    RowStep("horizontalLayout_24"), kTop, EndRow(1),
    RowStep("horizontalLayout_23", 1, kKeypadTight), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_25", 1, kArrowsTight), KeysStep(5), EndRow(),
    RowStep("horizontalLayout_29", 1, kKeypadTight), KeysStep(3), EndRow(),
    kBottom,
    Control("horizontalLayout_22"),
    EndPage(),

    PageStep("OSGBZones3", "verticalLayout_8", 2),
    RowStep("horizontalLayout_32"), kTop, EndRow(1),
    RowStep("horizontalLayout_33", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_34", 1, kArrows), KeysStep(5), EndRow(),
    RowStep("horizontalLayout_31", 1, kKeypad), KeysStep(3), EndRow(),
    kBottom,
    Control("horizontalLayout_30"),
    EndPage(),

    PageStep("OSGBZones4", "verticalLayout_9", 2),
    RowStep("horizontalLayout_37"), kTop, EndRow(1),
    RowStep("horizontalLayout_35", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_38", 1, kArrows), KeysStep(5), EndRow(),
    RowStep("horizontalLayout_36", 1, kKeypad), KeysStep(3), EndRow(),
    kBottom,
    Control("horizontalLayout_39"),
    EndPage(),

    PageStep("OSGBZones5", "verticalLayout_10", 2),
    RowStep("horizontalLayout_41"), SpacerStep(40, 18, kMin, kFix), EndRow(1),
    RowStep("horizontalLayout_44", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_43", 1, kArrows), KeysStep(5), EndRow(),
    RowStep("horizontalLayout_92", 1, kKeypad), KeysStep(3), EndRow(),
    kBottom,
    Control("horizontalLayout_40"),
    EndPage(),

    PageStep("OSGBZones6", "verticalLayout_101", 2),
    SpacerStep(40, 18, kMin, kFix),
    RowStep("horizontalLayout_84", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_85", 1, kArrows), KeysStep(5), EndRow(),
    RowStep("horizontalLayout_86", 1, kKeypad), KeysStep(3), EndRow(),
    kBottom,
    Control("horizontalLayout_93"),
    EndPage(),

    PageStep("OSGBZones7", "verticalLayout_102", 2),
    SpacerStep(40, 18, kMin, kFix),
    RowStep("horizontalLayout_88", 1, {45, kUnset, 94, kUnset}), KeysStep(2), EndRow(),
    RowStep("horizontalLayout_87", 1, kArrows), KeysStep(1), SpacerStep(148, 40, kFix, kMin), KeysStep(1), EndRow(),
    SpacerStep(28, 48, kMin, kFix),
    Control("horizontalLayout_94"),
    EndPage(),

    // The Irish grid squares: two pages that lead to each other.
    PageStep("IrishZones1", "verticalLayout_11", 2),
    RowStep("horizontalLayout_47"), SpacerStep(40, 18, kMin, kFix), EndRow(1),
    RowStep("horizontalLayout_48", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_45", 1, kArrows), KeysStep(5), EndRow(),
    RowStep("horizontalLayout_42", 1, kKeypad), KeysStep(3), EndRow(),
    kBottom,
    Control("horizontalLayout_46"),
    EndPage(),

    PageStep("IrishZones2", "verticalLayout_12", 2),
    RowStep("horizontalLayout_50"), kTop, EndRow(1),
    RowStep("horizontalLayout_51", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_52", 1, kArrows), KeysStep(5), EndRow(),
    RowStep("horizontalLayout_53", 1, kKeypad), KeysStep(3), EndRow(),
    kBottom,
    Control("horizontalLayout_49"),
    EndPage(),

    // The zones of the other national grids.
    PageStep("GermanZones", "verticalLayout_13", 2),
    kTop,
    RowStep("horizontalLayout_54", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_55", 1, kKeypad), KeysStep(2), kSide, EndRow(1, 1, 1),
    SpacerStep(20, 48, kMin, kFix),
    Control("horizontalLayout_56"),
    EndPage(),

    PageStep("FrenchZones", "verticalLayout_14", 2),
    kTop,
    RowStep("horizontalLayout_58", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_59", 1, kKeypad), KeysStep(1), kSide, EndRow(1, 2),
    SpacerStep(20, 48, kMin, kFix),
    Control("horizontalLayout_57"),
    EndPage(),

    PageStep("IndianZones", "verticalLayout_15", 2),
    kTop,
    RowStep("horizontalLayout_64", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_63", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_61", 1, kKeypad), KeysStep(3), EndRow(),
    kBottom,
    Control("horizontalLayout_62"),
    EndPage(),

    PageStep("ChinaZones", "verticalLayout_17", 2),
    kTop,
    RowStep("horizontalLayout_71", 1, {20, kUnset, 19, kUnset}), KeysStep(4), EndRow(),
    RowStep("horizontalLayout_68", 1, {20, kUnset, 19, kUnset}), KeysStep(4), EndRow(),
    RowStep("horizontalLayout_70", 1, {20, kUnset, 19, kUnset}), KeysStep(3), SpacerStep(50, 20, kFix, kMin), EndRow(),
    kBottom,
    Control("horizontalLayout_67"),
    EndPage(),

    PageStep("IndonesiaZones", "verticalLayout_18", 2),
    kTop,
    RowStep("horizontalLayout_72", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_74", 1, kKeypad), KeysStep(3), EndRow(),
    RowStep("horizontalLayout_75", 1, kKeypad), KeysStep(3), EndRow(),
    kBottom,
    Control("horizontalLayout_73"),
    EndPage(),

    PageStep("SAfricaZones", "verticalLayout_19", 2),
    kTop,
    RowStep("horizontalLayout_79"), kSide, KeysStep(1), kSide, EndRow(1, 2, 1),
    RowStep("horizontalLayout_76"), kSide, KeysStep(1), kSide, EndRow(1, 2, 1),
    RowStep("horizontalLayout_77"), kSide, KeysStep(1), kSide, EndRow(1, 2, 1),
    kBottom,
    Control("horizontalLayout_78"),
    EndPage(),

    PageStep("SwedishZones", "verticalLayout_20", 3),
    SpacerStep(20, 32, kMin, kExp),
    RowStep("horizontalLayout_80"), kSide, KeysStep(1), kSide, EndRow(1, 3, 1),
    SpacerStep(20, 17, kMin, kExp),
    RowStep("horizontalLayout_81"), kSide, KeysStep(1), kSide, EndRow(1, 3, 1),
    SpacerStep(20, 32, kMin, kExp),
    Control("horizontalLayout_82"),
    EndPage(0, 1, 0, 1, 0, 1),
};

constexpr KeyRecord kKeys[] = {
    {"Q", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Q"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "q"), nullptr},
    {"W", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "W"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "w"), nullptr},
    {"E", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "E"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "e"), nullptr},
    {"R", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "R"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "r"), nullptr},
    {"T", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "T"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "t"), nullptr},
    {"Y", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Y"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "y"), nullptr},
    {"U", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "U"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "u"), nullptr},
    {"I", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "I"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "i"), nullptr},
    {"O", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "O"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "o"), nullptr},
    {"P", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "P"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "p"), nullptr},
    {"A", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "A"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "a"), nullptr},
    {"S", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "S"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "s"), nullptr},
    {"D", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "D"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "d"), nullptr},
    {"F", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "F"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "f"), nullptr},
    {"G", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "G"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "g"), nullptr},
    {"H", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "H"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "h"), nullptr},
    {"J", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "J"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "j"), nullptr},
    {"K", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "K"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "k"), nullptr},
    {"L", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "L"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "l"), nullptr},
    {"Z", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Z"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "z"), nullptr},
    {"X", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "X"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "x"), nullptr},
    {"C", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "C"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "c"), nullptr},
    {"V", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "V"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "v"), nullptr},
    {"B", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "B"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "b"), nullptr},
    {"N", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "N"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "n"), nullptr},
    {"M", KeyStyle::Letter, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "M"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "m"), nullptr},
    {"Backspace", KeyStyle::Backspace, nullptr, nullptr, nullptr, 35, 35},
    {"Cancel", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"Cancel_2", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_2", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"Cancel_3", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_6", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"Num1", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "1"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "1"), nullptr},
    {"Num2", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "2"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "2"), nullptr},
    {"Num3", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "3"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "3"), nullptr},
    {"Num4", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "4"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "4"), nullptr},
    {"Num5", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "5"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "5"), nullptr},
    {"Num6", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "6"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "6"), nullptr},
    {"Num7", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "7"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "7"), nullptr},
    {"Num8", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "8"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "8"), nullptr},
    {"Num9", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "9"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "9"), nullptr},
    {"Period", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "."), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "."), nullptr, 49, 0},
    {"Num0", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "0"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "0"), nullptr, 49, 0},
    {"Backspace_4", KeyStyle::Backspace, nullptr, nullptr, nullptr, 49, 34},
    {"Cancel_4", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_7", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"Plus", KeyStyle::Sign, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "+"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "+"), nullptr},
    {"Minus", KeyStyle::Sign, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "-"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "-"), nullptr},
    {"Numbers", KeyStyle::NumbersKey, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Numbers"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Numbers"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Numeric")},
    {"Cancel_16", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_19", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"North", KeyStyle::Hemisphere, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "N"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "n"), nullptr},
    {"West", KeyStyle::Hemisphere, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "W"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "w"), nullptr},
    {"East", KeyStyle::Hemisphere, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "E"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "e"), nullptr},
    {"South", KeyStyle::Hemisphere, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "S"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "s"), nullptr},
    {"Cancel_5", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_8", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"HP", KeyStyle::FirstSquare, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "HP"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "hp"), nullptr},
    {"HT", KeyStyle::FirstSquare, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "HT"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ht"), nullptr},
    {"HU", KeyStyle::FirstSquare, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "HU"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "hu"), nullptr},
    {"prevPage_7", KeyStyle::Previous, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OSGBZones7")},
    {"HW", KeyStyle::FirstSquare, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "HW"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "hw"), nullptr},
    {"HX", KeyStyle::FirstSquare, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "HX"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "hx"), nullptr},
    {"HY", KeyStyle::FirstSquare, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "HY"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "hy"), nullptr},
    {"nextPage_4", KeyStyle::Next, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OSGBZones2")},
    {"HZ", KeyStyle::FirstSquare, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "HZ"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "hz"), nullptr},
    {"NA", KeyStyle::FirstSquare, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NA"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "na"), nullptr},
    {"NB", KeyStyle::FirstSquare, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NB"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nb"), nullptr},
    {"Cancel_6", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_9", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"NC", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NC"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nc"), nullptr, 49, 39},
    {"ND", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ND"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nd"), nullptr, 49, 39},
    {"NF", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NF"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nf"), nullptr, 49, 39},
    {"prevPage_8", KeyStyle::Previous, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OSGBZones1")},
    {"NH", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NH"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nh"), nullptr, 49, 39},
    {"NG", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NG"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ng"), nullptr, 49, 39},
    {"NJ", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NJ"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nj"), nullptr, 49, 39},
    {"nextPage_5", KeyStyle::Next, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OSGBZones3")},
    {"NK", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NK"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nk"), nullptr, 49, 39},
    {"NL", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NL"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nl"), nullptr, 49, 39},
    {"NM", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NM"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nm"), nullptr, 49, 39},
    {"Cancel_7", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_10", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"NN", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NN"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nn"), nullptr},
    {"NO", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NO"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "no"), nullptr},
    {"NR", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NR"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nr"), nullptr},
    {"prevPage_9", KeyStyle::Previous, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OSGBZones2")},
    {"NS", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NS"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ns"), nullptr},
    {"NT", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NT"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nt"), nullptr},
    {"NU", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NU"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nu"), nullptr},
    {"nextPage_6", KeyStyle::Next, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OSGBZones4")},
    {"NW", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NW"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nw"), nullptr},
    {"NX", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NX"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nx"), nullptr},
    {"NY", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NY"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ny"), nullptr},
    {"Cancel_8", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_11", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"NZ", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "NZ"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "nz"), nullptr},
    {"OV", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OV"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ov"), nullptr},
    {"SC", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SC"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "sc"), nullptr},
    {"prevPage_10", KeyStyle::Previous, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OSGBZones3")},
    {"SD", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SD"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "sd"), nullptr},
    {"SE", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SE"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "se"), nullptr},
    {"SH", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SH"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "sh"), nullptr},
    {"nextPage_7", KeyStyle::Next, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OSGBZones5")},
    {"SJ", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SJ"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "sj"), nullptr},
    {"SK", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SK"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "sk"), nullptr},
    {"SM", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SM"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "sm"), nullptr},
    {"Cancel_9", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_12", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"SN", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SN"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "sn"), nullptr},
    {"SO", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SO"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "so"), nullptr},
    {"SP", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SP"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "sp"), nullptr},
    {"prevPage_11", KeyStyle::Previous, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OSGBZones4")},
    {"SR", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SR"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "sr"), nullptr},
    {"SS", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SS"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ss"), nullptr},
    {"ST", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ST"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "st"), nullptr},
    {"nextPage_8", KeyStyle::Next, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OSGBZones6")},
    {"SU", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SU"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "su"), nullptr},
    {"SV", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SV"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "sv"), nullptr},
    {"SW", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SW"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "sw"), nullptr},
    {"Cancel_10", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_13", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"SX", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SX"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "sx"), nullptr},
    {"SY", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SY"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "sy"), nullptr},
    {"SZ", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "SZ"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "sz"), nullptr},
    {"prevPage_14", KeyStyle::Previous, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OSGBZones5")},
    {"TA", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "TA"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ta"), nullptr},
    {"TF", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "TF"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "tf"), nullptr},
    {"TG", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "TG"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "tg"), nullptr},
    {"nextPage_11", KeyStyle::Next, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OSGBZones7")},
    {"TL", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "TL"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "tl"), nullptr},
    {"TM", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "TM"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "tm"), nullptr},
    {"TQ", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "TQ"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "tq"), nullptr},
    {"Cancel_21", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_24", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"TR", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "TR"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "tr"), nullptr},
    {"TV", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "TV"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "tv"), nullptr},
    {"prevPage_15", KeyStyle::Previous, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OSGBZones6")},
    {"nextPage_12", KeyStyle::Next, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OSGBZones1")},
    {"Cancel_22", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_25", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"IB", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IB"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ib"), nullptr},
    {"IC", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IC"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ic"), nullptr},
    {"ID", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ID"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "id"), nullptr},
    {"prevPage_12", KeyStyle::Previous, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IrishZones2")},
    {"IF", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IF"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "if"), nullptr},
    {"IG", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IG"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ig"), nullptr},
    {"IH", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IH"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ih"), nullptr},
    {"nextPage_9", KeyStyle::Next, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IrishZones2")},
    {"IJ", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IJ"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ij"), nullptr},
    {"IL", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IL"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "il"), nullptr},
    {"IM", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IM"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "im"), nullptr},
    {"Cancel_11", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_14", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"IN_Key", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IN"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "in"), nullptr},
    {"IO", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IO"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "io"), nullptr},
    {"IQ", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IQ"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "iq"), nullptr},
    {"prevPage_13", KeyStyle::Previous, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IrishZones1")},
    {"IR", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IR"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ir"), nullptr},
    {"IS", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IS"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "is"), nullptr},
    {"IT", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IT"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "it"), nullptr},
    {"nextPage_10", KeyStyle::Next, nullptr, nullptr, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IrishZones1")},
    {"IV", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IV"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "iv"), nullptr},
    {"IW", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IW"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "iw"), nullptr},
    {"IX", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "IX"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "ix"), nullptr},
    {"Cancel_12", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_15", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"G2", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "2"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "2"), nullptr},
    {"G3", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "3"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "3"), nullptr},
    {"G4", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "4"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "4"), nullptr},
    {"G5", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "5"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "5"), nullptr},
    {"G6", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "6"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "6"), nullptr},
    {"Cancel_13", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_16", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"F1", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "1"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "1"), nullptr},
    {"F2", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "2"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "2"), nullptr},
    {"F3", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "3"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "3"), nullptr},
    {"F4", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "4"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "4"), nullptr},
    {"Cancel_14", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_17", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"In0", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "0"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "0"), nullptr},
    {"In1A", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "1A"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "1a"), nullptr},
    {"In1B", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "1B"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "1b"), nullptr},
    {"In2A", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "2A"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "2a"), nullptr},
    {"In2B", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "2B"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "2b"), nullptr},
    {"In3A", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "3A"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "3a"), nullptr},
    {"In3B", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "3B"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "3b"), nullptr},
    {"In4A", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "4A"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "4a"), nullptr},
    {"In4B", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "4B"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "4b"), nullptr},
    {"Cancel_15", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_18", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"CN13", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "13"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "13"), nullptr},
    {"CN14", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "14"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "14"), nullptr},
    {"CN15", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "15"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "15"), nullptr},
    {"CN16", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "16"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "16"), nullptr},
    {"CN17", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "17"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "17"), nullptr},
    {"CN18", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "18"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "18"), nullptr},
    {"CN19", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "19"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "19"), nullptr},
    {"CN20", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "20"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "20"), nullptr},
    {"CN21", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "21"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "21"), nullptr},
    {"CN22", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "22"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "22"), nullptr},
    {"CN23", KeyStyle::Digit, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "23"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "23"), nullptr},
    {"Cancel_17", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_20", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"Ind46", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "46"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "46"), nullptr},
    {"Ind47", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "47"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "47"), nullptr},
    {"Ind48", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "48"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "48"), nullptr},
    {"Ind49", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "49"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "49"), nullptr},
    {"Ind50", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "50"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "50"), nullptr},
    {"Ind51", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "51"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "51"), nullptr},
    {"Ind52", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "52"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "52"), nullptr},
    {"Ind53", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "53"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "53"), nullptr},
    {"Ind54", KeyStyle::Square, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "54"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "54"), nullptr},
    {"Cancel_18", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_21", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"SA34", KeyStyle::SouthAfrican, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "34"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "34"), nullptr},
    {"SA35", KeyStyle::SouthAfrican, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "35"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "35"), nullptr},
    {"SA36", KeyStyle::SouthAfrican, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "36"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "36"), nullptr},
    {"Cancel_19", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_22", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
    {"RT90", KeyStyle::Swedish, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "90"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "90"), nullptr},
    {"Ref99", KeyStyle::Swedish, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "-Ref99"), QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "-Ref99"), nullptr},
    {"Cancel_20", KeyStyle::Cancel, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Cancel"), nullptr, nullptr},
    {"OK_23", KeyStyle::Ok, QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "OK"), nullptr, nullptr},
};

constexpr Style kStyles[] = {
    // font, type, faces, toggled pressed, sets code, code, shift, texts
    {Font::Bold14, cvnKeyButton::Regular, Faces::Key01, false, false, Qt::Key_unknown, true, Texts::Full},
    {Font::Bold18, cvnKeyButton::Regular, Faces::Key02, false, false, Qt::Key_unknown, true, Texts::Full},
    {Font::Bold18, cvnKeyButton::Regular, Faces::Key02, true, false, Qt::Key_unknown, true, Texts::Full},
    {Font::Bold18, cvnKeyButton::Regular, Faces::Key02, false, false, Qt::Key_unknown, false, Texts::Full},
    {Font::Bold22, cvnKeyButton::Regular, Faces::Key02, false, false, Qt::Key_unknown, true, Texts::Full},
    {Font::Bold18, cvnKeyButton::Regular, Faces::OkCancel, false, true, Qt::Key_unknown, false, Texts::Full},
    {Font::Plain16, cvnKeyButton::Regular, Faces::OkCancel, false, true, Qt::Key_unknown, false, Texts::Full},
    {Font::Plain16, cvnKeyButton::Paging, Faces::OkCancel, false, true, Qt::Key_unknown, false, Texts::Full},
    {Font::Plain18, cvnKeyButton::Regular, Faces::OkCancel, false, true, Qt::Key_unknown, false, Texts::Full},
    {Font::Plain16, cvnKeyButton::Control, Faces::BackSpace, false, true, Qt::Key_Backspace, false, Texts::Label},
    {Font::Plain16, cvnKeyButton::Control, Faces::OkCancel, false, true, Qt::Key_Escape, false, Texts::Label},
    {Font::Plain16, cvnKeyButton::Control, Faces::OkCancel, false, true, Qt::Key_Enter, false, Texts::Label},
    {Font::None, cvnKeyButton::Paging, Faces::ArrowLeft, false, false, Qt::Key_unknown, false, Texts::Link},
    {Font::None, cvnKeyButton::Paging, Faces::ArrowRight, false, false, Qt::Key_unknown, false, Texts::Link},
};
static_assert(std::size(kStyles) == static_cast<std::size_t>(KeyStyle::Next) + 1);

constexpr const char* kFacePaths[kFaceSetCount][3] = {
    {":/Buttons/b_KB_01.mif", ":/Buttons/b_KB_01_f.mif", ":/Buttons/b_KB_01_h.mif"},
    {":/Buttons/b_KB_02.mif", ":/Buttons/b_KB_02_f.mif", ":/Buttons/b_KB_02_h.mif"},
    {":/Buttons/b_KB_OK&Cancel.mif", ":/Buttons/b_KB_OK&Cancel_f.mif", ":/Buttons/b_KB_OK&Cancel_h.mif"},
    {":/Buttons/b_KB_BackSpace.mif", ":/Buttons/b_KB_BackSpace_f.mif", ":/Buttons/b_KB_BackSpace_h.mif"},
    {":/Buttons/b_KB_Arrow_Left_02.mif", ":/Buttons/b_KB_Arrow_Left_02_f.mif", ":/Buttons/b_KB_Arrow_Left_02_h.mif"},
    {":/Buttons/b_KB_Arrow_Right_02.mif", ":/Buttons/b_KB_Arrow_Right_02_f.mif",
     ":/Buttons/b_KB_Arrow_Right_02_h.mif"},
};
constexpr const char* kBackgrounds[] = {":/Bkgd/bkgd_KB_Rocker.mif", ":/Bkgd/bkgd_Satellite_L.mif"};
static_assert(kFaceSetCount * 3 + std::size(kBackgrounds) == kPictureCount);

// What the program makes, counted at compile time: keys, pages and record entries.
struct Counts {
    std::size_t keys = 0;
    std::size_t pages = 0;
    std::size_t entries = 1;  // the keyboard
};

constexpr Counts Count()
{
    Counts n;
    for (const Step& s : kProgram) {
        switch (s.op) {
        case Op::Page: n.entries += 2; ++n.pages; break;
        case Op::Spacer:
        case Op::Row:
        case Op::Grid:
        case Op::Icon:
        case Op::Overlay: ++n.entries; break;
        case Op::Keys: n.entries += static_cast<std::size_t>(s.a); n.keys += static_cast<std::size_t>(s.a); break;
        case Op::ControlRow: n.entries += 3; n.keys += 2; break;
        case Op::EndRow:
        case Op::EndGrid:
        case Op::EndOverlay:
        case Op::EndPage: break;
        }
    }
    return n;
}

constexpr bool TextsFitPatterns()
{
    for (const KeyRecord& key : kKeys) {
        const Texts texts = kStyles[static_cast<std::size_t>(key.style)].texts;
        if (texts == Texts::Full && (!key.upper || !key.lower))
            return false;
        if (texts == Texts::Link && (!key.page || key.upper || key.lower))
            return false;
        if (texts == Texts::Label && (key.lower || key.page))
            return false;
    }
    return true;
}

static_assert(Count().keys == kKeyCount && std::size(kKeys) == kKeyCount);
static_assert(Count().pages == kPageCount);
static_assert(Count().entries == kRecordSize);
static_assert(TextsFitPatterns());

const char* const kTitle = QT_TRANSLATE_NOOP("Kestra2CoordKeyboard_ENContainer", "Coordinate Entry Keyboard");

}  // namespace

const Style& StyleOf(KeyStyle style)
{
    return kStyles[static_cast<std::size_t>(style)];
}

std::span<const Step> BuildProgram()
{
    return kProgram;
}

std::span<const KeyRecord> Keys()
{
    return kKeys;
}

const char* FacePath(Faces faces, int form)
{
    return kFacePaths[static_cast<std::size_t>(faces)][form];
}

int PictureIndex(const char* path)
{
    for (std::size_t i = 0; i < kPictureCount; ++i) {
        if (std::strcmp(PicturePath(static_cast<int>(i)), path) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const char* PicturePath(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= kPictureCount)
        return "";
    const auto at = static_cast<std::size_t>(index);
    return at < kFaceSetCount * 3 ? kFacePaths[at / 3][at % 3] : kBackgrounds[at - kFaceSetCount * 3];
}

const char* TitleText()
{
    return kTitle;
}

}  // namespace CoordKeyboard
