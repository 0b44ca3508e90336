// The geocache sort, show, status and options screens, built through the loaded layouts library
// over stand-in pictures: every tree, the target enabled before it takes its size, the stacking
// over the bottom bar, the status pictures, the empty routing combo boxes and their labels with
// and without keypad navigation, the file-path sample, and the texts over a language change.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"
#include "CorvanaControls.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPixmap>
#include <QSpacerItem>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cvnLayoutTesting;

class GeocacheOptionsLayoutsTest : public cvnLayoutTesting::LayoutLibraryTest {};

// ---- The trees, independent of the layouts' own tables.

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kRadio = "CvnPushRadioButton";
constexpr const char* kWidget = "QWidget";
constexpr const char* kIndicator = "CvnStatusIndicator";
constexpr int kUnbounded = 16777215;

constexpr Qt::Alignment kCentred = Qt::AlignCenter;

const char* const kToggle = ":/Buttons/b_ToggleButton.mif";
const char* const kTogglePressed = ":/Buttons/b_ToggleButton_h.mif";
const char* const kToggleFocused = ":/Buttons/b_ToggleButtons_f.mif";

Pictures Image(const char* path) { return {{"image", path}}; }
Pictures Toggle() { return {{"normal", kToggle}, {"pressed", kTogglePressed}, {"focused", kToggleFocused}}; }
Pictures Radio()
{
    return {{"checkedImg", ":/Icons/i_RadioButton_sel.mif"}, {"uncheckedImg", ":/Icons/i_RadioButton.mif"},
        {"normal", kToggle}, {"pressed", kTogglePressed}, {"focused", kToggleFocused}};
}
Pictures Panel()
{
    return {{"normal", ":/Buttons/b_Panel_02.mif"}, {"pressed", ":/Buttons/b_Panel_02_h.mif"},
        {"focused", ":/Buttons/b_Panel_02_f.mif"}};
}

