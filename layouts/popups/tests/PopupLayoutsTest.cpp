// The map bubbles, the turn list row and the quick-information bars, built through the loaded
// layouts library over stand-in pictures: every tree by name, class, parent and place, the
// stacking, the settings the screens rely on, the pictures, the texts, the row's behaviour, and
// a screenshot of each for review.
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutWarnings.h"
#include "CvnIcon.h"
#include "CvnListButton.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QPointer>
#include <QResource>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using cvnLayoutTesting::Object;
using cvnLayoutTesting::Proxy;
using cvnLayoutTesting::Shows;

const char16_t* LibraryPath()
{
    static const std::u16string path = QString::fromUtf8(LAYOUT_KESTRA).toStdU16String();
    return path.c_str();
}

// The stand-in pictures of every row table, one resource file, registered while it lives.
class Pictures {
public:
    Pictures()
    {
        QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
        m_registered = QResource::registerResource(QStringLiteral(PICTURES));
    }
    ~Pictures() { QResource::unregisterResource(QStringLiteral(PICTURES)); }
    bool Registered() const { return m_registered; }

private:
    bool m_registered = false;
};

class PopupLayoutsTest : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_pictures = std::make_unique<Pictures>();
        ASSERT_TRUE(m_pictures->Registered());
        ASSERT_EQ(m_registry.LoadLibrary(LibraryPath()), 1);
    }

    void TearDown() override
    {
        // The proxies' code is the library's: the trees go before it.
        m_targets.clear();
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
        m_registry.UnloadLibrary(LibraryPath());
        m_pictures.reset();
        ScreenTest::TearDown();
    }

    void InstallTestLanguage()
    {
        m_translator = std::make_unique<QTranslator>();
        ASSERT_TRUE(m_translator->load(QStringLiteral(LAYOUT_TEST_QM)));
        QCoreApplication::installTranslator(m_translator.get());
    }

    cvnILayoutFactory* Factory(const std::string& base)
    {
        return m_registry.FindLayout((base + "240x320").c_str());
    }

    // A new unnamed target on the screen with the layout built into it, shown.
    QWidget* Build(const std::string& base)
    {
        cvnILayoutFactory* factory = Factory(base);
        if (!factory) {
            ADD_FAILURE() << "no layout " << base;
            return nullptr;
        }
        m_targets.push_back(std::make_unique<QWidget>(&Screen()));
        QWidget* target = m_targets.back().get();
        factory->Create(0, target);
        target->show();
        Settle();
        return target;
    }

    template <typename T>
    static T* Find(QWidget* target, const char* name)
    {
        return target->findChild<T*>(QString::fromLatin1(name));
    }

    static cvnCLayoutProxy* ProxyOf(QWidget* target, const std::string& base)
    {
        return dynamic_cast<cvnCLayoutProxy*>(
            target->findChild<QWidget*>(QString::fromStdString(base + "240x320_proxy")));
    }

    std::unique_ptr<Pictures> m_pictures;
    cvnCLayoutRegistry m_registry;
    std::unique_ptr<QTranslator> m_translator;
    std::vector<std::unique_ptr<QWidget>> m_targets;
};

// ---- The trees, independent of the layouts' own tables.

constexpr const char* kIcon = "CvnIcon";
constexpr const char* kText = "CvnTextBox";
constexpr const char* kButton = "CvnPushButton";
constexpr const char* kIndicator = "CvnStatusIndicator";
constexpr const char* kWidget = "QWidget";
constexpr const char* kHBox = "QHBoxLayout";

// Placed by hand, in no layout.
Object At(const char* name, const char* className, const std::string& parent, int x, int y, int w, int h)
{
    return {.name = name, .className = className, .parent = parent, .geometry = QRect(x, y, w, h), .slot = -1};
}
// Placed by its parent's layout, at the slot.
Object Laid(const char* name, const char* className, const std::string& parent, int slot)
{
    return {.name = name, .className = className, .parent = parent, .slot = slot};
}
// A layout on its widget.
Object On(const char* name, const char* className, const std::string& parent)
{
    return {.name = name, .className = className, .parent = parent};
}

struct Tree {
    std::string base;
    QSize size;
    std::optional<QPoint> offset;
    std::optional<QSize> iconSize;
    std::vector<Object> objects;  // in creation order
    std::vector<std::string> absent;

    // Names, classes, parents, places and slots; the bubbles' looks are the other tests'.
    void Expect(QWidget* target) const
    {
        using cvnLayoutTesting::Unchecked;
        // Each name is one object of the whole target, as the screens look them up.
        cvnLayoutTesting::ExpectTree(target, {base, size, objects},
            {.unchecked = Unchecked::Alignment | Unchecked::PixelSize | Unchecked::IconPicture, .wholeTarget = true});
    }
};

std::vector<Object> WaypointLikeBubble(const std::string& base, int rowHeight)
{
    const std::string ctrl = base + "Ctrl";
    return {
        At(ctrl.c_str(), kIcon, Proxy(base), 0, 0, 222, 75),
        At("btnGo", kButton, ctrl, 170, 0, 47, 56),
        At("txtName", kText, ctrl, 43, 10, 110, 16),
        At("iconObj", kIcon, ctrl, 3, 10, 38, 38),
        At("btnDetails", kButton, ctrl, 0, 0, 171, 51),
        At("layoutWidget", kWidget, ctrl, 43, 34, 133, rowHeight),
        On("horizontalLayout", kHBox, "layoutWidget"),
        Laid("txtDistance", kText, "layoutWidget", 0),
        Laid("txtElevation", kText, "layoutWidget", 1),
        Laid("txtBearing", kText, "layoutWidget", 2),
        At("layoutWidget_2", kWidget, ctrl, 43, 34, 131, rowHeight),
        On("horizontalLayout_2", kHBox, "layoutWidget_2"),
        Laid("txtLatitude", kText, "layoutWidget_2", 0),
        Laid("txtLongitude", kText, "layoutWidget_2", 1),
        At("statDirection", kIndicator, ctrl, 150, 10, 25, 22),
    };
}

