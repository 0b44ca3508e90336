// The geocache flow over an in-memory store with real stored logs, a saved search in a map of
// settings and the layouts library: its four modes entered by signature, the way between the
// list, the details and their sub-screens (one screen at a time, the row kept, the keypad focus
// given back), the saved search loaded or reset, the card's removal, and the go-to route point
// list's slots over the real point-list provider; screenshots along list, details, logs, status.
#include "GcFlowDoubles.h"
#include "GcFlowFixture.h"
#include "GcFlowMngr.h"
#include "GeoCacheListScreen.h"
#include "GeocacheDetailsScreen.h"
#include "GeocacheLogScreen.h"
#include "GeocacheScreenFixture.h"
#include "GeocacheStatusScreen.h"
#include "GeocacheTextScreens.h"

#include "CGotoRoutePtListProvider.h"
#include "CvnVirtualList.h"
#include "FileUtils.h"
#include "GotoRoutePtListFlowMngr.h"
#include "UiHelpers.h"

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QSignalSpy>

#ifdef CVN_DEMO_GEOCACHES
#include "CGeocacheImpl.h"
#include "DemoGeocaches.h"
#include "cvnHost.h"
#include "cvnTestUserStore.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#endif

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace geocachescreentest {
namespace {

using cvnLayoutHostTesting::Find;
using GcFlowTesting::GcFlowHarness;
using UserDataObjects::UdoID_t;

constexpr int kSsState = static_cast<int>(Geocaches::kGcSsState);

// What a caller of the flow hears, and whether the flow still lived when it heard it.
class Caller : public QObject {
    Q_OBJECT
public:
    QPointer<GcFlowMngr> flow;
    std::vector<UdoID_t> selected;
    int closed = 0;
    int closedWhileAlive = 0;
    int backEvents = 0;
public slots:
    void OnSelected(UserDataObjects::UdoID_t id) { selected.push_back(id); }
    void OnDetailsClosed()
    {
        ++closed;
        if (flow != nullptr && flow->IsAlive())
            ++closedWhileAlive;
    }
    void OnBack(UIFlowMngr*) { ++backEvents; }

public:
    void Reset()
    {
        selected.clear();
        closed = closedWhileAlive = backEvents = 0;
    }
};

class GcFlowTest : public GcFlowFixture {
protected:
    void SetUp() override
    {
        GeocacheScreenTest::SetUp();
        h_ = std::make_unique<GcFlowHarness>();
        h_->store.AddDefault(6);
    }
    void TearDown() override
    {
        delete flow_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        h_.reset();
        GeocacheScreenTest::TearDown();
    }

    GcFlowMngr* Make()
    {
        flow_ = h_->MakeFlow();
        caller_.flow = flow_;
        QObject::connect(flow_, SIGNAL(BackEvent(UIFlowMngr*)), &caller_, SLOT(OnBack(UIFlowMngr*)));
        QObject::connect(flow_, SIGNAL(GeocacheSelected(UserDataObjects::UdoID_t)), &caller_,
                         SLOT(OnSelected(UserDataObjects::UdoID_t)));
        // As the details callers connect: queued, so they run after the flow closed.
        QObject::connect(flow_, SIGNAL(DetailsClosed()), &caller_, SLOT(OnDetailsClosed()), Qt::QueuedConnection);
        flow_->show();
        return flow_;
    }
    // The flow's screens that still exist (closed ones delete themselves).
    int LiveScreens() const
    {
        Deliver();
        return flow_ != nullptr
                   ? static_cast<int>(flow_->findChildren<TescaBaseScreen*>(QString(), Qt::FindDirectChildrenOnly).size())
                   : 0;
    }
    void TapRow(int row)
    {
        auto* screen = Shown<GeoCacheListScreen>();
        ASSERT_NE(screen, nullptr);
        auto* list = Find<CvnVirtualList>(screen, "listGeoCaches");
        ASSERT_NE(list, nullptr);
        screen->grab();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        Tap(list->viewport(), rect.topLeft() + QPoint(60, rect.height() / 2));
    }
    int ListCurrentRow() const
    {
        auto* screen = Shown<GeoCacheListScreen>();
        auto* list = screen != nullptr ? Find<CvnVirtualList>(screen, "listGeoCaches") : nullptr;
        return list != nullptr ? list->currentIndex().row() : -2;
    }
    void ClickOnShown(const char* button)
    {
        ASSERT_NE(flow_->CurrentSubScreen(), nullptr);
        Click(flow_->CurrentSubScreen(), button);
        Deliver();
    }
    UdoID_t IdOfRow(int row) const { return h_->store.caches[static_cast<size_t>(row)]->fields.id; }

    Caller caller_;
};

// Each row: how the flow is entered, what the user does, and where that leaves the flow.
TEST_F(GcFlowTest, EntriesAndBackLeadWhereTheCallerExpects)
{
    enum Entry { Browser, Selection, Details, DetailsLogs, DetailsHints, DetailsUnknownId };
    struct Case {
        const char* what;
        Entry entry;
        int row;              // the row tapped (-1 none)
        const char* back;     // the button pressed on the screen shown then (null none)
        bool alive;           // the flow still lives
        const char* screen;   // class of the screen shown then ("" none)
        std::vector<UdoID_t> selected;
        int closed;
        int backEvents;
    };
    const UdoID_t row2 = IdOfRow(2);
    const Case cases[] = {
        {"browser: Back on the list", Browser, -1, "btnBack", false, "", {}, 0, 1},
        {"browser: row 3 shows its details", Browser, 3, nullptr, true, "GeocacheDetailsScreen", {}, 0, 0},
        {"selection: Back gives 0", Selection, -1, "btnBack", false, "", {0}, 0, 0},
        {"selection: row 2 gives its id", Selection, 2, nullptr, false, "", {row2}, 0, 0},
        {"details: Back closes once", Details, -1, "btnBack", false, "", {}, 1, 0},
        {"details on the logs: Back closes once", DetailsLogs, -1, "btnBack", false, "", {}, 1, 0},
        {"details on the hint: Back closes once", DetailsHints, -1, "btnBack", false, "", {}, 1, 0},
        {"details of an unknown id: nothing", DetailsUnknownId, -1, nullptr, true, "", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        caller_.Reset();
        GcFlowMngr* flow = Make();
        switch (c.entry) {
        case Browser:
            flow->Start();
            break;
        case Selection:
            ASSERT_TRUE(InvokeBySignature(flow, "1ShowGeocacheList()"));
            break;
        case Details:
        case DetailsLogs:
        case DetailsHints:
            ASSERT_TRUE(InvokeBySignature(flow, "1ShowGeocacheDetails(UserDataObjects::UdoID_t)",
                                          Q_ARG(UserDataObjects::UdoID_t, IdOfRow(4))));
            EXPECT_TRUE(flow->IsDetailsMode());
            if (c.entry == DetailsLogs) {
                ASSERT_TRUE(InvokeBySignature(flow, "1ShowGeocacheLogs()"));
                EXPECT_NE(Shown<GeocacheLogScreen>(), nullptr);
            }
            if (c.entry == DetailsHints) {
                ASSERT_TRUE(InvokeBySignature(flow, "1ShowGeocacheHints()"));
                EXPECT_NE(Shown<GeocacheHintScreen>(), nullptr);
            }
            EXPECT_EQ(LiveScreens(), 1);
            break;
        case DetailsUnknownId:
            ASSERT_TRUE(InvokeBySignature(flow, "1ShowGeocacheDetails(UserDataObjects::UdoID_t)",
                                          Q_ARG(UserDataObjects::UdoID_t, 0x7777u)));
            EXPECT_FALSE(flow->IsDetailsMode());
            break;
        }
        Deliver();
        if (c.row >= 0)
            TapRow(c.row);
        if (c.back != nullptr)
            ClickOnShown(c.back);
        Deliver();
        EXPECT_EQ(flow_ != nullptr && flow_->IsAlive(), c.alive);
        const QWidget* shown = flow_ != nullptr && flow_->IsAlive() ? flow_->CurrentSubScreen() : nullptr;
        EXPECT_EQ(std::string(shown != nullptr ? shown->metaObject()->className() : ""), c.screen);
        EXPECT_EQ(caller_.selected, c.selected);
        EXPECT_EQ(caller_.closed, c.closed);
        EXPECT_EQ(caller_.closedWhileAlive, 0);
        EXPECT_EQ(caller_.backEvents, c.backEvents);
        delete flow_.data();
        Deliver();
    }
}

TEST_F(GcFlowTest, BackFromTheDetailsShowsTheListWithTheRowOpenedBeforeOneScreenAtATime)
{
    GcFlowMngr* flow = Make();
    flow->Start();
    Deliver();
    Geocaches::IGeocacheInfoPtr current;
    ASSERT_TRUE(InvokeBySignature(flow, "1QueryInterface(Geocaches::IGeocacheInfoPtr*)",
                                  Q_ARG(Geocaches::IGeocacheInfoPtr*, &current)));
    EXPECT_TRUE(current.isNull());

    TapRow(3);
    ASSERT_NE(Shown<GeocacheDetailsScreen>(), nullptr);
    EXPECT_EQ(flow->SelectedRow(), 3);
    InvokeBySignature(flow, "1QueryInterface(Geocaches::IGeocacheInfoPtr*)",
                      Q_ARG(Geocaches::IGeocacheInfoPtr*, &current));
    ASSERT_FALSE(current.isNull());
    EXPECT_EQ(current->GetId(), IdOfRow(3));
    EXPECT_EQ(LiveScreens(), 1);

    // Into a sub-screen and back: the details again, of the same cache.
    ClickOnShown("buttonHint");
    EXPECT_NE(Shown<GeocacheHintScreen>(), nullptr);
    EXPECT_EQ(LiveScreens(), 1);
    ClickOnShown("btnBack");
    ASSERT_NE(Shown<GeocacheDetailsScreen>(), nullptr);
    EXPECT_EQ(LiveScreens(), 1);

    ClickOnShown("btnBack");
    ASSERT_NE(Shown<GeoCacheListScreen>(), nullptr);
    EXPECT_EQ(ListCurrentRow(), 3);
    EXPECT_EQ(flow->CurrentGeocache(), nullptr);
    EXPECT_EQ(LiveScreens(), 1);
    // Nothing was changed, so nothing was written.
    EXPECT_EQ(h_->store.caches[3]->saves + h_->store.caches[3]->fullSaves, 0);

    // The other four answers: the store's objects themselves.
    Geocaches::IGeocachesDataManagerPtr manager;
    Geocaches::IGeocachesSSManagerPtr search;
    Geocaches::IGeocachesSSProviderPtr provider;
    Geocaches::IGeocacheInfoListPtr list;
    InvokeBySignature(flow, "1QueryInterface(Geocaches::IGeocachesDataManagerPtr*)",
                      Q_ARG(Geocaches::IGeocachesDataManagerPtr*, &manager));
    InvokeBySignature(flow, "1QueryInterface(Geocaches::IGeocachesSSManagerPtr*)",
                      Q_ARG(Geocaches::IGeocachesSSManagerPtr*, &search));
    InvokeBySignature(flow, "1QueryInterface(Geocaches::IGeocachesSSProviderPtr*)",
                      Q_ARG(Geocaches::IGeocachesSSProviderPtr*, &provider));
    InvokeBySignature(flow, "1QueryInterface(Geocaches::IGeocacheInfoListPtr*)",
                      Q_ARG(Geocaches::IGeocacheInfoListPtr*, &list));
    EXPECT_EQ(manager.data(), &h_->store);
    EXPECT_EQ(search.data(), h_->search.data());
    EXPECT_EQ(static_cast<void*>(provider.data()),
              static_cast<void*>(static_cast<Geocaches::IGeocachesSSProvider*>(h_->search.data())));
    ASSERT_FALSE(list.isNull());
    EXPECT_EQ(list->Count(), 6);
    // A null address is left alone.
    EXPECT_TRUE(InvokeBySignature(flow, "1QueryInterface(Geocaches::IGeocacheInfoListPtr*)",
                                  Q_ARG(Geocaches::IGeocacheInfoListPtr*, nullptr)));
}

// A changed cache is written once when it is left, however it is left; an unchanged one never.
TEST_F(GcFlowTest, TheCacheLeftIsWrittenOnceWhenItChanged)
{
    enum Leave { BackToList, DetailsModeBack, FlowDeleted, UnchangedBack };
    for (const Leave leave : {BackToList, DetailsModeBack, FlowDeleted, UnchangedBack}) {
        SCOPED_TRACE(static_cast<int>(leave));
        caller_.Reset();
        const auto cache = h_->store.caches[2];
        cache->saves = cache->fullSaves = 0;
        GcFlowMngr* flow = Make();
        if (leave == DetailsModeBack) {
            ASSERT_TRUE(InvokeBySignature(flow, "1ShowGeocacheDetails(UserDataObjects::UdoID_t)",
                                          Q_ARG(UserDataObjects::UdoID_t, cache->fields.id)));
        } else {
            flow->Start();
            Deliver();
            TapRow(2);
        }
        ClickOnShown("buttonStatus");
        auto* status = Shown<GeocacheStatusScreen>();
        ASSERT_NE(status, nullptr);
        if (leave != UnchangedBack) {
            // "Not Attempted" is stored at once, without a question.
            ASSERT_TRUE(InvokeBySignature(status, "1OnNotAttempted()"));
            EXPECT_TRUE(flow->IsChanged());
            EXPECT_EQ(cache->saves, 0);
        }
        ClickOnShown("btnBack");
        if (leave == FlowDeleted) {
            delete flow_.data();
        } else {
            ClickOnShown("btnBack");
        }
        Deliver();
        EXPECT_EQ(cache->saves, leave == UnchangedBack ? 0 : 1);
        EXPECT_EQ(cache->fullSaves, 0);
        EXPECT_EQ(caller_.closed, leave == DetailsModeBack ? 1 : 0);
        delete flow_.data();
        Deliver();
    }
}

TEST_F(GcFlowTest, LeavingASubScreenByKeypadFocusesItsButtonOnTheDetails)
{
    UseModel(1, true);
    GcFlowMngr* flow = Make();
    flow->Start();
    Deliver();
    TapRow(1);
    for (const auto& [open, button] : std::vector<std::pair<const char*, const char*>>{
             {"buttonHint", "buttonHint"}, {"buttonLogs", "buttonLogs"}, {"buttonStatus", "buttonStatus"}}) {
        SCOPED_TRACE(open);
        ClickOnShown(open);
        ASSERT_EQ(Shown<GeocacheDetailsScreen>(), nullptr);
        ClickOnShown("btnBack");
        auto* details = Shown<GeocacheDetailsScreen>();
        ASSERT_NE(details, nullptr);
        QWidget* focused = details->FocusedWidget();
        EXPECT_EQ(focused != nullptr ? focused->objectName().toStdString() : std::string(), button);
    }
}

TEST_F(GcFlowTest, TheSavedSearchIsLoadedOrResetAndTheListModeNeverSavesIt)
{
    struct Case {
        const char* what;
        bool present;
        QString stored;
        int resets;
        int stores;
        int sort;
    };
    const Case cases[] = {
        {"valid: loaded as it is", true, QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NAME)"), 0, 0,
         Geocaches::SortName},
        {"no text: reset and saved", false, QString(), 1, 1, Geocaches::SortNearest},
        {"garbage: reset and saved", true, QStringLiteral("SORT BY WHATEVER"), 1, 1, Geocaches::SortNearest},
        {"unknown sort key: reset and saved", true, QStringLiteral("SEARCH(GEOCACHES),SORT_BY(COLOUR)"), 1, 1,
         Geocaches::SortNearest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h_->settings.clear();
        if (c.present)
            h_->settings[kSsState] = c.stored;
        GcFlowMngr* flow = Make();
        EXPECT_EQ(h_->search->loads, 1);
        EXPECT_EQ(h_->search->resets, c.resets);
        EXPECT_EQ(h_->search->stores, c.stores);
        EXPECT_EQ(h_->search->sort, c.sort);
        // The setting holds a valid search afterwards, which the next flow loads.
        ASSERT_EQ(h_->settings.count(kSsState), 1u);
        Geocaches::IGeocachesSSManagerPtr probe = QSharedPointer<GcFlowTesting::SettingsSearch>::create(&h_->settings);
        EXPECT_TRUE(probe->LoadFromSetting(kSsState));
        // The list is the search's with the position filled in, and no name filter.
        EXPECT_TRUE(h_->search->name.isNull());
        ASSERT_FALSE(h_->store.queries.empty());
        EXPECT_EQ(h_->store.queries.back(), h_->search->BuildQueryWithPosition());
        delete flow;
        Deliver();
    }

    // In list mode a changed search is not saved.
    h_->settings[kSsState] = QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NAME)");
    GcFlowMngr* flow = Make();
    ASSERT_TRUE(InvokeBySignature(flow, "1ShowGeocacheList()"));
    h_->search->SetSort(Geocaches::SortDate);
    ASSERT_TRUE(InvokeBySignature(flow, "2SaveQuery()"));
    EXPECT_EQ(h_->settings[kSsState], QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NAME)"));
    EXPECT_EQ(h_->search->stores, 0);
}

TEST_F(GcFlowTest, ACardRemovedLeavesTheFlowOnlyWhenWhatIsShownMayBeOnIt)
{
    enum Shown { List, Details, Filters };
    struct Case {
        const char* what;
        Shown shown;
        QString file;
        QString root;
        bool toMap;
    };
    const Case cases[] = {
        {"the list follows the store", List, QString(), QStringLiteral("\\HDD\\"), false},
        {"details of an internal file", Details, QStringLiteral("\\HDD\\USR\\GC\\Geocaches.gpx"),
         QStringLiteral("\\HDD\\"), false},
        {"the same file spelt otherwise", Details, QStringLiteral("/hdd/usr/./tmp/../GC//geocaches.GPX"),
         QStringLiteral("\\HDD"), false},
        {"details of a card file", Details, QStringLiteral("\\SD Card\\GC\\Geocaches.gpx"), QStringLiteral("\\HDD\\"),
         true},
        {"a folder that only starts alike", Details, QStringLiteral("\\HDD2\\GC\\Geocaches.gpx"),
         QStringLiteral("\\HDD\\"), true},
        {"climbing out of the root", Details, QStringLiteral("\\HDD\\..\\SD Card\\a.gpx"), QStringLiteral("\\HDD\\"),
         true},
        {"no internal root known", Details, QStringLiteral("\\HDD\\GC\\a.gpx"), QString(), true},
        {"the filters", Filters, QString(), QStringLiteral("\\HDD\\"), true},
    };
    // The paths are made canonical through the device root: one that holds nothing serves.
    std::string pattern = (std::filesystem::temp_directory_path() / "cvnGcCard.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    cvnHost::SetDeviceRoot(pattern);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h_->mapShows = 0;
        SetHddRootSource([root = c.root] { return root; });
        for (const auto& cache : h_->store.caches)
            cache->filePath = c.file;
        GcFlowMngr* flow = Make();
        flow->Start();
        Deliver();
        if (c.shown == Details)
            TapRow(0);
        if (c.shown == Filters) {
            ASSERT_TRUE(InvokeBySignature(flow, "1OnSortAndSearchClicked()"));
        }
        Deliver();
        ASSERT_NE(flow->CurrentSubScreen(), nullptr);
        emit h_->system.SigSdCardRemove(QStringLiteral("\\SD Card\\"));
        Deliver();
        EXPECT_EQ(h_->mapShows, c.toMap ? 1 : 0);
        EXPECT_EQ(flow_ != nullptr && flow_->IsAlive(), !c.toMap);
        delete flow_.data();
        Deliver();
    }
    SetHddRootSource({});
    cvnHost::SetDeviceRoot("");
    std::filesystem::remove_all(pattern);
}

TEST_F(GcFlowTest, ScreenshotsAlongListDetailsLogsAndStatus)
{
    auto cache = h_->store.caches[0];
    cache->fields.name = QStringLiteral("Old Mill Cache");
    cache->fields.owner = QStringLiteral("Miller");
    cache->PutLog(Geocaches::kLogNotFound, QStringLiteral("Too many muggles."), QStringLiteral("2024-02-11T09:00:00Z"));
    cache->PutLog(Geocaches::kLogFound, QStringLiteral("Found it behind the wheel."),
                  QStringLiteral("2024-03-05T10:20:30Z"));
    GcFlowMngr* flow = Make();
    flow->Start();
    Deliver();
    SaveScreen(*flow, QStringLiteral("GcFlow_1_List"));
    TapRow(0);
    ASSERT_NE(Shown<GeocacheDetailsScreen>(), nullptr);
    EXPECT_EQ(Text(flow->CurrentSubScreen(), "textName"), QStringLiteral("Old Mill Cache"));
    SaveScreen(*flow, QStringLiteral("GcFlow_2_Details"));
    ClickOnShown("buttonLogs");
    ASSERT_NE(Shown<GeocacheLogScreen>(), nullptr);
    SaveScreen(*flow, QStringLiteral("GcFlow_3_Logs"));
    ClickOnShown("btnBack");
    ClickOnShown("buttonStatus");
    ASSERT_NE(Shown<GeocacheStatusScreen>(), nullptr);
    SaveScreen(*flow, QStringLiteral("GcFlow_4_Status"));
}

#ifdef CVN_DEMO_GEOCACHES
// The demo device's file in the store's geocache folder, read by a real store: the flow's own
// data manager lists its dozen caches, and the details show one with its logs.
TEST_F(GcFlowTest, TheDemoGeocacheFileFillsTheList)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "cvnGcDemo.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root(pattern);
    cvnHost::SetDeviceRoot(root.string());
    std::filesystem::create_directories(root / "HDD/USR/GC");
    {
        std::ofstream out(root / cvnDemoRoot::kDemoGeocachesFile, std::ios::binary);
        out << cvnDemoRoot::DemoGeocachesGpx(46.5, 7.25);
    }
    {
        cvnScreensTesting::TestUserStore store(root.string());
        QString error;
        ASSERT_TRUE(store.Open(&error)) << error.toStdString();
        // A first start: the default search, nearest first, fills its position in and lists all.
        {
            GcFlowServices services = h_->Services();
            services.createDataManager = {};
            services.createSearch = {};
            flow_ = new GcFlowMngr(nullptr, services);
            flow_->Start();
            Deliver();
            Geocaches::IGeocacheInfoListPtr list;
            InvokeBySignature(flow_, "1QueryInterface(Geocaches::IGeocacheInfoListPtr*)",
                              Q_ARG(Geocaches::IGeocacheInfoListPtr*, &list));
            ASSERT_FALSE(list.isNull());
            EXPECT_EQ(list->Count(), 12);
            delete flow_.data();
            Deliver();
        }
        store.textSettings[static_cast<uint32_t>(kSsState)] = QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NAME)");
        GcFlowServices services = h_->Services();
        services.createDataManager = {};
        services.createSearch = {};
        flow_ = new GcFlowMngr(nullptr, services);
        flow_->setGeometry(0, 0, 240, 320);
        flow_->show();
        flow_->Start();
        Deliver();
        Geocaches::IGeocacheInfoListPtr list;
        InvokeBySignature(flow_, "1QueryInterface(Geocaches::IGeocacheInfoListPtr*)",
                          Q_ARG(Geocaches::IGeocacheInfoListPtr*, &list));
        ASSERT_FALSE(list.isNull());
        EXPECT_EQ(list->Count(), 12);
        std::vector<std::string> names;
        for (int row = 0; row < list->Count(); ++row)
            names.push_back(list->GetItem(row)->GetName().toStdString());
        EXPECT_EQ(names.front(), "Bakery Break");
        TapRow(0);
        ASSERT_NE(Shown<GeocacheDetailsScreen>(), nullptr);
        ClickOnShown("buttonLogs");
        ASSERT_NE(Shown<GeocacheLogScreen>(), nullptr);
        Geocaches::IGeocacheInfoPtr current;
        InvokeBySignature(flow_, "1QueryInterface(Geocaches::IGeocacheInfoPtr*)",
                          Q_ARG(Geocaches::IGeocacheInfoPtr*, &current));
        ASSERT_FALSE(current.isNull());
        EXPECT_EQ(current->GetOwner(), QStringLiteral("Baker"));
        const Geocaches::CGeocacheLogListPtr logs = current->GetLogs(20);
        ASSERT_FALSE(logs.isNull());
        EXPECT_EQ(logs->GetCount(), 1);
        SaveScreen(*flow_, QStringLiteral("GcFlow_Demo_Logs"));
        delete flow_.data();
        Deliver();
    }
    cvnHost::SetDeviceRoot("");
    std::filesystem::remove_all(root);
}
#endif