std::vector<Object> TitleArea(const std::string& base)
{
    return {
        {"icon", kIcon, Proxy(base), QRect(0, 20, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")},
        {"labelName", kText, "icon", QRect(0, 0, 240, 33), {}, Face::Bold, 16, Tint::White, kCentred},
    };
}

Object StatusBar(const std::string& base)
{
    return {"statusBar", kIcon, Proxy(base), QRect(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")};
}
Object BackButton()
{
    return {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43),
        {{"normal", ":/Buttons/b_Back.mif"}, {"pressed", ":/Buttons/b_Back_h.mif"}}};
}

// The header placeholder and the bar with its four buttons, as the status and options screens make them.
std::vector<Object> Frame(const std::string& base)
{
    return {
        {"GeocacheHeaderWidget", "CvnWidget", Proxy(base), QRect(0, 20, 240, 46)},
        StatusBar(base),
        {"btnContextMenu", kButton, "statusBar", QRect(180, 7, 60, 43),
            {{"normal", ":/Icons/i_ToolBar_Menu.mif"}, {"pressed", ":/Icons/i_ToolBar_Menu_h.mif"}}, Face::Plain},
        BackButton(),
        {"btnMap", kButton, "statusBar", QRect(60, 7, 60, 43),
            {{"normal", ":/Icons/i_ToolBar_PreviewRouteOnMap.mif"},
                {"pressed", ":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif"}}},
        {"btnGo", kButton, "statusBar", QRect(120, 7, 60, 43),
            {{"normal", ":/Icons/i_ToolBar_Go.mif"}, {"pressed", ":/Icons/i_ToolBar_Go_h.mif"}}},
    };
}

Object RadioLabel(const char* name, const char* button)
{
    return {name, kText, button, QRect(45, 2, 175, 40), {}, Face::Bold, 14, Tint::Black};
}

Object StatusIcon(const char* name, const char* button, int x, const char* picture)
{
    return {name, kText, button, QRect(x, 7, 32, 32), {{"pixmap", picture}}, Face::Any, 12};
}

Object StatusLabel(const char* name, const char* button, QRect at)
{
    return {name, kText, button, at, {}, Face::Bold, 16, Tint::Black};
}

Pictures Combo()
{
    return {{"normal", kToggle}, {"focused", kToggleFocused}, {"pressed", kTogglePressed},
        {"arrowNormal", ":/Buttons/b_KB_AdjustDown_off.mif"}, {"arrowPressed", ":/Buttons/b_KB_AdjustDown_on.mif"},
        {"itemNormal", ":/Buttons/b_DropDown_Item.mif"}, {"itemFocused", ":/Buttons/b_DropDown_Item_f.mif"},
        {"itemPressed", ":/Buttons/b_DropDown_Item_h.mif"}};
}

std::vector<Tree> Trees()
{
    std::vector<Tree> trees;

    const std::string sort = "GeocacheFilterSortBy";
    std::vector<Object> choices{StatusBar(sort), BackButton()};
    const struct {
        const char* button;
        const char* label;
        int y;
    } sorts[] = {{"btnIDSort", "Reserved", 54}, {"btnNearestSort", "dateTimeLabel_4", 98},
        {"btnDateSort", "dateTimeLabel_5", 142}, {"btnTypeSort", "dateTimeLabel_6", 186},
        {"btnNameSort", "dateTimeLabel_7", 230}, {"btnFavoritesSort", "txtFavorites", 274}};
    for (const auto& s : sorts) {
        choices.push_back({s.button, kRadio, Proxy(sort), QRect(5, s.y, 230, 44), Radio()});
        choices.push_back(RadioLabel(s.label, s.button));
    }
    for (const Object& object : TitleArea(sort))
        choices.push_back(object);
    trees.push_back({sort, QSize(240, 320), choices});

    const std::string show = "GeocacheFilterShowScreen";
    std::vector<Object> shows{
        {"verticalLayoutWidget", kWidget, Proxy(show), QRect(0, 60, 241, 101)},
        {"verticalLayout", "QVBoxLayout", "verticalLayoutWidget"},
        {"btnShowAll", kRadio, "verticalLayoutWidget", QRect(), Radio()},
        RadioLabel("Reserved", "btnShowAll"),
        {"btnShowFavorites", kRadio, "verticalLayoutWidget", QRect(), Radio()},
        RadioLabel("dateTimeLabel_4", "btnShowFavorites"),
    };
    for (const Object& object : TitleArea(show))
        shows.push_back(object);
    shows.push_back(StatusBar(show));
    shows.push_back(BackButton());
    trees.push_back({show, QSize(240, 320), shows});

    const std::string status = "GeocacheStatusScreen";
    std::vector<Object> states = Frame(status);
    states.insert(states.end(), {
        {"subTitle", kButton, Proxy(status), QRect(5, 67, 230, 44), Panel()},
        {"layoutWidget_3", kWidget, "subTitle", QRect(11, 4, 204, 34)},
        {"horizontalLayout_2", "QHBoxLayout", "layoutWidget_3"},
        {"statGeocacheStatus", kIndicator, "layoutWidget_3", QRect(), {}, Face::Any, 0, Tint::Any, {},
            {":/Icons/i_MenuIcon_NotFound.mif", ":/Icons/i_MenuIcon_Found.mif",
                ":/Icons/i_MenuIcon_NeedsMaintenance.mif", ":/Icons/i_PaneBtn_NotAttempted.mif"}},
        {"txtStatus", kText, "layoutWidget_3", QRect(), {}, Face::Bold, 15, Tint::Black},
        {"backing", "CvnBacking", Proxy(status), QRect(5, 113, 230, 181)},
        {"layoutWidget", kWidget, "backing", QRect(0, -2, 232, 187)},
        {"verticalLayout", "QVBoxLayout", "layoutWidget"},
        {"buttonFound", kRadio, "layoutWidget", QRect(), Radio()},
        StatusIcon("iconStatus_22", "buttonFound", 37, ":/Icons/i_MenuIcon_Found.mif"),
        StatusLabel("txtStatus_22", "buttonFound", QRect(70, 10, 150, 24)),
        {"buttonNotFound", kRadio, "layoutWidget", QRect(), Radio()},
        StatusLabel("txtStatus_23", "buttonNotFound", QRect(70, 10, 150, 24)),
        StatusIcon("iconStatus_23", "buttonNotFound", 37, ":/Icons/i_MenuIcon_NotFound.mif"),
        {"buttonNeedsMaintenance", kRadio, "layoutWidget", QRect(), Radio()},
        StatusLabel("txtStatus_21", "buttonNeedsMaintenance", QRect(70, 5, 150, 34)),
        StatusIcon("iconStatus_21", "buttonNeedsMaintenance", 37, ":/Icons/i_MenuIcon_NeedsMaintenance.mif"),
        {"buttonEnterNote", kButton, "layoutWidget", QRect(), Toggle()},
        StatusLabel("txtEnterFieldNote", "buttonEnterNote", QRect(44, 10, 175, 24)),
        StatusIcon("iconStatus", "buttonEnterNote", 10, ":/Icons/i_MenuIcon_PostaFieldNote.mif"),
        {"previewIcon", kIcon, Proxy(status), QRect(0, 294, 52, 26),
            Image(":/Buttons/b_Indicator_PreviewRouteOnMap.mif")},
        {"goIcon", kIcon, Proxy(status), QRect(188, 294, 52, 26), Image(":/Buttons/b_Indicator_Go.mif")},
    });
    trees.push_back({status, QSize(240, 320), states});

    const std::string options = "GeocacheOptionsScreen";
    std::vector<Object> routing{
        {"layoutWidget", kWidget, Proxy(options), QRect(0, 110, 232, 134)},
        {"verticalLayout", "QVBoxLayout", "layoutWidget"},
        {"cmbRouteType", "CvnComboBox", "layoutWidget", QRect(), Combo(), Face::Any, 14},
        {"cmbRouteMethod", "CvnComboBox", "layoutWidget", QRect(), Combo(), Face::Any, 14},
        {"btnRouteOptions", kButton, "layoutWidget", QRect(), Toggle()},
        {"label_3", kText, "btnRouteOptions", QRect(9, 12, 211, 21), {}, Face::Bold, 14, Tint::Any, kCentred},
        {"btnDelete", kButton, Proxy(options), QRect(2, 282, 226, 38),
            {{"normal", ":/Buttons/b_Geocache_Details_PageClosed.mif"},
                {"pressed", ":/Buttons/b_Geocache_Details_PageClosed_h.mif"},
                {"focused", ":/Buttons/b_Geocache_Details_PageClosed_f.mif"}}},
        {"labelPictures", kText, "btnDelete", QRect(12, 8, 201, 21), {}, Face::Bold, 14, Tint::Black, kCentred},
    };
    for (const Object& object : Frame(options))
        routing.push_back(object);
    routing.insert(routing.end(), {
        {"subTitle", kButton, Proxy(options), QRect(5, 62, 221, 44), Panel()},
        {"horizontalLayoutWidget_3", kWidget, "subTitle", QRect(9, 1, 208, 40)},
        {"horizontalLayout_4", "QHBoxLayout", "horizontalLayoutWidget_3"},
        {"iconPaneLocation_2", kIcon, "horizontalLayoutWidget_3", QRect(), Image(":/Icons/i_PaneBtn_Options.mif")},
        {"dateTimeLabel_5", kText, "horizontalLayoutWidget_3", QRect(), {}, Face::Bold, 14, Tint::Black},
        {"statRoutingMethod", kIndicator, "horizontalLayoutWidget_3", QRect(), {}, Face::Any, 0, Tint::Any, {},
            {":/Icons/i_Vehicle.mif", ":/Icons/i_PaneBtn_Pedestrian.mif"}},
        {"backing", "CvnBacking", Proxy(options), QRect(7, 242, 221, 36)},
        {"txtPath", "CvnTextArea", "backing", QRect(4, 2, 209, 38), {}, Face::Any, 14},
    });
    trees.push_back({options, QSize(240, 320), routing});
    return trees;
}

std::vector<std::string> Items(QLayout* layout)
{
    std::vector<std::string> items;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        items.push_back(item->widget() ? item->widget()->objectName().toStdString() : "(spacer)");
    }
    return items;
}

TEST_F(GeocacheOptionsLayoutsTest, EachLayoutBuildsItsTreeAndANamedTargetKeepsItsName)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log(true);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.All();
        EXPECT_EQ(target->objectName().toStdString(), tree.base + "240x320");
        ExpectTree(target, tree);

        ExpectNamedTarget(Build(tree.base, QStringLiteral("Screen")), QStringLiteral("Screen"), tree.base, tree.size);
    }
}

