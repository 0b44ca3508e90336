#include "Ui_Impl_Kestra2Keyboard_KORContainer.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <array>
#include <cstddef>
#include <iterator>

#include "CvnWidget.h"
#include "KeyboardFrame.h"
#include "KeyboardKeys.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"

// Texts are made with fromLatin1 or fromUtf8, never QStringLiteral: Qt's caches (the font cache
// first) keep copies past the widgets, and a literal's characters would go with the library.

namespace {

using cvnKeyboards::FaceFiles;
using cvnKeyboards::KeyFont;
using cvnKeyboards::KeyRecord;
using cvnKeyboards::kNoKey;
using cvnKeyboards::Strings;
using Kestra2KeyboardKOR::kLayoutName;
using Kestra2KeyboardKOR::kProxyName;

// The target and the keyboard in it, in pixels.
constexpr int kTargetWidth = 240;
constexpr int kTargetHeight = 234;
constexpr QRect kKeyboardGeometry(9, 0, 220, 232);
// Each page's grid of 4 x 7 keys, 27 pixels high whatever the grid's height.
constexpr QRect kGridGeometry(0, 5, 220, 191);
constexpr int kGridKeyHeight = 27;
constexpr int kUnboundedSize = 16777215;
constexpr int kPageKeyRadius = 5;
constexpr int kPages = 3;
constexpr std::size_t kKeyCount = 96;

// The bottom row, the same on every page.
constexpr QRect kLeftArrow(0, 204, 33, 28);
constexpr QRect kRightArrow(35, 204, 33, 28);
constexpr QRect kPageKey(74, 204, 109, 28);
constexpr QRect kOk(189, 204, 29, 27);

// Four fonts of the default family.
constexpr KeyFont kLarge{nullptr, 16, false};
constexpr KeyFont kPlain{nullptr, 14, false};
constexpr KeyFont kBold{nullptr, 14, true};
constexpr KeyFont kSmallBold{nullptr, 10, true};

#define CVN_KB_K(name) ":/Buttons/Keyboard_Kestra0/" name
#define CVN_KB_B(name) ":/Buttons/" name
// The toggled face is the focused one, but on the OK keys, which have none.
constexpr FaceFiles kTopLeft{CVN_KB_K("left_top.mif"), CVN_KB_K("left_top_f.mif"), CVN_KB_K("left_top_h.mif"),
                             CVN_KB_K("left_top_f.mif")};
constexpr FaceFiles kTopRight{CVN_KB_K("right_top.mif"), CVN_KB_K("right_top_f.mif"), CVN_KB_K("right_top_h.mif"),
                              CVN_KB_K("right_top_f.mif")};
constexpr FaceFiles kBottomLeft{CVN_KB_K("left_bottom.mif"), CVN_KB_K("left_bottom_f.mif"),
                                CVN_KB_K("left_bottom_h.mif"), CVN_KB_K("left_bottom_f.mif")};
constexpr FaceFiles kBottomRight{CVN_KB_K("right_bottom.mif"), CVN_KB_K("right_bottom_f.mif"),
                                 CVN_KB_K("right_bottom_h.mif"), CVN_KB_K("right_bottom_f.mif")};
constexpr FaceFiles kCentre{CVN_KB_K("CenterKey.mif"), CVN_KB_K("CenterKey_f.mif"), CVN_KB_K("CenterKey_h.mif"),
                            CVN_KB_K("CenterKey_f.mif")};
constexpr FaceFiles kShift{CVN_KB_K("shift_key.mif"), CVN_KB_K("shift_key_f.mif"), CVN_KB_K("shift_key_h.mif"),
                           CVN_KB_K("shift_key_f.mif")};
constexpr FaceFiles kSpace{CVN_KB_K("space_key.mif"), CVN_KB_K("space_key_f.mif"), CVN_KB_K("space_key_h.mif"),
                           CVN_KB_K("space_key_f.mif")};
constexpr FaceFiles kMoveLeft{CVN_KB_B("b_KB_MoveLeft.mif"), CVN_KB_B("b_KB_MoveLeft_f.mif"),
                              CVN_KB_B("b_KB_MoveLeft_h.mif"), CVN_KB_B("b_KB_MoveLeft_f.mif")};
constexpr FaceFiles kMoveRight{CVN_KB_B("b_KB_MoveRight.mif"), CVN_KB_B("b_KB_MoveRight_f.mif"),
                               CVN_KB_B("b_KB_MoveRight_h.mif"), CVN_KB_B("b_KB_MoveRight_f.mif")};
constexpr FaceFiles kSelector{CVN_KB_K("KB_Selector.mif"), CVN_KB_K("KB_selector_H.mif"),
                              CVN_KB_K("KB_selector_S.mif"), CVN_KB_K("KB_selector_H.mif")};
constexpr FaceFiles kOkFaces{CVN_KB_B("b_KB_OK.mif"), CVN_KB_B("b_KB_OK_f.mif"), CVN_KB_B("b_KB_OK_h.mif"), nullptr};
#undef CVN_KB_K
#undef CVN_KB_B

// One key: its record, its page, and its grid cell (row -1: the bottom row, at its geometry).
struct Key {
    KeyRecord key;
    int page;
    int row;
    int column;
    QRect geometry;
    // Retranslation empties its caption.
    bool clearsCaption;
};

// The face of a grid cell: corners by place (the bottom ones on the symbol pages only).
constexpr const FaceFiles* CellFaces(int page, int row, int column)
{
    if (row == 0 && column == 0)
        return &kTopLeft;
    if (row == 0 && column == 3)
        return &kTopRight;
    if (page > 0 && row == 6 && column == 0)
        return &kBottomLeft;
    if (page > 0 && row == 6 && column == 3)
        return &kBottomRight;
    return &kCentre;
}

// A letter whose strings are fixed at build (it offers them on a long press); retranslation
// sets its caption and bases.
constexpr Key Variants(const char* name, int row, int column, const KeyFont& font, const char* upper,
                       const char* lower)
{
    return {{name, font, cvnKeyButton::Regular, CellFaces(0, row, column), Strings::Variants, lower, upper, lower,
             kNoKey, kNoKey, nullptr, nullptr, true, 0, 0},
            0, row, column, QRect(), false};
}

// A key whose caption, strings and bases all come through the translation.
constexpr Key Translated(const char* name, int page, int row, int column, const KeyFont& font, const char* upper,
                         const char* lower)
{
    return {{name, font, cvnKeyButton::Regular, CellFaces(page, row, column), Strings::Translated, lower, upper,
             lower, kNoKey, kNoKey, nullptr, nullptr, false, 0, 0},
            page, row, column, QRect(), false};
}

constexpr Key Letter(const char* name, int row, int column, const KeyFont& font, const char* upper, const char* lower)
{
    return Translated(name, 0, row, column, font, upper, lower);
}

constexpr Key Character(const char* name, int page, int row, int column, const KeyFont& font, const char* character)
{
    return Translated(name, page, row, column, font, character, character);
}

// A key of page 2 that shows and types nothing.
constexpr Key Blank(const char* name, int row, int column, bool clearsCaption = false)
{
    return {{name, kBold, cvnKeyButton::Regular, CellFaces(2, row, column), Strings::Blank, nullptr, "", "", kNoKey,
             kNoKey, nullptr, nullptr, false, 0, 0},
            2, row, column, QRect(), clearsCaption};
}

constexpr Key Control(const char* name, int page, QRect geometry, const FaceFiles* faces, Qt::Key code,
                      const char* keys = nullptr)
{
    return {{name, kBold, cvnKeyButton::Control, faces, Strings::None, nullptr, nullptr, nullptr, code, kNoKey,
             nullptr, keys, false, 0, 0},
            page, -1, -1, geometry, false};
}

// The arrow on the left, named "moveRight", moves the cursor left; its neighbour the other way.
constexpr Key LeftArrow(const char* name, int page)
{
    return Control(name, page, kLeftArrow, &kMoveLeft, Qt::Key_Left);
}

constexpr Key RightArrow(const char* name, int page)
{
    return Control(name, page, kRightArrow, &kMoveRight, Qt::Key_Right);
}

// Retranslation leaves the OK keys alone.
constexpr Key Ok(const char* name, int page)
{
    return Control(name, page, kOk, &kOkFaces, Qt::Key_Enter, "");
}

constexpr Key PageKey(const char* name, int page, cvnKeyButton::ButtonType type, const char* label,
                      const char* desiredFocus, const char* keys)
{
    return {{name, kSmallBold, type, &kSelector, Strings::Translated, label, label, label, kNoKey, kNoKey,
             desiredFocus, keys, false, 0, kPageKeyRadius},
            page, -1, -1, kPageKey, false};
}

// Every key in the order it is built (also its order among its siblings).
constexpr Key kKeys[] = {
    // Page 0, "Alpha": the letters of the two-set arrangement, consonants then vowels, flowed
    // around the Shift and Space cells; Shift gives ㅃ ㅉ ㄸ ㄲ ㅆ ㅒ ㅖ.
    Variants("Hangul1", 0, 0, kLarge, "ㅃ", "ㅂ"),
    Letter("Hangul2", 0, 1, kLarge, "ㅉ", "ㅈ"),
    Variants("Hangul4", 0, 3, kPlain, "ㄲ", "ㄱ"),
    Variants("Hangul3", 0, 2, kPlain, "ㄸ", "ㄷ"),
    Variants("Hangul5", 1, 0, kLarge, "ㅆ", "ㅅ"),
    Letter("Hangul6", 1, 1, kPlain, "ㅁ", "ㅁ"),
    Letter("Hangul7", 1, 2, kPlain, "ㄴ", "ㄴ"),
    Letter("Hangul8", 1, 3, kPlain, "ㅇ", "ㅇ"),
    Variants("Hangul9", 2, 0, kPlain, "ㄹ", "ㄹ"),
    Letter("Hangul10", 2, 1, kPlain, "ㅎ", "ㅎ"),
    Letter("Hangul11", 2, 2, kPlain, "ㅋ", "ㅋ"),
    Letter("Hangul12", 2, 3, kPlain, "ㅌ", "ㅌ"),
    Letter("Hangul13", 3, 0, kPlain, "ㅊ", "ㅊ"),
    Variants("Hangul14", 3, 1, kPlain, "ㅍ", "ㅍ"),
    Variants("Hangul15", 3, 2, kPlain, "ㅛ", "ㅛ"),
    Letter("Hangul16", 3, 3, kPlain, "ㅕ", "ㅕ"),
    Letter("Hangul17", 4, 0, kPlain, "ㅑ", "ㅑ"),
    Letter("Hangul18", 4, 1, kPlain, "ㅒ", "ㅐ"),
    Variants("Hangul19", 4, 2, kPlain, "ㅖ", "ㅔ"),
    Variants("Hangul20", 4, 3, kPlain, "ㅗ", "ㅗ"),
    Variants("Hangul21", 5, 0, kPlain, "ㅓ", "ㅓ"),
    Letter("Hangul22", 5, 1, kPlain, "ㅏ", "ㅏ"),
    Letter("Hangul23", 5, 2, kPlain, "ㅣ", "ㅣ"),
    Letter("Hangul24", 5, 3, kPlain, "ㅠ", "ㅠ"),
    // Shift: checkable, its toggling flips every letter.
    {{"numKey_2", kBold, cvnKeyButton::Control, &kShift, Strings::None, nullptr, nullptr, nullptr, Qt::Key_Shift,
      kNoKey, nullptr, nullptr, false, 0, 0},
     0, 6, 0, QRect(), false},
    Variants("Hangul25", 6, 1, kPlain, "ㅜ", "ㅜ"),
    Letter("Hangul26", 6, 2, kPlain, "ㅡ", "ㅡ"),
    // Space: a press held for a second sends Return instead.
    {{"spaceKey_2", kBold, cvnKeyButton::Control, &kSpace, Strings::Cleared, nullptr, nullptr, nullptr,
      Qt::Key_Space, Qt::Key_Return, nullptr, nullptr, false, 0, 0},
     0, 6, 3, QRect(), false},
    RightArrow("moveLeft", 0),
    LeftArrow("moveRight", 0),
    Ok("okKey", 0),
    // A control key without a key code: a click also reports Qt::Key_unknown to the host.
    PageKey("symbolKey", 0, cvnKeyButton::Control, "Symbol 1", "symbol1Key", nullptr),

    // Page 1, "page": digits and symbols; "at" types "?" and "pound" the won sign.
    Character("Num1", 1, 0, 0, kPlain, "1"),
    Character("Num2", 1, 0, 1, kPlain, "2"),
    Character("Num3", 1, 0, 2, kPlain, "3"),
    Character("Num4", 1, 0, 3, kPlain, "4"),
    Character("Num5", 1, 1, 0, kPlain, "5"),
    Character("Num6", 1, 1, 1, kPlain, "6"),
    Character("Num7", 1, 1, 2, kPlain, "7"),
    Character("Num8", 1, 1, 3, kPlain, "8"),
    Character("Num9", 1, 2, 0, kPlain, "9"),
    Character("Num0", 1, 2, 1, kLarge, "0"),
    Character("exclam", 1, 2, 2, kPlain, "!"),
    Character("at", 1, 2, 3, kPlain, "?"),
    Character("pound", 1, 3, 0, kPlain, "₩"),
    Character("dollar", 1, 3, 1, kPlain, "$"),
    Character("percent", 1, 3, 2, kPlain, "%"),
    Character("caret", 1, 3, 3, kPlain, "^"),
    Character("ampersand", 1, 4, 0, kLarge, "&"),
    Character("star", 1, 4, 1, kPlain, "*"),
    Character("leftBrace", 1, 4, 2, kPlain, "("),
    Character("rightBrace", 1, 4, 3, kPlain, ")"),
    Character("plus", 1, 5, 0, kPlain, "+"),
    Character("dash", 1, 5, 1, kPlain, "-"),
    Character("equal", 1, 5, 2, kPlain, "="),
    Character("tilt", 1, 5, 3, kPlain, "~"),
    Character("apostrophe", 1, 6, 0, kLarge, "'"),
    Character("less", 1, 6, 1, kPlain, "<"),
    Character("more", 1, 6, 2, kPlain, ">"),
    Character("pipe", 1, 6, 3, kPlain, "|"),
    LeftArrow("moveRight_2", 1),
    Ok("okKey_2", 1),
    PageKey("symbol1Key", 1, cvnKeyButton::Paging, "Symbol 2", "alphaKey", nullptr),
    RightArrow("moveLeft_2", 1),

    // Page 2, "page_2": brackets and punctuation, "#" and 18 blank keys; "bslash" types "@".
    Character("leftBracket", 2, 0, 0, kPlain, "["),
    Character("rightBracket", 2, 0, 1, kPlain, "]"),
    Character("dot", 2, 0, 3, kPlain, "."),
    Character("semicolon", 2, 1, 0, kPlain, ";"),
    Character("colon", 2, 1, 1, kPlain, ":"),
    Character("quote", 2, 1, 2, kPlain, "\""),
    Character("fslash", 2, 1, 3, kPlain, "/"),
    Character("comma", 2, 0, 2, kPlain, ","),
    Blank("comma_2", 6, 1),
    Blank("comma_3", 6, 2),
    // Its strings are the build's; only its caption is translated.
    {{"comma_5", kPlain, cvnKeyButton::Regular, &kCentre, Strings::Fixed, "#", "#", "#", kNoKey, kNoKey, nullptr,
      nullptr, false, 0, 0},
     2, 2, 1, QRect(), false},
    Blank("comma_6", 2, 2, true),
    Blank("comma_7", 2, 3, true),
    Character("bslash", 2, 2, 0, kLarge, "@"),
    Blank("comma_4", 6, 0),
    Blank("comma_8", 6, 3),
    Blank("comma_10", 3, 1),
    Blank("comma_11", 3, 2),
    Blank("comma_12", 3, 3),
    Blank("comma_13", 4, 0),
    Blank("comma_14", 4, 1),
    Blank("comma_15", 4, 2),
    Blank("comma_16", 4, 3),
    Blank("comma_17", 5, 0),
    Blank("comma_18", 5, 1),
    Blank("comma_19", 5, 2),
    Blank("comma_20", 5, 3),
    Blank("comma_9", 3, 0, true),
    LeftArrow("moveRight_3", 2),
    Ok("okKey_3", 2),
    PageKey("alphaKey", 2, cvnKeyButton::Paging, "Alpha", "symbolKey", "Alpha"),
    RightArrow("moveLeft_3", 2),
};
static_assert(std::size(kKeys) == kKeyCount);

constexpr std::size_t kSymbolKey = 31;
constexpr std::size_t kSymbol1Key = 62;
constexpr std::size_t kAlphaKey = 94;

constexpr bool Named(std::size_t index, const char* name)
{
    const char* at = kKeys[index].key.name;
    while (*at && *at == *name) {
        ++at;
        ++name;
    }
    return *at == *name;
}
static_assert(Named(kSymbolKey, "symbolKey") && Named(kSymbol1Key, "symbol1Key") && Named(kAlphaKey, "alphaKey"));

// Below the target: a pointer to every key in the order built, and to the keyboard that the
// page keys are wired to. The pointers own nothing (each widget belongs to its Qt parent, the
// proxy to the target). No meta-object of its own: nothing outside the library reaches it.
class KeyboardProxy final : public QWidget {
public:
    explicit KeyboardProxy(QWidget* parent) : QWidget(parent) {}

