// The Japanese keyboard's container form: its tree in order, each page's keys as built, the
// captions (the key map) with and without a translation, the page keys at work, and the kanji
// list bar.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTranslator>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unicode/uchar.h>
#include <vector>

#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "Kestra2KeyboardJPFormsTestSupport.h"
#include "Kestra2Keyboard_JPContainerProxy.h"
#include "Ui_Impl_Kestra2Keyboard_JPContainer.h"
#include "cvnMultiPageKeyboard.h"
#include "cvnWidgetTesting.h"

namespace Kestra2KeyboardJPTesting {
namespace {

class ContainerFormTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // As the keyboard container does: a fresh top-level widget, built, then placed.
        target = new QWidget;
        factory.setupUi(0, target);
        target->setParent(&Screen());
        target->move(0, 86);
        target->show();
        Settle();
    }

    void TearDown() override
    {
        delete target;
        FormTest::TearDown();
    }

    Kestra2Keyboard_JPContainerProxy* Proxy() const
    {
        return dynamic_cast<Kestra2Keyboard_JPContainerProxy*>(
            target->findChild<QWidget*>(QString::fromLatin1("Kestra2Keyboard_JPContainer_proxy")));
    }
    cvnMultiPageKeyboard* Keyboard() const { return target->findChild<cvnMultiPageKeyboard*>(); }
    cvnKeyButton* Key(const char* name) const { return Find<cvnKeyButton>(*target, name); }
    QString Page() const { return Keyboard()->currentWidget()->objectName(); }

    Ui_Impl_Kestra2Keyboard_JPContainer factory;
    QWidget* target = nullptr;
};

// The proxy's members in order, as (class, names) runs.
struct Run {
    const char* type;
    const char* names;
};

const Run kMembers[] = {
    {"cvnMultiPageKeyboard", "Kestra2Keyboard_JP"},
    {"QWidget", "Alpha"}, {"QVBoxLayout", "verticalLayout"}, {"CvnWidget", "widget"},
    {"QWidget", "gridLayoutWidget"}, {"QGridLayout", "gridLayout_Alpha"},
    {"cvnKeyButton", "alpha1 alpha2 alpha3 hiraganaKatakana alpha5 alpha4 alpha6 alpha7 alpha8 alpha9 alpha10 "
                     "alpha11 alpha12 alpha13 alpha14 alpha15 alpha16 alpha20 alpha19 alpha18 alpha17 alpha21 "
                     "alpha23 alpha22 alpha24 alpha25 alpha26 removeSelection moveLeft moveRight okKey symbolKey"},
    {"QWidget", "page gridLayoutWidget_2"}, {"QGridLayout", "gridLayout_Digits"},
    {"cvnKeyButton", "gidits1 gidits2 gidits3 gidits25 gidits5 gidits4 gidits6 gidits7 gidits8 gidits9 gidits10 "
                     "gidits11 gidits12 gidits13 gidits14 gidits15 gidits16 gidits17 gidits18 gidits19 gidits20 "
                     "gidits26 gidits21 gidits22 gidits23 gidits24 gidits27 gidits28 "
                     "moveRight_2 okKey_2 symbol1Key moveLeft_2"},
    {"QWidget", "page_2 gridLayoutWidget_3"}, {"QGridLayout", "gridLayout_Symbols"},
    {"cvnKeyButton", "symbols3 symbols26 symbols27 symbols6 symbols7 symbols5 symbols25 symbols10 symbols11 "
                     "symbols13 symbols14 symbols15 symbols17 symbols18 symbols19 symbols9 symbols16 symbols20 "
                     "symbols1 symbols8 symbols2 symbols4 symbols12 symbols21 symbols22 symbols23 symbols24 "
                     "symbols28 moveRight_3 okKey_3 alphaKey moveLeft_3"},
    {"QWidget", "kanjiList"}, {"CvnBacking", "backing"},
    {"CvnPushButton", "kanjiButtonTemplatex2 kanjiButtonTemplatex3"}, {"QWidget", "horizontalLayoutWidget"},
    {"QHBoxLayout", "horizontalLayout_16"}, {"CvnPushButton", "kanjiButtonTemplatex1"},
    {"CvnTextBox", "kanjiButtonCaptionTemplate"}, {"CvnPushButton", "kanjiButtonTemplatex4"},
    {"cvnKeyButton", "openKanjiMatrixButton"},
};