// Records whether the target was enabled when it took each new size.
class ResizeWatch : public QObject {
public:
    std::vector<bool> enabledAtResize;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            enabledAtResize.push_back(static_cast<QWidget*>(watched)->isEnabled());
        return false;
    }
};

// The sort and show layouts enable a disabled target before resizing it; the others leave it.
TEST_F(GeocacheOptionsLayoutsTest, TheSortAndShowLayoutsEnableTheTargetBeforeItsResize)
{
    const struct {
        const char* base;
        bool enables;
    } cases[] = {{"GeocacheFilterSortBy", true}, {"GeocacheFilterShowScreen", true},
        {"GeocacheStatusScreen", false}, {"GeocacheOptionsScreen", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        m_targets.push_back(std::make_unique<QWidget>(&Screen()));
        QWidget* target = m_targets.back().get();
        target->resize(10, 10);
        target->show();
        Settle();
        target->setEnabled(false);
        ResizeWatch watch;
        target->installEventFilter(&watch);
        Factory(c.base)->Create(0, target);
        target->removeEventFilter(&watch);
        EXPECT_EQ(target->isEnabled(), c.enables);
        ASSERT_FALSE(watch.enabledAtResize.empty());
        EXPECT_EQ(watch.enabledAtResize.front(), c.enables);
    }
}

// The sixth sort choice spans the bar's band above the bar; the screens hide the bar under keypad
// navigation. The status screen's key indicators lie over the bar's corners.
TEST_F(GeocacheOptionsLayoutsTest, LaterSiblingsLieOverTheBottomBar)
{
    QWidget* sort = Build("GeocacheFilterSortBy");
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(HitAt(sort, QPoint(120, 300), "btnFavoritesSort"), "btnFavoritesSort");
    EXPECT_EQ(HitAt(sort, QPoint(30, 300), "btnFavoritesSort"), "btnFavoritesSort");
    EXPECT_EQ(HitAt(sort, QPoint(30, 319), "btnBack"), "btnBack");
    EXPECT_EQ(HitAt(sort, QPoint(120, 60), "btnIDSort"), "btnIDSort");
    for (const char* choice : {"btnIDSort", "btnNearestSort", "btnDateSort", "btnTypeSort", "btnNameSort",
             "btnFavoritesSort"}) {
        EXPECT_EQ(Find<QWidget>(sort, choice)->property("markPosition").toPoint(), QPoint(10, 8)) << choice;
    }

    QWidget* status = Build("GeocacheStatusScreen");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(HitAt(status, QPoint(20, 310), "previewIcon"), "previewIcon");
    EXPECT_EQ(HitAt(status, QPoint(220, 310), "goIcon"), "goIcon");
    EXPECT_EQ(HitAt(status, QPoint(90, 300), "btnMap"), "btnMap");
}

// Status s shows the s-th picture; beyond the last, the last.
TEST_F(GeocacheOptionsLayoutsTest, StatusIndicatorsShowTheirPictureByStatus)
{
    struct Case {
        const char* layout;
        const char* indicator;
        int status;
        const char* shown;
    };
    const Case cases[] = {
        {"GeocacheStatusScreen", "statGeocacheStatus", 1, ":/Icons/i_MenuIcon_NotFound.mif"},
        {"GeocacheStatusScreen", "statGeocacheStatus", 2, ":/Icons/i_MenuIcon_Found.mif"},
        {"GeocacheStatusScreen", "statGeocacheStatus", 4, ":/Icons/i_PaneBtn_NotAttempted.mif"},
        {"GeocacheOptionsScreen", "statRoutingMethod", 1, ":/Icons/i_Vehicle.mif"},
        {"GeocacheOptionsScreen", "statRoutingMethod", 2, ":/Icons/i_PaneBtn_Pedestrian.mif"},
        {"GeocacheOptionsScreen", "statRoutingMethod", 3, ":/Icons/i_PaneBtn_Pedestrian.mif"},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.indicator) + " " + std::to_string(c.status));
        QWidget*& target = built[c.layout];
        if (!target)
            target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        auto* indicator = Find<CvnStatusIndicator>(target, c.indicator);
        ASSERT_NE(indicator, nullptr);
        indicator->setStatus(c.status);
        EXPECT_TRUE(Shows(indicator->getImage(), c.shown));
    }
}