// The coordinate row of a bar: its widget, its layout and the boxes in row order.
void BarRow(std::vector<Object>& objects, const std::string& parent, QRect place,
    std::initializer_list<const char*> boxes)
{
    objects.push_back(At("layoutWidget", kWidget, parent, place.x(), place.y(), place.width(), place.height()));
    objects.push_back(On("horizontalLayout", kHBox, "layoutWidget"));
    int slot = 0;
    for (const char* box : boxes)
        objects.push_back(Laid(box, kText, "layoutWidget", slot++));
}

std::vector<Tree> Trees()
{
    const QPoint bubbleOffset(114, 67);
    const QSize icon(38, 38);
    const QPoint barOffset(0, 20);
    std::vector<Tree> trees;

    trees.push_back({"WaypointPopUp", {222, 75}, bubbleOffset, icon, WaypointLikeBubble("WaypointPopUp", 18),
        {"txtLength", "mediaIcon", "txtCoordZ", "btnSave", "btnNewWpt"}});
    trees.push_back({"MediaPopUp", {222, 75}, bubbleOffset, icon, WaypointLikeBubble("MediaPopUp", 17),
        {"txtLength", "mediaIcon", "WaypointPopUpCtrl"}});
    trees.push_back({"TrackPopUp", {222, 75}, bubbleOffset, icon,
        {
            At("TrackPopUpCtrl", kIcon, Proxy("TrackPopUp"), 0, 0, 222, 75),
            At("btnGo", kButton, "TrackPopUpCtrl", 170, 0, 47, 56),
            At("txtName", kText, "TrackPopUpCtrl", 43, 3, 110, 16),
            At("iconObj", kIcon, "TrackPopUpCtrl", 3, 10, 38, 38),
            At("btnDetails", kButton, "TrackPopUpCtrl", 0, 0, 171, 51),
            At("statDirection", kIndicator, "TrackPopUpCtrl", 150, 10, 25, 22),
            At("layoutWidget", kWidget, "TrackPopUpCtrl", 40, 35, 158, 18),
            On("horizontalLayout", kHBox, "layoutWidget"),
            Laid("txtLatitude", kText, "layoutWidget", 0),
            Laid("txtDistance", kText, "layoutWidget", 1),
            Laid("txtLongitude", kText, "layoutWidget", 2),
            Laid("txtBearing", kText, "layoutWidget", 3),
            Laid("txtCoordZ", kText, "layoutWidget", 4),
            Laid("txtElevation", kText, "layoutWidget", 5),
            At("mediaIcon", kIcon, "TrackPopUpCtrl", 20, 32, 20, 20),
            At("txtLength", kText, "TrackPopUpCtrl", 48, 19, 80, 20),
        },
        {"layoutWidget_2"}});
    trees.push_back({"POIPopUp", {222, 75}, bubbleOffset, std::nullopt,
        {
            At("POIPopUpCtrl", kIcon, Proxy("POIPopUp"), 0, 0, 222, 75),
            At("txtDistance", kText, "POIPopUpCtrl", 10, 30, 81, 16),
            At("txtName", kText, "POIPopUpCtrl", 10, 10, 130, 16),
            At("btnGo", kButton, "POIPopUpCtrl", 170, 0, 47, 56),
            At("btnDetails", kButton, "POIPopUpCtrl", 0, 0, 131, 51),
            At("txtBearing", kText, "POIPopUpCtrl", 145, 30, 55, 16),
            At("statDirection", kIndicator, "POIPopUpCtrl", 140, 10, 25, 22),
            At("layoutWidget", kWidget, "POIPopUpCtrl", 10, 30, 161, 18),
            On("horizontalLayout", kHBox, "layoutWidget"),
            Laid("txtLatitude", kText, "layoutWidget", 0),
            Laid("txtLongitude", kText, "layoutWidget", 1),
            At("txtElevation", kText, "POIPopUpCtrl", 85, 30, 60, 16),
        },
        {"iconObj", "txtCoordZ"}});
    trees.push_back({"PointOnMapPopUp", {222, 75}, QPoint(114, 96), std::nullopt,
        {
            At("PointOnMapPopUpCtrl", kIcon, Proxy("PointOnMapPopUp"), 0, 0, 222, 75),
            At("txtDistance", kText, "PointOnMapPopUpCtrl", 10, 30, 91, 16),
            At("btnSave", kButton, "PointOnMapPopUpCtrl", 172, 16, 48, 48),
            At("txtElevation", kText, "PointOnMapPopUpCtrl", 10, 10, 91, 16),
            At("txtBearing", kText, "PointOnMapPopUpCtrl", 110, 30, 90, 16),
            At("txtLatitude", kText, "PointOnMapPopUpCtrl", 10, 30, 80, 16),
            At("txtLongitude", kText, "PointOnMapPopUpCtrl", 100, 30, 80, 16),
            At("txtCoordZ", kText, "PointOnMapPopUpCtrl", 110, 10, 91, 16),
            At("statDirection", kIndicator, "PointOnMapPopUpCtrl", 140, 30, 25, 22),
        },
        {"btnGo", "btnDetails", "txtName", "layoutWidget", "horizontalLayout"}});
    trees.push_back({"ObjectQuickInfoPopUp", {222, 75}, bubbleOffset, std::nullopt,
        {
            At("ObjectQuickInfoPopUpCtrl", kIcon, Proxy("ObjectQuickInfoPopUp"), 0, 0, 222, 75),
            At("txtCoordZ", kText, "ObjectQuickInfoPopUpCtrl", 100, 30, 70, 16),
            At("btnGo", kButton, "ObjectQuickInfoPopUpCtrl", 170, 0, 47, 56),
            At("btnNewWpt", kButton, "ObjectQuickInfoPopUpCtrl", 0, 0, 170, 51),
            At("txtBearing", kText, "ObjectQuickInfoPopUpCtrl", 10, 30, 80, 16),
            At("txtDistance", kText, "ObjectQuickInfoPopUpCtrl", 10, 10, 121, 16),
            At("statDirection", kIndicator, "ObjectQuickInfoPopUpCtrl", 140, 10, 25, 22),
            At("layoutWidget", kWidget, "ObjectQuickInfoPopUpCtrl", 10, 30, 161, 18),
            On("horizontalLayout", kHBox, "layoutWidget"),
            Laid("txtLatitude", kText, "layoutWidget", 0),
            Laid("txtLongitude", kText, "layoutWidget", 1),
            At("txtElevation", kText, "ObjectQuickInfoPopUpCtrl", 99, 30, 42, 16),
        },
        {"btnDetails", "txtName", "iconObj"}});

    trees.push_back({"TurnListItem", {226, 53}, std::nullopt, std::nullopt,
        {
            At("TurnListItemCtrl", "CvnListButton", Proxy("TurnListItem"), 0, 0, 226, 53),
            At("formLayoutWidget", kWidget, "TurnListItemCtrl", 53, 4, 165, 45),
            On("formLayout", "QFormLayout", "formLayoutWidget"),
            Laid("txtName", kText, "formLayoutWidget", 0),
            Laid("txtAdd", kText, "formLayoutWidget", 1),
            At("manIndicator", kIndicator, "TurnListItemCtrl", 10, 3, 43, 46),
        },
        {}});

    const auto form = [](const char* name, const char* base) {
        return At(name, kIcon, Proxy(base), 0, 0, 240, 76);
    };
    {
        Tree bar{"QuickInfoBarWaypoint", {240, 76}, barOffset, icon, {}, {}};
        const std::string f = "QuickInfoBarWaypointClass";
        bar.objects = {form(f.c_str(), "QuickInfoBarWaypoint"), At("txtName", kText, f, 50, 10, 141, 16),
            At("iconObj", kIcon, f, 3, 10, 38, 38), At("btnDetails", kButton, f, 0, 0, 240, 65),
            At("statDirection", kIndicator, f, 200, 10, 25, 22)};
        BarRow(bar.objects, f, {44, 35, 158, 18},
            {"txtLatitude", "txtDistance", "txtLongitude", "txtBearing", "txtCoordZ", "txtElevation"});
        bar.objects.push_back(At("favoriteIcon", kIcon, f, 29, 4, 20, 20));
        bar.objects.push_back(At("mediaIcon", kIcon, f, 20, 40, 20, 20));
        bar.absent = {"txtLength", "btnSave"};
        trees.push_back(bar);
    }
    {
        Tree bar{"QuickInfoBarTrack", {240, 76}, barOffset, icon, {}, {}};
        const std::string f = "QuickInfoBarTrackClass";
        bar.objects = {form(f.c_str(), "QuickInfoBarTrack"), At("txtName", kText, f, 50, 6, 141, 16),
            At("iconObj", kIcon, f, 3, 10, 38, 38), At("btnDetails", kButton, f, 0, 0, 240, 65),
            At("statDirection", kIndicator, f, 200, 10, 25, 22)};
        BarRow(bar.objects, f, {47, 43, 158, 18},
            {"txtLatitude", "txtDistance", "txtLongitude", "txtBearing", "txtCoordZ", "txtElevation"});
        bar.objects.push_back(At("favoriteIcon", kIcon, f, 27, 4, 20, 20));
        bar.objects.push_back(At("mediaIcon", kIcon, f, 20, 42, 20, 20));
        bar.objects.push_back(At("txtLength", kText, f, 51, 22, 80, 20));
        bar.absent = {"QuickInfoBarWaypointClass"};
        trees.push_back(bar);
    }
    {
        Tree bar{"QuickInfoBarPoint", {240, 76}, barOffset, std::nullopt, {}, {}};
        const std::string f = "QuickInfoBarPointClass";
        bar.objects = {form(f.c_str(), "QuickInfoBarPoint"), At("txtDistance", kText, f, 10, 37, 91, 16),
            At("btnSave", kButton, f, 199, 31, 32, 32), At("txtElevation", kText, f, 10, 10, 91, 16),
            At("txtBearing", kText, f, 110, 37, 90, 16), At("txtLatitude", kText, f, 10, 37, 159, 16),
            At("txtLongitude", kText, f, 100, 37, 80, 16), At("txtCoordZ", kText, f, 110, 10, 91, 16),
            At("statDirection", kIndicator, f, 140, 37, 25, 22)};
        bar.absent = {"txtName", "iconObj", "btnDetails", "layoutWidget"};
        trees.push_back(bar);
    }
    {
        Tree bar{"QuickInfoBarPOI", {240, 76}, barOffset, std::nullopt, {}, {}};
        const std::string f = "QuickInfoBarPOIClass";
        bar.objects = {form(f.c_str(), "QuickInfoBarPOI"), At("txtName", kText, f, 10, 10, 181, 16),
            At("btnDetails", kButton, f, 0, 0, 240, 65), At("statDirection", kIndicator, f, 200, 10, 25, 22)};
        BarRow(bar.objects, f, {11, 34, 167, 18},
            {"txtLatitude", "txtDistance", "txtLongitude", "txtBearing", "txtElevation", "txtCoordZ"});
        bar.absent = {"iconObj", "favoriteIcon", "mediaIcon"};
        trees.push_back(bar);
    }
    {
        Tree bar{"QuickInfoBarObject", {240, 76}, barOffset, std::nullopt, {}, {}};
        const std::string f = "QuickInfoBarObjectClass";
        bar.objects = {form(f.c_str(), "QuickInfoBarObject"), At("btnNewWpt", kButton, f, 0, 0, 240, 65),
            At("txtBearing", kText, "btnNewWpt", 9, 29, 80, 20), At("txtDistance", kText, "btnNewWpt", 9, 8, 121, 16)};
        BarRow(bar.objects, "btnNewWpt", {6, 33, 163, 19}, {"txtLatitude", "txtLongitude", "txtCoordZ", "txtElevation"});
        bar.objects.push_back(At("statDirection", kIndicator, "btnNewWpt", 200, 10, 25, 22));
        bar.absent = {"txtName", "iconObj", "btnDetails", "txtLength"};
        trees.push_back(bar);
    }
    {
        Tree bar{"QuickInfoBarMedia", {240, 76}, barOffset, icon, {}, {}};
        const std::string f = "QuickInfoBarMediaClass";
        bar.objects = {form(f.c_str(), "QuickInfoBarMedia"), At("txtName", kText, f, 50, 10, 141, 16),
            At("iconObj", kIcon, f, 3, 10, 38, 38), At("btnDetails", kButton, f, 0, 0, 240, 65),
            At("statDirection", kIndicator, f, 200, 10, 25, 22)};
        BarRow(bar.objects, f, {45, 35, 158, 18},
            {"txtLatitude", "txtDistance", "txtLongitude", "txtBearing", "txtElevation", "txtCoordZ"});
        bar.absent = {"favoriteIcon", "mediaIcon", "txtLength"};
        trees.push_back(bar);
    }
    {
        Tree bar{"QuickInfoBarGeocache", {240, 76}, barOffset, icon, {}, {}};
        const std::string f = "QuickInfoBarGeocacheClass";
        bar.objects = {form(f.c_str(), "QuickInfoBarGeocache"), At("txtName", kText, f, 55, 6, 141, 16),
            At("iconObj", kIcon, f, 3, 10, 38, 38), At("txtDiffTerr", kText, f, 63, 26, 54, 16),
            At("btnDetails", kButton, f, 0, 0, 200, 65), At("iconStatus", kIndicator, f, 34, 6, 14, 15),
            At("iconSize", kIndicator, f, 119, 27, 47, 14), At("statDirection", kIndicator, f, 200, 10, 25, 22),
            At("iconBug", kIcon, f, 2, 46, 11, 16), At("iFavoriteRibbon", kIcon, f, 32, 45, 16, 16),
            At("iconPicture", kIcon, f, 15, 42, 20, 20)};
        BarRow(bar.objects, f, {47, 45, 178, 18},
            {"txtLatitude", "txtDistance", "txtLongitude", "txtBearing", "txtElevation", "txtCoordZ"});
        // The picture's spelling is not the widget's.
        bar.absent = {"iFavofiteRibbon", "favoriteIcon"};
        trees.push_back(bar);
    }
    return trees;
}