std::vector<std::pair<std::string, std::string>> Expected()
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const Run& run : kMembers) {
        std::istringstream names(run.names);
        for (std::string name; names >> name;)
            out.emplace_back(run.type, name);
    }
    return out;
}

TEST_F(ContainerFormTest, BuildsTheWholeTreeInItsOrder)
{
    EXPECT_EQ(target->objectName(), QString::fromLatin1("Kestra2Keyboard_JPContainer"));
    EXPECT_EQ(target->size(), QSize(240, 234));
    ASSERT_FALSE(target->children().isEmpty());
    Kestra2Keyboard_JPContainerProxy* proxy = Proxy();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(target->children().first(), proxy);
    EXPECT_EQ(target->children().size(), 1);
    EXPECT_EQ(proxy->geometry(), QRect(0, 0, 240, 234));

    const QList<QObject*> members = proxy->members();
    const auto expected = Expected();
    ASSERT_EQ(members.size(), 118);
    ASSERT_EQ(expected.size(), 118u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].second);
        ASSERT_NE(members[int(i)], nullptr);
        EXPECT_EQ(members[int(i)]->metaObject()->className(), expected[i].first);
        EXPECT_EQ(members[int(i)]->objectName().toStdString(), expected[i].second);
    }
    // Created in that order: among siblings the members keep it (but the pages, which the
    // keyboard raises as it shows them).
    for (int i = 0; i < members.size(); ++i) {
        for (int j = i + 1; j < members.size(); ++j) {
            QObject* parent = members[i]->parent();
            if (parent == members[j]->parent() && parent != proxy->Kestra2Keyboard_JP) {
                EXPECT_LT(parent->children().indexOf(members[i]), parent->children().indexOf(members[j]))
                    << members[i]->objectName().toStdString() << " before " << members[j]->objectName().toStdString();
            }
        }
    }

    cvnMultiPageKeyboard* keyboard = Keyboard();
    ASSERT_EQ(keyboard, proxy->Kestra2Keyboard_JP);
    EXPECT_EQ(keyboard->geometry(), QRect(9, 32, 220, 200));
    EXPECT_EQ(keyboard->sizePolicy().verticalStretch(), 1);
    EXPECT_EQ(keyboard->sizePolicy().horizontalStretch(), 0);
    EXPECT_EQ(keyboard->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(keyboard->minimumSize(), QSize(0, 0));
    ASSERT_EQ(keyboard->count(), 3);
    EXPECT_EQ(keyboard->widget(0)->objectName(), QString::fromLatin1("Alpha"));
    EXPECT_EQ(keyboard->widget(1)->objectName(), QString::fromLatin1("page"));
    EXPECT_EQ(keyboard->widget(2)->objectName(), QString::fromLatin1("page_2"));
    EXPECT_EQ(Page(), QString::fromLatin1("Alpha"));
    // Only "alpha1" starts shifted; nothing is checked.
    for (cvnKeyButton* key : target->findChildren<cvnKeyButton*>()) {
        EXPECT_EQ(key->shiftState(), key->objectName() == QString::fromLatin1("alpha1"))
            << key->objectName().toStdString();
        EXPECT_FALSE(key->isChecked());
    }
}

TEST(ContainerFormTarget, ANamedTargetKeepsItsNameAndTheIntChangesNothing)
{
    Ui_Impl_Kestra2Keyboard_JPContainer factory;
    QWidget named;
    named.setObjectName(QString::fromLatin1("host"));
    factory.setupUi(7, &named);
    EXPECT_EQ(named.objectName(), QString::fromLatin1("host"));
    EXPECT_EQ(named.size(), QSize(240, 234));
    auto* proxy = dynamic_cast<Kestra2Keyboard_JPContainerProxy*>(named.children().value(0));
    ASSERT_NE(proxy, nullptr);
    const auto expected = Expected();
    const QList<QObject*> members = proxy->members();
    ASSERT_EQ(members.size(), int(expected.size()));
    for (int i = 0; i < members.size(); ++i)
        EXPECT_EQ(members[i]->objectName().toStdString(), expected[std::size_t(i)].second);
    // A target the factory never built holds no proxy: nothing to caption.
    QWidget empty;
    factory.retranslateUi(0, &empty);
    factory.retranslateUi(0, nullptr);
    EXPECT_TRUE(empty.children().isEmpty());
}

