#include "Ui_Impl_Kestra2Keyboard_ENContainer.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "CvnWidget.h"
#include "KeyboardFrame.h"
#include "KeyboardKeys.h"
#include "KeyboardLayoutProxy.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"

// Texts are made with fromLatin1 or fromUtf8, never QStringLiteral: Qt's caches (the font
// cache first) keep copies past the widgets, and a literal's characters would go with the library.

namespace {

using Kestra2KeyboardEN::kLayoutName;
using Kestra2KeyboardEN::kProxyName;
using Kestra2KeyboardEN::kTranslationContext;
using KeyMember = cvnKeyButton* KeyboardLayoutProxy::*;

// The target and the keyboard in it, in pixels.
constexpr int kTargetWidth = 240;
constexpr int kTargetHeight = 234;
constexpr QRect kKeyboardGeometry(9, 0, 220, 232);
// Each page's grid of 7 x 4 character keys, 27 pixels high whatever the grid's height.
constexpr QRect kGridGeometry(0, 5, 220, 191);
constexpr int kGridKeyHeight = 27;
constexpr int kUnboundedSize = 16777215;
constexpr int kPageKeyRadius = 5;

// Point sizes, all bold; D14 keeps the inherited family. "Arial" is Liberation Sans here.
enum class Font { None, A16, A14, A10, D14 };

constexpr cvnKeyboards::KeyFont FontOf(Font code)
{
    switch (code) {
    case Font::A16: return {"Arial", 16, true};
    case Font::A14: return {"Arial", 14, true};
    case Font::A10: return {"Arial", 10, true};
    case Font::D14: return {nullptr, 14, true};
    case Font::None: break;
    }
    return cvnKeyboards::kNoFont;
}

// The key faces of the application's image resources (names are case-sensitive as written).
enum class Face { TopLeft, TopRight, BottomLeft, BottomRight, Centre, Shift, Space, MoveLeft, MoveRight, Ok, Selector };

using cvnKeyboards::FaceFiles;

// Most sets are a base name with "_f" (focused, also toggled) and "_h" (pressed) forms.
FaceFiles Files(Face face)
{
    switch (face) {
    case Face::TopLeft:
        return {":/Buttons/Keyboard_Kestra0/left_top.mif", ":/Buttons/Keyboard_Kestra0/left_top_f.mif",
                ":/Buttons/Keyboard_Kestra0/left_top_h.mif", ":/Buttons/Keyboard_Kestra0/left_top_f.mif"};
    case Face::TopRight:
        return {":/Buttons/Keyboard_Kestra0/right_top.mif", ":/Buttons/Keyboard_Kestra0/right_top_f.mif",
                ":/Buttons/Keyboard_Kestra0/right_top_h.mif", ":/Buttons/Keyboard_Kestra0/right_top_f.mif"};
    case Face::BottomLeft:
        return {":/Buttons/Keyboard_Kestra0/left_bottom.mif", ":/Buttons/Keyboard_Kestra0/left_bottom_f.mif",
                ":/Buttons/Keyboard_Kestra0/left_bottom_h.mif", ":/Buttons/Keyboard_Kestra0/left_bottom_f.mif"};
    case Face::BottomRight:
        return {":/Buttons/Keyboard_Kestra0/right_bottom.mif", ":/Buttons/Keyboard_Kestra0/right_bottom_f.mif",
                ":/Buttons/Keyboard_Kestra0/right_bottom_h.mif", ":/Buttons/Keyboard_Kestra0/right_bottom_f.mif"};
    case Face::Centre:
        return {":/Buttons/Keyboard_Kestra0/CenterKey.mif", ":/Buttons/Keyboard_Kestra0/CenterKey_f.mif",
                ":/Buttons/Keyboard_Kestra0/CenterKey_h.mif", ":/Buttons/Keyboard_Kestra0/CenterKey_f.mif"};
    case Face::Shift:
        return {":/Buttons/Keyboard_Kestra0/shift_key.mif", ":/Buttons/Keyboard_Kestra0/shift_key_f.mif",
                ":/Buttons/Keyboard_Kestra0/shift_key_h.mif", ":/Buttons/Keyboard_Kestra0/shift_key_f.mif"};
    case Face::Space:
        return {":/Buttons/Keyboard_Kestra0/space_key.mif", ":/Buttons/Keyboard_Kestra0/space_key_f.mif",
                ":/Buttons/Keyboard_Kestra0/space_key_h.mif", ":/Buttons/Keyboard_Kestra0/space_key_f.mif"};
    case Face::MoveLeft:
        return {":/Buttons/b_KB_MoveLeft.mif", ":/Buttons/b_KB_MoveLeft_f.mif", ":/Buttons/b_KB_MoveLeft_h.mif",
                ":/Buttons/b_KB_MoveLeft_f.mif"};
    case Face::MoveRight:
        return {":/Buttons/b_KB_MoveRight.mif", ":/Buttons/b_KB_MoveRight_f.mif", ":/Buttons/b_KB_MoveRight_h.mif",
                ":/Buttons/b_KB_MoveRight_f.mif"};
    case Face::Ok:
        return {":/Buttons/b_KB_OK.mif", ":/Buttons/b_KB_OK_f.mif", ":/Buttons/b_KB_OK_h.mif", nullptr};
    case Face::Selector:
        // "KB_Selector" in the normal face, "KB_selector" in the others.
        return {":/Buttons/Keyboard_Kestra0/KB_Selector.mif", ":/Buttons/Keyboard_Kestra0/KB_selector_H.mif",
                ":/Buttons/Keyboard_Kestra0/KB_selector_S.mif", ":/Buttons/Keyboard_Kestra0/KB_selector_H.mif"};
    }
    return {};
}

using cvnKeyboards::Strings;

struct KeyRecord {
    KeyMember member;
    const char* name;
    // Grid keys: row and column; control keys: a geometry (row -1).
    int row;
    int column;
    QRect geometry;
    Font font;
    cvnKeyButton::ButtonType type;
    Face face;
    Strings strings;
    // Sources of the button text and the upper and lower key strings (UTF-8).
    const char* text;
    const char* upper;
    const char* lower;
    Qt::Key keyCode;
    Qt::Key secondKeyCode;
    const char* desiredFocus;
    // Set by setupUi; retranslateUi then leaves the keys text as it is.
    const char* keys;
};

constexpr auto R = cvnKeyButton::Regular;
constexpr auto C = cvnKeyButton::Control;
constexpr auto P = cvnKeyButton::Paging;
using cvnKeyboards::kNoKey;

constexpr KeyRecord Grid(KeyMember member, const char* name, int row, int column, Face face, Font font, Strings strings,
                         const char* text, const char* upper, const char* lower, const char* desiredFocus = nullptr)
{
    return {member, name, row, column, QRect(), font, R, face, strings, text, upper, lower, kNoKey, kNoKey,
            desiredFocus, nullptr};
}

// A character of pages 2 and 3: the same text for the button and both strings.
constexpr KeyRecord Char(KeyMember member, const char* name, int row, int column, Face face, Font font, Strings strings,
                         const char* character)
{
    return Grid(member, name, row, column, face, font, strings, character, character, character);
}

constexpr KeyRecord Blank(KeyMember member, const char* name, int row, int column, Face face, Font font = Font::A14)
{
    return Grid(member, name, row, column, face, font, Strings::Blank, nullptr, "", "");
}

constexpr QRect kLeftArrow(0, 204, 33, 28);
constexpr QRect kRightArrow(35, 204, 33, 28);
constexpr QRect kPageKey(74, 204, 109, 28);
constexpr QRect kOk(189, 204, 29, 27);

constexpr KeyRecord LeftArrow(KeyMember member, const char* name)
{
    return {member, name, -1, -1, kLeftArrow, Font::D14, C, Face::MoveLeft, Strings::None, nullptr, nullptr, nullptr,
            Qt::Key_Left, kNoKey, nullptr, nullptr};
}

constexpr KeyRecord RightArrow(KeyMember member, const char* name)
{
    return {member, name, -1, -1, kRightArrow, Font::D14, C, Face::MoveRight, Strings::None, nullptr, nullptr,
            nullptr, Qt::Key_Right, kNoKey, nullptr, nullptr};
}

constexpr KeyRecord Ok(KeyMember member, const char* name)
{
    return {member, name, -1, -1, kOk, Font::D14, C, Face::Ok, Strings::None, nullptr, nullptr, nullptr,
            Qt::Key_Enter, kNoKey, nullptr, ""};
}

constexpr KeyRecord PageKey(KeyMember member, const char* name, cvnKeyButton::ButtonType type, const char* text,
                            const char* desiredFocus, const char* keys)
{
    return {member, name, -1, -1, kPageKey, Font::A10, type, Face::Selector, Strings::Translated, text, text, text,
            kNoKey, kNoKey, desiredFocus, keys};
}

using K = KeyboardLayoutProxy;
using F = Face;
using S = Strings;

// Each page's keys in the order they are built (also their order among their siblings).
constexpr KeyRecord kAlphaKeys[] = {
    Grid(&K::A_2, "A_2", 0, 0, F::TopLeft, Font::A16, S::Variants, "a", "AÀÁÂÃÄÅÆ", "aàáâãäåæ"),
    Grid(&K::B_2, "B_2", 0, 1, F::Centre, Font::A16, S::Translated, "b", "B", "b"),
    Grid(&K::D_2, "D_2", 0, 3, F::TopRight, Font::A14, S::Variants, "d", "DÐ", "dð"),
    Grid(&K::C_2, "C_2", 0, 2, F::Centre, Font::A14, S::Variants, "c", "CÇ", "cç"),
    Grid(&K::E_3, "E_3", 1, 0, F::Centre, Font::A16, S::Variants, "e", "EÈÉÊË", "eèéêë"),
    Grid(&K::F_2, "F_2", 1, 1, F::Centre, Font::A14, S::Translated, "f", "F", "f", "J_2"),
    Grid(&K::G_2, "G_2", 1, 2, F::Centre, Font::A14, S::Translated, "g", "G", "g"),
    Grid(&K::H_2, "H_2", 1, 3, F::Centre, Font::A14, S::Translated, "h", "H", "h"),
    Grid(&K::I_3, "I_3", 2, 0, F::Centre, Font::A14, S::Variants, "i", "IÌÍÎÏ", "iìíîï"),
    Grid(&K::J_2, "J_2", 2, 1, F::Centre, Font::A14, S::Translated, "j", "J", "j"),
    Grid(&K::K_2, "K_2", 2, 2, F::Centre, Font::A14, S::Translated, "k", "K", "k"),
    Grid(&K::L_2, "L_2", 2, 3, F::Centre, Font::A14, S::Translated, "l", "L", "l"),
    Grid(&K::M_2, "M_2", 3, 0, F::Centre, Font::A14, S::Translated, "m", "M", "m"),
    Grid(&K::N_2, "N_2", 3, 1, F::Centre, Font::A14, S::Variants, "n", "NÑ", "nñ"),
    Grid(&K::O_3, "O_3", 3, 2, F::Centre, Font::A14, S::Variants, "o", "OÒÓÔÕÖØ", "oòóôõöø"),
    Grid(&K::P_3, "P_3", 3, 3, F::Centre, Font::A14, S::Translated, "p", "P", "p"),
    Grid(&K::Q_3, "Q_3", 4, 0, F::Centre, Font::A14, S::Translated, "q", "Q", "q"),
    Grid(&K::R_3, "R_3", 4, 1, F::Centre, Font::A14, S::Translated, "r", "R", "r"),
    Grid(&K::S_2, "S_2", 4, 2, F::Centre, Font::A14, S::Variants, "s", "S", "sß"),
    Grid(&K::T_3, "T_3", 4, 3, F::Centre, Font::A14, S::Variants, "t", "TÞ", "tþ"),
    Grid(&K::U_3, "U_3", 5, 0, F::Centre, Font::A14, S::Variants, "u", "UÙÚÛÜ", "uùúûü"),
    Grid(&K::V_2, "V_2", 5, 1, F::Centre, Font::A14, S::Translated, "v", "V", "v"),
    Grid(&K::W_3, "W_3", 5, 2, F::Centre, Font::A14, S::Translated, "w", "W", "w"),
    Grid(&K::X_2, "X_2", 5, 3, F::Centre, Font::A14, S::Translated, "x", "X", "x"),
    // The shift key: checkable, its toggling flips every character key.
    {&K::numKey_2, "numKey_2", 6, 0, QRect(), Font::D14, C, F::Shift, S::None, nullptr, nullptr, nullptr,
     Qt::Key_Shift, kNoKey, nullptr, nullptr},
    Grid(&K::Y_3, "Y_3", 6, 1, F::Centre, Font::A14, S::Variants, "y", "YÝ", "yýÿ"),
    Grid(&K::Z_2, "Z_2", 6, 2, F::Centre, Font::A14, S::Translated, "z", "Z", "z"),
    // The space bar: a long press sends Return instead.
    {&K::spaceKey_2, "spaceKey_2", 6, 3, QRect(), Font::D14, C, F::Space, S::Cleared, nullptr, "", "", Qt::Key_Space,
     Qt::Key_Return, nullptr, nullptr},
    RightArrow(&K::moveLeft, "moveLeft"),
    LeftArrow(&K::moveRight, "moveRight"),
    Ok(&K::okKey, "okKey"),
    // A control key without a key code: a click also reports Qt::Key_unknown to the host.
    PageKey(&K::symbolKey, "symbolKey", C, "Symbol 1", "symbol1Key", nullptr),
};

constexpr KeyRecord kDigitKeys[] = {
    Char(&K::Num1, "Num1", 0, 0, F::TopLeft, Font::A14, S::Translated, "1"),
    Char(&K::Num2, "Num2", 0, 1, F::Centre, Font::A14, S::Translated, "2"),
    Char(&K::Num3, "Num3", 0, 2, F::Centre, Font::A14, S::Translated, "3"),
    Char(&K::Num4, "Num4", 0, 3, F::TopRight, Font::A14, S::Translated, "4"),
    Char(&K::Num5, "Num5", 1, 0, F::Centre, Font::A14, S::Translated, "5"),
    Char(&K::Num6, "Num6", 1, 1, F::Centre, Font::A14, S::Translated, "6"),
    Char(&K::Num7, "Num7", 1, 2, F::Centre, Font::A14, S::Translated, "7"),
    Char(&K::Num8, "Num8", 1, 3, F::Centre, Font::A14, S::Translated, "8"),
    Char(&K::Num9, "Num9", 2, 0, F::Centre, Font::A14, S::Translated, "9"),
    Char(&K::Num0, "Num0", 2, 1, F::Centre, Font::A16, S::Translated, "0"),
    Char(&K::exclam, "exclam", 2, 2, F::Centre, Font::A14, S::Translated, "!"),
    Char(&K::at, "at", 2, 3, F::Centre, Font::A14, S::Translated, "@"),
    Char(&K::pound, "pound", 3, 0, F::Centre, Font::A14, S::Translated, "#"),
    Char(&K::dollar, "dollar", 3, 1, F::Centre, Font::A14, S::Translated, "$"),
    Char(&K::percent, "percent", 3, 2, F::Centre, Font::A14, S::Translated, "%"),
    Char(&K::caret, "caret", 3, 3, F::Centre, Font::A14, S::Translated, "^"),
    Char(&K::ampersand, "ampersand", 4, 0, F::Centre, Font::A16, S::Translated, "&"),
    Char(&K::star, "star", 4, 1, F::Centre, Font::A14, S::Translated, "*"),
    Char(&K::leftBrace, "leftBrace", 4, 2, F::Centre, Font::A14, S::Translated, "("),
    Char(&K::rightBrace, "rightBrace", 4, 3, F::Centre, Font::A14, S::Translated, ")"),
    Char(&K::plus, "plus", 5, 0, F::Centre, Font::A14, S::Translated, "+"),
    Char(&K::dash, "dash", 5, 1, F::Centre, Font::A14, S::Translated, "-"),
    Char(&K::equal, "equal", 5, 2, F::Centre, Font::A14, S::Translated, "="),
    Char(&K::tilt, "tilt", 5, 3, F::Centre, Font::A14, S::Translated, "~"),
    Char(&K::apostrophe, "apostrophe", 6, 0, F::BottomLeft, Font::A16, S::Translated, "'"),
    Char(&K::less, "less", 6, 1, F::Centre, Font::A14, S::Translated, "<"),
    Char(&K::more, "more", 6, 2, F::Centre, Font::A14, S::Translated, ">"),
    Char(&K::pipe, "pipe", 6, 3, F::BottomRight, Font::A14, S::Translated, "|"),
    LeftArrow(&K::moveRight_2, "moveRight_2"),
    Ok(&K::okKey_2, "okKey_2"),
    PageKey(&K::symbol1Key, "symbol1Key", P, "Symbol 2", "alphaKey", nullptr),
    RightArrow(&K::moveLeft_2, "moveLeft_2"),
};

constexpr KeyRecord kSymbolKeys[] = {
    Char(&K::leftBracket, "leftBracket", 0, 0, F::TopLeft, Font::A14, S::Translated, "["),
    Char(&K::rightBracket, "rightBracket", 0, 1, F::Centre, Font::A14, S::Translated, "]"),
    Char(&K::dot, "dot", 0, 3, F::TopRight, Font::A14, S::Translated, "."),
    Char(&K::semicolon, "semicolon", 1, 0, F::Centre, Font::A14, S::Translated, ";"),
    Char(&K::colon, "colon", 1, 1, F::Centre, Font::A14, S::Translated, ":"),
    Char(&K::quote, "quote", 1, 2, F::Centre, Font::A14, S::Translated, "\""),
    Char(&K::fslash, "fslash", 1, 3, F::Centre, Font::A14, S::Translated, "/"),
    Char(&K::comma, "comma", 0, 2, F::Centre, Font::A14, S::Translated, ","),
    Blank(&K::comma_2, "comma_2", 6, 1, F::Centre),
    Blank(&K::comma_3, "comma_3", 6, 2, F::Centre),
    // The currencies keep their strings whatever the translation; the yen key keeps its keys text too.
    {&K::comma_5, "comma_5", 2, 1, QRect(), Font::A14, R, F::Centre, S::Fixed, "¥", "¥", "¥", kNoKey, kNoKey, nullptr,
     ""},
    Char(&K::comma_6, "comma_6", 2, 2, F::Centre, Font::A14, S::Fixed, "€"),
    Char(&K::comma_7, "comma_7", 2, 3, F::Centre, Font::A14, S::Fixed, "£"),
    Char(&K::bslash, "bslash", 2, 0, F::Centre, Font::A16, S::Translated, "\\"),
    Blank(&K::comma_4, "comma_4", 6, 0, F::BottomLeft),
    Blank(&K::comma_8, "comma_8", 6, 3, F::BottomRight),
    Blank(&K::comma_10, "comma_10", 3, 1, F::Centre, Font::None),
    Blank(&K::comma_11, "comma_11", 3, 2, F::Centre),
    Blank(&K::comma_12, "comma_12", 3, 3, F::Centre),
    Blank(&K::comma_13, "comma_13", 4, 0, F::Centre),
    Blank(&K::comma_14, "comma_14", 4, 1, F::Centre),
    Blank(&K::comma_15, "comma_15", 4, 2, F::Centre),
    Blank(&K::comma_16, "comma_16", 4, 3, F::Centre),
    Blank(&K::comma_17, "comma_17", 5, 0, F::Centre),
    Blank(&K::comma_18, "comma_18", 5, 1, F::Centre),
    Blank(&K::comma_19, "comma_19", 5, 2, F::Centre),
    Blank(&K::comma_20, "comma_20", 5, 3, F::Centre),
    Blank(&K::comma_9, "comma_9", 3, 0, F::Centre),
    LeftArrow(&K::moveRight_3, "moveRight_3"),
    Ok(&K::okKey_3, "okKey_3"),
    PageKey(&K::alphaKey, "alphaKey", P, "Alpha", "symbolKey", "Alpha"),
    RightArrow(&K::moveLeft_3, "moveLeft_3"),
};

static_assert(std::size(kAlphaKeys) == 32 && std::size(kDigitKeys) == 32 && std::size(kSymbolKeys) == 32);

// Builds one key under its parent (the grid's layout widget or the control keys' panel) and
// stores it in the proxy.
void BuildKey(KeyboardLayoutProxy& proxy, const KeyRecord& record, QWidget* gridParent, QGridLayout* grid,
              QWidget* controlParent)
{
    const bool inGrid = record.row >= 0;
    const FaceFiles faces = Files(record.face);
    const cvnKeyboards::KeyRecord common{record.name, FontOf(record.font), record.type, &faces, record.strings,
        record.text, record.upper, record.lower, record.keyCode, record.secondKeyCode, record.desiredFocus,
        record.keys, record.strings == Strings::Variants, 0, record.face == Face::Selector ? kPageKeyRadius : 0};
    cvnKeyButton* key = cvnKeyboards::BuildKey(common, inGrid ? gridParent : controlParent);
    proxy.*record.member = key;
    if (inGrid) {
        key->setMinimumSize(QSize(0, kGridKeyHeight));
        key->setMaximumSize(QSize(kUnboundedSize, kGridKeyHeight));
        grid->addWidget(key, record.row, record.column, 1, 1);
    } else {
        key->setGeometry(record.geometry);
    }
}

// A page's grid area: its layout widget and its grid, stored in the proxy.
QGridLayout* BuildGrid(QWidget* parent, const char* widgetName, const char* gridName, QWidget*& widget)
{
    widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(widgetName));
    widget->setGeometry(kGridGeometry);
    auto* grid = new QGridLayout(widget);
    grid->setSpacing(0);
    grid->setObjectName(QString::fromLatin1(gridName));
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

template <std::size_t N>
void BuildKeys(KeyboardLayoutProxy& proxy, const KeyRecord (&records)[N], QWidget* gridParent, QGridLayout* grid,
                                                            QWidget* controlParent)
{
    for (const KeyRecord& record : records)
        BuildKey(proxy, record, gridParent, grid, controlParent);
}

void RetranslateKey(const KeyboardLayoutProxy& proxy, const KeyRecord& record)
{
    const cvnKeyboards::KeyRecord common{record.name, FontOf(record.font), record.type, nullptr, record.strings,
        record.text, record.upper, record.lower, record.keyCode, record.secondKeyCode, record.desiredFocus,
        record.keys, false, 0, 0};
    cvnKeyboards::RetranslateKey(proxy.*record.member, common, kTranslationContext.data());
}

template <std::size_t N>
void RetranslateKeys(const KeyboardLayoutProxy& proxy, const KeyRecord (&records)[N])
{
    for (const KeyRecord& record : records)
        RetranslateKey(proxy, record);
}

}  // namespace