TEST_F(PopupLayoutsTest, EachLayoutBuildsItsTreeByNameClassParentAndPlace)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        cvnLayoutTesting::WarningLog log;
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();

        const QVariant offset = target->property("Offset");
        const QVariant iconSize = target->property("IconSize");
        if (tree.offset) {
            EXPECT_EQ(offset.typeId(), QMetaType::QPoint);
            EXPECT_EQ(offset.toPoint(), *tree.offset);
        } else {
            EXPECT_FALSE(offset.isValid());
        }
        if (tree.iconSize) {
            EXPECT_EQ(iconSize.typeId(), QMetaType::QSize);
            EXPECT_EQ(iconSize.toSize(), *tree.iconSize);
        } else {
            EXPECT_FALSE(iconSize.isValid());
        }
        EXPECT_EQ(target->dynamicPropertyNames().size(), qsizetype(tree.offset.has_value() + tree.iconSize.has_value()));

        tree.Expect(target);
        for (const std::string& name : tree.absent)
            EXPECT_EQ(target->findChild<QObject*>(QString::fromStdString(name)), nullptr) << name;
    }
}

TEST_F(PopupLayoutsTest, DeletingTheProxyRemovesTheWholeLayout)
{
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        cvnCLayoutProxy* proxy = ProxyOf(target, tree.base);
        ASSERT_NE(proxy, nullptr);
        std::vector<QPointer<QObject>> objects(proxy->Objects().begin(), proxy->Objects().end());
        ASSERT_EQ(objects.size(), tree.objects.size());
        delete proxy;
        for (const QPointer<QObject>& object : objects)
            EXPECT_TRUE(object.isNull());
        EXPECT_TRUE(target->children().isEmpty());
    }
}

