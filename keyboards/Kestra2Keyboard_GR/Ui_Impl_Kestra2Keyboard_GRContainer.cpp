#include "Ui_Impl_Kestra2Keyboard_GRContainer.h"

#include "KeyboardFrame.h"
#include "KeyboardRowKeys.h"
#include "Ui_Proxy_Kestra2Keyboard_GRContainer.h"

// Texts are made with fromLatin1 or fromUtf8, never QStringLiteral: Qt's caches (the font cache
// first) keep copies past the widgets, and a literal's characters would go with the library.

namespace {

using namespace cvnKeyboards;
using Kestra2KeyboardGR::kLayoutName;
using Kestra2KeyboardGR::kProxyName;
using Kestra2KeyboardGR::kTranslationContext;

// The target and the keyboard in it, in pixels: 10 free at the left and the right.
constexpr int kTargetWidth = 240;
constexpr int kTargetHeight = 232;
constexpr QRect kKeyboardGeometry(10, 0, 220, 232);

constexpr std::size_t kGreekPageKeys = 69;

// The Greek letters stand in alphabetical order and never pass through the translation, save
// omega's caption and the lower base of sigma, whose lower string holds the final sigma too.
struct GreekPage {
    KeyTable<kGreekPageKeys> keys;
    RowRecord rows[8];
};

constexpr GreekPage MakeGreekPage()
{
    GreekPage page{};
    KeyTable<kGreekPageKeys>& t = page.keys;
    AddDigitRow(t, {"Num1_7", "Num2_7", "Num3_7", "Num4_7", "Num5_7", "Num6_7", "Num7_7", "Num8_7", "Num9_7",
                    "Num0_7"});

    const auto letter = [&t](const char* name, const char* upper, const char* lower, bool extended = false) {
        t.Add(FixedLetter(name, kArial14Bold, &kKeyFaces, upper, lower, extended));
    };
    letter("A_GR", "Α", "α", true);
    letter("B_GR", "Β", "β");
    letter("C_GR", "Γ", "γ");
    letter("D_GR", "Δ", "δ");
    letter("E_GR", "Ε", "ε");
    letter("F_GR", "Ζ", "ζ");
    letter("G_GR", "Η", "η");
    letter("H_GR", "Θ", "θ");
    letter("I_GR", "Ι", "ι");
    letter("J_GR", "Κ", "κ");

    letter("K_GR", "Λ", "λ");
    letter("L_GR", "Μ", "μ");
    letter("M_GR", "Ν", "ν");
    letter("N_GR", "Ξ", "ξ");
    letter("O_GR", "Ο", "ο");
    letter("P_GR", "Π", "π");
    letter("Q_GR", "Ρ", "ρ");
    // A long press offers the final sigma beside the sigma; shifted there is only the capital.
    t.Add(FixedLetterOneTranslated("R_GR", kArial14Bold, &kKeyFaces, Strings::LettersLowerBaseTranslated, "σ", "Σ",
                                   CVN_KEY_TEXT("σς"), true));
    letter("S_GR", "Τ", "τ");

    // The shift and space keys inherit the page's font.
    t.Add(ControlKey("numKey_Shift", kNoFont, &kShiftFaces, Qt::Key_Shift));
    letter("T_GR", "Υ", "υ");
    letter("U_GR", "Φ", "φ");
    letter("V_GR", "Χ", "χ");
    letter("W_GR", "Ψ", "ψ");
    t.Add(FixedLetterOneTranslated("X_GR", kArial14Bold, &kKeyFaces, Strings::LettersCaptionTranslated,
                                   CVN_KEY_TEXT("ω"), "Ω", "ω"));
    t.Add(ControlKey("spaceKey_1", kNoFont, &kSpaceFaces, Qt::Key_Space, nullptr, Qt::Key_Return, Strings::Cleared));

    AddSymbolRows(t,
                  {{"exclam_9", "at_9", "pound_9", "dollar_9", "percent_9", "caret_9", "ampersand_9", "star_9",
                    "leftBrace_9", "rightBrace_9"},
                   {"plus_7", "dash_7", "equal_7", "tilt_7", "apostrophe_7", "less_7", "more_7", "pipe_7",
                    "leftBracket_7", "rightBracket_7"},
                   "prevPage_GR_2",
                   {"comma_7", "dot_7", "semicolon_7", "colon_7", "quote_7", "fslash_7", "bslash_7", "question_3"}},
                  CVN_KEY_TEXT("EN"), CVN_KEY_TEXT("Alpha_EN"));
    AddControlRow(t, {"moveRight_7", "moveLeft_7", "presetKey_1", "okKey_7"});

    page.rows[0] = Row("horizontalLayout", 10);
    page.rows[1] = Row("horizontalLayout_GR1", 10);
    page.rows[2] = RowWithMargins("horizontalLayout_GR3", 9, 10, kUnset, 10, kUnset);
    // The five letters widen with the row, between two narrow spacers beside shift and space.
    page.rows[3] = Row("horizontalLayout_GR4", 7);
    page.rows[3].spacerBefore = 1;
    page.rows[3].spacerWidth = 10;
    page.rows[3].spacerHeight = 20;
    page.rows[3].secondSpacerBefore = 6;
    page.rows[3].secondSpacerWidth = 10;
    page.rows[3].stretchFirst = 2;
    page.rows[3].stretchLast = 6;
    page.rows[4] = Row("horizontalLayout_3", 10);
    page.rows[5] = Row("horizontalLayout_5", 10);
    page.rows[6] = RowWithMargins("horizontalLayout_6", 9, kUnset, kUnset, 10, 0);
    page.rows[7] = ControlRow("horizontalLayout_GR5");
    return page;
}

constexpr GreekPage kGreek = MakeGreekPage();
constexpr PageRecord kGreekPage{"Alpha_GR", "verticalLayout_13", kGreek.rows, 8, kGreek.keys.keys,
                                kGreek.keys.count};

constexpr EnglishPage kEnglish = MakeEnglishPage({
    "Alpha_EN",
    "verticalLayout_12",
    {"horizontalLayout_ONE", "horizontalLayout_Q", "horizontalLayout_A", "horizontalLayout_Shift",
     "horizontalLayout_Ex", "horizontalLayout_Plus", "horizontalLayout_GR", "horizontalLayout_Left"},
    {"Num1_6", "Num2_6", "Num3_6", "Num4_6", "Num5_6", "Num6_6", "Num7_6", "Num8_6", "Num9_6", "Num0_6"},
    {"Q", "W", "E", "R", "T", "Y_2", "U", "I", "O", "P"},
    {"A", "S", "D", "F", "G", "H", "J", "K", "L"},
    {"numKey_Shift2", "Z_2", "X", "C", "V", "B", "N", "M", "spaceKey_3"},
    {{"exclam", "at", "pound", "dollar", "percent", "caret", "ampersand", "star", "leftBrace", "rightBrace"},
     {"plus", "dash", "equal", "tilt", "apostrophe", "less", "more", "pipe", "leftBracket_5", "rightBracket_5"},
     "prevPage_GR",
     {"comma", "dot", "semicolon", "colon", "quote", "fslash", "bslash", "question"}},
    {"moveRight_6", "moveLeft_6", "presetKey", "okKey_6"},
    CVN_KEY_TEXT("GR"),
    CVN_KEY_TEXT("Alpha_GR"),
});
constexpr PageRecord kEnglishPage = kEnglish.Record("Alpha_EN", "verticalLayout_12");

static_assert(kGreek.keys.count == kGreekPageKeys && RowsCoverKeys(kGreekPage));
static_assert(kEnglish.keys.count == kEnglishPageKeys && RowsCoverKeys(kEnglishPage));
static_assert(1 + EntriesOf(kGreekPage) + EntriesOf(kEnglishPage) == Kestra2KeyboardGR::kProxyEntries);

constexpr PageRecord kPages[] = {kGreekPage, kEnglishPage};
// The Greek page, added first, is the one shown.
constexpr RowKeyboard kKeyboard{"Kestra2Keyboard_GR", kKeyboardGeometry, QSize(0, kTargetHeight), kPages, 2, -1};

}  // namespace

void Ui_Impl_Kestra2Keyboard_GRContainer::setupUi(int reserved, QWidget* target)
{
    auto* proxy = new Ui_Proxy_Kestra2Keyboard_GRContainer(target);
    PrepareTarget(target, proxy, kProxyName, kLayoutName, QSize(kTargetWidth, kTargetHeight));
    proxy->count = BuildRowKeyboard(target, proxy, proxy->entries.data(), proxy->entries.size(), kKeyboard);
    retranslateUi(reserved, target);
}

void Ui_Impl_Kestra2Keyboard_GRContainer::retranslateUi(int, QWidget* target)
{
    // Only a tree this factory built: its proxy is the one object that reaches the keys.
    auto* proxy = target ? dynamic_cast<Ui_Proxy_Kestra2Keyboard_GRContainer*>(
                               target->findChild<QWidget*>(QString::fromLatin1(kProxyName)))
                         : nullptr;
    if (!proxy || proxy->count != proxy->entries.size())
        return;
    RetranslateRowKeyboard(proxy->entries.data(), proxy->count, kKeyboard, kTranslationContext.data());
}