void Ui_Impl_Kestra2Keyboard_ENContainer::setupUi(int reserved, QWidget* target)
{
    auto* proxy = new KeyboardLayoutProxy(target);
    cvnKeyboards::PrepareTarget(target, proxy, kProxyName, kLayoutName, QSize(kTargetWidth, kTargetHeight));

    auto* keyboard =
        cvnKeyboards::MakeKeyboard(proxy, "Kestra2Kestra2Keyboard_EN", kKeyboardGeometry, QSize(0, 0));
    proxy->keyboard = keyboard;

    // Page 1: the grid and the control keys on a panel that fills the page.
    auto* alpha = new QWidget(keyboard);
    proxy->Alpha = alpha;
    alpha->setObjectName(QString::fromLatin1("Alpha"));
    auto* vertical = new QVBoxLayout(alpha);
    proxy->verticalLayout = vertical;
    vertical->setSpacing(0);
    vertical->setObjectName(QString::fromLatin1("verticalLayout"));
    vertical->setContentsMargins(0, 0, 0, 0);
    auto* panel = new CvnWidget(alpha);
    proxy->widget = panel;
    panel->setObjectName(QString::fromLatin1("widget"));
    proxy->gridLayout_Alpha = BuildGrid(panel, "gridLayoutWidget", "gridLayout_Alpha", proxy->gridLayoutWidget);
    BuildKeys(*proxy, kAlphaKeys, proxy->gridLayoutWidget, proxy->gridLayout_Alpha, panel);
    vertical->addWidget(panel);
    keyboard->addPage(alpha);

    // Pages 2 and 3: the grid and the control keys directly on the page.
    auto* digits = new QWidget(keyboard);
    proxy->page = digits;
    digits->setObjectName(QString::fromLatin1("page"));
    proxy->gridLayout_Digits = BuildGrid(digits, "gridLayoutWidget_2", "gridLayout_Digits", proxy->gridLayoutWidget_2);
    BuildKeys(*proxy, kDigitKeys, proxy->gridLayoutWidget_2, proxy->gridLayout_Digits, digits);
    keyboard->addPage(digits);

    auto* symbols = new QWidget(keyboard);
    proxy->page_2 = symbols;
    symbols->setObjectName(QString::fromLatin1("page_2"));
    proxy->gridLayout_Symbols =
        BuildGrid(symbols, "gridLayoutWidget_3", "gridLayout_Symbols", proxy->gridLayoutWidget_3);
    BuildKeys(*proxy, kSymbolKeys, proxy->gridLayoutWidget_3, proxy->gridLayout_Symbols, symbols);
    keyboard->addPage(symbols);

    QMetaObject::connectSlotsByName(target);
    proxy->setGeometry(0, 0, target->width(), target->height());
    retranslateUi(reserved, target);
    connectPageKeys(proxy);
}