// The status choices in their column; the icon boxes show pictures beside an empty text.
TEST_F(GeocacheOptionsLayoutsTest, TheStatusScreenStacksItsChoicesWithTheirIcons)
{
    QWidget* target = Build("GeocacheStatusScreen");
    ASSERT_NE(target, nullptr);
    auto* column = Find<QVBoxLayout>(target, "verticalLayout");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->spacing(), 1);
    EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(Items(column),
        (std::vector<std::string>{"buttonFound", "buttonNotFound", "buttonNeedsMaintenance", "buttonEnterNote"}));
    auto* title = Find<QHBoxLayout>(target, "horizontalLayout_2");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->spacing(), 9);
    EXPECT_EQ(Items(title), (std::vector<std::string>{"statGeocacheStatus", "txtStatus"}));
    EXPECT_TRUE(Find<CvnPushButton>(target, "subTitle")->eventPropagation());

    for (const char* icon : {"iconStatus_22", "iconStatus_23", "iconStatus_21", "iconStatus"}) {
        auto* box = Find<CvnTextBox>(target, icon);
        ASSERT_NE(box, nullptr) << icon;
        EXPECT_EQ(box->maximumSize(), QSize(37, kUnbounded)) << icon;
        EXPECT_EQ(box->content(), QString()) << icon;
        EXPECT_FALSE(box->pixmap().isNull()) << icon;
    }
    EXPECT_EQ(Find<QWidget>(target, "buttonNotFound")->maximumSize(), QSize(230, 44));
    for (const char* wrapped : {"txtStatus", "txtStatus_21"})
        EXPECT_TRUE(Find<CvnTextBox>(target, wrapped)->wordWrap()) << wrapped;
    for (const char* single : {"txtStatus_22", "txtStatus_23", "txtEnterFieldNote"})
        EXPECT_FALSE(Find<CvnTextBox>(target, single)->wordWrap()) << single;
}