// One key as built: its place, type, code, faces and font.
enum class Face { TL, TR, BL, BR, CK, RET, ML, MR, OK, SEL };
enum class Font { L14, C14, A10, A11 };
constexpr int kExt = 1;      // extended characters, empty key strings
constexpr int kCheck = 2;    // checkable

struct KeyCase {
    std::string name;
    int row;       // -1: placed by geometry
    int column;
    QRect geometry;
    cvnKeyButton::ButtonType type;
    int code;      // 0: none
    Face face;
    Font font;
    int flags = 0;
    int radius = 5;
};

constexpr auto R = cvnKeyButton::Regular;
constexpr auto C = cvnKeyButton::Control;
constexpr auto P = cvnKeyButton::Paging;

KeyCase G(const std::string& name, int row, int column, Face face = Face::CK, Font font = Font::L14, int flags = 0)
{
    return {name, row, column, QRect(), R, 0, face, font, flags};
}

std::vector<KeyCase> BottomRow(const char* left, const char* right, const char* ok, const char* page,
                               cvnKeyButton::ButtonType pageType)
{
    return {{left, -1, -1, QRect(0, 173, 33, 28), C, Qt::Key_Left, Face::ML, Font::C14},
            {right, -1, -1, QRect(35, 173, 33, 28), C, Qt::Key_Right, Face::MR, Font::C14},
            {page, -1, -1, QRect(74, 173, 109, 28), pageType, 0, Face::SEL, Font::A10},
            {ok, -1, -1, QRect(189, 173, 29, 27), C, Qt::Key_Enter, Face::OK, Font::C14}};
}

std::vector<KeyCase> AlphaPage()
{
    std::vector<KeyCase> keys = {
        G("alpha1", 0, 0, Face::TL, Font::L14, kExt), G("alpha2", 0, 1), G("alpha3", 0, 2), G("alpha4", 0, 3, Face::TR),
        G("alpha5", 1, 0), G("alpha6", 1, 1, Face::CK, Font::L14, kExt), G("alpha7", 1, 2), G("alpha8", 1, 3),
        G("alpha9", 2, 0), G("alpha10", 2, 1), G("alpha11", 2, 2), G("alpha12", 2, 3, Face::CK, Font::L14, kExt),
        G("alpha13", 3, 0, Face::CK, Font::L14, kExt), G("alpha14", 3, 1, Face::CK, Font::L14, kExt),
        G("alpha15", 3, 2), G("alpha16", 3, 3), G("alpha17", 4, 0), G("alpha18", 4, 1), G("alpha19", 4, 2),
        G("alpha20", 4, 3, Face::CK, Font::L14, kExt), G("alpha21", 5, 0), G("alpha22", 5, 1, Face::CK, Font::L14, kExt),
        G("alpha23", 5, 2, Face::CK, Font::L14, kExt), G("alpha24", 5, 3),
        {"hiraganaKatakana", 6, 0, QRect(), C, Qt::Key_Shift, Face::BL, Font::C14, kCheck},
        G("alpha25", 6, 1), G("alpha26", 6, 2),
        {"removeSelection", 6, 3, QRect(), C, 0, Face::RET, Font::L14},
    };
    for (const KeyCase& k : BottomRow("moveRight", "moveLeft", "okKey", "symbolKey", C))
        keys.push_back(k);
    return keys;
}

std::vector<KeyCase> DigitsPage()
{
    std::vector<KeyCase> keys;
    for (int n = 1; n <= 28; ++n) {
        const Face face = n == 1 ? Face::TL : n == 4 ? Face::TR : n == 25 ? Face::BL : n == 28 ? Face::BR : Face::CK;
        const Font font = (n == 19 || n == 20 || n == 28) ? Font::A11 : Font::L14;
        keys.push_back(G("gidits" + std::to_string(n), (n - 1) / 4, (n - 1) % 4, face, font));
    }
    for (const KeyCase& k : BottomRow("moveRight_2", "moveLeft_2", "okKey_2", "symbol1Key", P))
        keys.push_back(k);
    return keys;
}

