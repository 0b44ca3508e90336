// The coordinate keyboard library in its device form: its registration on the registry it is
// handed, the 22 pages the container builds from it (each page's tree as a table, the proxy's
// record in creation order, all 225 keys as one table), what its keys type and where its paging
// keys lead when a person taps them, its zone keys against the grid table and its squares
// against PROJ, its texts against lupdate, a translation and a recording translator, and that
// a build leaves nothing behind.
#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmapCache>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTest>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <algorithm>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CoordKeyboardProxy.h"
#include "CvnIcon.h"
#include "cvnCLayoutFactory.h"
#include "cvnCLayoutRegistry.h"
#include "cvnGridTable.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnKeyButton.h"
#include "cvnKeyboardLayoutName.h"
#include "cvnKeyboardPluginTest.h"
#include "cvnKeyboardTesting.h"
#include "cvnLayoutEntryPoints.h"
#include "cvnMultiPageKeyboard.h"
#include "cvnWidgetTesting.h"

namespace {

const QString kLibrary = QStringLiteral("\\App\\Keyboards\\240x320\\Kestra2CoordKeyboard_EN.so");
const QString kTranslation = QStringLiteral("\\App\\Keyboards\\240x320\\Kestra2CoordKeyboard_EN_test.qm");
constexpr char kLayout[] = "Kestra2CoordKeyboard_ENContainer";
const QString kProxy = QStringLiteral("Kestra2CoordKeyboard_ENContainer_proxy");

constexpr cvnKeyboardTesting::DeviceForm kForm{KESTRA2_COORD_DEVICE_ROOT, KESTRA2_COORD_PICTURES,
                                               KESTRA2_COORD_PLUGIN_DIR, "Kestra2CoordKeyboard_EN.so"};

const char* const kPages[] = {"Alpha", "Rocker", "Satellite", "Numeric", "Signs", "Hemisphere", "OSGBZones1",
                              "OSGBZones2", "OSGBZones3", "OSGBZones4", "OSGBZones5", "OSGBZones6", "OSGBZones7",
                              "IrishZones1", "IrishZones2", "GermanZones", "FrenchZones", "IndianZones",
                              "ChinaZones", "IndonesiaZones", "SAfricaZones", "SwedishZones"};

class Kestra2CoordKeyboard : public cvnKeyboardTesting::PluginTest {
protected:
    // Below a coordinate field, as the coordinate editor places it.
    Kestra2CoordKeyboard() : PluginTest(kForm, QRect(0, 132, 240, 188)) {}

    std::unique_ptr<cvnKBContainer> Loaded(bool shown = true, const QString& translation = QString())
    {
        std::unique_ptr<cvnKBContainer> container = MakeContainer(shown);
        container->loadKeyboard(kLibrary, translation);
        if (shown)
            Settle();
        return container;
    }