// Index among the parent's children: a later one lies above an earlier one.
qsizetype Stacking(QWidget* widget)
{
    return widget->parentWidget()->children().indexOf(widget);
}

TEST_F(PopupLayoutsTest, RaiseOrdersFixTheStacking)
{
    struct Case {
        const char* layout;
        const char* upper;
        const char* lower;  // null: above every sibling
    };
    const Case cases[] = {
        {"WaypointPopUp", "btnGo", nullptr},
        {"WaypointPopUp", "btnDetails", "txtName"},
        {"WaypointPopUp", "btnDetails", "iconObj"},
        {"WaypointPopUp", "layoutWidget_2", "layoutWidget"},
        {"MediaPopUp", "btnGo", nullptr},
        {"POIPopUp", "btnDetails", "txtName"},
        {"POIPopUp", "btnDetails", "txtDistance"},
        {"POIPopUp", "txtBearing", "btnDetails"},
        {"POIPopUp", "txtElevation", "layoutWidget"},
        {"PointOnMapPopUp", "txtLatitude", "txtDistance"},
        {"PointOnMapPopUp", "btnSave", nullptr},
        // Creation order where nothing is raised.
        {"ObjectQuickInfoPopUp", "btnNewWpt", "txtCoordZ"},
        {"ObjectQuickInfoPopUp", "txtBearing", "btnNewWpt"},
        {"TrackPopUp", "txtLength", nullptr},
        {"QuickInfoBarPoint", "btnSave", nullptr},
        {"QuickInfoBarPoint", "statDirection", "txtLatitude"},
        {"QuickInfoBarPoint", "statDirection", "txtBearing"},
        {"QuickInfoBarPoint", "txtLatitude", "txtDistance"},
        {"QuickInfoBarWaypoint", "btnDetails", "txtName"},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.upper);
        QWidget*& target = built[c.layout];
        if (!target)
            target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        QWidget* upper = Find<QWidget>(target, c.upper);
        ASSERT_NE(upper, nullptr);
        if (!c.lower) {
            EXPECT_EQ(upper->parentWidget()->children().back()->objectName(), upper->objectName());
            continue;
        }
        QWidget* lower = Find<QWidget>(target, c.lower);
        ASSERT_NE(lower, nullptr);
        ASSERT_EQ(lower->parentWidget(), upper->parentWidget());
        EXPECT_GT(Stacking(upper), Stacking(lower));
    }
}