std::vector<KeyCase> SymbolsPage()
{
    std::vector<KeyCase> keys;
    for (int n = 1; n <= 28; ++n) {
        const Face face = n == 1 ? Face::TL : n == 4 ? Face::TR : n == 25 ? Face::BL : n == 28 ? Face::BR : Face::CK;
        const Font font = n == 28 ? Font::A11 : (n == 4 || n == 9 || n == 10) ? Font::C14 : Font::L14;
        keys.push_back(G("symbols" + std::to_string(n), (n - 1) / 4, (n - 1) % 4, face, font));
    }
    for (const KeyCase& k : BottomRow("moveRight_3", "moveLeft_3", "okKey_3", "alphaKey", P))
        keys.push_back(k);
    return keys;
}

// The four faces of a set: normal, focused, pressed, toggled (null: none).
std::vector<QString> FacePaths(Face face)
{
    const auto kestra = [](const char* base) {
        const QString b = QString::fromLatin1(":/Buttons/Keyboard_Kestra0/") + QString::fromLatin1(base);
        return std::vector<QString>{b + ".mif", b + "_f.mif", b + "_h.mif", b + "_f.mif"};
    };
    const auto kb = [](const char* base, bool toggled) {
        const QString b = QString::fromLatin1(":/Buttons/b_KB_") + QString::fromLatin1(base);
        return std::vector<QString>{b + ".mif", b + "_f.mif", b + "_h.mif", toggled ? b + "_f.mif" : QString()};
    };
    switch (face) {
    case Face::TL: return kestra("left_top");
    case Face::TR: return kestra("right_top");
    case Face::BL: return kestra("left_bottom");
    case Face::BR: return kestra("right_bottom");
    case Face::CK: return kestra("CenterKey");
    case Face::RET: return kestra("return_key");
    case Face::ML: return kb("MoveLeft", true);
    case Face::MR: return kb("MoveRight", true);
    case Face::OK: return kb("OK", false);
    case Face::SEL:
        return {U(":/Buttons/Keyboard_Kestra0/KB_Selector.mif"), U(":/Buttons/Keyboard_Kestra0/KB_selector_H.mif"),
                U(":/Buttons/Keyboard_Kestra0/KB_selector_S.mif"), U(":/Buttons/Keyboard_Kestra0/KB_selector_H.mif")};
    }
    return {};
}

void ExpectSamePicture(const QPixmap& shown, const QString& path, const char* what)
{
    if (path.isNull()) {
        EXPECT_TRUE(shown.isNull()) << what;
        return;
    }
    const QPixmap wanted(path);
    ASSERT_FALSE(wanted.isNull()) << path.toStdString() << ": the stand-in is missing";
    EXPECT_EQ(shown.toImage(), wanted.toImage()) << what << " is not " << path.toStdString();
}

struct PageCase {
    const char* page;
    const char* grid;
    std::vector<KeyCase> (*keys)();
};

