// The field type list, its rows and the navigation-field page over the layouts library and the
// stand-in pictures: the rows by group and by name (the order kept for the next list), the
// marks of the edited bar's types, the live values and their colours, subscriptions only while
// shown, taps, the page indicator; the page's twelve fields from row 5, its buttons and the
// flow's edit command. Screenshots of both orders and of the page.
#include "NavFieldsListDoubles.h"

#include "CorvanaControls.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "DashboardNavFieldsPages.h"
#include "ProductConfig.h"
#include "TescaBaseScreen.h"
#include "UiHelpers.h"
#include "WidgetsTransition.h"
#include "cvnLayoutHostTest.h"
#include "cvnManualKineticTimebase.h"
#include "cvnWidgetTesting.h"
#include "cvnPlainBackground.h"

#include <QColor>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace navfieldslisttest {
namespace {

using cvnLayoutHostTesting::Find;
using Type = CvnDataFieldUtility::TDataType;

int NoHeap(std::size_t) noexcept
{
    return 1;
}

class DashboardNavFieldsTest : public cvnLayoutHostTesting::LayoutHostTest {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        RegisterSignatureArgumentTypes();
        CvnDataFieldUtility::RegisterMetaType();
        // Model kind 0 offers all 41 types, in type order until a list sorts them.
        ProductConfig::SetAddHeapCallForTest(NoHeap);
        ProductConfig::ResetForTest(0);
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(false);
        WidgetsTransitionSettings::SetAnimationsEnabled(false);
        kinetic_ = std::make_unique<cvnWidgetTesting::ManualKineticTimebase>();
        cvnUICoreTesting::InstallPlainBackground();
        navFields_ = std::make_unique<RecordingNavFields>();
        owner_ = new FieldsOwner(host_);
        owner_->rows = &rows_;
        owner_->show();
    }

    void TearDown() override
    {
        delete owner_;
        owner_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        navFields_.reset();
        kinetic_.reset();
        cvnUICoreTesting::RemovePlainBackground();
        ProductConfig::ResetForTest();
        ProductConfig::GetModelKind();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        CorvanaControls::SetKeypadNavigation(false);
        LayoutHostTest::TearDown();
    }

    static void Settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    DashboardFieldsListScr* OpenList()
    {
        auto* list = new DashboardFieldsListScr(owner_, owner_);
        list->setGeometry(0, 0, 240, 320);
        list->show();
        Settle();
        return list;
    }

    static QStringList Names(DashboardFieldsListScr* list)
    {
        QStringList names;
        for (NavFieldsListItem* row : list->Rows())
            names.append(Find<CvnTextBox>(row, "txtName")->content());
        return names;
    }
    static std::vector<int> Types(DashboardFieldsListScr* list)
    {
        std::vector<int> types;
        for (NavFieldsListItem* row : list->Rows())
            types.push_back(row->Type());
        return types;
    }
    static std::vector<int> Marked(DashboardFieldsListScr* list)
    {
        std::vector<int> types;
        for (NavFieldsListItem* row : list->Rows()) {
            if (!Find<CvnIcon>(row, "iconSelected")->isHidden())
                types.push_back(row->Type());
        }
        return types;
    }
    static QString Text(const QWidget* root, const char* name)
    {
        const auto* box = Find<CvnTextBox>(root, name);
        return box != nullptr ? box->content() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    static void Tap(QWidget* widget, QPoint at)
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &event);
        }
    }
    static void Click(QWidget* root, const char* button)
    {
        QWidget* widget = Find<QWidget>(root, button);
        ASSERT_NE(widget, nullptr) << button;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    static void Save(QWidget& screen, const char* name)
    {
        Settle();
        cvnWidgetTesting::Render(screen).save(QStringLiteral(SCREEN_SCREENSHOT_DIR "/") + QLatin1String(name) +
                                              QStringLiteral(".png"));
    }

    std::unique_ptr<cvnWidgetTesting::ManualKineticTimebase> kinetic_;
    std::unique_ptr<RecordingNavFields> navFields_;
    FieldRows rows_;
    FieldsOwner* owner_ = nullptr;
};