TEST_F(PopupLayoutsTest, RowsSitFlushAndPlacesAndLimitsHold)
{
    QWidget* waypoint = Build("WaypointPopUp");
    ASSERT_NE(waypoint, nullptr);
    QWidget* row = Find<QWidget>(waypoint, "layoutWidget");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->layout(), nullptr);
    row->layout()->activate();
    // Qt 4's margin 11 is undone: no outer margin, 4 pixels between the values.
    EXPECT_EQ(row->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(row->layout()->spacing(), 4);
    QWidget* distance = Find<QWidget>(waypoint, "txtDistance");
    QWidget* elevation = Find<QWidget>(waypoint, "txtElevation");
    ASSERT_TRUE(distance && elevation);
    EXPECT_EQ(distance->x(), 0);
    EXPECT_EQ(elevation->x(), distance->geometry().right() + 1 + 4);

    QWidget* poi = Build("POIPopUp");
    ASSERT_NE(poi, nullptr);
    QWidget* poiRow = Find<QWidget>(poi, "layoutWidget");
    ASSERT_TRUE(poiRow && poiRow->layout());
    EXPECT_EQ(poiRow->layout()->spacing(), 6);
    auto* go = Find<CvnPushButton>(poi, "btnGo");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->minimumSize(), QSize(29, 30));
    EXPECT_EQ(go->size(), QSize(47, 56));

    // Right-aligned, ending just left of the go button.
    QWidget* object = Build("ObjectQuickInfoPopUp");
    ASSERT_NE(object, nullptr);
    auto* coordZ = Find<CvnTextBox>(object, "txtCoordZ");
    ASSERT_NE(coordZ, nullptr);
    EXPECT_EQ(coordZ->geometry().right(), 169);
    EXPECT_EQ(coordZ->alignment(), Qt::AlignRight | Qt::AlignVCenter);

    // Both sizes kept as given, though the smallest lies above the size.
    QWidget* poiBar = Build("QuickInfoBarPOI");
    ASSERT_NE(poiBar, nullptr);
    auto* longitude = Find<CvnTextBox>(poiBar, "txtLongitude");
    ASSERT_NE(longitude, nullptr);
    EXPECT_EQ(longitude->minFontPixelSize(), 14);
    EXPECT_EQ(longitude->fontPixelSize(), 12);
    EXPECT_EQ(longitude->textInteractionFlags(), Qt::LinksAccessibleByMouse);
    EXPECT_FALSE(longitude->ellipsis());
    EXPECT_FALSE(longitude->editBox());
    EXPECT_FALSE(longitude->isClickable());

    // The form is larger than its minimum; the icons may not grow past the object icon.
    QWidget* waypointBar = Build("QuickInfoBarWaypoint");
    ASSERT_NE(waypointBar, nullptr);
    auto* form = Find<CvnIcon>(waypointBar, "QuickInfoBarWaypointClass");
    auto* favorite = Find<CvnIcon>(waypointBar, "favoriteIcon");
    ASSERT_TRUE(form && favorite);
    EXPECT_EQ(form->minimumSize(), QSize(222, 75));
    EXPECT_EQ(form->size(), QSize(240, 76));
    EXPECT_EQ(favorite->maximumSize(), QSize(38, 38));
}