class ContainerPages : public ContainerFormTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ContainerPages, EachKeyAsBuilt)
{
    const PageCase& c = GetParam();
    QWidget* page = Find(*target, c.page);
    ASSERT_NE(page, nullptr);
    Keyboard()->setCurrentWidget(page);
    Settle();
    auto* grid = Find<QGridLayout>(*target, c.grid);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->spacing(), 0);
    EXPECT_EQ(grid->contentsMargins(), QMargins());
    EXPECT_EQ(grid->parentWidget()->geometry(), QRect(0, 5, 220, 164));
    EXPECT_EQ(grid->count(), 28);
    const QFont application;
    int rowTop = 0;
    for (const KeyCase& k : c.keys()) {
        SCOPED_TRACE(k.name);
        cvnKeyButton* key = Key(k.name.c_str());
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(page->isAncestorOf(key));
        EXPECT_EQ(key->buttonType(), k.type);
        EXPECT_EQ(int(key->keyCode()), k.code ? k.code : int(Qt::Key_unknown));
        EXPECT_EQ(key->secondKeyCode(), Qt::Key_unknown);
        EXPECT_EQ(key->isCheckable(), (k.flags & kCheck) != 0);
        EXPECT_EQ(key->hasExtChar(), (k.flags & kExt) != 0);
        EXPECT_EQ(key->roundRadius(), k.radius);
        const std::vector<QString> faces = FacePaths(k.face);
        ExpectSamePicture(key->normalBmp(), faces[0], "normal");
        ExpectSamePicture(key->focusedBmp(), faces[1], "focused");
        ExpectSamePicture(key->pressedBmp(), faces[2], "pressed");
        ExpectSamePicture(key->toggledBmp(), faces[3], "toggled");
        const QFont font = key->font();
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.weight(), QFont::Bold);
        switch (k.font) {
        case Font::L14: EXPECT_EQ(font.family(), U("Arial")); EXPECT_EQ(font.pointSize(), 14); break;
        case Font::C14: EXPECT_EQ(font.family(), application.family()); EXPECT_EQ(font.pointSize(), 14); break;
        case Font::A10: EXPECT_EQ(font.family(), U("Arial")); EXPECT_EQ(font.pointSize(), 10); break;
        case Font::A11: EXPECT_EQ(font.family(), U("Arial")); EXPECT_EQ(font.pointSize(), 11); break;
        }
        if (k.row < 0) {
            EXPECT_EQ(key->geometry(), k.geometry);
            // The letters' bottom keys lie on the panel that fills their page.
            EXPECT_EQ(key->parentWidget(), page->objectName() == U("Alpha") ? Find(*page, "widget") : page);
            EXPECT_EQ(grid->indexOf(key), -1);
            continue;
        }
        // In its cell: 55 pixels wide, 23 or 24 high, the keys touching.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(key), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(std::make_pair(row, column), std::make_pair(k.row, k.column));
        EXPECT_EQ(std::make_pair(rowSpan, columnSpan), std::make_pair(1, 1));
        EXPECT_EQ(key->minimumSize(), QSize(0, 23));
        EXPECT_EQ(key->maximumSize(), QSize(16777215, 24));
        EXPECT_EQ(key->geometry().x(), 55 * k.column);
        EXPECT_EQ(key->width(), 55);
        EXPECT_GE(key->height(), 23);
        EXPECT_LE(key->height(), 24);
        if (k.column == 0) {
            EXPECT_EQ(key->y(), rowTop);
            rowTop += key->height();
        }
    }
    EXPECT_LE(rowTop, 164);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(grid->rowStretch(i), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(grid->columnStretch(i), 1);
    cvnWidgetTesting::SaveScreenshot(*target, QString::fromLatin1("Kestra2Keyboard_JP_") + U(c.page));
}

INSTANTIATE_TEST_SUITE_P(Pages, ContainerPages,
    ::testing::Values(PageCase{"Alpha", "gridLayout_Alpha", AlphaPage}, PageCase{"page", "gridLayout_Digits", DigitsPage},
                      PageCase{"page_2", "gridLayout_Symbols", SymbolsPage}),
    [](const auto& info) { return std::string(info.param.page); });

// The key map without a translation: every key's caption, in code points named by ICU where they
// are not plain letters or digits.
struct CaptionCase {
    std::string key;
    std::string caption;
    const char* charName;  // null: not checked by name
};