// Model kind 0 in the group order; by name as the language table orders the names.
const QStringList kByGroup = {
    "Heading", "Current Speed", "Elevation", "Pri. Coordinates", "Sec. Coordinates", "Depth", "Accuracy", "Bearing",
    "Course", "Destination", "Distance to Next", "Time to Next", "Distance to End", "Time to End", "Next Waypoint",
    "ETA", "VMG", "DMG", "XTE", "Odometer", "Trip Odometer", "Max Speed", "Avg Speed", "Moving Avg",
    "Avg. Time to Find", "Time Travelled", "Moving Time", "Stopped Time", "Ascent Avg.", "Descent Avg.",
    "Ascent Max.", "Descent Max.", "Area Calc.", "Perimiter Calc.", "Current Time", "Date", "Sunrise", "Sunset",
    "Timer", "Satellite", "Battery"};
const QStringList kByName = {
    "Accuracy", "Area Calc.", "Ascent Avg.", "Ascent Max.", "Avg Speed", "Avg. Time to Find", "Battery", "Bearing",
    "Course", "Current Speed", "Current Time", "Date", "Depth", "Descent Avg.", "Descent Max.", "Destination",
    "Distance to End", "Distance to Next", "DMG", "Elevation", "ETA", "Heading", "Max Speed", "Moving Avg",
    "Moving Time", "Next Waypoint", "Odometer", "Perimiter Calc.", "Pri. Coordinates", "Satellite",
    "Sec. Coordinates", "Stopped Time", "Sunrise", "Sunset", "Time to End", "Time to Next", "Time Travelled", "Timer",
    "Trip Odometer", "VMG", "XTE"};

TEST_F(DashboardNavFieldsTest, RowsComeInTheProductOrderAndRebuildSortsItForTheNextList)
{
    DashboardFieldsListScr* list = OpenList();
    ASSERT_NE(list->List(), nullptr);
    std::vector<int> ascending(41);
    for (int type = 0; type < 41; ++type)
        ascending[type] = type;
    EXPECT_EQ(Types(list), ascending);
    EXPECT_EQ(Text(list, "txtNumOfFlds"), QStringLiteral("41"));
    for (NavFieldsListItem* row : list->Rows()) {
        const QPixmap& icon = Find<CvnIcon>(row, "icon")->image();
        EXPECT_FALSE(icon.isNull()) << row->Type();
        EXPECT_EQ(Find<CvnIcon>(row, "icon")->size(), icon.size()) << row->Type();
    }

    list->Rebuild(true);
    EXPECT_EQ(Names(list), kByName);
    EXPECT_EQ(list->findChildren<NavFieldsListItem*>().size(), 41) << "the old rows are gone at once";
    Save(*list, "DashboardFieldsListScr_byName");
    list->Rebuild(false);
    EXPECT_EQ(Names(list), kByGroup);
    Save(*list, "DashboardFieldsListScr_byGroup");

    // The next list, for the map or the dashboard, opens in the order last chosen.
    list->Rebuild(true);
    list->close();
    Settle();
    DashboardFieldsListScr* next = OpenList();
    EXPECT_EQ(Names(next), kByName);
}

TEST_F(DashboardNavFieldsTest, TheMarkedRowsAreTheEditedBarsTypesWhenBuiltOrRebuilt)
{
    struct Case {
        const char* what;
        QVector<Type> atOpen;
        std::vector<int> markedAtOpen;
        QVector<Type> atRebuild;
        std::vector<int> markedAfter;
    };
    const Case cases[] = {
        {"none", {}, {}, {CvnDataFieldUtility::Heading}, {0}},
        {"a bar of three",
         {CvnDataFieldUtility::AvgTimeToFind, CvnDataFieldUtility::Heading, CvnDataFieldUtility::TripOdometer},
         {0, 20, 40},
         {},
         {}},
        {"a type twice", {CvnDataFieldUtility::Eta, CvnDataFieldUtility::Eta}, {15}, {CvnDataFieldUtility::Eta}, {15}},
        {"not a type", {static_cast<Type>(41)}, {}, {static_cast<Type>(50), CvnDataFieldUtility::Depth}, {3}},
    };
    for (const Case& c : cases) {
        owner_->edited = c.atOpen;
        QPointer<DashboardFieldsListScr> list = OpenList();
        EXPECT_EQ(Marked(list), c.markedAtOpen) << c.what;
        owner_->edited = c.atRebuild;
        list->Rebuild(false);
        EXPECT_EQ(Marked(list), c.markedAfter) << c.what;
        delete list.data();
    }
}