void Ui_Impl_Kestra2Keyboard_ENContainer::retranslateUi(int, QWidget* target)
{
    // Only a tree this factory built: its proxy is the one object that reaches the keys.
    auto* proxy = target ? dynamic_cast<KeyboardLayoutProxy*>(target->findChild<QWidget*>(QString::fromLatin1(kProxyName)))
                         : nullptr;
    if (!proxy)
        return;
    RetranslateKeys(*proxy, kAlphaKeys);
    RetranslateKeys(*proxy, kDigitKeys);
    RetranslateKeys(*proxy, kSymbolKeys);
}

void Ui_Impl_Kestra2Keyboard_ENContainer::connectPageKeys(KeyboardLayoutProxy* proxy)
{
    // By signature: no connection template of Qt's is instantiated here, so nothing of this
    // library stays resident once the host frees it.
    QObject::connect(proxy->symbolKey, SIGNAL(clicked()), proxy->keyboard, SLOT(nextPage()));
    QObject::connect(proxy->symbol1Key, SIGNAL(clicked()), proxy->keyboard, SLOT(nextPage()));
    QObject::connect(proxy->alphaKey, SIGNAL(clicked(QString)), proxy->keyboard, SLOT(setPageByName(QString)));
    QObject::connect(proxy->symbolKey, SIGNAL(setFocusByName(QString)), proxy->keyboard, SLOT(setFocusByName(QString)));
    QObject::connect(proxy->symbol1Key, SIGNAL(setFocusByName(QString)), proxy->keyboard,
                     SLOT(setFocusByName(QString)));
    QObject::connect(proxy->alphaKey, SIGNAL(setFocusByName(QString)), proxy->keyboard, SLOT(setFocusByName(QString)));
    // The one letter with a desired focus: without this nothing hears it and J is never marked.
    QObject::connect(proxy->F_2, SIGNAL(setFocusByName(QString)), proxy->keyboard, SLOT(setFocusByName(QString)));
}