    static QWidget* Target(cvnKBContainer& container) { return container.keyboard()->parentWidget()->parentWidget(); }
    static CoordKeyboardProxy* Proxy(cvnKBContainer& container)
    {
        return static_cast<CoordKeyboardProxy*>(container.keyboard()->parentWidget());
    }
};

TEST_F(Kestra2CoordKeyboard, RegistersOnlyOnTheRegistryItIsHandedAndUnderTheNameOfItsFile)
{
    void* module = dlopen(cvnKeyboardTesting::HostLibrary(kForm).c_str(), RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    auto registerLayout = reinterpret_cast<cvnLayoutRegisterEntry>(dlsym(module, kRegisterLayoutEntryName));
    auto unregisterLayout = reinterpret_cast<cvnLayoutUnregisterEntry>(dlsym(module, kUnregisterLayoutEntryName));
    ASSERT_NE(registerLayout, nullptr);
    ASSERT_NE(unregisterLayout, nullptr);
    EXPECT_EQ(cvnLayouts::KeyboardLayoutName(kLibrary.toStdU16String()), kLayout);
    {
        cvnKeyboardTesting::RecordingRegistry registry;
        EXPECT_EQ(registerLayout(&registry), 1);
        ASSERT_EQ(registry.calls.size(), 1u);
        EXPECT_TRUE(registry.calls[0].registers);
        EXPECT_EQ(registry.calls[0].name, kLayout);
        EXPECT_NE(dynamic_cast<cvnCLayoutFactory*>(registry.calls[0].factory), nullptr);
        EXPECT_EQ(cvnLayouts::FindLayout(kLayout), nullptr);
        EXPECT_EQ(registry.FindLayout(kLayout), registry.calls[0].factory);
        EXPECT_EQ(unregisterLayout(&registry), 1);
        EXPECT_EQ(registry.FindLayout(kLayout), nullptr);
        ASSERT_EQ(registry.calls.size(), 2u);
        EXPECT_FALSE(registry.calls[1].registers);
    }
    EXPECT_EQ(registerLayout(nullptr), 1);
    EXPECT_EQ(unregisterLayout(nullptr), 1);
    dlclose(module);
    EXPECT_FALSE(cvnKeyboardTesting::IsResident(cvnKeyboardTesting::HostLibrary(kForm)));
}

// One object of the record as the pages' tables make it.
struct Made {
    std::string type;
    std::string name;
};

// A page as its tables give it. Items of the page layout, top to bottom:
//   "[w h H V]"                              a spacer, its policies Min, Fix or Exp
//   "name s=1 m=45,-1,44,-1 st=1,2,1 : ..."  a row (spacing, margins, stretches each optional; an
//                                            unset spacing is the page's, an unset margin 0),
//                                            then its keys and spacers left to right
//   "#name : ..."                            the grid, its nine cells row by row
//   "@name WxH"                              an icon
//   "@name WxH ^widget x,y,w,h row s= m= : ..."  an icon with a widget over it holding a row
struct PageCase {
    const char* name;
    const char* layout;
    int spacing;
    std::vector<int> stretches;
    std::vector<const char*> items;
};

const char* const kTop = "[20 18 Min Fix]";
const char* const kBottom = "[20 4 Min Fix]";
#define CONTROL(row, cancel, ok) row " s=8 m=10,1,9,1 : " cancel " " ok
#define SQUARES(top, topSpacer, r1, m1, k1, r2, m2, k2, r3, k3, control)                                       \
    {                                                                                                        \
        top " st=1 : " topSpacer, r1 " s=1 m=" m1 " : " k1, r2 " s=1 m=" m2 " : " k2, r3 " s=1 m=" m1 " : " k3, \
            kBottom, control                                                                                 \
    }

const PageCase kPageCases[] = {
    {"Alpha", "verticalLayout", 2, {0, 1, 1, 1, 0, 1},
     {kTop, "horizontalLayout_4 s=1 : Q W E R T Y U I O P", "horizontalLayout_5 s=1 m=14,-1,13,-1 : A S D F G H J K L",
      "horizontalLayout_6 s=1 m=37,-1,0,0 st=0,0,0,0,0,0,0,1 : Z X C V B N M Backspace", kBottom,
      CONTROL("horizontalLayout", "Cancel", "OK")}},
    {"Rocker", "verticalLayout_2", 3, {},
     {"[20 40 Min Exp]", "horizontalLayout_11 : @iconRocker", kBottom, CONTROL("horizontalLayout_12", "Cancel_2", "OK_2")}},
    {"Satellite", "verticalLayout_5", 3, {},
     {"@iconSatellite 240x188 ^layoutWidget 0,155,239,31 horizontalLayout_26 s=8 m=10,1,9,1 : Cancel_3 OK_6"}},
    {"Numeric", "verticalLayout_3", 2, {1, 1, 1, 1, 1},
     {"horizontalLayout_2 s=1 m=45,-1,44,-1 : Num1 Num2 Num3", "horizontalLayout_9 s=1 m=45,-1,44,-1 : Num4 Num5 Num6",
      "horizontalLayout_13 s=1 m=45,-1,44,-1 : Num7 Num8 Num9",
      "horizontalLayout_14 s=1 m=45,-1,44,-1 st=0,0,1 : Period Num0 Backspace_4",
      CONTROL("horizontalLayout_16", "Cancel_4", "OK_7")}},
    {"Signs", "verticalLayout_16", 3, {1, 3, 1, 3, 1, 3, 1, 3},
     {"[20 32 Min Exp]", "horizontalLayout_65 st=1,2,1 : [40 20 Exp Min] Plus [40 20 Exp Min]", "[20 33 Min Exp]",
      "horizontalLayout_66 st=1,2,1 : [40 20 Exp Min] Minus [40 20 Exp Min]", "[20 12 Min Exp]",
      "horizontalLayout_83 st=1,2,1 : [40 20 Exp Min] Numbers [40 20 Exp Min]", "[20 32 Min Exp]",
      CONTROL("horizontalLayout_60", "Cancel_16", "OK_19")}},
    {"Hemisphere", "verticalLayout_4", 3, {4, 1},
     {"#gridLayout : [40 20 Exp Min] North [40 20 Exp Min] West [40 20 Exp Min] East [40 20 Exp Min] South "
      "[17 17 Exp Min]",
      CONTROL("horizontalLayout_15", "Cancel_5", "OK_8")}},
    {"OSGBZones1", "verticalLayout_6", 2, {},
     SQUARES("horizontalLayout_17", "[20 18 Min Fix]", "horizontalLayout_19", "45,0,44,0", "HP HT HU",
             "horizontalLayout_20", "10,0,9,0", "prevPage_7 HW HX HY nextPage_4", "horizontalLayout_21", "HZ NA NB",
             CONTROL("horizontalLayout_18", "Cancel_6", "OK_9"))},
    {"OSGBZones2", "verticalLayout_7", 2, {},
     SQUARES("horizontalLayout_24", "[20 18 Min Fix]", "horizontalLayout_23", "45,0,44,0", "NC ND NF",
             "horizontalLayout_25", "10,0,9,0", "prevPage_8 NH NG NJ nextPage_5", "horizontalLayout_29", "NK NL NM",
             CONTROL("horizontalLayout_22", "Cancel_7", "OK_10"))},
    {"OSGBZones3", "verticalLayout_8", 2, {},
     SQUARES("horizontalLayout_32", "[20 18 Min Fix]", "horizontalLayout_33", "45,-1,44,-1", "NN NO NR",
             "horizontalLayout_34", "10,-1,9,-1", "prevPage_9 NS NT NU nextPage_6", "horizontalLayout_31", "NW NX NY",
             CONTROL("horizontalLayout_30", "Cancel_8", "OK_11"))},
    {"OSGBZones4", "verticalLayout_9", 2, {},
     SQUARES("horizontalLayout_37", "[20 18 Min Fix]", "horizontalLayout_35", "45,-1,44,-1", "NZ OV SC",
             "horizontalLayout_38", "10,-1,9,-1", "prevPage_10 SD SE SH nextPage_7", "horizontalLayout_36", "SJ SK SM",
             CONTROL("horizontalLayout_39", "Cancel_9", "OK_12"))},
    {"OSGBZones5", "verticalLayout_10", 2, {},
     SQUARES("horizontalLayout_41", "[40 18 Min Fix]", "horizontalLayout_44", "45,-1,44,-1", "SN SO SP",
             "horizontalLayout_43", "10,-1,9,-1", "prevPage_11 SR SS ST nextPage_8", "horizontalLayout_92", "SU SV SW",
             CONTROL("horizontalLayout_40", "Cancel_10", "OK_13"))},
    {"OSGBZones6", "verticalLayout_101", 2, {},
     {"[40 18 Min Fix]", "horizontalLayout_84 s=1 m=45,-1,44,-1 : SX SY SZ",
      "horizontalLayout_85 s=1 m=10,-1,9,-1 : prevPage_14 TA TF TG nextPage_11",
      "horizontalLayout_86 s=1 m=45,-1,44,-1 : TL TM TQ", kBottom, CONTROL("horizontalLayout_93", "Cancel_21", "OK_24")}},
    {"OSGBZones7", "verticalLayout_102", 2, {},
     {"[40 18 Min Fix]", "horizontalLayout_88 s=1 m=45,-1,94,-1 : TR TV",
      "horizontalLayout_87 s=1 m=10,-1,9,-1 : prevPage_15 [148 40 Fix Min] nextPage_12", "[28 48 Min Fix]",
      CONTROL("horizontalLayout_94", "Cancel_22", "OK_25")}},
    {"IrishZones1", "verticalLayout_11", 2, {},
     SQUARES("horizontalLayout_47", "[40 18 Min Fix]", "horizontalLayout_48", "45,-1,44,-1", "IB IC ID",
             "horizontalLayout_45", "10,-1,9,-1", "prevPage_12 IF IG IH nextPage_9", "horizontalLayout_42", "IJ IL IM",
             CONTROL("horizontalLayout_46", "Cancel_11", "OK_14"))},
    {"IrishZones2", "verticalLayout_12", 2, {},
     SQUARES("horizontalLayout_50", "[20 18 Min Fix]", "horizontalLayout_51", "45,-1,44,-1", "IN_Key IO IQ",
             "horizontalLayout_52", "10,-1,9,-1", "prevPage_13 IR IS IT nextPage_10", "horizontalLayout_53", "IV IW IX",
             CONTROL("horizontalLayout_49", "Cancel_12", "OK_15"))},
    {"GermanZones", "verticalLayout_13", 2, {},
     {kTop, "horizontalLayout_54 s=1 m=45,-1,44,-1 : G2 G3 G4",
      "horizontalLayout_55 s=1 m=45,-1,44,-1 st=1,1,1 : G5 G6 [40 20 Exp Min]", "[20 48 Min Fix]",
      CONTROL("horizontalLayout_56", "Cancel_13", "OK_16")}},
    {"FrenchZones", "verticalLayout_14", 2, {},
     {kTop, "horizontalLayout_58 s=1 m=45,-1,44,-1 : F1 F2 F3",
      "horizontalLayout_59 s=1 m=45,-1,44,-1 st=1,2 : F4 [40 20 Exp Min]", "[20 48 Min Fix]",
      CONTROL("horizontalLayout_57", "Cancel_14", "OK_17")}},
    {"IndianZones", "verticalLayout_15", 2, {},
     {kTop, "horizontalLayout_64 s=1 m=45,-1,44,-1 : In0 In1A In1B", "horizontalLayout_63 s=1 m=45,-1,44,-1 : In2A In2B In3A",
      "horizontalLayout_61 s=1 m=45,-1,44,-1 : In3B In4A In4B", kBottom,
      CONTROL("horizontalLayout_62", "Cancel_15", "OK_18")}},
    {"ChinaZones", "verticalLayout_17", 2, {},
     {kTop, "horizontalLayout_71 s=1 m=20,-1,19,-1 : CN13 CN14 CN15 CN16",
      "horizontalLayout_68 s=1 m=20,-1,19,-1 : CN17 CN18 CN19 CN20",
      "horizontalLayout_70 s=1 m=20,-1,19,-1 : CN21 CN22 CN23 [50 20 Fix Min]", kBottom,
      CONTROL("horizontalLayout_67", "Cancel_17", "OK_20")}},
    {"IndonesiaZones", "verticalLayout_18", 2, {},
     {kTop, "horizontalLayout_72 s=1 m=45,-1,44,-1 : Ind46 Ind47 Ind48",
      "horizontalLayout_74 s=1 m=45,-1,44,-1 : Ind49 Ind50 Ind51",
      "horizontalLayout_75 s=1 m=45,-1,44,-1 : Ind52 Ind53 Ind54", kBottom,
      CONTROL("horizontalLayout_73", "Cancel_18", "OK_21")}},
    {"SAfricaZones", "verticalLayout_19", 2, {},
     {kTop, "horizontalLayout_79 st=1,2,1 : [40 20 Exp Min] SA34 [40 20 Exp Min]",
      "horizontalLayout_76 st=1,2,1 : [40 20 Exp Min] SA35 [40 20 Exp Min]",
      "horizontalLayout_77 st=1,2,1 : [40 20 Exp Min] SA36 [40 20 Exp Min]", kBottom,
      CONTROL("horizontalLayout_78", "Cancel_19", "OK_22")}},
    {"SwedishZones", "verticalLayout_20", 3, {0, 1, 0, 1, 0, 1},
     {"[20 32 Min Exp]", "horizontalLayout_80 st=1,3,1 : [40 20 Exp Min] RT90 [40 20 Exp Min]", "[20 17 Min Exp]",
      "horizontalLayout_81 st=1,3,1 : [40 20 Exp Min] Ref99 [40 20 Exp Min]", "[20 32 Min Exp]",
      CONTROL("horizontalLayout_82", "Cancel_20", "OK_23")}},
};

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::vector<int> Numbers(const std::string& text)
{
    std::vector<int> numbers;
    std::istringstream in(text);
    for (std::string n; std::getline(in, n, ',');)
        numbers.push_back(std::stoi(n));
    return numbers;
}

QSizePolicy::Policy PolicyOf(const std::string& word)
{
    return word == "Fix" ? QSizePolicy::Fixed : word == "Exp" ? QSizePolicy::Expanding : QSizePolicy::Minimum;
}

// The spacer "[w h H V]" that starts at words[at], which it moves past.
void ExpectSpacer(QLayoutItem* item, const std::vector<std::string>& words, std::size_t& at)
{
    const QSize size(std::stoi(words[at].substr(1)), std::stoi(words[at + 1]));
    const QSizePolicy::Policy h = PolicyOf(words[at + 2]);
    const QSizePolicy::Policy v = PolicyOf(words[at + 3].substr(0, 3));
    SCOPED_TRACE("spacer " + words[at] + " " + words[at + 1]);
    at += 4;
    ASSERT_NE(item, nullptr);
    QSpacerItem* spacer = item->spacerItem();
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->sizeHint(), size);
    EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), h);
    EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), v);
}

// A row's or grid's items after its ":"; appends them to the record.
void ExpectItems(QLayout* layout, const std::vector<std::string>& words, std::size_t at, std::vector<Made>& made,
                 bool grid)
{
    int index = 0;
    while (at < words.size()) {
        QLayoutItem* item = grid ? static_cast<QGridLayout*>(layout)->itemAtPosition(index / 3, index % 3)
                                 : layout->itemAt(index);
        ASSERT_NE(item, nullptr) << "item " << index;
        if (words[at][0] == '[') {
            ExpectSpacer(item, words, at);
            made.push_back({"QSpacerItem", ""});
        } else if (words[at][0] == '@') {
            const std::string name = words[at++].substr(1);
            ASSERT_NE(item->widget(), nullptr);
            EXPECT_EQ(item->widget()->objectName().toStdString(), name);
            made.push_back({"CvnIcon", name});
        } else {
            ASSERT_NE(item->widget(), nullptr) << words[at];
            EXPECT_EQ(item->widget()->objectName().toStdString(), words[at]);
            EXPECT_EQ(item->alignment(), Qt::Alignment());
            made.push_back({"cvnKeyButton", words[at++]});
        }
        ++index;
    }
    EXPECT_EQ(layout->count(), index);
}