    cvnMultiPageKeyboard* keyboard = nullptr;
    std::array<cvnKeyButton*, kKeyCount> keys{};
};

// A page's grid area: its layout widget and its grid.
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

void BuildKeys(KeyboardProxy& proxy, int page, QWidget* gridParent, QGridLayout* grid, QWidget* bottomParent)
{
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const Key& record = kKeys[i];
        if (record.page != page)
            continue;
        const bool inGrid = record.row >= 0;
        cvnKeyButton* key = cvnKeyboards::BuildKey(record.key, inGrid ? gridParent : bottomParent);
        proxy.keys[i] = key;
        if (inGrid) {
            key->setMinimumSize(QSize(0, kGridKeyHeight));
            key->setMaximumSize(QSize(kUnboundedSize, kGridKeyHeight));
            grid->addWidget(key, record.row, record.column, 1, 1);
        } else {
            key->setGeometry(record.geometry);
        }
    }
}

}  // namespace

void Ui_Impl_Kestra2Keyboard_KORContainer::setupUi(int reserved, QWidget* target)
{
    if (!target)
        return;
    auto* proxy = new KeyboardProxy(target);
    cvnKeyboards::PrepareTarget(target, proxy, kProxyName, kLayoutName, QSize(kTargetWidth, kTargetHeight));
    cvnMultiPageKeyboard* keyboard =
        cvnKeyboards::MakeKeyboard(proxy, Kestra2KeyboardKOR::kKeyboardName, kKeyboardGeometry, QSize(0, 0));
    proxy->keyboard = keyboard;
    // No page yet: the first one added becomes the current one.
    keyboard->setCurrentIndex(0);

    // Page 0: the grid and the bottom row on a panel that fills the page.
    auto* alpha = new QWidget(keyboard);
    alpha->setObjectName(QString::fromLatin1("Alpha"));
    auto* vertical = new QVBoxLayout(alpha);
    vertical->setSpacing(0);
    vertical->setObjectName(QString::fromLatin1("verticalLayout"));
    vertical->setContentsMargins(0, 0, 0, 0);
    auto* panel = new CvnWidget(alpha);
    panel->setObjectName(QString::fromLatin1("widget"));
    QWidget* gridWidget = nullptr;
    QGridLayout* grid = BuildGrid(panel, "gridLayoutWidget", "gridLayout_Alpha", gridWidget);
    BuildKeys(*proxy, 0, gridWidget, grid, panel);
    vertical->addWidget(panel);
    keyboard->addPage(alpha);

    // Pages 1 and 2: the grid and the bottom row directly on the page.
    const char* const names[kPages - 1][3] = {{"page", "gridLayoutWidget_2", "gridLayout_Digits"},
                                              {"page_2", "gridLayoutWidget_3", "gridLayout_Symbols"}};
    for (int page = 1; page < kPages; ++page) {
        auto* widget = new QWidget(keyboard);
        widget->setObjectName(QString::fromLatin1(names[page - 1][0]));
        grid = BuildGrid(widget, names[page - 1][1], names[page - 1][2], gridWidget);
        BuildKeys(*proxy, page, gridWidget, grid, widget);
        keyboard->addPage(widget);
    }

    QMetaObject::connectSlotsByName(target);
    proxy->setGeometry(0, 0, target->width(), target->height());
    retranslateUi(reserved, target);

    // By signature: no connection template of Qt's is instantiated here.
    cvnKeyButton* symbolKey = proxy->keys[kSymbolKey];
    cvnKeyButton* symbol1Key = proxy->keys[kSymbol1Key];
    cvnKeyButton* alphaKey = proxy->keys[kAlphaKey];
    QObject::connect(symbolKey, SIGNAL(clicked()), keyboard, SLOT(nextPage()));
    QObject::connect(symbol1Key, SIGNAL(clicked()), keyboard, SLOT(nextPage()));
    QObject::connect(alphaKey, SIGNAL(clicked(QString)), keyboard, SLOT(setPageByName(QString)));
    QObject::connect(symbolKey, SIGNAL(setFocusByName(QString)), keyboard, SLOT(setFocusByName(QString)));
    QObject::connect(symbol1Key, SIGNAL(setFocusByName(QString)), keyboard, SLOT(setFocusByName(QString)));
    QObject::connect(alphaKey, SIGNAL(setFocusByName(QString)), keyboard, SLOT(setFocusByName(QString)));
}

void Ui_Impl_Kestra2Keyboard_KORContainer::retranslateUi(int, QWidget* target)
{
    // Only a tree this layout built: its proxy is the one object that reaches the keys.
    auto* proxy = target ? dynamic_cast<KeyboardProxy*>(target->findChild<QWidget*>(QString::fromLatin1(kProxyName)))
                         : nullptr;
    if (!proxy)
        return;
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        cvnKeyButton* key = proxy->keys[i];
        cvnKeyboards::RetranslateKey(key, kKeys[i].key, kLayoutName);
        if (key && kKeys[i].clearsCaption)
            key->setText(QString());
    }
}