TEST(GcFlowParamsTest, ThePendingStatusTravelsThroughAVariantUnderItsOwnName)
{
    GeocacheTesting::FakePositionSource position;
    GcFlowMngr::SOnStatusChangedParams params;
    params.geocache = GeocacheTesting::FakeGeocachePtr::create(GeocacheTesting::DefaultFields(1), &position);
    params.status = Geocaches::Found;
    params.wasDestination = true;
    const GcFlowMngr::SOnStatusChangedParams back = GcFlowMngr::UnpackStatusParams(QVariant::fromValue(params));
    EXPECT_EQ(back.geocache, params.geocache);
    EXPECT_EQ(back.status, Geocaches::Found);
    EXPECT_TRUE(back.wasDestination);
    // The boxes' user data is looked up by the short name.
    EXPECT_EQ(QMetaType::fromName("SOnStatusChangedParams"), QMetaType::fromType<GcFlowMngr::SOnStatusChangedParams>());
    // Anything else gives an empty record.
    for (const QVariant& other : {QVariant(), QVariant(5), QVariant(QStringLiteral("x"))}) {
        const GcFlowMngr::SOnStatusChangedParams none = GcFlowMngr::UnpackStatusParams(other);
        EXPECT_TRUE(none.geocache.isNull());
        EXPECT_EQ(none.status, 0);
        EXPECT_FALSE(none.wasDestination);
    }
}