// A row: its name, spacing, margins and stretches, then its items.
void ExpectRow(QBoxLayout* row, const std::vector<std::string>& words, int pageSpacing, std::vector<Made>& made)
{
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->objectName().toStdString(), words[0]);
    int spacing = pageSpacing;
    QMargins margins;
    std::vector<int> stretches;
    std::size_t at = 1;
    for (; at < words.size() && words[at] != ":"; ++at) {
        if (words[at].rfind("s=", 0) == 0) {
            spacing = std::stoi(words[at].substr(2));
        } else if (words[at].rfind("m=", 0) == 0) {
            std::vector<int> m = Numbers(words[at].substr(2));
            for (int& side : m)
                side = std::max(side, 0);  // an unset side of a nested layout
            margins = QMargins(m[0], m[1], m[2], m[3]);
        } else if (words[at].rfind("st=", 0) == 0) {
            stretches = Numbers(words[at].substr(3));
        }
    }
    EXPECT_EQ(row->spacing(), spacing);
    EXPECT_EQ(row->contentsMargins(), margins);
    for (int i = 0; i < row->count(); ++i)
        EXPECT_EQ(row->stretch(i), i < static_cast<int>(stretches.size()) ? stretches[i] : 0) << "stretch " << i;
    ExpectItems(row, words, at + 1, made, false);
}

std::vector<Made> ExpectPage(QWidget* page, const PageCase& c)
{
    std::vector<Made> made = {{"QWidget", c.name}, {"QVBoxLayout", c.layout}};
    auto* column = qobject_cast<QVBoxLayout*>(page->layout());
    EXPECT_NE(column, nullptr);
    if (!column)
        return made;
    EXPECT_EQ(column->objectName().toStdString(), c.layout);
    EXPECT_EQ(column->spacing(), c.spacing);
    EXPECT_EQ(column->contentsMargins(), QMargins());
    EXPECT_EQ(column->count(), static_cast<int>(c.items.size()));
    for (int i = 0; i < column->count(); ++i)
        EXPECT_EQ(column->stretch(i), i < static_cast<int>(c.stretches.size()) ? c.stretches[i] : 0) << "stretch " << i;
    for (std::size_t i = 0; i < c.items.size() && static_cast<int>(i) < column->count(); ++i) {
        SCOPED_TRACE(c.items[i]);
        const std::vector<std::string> words = Words(c.items[i]);
        QLayoutItem* item = column->itemAt(static_cast<int>(i));
        if (words[0][0] == '[') {
            std::size_t at = 0;
            ExpectSpacer(item, words, at);
            made.push_back({"QSpacerItem", ""});
        } else if (words[0][0] == '#') {
            auto* grid = qobject_cast<QGridLayout*>(item->layout());
            EXPECT_NE(grid, nullptr);
            if (!grid)
                continue;
            EXPECT_EQ(grid->objectName().toStdString(), words[0].substr(1));
            EXPECT_EQ(grid->rowCount(), 3);
            EXPECT_EQ(grid->columnCount(), 3);
            made.push_back({"QGridLayout", words[0].substr(1)});
            ExpectItems(grid, words, 2, made, true);
        } else if (words[0][0] == '@') {
            // The icon, and the widget over it with its row: in no page layout of their own.
            auto* icon = qobject_cast<CvnIcon*>(item->widget());
            EXPECT_NE(icon, nullptr);
            if (!icon)
                continue;
            EXPECT_EQ(icon->objectName().toStdString(), words[0].substr(1));
            EXPECT_EQ(icon->minimumSize(), QSize(240, 188));
            made.push_back({"CvnIcon", words[0].substr(1)});
            auto* over = icon->findChild<QWidget*>(QString::fromStdString(words[2].substr(1)), Qt::FindDirectChildrenOnly);
            EXPECT_NE(over, nullptr);
            if (!over)
                continue;
            const std::vector<int> g = Numbers(words[3]);
            EXPECT_EQ(over->geometry(), QRect(g[0], g[1], g[2], g[3]));
            made.push_back({"QWidget", words[2].substr(1)});
            made.push_back({"QHBoxLayout", words[4]});
            ExpectRow(qobject_cast<QHBoxLayout*>(over->layout()), std::vector<std::string>(words.begin() + 4, words.end()),
                      c.spacing, made);
            for (QWidget* key : over->findChildren<cvnKeyButton*>())
                EXPECT_EQ(key->parentWidget(), over);
        } else {
            made.push_back({"QHBoxLayout", words[0]});
            ExpectRow(qobject_cast<QHBoxLayout*>(item->layout()), words, c.spacing, made);
        }
    }
    return made;
}