TEST_F(DashboardNavFieldsTest, AValueShowsOnOneLineAndDarkGreyWhileInvalid)
{
    DashboardFieldsListScr* list = OpenList();
    NavFieldsListItem* row = list->Rows().at(CvnDataFieldUtility::TripOdometer);
    auto* value = Find<CvnTextBox>(row, "txtValue");
    ASSERT_NE(value, nullptr);
    const QColor active = value->palette().color(QPalette::Active, QPalette::ButtonText);
    const QColor inactive = value->palette().color(QPalette::Inactive, QPalette::ButtonText);
    ASSERT_NE(active, QColor(Qt::darkGray));

    struct Step {
        QString text;
        bool valid;
        QString shown;
        bool grey;
    };
    const Step steps[] = {
        {"12.4\nmi", true, "12.4 mi", false},
        {"0.0\nmi", false, "0.0 mi", true},
        {"__._\n\nmi", false, "__._  mi", true},
        {"3.1 mi", true, "3.1 mi", false},
    };
    for (const Step& s : steps) {
        navFields_->Send(CvnDataFieldUtility::TripOdometer, s.text, s.valid);
        EXPECT_EQ(value->content(), s.shown) << s.shown.toStdString();
        EXPECT_EQ(row->IsValueValid(), s.valid);
        const QPalette palette = value->palette();
        EXPECT_EQ(palette.color(QPalette::Active, QPalette::ButtonText), s.grey ? QColor(Qt::darkGray) : active);
        EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::ButtonText), s.grey ? QColor(Qt::darkGray) : inactive);
    }
    // The other rows heard nothing.
    EXPECT_EQ(Text(list->Rows().at(CvnDataFieldUtility::Odometer), "txtValue"), QString());
}

TEST_F(DashboardNavFieldsTest, RowsTakeValuesOnlyWhileTheListIsShown)
{
    DashboardFieldsListScr* list = OpenList();
    EXPECT_EQ(navFields_->references, 1);
    for (int type = 0; type < 41; ++type)
        ASSERT_EQ(navFields_->LinksOf(type), 1) << type;
    EXPECT_EQ(navFields_->links.size(), 41u);

    list->hide();
    EXPECT_TRUE(navFields_->links.empty());
    navFields_->Send(CvnDataFieldUtility::Heading, QStringLiteral("270°"));
    EXPECT_EQ(Text(list->Rows().at(0), "txtValue"), QString());

    // Sorting a hidden list leaves its new rows quiet until it shows again.
    list->Rebuild(true);
    EXPECT_TRUE(navFields_->links.empty());
    list->show();
    EXPECT_EQ(navFields_->links.size(), 41u);
    // Sorting a shown one moves the subscriptions to the new rows, once each.
    list->Rebuild(false);
    EXPECT_EQ(navFields_->links.size(), 41u);
    for (NavFieldsListItem* row : list->Rows())
        EXPECT_EQ(navFields_->LinksTo(row), 1) << row->Type();
    navFields_->Send(CvnDataFieldUtility::Heading, QStringLiteral("270°"));
    EXPECT_EQ(Text(list->Rows().at(0), "txtValue"), QStringLiteral("270°"));

    // Closed, it is deleted and gives the provider back with no connection left.
    list->close();
    Settle();
    EXPECT_TRUE(navFields_->links.empty());
    EXPECT_EQ(navFields_->references, 0);
    EXPECT_EQ(navFields_->unmatchedDisconnects, 0);

    // Deleted while shown, as with its flow.
    QPointer<DashboardFieldsListScr> shown = OpenList();
    EXPECT_EQ(navFields_->links.size(), 41u);
    delete shown.data();
    EXPECT_TRUE(navFields_->links.empty());
    EXPECT_EQ(navFields_->references, 0);
}