// Both routing boxes are empty until the screen fills them. Their label follows the text margin,
// and reaches the arrow only under keypad navigation.
TEST_F(GeocacheOptionsLayoutsTest, TheRoutingComboBoxesAreEmptyAndPlaceTheirLabelByNavigation)
{
    for (bool keypad : {false, true}) {
        SCOPED_TRACE(keypad ? "keypad" : "touch");
        CorvanaControls::SetKeypadNavigation(keypad);
        QWidget* target = Build("GeocacheOptionsScreen");
        ASSERT_NE(target, nullptr);
        for (const char* name : {"cmbRouteType", "cmbRouteMethod"}) {
            SCOPED_TRACE(name);
            auto* combo = Find<CvnComboBox>(target, name);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->count(), 0);
            EXPECT_EQ(combo->currentIndex(), -1);
            EXPECT_EQ(combo->label()->content(), QString());
            EXPECT_TRUE(combo->font().bold());
            EXPECT_EQ(combo->font().weight(), QFont::Bold);
            EXPECT_EQ(combo->fontPixelSize(), 14);
            EXPECT_EQ(combo->textMargin(), 20);
            EXPECT_EQ(combo->arrowOrigin(), QPoint(195, 15));
            EXPECT_EQ(combo->popupOffset(), 8);

            const QSize face = QPixmap(QString::fromLatin1(kToggle)).size();
            const int arrow = QPixmap(QStringLiteral(":/Buttons/b_KB_AdjustDown_off.mif")).width();
            EXPECT_EQ(combo->size(), face);
            EXPECT_EQ(combo->label()->pos(), QPoint(20, 0));
            EXPECT_EQ(combo->label()->size(), QSize(keypad ? 195 - 20 + 10 : face.width() - (arrow + 20), face.height()));
        }
        EXPECT_EQ(Find<CvnComboBox>(target, "cmbRouteType")->sizeAdjustPolicy(),
            QComboBox::AdjustToMinimumContentsLengthWithIcon);
        EXPECT_EQ(Find<CvnComboBox>(target, "cmbRouteMethod")->sizeAdjustPolicy(), CvnComboBox().sizeAdjustPolicy());
    }
}