TEST_F(Kestra2CoordKeyboard, BuildsTheFrameTheTwentyTwoPagesAndRecordsEveryObjectInCreationOrder)
{
    std::unique_ptr<cvnKBContainer> container = Loaded(false);
    ASSERT_NE(container->keyboard(), nullptr);
    cvnMultiPageKeyboard* keyboard = container->keyboard();
    QWidget* proxy = keyboard->parentWidget();
    QWidget* target = Target(*container);
    ASSERT_NE(target, nullptr);

    const struct {
        const char* what;
        QRect actual;
        QRect expected;
    } frames[] = {
        {"target", QRect(QPoint(), target->size()), QRect(0, 0, 240, 188)},
        {"proxy", proxy->geometry(), QRect(0, 0, 240, 188)},
        {"keyboard", keyboard->geometry(), QRect(0, 0, 240, 188)},
    };
    for (const auto& frame : frames)
        EXPECT_EQ(frame.actual, frame.expected) << frame.what;
    EXPECT_EQ(target->objectName(), QString::fromLatin1(kLayout));
    EXPECT_EQ(proxy->objectName(), kProxy);
    EXPECT_EQ(target->findChild<QWidget*>(kProxy), proxy);
    EXPECT_STREQ(proxy->metaObject()->className(), "QWidget");
    EXPECT_EQ(keyboard->objectName(), QStringLiteral("Kestra2CoordKeyboard_EN"));
    EXPECT_EQ(keyboard->minimumSize(), QSize(0, 188));
    EXPECT_EQ(keyboard->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(keyboard->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(keyboard->sizePolicy().horizontalStretch(), 0);
    EXPECT_EQ(keyboard->sizePolicy().verticalStretch(), 1);
    EXPECT_EQ(keyboard->windowTitle(), QStringLiteral("Coordinate Entry Keyboard"));
    ASSERT_EQ(keyboard->count(), 22);
    EXPECT_EQ(Page(*container), QStringLiteral("Alpha"));

    // Each page's tree, and the record as the trees make it, in order.
    std::vector<Made> expected = {{"cvnMultiPageKeyboard", "Kestra2CoordKeyboard_EN"}};
    for (int i = 0; i < 22; ++i) {
        SCOPED_TRACE(kPageCases[i].name);
        QWidget* page = keyboard->widget(i);
        EXPECT_EQ(page->objectName().toStdString(), kPageCases[i].name);
        EXPECT_EQ(page->parentWidget(), keyboard);
        const std::vector<Made> made = ExpectPage(page, kPageCases[i]);
        expected.insert(expected.end(), made.begin(), made.end());
    }
    const CoordKeyboardProxy* record = Proxy(*container);
    ASSERT_EQ(record->count, 424u);
    ASSERT_EQ(expected.size(), 424u);
    std::map<std::string, int> classes;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const cvnKeyboards::ProxyEntry& entry = record->entries[i];
        if (expected[i].type == "QSpacerItem") {
            EXPECT_NE(entry.spacer, nullptr);
            EXPECT_EQ(entry.object, nullptr);
            ++classes["QSpacerItem"];
            continue;
        }
        ASSERT_NE(entry.object, nullptr);
        EXPECT_EQ(entry.object->metaObject()->className(), expected[i].type);
        EXPECT_EQ(entry.object->objectName().toStdString(), expected[i].name);
        ++classes[entry.object->metaObject()->className()];
    }
    const std::map<std::string, int> counts = {{"cvnMultiPageKeyboard", 1}, {"QWidget", 23}, {"CvnIcon", 2},
                                               {"cvnKeyButton", 225},       {"QVBoxLayout", 22}, {"QHBoxLayout", 84},
                                               {"QGridLayout", 1},          {"QSpacerItem", 66}};
    EXPECT_EQ(classes, counts);
    // The icons: Rocker's in its row, each with its minimum size; keys are children of their page.
    EXPECT_EQ(target->findChild<CvnIcon*>(QStringLiteral("iconRocker"))->minimumSize(), QSize(240, 115));
    for (int i = 0; i < 22; ++i) {
        if (i != 2) {
            EXPECT_EQ(keyboard->widget(i)->findChildren<cvnKeyButton*>().size(),
                      keyboard->widget(i)->findChildren<cvnKeyButton*>(Qt::FindDirectChildrenOnly).size());
        }
    }
}

TEST_F(Kestra2CoordKeyboard, AnUnnamedTargetTakesTheLayoutNameANamedOneKeepsItsOwn)
{
    cvnCLayoutRegistry registry;
    ASSERT_NE(registry.LoadLibrary(QString::fromStdString(cvnKeyboardTesting::HostLibrary(kForm)).toStdU16String().c_str()), 0);
    cvnILayoutFactory* factory = registry.FindLayout(kLayout);
    ASSERT_NE(factory, nullptr);
    for (const char* name : {"", "mine"}) {
        QWidget target;
        target.setObjectName(QString::fromLatin1(name));
        factory->Create(0, &target);
        EXPECT_EQ(target.objectName(), QString::fromLatin1(*name ? name : kLayout));
        EXPECT_EQ(target.size(), QSize(240, 188));
        // Every key already has its texts.
        EXPECT_EQ(Key(target, "Cancel_22")->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(Key(target, "nextPage_12")->keys(), QStringLiteral("OSGBZones1"));
    }
    // A target it did not build: the texts touch nothing.
    QWidget foreign;
    auto* stranger = new cvnKeyButton(&foreign);
    stranger->setObjectName(QStringLiteral("Q"));
    (new QWidget(&foreign))->setObjectName(kProxy);
    factory->Retranslate(0, &foreign);
    factory->Retranslate(0, nullptr);
    EXPECT_TRUE(stranger->text().isEmpty());
    EXPECT_TRUE(stranger->keyStringUpper().isEmpty());
    registry.UnloadLibrary(QString::fromStdString(cvnKeyboardTesting::HostLibrary(kForm)).toStdU16String().c_str());
}

// A key as built and given its untranslated texts, shown nowhere yet.
using cvnKeyboardTesting::C;
using cvnKeyboardTesting::P;
using cvnKeyboardTesting::R;
using cvnKeyboardTesting::kNone;
enum class F { B14, P16, B18, B22, P18, none };

struct KeyCase {
    const char* name;
    cvnKeyboardTesting::Kind kind;
    Qt::Key code;
    bool shift;
    F font;
    const char* faces;  // after "b_KB_"
    char toggled;       // 'f' the focused face, 'h' the pressed one
    QSize minimum;
    const char* text;
    const char* upper;
    const char* lower;
    const char* keys;
};

const KeyCase kKeys[] = {
    {"Q", R, kNone, true, F::B14, "01", 'f', {0, 0}, "Q", "Q", "q", ""},
    {"W", R, kNone, true, F::B14, "01", 'f', {0, 0}, "W", "W", "w", ""},
    {"E", R, kNone, true, F::B14, "01", 'f', {0, 0}, "E", "E", "e", ""},
    {"R", R, kNone, true, F::B14, "01", 'f', {0, 0}, "R", "R", "r", ""},
    {"T", R, kNone, true, F::B14, "01", 'f', {0, 0}, "T", "T", "t", ""},
    {"Y", R, kNone, true, F::B14, "01", 'f', {0, 0}, "Y", "Y", "y", ""},
    {"U", R, kNone, true, F::B14, "01", 'f', {0, 0}, "U", "U", "u", ""},
    {"I", R, kNone, true, F::B14, "01", 'f', {0, 0}, "I", "I", "i", ""},
    {"O", R, kNone, true, F::B14, "01", 'f', {0, 0}, "O", "O", "o", ""},
    {"P", R, kNone, true, F::B14, "01", 'f', {0, 0}, "P", "P", "p", ""},
    {"A", R, kNone, true, F::B14, "01", 'f', {0, 0}, "A", "A", "a", ""},
    {"S", R, kNone, true, F::B14, "01", 'f', {0, 0}, "S", "S", "s", ""},
    {"D", R, kNone, true, F::B14, "01", 'f', {0, 0}, "D", "D", "d", ""},
    {"F", R, kNone, true, F::B14, "01", 'f', {0, 0}, "F", "F", "f", ""},
    {"G", R, kNone, true, F::B14, "01", 'f', {0, 0}, "G", "G", "g", ""},
    {"H", R, kNone, true, F::B14, "01", 'f', {0, 0}, "H", "H", "h", ""},
    {"J", R, kNone, true, F::B14, "01", 'f', {0, 0}, "J", "J", "j", ""},
    {"K", R, kNone, true, F::B14, "01", 'f', {0, 0}, "K", "K", "k", ""},
    {"L", R, kNone, true, F::B14, "01", 'f', {0, 0}, "L", "L", "l", ""},
    {"Z", R, kNone, true, F::B14, "01", 'f', {0, 0}, "Z", "Z", "z", ""},
    {"X", R, kNone, true, F::B14, "01", 'f', {0, 0}, "X", "X", "x", ""},
    {"C", R, kNone, true, F::B14, "01", 'f', {0, 0}, "C", "C", "c", ""},
    {"V", R, kNone, true, F::B14, "01", 'f', {0, 0}, "V", "V", "v", ""},
    {"B", R, kNone, true, F::B14, "01", 'f', {0, 0}, "B", "B", "b", ""},
    {"N", R, kNone, true, F::B14, "01", 'f', {0, 0}, "N", "N", "n", ""},
    {"M", R, kNone, true, F::B14, "01", 'f', {0, 0}, "M", "M", "m", ""},
    {"Backspace", C, Qt::Key_Backspace, false, F::P16, "BackSpace", 'f', {35, 35}, "", "", "", ""},
    {"Cancel", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"Cancel_2", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_2", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"Cancel_3", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_6", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"Num1", R, kNone, false, F::B18, "02", 'f', {0, 0}, "1", "1", "1", ""},
    {"Num2", R, kNone, false, F::B18, "02", 'f', {0, 0}, "2", "2", "2", ""},
    {"Num3", R, kNone, false, F::B18, "02", 'f', {0, 0}, "3", "3", "3", ""},
    {"Num4", R, kNone, false, F::B18, "02", 'f', {0, 0}, "4", "4", "4", ""},
    {"Num5", R, kNone, false, F::B18, "02", 'f', {0, 0}, "5", "5", "5", ""},
    {"Num6", R, kNone, false, F::B18, "02", 'f', {0, 0}, "6", "6", "6", ""},
    {"Num7", R, kNone, false, F::B18, "02", 'f', {0, 0}, "7", "7", "7", ""},
    {"Num8", R, kNone, false, F::B18, "02", 'f', {0, 0}, "8", "8", "8", ""},
    {"Num9", R, kNone, false, F::B18, "02", 'f', {0, 0}, "9", "9", "9", ""},
    {"Period", R, kNone, false, F::B18, "02", 'f', {49, 0}, ".", ".", ".", ""},
    {"Num0", R, kNone, false, F::B18, "02", 'f', {49, 0}, "0", "0", "0", ""},
    {"Backspace_4", C, Qt::Key_Backspace, false, F::P16, "BackSpace", 'f', {49, 34}, "", "", "", ""},
    {"Cancel_4", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_7", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"Plus", R, kNone, false, F::P16, "OK&Cancel", 'f', {0, 0}, "+", "+", "+", ""},
    {"Minus", R, kNone, false, F::P16, "OK&Cancel", 'f', {0, 0}, "-", "-", "-", ""},
    {"Numbers", P, kNone, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Numbers", "Numbers", "Numbers", "Numeric"},
    {"Cancel_16", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_19", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"North", R, kNone, true, F::B22, "02", 'f', {0, 0}, "N", "N", "n", ""},
    {"West", R, kNone, true, F::B22, "02", 'f', {0, 0}, "W", "W", "w", ""},
    {"East", R, kNone, true, F::B22, "02", 'f', {0, 0}, "E", "E", "e", ""},
    {"South", R, kNone, true, F::B22, "02", 'f', {0, 0}, "S", "S", "s", ""},
    {"Cancel_5", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_8", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"HP", R, kNone, true, F::B18, "02", 'h', {0, 0}, "HP", "HP", "hp", ""},
    {"HT", R, kNone, true, F::B18, "02", 'h', {0, 0}, "HT", "HT", "ht", ""},
    {"HU", R, kNone, true, F::B18, "02", 'h', {0, 0}, "HU", "HU", "hu", ""},
    {"prevPage_7", P, kNone, false, F::none, "Arrow_Left_02", 'f', {0, 0}, "", "", "", "OSGBZones7"},
    {"HW", R, kNone, true, F::B18, "02", 'h', {0, 0}, "HW", "HW", "hw", ""},
    {"HX", R, kNone, true, F::B18, "02", 'h', {0, 0}, "HX", "HX", "hx", ""},
    {"HY", R, kNone, true, F::B18, "02", 'h', {0, 0}, "HY", "HY", "hy", ""},
    {"nextPage_4", P, kNone, false, F::none, "Arrow_Right_02", 'f', {0, 0}, "", "", "", "OSGBZones2"},
    {"HZ", R, kNone, true, F::B18, "02", 'h', {0, 0}, "HZ", "HZ", "hz", ""},
    {"NA", R, kNone, true, F::B18, "02", 'h', {0, 0}, "NA", "NA", "na", ""},
    {"NB", R, kNone, true, F::B18, "02", 'h', {0, 0}, "NB", "NB", "nb", ""},
    {"Cancel_6", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_9", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"NC", R, kNone, true, F::B18, "02", 'f', {49, 39}, "NC", "NC", "nc", ""},
    {"ND", R, kNone, true, F::B18, "02", 'f', {49, 39}, "ND", "ND", "nd", ""},
    {"NF", R, kNone, true, F::B18, "02", 'f', {49, 39}, "NF", "NF", "nf", ""},
    {"prevPage_8", P, kNone, false, F::none, "Arrow_Left_02", 'f', {0, 0}, "", "", "", "OSGBZones1"},
    {"NH", R, kNone, true, F::B18, "02", 'f', {49, 39}, "NH", "NH", "nh", ""},
    {"NG", R, kNone, true, F::B18, "02", 'f', {49, 39}, "NG", "NG", "ng", ""},
    {"NJ", R, kNone, true, F::B18, "02", 'f', {49, 39}, "NJ", "NJ", "nj", ""},
    {"nextPage_5", P, kNone, false, F::none, "Arrow_Right_02", 'f', {0, 0}, "", "", "", "OSGBZones3"},
    {"NK", R, kNone, true, F::B18, "02", 'f', {49, 39}, "NK", "NK", "nk", ""},
    {"NL", R, kNone, true, F::B18, "02", 'f', {49, 39}, "NL", "NL", "nl", ""},
    {"NM", R, kNone, true, F::B18, "02", 'f', {49, 39}, "NM", "NM", "nm", ""},
    {"Cancel_7", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_10", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"NN", R, kNone, true, F::B18, "02", 'f', {0, 0}, "NN", "NN", "nn", ""},
    {"NO", R, kNone, true, F::B18, "02", 'f', {0, 0}, "NO", "NO", "no", ""},
    {"NR", R, kNone, true, F::B18, "02", 'f', {0, 0}, "NR", "NR", "nr", ""},
    {"prevPage_9", P, kNone, false, F::none, "Arrow_Left_02", 'f', {0, 0}, "", "", "", "OSGBZones2"},
    {"NS", R, kNone, true, F::B18, "02", 'f', {0, 0}, "NS", "NS", "ns", ""},
    {"NT", R, kNone, true, F::B18, "02", 'f', {0, 0}, "NT", "NT", "nt", ""},
    {"NU", R, kNone, true, F::B18, "02", 'f', {0, 0}, "NU", "NU", "nu", ""},
    {"nextPage_6", P, kNone, false, F::none, "Arrow_Right_02", 'f', {0, 0}, "", "", "", "OSGBZones4"},
    {"NW", R, kNone, true, F::B18, "02", 'f', {0, 0}, "NW", "NW", "nw", ""},
    {"NX", R, kNone, true, F::B18, "02", 'f', {0, 0}, "NX", "NX", "nx", ""},
    {"NY", R, kNone, true, F::B18, "02", 'f', {0, 0}, "NY", "NY", "ny", ""},
    {"Cancel_8", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_11", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"NZ", R, kNone, true, F::B18, "02", 'f', {0, 0}, "NZ", "NZ", "nz", ""},
    {"OV", R, kNone, true, F::B18, "02", 'f', {0, 0}, "OV", "OV", "ov", ""},
    {"SC", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SC", "SC", "sc", ""},
    {"prevPage_10", P, kNone, false, F::none, "Arrow_Left_02", 'f', {0, 0}, "", "", "", "OSGBZones3"},
    {"SD", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SD", "SD", "sd", ""},
    {"SE", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SE", "SE", "se", ""},
    {"SH", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SH", "SH", "sh", ""},
    {"nextPage_7", P, kNone, false, F::none, "Arrow_Right_02", 'f', {0, 0}, "", "", "", "OSGBZones5"},
    {"SJ", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SJ", "SJ", "sj", ""},
    {"SK", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SK", "SK", "sk", ""},
    {"SM", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SM", "SM", "sm", ""},
    {"Cancel_9", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_12", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"SN", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SN", "SN", "sn", ""},
    {"SO", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SO", "SO", "so", ""},
    {"SP", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SP", "SP", "sp", ""},
    {"prevPage_11", P, kNone, false, F::none, "Arrow_Left_02", 'f', {0, 0}, "", "", "", "OSGBZones4"},
    {"SR", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SR", "SR", "sr", ""},
    {"SS", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SS", "SS", "ss", ""},
    {"ST", R, kNone, true, F::B18, "02", 'f', {0, 0}, "ST", "ST", "st", ""},
    {"nextPage_8", P, kNone, false, F::none, "Arrow_Right_02", 'f', {0, 0}, "", "", "", "OSGBZones6"},
    {"SU", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SU", "SU", "su", ""},
    {"SV", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SV", "SV", "sv", ""},
    {"SW", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SW", "SW", "sw", ""},
    {"Cancel_10", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_13", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"SX", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SX", "SX", "sx", ""},
    {"SY", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SY", "SY", "sy", ""},
    {"SZ", R, kNone, true, F::B18, "02", 'f', {0, 0}, "SZ", "SZ", "sz", ""},
    {"prevPage_14", P, kNone, false, F::none, "Arrow_Left_02", 'f', {0, 0}, "", "", "", "OSGBZones5"},
    {"TA", R, kNone, true, F::B18, "02", 'f', {0, 0}, "TA", "TA", "ta", ""},
    {"TF", R, kNone, true, F::B18, "02", 'f', {0, 0}, "TF", "TF", "tf", ""},
    {"TG", R, kNone, true, F::B18, "02", 'f', {0, 0}, "TG", "TG", "tg", ""},
    {"nextPage_11", P, kNone, false, F::none, "Arrow_Right_02", 'f', {0, 0}, "", "", "", "OSGBZones7"},
    {"TL", R, kNone, true, F::B18, "02", 'f', {0, 0}, "TL", "TL", "tl", ""},
    {"TM", R, kNone, true, F::B18, "02", 'f', {0, 0}, "TM", "TM", "tm", ""},
    {"TQ", R, kNone, true, F::B18, "02", 'f', {0, 0}, "TQ", "TQ", "tq", ""},
    {"Cancel_21", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_24", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"TR", R, kNone, true, F::B18, "02", 'f', {0, 0}, "TR", "TR", "tr", ""},
    {"TV", R, kNone, true, F::B18, "02", 'f', {0, 0}, "TV", "TV", "tv", ""},
    {"prevPage_15", P, kNone, false, F::none, "Arrow_Left_02", 'f', {0, 0}, "", "", "", "OSGBZones6"},
    {"nextPage_12", P, kNone, false, F::none, "Arrow_Right_02", 'f', {0, 0}, "", "", "", "OSGBZones1"},
    {"Cancel_22", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_25", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"IB", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IB", "IB", "ib", ""},
    {"IC", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IC", "IC", "ic", ""},
    {"ID", R, kNone, true, F::B18, "02", 'f', {0, 0}, "ID", "ID", "id", ""},
    {"prevPage_12", P, kNone, false, F::none, "Arrow_Left_02", 'f', {0, 0}, "", "", "", "IrishZones2"},
    {"IF", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IF", "IF", "if", ""},
    {"IG", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IG", "IG", "ig", ""},
    {"IH", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IH", "IH", "ih", ""},
    {"nextPage_9", P, kNone, false, F::none, "Arrow_Right_02", 'f', {0, 0}, "", "", "", "IrishZones2"},
    {"IJ", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IJ", "IJ", "ij", ""},
    {"IL", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IL", "IL", "il", ""},
    {"IM", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IM", "IM", "im", ""},
    {"Cancel_11", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_14", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"IN_Key", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IN", "IN", "in", ""},
    {"IO", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IO", "IO", "io", ""},
    {"IQ", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IQ", "IQ", "iq", ""},
    {"prevPage_13", P, kNone, false, F::none, "Arrow_Left_02", 'f', {0, 0}, "", "", "", "IrishZones1"},
    {"IR", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IR", "IR", "ir", ""},
    {"IS", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IS", "IS", "is", ""},
    {"IT", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IT", "IT", "it", ""},
    {"nextPage_10", P, kNone, false, F::none, "Arrow_Right_02", 'f', {0, 0}, "", "", "", "IrishZones1"},
    {"IV", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IV", "IV", "iv", ""},
    {"IW", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IW", "IW", "iw", ""},
    {"IX", R, kNone, true, F::B18, "02", 'f', {0, 0}, "IX", "IX", "ix", ""},
    {"Cancel_12", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_15", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"G2", R, kNone, true, F::B18, "02", 'f', {0, 0}, "2", "2", "2", ""},
    {"G3", R, kNone, true, F::B18, "02", 'f', {0, 0}, "3", "3", "3", ""},
    {"G4", R, kNone, true, F::B18, "02", 'f', {0, 0}, "4", "4", "4", ""},
    {"G5", R, kNone, true, F::B18, "02", 'f', {0, 0}, "5", "5", "5", ""},
    {"G6", R, kNone, true, F::B18, "02", 'f', {0, 0}, "6", "6", "6", ""},
    {"Cancel_13", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_16", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"F1", R, kNone, true, F::B18, "02", 'f', {0, 0}, "1", "1", "1", ""},
    {"F2", R, kNone, true, F::B18, "02", 'f', {0, 0}, "2", "2", "2", ""},
    {"F3", R, kNone, true, F::B18, "02", 'f', {0, 0}, "3", "3", "3", ""},
    {"F4", R, kNone, true, F::B18, "02", 'f', {0, 0}, "4", "4", "4", ""},
    {"Cancel_14", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_17", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"In0", R, kNone, true, F::B18, "02", 'f', {0, 0}, "0", "0", "0", ""},
    {"In1A", R, kNone, true, F::B18, "02", 'f', {0, 0}, "1A", "1A", "1a", ""},
    {"In1B", R, kNone, true, F::B18, "02", 'f', {0, 0}, "1B", "1B", "1b", ""},
    {"In2A", R, kNone, true, F::B18, "02", 'f', {0, 0}, "2A", "2A", "2a", ""},
    {"In2B", R, kNone, true, F::B18, "02", 'f', {0, 0}, "2B", "2B", "2b", ""},
    {"In3A", R, kNone, true, F::B18, "02", 'f', {0, 0}, "3A", "3A", "3a", ""},
    {"In3B", R, kNone, true, F::B18, "02", 'f', {0, 0}, "3B", "3B", "3b", ""},
    {"In4A", R, kNone, true, F::B18, "02", 'f', {0, 0}, "4A", "4A", "4a", ""},
    {"In4B", R, kNone, true, F::B18, "02", 'f', {0, 0}, "4B", "4B", "4b", ""},
    {"Cancel_15", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_18", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"CN13", R, kNone, false, F::B18, "02", 'f', {0, 0}, "13", "13", "13", ""},
    {"CN14", R, kNone, false, F::B18, "02", 'f', {0, 0}, "14", "14", "14", ""},
    {"CN15", R, kNone, false, F::B18, "02", 'f', {0, 0}, "15", "15", "15", ""},
    {"CN16", R, kNone, false, F::B18, "02", 'f', {0, 0}, "16", "16", "16", ""},
    {"CN17", R, kNone, false, F::B18, "02", 'f', {0, 0}, "17", "17", "17", ""},
    {"CN18", R, kNone, false, F::B18, "02", 'f', {0, 0}, "18", "18", "18", ""},
    {"CN19", R, kNone, false, F::B18, "02", 'f', {0, 0}, "19", "19", "19", ""},
    {"CN20", R, kNone, false, F::B18, "02", 'f', {0, 0}, "20", "20", "20", ""},
    {"CN21", R, kNone, false, F::B18, "02", 'f', {0, 0}, "21", "21", "21", ""},
    {"CN22", R, kNone, false, F::B18, "02", 'f', {0, 0}, "22", "22", "22", ""},
    {"CN23", R, kNone, false, F::B18, "02", 'f', {0, 0}, "23", "23", "23", ""},
    {"Cancel_17", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_20", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"Ind46", R, kNone, true, F::B18, "02", 'f', {0, 0}, "46", "46", "46", ""},
    {"Ind47", R, kNone, true, F::B18, "02", 'f', {0, 0}, "47", "47", "47", ""},
    {"Ind48", R, kNone, true, F::B18, "02", 'f', {0, 0}, "48", "48", "48", ""},
    {"Ind49", R, kNone, true, F::B18, "02", 'f', {0, 0}, "49", "49", "49", ""},
    {"Ind50", R, kNone, true, F::B18, "02", 'f', {0, 0}, "50", "50", "50", ""},
    {"Ind51", R, kNone, true, F::B18, "02", 'f', {0, 0}, "51", "51", "51", ""},
    {"Ind52", R, kNone, true, F::B18, "02", 'f', {0, 0}, "52", "52", "52", ""},
    {"Ind53", R, kNone, true, F::B18, "02", 'f', {0, 0}, "53", "53", "53", ""},
    {"Ind54", R, kNone, true, F::B18, "02", 'f', {0, 0}, "54", "54", "54", ""},
    {"Cancel_18", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_21", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"SA34", R, kNone, false, F::B18, "OK&Cancel", 'f', {0, 0}, "34", "34", "34", ""},
    {"SA35", R, kNone, false, F::B18, "OK&Cancel", 'f', {0, 0}, "35", "35", "35", ""},
    {"SA36", R, kNone, false, F::B18, "OK&Cancel", 'f', {0, 0}, "36", "36", "36", ""},
    {"Cancel_19", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_22", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
    {"RT90", R, kNone, false, F::P18, "OK&Cancel", 'f', {0, 0}, "90", "90", "90", ""},
    {"Ref99", R, kNone, false, F::P18, "OK&Cancel", 'f', {0, 0}, "-Ref99", "-Ref99", "-Ref99", ""},
    {"Cancel_20", C, Qt::Key_Escape, false, F::P16, "OK&Cancel", 'f', {0, 0}, "Cancel", "", "", ""},
    {"OK_23", C, Qt::Key_Enter, false, F::P16, "OK&Cancel", 'f', {0, 0}, "OK", "", "", ""},
};

TEST_F(Kestra2CoordKeyboard, EveryKeyHasItsKindCodeShiftFontFacesSizeAndTexts)
{
    std::unique_ptr<cvnKBContainer> container = Loaded(false);
    ASSERT_NE(container->keyboard(), nullptr);
    const QFont plain = container->keyboard()->widget(0)->font();
    const auto face = [](const std::string& set, const char* form) {
        return QPixmap(QString::fromStdString(":/Buttons/b_KB_" + set + form + ".mif"));
    };
    const auto same = [](const QPixmap& a, const QPixmap& b) { return !a.isNull() && a.toImage() == b.toImage(); };
    // The record's keys in its order are the table's.
    std::vector<cvnKeyButton*> recorded;
    const CoordKeyboardProxy* record = Proxy(*container);
    for (std::size_t i = 0; i < record->count; ++i) {
        if (auto* key = qobject_cast<cvnKeyButton*>(record->entries[i].object))
            recorded.push_back(key);
    }
    ASSERT_EQ(recorded.size(), std::size(kKeys));
    std::map<F, int> fonts;
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        const KeyCase& c = kKeys[i];
        SCOPED_TRACE(c.name);
        cvnKeyButton* key = recorded[i];
        EXPECT_EQ(key->objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(key->buttonType(), static_cast<cvnKeyButton::ButtonType>(c.kind));
        EXPECT_EQ(key->keyCode(), c.code);
        EXPECT_EQ(key->shiftState(), c.shift);
        EXPECT_FALSE(key->isCheckable());
        EXPECT_EQ(key->minimumSize(), c.minimum);
        const QFont font = key->font();
        ++fonts[c.font];
        switch (c.font) {
        case F::none:
            EXPECT_FALSE(key->testAttribute(Qt::WA_SetFont));
            break;
        default: {
            const int size = c.font == F::B14 ? 14 : c.font == F::P16 ? 16 : c.font == F::B22 ? 22 : 18;
            const bool bold = c.font == F::B14 || c.font == F::B18 || c.font == F::B22;
            EXPECT_TRUE(key->testAttribute(Qt::WA_SetFont));
            EXPECT_EQ(font.family(), plain.family());
            EXPECT_EQ(font.pointSize(), size);
            EXPECT_EQ(font.weight(), bold ? QFont::Bold : QFont::Normal);
        }
        }
        const std::string set = c.faces;
        EXPECT_TRUE(same(key->normalBmp(), face(set, "")));
        EXPECT_TRUE(same(key->focusedBmp(), face(set, "_f")));
        EXPECT_TRUE(same(key->pressedBmp(), face(set, "_h")));
        EXPECT_TRUE(same(key->toggledBmp(), face(set, c.toggled == 'h' ? "_h" : "_f")));

        EXPECT_EQ(key->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(key->keyStringUpper(), QString::fromUtf8(c.upper));
        EXPECT_EQ(key->keyStringLower(), QString::fromUtf8(c.lower));
        EXPECT_EQ(key->property("transBaseUpper").toString(), QString::fromUtf8(c.upper));
        EXPECT_EQ(key->property("transBaseLower").toString(), QString::fromUtf8(c.lower));
        EXPECT_EQ(key->keys(), QString::fromUtf8(c.keys));
    }
    const std::map<F, int> perFont = {{F::B14, 26}, {F::P16, 49}, {F::B18, 126}, {F::B22, 4}, {F::P18, 2}, {F::none, 18}};
    EXPECT_EQ(fonts, perFont);
}

TEST_F(Kestra2CoordKeyboard, EachPictureIsDecodedOnceAndAMissingOneLeavesAnEmptyFace)
{
    // Qt's own cache of loaded files off: every load the build makes is a decode of its own.
    const int limit = QPixmapCache::cacheLimit();
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(0);
    std::unique_ptr<cvnKBContainer> container = Loaded(false);
    ASSERT_NE(container->keyboard(), nullptr);
    // Copies of one decoded picture share its pixels: one cache key per path.
    std::map<qint64, int> decoded;
    int loads = 0;
    for (cvnKeyButton* key : container->findChildren<cvnKeyButton*>()) {
        for (const QPixmap& picture : {key->normalBmp(), key->focusedBmp(), key->pressedBmp(), key->toggledBmp()}) {
            ASSERT_FALSE(picture.isNull()) << key->objectName().toStdString();
            ++decoded[picture.cacheKey()];
            ++loads;
        }
    }
    for (CvnIcon* icon : container->findChildren<CvnIcon*>()) {
        ASSERT_FALSE(icon->image().isNull());
        ++decoded[icon->image().cacheKey()];
        ++loads;
    }
    EXPECT_EQ(loads, 902);
    EXPECT_EQ(decoded.size(), 20u);
    // Without the pictures the build goes on: every face and both icons empty, the texts set.
    container.reset();
    QResource::unregisterResource(QString::fromUtf8(kForm.pictures));
    container = Loaded(false);
    ASSERT_NE(container->keyboard(), nullptr);
    EXPECT_EQ(container->keyboard()->count(), 22);
    for (cvnKeyButton* key : container->findChildren<cvnKeyButton*>())
        EXPECT_TRUE(key->normalBmp().isNull() && key->toggledBmp().isNull()) << key->objectName().toStdString();
    for (CvnIcon* icon : container->findChildren<CvnIcon*>())
        EXPECT_TRUE(icon->image().isNull());
    EXPECT_EQ(Key(*container, "OK_23")->text(), QStringLiteral("OK"));
    QPixmapCache::setCacheLimit(limit);
    ASSERT_TRUE(QResource::registerResource(QString::fromUtf8(kForm.pictures)));
}

TEST_F(Kestra2CoordKeyboard, TapsTypeTheirStringsSendTheirCodesAndPagingKeysLeadByName)
{
    std::unique_ptr<cvnKBContainer> container = Loaded();
    ASSERT_NE(container->keyboard(), nullptr);
    QSignalSpy texts(container.get(), qOverload<const QString&>(&cvnKBContainer::keypressed));
    QSignalSpy codes(container.get(), qOverload<int>(&cvnKBContainer::keypressed));
    const auto open = [&](const char* page) {
        container->keyboard()->setPageByName(QString::fromLatin1(page));
        Settle();
        ASSERT_EQ(Page(*container), QString::fromLatin1(page));
    };
    const auto tap = [&](const char* name) {
        cvnKeyButton* key = Key(*container, name);
        ASSERT_NE(key, nullptr) << name;
        ASSERT_TRUE(key->isVisible()) << name;
        QTest::mouseClick(key, Qt::LeftButton);
    };

    // What a tap types, and what the key shows once shown: the upper string where the shift
    // state is on.
    const struct {
        const char* page;
        const char* key;
        const char* typed;
    } typing[] = {
        {"Alpha", "Q", "Q"},         {"Alpha", "A", "A"},           {"Numeric", "Num1", "1"},
        {"Numeric", "Period", "."},  {"Signs", "Plus", "+"},        {"Signs", "Minus", "-"},
        {"Hemisphere", "North", "N"}, {"Hemisphere", "South", "S"}, {"OSGBZones2", "NH", "NH"},
        {"OSGBZones2", "NG", "NG"},  {"IrishZones2", "IN_Key", "IN"}, {"IndianZones", "In3A", "3A"},
        {"ChinaZones", "CN13", "13"}, {"IndonesiaZones", "Ind50", "50"}, {"SAfricaZones", "SA35", "35"},
        {"SwedishZones", "RT90", "90"}, {"SwedishZones", "Ref99", "-Ref99"},
    };
    for (const auto& t : typing) {
        SCOPED_TRACE(t.key);
        open(t.page);
        texts.clear();
        codes.clear();
        tap(t.key);
        ASSERT_EQ(texts.count(), 1);
        EXPECT_EQ(texts.at(0).at(0).toString(), QString::fromLatin1(t.typed));
        EXPECT_EQ(codes.count(), 0);
        EXPECT_EQ(Key(*container, t.key)->text(), QString::fromLatin1(t.typed));
        EXPECT_EQ(Page(*container), QString::fromLatin1(t.page));
    }

    // Control keys send their codes alone and keep their labels; the backspace keys show none.
    const struct {
        const char* page;
        const char* key;
        int code;
        const char* label;
    } controls[] = {
        {"Alpha", "Backspace", Qt::Key_Backspace, ""}, {"Numeric", "Backspace_4", Qt::Key_Backspace, ""},
        {"Alpha", "Cancel", Qt::Key_Escape, "Cancel"},  {"Satellite", "OK_6", Qt::Key_Enter, "OK"},
        {"Rocker", "Cancel_2", Qt::Key_Escape, "Cancel"}, {"SwedishZones", "OK_23", Qt::Key_Enter, "OK"},
        {"SAfricaZones", "Cancel_19", Qt::Key_Escape, "Cancel"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.key);
        open(c.page);
        texts.clear();
        codes.clear();
        tap(c.key);
        ASSERT_EQ(codes.count(), 1);
        EXPECT_EQ(codes.at(0).at(0).toInt(), c.code);
        EXPECT_EQ(texts.count(), 0);
        EXPECT_EQ(Key(*container, c.key)->text(), QString::fromLatin1(c.label));
    }

    // "Numbers" leads to the digits.
    open("Signs");
    tap("Numbers");
    EXPECT_EQ(Page(*container), QStringLiteral("Numeric"));

    // Seven taps on the right arrows from any British page come back to it; the left arrow of
    // the first leads to the last.
    const char* const rights[] = {"nextPage_4", "nextPage_5", "nextPage_6", "nextPage_7", "nextPage_8",
                                  "nextPage_11", "nextPage_12"};
    for (int start = 1; start <= 7; ++start) {
        const std::string first = "OSGBZones" + std::to_string(start);
        SCOPED_TRACE(first);
        open(first.c_str());
        std::vector<std::string> visited;
        for (int step = 0; step < 7; ++step) {
            const int on = Page(*container).mid(9).toInt();
            tap(rights[on - 1]);
            visited.push_back(Page(*container).toStdString());
        }
        EXPECT_EQ(visited.back(), first);
        EXPECT_EQ(std::set<std::string>(visited.begin(), visited.end()).size(), 7u);
    }
    open("OSGBZones1");
    tap("prevPage_7");
    EXPECT_EQ(Page(*container), QStringLiteral("OSGBZones7"));
    // Either Irish arrow leads to the other page.
    for (const auto& [from, key, to] : {std::tuple{"IrishZones1", "prevPage_12", "IrishZones2"},
                                        {"IrishZones1", "nextPage_9", "IrishZones2"},
                                        {"IrishZones2", "prevPage_13", "IrishZones1"},
                                        {"IrishZones2", "nextPage_10", "IrishZones1"}}) {
        open(from);
        tap(key);
        EXPECT_EQ(Page(*container), QString::fromLatin1(to)) << key;
    }

    // Every page by its name, at its index; a page the keyboard lacks leaves the current one.
    for (int i = 0; i < 22; ++i) {
        container->keyboard()->setPageByName(QString::fromLatin1(kPages[i]));
        EXPECT_EQ(container->keyboard()->currentIndex(), i) << kPages[i];
    }
    for (const char* missing : {"Indon_LCO Zones", "Swedish RT90 Zones", ""}) {
        container->keyboard()->setPageByName(QString::fromLatin1(missing));
        EXPECT_EQ(Page(*container), QStringLiteral("SwedishZones")) << missing;
    }
}

// The zone pages and the grids whose zone names their keys type.
TEST_F(Kestra2CoordKeyboard, ZoneKeysTypeTheZoneNamesOfTheirGrids)
{
    std::unique_ptr<cvnKBContainer> container = Loaded(false);
    ASSERT_NE(container->keyboard(), nullptr);
    const struct {
        const char* page;
        std::vector<int32_t> grids;
        // Keys of the page that are a choice between grids rather than zones of one.
        bool choice;
        // Whether the lower strings are the zone names in small letters ("1a"), not the names.
        bool lowered;
    } zonePages[] = {
        {"GermanZones", {kGridGerman}, false, false},
        {"FrenchZones", {kGridFrench}, false, false},
        {"IndianZones", {kGridIndian}, false, true},
        {"ChinaZones", {kGridBeijing1954, kGridXian1980}, false, false},
        {"IndonesiaZones", {kGridIndonesia}, false, false},
        {"SAfricaZones", {kGridSouthAfrica}, false, false},
        {"SwedishZones", {kGridSwedish90, kGridSwedish99}, true, false},
    };
    for (const auto& z : zonePages) {
        SCOPED_TRACE(z.page);
        QWidget* page = container->keyboard()->findChild<QWidget*>(QString::fromLatin1(z.page));
        ASSERT_NE(page, nullptr);
        std::vector<QString> typed;
        for (cvnKeyButton* key : page->findChildren<cvnKeyButton*>()) {
            if (key->buttonType() != cvnKeyButton::Regular)
                continue;
            typed.push_back(key->keyStringUpper());
            EXPECT_EQ(key->keyStringLower(), z.lowered ? key->keyStringUpper().toLower() : key->keyStringUpper())
                << key->objectName().toStdString();
        }
        for (const int32_t number : z.grids) {
            const GridDefinitionRecord* grid = GridGetDefinition(number);
            ASSERT_NE(grid, nullptr);
            std::vector<QString> zones;
            for (int32_t i = 0; i < grid->zoneCount; ++i)
                zones.push_back(QString::fromUtf16(grid->zones[i].name));
            if (z.choice) {
                // One key names each grid's one zone.
                ASSERT_EQ(zones.size(), 1u);
                EXPECT_NE(std::find(typed.begin(), typed.end(), zones[0]), typed.end()) << zones[0].toStdString();
            } else {
                EXPECT_EQ(typed, zones) << grid->zoneCount;
            }
        }
    }
}

// PROJ's British and Irish grid references of four places, and the keys that type their squares.
struct PlaceCase {
    const char* place;
    double latitude;
    double longitude;
    const char* crs;
    const char* square;
    const char* firstPage;
};

// The 100 km square of a grid position: the British two letters (500 km, then 100 km) or the
// Irish letter after "I", each from a 5 x 5 alphabet without "I".
QString SquareOf(double easting, double northing, bool irish)
{
    const auto letter = [](int index) { return QChar(static_cast<char16_t>(u'A' + index + (index > 7 ? 1 : 0))); };
    const int e = static_cast<int>(easting / 100000);
    const int n = static_cast<int>(northing / 100000);
    if (irish)
        return QStringLiteral("I") + letter((4 - n) * 5 + e);
    const int first = (19 - n) / 5 * 5 + (e + 10) / 5;
    const int second = (19 - n) * 5 % 25 + e % 5;
    return QString(letter(first)) + letter(second);
}

TEST_F(Kestra2CoordKeyboard, GridSquaresOfPlacesAsProjGivesThemAreKeysThatTypeThem)
{
    const PlaceCase places[] = {
        {"London", 51.5074, -0.1278, "EPSG:27700", "TQ", "OSGBZones1"},
        {"Lerwick", 60.1546, -1.1494, "EPSG:27700", "HU", "OSGBZones1"},
        {"Dublin", 53.3498, -6.2603, "EPSG:29903", "IO", "IrishZones1"},
        {"Cork", 51.8985, -8.4756, "EPSG:29903", "IW", "IrishZones1"},
    };
    std::unique_ptr<cvnKBContainer> container = Loaded();
    ASSERT_NE(container->keyboard(), nullptr);
    QSignalSpy texts(container.get(), qOverload<const QString&>(&cvnKBContainer::keypressed));
    for (const PlaceCase& p : places) {
        SCOPED_TRACE(p.place);
        QProcess cs2cs;
        cs2cs.start(QStringLiteral("cs2cs"), {QStringLiteral("-f"), QStringLiteral("%.1f"), QStringLiteral("EPSG:4326"),
                                             QString::fromLatin1(p.crs)});
        ASSERT_TRUE(cs2cs.waitForStarted(30000)) << "cs2cs (proj-bin) is not installed";
        cs2cs.write(QStringLiteral("%1 %2\n").arg(p.latitude, 0, 'f', 4).arg(p.longitude, 0, 'f', 4).toLatin1());
        cs2cs.closeWriteChannel();
        ASSERT_TRUE(cs2cs.waitForFinished(30000));
        const QStringList out = QString::fromLatin1(cs2cs.readAllStandardOutput()).split(
            QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        ASSERT_GE(out.size(), 2) << cs2cs.readAllStandardError().toStdString();
        const QString square = SquareOf(out[0].toDouble(), out[1].toDouble(), p.crs == std::string("EPSG:29903"));
        EXPECT_EQ(square, QString::fromLatin1(p.square));

        // From the family's first page a person pages right until the square shows, then taps it.
        container->keyboard()->setPageByName(QString::fromLatin1(p.firstPage));
        Settle();
        cvnKeyButton* found = nullptr;
        for (int page = 0; page < 7 && !found; ++page) {
            for (cvnKeyButton* key : container->keyboard()->currentWidget()->findChildren<cvnKeyButton*>()) {
                if (key->isVisible() && key->buttonType() == cvnKeyButton::Regular && key->text() == square)
                    found = key;
            }
            if (!found) {
                for (cvnKeyButton* key : container->keyboard()->currentWidget()->findChildren<cvnKeyButton*>()) {
                    if (key->objectName().startsWith(QLatin1String("nextPage"))) {
                        QTest::mouseClick(key, Qt::LeftButton);
                        Settle();
                        break;
                    }
                }
            }
        }
        ASSERT_NE(found, nullptr) << square.toStdString();
        texts.clear();
        QTest::mouseClick(found, Qt::LeftButton);
        ASSERT_EQ(texts.count(), 1);
        EXPECT_EQ(texts.at(0).at(0).toString(), square);
    }
}

// The sources lupdate reads from the keyboard's code for its context.
std::set<std::string> TemplateSources()
{
    QFile file(QStringLiteral(KESTRA2_COORD_TEMPLATE));
    std::set<std::string> sources;
    if (!file.open(QIODevice::ReadOnly))
        return sources;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source") && context == QLatin1String(kLayout))
            sources.insert(xml.readElementText().toStdString());
    }
    return sources;
}

TEST_F(Kestra2CoordKeyboard, EveryRunLooksUpExactlyTheSourcesLupdateFindsEachUseAnew)
{
    std::unique_ptr<cvnKBContainer> container = Loaded(false);
    ASSERT_NE(container->keyboard(), nullptr);
    cvnILayoutFactory* factory = cvnLayouts::FindLayout(kLayout);
    ASSERT_NE(factory, nullptr);
    QWidget* target = Target(*container);

    // What a run sets again: a page key sent elsewhere, a stale label, a title.
    Key(*target, "nextPage_4")->setKeys(QStringLiteral("stale"));
    Key(*target, "Num5")->setKeys(QStringLiteral("stale"));
    Key(*target, "Backspace")->setText(QStringLiteral("stale"));
    container->keyboard()->setWindowTitle(QStringLiteral("stale"));

    cvnKeyboardTesting::RecordingTranslator recorder(kLayout);
    QCoreApplication::installTranslator(&recorder);
    factory->Retranslate(0, target);
    const std::vector<std::string> first = recorder.sources;
    factory->Retranslate(0, target);
    QCoreApplication::removeTranslator(&recorder);

    EXPECT_EQ(first.size(), 869u);
    EXPECT_EQ(recorder.sources.size(), 2 * 869u);
    EXPECT_EQ(recorder.withDisambiguation, 0);
    ASSERT_GE(first.size(), 6u);
    EXPECT_EQ(first.front(), "Coordinate Entry Keyboard");
    // Q's five values, each its own look-up; the last is OK_23's label.
    EXPECT_EQ(std::vector<std::string>(first.begin() + 1, first.begin() + 6),
              (std::vector<std::string>{"Q", "Q", "q", "Q", "q"}));
    EXPECT_EQ(first.back(), "OK");
    EXPECT_EQ(std::count(first.begin(), first.end(), "Cancel"), 22);
    EXPECT_EQ(std::count(first.begin(), first.end(), "Numeric"), 1);
    EXPECT_EQ(std::count(first.begin(), first.end(), "OSGBZones1"), 2);
    EXPECT_EQ(std::count(first.begin(), first.end(), ""), 0);

    const std::set<std::string> template_ = TemplateSources();
    ASSERT_FALSE(template_.empty()) << KESTRA2_COORD_TEMPLATE;
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()), template_);

    EXPECT_EQ(Key(*target, "nextPage_4")->keys(), QStringLiteral("OSGBZones2"));
    EXPECT_TRUE(Key(*target, "Num5")->keys().isEmpty());
    EXPECT_TRUE(Key(*target, "Backspace")->text().isEmpty());
    EXPECT_EQ(container->keyboard()->windowTitle(), QStringLiteral("Coordinate Entry Keyboard"));
}

TEST_F(Kestra2CoordKeyboard, ATranslationRelabelsThroughItsContextOnlyAndTouchesOneKeyboard)
{
    std::unique_ptr<cvnKBContainer> other = Loaded(false);
    std::unique_ptr<cvnKBContainer> container = Loaded(true, kTranslation);
    ASSERT_NE(container->keyboard(), nullptr);
    ASSERT_NE(other->keyboard(), nullptr);
    using Texts = cvnKeyboardTesting::KeyTexts;
    const struct {
        const char* key;
        Texts translated;
    } cases[] = {
        // Shown with the shift state on, "Q" shows and types its translation.
        {"Q", {"Ku", "Ku", "q", "Ku", "q", ""}},
        // The lower string of "A" changes, not what it shows or types.
        {"A", {"A", "A", "ä", "A", "ä", ""}},
        {"Num1", {"١", "١", "١", "١", "١", ""}},
        {"Numbers", {"Numbers", "Numbers", "Numbers", "Numbers", "Numbers", "Ziffern"}},
        {"Backspace", {"", "", "", "", "", ""}},
        {"Backspace_4", {"", "", "", "", "", ""}},
        // Only its own context: "OK" stays.
        {"OK_7", {"OK", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        cvnKeyboardTesting::ExpectKeyTexts(Key(*container, c.key), c.translated);
    }
    int cancels = 0;
    for (cvnKeyButton* key : container->findChildren<cvnKeyButton*>()) {
        if (key->objectName().startsWith(QLatin1String("Cancel"))) {
            EXPECT_EQ(key->text(), QStringLiteral("Abbrechen")) << key->objectName().toStdString();
            ++cancels;
        }
    }
    EXPECT_EQ(cancels, 22);
    EXPECT_EQ(container->keyboard()->windowTitle(), QStringLiteral("Koordinatentastatur"));

    QSignalSpy texts(container.get(), qOverload<const QString&>(&cvnKBContainer::keypressed));
    QTest::mouseClick(Key(*container, "Q"), Qt::LeftButton);
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toString(), QStringLiteral("Ku"));
    // "Numbers" now names a page that is not there: a tap leaves the page.
    container->keyboard()->setPageByName(QStringLiteral("Signs"));
    Settle();
    QTest::mouseClick(Key(*container, "Numbers"), Qt::LeftButton);
    EXPECT_EQ(Page(*container), QStringLiteral("Signs"));

    // The other keyboard, built before the translation came, kept its texts.
    EXPECT_EQ(Key(*other, "Cancel_4")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(Key(*other, "Q")->keyStringUpper(), QStringLiteral("Q"));
}

TEST_F(Kestra2CoordKeyboard, NothingOfItRemainsOnceTheContainerGoesAndTheKeysKeepTheirFonts)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::unique_ptr<cvnKBContainer> container = Loaded(true, kTranslation);
        ASSERT_NE(container->keyboard(), nullptr);
        EXPECT_TRUE(cvnKeyboardTesting::IsResident(cvnKeyboardTesting::HostLibrary(kForm)));
        // The build's fonts are gone; the keys' copies stay.
        EXPECT_EQ(Key(*container, "North")->font().pointSize(), 22);
        EXPECT_EQ(Key(*container, "RT90")->font().pointSize(), 18);
        EXPECT_FALSE(Key(*container, "RT90")->font().bold());
        const QPointer<QWidget> proxy = container->findChild<QWidget*>(kProxy);
        const QPointer<QWidget> icon = container->findChild<CvnIcon*>(QStringLiteral("iconSatellite"));
        const QPointer<QWidget> key = Key(*container, "OK_6");
        ASSERT_FALSE(proxy.isNull());
        container.reset();
        EXPECT_TRUE(proxy.isNull());
        EXPECT_TRUE(icon.isNull());
        EXPECT_TRUE(key.isNull());
        for (QWidget* widget : QApplication::allWidgets())
            EXPECT_EQ(qobject_cast<cvnKeyButton*>(widget), nullptr) << widget->objectName().toStdString();
        EXPECT_EQ(cvnLayouts::FindLayout(kLayout), nullptr);
        EXPECT_FALSE(cvnKeyboardTesting::IsResident(cvnKeyboardTesting::HostLibrary(kForm)));
    }
}

TEST_F(Kestra2CoordKeyboard, ScreenshotsOfTheKeypadAndGridPages)
{
    std::unique_ptr<cvnKBContainer> container = Loaded();
    ASSERT_NE(container->keyboard(), nullptr);
    for (const char* page : {"Alpha", "Numeric", "Hemisphere", "OSGBZones2", "Satellite", "ChinaZones"}) {
        container->keyboard()->setPageByName(QString::fromLatin1(page));
        Settle();
        EXPECT_EQ(Page(*container), QString::fromLatin1(page));
        EXPECT_FALSE(
            cvnWidgetTesting::SaveScreenshot(*container, QStringLiteral("Kestra2CoordKeyboard_EN_") + page).isEmpty());
    }
    // Satellite's control row lies over the picture's lower edge.
    container->keyboard()->setPageByName(QStringLiteral("Satellite"));
    Settle();
    cvnKeyButton* ok = Key(*container, "OK_6");
    EXPECT_TRUE(ok->isVisible());
    EXPECT_GE(ok->mapTo(container->keyboard(), QPoint(0, 0)).y(), 155);
}

}  // namespace