TEST_F(DashboardNavFieldsTest, ATapOnARowReportsItsTypeAndTheButtonsReachTheOwner)
{
    DashboardFieldsListScr* list = OpenList();
    CvnList* view = list->List();
    Tap(view->viewport(), view->visualItemRect(view->item(2)).center());
    EXPECT_EQ(owner_->selected, std::vector<int>{CvnDataFieldUtility::Elevation});

    list->Rebuild(true);
    Tap(view->viewport(), view->visualItemRect(view->item(0)).center());
    EXPECT_EQ(owner_->selected, (std::vector<int>{CvnDataFieldUtility::Elevation, CvnDataFieldUtility::Accuracy}));

    // A row that is not a field row reports nothing.
    auto* plain = new QListWidgetItem(view);
    list->OnItemClicked(view->indexFromItem(plain));
    list->OnItemClicked(QModelIndex());
    EXPECT_EQ(owner_->selected.size(), 2u);

    Click(list, "btnBack");
    Click(list, "btnMenu");
    EXPECT_EQ(owner_->Calls("onFieldsListBack"), 1);
    EXPECT_EQ(owner_->Calls("OnDashboardFieldsListScreenMenu"), 1);
}

TEST_F(DashboardNavFieldsTest, ThePageIndicatorFollowsTheScroll)
{
    DashboardFieldsListScr* list = OpenList();
    CvnList* view = list->List();
    int page = 0;
    int pages = 0;
    view->GetListPageInfo(page, pages);
    ASSERT_GT(pages, 1);
    EXPECT_EQ(Text(list, "txtCurPage"), QStringLiteral("1 / %1").arg(pages));
    view->onScrollPage(1000);
    EXPECT_EQ(Text(list, "txtCurPage"), QStringLiteral("%1 / %1").arg(pages));
    view->verticalScrollBar()->setValue(0);
    EXPECT_EQ(Text(list, "txtCurPage"), QStringLiteral("1 / %1").arg(pages));
}

TEST_F(DashboardNavFieldsTest, ThePageShowsRowFivesTwelveFieldsAndStoresARetypeThere)
{
    rows_.types[5] = {0, 1, 2, 4, 7, 8, 19, 20, 22, 24, 33, 39};
    auto* page = new DashboardNavFieldsScreen(owner_, owner_);
    page->setGeometry(0, 0, 240, 320);
    page->show();
    Settle();
    CvnDashboardDataFieldsBar* bar = page->FieldsBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(page->FieldRow(), 5);
    EXPECT_EQ(bar->Count(), 12);
    EXPECT_EQ(bar->GetFieldTypes(), rows_.types[5]);
    navFields_->Send(CvnDataFieldUtility::CurrentSpeed, QStringLiteral("42\nmph"));
    Save(*page, "DashboardNavFieldsScreen_twelve");

    // A tapped field goes to the flow; the type chosen for it lands in row 5.
    ASSERT_NE(bar->Field(3), nullptr);
    auto* fourth = bar->Field(3)->findChild<CvnPushButton*>(QStringLiteral("background"));
    ASSERT_NE(fourth, nullptr);
    QTest::mouseClick(fourth, Qt::LeftButton);
    EXPECT_EQ(owner_->Calls("onChangeDataField"), 1);
    bar->ChangeSelectedFieldType(CvnDataFieldUtility::Sunset);
    EXPECT_EQ(rows_.types[5][3], int(CvnDataFieldUtility::Sunset));

    for (const char* button : {"btnBack", "btnMenu", "btnToolBar"})
        Click(page, button);
    EXPECT_EQ(owner_->Calls("onBack"), 1);
    EXPECT_EQ(owner_->Calls("OnDashboardNavFieldsScreenMenu"), 1);
    EXPECT_EQ(owner_->Calls("OnDashboardMenu"), 1);

    // The flow's edit command reaches the page once, however often its layout is built.
    page->UnloadLayout();
    page->LoadLayout();
    EXPECT_EQ(owner_->EditReceivers(), 1);
    ASSERT_NE(page->FieldsBar(), nullptr);
    EXPECT_EQ(page->FieldsBar()->Count(), 12);
    emit owner_->editNavFields();
    EXPECT_TRUE(page->IsEditingFields());
}

}  // namespace
}  // namespace navfieldslisttest