std::string CharName(const QString& text)
{
    if (text.size() != 1)
        return "(" + std::to_string(text.size()) + " units)";
    char name[128] = {};
    UErrorCode status = U_ZERO_ERROR;
    u_charName(text.at(0).unicode(), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    return U_SUCCESS(status) ? name : "(no name)";
}

TEST_F(ContainerFormTest, CaptionsWithoutATranslationAreTheKeyMap)
{
    std::vector<CaptionCase> cases = {
        {"hiraganaKatakana", "\u30AB", "KATAKANA LETTER KA"}, {"removeSelection", "", nullptr},
        {"gidits10", "0", nullptr}, {"gidits11", "!", "EXCLAMATION MARK"}, {"gidits12", "@", "COMMERCIAL AT"},
        {"gidits13", "#", "NUMBER SIGN"}, {"gidits14", "$", "DOLLAR SIGN"}, {"gidits15", "%", "PERCENT SIGN"},
        {"gidits16", "^", "CIRCUMFLEX ACCENT"}, {"gidits17", "&", "AMPERSAND"}, {"gidits18", "*", "ASTERISK"},
        {"gidits19", "(", "LEFT PARENTHESIS"}, {"gidits20", ")", "RIGHT PARENTHESIS"}, {"gidits21", "+", "PLUS SIGN"},
        {"gidits22", "-", "HYPHEN-MINUS"}, {"gidits23", "=", "EQUALS SIGN"}, {"gidits24", "~", "TILDE"},
        {"gidits25", "'", "APOSTROPHE"}, {"gidits26", "<", "LESS-THAN SIGN"}, {"gidits27", ">", "GREATER-THAN SIGN"},
        {"gidits28", "|", "VERTICAL LINE"},
        {"symbols1", "[", "LEFT SQUARE BRACKET"}, {"symbols2", "]", "RIGHT SQUARE BRACKET"}, {"symbols3", ",", "COMMA"},
        {"symbols4", ".", "FULL STOP"}, {"symbols5", ";", "SEMICOLON"}, {"symbols6", ":", "COLON"},
        {"symbols7", "\"", "QUOTATION MARK"}, {"symbols8", "/", "SOLIDUS"},
        {"symbols9", "\uFFE5", "FULLWIDTH YEN SIGN"}, {"symbols10", "\uFF0D", "FULLWIDTH HYPHEN-MINUS"},
        {"symbolKey", "Symbol 1", nullptr}, {"symbol1Key", "Symbol 2", nullptr}, {"alphaKey", "Alpha", nullptr},
    };
    for (int n = 1; n <= 26; ++n)
        cases.push_back({"alpha" + std::to_string(n), std::string(1, char('A' + n - 1)), nullptr});
    for (int n = 1; n <= 9; ++n)
        cases.push_back({"gidits" + std::to_string(n), std::string(1, char('0' + n)), nullptr});
    // The symbols page's blank keys, written empty or never written.
    for (int n = 11; n <= 28; ++n)
        cases.push_back({"symbols" + std::to_string(n), "", nullptr});
    for (const char* uncaptioned : {"moveLeft", "moveRight", "okKey", "moveLeft_2", "moveRight_2", "okKey_2",
                                    "moveLeft_3", "moveRight_3", "okKey_3", "openKanjiMatrixButton"})
        cases.push_back({uncaptioned, "", nullptr});

    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.key);
        cvnKeyButton* key = Key(c.key.c_str());
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->text(), QString::fromStdString(c.caption));
        if (c.charName) {
            EXPECT_EQ(CharName(key->text()), c.charName);
        }
    }
}

TEST_F(ContainerFormTest, GridKeysTypeTheirCaptionsOnlyAndPageKeysCarryTheirs)
{
    // No grid key has a key string or keys: the keyboard never types one itself.
    for (QGridLayout* grid : target->findChildren<QGridLayout*>()) {
        for (int i = 0; i < grid->count(); ++i) {
            auto* key = qobject_cast<cvnKeyButton*>(grid->itemAt(i)->widget());
            ASSERT_NE(key, nullptr);
            SCOPED_TRACE(key->objectName().toStdString());
            EXPECT_TRUE(key->keyStringUpper().isEmpty());
            EXPECT_TRUE(key->keyStringLower().isEmpty());
            EXPECT_TRUE(key->keys().isEmpty());
            EXPECT_TRUE(key->property("transBaseUpper").toString().isEmpty());
            EXPECT_TRUE(key->desiredFocus().isEmpty());
        }
    }
    struct PageKey {
        const char* name;
        const char* caption;
        const char* focus;
        const char* keys;
    };
    for (const PageKey& p : {PageKey{"symbolKey", "Symbol 1", "symbol1Key", ""},
                             PageKey{"symbol1Key", "Symbol 2", "alphaKey", ""},
                             PageKey{"alphaKey", "Alpha", "symbolKey", "Alpha"}}) {
        SCOPED_TRACE(p.name);
        cvnKeyButton* key = Key(p.name);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->keyStringUpper(), U(p.caption));
        EXPECT_EQ(key->keyStringLower(), U(p.caption));
        EXPECT_EQ(key->property("transBaseUpper").toString(), U(p.caption));
        EXPECT_EQ(key->property("transBaseLower").toString(), U(p.caption));
        EXPECT_EQ(key->desiredFocus(), U(p.focus));
        EXPECT_EQ(key->keys(), U(p.keys));
    }
    // The properties are the key's own, not dynamic ones a misspelling would make.
    EXPECT_TRUE(Key("alphaKey")->dynamicPropertyNames().isEmpty());

    // Clicking every grid key of every page: the keyboard reports no text.
    QSignalSpy typed(Keyboard(), SIGNAL(keypressed(QString)));
    for (const char* page : {"Alpha", "page", "page_2"}) {
        Keyboard()->setCurrentWidget(Find(*target, page));
        Settle();
        for (QGridLayout* grid : Keyboard()->currentWidget()->findChildren<QGridLayout*>()) {
            for (int i = 0; i < grid->count(); ++i) {
                auto* key = qobject_cast<cvnKeyButton*>(grid->itemAt(i)->widget());
                if (key->buttonType() == cvnKeyButton::Regular)
                    key->click();
            }
        }
    }
    EXPECT_EQ(typed.count(), 0);
}