TEST_F(PopupLayoutsTest, TextBoxesGetTheirFontsFormatsPoliciesAndPalettes)
{
    const QSizePolicy defaultPolicy = CvnTextBox().sizePolicy();
    struct Case {
        const char* layout;
        const char* box;
        bool bold;
        int pixelSize;
        Qt::TextFormat format;
        bool scaled;
        bool ellipsis;
        std::optional<std::pair<QSizePolicy::Policy, QSizePolicy::Policy>> policy;  // none: the default
        QString content;
    };
    const Case cases[] = {
        {"WaypointPopUp", "txtName", true, 12, Qt::RichText, false, true, std::nullopt, "Name"},
        {"WaypointPopUp", "txtDistance", true, 12, Qt::AutoText, true, false,
            std::pair(QSizePolicy::Minimum, QSizePolicy::Fixed), "Distance"},
        {"WaypointPopUp", "txtBearing", true, 12, Qt::AutoText, true, false,
            std::pair(QSizePolicy::Fixed, QSizePolicy::Fixed), "30*"},
        {"TrackPopUp", "txtLength", false, 11, Qt::AutoText, false, true, std::nullopt, "Length"},
        {"TrackPopUp", "txtCoordZ", true, 12, Qt::AutoText, true, false, std::nullopt, ""},
        {"TrackPopUp", "txtDistance", true, 12, Qt::AutoText, true, false,
            std::pair(QSizePolicy::Maximum, QSizePolicy::Fixed), "100 mi"},
        {"PointOnMapPopUp", "txtDistance", true, 12, Qt::AutoText, false, false, std::nullopt, "Distance"},
        {"TurnListItem", "txtName", true, 16, Qt::AutoText, true, false, std::nullopt, ""},
        {"TurnListItem", "txtAdd", true, 14, Qt::AutoText, true, false, std::nullopt, ""},
        {"QuickInfoBarWaypoint", "txtName", true, 14, Qt::RichText, false, true, std::nullopt, "Name"},
        {"QuickInfoBarPOI", "txtName", true, 14, Qt::AutoText, false, true, std::nullopt, "Name"},
        {"QuickInfoBarTrack", "txtLength", false, 11, Qt::AutoText, false, true, std::nullopt, "Length"},
        {"QuickInfoBarMedia", "txtCoordZ", true, 12, Qt::AutoText, true, false, std::nullopt, ""},
        {"QuickInfoBarGeocache", "txtLatitude", true, 12, Qt::AutoText, true, false,
            std::pair(QSizePolicy::Preferred, QSizePolicy::Fixed), "lat"},
        {"QuickInfoBarObject", "txtElevation", true, 12, Qt::AutoText, true, false,
            std::pair(QSizePolicy::Maximum, QSizePolicy::Fixed), "+100 m"},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.box);
        QWidget*& target = built[c.layout];
        if (!target)
            target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        auto* box = Find<CvnTextBox>(target, c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->font().bold(), c.bold);
        EXPECT_EQ(box->font().weight(), c.bold ? QFont::Bold : QFont::Normal);
        EXPECT_EQ(box->font().styleStrategy() & QFont::PreferAntialias, QFont::PreferAntialias);
        EXPECT_EQ(box->fontPixelSize(), c.pixelSize);
        EXPECT_EQ(box->font().family(), QString::fromLatin1(cvnWidgetTesting::kLayoutFamily));
        EXPECT_EQ(box->textFormat(), c.format);
        EXPECT_EQ(box->hasScaledContents(), c.scaled);
        EXPECT_EQ(box->ellipsis(), c.ellipsis);
        const QSizePolicy policy = box->sizePolicy();
        if (c.policy) {
            EXPECT_EQ(policy.horizontalPolicy(), c.policy->first);
            EXPECT_EQ(policy.verticalPolicy(), c.policy->second);
            EXPECT_EQ(policy.horizontalStretch(), 0);
            EXPECT_EQ(policy.verticalStretch(), 0);
            EXPECT_EQ(policy.hasHeightForWidth(), defaultPolicy.hasHeightForWidth());
        } else {
            EXPECT_EQ(policy, defaultPolicy);
        }
        EXPECT_EQ(box->content(), c.content);
    }

    // The alignments of the bubble's two rows.
    auto* elevation = Find<CvnTextBox>(built["WaypointPopUp"], "txtElevation");
    auto* distance = Find<CvnTextBox>(built["WaypointPopUp"], "txtDistance");
    ASSERT_TRUE(elevation && distance);
    EXPECT_EQ(int(distance->alignment()), 0x41);
    EXPECT_EQ(int(elevation->alignment()), 0x44);
    EXPECT_EQ(int(Find<CvnTextBox>(built["QuickInfoBarGeocache"], "txtLatitude")->alignment()), 0x81);
    // Row boxes without a listed alignment keep the label's.
    QWidget* poi = Build("POIPopUp");
    ASSERT_NE(poi, nullptr);
    EXPECT_EQ(Find<CvnTextBox>(poi, "txtLatitude")->alignment(), CvnTextBox().alignment());
    // The turn row's texts take no text interaction.
    EXPECT_EQ(Find<CvnTextBox>(built["TurnListItem"], "txtName")->textInteractionFlags(), Qt::NoTextInteraction);

    // White text on the bars, grey when disabled; the object bar's texts lie on a button.
    const QColor white(255, 255, 255);
    const QColor grey(106, 104, 100);
    struct Paint {
        const char* layout;
        const char* box;
        bool buttonText;
    };
    const Paint paints[] = {
        {"QuickInfoBarWaypoint", "txtName", false},
        {"QuickInfoBarGeocache", "txtDiffTerr", false},
        {"QuickInfoBarPoint", "txtBearing", false},
        {"QuickInfoBarObject", "txtBearing", true},
        {"QuickInfoBarObject", "txtLatitude", true},
    };
    const QPalette inherited = Screen().palette();
    for (const Paint& p : paints) {
        SCOPED_TRACE(std::string(p.layout) + " " + p.box);
        QWidget*& target = built[p.layout];
        if (!target)
            target = Build(p.layout);
        auto* box = Find<CvnTextBox>(target, p.box);
        ASSERT_NE(box, nullptr);
        const QPalette palette = box->palette();
        std::vector<QPalette::ColorRole> roles{QPalette::WindowText};
        if (p.buttonText) {
            roles.push_back(QPalette::ButtonText);
        } else {
            EXPECT_EQ(palette.color(QPalette::Active, QPalette::ButtonText),
                inherited.color(QPalette::Active, QPalette::ButtonText));
        }
        for (QPalette::ColorRole role : roles) {
            EXPECT_EQ(palette.color(QPalette::Active, role), white);
            EXPECT_EQ(palette.color(QPalette::Inactive, role), white);
            EXPECT_EQ(palette.color(QPalette::Disabled, role), grey);
        }
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::Window), inherited.color(QPalette::Active, QPalette::Window));
    }
    // The bubbles keep the inherited text colour.
    EXPECT_EQ(Find<CvnTextBox>(built["WaypointPopUp"], "txtName")->palette().color(QPalette::WindowText),
        inherited.color(QPalette::WindowText));
}

