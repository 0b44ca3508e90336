// The waypoint location and description pages, built through the loaded layouts library over
// stand-in pictures: both trees, the location's scrolling content and its see-through palettes,
// the coordinate displays, the stacking over the bar, the description area emptied by the
// texts, and the texts over a language change.
#include "WptTreeParts.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CvnScrollArea.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnCoordEntryWidget.h"
#include "cvnILayoutFactory.h"

#include <QBoxLayout>
#include <QPalette>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace wpttree;

class WptDataPageLayoutsTest : public LayoutLibraryTest {};

constexpr const char* kContents = "scrollAreaWidgetContents";

Pictures Normal() { return Faces(":/Buttons/b_Normal"); }
Object Black(const char* name, const char* parent, QRect at, Face face, int pixels, Qt::Alignment alignment = {})
{
    return {name, kText, parent, at, {}, face, pixels, Tint::Black, alignment};
}
Object Plain(const char* name, QRect at, Face face)
{
    return {name, kText, kContents, at, {}, face, 14};
}

Tree LocationPage()
{
    const std::string base = "WptLocationScreen";
    std::vector<Object> scroll{
        {"scrollArea", "CvnScrollArea", Proxy(base), QRect(11, 125, 218, 157)},
        // Handed to the area, which fits its width: see the scroll test.
        {kContents, "QWidget", "qt_scrollarea_viewport"},
        {"icon_2", kIcon, kContents, QRect(2, 15, 38, 38), Image(":/Icons/i_WP_Coordinates.mif")},
        Plain("PrimaryCoord", QRect(131, 11, 73, 17), Face::Bold),
        Plain("PrimaryCoordLabel", QRect(40, 10, 90, 17), Face::Inherited),
        Plain("PrimaryDatumLabel", QRect(40, 35, 90, 17), Face::Inherited),
        Plain("PrimaryDatum", QRect(131, 35, 73, 17), Face::Bold),
        Plain("SecondaryCoordLabel", QRect(40, 128, 90, 17), Face::Inherited),
        Plain("SecondaryCoord", QRect(131, 128, 73, 17), Face::Bold),
        Plain("SecondaryDatumLabel", QRect(40, 151, 90, 20), Face::Inherited),
        Plain("SecondaryDatum", QRect(131, 151, 73, 17), Face::Bold),
        {"icon3DAbstract", kIcon, kContents, QRect(2, 250, 38, 38), Image(":/Icons/i_Elevation.mif")},
        Black("dateTimeLabel_5", kContents, QRect(40, 279, 68, 20), Face::Regular, 14),
        {"btnPrimary", kButton, kContents, QRect(0, 55, 210, 65), Normal()},
        {"PrimaryCoordEW", "cvnCoordEntryWidget", "btnPrimary", QRect(0, 0, 210, 65)},
        {"btnSecondary", kButton, kContents, QRect(0, 175, 210, 65), Normal()},
        {"SecondaryCoordEW", "cvnCoordEntryWidget", "btnSecondary", QRect(0, 0, 210, 65)},
        {"btnElevation", kButton, kContents, QRect(117, 279, 82, 20), Normal()},
        Black("labelElevation", "btnElevation", QRect(0, 0, 81, 20), Face::Regular, 13, kRightCentred),
    };
    std::vector<Object> title{
        {"btnNext", kButton, Proxy(base), QRect(161, 280, 76, 43), Pressable(":/Buttons/b_Menu.mif", ":/Buttons/b_Menu_h.mif")},
        {"btnNextLabel", kText, "btnNext", QRect(8, 6, 62, 31), {}, Face::Bold, 16, Tint::WhiteButton, Qt::AlignCenter},
        {"btnTitle", kButton, Proxy(base), QRect(9, 79, 221, 44), Panel()},
        {"iconPaneLocation", kIcon, "btnTitle", QRect(10, 8, 25, 22), Image(":/Icons/i_PaneBtn_Location.mif")},
        Black("dateTimeLabel_3", "btnTitle", QRect(36, 9, 81, 22), Face::Bold, 15),
        Black("labelLocation", "btnTitle", QRect(121, 9, 91, 22), Face::Regular, 11, kRightCentred),
    };
    std::vector<Object> creation{
        {"statusBarButtonsWptCreation", "CvnWidget", "statusBar", QRect(81, 7, 77, 43)},
        {"btnSave", kButton, "statusBarButtonsWptCreation", QRect(0, 0, 76, 43),
            Pressable(":/Buttons/b_Save.mif", ":/Buttons/b_Save_h.mif")},
    };
    return {base, QSize(240, 320),
        Join({scroll, title, KeyHints(base), {Backing(base, "backing")}, TitlePair("backing", Face::Plain),
            TitleCover("backing", Face::Plain), ViewingBar(base), creation})};
}