TEST_F(ContainerFormTest, PageKeysTurnThePagesAndMarkTheNextPageKey)
{
    QSignalSpy typed(Keyboard(), SIGNAL(keypressed(QString)));
    Key("symbolKey")->click();
    EXPECT_EQ(Page(), U("page"));
    EXPECT_TRUE(Key("symbol1Key")->isHasFocus());
    Settle();
    cvnWidgetTesting::SaveScreenshot(*target, U("Kestra2Keyboard_JP_page_marked"));
    Key("symbol1Key")->click();
    EXPECT_EQ(Page(), U("page_2"));
    EXPECT_TRUE(Key("alphaKey")->isHasFocus());
    Key("alphaKey")->click();
    EXPECT_EQ(Page(), U("Alpha"));
    EXPECT_TRUE(Key("symbolKey")->isHasFocus());
    EXPECT_EQ(typed.count(), 0);
}

TEST_F(ContainerFormTest, BottomKeysSendTheirCodes)
{
    struct Case {
        const char* page;
        const char* key;
        int code;
    };
    const Case cases[] = {
        {"Alpha", "moveRight", Qt::Key_Left}, {"Alpha", "moveLeft", Qt::Key_Right}, {"Alpha", "okKey", Qt::Key_Enter},
        {"Alpha", "symbolKey", Qt::Key_unknown},
        {"page", "moveRight_2", Qt::Key_Left}, {"page", "moveLeft_2", Qt::Key_Right}, {"page", "okKey_2", Qt::Key_Enter},
        {"page_2", "moveRight_3", Qt::Key_Left}, {"page_2", "moveLeft_3", Qt::Key_Right},
        {"page_2", "okKey_3", Qt::Key_Enter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Keyboard()->setCurrentWidget(Find(*target, c.page));
        Settle();
        QSignalSpy codes(Keyboard(), SIGNAL(keypressed(int)));
        Key(c.key)->click();
        ASSERT_EQ(codes.count(), 1);
        EXPECT_EQ(codes.at(0).at(0).toInt(), c.code);
    }
}

TEST_F(ContainerFormTest, ATranslationRelabelsTheKeysAndTheirStrings)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(QString::fromUtf8(JP_FORMS_TRANSLATION)));
    QCoreApplication::installTranslator(&translator);
    Key("hiraganaKatakana")->setText(U("\u3042"));  // as the controller does in another mode
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        factory.retranslateUi(0, target);
        cvnKeyButton* symbol = Key("symbolKey");
        EXPECT_EQ(symbol->text(), U("記号1"));
        EXPECT_EQ(symbol->keyStringUpper(), U("記号1"));
        EXPECT_EQ(symbol->keyStringLower(), U("記号1"));
        EXPECT_EQ(symbol->property("transBaseUpper").toString(), U("記号1"));
        EXPECT_EQ(symbol->property("transBaseLower").toString(), U("記号1"));
        EXPECT_EQ(Key("symbol1Key")->text(), U("記号2"));
        // What a letter types is its caption.
        EXPECT_EQ(Key("alpha1")->text(), U("あ"));
        EXPECT_EQ(Key("alpha2")->text(), U("B"));
        EXPECT_EQ(Key("hiraganaKatakana")->text(), U("\u30AB"));
        // The way back to the letters keeps its page name.
        EXPECT_EQ(Key("alphaKey")->text(), U("英字"));
        EXPECT_EQ(Key("alphaKey")->keys(), U("Alpha"));
    }
    Keyboard()->setCurrentWidget(Find(*target, "page_2"));
    Key("alphaKey")->click();
    EXPECT_EQ(Page(), U("Alpha"));
    Settle();
    cvnWidgetTesting::SaveScreenshot(*target, U("Kestra2Keyboard_JP_Alpha_translated"));
    QCoreApplication::removeTranslator(&translator);
    factory.retranslateUi(0, target);
    EXPECT_EQ(Key("symbolKey")->text(), U("Symbol 1"));
    EXPECT_EQ(Key("alpha1")->text(), U("A"));
}

