#include "Ui_Impl_Kestra2Keyboard_JPContainer.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "CvnBacking.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "CvnWidget.h"
#include "KeyboardFrame.h"
#include "KeyboardKeys.h"
#include "Kestra2Keyboard_JPContainerProxy.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"

// Texts are made with fromLatin1 or fromUtf8, never QStringLiteral: Qt's caches keep copies past
// the widgets, and a literal's characters would go with the library.

QList<QObject*> Kestra2Keyboard_JPContainerProxy::members() const
{
    QList<QObject*> all;
#define KESTRA2_JP_PROXY_LIST(type, name) all.append(static_cast<QObject*>(name));
    KESTRA2_JP_PROXY_MEMBERS(KESTRA2_JP_PROXY_LIST)
#undef KESTRA2_JP_PROXY_LIST
    return all;
}

namespace {

using Kestra2KeyboardJP::kLayoutName;
using Kestra2KeyboardJP::kProxyName;
using Proxy = Kestra2Keyboard_JPContainerProxy;
using KeyMember = cvnKeyButton* Proxy::*;
using cvnKeyboards::KeyFont;
using cvnKeyboards::kNoKey;

// The target and the keyboard in it, in pixels.
constexpr QSize kTargetSize(240, 234);
constexpr QRect kKeyboardGeometry(9, 32, 220, 200);
// Each page's grid of 7 x 4 character keys, 23 to 24 pixels high; the bottom keys below it.
constexpr QRect kGridGeometry(0, 5, 220, 164);
constexpr int kGridKeyMinHeight = 23;
constexpr int kGridKeyMaxHeight = 24;
constexpr int kUnboundedSize = 16777215;
constexpr int kGridRows = 7;
constexpr int kGridColumns = 4;
constexpr int kPageKeyRadius = 5;

// Fonts by point size, all bold; the control font keeps the application's family. "Arial" is
// Liberation Sans here.
constexpr KeyFont kLetterFont{"Arial", 14, true};
constexpr KeyFont kControlFont{nullptr, 14, true};
constexpr KeyFont kSelectorFont{"Arial", 10, true};
constexpr KeyFont kSmallFont{"Arial", 11, true};

// A key's four faces (resource paths, case-sensitive as written); no toggled face: none set.
struct Faces {
    const char* normal;
    const char* focused;
    const char* pressed;
    const char* toggled;
};

#define KESTRA0_FACES(base) \
    Faces{":/Buttons/Keyboard_Kestra0/" base ".mif", ":/Buttons/Keyboard_Kestra0/" base "_f.mif", \
          ":/Buttons/Keyboard_Kestra0/" base "_h.mif", ":/Buttons/Keyboard_Kestra0/" base "_f.mif"}
#define KB_FACES(base) \
    Faces{":/Buttons/b_KB_" base ".mif", ":/Buttons/b_KB_" base "_f.mif", ":/Buttons/b_KB_" base "_h.mif", \
          ":/Buttons/b_KB_" base "_f.mif"}

constexpr Faces kTopLeft = KESTRA0_FACES("left_top");
constexpr Faces kTopRight = KESTRA0_FACES("right_top");
constexpr Faces kBottomLeft = KESTRA0_FACES("left_bottom");
constexpr Faces kBottomRight = KESTRA0_FACES("right_bottom");
constexpr Faces kCentre = KESTRA0_FACES("CenterKey");
constexpr Faces kReturn = KESTRA0_FACES("return_key");
constexpr Faces kLeftArrow = KB_FACES("MoveLeft");
constexpr Faces kRightArrow = KB_FACES("MoveRight");
constexpr Faces kOk{":/Buttons/b_KB_OK.mif", ":/Buttons/b_KB_OK_f.mif", ":/Buttons/b_KB_OK_h.mif", nullptr};
// "KB_Selector" in the normal face, "KB_selector" in the others.
constexpr Faces kSelector{":/Buttons/Keyboard_Kestra0/KB_Selector.mif", ":/Buttons/Keyboard_Kestra0/KB_selector_H.mif",
                          ":/Buttons/Keyboard_Kestra0/KB_selector_S.mif", ":/Buttons/Keyboard_Kestra0/KB_selector_H.mif"};
constexpr Faces kOpenMatrix{":/Buttons/Keyboard_Kestra0/b_KB_OpenKanjiList.mif",
                            ":/Buttons/Keyboard_Kestra0/b_KB_OpenKanjiList_f.mif",
                            ":/Buttons/Keyboard_Kestra0/b_KB_OpenKanjiList_h.mif", nullptr};

#undef KESTRA0_FACES
#undef KB_FACES

// What a grid key has beyond the common settings.
enum GridFlags : unsigned {
    kPlain = 0,
    kCheckable = 1,       // the kana mode key: toggles with the keyboard's shift
    kEmptyStrings = 2,    // key strings set, both empty, with extended characters
    kShiftOn = 4,         // shift state on (the first letter only)
};

struct GridKey {
    KeyMember member;
    const char* name;
    int row;
    int column;
    const KeyFont* font;
    cvnKeyButton::ButtonType type;
    const Faces* faces;
    unsigned flags;
    Qt::Key keyCode;
};

constexpr auto R = cvnKeyButton::Regular;
constexpr auto C = cvnKeyButton::Control;
constexpr auto P = cvnKeyButton::Paging;

constexpr GridKey Key(KeyMember member, const char* name, int row, int column, const Faces& faces = kCentre,
                      unsigned flags = kPlain, const KeyFont& font = kLetterFont)
{
    return {member, name, row, column, &font, R, &faces, flags, kNoKey};
}

// Page 1's grid in the order of creation (also the keys' order among their siblings).
const GridKey kAlphaGrid[] = {
    Key(&Proxy::alpha1, "alpha1", 0, 0, kTopLeft, kEmptyStrings | kShiftOn),
    Key(&Proxy::alpha2, "alpha2", 0, 1),
    Key(&Proxy::alpha3, "alpha3", 0, 2),
    {&Proxy::hiraganaKatakana, "hiraganaKatakana", 6, 0, &kControlFont, C, &kBottomLeft, kCheckable, Qt::Key_Shift},
    Key(&Proxy::alpha5, "alpha5", 1, 0),
    Key(&Proxy::alpha4, "alpha4", 0, 3, kTopRight),
    Key(&Proxy::alpha6, "alpha6", 1, 1, kCentre, kEmptyStrings),
    Key(&Proxy::alpha7, "alpha7", 1, 2),
    Key(&Proxy::alpha8, "alpha8", 1, 3),
    Key(&Proxy::alpha9, "alpha9", 2, 0),
    Key(&Proxy::alpha10, "alpha10", 2, 1),
    Key(&Proxy::alpha11, "alpha11", 2, 2),
    Key(&Proxy::alpha12, "alpha12", 2, 3, kCentre, kEmptyStrings),
    Key(&Proxy::alpha13, "alpha13", 3, 0, kCentre, kEmptyStrings),
    Key(&Proxy::alpha14, "alpha14", 3, 1, kCentre, kEmptyStrings),
    Key(&Proxy::alpha15, "alpha15", 3, 2),
    Key(&Proxy::alpha16, "alpha16", 3, 3),
    Key(&Proxy::alpha20, "alpha20", 4, 3, kCentre, kEmptyStrings),
    Key(&Proxy::alpha19, "alpha19", 4, 2),
    Key(&Proxy::alpha18, "alpha18", 4, 1),
    Key(&Proxy::alpha17, "alpha17", 4, 0),
    Key(&Proxy::alpha21, "alpha21", 5, 0),
    Key(&Proxy::alpha23, "alpha23", 5, 2, kCentre, kEmptyStrings),
    Key(&Proxy::alpha22, "alpha22", 5, 1, kCentre, kEmptyStrings),
    Key(&Proxy::alpha24, "alpha24", 5, 3),
    Key(&Proxy::alpha25, "alpha25", 6, 1),
    Key(&Proxy::alpha26, "alpha26", 6, 2),
    // A control key without a key code: the controller ends the composition on it.
    {&Proxy::removeSelection, "removeSelection", 6, 3, &kLetterFont, C, &kReturn, kPlain, kNoKey},
};

const GridKey kDigitGrid[] = {
    Key(&Proxy::gidits1, "gidits1", 0, 0, kTopLeft),
    Key(&Proxy::gidits2, "gidits2", 0, 1),
    Key(&Proxy::gidits3, "gidits3", 0, 2),
    Key(&Proxy::gidits25, "gidits25", 6, 0, kBottomLeft),
    Key(&Proxy::gidits5, "gidits5", 1, 0),
    Key(&Proxy::gidits4, "gidits4", 0, 3, kTopRight),
    Key(&Proxy::gidits6, "gidits6", 1, 1),
    Key(&Proxy::gidits7, "gidits7", 1, 2),
    Key(&Proxy::gidits8, "gidits8", 1, 3),
    Key(&Proxy::gidits9, "gidits9", 2, 0),
    Key(&Proxy::gidits10, "gidits10", 2, 1),
    Key(&Proxy::gidits11, "gidits11", 2, 2),
    Key(&Proxy::gidits12, "gidits12", 2, 3),
    Key(&Proxy::gidits13, "gidits13", 3, 0),
    Key(&Proxy::gidits14, "gidits14", 3, 1),
    Key(&Proxy::gidits15, "gidits15", 3, 2),
    Key(&Proxy::gidits16, "gidits16", 3, 3),
    Key(&Proxy::gidits17, "gidits17", 4, 0),
    Key(&Proxy::gidits18, "gidits18", 4, 1),
    Key(&Proxy::gidits19, "gidits19", 4, 2, kCentre, kPlain, kSmallFont),
    Key(&Proxy::gidits20, "gidits20", 4, 3, kCentre, kPlain, kSmallFont),
    Key(&Proxy::gidits26, "gidits26", 6, 1),
    Key(&Proxy::gidits21, "gidits21", 5, 0),
    Key(&Proxy::gidits22, "gidits22", 5, 1),
    Key(&Proxy::gidits23, "gidits23", 5, 2),
    Key(&Proxy::gidits24, "gidits24", 5, 3),
    Key(&Proxy::gidits27, "gidits27", 6, 2),
    Key(&Proxy::gidits28, "gidits28", 6, 3, kBottomRight, kPlain, kSmallFont),
};

const GridKey kSymbolGrid[] = {
    Key(&Proxy::symbols3, "symbols3", 0, 2),
    Key(&Proxy::symbols26, "symbols26", 6, 1),
    Key(&Proxy::symbols27, "symbols27", 6, 2),
    Key(&Proxy::symbols6, "symbols6", 1, 1),
    Key(&Proxy::symbols7, "symbols7", 1, 2),
    Key(&Proxy::symbols5, "symbols5", 1, 0),
    Key(&Proxy::symbols25, "symbols25", 6, 0, kBottomLeft),
    Key(&Proxy::symbols10, "symbols10", 2, 1, kCentre, kPlain, kControlFont),
    Key(&Proxy::symbols11, "symbols11", 2, 2),
    Key(&Proxy::symbols13, "symbols13", 3, 0),
    Key(&Proxy::symbols14, "symbols14", 3, 1),
    Key(&Proxy::symbols15, "symbols15", 3, 2),
    Key(&Proxy::symbols17, "symbols17", 4, 0),
    Key(&Proxy::symbols18, "symbols18", 4, 1),
    Key(&Proxy::symbols19, "symbols19", 4, 2),
    Key(&Proxy::symbols9, "symbols9", 2, 0, kCentre, kPlain, kControlFont),
    Key(&Proxy::symbols16, "symbols16", 3, 3),
    Key(&Proxy::symbols20, "symbols20", 4, 3),
    Key(&Proxy::symbols1, "symbols1", 0, 0, kTopLeft),
    Key(&Proxy::symbols8, "symbols8", 1, 3),
    Key(&Proxy::symbols2, "symbols2", 0, 1),
    Key(&Proxy::symbols4, "symbols4", 0, 3, kTopRight, kPlain, kControlFont),
    Key(&Proxy::symbols12, "symbols12", 2, 3),
    Key(&Proxy::symbols21, "symbols21", 5, 0),
    Key(&Proxy::symbols22, "symbols22", 5, 1),
    Key(&Proxy::symbols23, "symbols23", 5, 2),
    Key(&Proxy::symbols24, "symbols24", 5, 3),
    Key(&Proxy::symbols28, "symbols28", 6, 3, kBottomRight, kPlain, kSmallFont),
};

static_assert(std::size(kAlphaGrid) == 28 && std::size(kDigitGrid) == 28 && std::size(kSymbolGrid) == 28);

// The row below each grid: placed by geometry, in no layout.
struct BottomKey {
    KeyMember member;
    const char* name;
    QRect geometry;
    const KeyFont* font;
    cvnKeyButton::ButtonType type;
    const Faces* faces;
    Qt::Key keyCode;
    // The page a paging key names; a page key gets the round radius.
    const char* keys;
    bool pageKey;
};

// The leftmost key moves left and the next one right, whatever their names say.
constexpr QRect kLeftmost(0, 173, 33, 28);
constexpr QRect kSecond(35, 173, 33, 28);
constexpr QRect kPageKeyPlace(74, 173, 109, 28);
constexpr QRect kOkPlace(189, 173, 29, 27);

constexpr BottomKey Arrow(KeyMember member, const char* name, bool leftmost)
{
    return {member, name, leftmost ? kLeftmost : kSecond, &kControlFont, C, leftmost ? &kLeftArrow : &kRightArrow,
            leftmost ? Qt::Key_Left : Qt::Key_Right, nullptr, false};
}

constexpr BottomKey Ok(KeyMember member, const char* name)
{
    return {member, name, kOkPlace, &kControlFont, C, &kOk, Qt::Key_Enter, nullptr, false};
}

constexpr BottomKey PageKey(KeyMember member, const char* name, cvnKeyButton::ButtonType type, const char* keys)
{
    return {member, name, kPageKeyPlace, &kSelectorFont, type, &kSelector, kNoKey, keys, true};
}

const BottomKey kAlphaBottom[] = {
    Arrow(&Proxy::moveLeft, "moveLeft", false),
    Arrow(&Proxy::moveRight, "moveRight", true),
    Ok(&Proxy::okKey, "okKey"),
    // A control key: the keyboard turns the page, the click also reports Qt::Key_unknown.
    PageKey(&Proxy::symbolKey, "symbolKey", C, nullptr),
};

const BottomKey kDigitBottom[] = {
    Arrow(&Proxy::moveRight_2, "moveRight_2", true),
    Ok(&Proxy::okKey_2, "okKey_2"),
    PageKey(&Proxy::symbol1Key, "symbol1Key", P, nullptr),
    Arrow(&Proxy::moveLeft_2, "moveLeft_2", false),
};

const BottomKey kSymbolBottom[] = {
    Arrow(&Proxy::moveRight_3, "moveRight_3", true),
    Ok(&Proxy::okKey_3, "okKey_3"),
    PageKey(&Proxy::alphaKey, "alphaKey", P, "Alpha"),
    Arrow(&Proxy::moveLeft_3, "moveLeft_3", false),
};

QString Latin(const char* text)
{
    return QString::fromLatin1(text);
}

void SetFaces(cvnKeyButton* key, const Faces& faces)
{
    key->setNormalBmp(QPixmap(Latin(faces.normal)));
    key->setFocusedBmp(QPixmap(Latin(faces.focused)));
    key->setPressedBmp(QPixmap(Latin(faces.pressed)));
    if (faces.toggled)
        key->setToggledBmp(QPixmap(Latin(faces.toggled)));
}

template <typename T>
T* Named(T* object, const char* name)
{
    object->setObjectName(Latin(name));
    return object;
}

void BuildGridKeys(Proxy& proxy, const GridKey* keys, std::size_t count, QWidget* parent, QGridLayout* grid)
{
    for (std::size_t i = 0; i < count; ++i) {
        const GridKey& record = keys[i];
        auto* key = Named(new cvnKeyButton(parent), record.name);
        proxy.*record.member = key;
        key->setMinimumSize(QSize(0, kGridKeyMinHeight));
        key->setMaximumSize(QSize(kUnboundedSize, kGridKeyMaxHeight));
        key->setFont(cvnKeyboards::MakeFont(*record.font));
        if (record.flags & kCheckable)
            key->setCheckable(true);
        key->setButtonType(record.type);
        SetFaces(key, *record.faces);
        if (record.flags & kEmptyStrings) {
            key->setKeyStringUpper(QString::fromLatin1(""));
            key->setKeyStringLower(QString::fromLatin1(""));
            if (record.flags & kShiftOn)
                key->setShiftState(true);
            key->setHasExtChar(true);
        }
        if (record.keyCode != kNoKey)
            key->setKeyCode(record.keyCode);
        grid->addWidget(key, record.row, record.column, 1, 1);
    }
}

void BuildBottomKeys(Proxy& proxy, const BottomKey* keys, std::size_t count, QWidget* parent)
{
    for (std::size_t i = 0; i < count; ++i) {
        const BottomKey& record = keys[i];
        auto* key = Named(new cvnKeyButton(parent), record.name);
        proxy.*record.member = key;
        key->setGeometry(record.geometry);
        key->setFont(cvnKeyboards::MakeFont(*record.font));
        key->setButtonType(record.type);
        SetFaces(key, *record.faces);
        if (record.keyCode != kNoKey)
            key->setKeyCode(record.keyCode);
        if (record.keys)
            key->setKeys(Latin(record.keys));
        if (record.pageKey)
            key->setRoundRadius(kPageKeyRadius);
    }
}

// A page's grid area: its layout widget and grid, equal rows and columns.
QGridLayout* BuildGrid(QWidget* parent, const char* widgetName, const char* gridName, QWidget*& widget)
{
    widget = Named(new QWidget(parent), widgetName);
    widget->setGeometry(kGridGeometry);
    auto* grid = new QGridLayout(widget);
    grid->setSpacing(0);
    grid->setObjectName(Latin(gridName));
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

void StretchGrid(QGridLayout* grid)
{
    for (int row = 0; row < kGridRows; ++row)
        grid->setRowStretch(row, 1);
    for (int column = 0; column < kGridColumns; ++column)
        grid->setColumnStretch(column, 1);
}

// The candidate templates: one cell is 44 x 27; their pictures size the candidates.
struct Template {
    CvnPushButton* Proxy::*member;
    const char* name;
    QRect geometry;
    const char* normal;
    const char* pressed;
};

#define KANJI_TEMPLATE(member, base, x, width) \
    Template{&Proxy::member, #member, QRect(x, 3, width, 27), ":/Buttons/Keyboard_Kestra0/" base ".png", \
             ":/Buttons/Keyboard_Kestra0/" base "_h.png"}

const Template kBarX1 = KANJI_TEMPLATE(kanjiButtonTemplatex1, "kanji_list_button", 0, 44);
const Template kBarX2 = KANJI_TEMPLATE(kanjiButtonTemplatex2, "kanji_list_double_button", 0, 88);
const Template kBarX3 = KANJI_TEMPLATE(kanjiButtonTemplatex3, "kanji_list_triple_button", 0, 132);
const Template kBarX4 = KANJI_TEMPLATE(kanjiButtonTemplatex4, "kanji_list_quad_button", 0, 176);

#undef KANJI_TEMPLATE

CvnPushButton* BuildTemplate(Proxy& proxy, const Template& record, QWidget* parent)
{
    auto* button = Named(new CvnPushButton(parent), record.name);
    proxy.*record.member = button;
    button->setGeometry(record.geometry);
    button->setMinimumSize(QSize(0, 0));
    const QPixmap normal(Latin(record.normal));
    const QPixmap pressed(Latin(record.pressed));
    button->setNormal(normal);
    button->setPressed(pressed);
    button->setFocused(pressed);
    button->setDisabled(normal);
    button->setEventPropagation(true);
    return button;
}

// The kanji list bar above the pages: the candidate templates, the row the controller fills,
// and the key that opens the matrix.
void BuildKanjiBar(Proxy& proxy)
{
    auto* bar = Named(new QWidget(&proxy), "kanjiList");
    proxy.kanjiList = bar;
    bar->setGeometry(QRect(9, 2, 220, 33));
    // Never narrower than the widest template.
    bar->setMinimumSize(QSize(176, 0));
    auto* backing = Named(new CvnBacking(bar), "backing");
    proxy.backing = backing;
    backing->setGeometry(QRect(0, 0, 220, 33));
    BuildTemplate(proxy, kBarX2, backing);
    BuildTemplate(proxy, kBarX3, backing);
    auto* row = Named(new QWidget(backing), "horizontalLayoutWidget");
    proxy.horizontalLayoutWidget = row;
    row->setGeometry(QRect(0, 1, 195, 32));
    auto* rowLayout = new QHBoxLayout(row);
    proxy.horizontalLayout_16 = rowLayout;
    rowLayout->setObjectName(Latin("horizontalLayout_16"));
    rowLayout->setContentsMargins(0, 0, 0, 0);
    CvnPushButton* single = BuildTemplate(proxy, kBarX1, backing);
    auto* caption = Named(new CvnTextBox(single), "kanjiButtonCaptionTemplate");
    proxy.kanjiButtonCaptionTemplate = caption;
    caption->setGeometry(QRect(0, 0, 44, 27));
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    caption->setFontPixelSize(20);
    BuildTemplate(proxy, kBarX4, backing);
    auto* open = Named(new cvnKeyButton(backing), "openKanjiMatrixButton");
    proxy.openKanjiMatrixButton = open;
    open->setGeometry(QRect(195, 0, 25, 33));
    open->setButtonType(C);
    SetFaces(open, kOpenMatrix);
}

// Captions: the source text of each key in the keyboard's context. A null source sets an empty
// caption without a look-up.
struct Caption {
    KeyMember member;
    const char* source;
};

const Caption kCaptions[] = {
    {&Proxy::alpha1, "A"}, {&Proxy::alpha2, "B"}, {&Proxy::alpha3, "C"}, {&Proxy::alpha4, "D"},
    {&Proxy::alpha5, "E"}, {&Proxy::alpha6, "F"}, {&Proxy::alpha7, "G"}, {&Proxy::alpha8, "H"},
    {&Proxy::alpha9, "I"}, {&Proxy::alpha10, "J"}, {&Proxy::alpha11, "K"}, {&Proxy::alpha12, "L"},
    {&Proxy::alpha13, "M"}, {&Proxy::alpha14, "N"}, {&Proxy::alpha15, "O"}, {&Proxy::alpha16, "P"},
    {&Proxy::alpha17, "Q"}, {&Proxy::alpha18, "R"}, {&Proxy::alpha19, "S"}, {&Proxy::alpha20, "T"},
    {&Proxy::alpha21, "U"}, {&Proxy::alpha22, "V"}, {&Proxy::alpha23, "W"}, {&Proxy::alpha24, "X"},
    {&Proxy::alpha25, "Y"}, {&Proxy::alpha26, "Z"},
    // KATAKANA LETTER KA: the mode key in the hiragana mode, where the controller starts.
    {&Proxy::hiraganaKatakana, "\u30AB"},
    {&Proxy::removeSelection, nullptr},
    {&Proxy::gidits1, "1"}, {&Proxy::gidits2, "2"}, {&Proxy::gidits3, "3"}, {&Proxy::gidits4, "4"},
    {&Proxy::gidits5, "5"}, {&Proxy::gidits6, "6"}, {&Proxy::gidits7, "7"}, {&Proxy::gidits8, "8"},
    {&Proxy::gidits9, "9"}, {&Proxy::gidits10, "0"}, {&Proxy::gidits11, "!"}, {&Proxy::gidits12, "@"},
    {&Proxy::gidits13, "#"}, {&Proxy::gidits14, "$"}, {&Proxy::gidits15, "%"}, {&Proxy::gidits16, "^"},
    {&Proxy::gidits17, "&"}, {&Proxy::gidits18, "*"}, {&Proxy::gidits19, "("}, {&Proxy::gidits20, ")"},
    {&Proxy::gidits21, "+"}, {&Proxy::gidits22, "-"}, {&Proxy::gidits23, "="}, {&Proxy::gidits24, "~"},
    {&Proxy::gidits25, "'"}, {&Proxy::gidits26, "<"}, {&Proxy::gidits27, ">"}, {&Proxy::gidits28, "|"},
    {&Proxy::symbols1, "["}, {&Proxy::symbols2, "]"}, {&Proxy::symbols3, ","}, {&Proxy::symbols4, "."},
    {&Proxy::symbols5, ";"}, {&Proxy::symbols6, ":"}, {&Proxy::symbols7, "\""}, {&Proxy::symbols8, "/"},
    // FULLWIDTH YEN SIGN and FULLWIDTH HYPHEN-MINUS.
    {&Proxy::symbols9, "\uFFE5"}, {&Proxy::symbols10, "\uFF0D"},
    {&Proxy::symbols16, nullptr}, {&Proxy::symbols20, nullptr}, {&Proxy::symbols28, nullptr},
};

// The page keys: their caption also fills their key strings and bases; the focus target is the
// page key of the page they lead to.
struct PageCaption {
    KeyMember member;
    const char* source;
    const char* focus;
    // Its keys emptied (the alphabet's page name on "alphaKey" stays as built).
    bool clearKeys;
};

const PageCaption kPageCaptions[] = {
    {&Proxy::symbolKey, "Symbol 1", "symbol1Key", true},
    {&Proxy::symbol1Key, "Symbol 2", "alphaKey", true},
    {&Proxy::alphaKey, "Alpha", "symbolKey", false},
};

QString Translate(const char* source)
{
    return QCoreApplication::translate(kLayoutName, source);
}

}  // namespace

void Ui_Impl_Kestra2Keyboard_JPContainer::setupUi(int reserved, QWidget* target)
{
    auto* proxy = new Proxy(target);
    cvnKeyboards::PrepareTarget(target, proxy, kProxyName, kLayoutName, kTargetSize);
    cvnMultiPageKeyboard* keyboard = cvnKeyboards::MakeKeyboard(proxy, "Kestra2Keyboard_JP", kKeyboardGeometry, QSize(0, 0));
    proxy->Kestra2Keyboard_JP = keyboard;

    // Page 1: the grid and the bottom keys on a panel that fills the page.
    auto* alpha = Named(new QWidget(keyboard), "Alpha");
    proxy->Alpha = alpha;
    auto* vertical = new QVBoxLayout(alpha);
    proxy->verticalLayout = vertical;
    vertical->setSpacing(0);
    vertical->setObjectName(Latin("verticalLayout"));
    vertical->setContentsMargins(0, 0, 0, 0);
    auto* panel = Named(new CvnWidget(alpha), "widget");
    proxy->widget = panel;
    proxy->gridLayout_Alpha = BuildGrid(panel, "gridLayoutWidget", "gridLayout_Alpha", proxy->gridLayoutWidget);
    BuildGridKeys(*proxy, kAlphaGrid, std::size(kAlphaGrid), proxy->gridLayoutWidget, proxy->gridLayout_Alpha);
    StretchGrid(proxy->gridLayout_Alpha);
    BuildBottomKeys(*proxy, kAlphaBottom, std::size(kAlphaBottom), panel);
    vertical->addWidget(panel);
    keyboard->addPage(alpha);

    // Pages 2 and 3: the grid and the bottom keys directly on the page.
    auto* digits = Named(new QWidget(keyboard), "page");
    proxy->page = digits;
    proxy->gridLayout_Digits = BuildGrid(digits, "gridLayoutWidget_2", "gridLayout_Digits", proxy->gridLayoutWidget_2);
    BuildGridKeys(*proxy, kDigitGrid, std::size(kDigitGrid), proxy->gridLayoutWidget_2, proxy->gridLayout_Digits);
    StretchGrid(proxy->gridLayout_Digits);
    BuildBottomKeys(*proxy, kDigitBottom, std::size(kDigitBottom), digits);
    keyboard->addPage(digits);

    auto* symbols = Named(new QWidget(keyboard), "page_2");
    proxy->page_2 = symbols;
    proxy->gridLayout_Symbols =
        BuildGrid(symbols, "gridLayoutWidget_3", "gridLayout_Symbols", proxy->gridLayoutWidget_3);
    BuildGridKeys(*proxy, kSymbolGrid, std::size(kSymbolGrid), proxy->gridLayoutWidget_3, proxy->gridLayout_Symbols);
    StretchGrid(proxy->gridLayout_Symbols);
    BuildBottomKeys(*proxy, kSymbolBottom, std::size(kSymbolBottom), symbols);
    keyboard->addPage(symbols);

    BuildKanjiBar(*proxy);

    QMetaObject::connectSlotsByName(target);
    proxy->setGeometry(target->rect());
    retranslateUi(reserved, target);
    connectPageKeys(proxy);
}

void Ui_Impl_Kestra2Keyboard_JPContainer::retranslateUi(int, QWidget* target)
{
    // Only a tree this factory built: its proxy is the one object that reaches the keys.
    auto* proxy = target ? dynamic_cast<Proxy*>(target->findChild<QWidget*>(Latin(kProxyName))) : nullptr;
    if (!proxy)
        return;
    for (const Caption& caption : kCaptions) {
        if (cvnKeyButton* key = proxy->*caption.member)
            key->setText(caption.source ? Translate(caption.source) : QString());
    }
    for (const PageCaption& caption : kPageCaptions) {
        cvnKeyButton* key = proxy->*caption.member;
        if (!key)
            continue;
        // Each value looked up on its own, as the translation may answer each differently.
        key->setText(Translate(caption.source));
        key->setKeyStringUpper(Translate(caption.source));
        key->setKeyStringLower(Translate(caption.source));
        key->setProperty("transBaseUpper", Translate(caption.source));
        key->setProperty("transBaseLower", Translate(caption.source));
        if (caption.clearKeys)
            key->setKeys(QString());
        key->setDesiredFocus(Translate(caption.focus));
    }
}

void Ui_Impl_Kestra2Keyboard_JPContainer::connectPageKeys(Kestra2Keyboard_JPContainerProxy* proxy)
{
    if (!proxy || !proxy->Kestra2Keyboard_JP)
        return;
    QObject* keyboard = proxy->Kestra2Keyboard_JP;
    // By signature: no connection template of Qt's is instantiated here, so nothing of the
    // plug-in stays resident once the host frees it.
    QObject::connect(proxy->symbolKey, SIGNAL(clicked()), keyboard, SLOT(nextPage()));
    QObject::connect(proxy->symbol1Key, SIGNAL(clicked()), keyboard, SLOT(nextPage()));
    QObject::connect(proxy->alphaKey, SIGNAL(clicked(QString)), keyboard, SLOT(setPageByName(QString)));
    QObject::connect(proxy->symbolKey, SIGNAL(setFocusByName(QString)), keyboard, SLOT(setFocusByName(QString)));
    QObject::connect(proxy->symbol1Key, SIGNAL(setFocusByName(QString)), keyboard, SLOT(setFocusByName(QString)));
    QObject::connect(proxy->alphaKey, SIGNAL(setFocusByName(QString)), keyboard, SLOT(setFocusByName(QString)));
}