Tree DescriptionPage()
{
    const std::string base = "WptDescriptionScreen";
    std::vector<Object> panel{
        {"btnTitle", kButton, Proxy(base), QRect(5, 72, 226, 44), Panel()},
        {"layoutWidget", "QWidget", "btnTitle", QRect(10, 9, 201, 24)},
        {"horizontalLayout", "QHBoxLayout", "layoutWidget"},
        {"iconPaneLocation_3", kIcon, "layoutWidget", QRect(), Image(":/Icons/i_PaneBtn_Desciption.mif")},
        Black("dateTimeLabel_2", "layoutWidget", QRect(), Face::Bold, 15),
        {"labelDescription", kText, "layoutWidget", QRect(), {}, Face::Regular, 11},
        {"backing", "CvnBacking", Proxy(base), QRect(5, 114, 230, 178)},
        // The area's own pixel size drops the antialiasing: see the description test.
        {"description", "CvnTextArea", "backing", QRect(0, 0, 230, 177), {}, Face::Any, 17},
    };
    return {base, QSize(240, 320),
        Join({panel, KeyHints(base), {Backing(base, "backing_2")}, TitleCover("backing_2", Face::Plain),
            TitlePair("backing_2", Face::Plain), ViewingBar(base)})};
}

TEST_F(WptDataPageLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    for (const Tree& tree : {LocationPage(), DescriptionPage()}) {
        SCOPED_TRACE(tree.base);
        WarningLog log(true);
        QWidget* target = Build(tree.base);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();
        ExpectTree(target, tree);
        ExpectNamedTarget(Build(tree.base, QStringLiteral("Screen")), QStringLiteral("Screen"), tree.base, tree.size);
    }
}

void ExpectRole(const QPalette& palette, QPalette::ColorRole role, QColor shown, QColor disabled)
{
    EXPECT_EQ(palette.color(QPalette::Active, role), shown);
    EXPECT_EQ(palette.color(QPalette::Inactive, role), shown);
    EXPECT_EQ(palette.color(QPalette::Disabled, role), disabled);
}