// The kanji list bar: the templates whose pictures size the candidates, the empty row the
// controller fills, and the key that opens the matrix.
TEST_F(ContainerFormTest, TheKanjiBarHoldsItsTemplatesAboveTheKeys)
{
    QWidget* bar = Find(*target, "kanjiList");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), Proxy());
    EXPECT_EQ(bar->geometry(), QRect(9, 2, 220, 33));
    EXPECT_EQ(bar->minimumSize(), QSize(176, 0));
    // Created after the keyboard: stacked above its top rows.
    EXPECT_GT(Proxy()->children().indexOf(bar), Proxy()->children().indexOf(Keyboard()));
    QWidget* backing = Find(*bar, "backing");
    ASSERT_NE(backing, nullptr);
    EXPECT_EQ(backing->geometry(), QRect(0, 0, 220, 33));

    struct TemplateCase {
        const char* name;
        const char* base;
        int width;
    };
    for (const TemplateCase& t : {TemplateCase{"kanjiButtonTemplatex1", "kanji_list_button", 44},
                                  TemplateCase{"kanjiButtonTemplatex2", "kanji_list_double_button", 88},
                                  TemplateCase{"kanjiButtonTemplatex3", "kanji_list_triple_button", 132},
                                  TemplateCase{"kanjiButtonTemplatex4", "kanji_list_quad_button", 176}}) {
        SCOPED_TRACE(t.name);
        auto* button = Find<CvnPushButton>(*bar, t.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->parentWidget(), backing);
        EXPECT_EQ(button->geometry(), QRect(0, 3, t.width, 27));
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->eventPropagation());
        const QString base = U(":/Buttons/Keyboard_Kestra0/") + U(t.base);
        ExpectSamePicture(button->normal(), base + ".png", "normal");
        ExpectSamePicture(button->disabled(), base + ".png", "disabled");
        ExpectSamePicture(button->pressed(), base + "_h.png", "pressed");
        ExpectSamePicture(button->focused(), base + "_h.png", "focused");
        EXPECT_EQ(button->normal().size(), QSize(t.width, 27));
        // Only the one-cell template has a child: the caption template.
        EXPECT_EQ(button->findChildren<QWidget*>().size(), t.width == 44 ? 1 : 0);
    }
    auto* caption = Find<CvnTextBox>(*bar, "kanjiButtonCaptionTemplate");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->parentWidget()->objectName(), U("kanjiButtonTemplatex1"));
    EXPECT_EQ(caption->geometry(), QRect(0, 0, 44, 27));
    EXPECT_EQ(caption->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(caption->fontPixelSize(), 20);
    EXPECT_TRUE(caption->text().isEmpty());

    auto* row = Find<QHBoxLayout>(*bar, "horizontalLayout_16");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->count(), 0);
    EXPECT_EQ(row->contentsMargins(), QMargins());
    EXPECT_EQ(row->parentWidget()->geometry(), QRect(0, 1, 195, 32));

    cvnKeyButton* open = Key("openKanjiMatrixButton");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->parentWidget(), backing);
    EXPECT_EQ(open->geometry(), QRect(195, 0, 25, 33));
    EXPECT_EQ(open->buttonType(), cvnKeyButton::Control);
    EXPECT_EQ(open->keyCode(), Qt::Key_unknown);
    const QString base = U(":/Buttons/Keyboard_Kestra0/b_KB_OpenKanjiList");
    ExpectSamePicture(open->normalBmp(), base + ".mif", "normal");
    ExpectSamePicture(open->focusedBmp(), base + "_f.mif", "focused");
    ExpectSamePicture(open->pressedBmp(), base + "_h.mif", "pressed");
    ExpectSamePicture(open->toggledBmp(), QString(), "toggled");
}

}  // namespace
}  // namespace Kestra2KeyboardJPTesting