// A core type converts through Qt; a type beyond the core ones does not, even with a converter.
TEST(GcFlowParamsTest, OnlyACoreTypeConvertsIntoThePendingStatus)
{
    using Params = GcFlowMngr::SOnStatusChangedParams;
    static const bool registered = [] {
        QMetaType::registerConverter<QPoint, Params>([](const QPoint& p) {
            Params out;
            out.status = p.x();
            return out;
        });
        QMetaType::registerConverter<QColor, Params>([](const QColor&) {
            Params out;
            out.status = Geocaches::Found;
            return out;
        });
        return true;
    }();
    ASSERT_TRUE(registered);
    ASSERT_LT(QMetaType::fromType<QPoint>().id(), 256);
    ASSERT_GE(QMetaType::fromType<QColor>().id(), 256);
    EXPECT_EQ(GcFlowMngr::UnpackStatusParams(QVariant(QPoint(Geocaches::NotFound, 0))).status, Geocaches::NotFound);
    EXPECT_EQ(GcFlowMngr::UnpackStatusParams(QVariant(QColor(Qt::red))).status, 0);
}

// Every literal signature other areas and the screens call the flow by.
TEST(GcFlowSignatureTest, EverySignatureResolvesInNormalForm)
{
    const QMetaObject& flow = GcFlowMngr::staticMetaObject;
    for (const char* signature :
         {"1ShowGeocacheList()", "1ShowGeocacheDetails(UserDataObjects::UdoID_t)", "1ShowGeocacheDescription()",
          "1ShowGeocacheLogs()", "1ShowGeocacheHints()", "1ShowGeocacheFilter(QString)", "1ShowFilteredList(QString)",
          "1QueryInterface(Geocaches::IGeocachesDataManagerPtr*)", "1QueryInterface(Geocaches::IGeocachesSSManagerPtr*)",
          "1QueryInterface(Geocaches::IGeocachesSSProviderPtr*)", "1QueryInterface(Geocaches::IGeocacheInfoPtr*)",
          "1QueryInterface(Geocaches::IGeocacheInfoListPtr*)", "1OnRemoveSDCard(QString)", "1OnSortAndSearchClicked()",
          "1OnViewChildWaypointsFromList(int)", "1OnBackFromFilterSubscreen()", "1OnSummaryClicked()", "1OnViewAll()",
          "1OnSortClicked()", "1OnImportClicked()", "1OnExportClicked()", "1OnDeleteAll()", "1OnShowOneCacheOnMap()",
          "1OnGoClicked()", "1OnDetailsContextMenu(Geocaches::IGeocacheInfoPtr&)",
          "1OnStatusChanged(Geocaches::IGeocacheInfoPtr&,Geocaches::GeocacheStatus)",
          "1OnEditNotes(Geocaches::IGeocacheInfoPtr&)", "1OnEnterCommentsMessageBox(int,QVariant)",
          "1OnFindNextGCConfirm(int)", "1QueryToEnterCommentMsgBox_Slot(int)",
          "1OnLogTextInputComplete(TextInputTypes::EResult,QString,QString)",
          "2GeocacheSelected(UserDataObjects::UdoID_t)", "2DetailsClosed()", "2FilterSelected(QString,QString)",
          "2SaveQuery()", "2BackFromSubScreen()", "2BackEvent(UIFlowMngr*)"}) {
        const QByteArray normal = QMetaObject::normalizedSignature(signature + 1);
        EXPECT_EQ(normal, QByteArray(signature + 1)) << signature;
        EXPECT_GE(flow.indexOfMethod(normal.constData()), 0) << signature;
    }
    const QMetaObject& points = GotoRoutePtListFlowMngr::staticMetaObject;
    for (const char* signature :
         {"1OnBack()", "1OnGotoPoint(int)", "1SetRoute(RouteManager::IRoutePtr)",
          "1QueryInterface(IGotoRoutePtListProvider**)", "2BackEvent(UIFlowMngr*)"}) {
        EXPECT_GE(points.indexOfMethod(QMetaObject::normalizedSignature(signature + 1).constData()), 0) << signature;
    }
}

