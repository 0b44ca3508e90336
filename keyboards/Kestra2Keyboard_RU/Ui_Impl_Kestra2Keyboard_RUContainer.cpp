#include "Ui_Impl_Kestra2Keyboard_RUContainer.h"

#include "KeyboardFrame.h"
#include "KeyboardRowKeys.h"
#include "Ui_Proxy_Kestra2Keyboard_RUContainer.h"

// Texts are made with fromLatin1 or fromUtf8, never QStringLiteral: Qt's caches (the font cache
// first) keep copies past the widgets, and a literal's characters would go with the library.

namespace {

using namespace cvnKeyboards;
using Kestra2KeyboardRU::kLayoutName;
using Kestra2KeyboardRU::kProxyName;
using Kestra2KeyboardRU::kTranslationContext;

// The target and the keyboard in it, in pixels: 5 free at the left and the right.
constexpr int kTargetWidth = 240;
constexpr int kTargetHeight = 232;
constexpr QRect kKeyboardGeometry(5, 0, 230, 232);

constexpr std::size_t kRussianPageKeys = 78;

// The Russian letters never pass through the translation. The rows follow the device's order,
// not the alphabet's (т х ф ц у; ч ш ь щ ...), and the key names follow neither.
struct RussianPage {
    KeyTable<kRussianPageKeys> keys;
    RowRecord rows[8];
};

constexpr RussianPage MakeRussianPage()
{
    RussianPage page{};
    KeyTable<kRussianPageKeys>& t = page.keys;
    AddDigitRow(t, {"Num1_7", "Num2_7", "Num3_7", "Num4_7", "Num5_7", "Num6_7", "Num7_7", "Num8_7", "Num9_7",
                    "Num0_7"});

    const auto letter = [&t](const char* name, const char* upper, const char* lower, bool extended = false) {
        t.Add(FixedLetter(name, kArial14Bold, &kKeyFaces, upper, lower, extended));
    };
    letter("A", "А", "а", true);
    letter("B", "Б", "б");
    letter("C", "В", "в");
    letter("D", "Г", "г");
    letter("E", "Д", "д");
    letter("F", "Е", "е");
    letter("G", "Ё", "ё");
    letter("H", "Ж", "ж");
    letter("I", "З", "з");
    letter("J", "И", "и");
    letter("K", "Й", "й");
    letter("L", "К", "к");

    letter("M", "Л", "л");
    letter("N", "М", "м");
    letter("O", "Н", "н");
    letter("P", "О", "о");
    letter("P_3", "П", "п");
    letter("Q", "Р", "р");
    letter("R", "С", "с");
    letter("S", "Т", "т");
    letter("V", "Х", "х");
    letter("U", "Ф", "ф");
    letter("W", "Ц", "ц");
    letter("T", "У", "у");

    // The shift and space keys inherit the page's font.
    t.Add(ControlKey("numKey_Shift", kNoFont, &kShiftFaces, Qt::Key_Shift, nullptr, kNoKey, Strings::None, 25));
    letter("X", "Ч", "ч");
    letter("A_3", "Ш", "ш", true);
    letter("B_3", "Ь", "ь");
    letter("C_3", "Щ", "щ");
    letter("D_3", "Ъ", "ъ");
    letter("A_4", "Ы", "ы", true);
    letter("B_4", "Э", "э");
    letter("C_4", "Ю", "ю");
    letter("A_7", "Я", "я", true);
    t.Add(ControlKey("spaceKey_1", kNoFont, &kSpaceFaces, Qt::Key_Space, nullptr, Qt::Key_Return, Strings::Cleared,
                     25));

    AddSymbolRows(t,
                  {{"exclam_9", "at_9", "pound_9", "dollar_9", "percent_9", "caret_9", "ampersand_9", "star_9",
                    "leftBrace_9", "rightBrace_9"},
                   {"plus_7", "dash_7", "equal_7", "tilt_7", "apostrophe_7", "less_7", "more_7", "pipe_7",
                    "leftBracket_7", "rightBracket_7"},
                   "prevPage_GR_2",
                   {"comma_7", "dot_7", "semicolon_7", "colon_7", "quote_7", "fslash_7", "bslash_7", "question_3"}},
                  CVN_KEY_TEXT("EN"), CVN_KEY_TEXT("Alpha_EN"));
    AddControlRow(t, {"moveRight_7", "moveLeft_7", "presetKey_1", "okKey_7"});

    page.rows[0] = Row("horizontalLayout_19", 10);
    page.rows[1] = Row("horizontalLayout_GR1", 12);
    page.rows[2] = RowWithMargins("horizontalLayout_GR3", 12, 0, kUnset, 0, kUnset);
    page.rows[3] = Row("horizontalLayout_GR4", 11);
    page.rows[4] = Row("horizontalLayout_34", 10);
    page.rows[5] = Row("horizontalLayout_35", 10);
    page.rows[6] = RowWithMargins("horizontalLayout_36", 9, kUnset, kUnset, 10, kUnset);
    page.rows[7] = ControlRow("horizontalLayout_GR5");
    return page;
}

constexpr RussianPage kRussian = MakeRussianPage();
constexpr PageRecord kRussianPage{"Alpha_RU", "verticalLayout_13", kRussian.rows, 8, kRussian.keys.keys,
                                  kRussian.keys.count};

constexpr EnglishPage kEnglish = MakeEnglishPage({
    "Alpha_EN",
    "verticalLayout_12",
    {"horizontalLayout_ONE", "horizontalLayout_Q", "horizontalLayout_A", "horizontalLayout_Shift",
     "horizontalLayout_Ex", "horizontalLayout_Plus", "horizontalLayout_RU", "horizontalLayout_Left"},
    {"Num1_6", "Num2_6", "Num3_6", "Num4_6", "Num5_6", "Num6_6", "Num7_6", "Num8_6", "Num9_6", "Num0_6"},
    {"Q_3", "W_3", "E_3", "R_3", "T_3", "Y_3", "U_3", "I_3", "O_3", "P_4"},
    {"A_5", "S_3", "D_4", "F_3", "G_3", "H_3", "J_3", "K_3", "L_3"},
    {"numKey_Shift2", "Z_3", "X_3", "C_5", "V_3", "B_5", "N_3", "M_3", "spaceKey_6"},
    {{"exclam_2", "at_2", "pound_2", "dollar_2", "percent_2", "caret_2", "ampersand_2", "star_2", "leftBrace_2",
      "rightBrace_2"},
     {"plus_2", "dash_2", "equal_2", "tilt_2", "apostrophe_2", "less_2", "more_2", "pipe_2", "leftBracket_5",
      "rightBracket_5"},
     "prevPage_RU",
     {"comma_2", "dot_2", "semicolon_2", "colon_2", "quote_2", "fslash_2", "bslash_2", "question_2"}},
    {"moveRight_6", "moveLeft_6", "presetKey", "okKey_6"},
    CVN_KEY_TEXT("RU"),
    CVN_KEY_TEXT("Alpha_RU"),
});
constexpr PageRecord kEnglishPage = kEnglish.Record("Alpha_EN", "verticalLayout_12");

static_assert(kRussian.keys.count == kRussianPageKeys && RowsCoverKeys(kRussianPage));
static_assert(kEnglish.keys.count == kEnglishPageKeys && RowsCoverKeys(kEnglishPage));
static_assert(1 + EntriesOf(kRussianPage) + EntriesOf(kEnglishPage) == Kestra2KeyboardRU::kProxyEntries);

constexpr PageRecord kPages[] = {kRussianPage, kEnglishPage};
// Before any page: the stack ignores it, and the Russian page, added first, is the one shown.
constexpr RowKeyboard kKeyboard{"Kestra2Keyboard_RU", kKeyboardGeometry, QSize(0, kTargetHeight), kPages, 2, 1};

}  // namespace

void Ui_Impl_Kestra2Keyboard_RUContainer::setupUi(int reserved, QWidget* target)
{
    auto* proxy = new Ui_Proxy_Kestra2Keyboard_RUContainer(target);
    PrepareTarget(target, proxy, kProxyName, kLayoutName, QSize(kTargetWidth, kTargetHeight));
    proxy->count = BuildRowKeyboard(target, proxy, proxy->entries.data(), proxy->entries.size(), kKeyboard);
    retranslateUi(reserved, target);
}

void Ui_Impl_Kestra2Keyboard_RUContainer::retranslateUi(int, QWidget* target)
{
    // Only a tree this factory built: its proxy is the one object that reaches the keys.
    auto* proxy = target ? dynamic_cast<Ui_Proxy_Kestra2Keyboard_RUContainer*>(
                               target->findChild<QWidget*>(QString::fromLatin1(kProxyName)))
                         : nullptr;
    if (!proxy || proxy->count != proxy->entries.size())
        return;
    RetranslateRowKeyboard(proxy->entries.data(), proxy->count, kKeyboard, kTranslationContext.data());
}