TEST_F(PopupLayoutsTest, WidgetsShowThePicturesOfTheirPaths)
{
    struct Case {
        const char* layout;
        const char* widget;
        int status;  // 0: a picture of its own
        const char* path;
    };
    const Case cases[] = {
        {"WaypointPopUp", "WaypointPopUpCtrl", 0, ":/Bkgd/bkgd_map_Bubble.mif"},
        {"WaypointPopUp", "btnGo", 0, ":/Icons/i_Go_Map.mif"},
        {"WaypointPopUp", "iconObj", 0, ":/Icons/i_WayPoints.mif"},
        {"WaypointPopUp", "statDirection", 1, ":/Icons/i_PaneBtn_DNorth.mif"},
        {"WaypointPopUp", "statDirection", 3, ":/Icons/i_PaneBtn_DEast.mif"},
        {"WaypointPopUp", "statDirection", 8, ":/Icons/i_PaneBtn_DNorthWest.mif"},
        {"MediaPopUp", "iconObj", 0, ":/Icons/i_WayPoints.mif"},
        {"TrackPopUp", "iconObj", 0, ":/Icons/i_track_icon.mif"},
        {"TrackPopUp", "mediaIcon", 0, ":/Icons/i_MediaAttached.mif"},
        {"PointOnMapPopUp", "btnSave", 0, ":/Icons/i_Save.mif"},
        {"TurnListItem", "TurnListItemCtrl", 0, ":/Buttons/b_list.mif"},
        {"TurnListItem", "manIndicator", 1, ":/maneuvers/Icons/i_Man_01.mif"},
        {"TurnListItem", "manIndicator", 18, ":/maneuvers/Icons/i_Man_18.mif"},
        {"TurnListItem", "manIndicator", 19, ":/Icons/i_WayPoints.mif"},
        {"TurnListItem", "manIndicator", 20, ":/Icons/i_WayPoints.mif"},
        {"TurnListItem", "manIndicator", 21, ":/Icons/i_DestinationIcon.mif"},
        {"QuickInfoBarWaypoint", "QuickInfoBarWaypointClass", 0, ":/Bkgd/bkgd_QuickInfoBar_3.mif"},
        {"QuickInfoBarMedia", "iconObj", 0, ":/Icons/i_function_stillCamera.mif"},
        {"QuickInfoBarPoint", "btnSave", 0, ":/Icons/i_MenuIcon_Save.mif"},
        {"QuickInfoBarObject", "statDirection", 5, ":/Icons/i_PaneBtn_DSouth.mif"},
        {"QuickInfoBarGeocache", "iFavoriteRibbon", 0, ":/Icons/iFavofiteRibbon.mif"},
        {"QuickInfoBarGeocache", "iconBug", 0, ":/Icons/i_HasTrackables.mif"},
        {"QuickInfoBarGeocache", "iconStatus", 3, ":/Icons/i_NeedsMaintenance.mif"},
        {"QuickInfoBarGeocache", "iconSize", 1, ":/Icons/i_Size_Micro.mif"},
        {"QuickInfoBarGeocache", "iconSize", 6, ":/Icons/i_Size_Not_Chosen.mif"},
    };
    std::map<std::string, QWidget*> built;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.widget + " " + std::to_string(c.status));
        QWidget*& target = built[c.layout];
        if (!target)
            target = Build(c.layout);
        ASSERT_NE(target, nullptr);
        QWidget* widget = Find<QWidget>(target, c.widget);
        ASSERT_NE(widget, nullptr);
        QPixmap shown;
        if (auto* indicator = qobject_cast<CvnStatusIndicator*>(widget)) {
            indicator->setStatus(c.status);
            shown = indicator->getImage();
        } else if (auto* icon = qobject_cast<CvnIcon*>(widget)) {
            shown = icon->image();
        } else if (auto* button = qobject_cast<CvnPushButton*>(widget)) {
            shown = button->normal();
        }
        EXPECT_TRUE(Shows(shown, c.path));
    }
    // Every picture of an indicator loaded; the details buttons have none.
    struct Count {
        const char* layout;
        const char* indicator;
        int statuses;
    };
    for (const Count& count : {Count{"WaypointPopUp", "statDirection", 8}, Count{"TurnListItem", "manIndicator", 21},
             Count{"QuickInfoBarGeocache", "iconStatus", 3}, Count{"QuickInfoBarGeocache", "iconSize", 6}}) {
        auto* indicator = Find<CvnStatusIndicator>(built[count.layout], count.indicator);
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->getMaxStatusValue(), count.statuses) << count.indicator;
    }
    auto* details = Find<CvnPushButton>(built["WaypointPopUp"], "btnDetails");
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->normal().isNull());
    EXPECT_TRUE(details->pressed().isNull());
}

// The stand-in set without i_Man_05 while it lives.
class PartialManeuvers {
public:
    PartialManeuvers()
    {
        m_swapped = QResource::unregisterResource(QStringLiteral(PICTURES)) &&
                    QResource::registerResource(QStringLiteral(PICTURES_PARTIAL));
    }
    ~PartialManeuvers()
    {
        QResource::unregisterResource(QStringLiteral(PICTURES_PARTIAL));
        QResource::registerResource(QStringLiteral(PICTURES));
    }
    bool Swapped() const { return m_swapped; }

private:
    bool m_swapped = false;
};

TEST_F(PopupLayoutsTest, AMissingPictureMovesTheLaterStatusesDown)
{
    CvnStatusIndicator* indicator = nullptr;
    {
        PartialManeuvers partial;
        ASSERT_TRUE(partial.Swapped());
        ASSERT_TRUE(QPixmap(QStringLiteral(":/maneuvers/Icons/i_Man_05.mif")).isNull());
        QWidget* target = Build("TurnListItem");
        ASSERT_NE(target, nullptr);
        indicator = Find<CvnStatusIndicator>(target, "manIndicator");
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->getMaxStatusValue(), 20);
        EXPECT_EQ(indicator->images().size(), 21);
        indicator->setStatus(5);
        EXPECT_TRUE(Shows(indicator->getImage(), ":/maneuvers/Icons/i_Man_06.mif"));
        indicator->setStatus(18);
        EXPECT_TRUE(Shows(indicator->getImage(), ":/Icons/i_WayPoints.mif"));
        indicator->setStatus(21);
        EXPECT_EQ(indicator->getStatus(), 20);
        EXPECT_TRUE(Shows(indicator->getImage(), ":/Icons/i_DestinationIcon.mif"));
    }
    // The whole set again for the other tests.
    EXPECT_FALSE(QPixmap(QStringLiteral(":/maneuvers/Icons/i_Man_05.mif")).isNull());
}