// A stored route of points the guidance heads for, the chosen ones recorded.
class FivePointRoute : public RouteManager::IPointListRoute {
public:
    int GetPointCount() const override { return 5; }
    int GetRouteType() const override { return RouteManager::kSavedRoute; }
    bool SaveState(int) const override { return true; }
    bool RestoreState(int) override { return true; }
    bool GetPoint(int, PointInfo&) const override { return false; }
    const IPointListRoute* AsPointListRoute() const override { return this; }
    IPointListRoute* AsPointListRoute() override { return this; }
    int GetCurrentPointIndex() const override { return current; }
    UgdsManager::UgdsID_t GetRouteId() const override { return 0x33; }
    bool SetCurrentPoint(int index) override { return current = index, true; }
    bool NeedsConversion() const override { return false; }
    RouteManager::IRoutePtr Convert() override { return {}; }
    int current = 0;
};

TEST(GotoRoutePtListFlowTest, AChoiceWithinTheRouteIsFollowedAndEveryChoiceOrBackClosesOnce)
{
    struct Case {
        const char* what;
        const char* call;  // "back" or a point index
        int index;
        int current;  // the route's point afterwards
    };
    const Case cases[] = {
        {"the third of five points", "1OnGotoPoint(int)", 2, 2},
        {"an index equal to the count", "1OnGotoPoint(int)", 5, 0},
        {"a negative index", "1OnGotoPoint(int)", -1, 0},
        {"Back", "1OnBack()", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto route = QSharedPointer<FivePointRoute>::create();
        GotoRoutePtListFlowMngr flow(nullptr, [](const RouteManager::IRoutePtr& r) {
            return std::make_unique<CGotoRoutePtListProvider>(r);
        });
        IGotoRoutePtListProvider* provider = reinterpret_cast<IGotoRoutePtListProvider*>(0x1);
        ASSERT_TRUE(InvokeBySignature(&flow, "1QueryInterface(IGotoRoutePtListProvider**)",
                                      Q_ARG(IGotoRoutePtListProvider**, &provider)));
        EXPECT_EQ(provider, nullptr);
        ASSERT_TRUE(InvokeBySignature(&flow, "1SetRoute(RouteManager::IRoutePtr)",
                                      Q_ARG(RouteManager::IRoutePtr, route.staticCast<RouteManager::IRoute>())));
        QSignalSpy back(&flow, &UIFlowMngr::BackEvent);
        flow.Start();
        EXPECT_EQ(back.size(), 0);
        InvokeBySignature(&flow, "1QueryInterface(IGotoRoutePtListProvider**)",
                          Q_ARG(IGotoRoutePtListProvider**, &provider));
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(provider, flow.Provider());
        ASSERT_TRUE(InvokeBySignature(&flow, c.call, Q_ARG(int, c.index)));
        EXPECT_EQ(route->current, c.current);
        EXPECT_EQ(back.size(), 1);
    }
}

}  // namespace
}  // namespace geocachescreentest

#include "GcFlowTest.moc"