// 312 pixels of content, scrolled up and down only, as wide as the area's viewport; the area
// clear, the content on frosted white.
TEST_F(WptDataPageLayoutsTest, TheLocationContentScrollsVerticallyOnFrostedWhite)
{
    QWidget* target = Build("WptLocationScreen");
    ASSERT_NE(target, nullptr);
    auto* area = Find<CvnScrollArea>(target, "scrollArea");
    ASSERT_NE(area, nullptr);
    QWidget* contents = Find<QWidget>(target, kContents);
    EXPECT_EQ(area->widget(), contents);
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(contents->minimumHeight(), 312);
    EXPECT_EQ(contents->maximumSize(), QSize(kUnbounded, 312));
    EXPECT_EQ(contents->height(), 312);
    EXPECT_EQ(contents->width(), area->viewport()->width());
    EXPECT_EQ(contents->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(contents->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);

    const QColor clear(0, 0, 0, 0);
    const QColor frost(255, 255, 255, 150);
    EXPECT_TRUE(area->autoFillBackground());
    ExpectRole(area->palette(), QPalette::Base, clear, clear);
    ExpectRole(area->palette(), QPalette::Window, clear, clear);
    EXPECT_TRUE(contents->autoFillBackground());
    ExpectRole(contents->palette(), QPalette::Base, clear, frost);
    ExpectRole(contents->palette(), QPalette::Window, frost, frost);

    EXPECT_FALSE(Find<QWidget>(target, "btnPrimary")->autoFillBackground());
    EXPECT_EQ(Find<QWidget>(target, "btnPrimary")->minimumSize(), QSize(71, 20));
    EXPECT_EQ(Find<QWidget>(target, "btnSecondary")->minimumSize(), QSize(210, 65));
}

TEST_F(WptDataPageLayoutsTest, TheCoordinatesShowReadOnlyAndAskToBeEdited)
{
    QWidget* target = Build("WptLocationScreen");
    ASSERT_NE(target, nullptr);
    for (const char* name : {"PrimaryCoordEW", "SecondaryCoordEW"}) {
        SCOPED_TRACE(name);
        auto* entry = Find<cvnCoordEntryWidget>(target, name);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->readOnly());
        EXPECT_TRUE(entry->modifiable());
        EXPECT_EQ(entry->font().pointSize(), 13);
        EXPECT_FALSE(entry->font().resolveMask() & QFont::WeightResolved);
        EXPECT_EQ(entry->maximumSize(), QSize(kUnbounded, 70));
    }
    auto* elevation = Find<CvnTextBox>(target, "labelElevation");
    ASSERT_NE(elevation, nullptr);
    EXPECT_EQ(elevation->indent(), 5);
    EXPECT_TRUE(elevation->isClickable());
    EXPECT_TRUE(elevation->ellipsis());
    EXPECT_EQ(elevation->minFontPixelSize(), 13);
    auto* location = Find<CvnTextBox>(target, "labelLocation");
    EXPECT_TRUE(location->ellipsis());
    EXPECT_EQ(location->minFontPixelSize(), 11);
    EXPECT_EQ(location->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(location->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    for (const char* wrapped : {"PrimaryCoord", "PrimaryDatum", "SecondaryCoord", "SecondaryDatum"})
        EXPECT_TRUE(Find<CvnTextBox>(target, wrapped)->wordWrap()) << wrapped;
    EXPECT_FALSE(Find<CvnTextBox>(target, "PrimaryCoordLabel")->wordWrap());
}

TEST_F(WptDataPageLayoutsTest, TheRaiseOrdersPutTheKeysOverTheBarAndTheCoverOverThePair)
{
    const struct {
        const char* base;
        const char* title;
        std::vector<std::string> proxy;
    } cases[] = {
        {"WptLocationScreen", "backing",
            {"backing", "statusBar", "scrollArea", "btnNext", "btnTitle", "previewIcon", "goIcon"}},
        {"WptDescriptionScreen", "backing_2",
            {"backing_2", "statusBar", "btnTitle", "backing", "previewIcon", "goIcon"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        QWidget* target = Build(c.base);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(ChildNames(ProxyOf(target, c.base)), c.proxy);
        EXPECT_EQ(ChildNames(Find<QWidget>(target, c.title)),
            (std::vector<std::string>{"iconButton", "nameButton", "btnCover"}));
        EXPECT_EQ(HitAt(target, QPoint(20, 310), "previewIcon"), "previewIcon");
        EXPECT_EQ(HitAt(target, QPoint(220, 310), "goIcon"), "goIcon");
    }
    QWidget* location = Build("WptLocationScreen");
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(HitAt(location, QPoint(170, 300), "btnNext"), "btnNext");
    EXPECT_EQ(Find<QWidget>(location, "statusBar")->geometry().bottom(), 326);
}

// The target stops filling its background; the description area starts empty and is emptied
// again by each change of language.
TEST_F(WptDataPageLayoutsTest, TheDescriptionPageClearsItsAreaAndTheTargetBackground)
{
    m_targets.push_back(std::make_unique<QWidget>(&Screen()));
    QWidget* target = m_targets.back().get();
    target->setAutoFillBackground(true);
    Factory("WptDescriptionScreen")->Create(0, target);
    EXPECT_FALSE(target->autoFillBackground());

    auto* area = Find<CvnTextArea>(target, "description");
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->autoFillBackground());
    EXPECT_EQ(area->fontPixelSize(), 17);
    EXPECT_FALSE(area->font().bold());
    EXPECT_EQ(area->font().weight(), QFont::Normal);
    EXPECT_TRUE(area->toPlainText().isEmpty());
    area->setPlainText(QStringLiteral("A note the screen wrote"));
    Retranslate("WptDescriptionScreen", target);
    EXPECT_TRUE(area->toPlainText().isEmpty());
    EXPECT_EQ(area->document()->blockCount(), 1);

    auto* title = Find<QHBoxLayout>(target, "horizontalLayout");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->spacing(), 6);
    EXPECT_EQ(title->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(Items(title), (std::vector<std::string>{"iconPaneLocation_3", "dateTimeLabel_2", "labelDescription"}));
    auto* description = Find<CvnTextBox>(target, "labelDescription");
    EXPECT_TRUE(description->ellipsis());
    EXPECT_EQ(description->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

// Each change of language sets the labels and empties the values the screen filled; the names
// set by the build stay "WP name". In the source language the labels keep their blanks.
TEST_F(WptDataPageLayoutsTest, RetranslationSetsTheLabelsAndEmptiesTheFilledValues)
{
    InstallTestLanguage();
    const QString date = QStringLiteral("01.01.2010 00:00");
    ExpectTextsThroughRetranslation({"WptLocationScreen",
        {{"PrimaryCoord", ""}, {"PrimaryCoordLabel", "Primaer: "}, {"PrimaryDatumLabel", "Bezug: "},
            {"PrimaryDatum", ""}, {"SecondaryCoordLabel", "Sekundaer: "}, {"SecondaryCoord", ""},
            {"SecondaryDatumLabel", "Bezug:"}, {"SecondaryDatum", ""}, {"dateTimeLabel_5", "Hoehe:"},
            {"labelElevation", "0,0"}, {"btnNextLabel", "Weiter>"}, {"dateTimeLabel_3", "Standort"},
            {"labelLocation", ""}, {"labelDateTime", date}, {"labelDateTimeCover", date},
            {"labelChildWptID", "Kind-ID"}}});
    ExpectTextsThroughRetranslation({"WptDescriptionScreen",
        {{"dateTimeLabel_2", "Beschreibung"}, {"labelDateTimeCover", date}, {"labelChildWptID", "Kind-ID"},
            {"labelDateTime", date}},
        {"labelDescription"}});

    for (const char* base : {"WptLocationScreen", "WptDescriptionScreen"}) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        for (const char* name : {"labelName", "labelNameCover"})
            EXPECT_EQ(Find<CvnTextBox>(target, name)->content(), QStringLiteral("WP name")) << name;
    }

    QCoreApplication::removeTranslator(m_translator.get());
    QWidget* location = Build("WptLocationScreen");
    ASSERT_NE(location, nullptr);
    const auto contents = ContentsOf(location->findChildren<CvnTextBox*>());
    EXPECT_EQ(contents.at("PrimaryCoordLabel"), QStringLiteral("Primary: "));
    EXPECT_EQ(contents.at("PrimaryDatumLabel"), QStringLiteral("Datum: "));
    EXPECT_EQ(contents.at("SecondaryCoordLabel"), QStringLiteral("Secondary: "));
    EXPECT_EQ(contents.at("SecondaryDatumLabel"), QStringLiteral("Datum:"));
    EXPECT_EQ(contents.at("labelElevation"), QStringLiteral("0.0"));
    EXPECT_EQ(contents.at("labelChildWptID"), QStringLiteral("ChildWptID"));
    EXPECT_EQ(contents.at("labelDateTime"), QStringLiteral("01/01/2010 00:00:00"));
}

}  // namespace