TEST_F(PopupLayoutsTest, RetranslationKeepsPlaceholdersAndScreenValuesAndSetsOnlyItsRows)
{
    InstallTestLanguage();
    // What each layout's texts set: the window title of its first object (but in the turn row),
    // and the contents of the boxes listed here.
    const std::map<std::string, std::map<std::string, QString>> contents = {
        {"TurnListItem", {{"txtName", ""}, {"txtAdd", ""}}},
        {"QuickInfoBarGeocache", {{"txtDiffTerr", "(Schw/Gel)"}}},
    };
    for (const Tree& tree : Trees()) {
        SCOPED_TRACE(tree.base);
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        const auto set = contents.count(tree.base) ? contents.at(tree.base) : std::map<std::string, QString>();
        auto* first = Find<QWidget>(target, tree.objects.front().name.c_str());
        ASSERT_NE(first, nullptr);

        // Placeholders as built, never translated (the test language files some of them).
        std::map<std::string, QString> built;
        for (CvnTextBox* box : target->findChildren<CvnTextBox*>()) {
            const std::string name = box->objectName().toStdString();
            built[name] = box->content();
            if (set.count(name)) {
                EXPECT_EQ(box->content(), set.at(name)) << name;
            }
        }
        EXPECT_TRUE(first->windowTitle().isEmpty());

        // A screen fills every box, then the language changes (twice).
        for (CvnTextBox* box : target->findChildren<CvnTextBox*>())
            box->setContent(QStringLiteral("screen value"));
        first->setWindowTitle(QStringLiteral("screen title"));
        Factory(tree.base)->Retranslate(0, target);
        Factory(tree.base)->Retranslate(0, target);
        for (CvnTextBox* box : target->findChildren<CvnTextBox*>()) {
            const std::string name = box->objectName().toStdString();
            EXPECT_EQ(box->content(), set.count(name) ? set.at(name) : QStringLiteral("screen value")) << name;
        }
        // The turn row's texts set no title.
        EXPECT_EQ(first->windowTitle(),
            tree.base == "TurnListItem" ? QStringLiteral("screen title") : QString());
        if (tree.base == "WaypointPopUp" || tree.base == "QuickInfoBarWaypoint") {
            EXPECT_EQ(built.at("txtName"), QStringLiteral("Name"));
        }
        if (tree.base == "QuickInfoBarGeocache") {
            EXPECT_EQ(built.at("txtLatitude"), QStringLiteral("lat"));
        }
    }
}

TEST_F(PopupLayoutsTest, TheTurnRowIsACheckableListButtonThatLeavesItsChildrenInPlace)
{
    QWidget* target = Build("TurnListItem");
    ASSERT_NE(target, nullptr);
    auto* button = Find<CvnListButton>(target, "TurnListItemCtrl");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isCheckable());
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(button->autoExclusive());
    EXPECT_EQ(button->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(button->shiftOnPress(), QPoint(0, 0));
    EXPECT_TRUE(button->eventPropagation());
    EXPECT_TRUE(button->windowTitle().isEmpty());

    auto* form = Find<QFormLayout>(target, "formLayout");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(form->horizontalSpacing(), 0);
    EXPECT_EQ(form->verticalSpacing(), 0);
    EXPECT_EQ(form->fieldGrowthPolicy(), QFormLayout::FieldsStayAtSizeHint);
    EXPECT_EQ(form->formAlignment(), Qt::AlignLeft | Qt::AlignVCenter);

    // The two lines one under the other, without a gap, as one block centred in the row; one
    // line alone sits in the middle.
    QWidget* block = Find<QWidget>(target, "formLayoutWidget");
    auto* name = Find<CvnTextBox>(target, "txtName");
    auto* second = Find<CvnTextBox>(target, "txtAdd");
    ASSERT_TRUE(block && name && second);
    name->setContent(QStringLiteral("Turn left onto Main Street"));
    second->setContent(QStringLiteral("then 200 m"));
    form->activate();
    EXPECT_EQ(name->x(), 0);
    EXPECT_EQ(second->x(), 0);
    EXPECT_EQ(second->y(), name->geometry().bottom() + 1);
    EXPECT_NEAR(name->y() + second->geometry().bottom() + 1, block->height(), 1);
    second->hide();
    form->activate();
    EXPECT_NEAR(2 * name->y() + name->height(), block->height(), 1);
    cvnWidgetTesting::SaveScreenshot(*target, QStringLiteral("layout_TurnListItem_one_line"));
}

TEST_F(PopupLayoutsTest, ThePressedNewWaypointButtonLeavesItsChildrenInPlace)
{
    QWidget* target = Build("QuickInfoBarObject");
    ASSERT_NE(target, nullptr);
    auto* button = Find<CvnPushButton>(target, "btnNewWpt");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->shiftOnPress(), QPoint(0, 0));
    std::map<QWidget*, QPoint> places;
    for (QWidget* child : button->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        places[child] = child->pos();
    ASSERT_EQ(places.size(), 4u);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(120, 60));
    ASSERT_TRUE(button->isDown());
    // The button moves its children when it paints pressed.
    cvnWidgetTesting::Render(*target);
    for (const auto& [child, place] : places)
        EXPECT_EQ(child->pos(), place) << child->objectName().toStdString();
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(120, 60));
    cvnWidgetTesting::Render(*target);
    for (const auto& [child, place] : places)
        EXPECT_EQ(child->pos(), place) << child->objectName().toStdString();
}

TEST_F(PopupLayoutsTest, ScreenshotOfEachLayout)
{
    for (const Tree& tree : Trees()) {
        QWidget* target = Build(tree.base);
        ASSERT_NE(target, nullptr);
        EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*target, QString::fromStdString("layout_" + tree.base)).isEmpty())
            << tree.base;
    }
}

}  // namespace