TEST_F(GeocacheOptionsLayoutsTest, TheOptionsScreenKeepsItsBoxesAndTheFilePathSample)
{
    QWidget* target = Build("GeocacheOptionsScreen");
    ASSERT_NE(target, nullptr);
    auto* column = Find<QVBoxLayout>(target, "verticalLayout");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->spacing(), 0);
    EXPECT_EQ(column->sizeConstraint(), QLayout::SetMinimumSize);
    EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(Items(column), (std::vector<std::string>{"cmbRouteType", "cmbRouteMethod", "btnRouteOptions", "(spacer)"}));
    QSpacerItem* below = column->itemAt(3)->spacerItem();
    EXPECT_EQ(below->sizeHint(), QSize(20, 40));
    EXPECT_EQ(below->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    auto* title = Find<QHBoxLayout>(target, "horizontalLayout_4");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->spacing(), 6);
    EXPECT_EQ(title->sizeConstraint(), QLayout::SetDefaultConstraint);
    EXPECT_EQ(title->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(Items(title),
        (std::vector<std::string>{"iconPaneLocation_2", "dateTimeLabel_5", "(spacer)", "statRoutingMethod"}));
    QSpacerItem* between = title->itemAt(2)->spacerItem();
    EXPECT_EQ(between->sizeHint(), QSize(40, 20));
    EXPECT_EQ(between->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    const QSizePolicy label = Find<QWidget>(target, "dateTimeLabel_5")->sizePolicy();
    EXPECT_EQ(label.horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(label.verticalPolicy(), QSizePolicy::Fixed);
    const QSizePolicy routing = Find<QWidget>(target, "statRoutingMethod")->sizePolicy();
    EXPECT_EQ(routing.horizontalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(routing.verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_TRUE(Find<CvnPushButton>(target, "subTitle")->eventPropagation());

    const QFont options = Find<CvnTextBox>(target, "label_3")->font();
    EXPECT_TRUE(options.kerning());
    EXPECT_TRUE(options.resolveMask() & QFont::KerningResolved);

    auto* path = Find<CvnTextArea>(target, "txtPath");
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->toPlainText().isEmpty());
    EXPECT_TRUE(path->toHtml().contains(QStringLiteral("Arial")));
    EXPECT_EQ(path->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_EQ(path->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(path->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// The texts in the test language; the samples are set while building and stay.
TEST_F(GeocacheOptionsLayoutsTest, RetranslationSetsOnlyTheTextsAndKeepsTheSamples)
{
    InstallTestLanguage();
    struct Expected {
        std::map<std::string, QString> texts;    // box contents the retranslation sets
        std::map<std::string, QString> samples;  // as built, untranslated
    };
    const std::map<std::string, Expected> expected = {
        {"GeocacheFilterSortBy",
            {{{"Reserved", "Geocache-Kennung"}, {"dateTimeLabel_4", "Naechste"}, {"dateTimeLabel_5", "Erstellt am"},
                 {"dateTimeLabel_6", "Art"}, {"dateTimeLabel_7", "Bezeichnung"}, {"txtFavorites", "Favoriten"},
                 {"labelName", "Sortieren"}},
                {}}},
        {"GeocacheFilterShowScreen",
            {{{"Reserved", "Alle zeigen"}, {"dateTimeLabel_4", "Nur Favoriten"}, {"labelName", "Anzeigen"}}, {}}},
        {"GeocacheStatusScreen",
            {{{"txtStatus_22", "Gefunden"}, {"txtStatus_23", "Nicht gefunden"}, {"txtStatus_21", "Braucht Wartung"},
                 {"txtEnterFieldNote", "Feldnotiz eingeben"}, {"iconStatus_22", ""}, {"iconStatus_23", ""},
                 {"iconStatus_21", ""}, {"iconStatus", ""}},
                {{"txtStatus", "Not found"}}}},
        {"GeocacheOptionsScreen",
            {{{"label_3", "Optionen"}, {"labelPictures", "Loeschen"}, {"dateTimeLabel_5", "Optionen"}}, {}}},
    };
    for (const auto& [base, e] : expected) {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        // The layout's own boxes: a combo box's label is the box's.
        std::vector<CvnTextBox*> boxes;
        for (CvnTextBox* box : target->findChildren<CvnTextBox*>()) {
            if (!box->objectName().isEmpty())
                boxes.push_back(box);
        }
        ASSERT_EQ(boxes.size(), e.texts.size() + e.samples.size());
        for (CvnTextBox* box : boxes) {
            const std::string name = box->objectName().toStdString();
            if (e.texts.count(name)) {
                EXPECT_EQ(box->content(), e.texts.at(name)) << name;
            } else {
                ASSERT_TRUE(e.samples.count(name)) << name;
                EXPECT_EQ(box->content(), e.samples.at(name)) << name;
            }
        }
        auto* path = Find<CvnTextArea>(target, "txtPath");
        const QString sample = path ? path->toHtml() : QString();

        // The screen fills every box, then the language changes: once, and once more.
        for (CvnTextBox* box : boxes)
            box->setContent(QStringLiteral("screen value"));
        const auto once = RetranslateTwice(base, target, [&] { return ContentsOf(boxes); });
        for (const auto& [name, shown] : once)
            EXPECT_EQ(shown, e.texts.count(name) ? e.texts.at(name) : QStringLiteral("screen value")) << name;
        if (path) {
            EXPECT_EQ(path->toHtml(), sample);
        }
    }
}

}  // namespace
