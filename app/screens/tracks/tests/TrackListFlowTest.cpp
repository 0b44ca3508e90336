// The track list, its sort page and the track list and details flows over a real store (an
// active track recorded point by point and two saved tracks), the layouts library and the main
// frame, with the map, message-box, import and export flows recording what reaches them: the
// rows and the active row's notices, the menu by state, sort, filter and search with what back
// stores, "Save Active Track" with its symbol, question, saving notice and a refused save, the
// details flow's editing, toggles, delete questions, attach outcomes, the card removed while
// the list is hidden; screenshots.
#include "CPlayTrackProvider.h"
#include "CTracksDataProvider.h"
#include "CTrackObjects.h"
#include "CorvanaControls.h"
#include "CvnPushRadioButton.h"
#include "CvnVirtualList.h"
#include "ManualUiClock.h"
#include "ProductConfig.h"
#include "TescaInfoPopup.h"
#include "TrackDetailPages.h"
#include "TrackDDEScreen.h"
#include "TrackDetailsFlowMngr.h"
#include "TrackFlowLinks.h"
#include "TrackListFlowMngr.h"
#include "TrackListScreen.h"
#include "TrackPageBase.h"
#include "TrackSortScreen.h"
#include "IconSelectorScreen.h"
#include "UgdsApi.h"
#include "UgdsRecords.h"
#include "UiHelpers.h"
#include "WptFlowFixture.h"
#include "cvnRecordingScreenFlows.h"
#include "cvnScriptedTextInput.h"
#include "cvnTestUserStore.h"

#ifdef CVN_DEMO_WAYPOINTS
#include "DemoTracks.h"
#include <filesystem>
#include <fstream>
#endif

#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
using Strings = std::vector<std::string>;

constexpr uint32_t kSortSetting = 0x1B001700;

class CardSignals : public QObject {
    Q_OBJECT
signals:
    void SigSdCardRemove(QString root);
};

// The media flow of a media model in select mode: it records the files it was given as
// already attached and announces the user's choice or a new recording.
class SelectingMediaFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
    Q_INVOKABLE void OnEnterSelectMode(QStringList& files) { attached = files; ++entered; }
    void Choose(QStringList files, int kind) { emit onMediaSelected(files, kind); }
    void Record(const QString& path) { emit NewMediaCreated(path, 2); }
    QStringList attached;
    int entered = 0;
signals:
    void onMediaSelected(QStringList& files, int kind);
    void NewMediaCreated(QString path, int kind);
};

// A copy of the active track that records the symbol it is given and, when told, is refused
// as by a full store (Save answers 0).
class TestCopy final : public Tracks::CTrack {
public:
    TestCopy(Tracks::CTracksDataProvider* provider, bool refuse) : Tracks::CTrack(provider, 0), m_refuse(refuse) {}
    int Save() override
    {
        ++saves;
        return m_refuse ? 0 : Tracks::CTrack::Save();
    }
    void SetSymbolById(int id) override
    {
        symbol = id;
        Tracks::CTrack::SetSymbolById(id);
    }
    int saves = 0;
    int symbol = -1;

private:
    bool m_refuse;
};

// The store's tracks provider with its space and limit answers, and refused copies, from the test.
class TestTracks final : public Tracks::CTracksDataProvider {
public:
    bool space = true;
    bool belowLimit = true;
    bool refuseCopies = false;
    // The symbols offered, in order; the store's own list when empty.
    std::vector<uint16_t> symbols;
    bool HasFreeSpace() override { return space; }
    bool IsBelowLimit() override { return belowLimit; }
    UserDataObjects::ISymbolListPtr GetSymbolList() override;
    Tracks::ITrack_Ptr CreateTrackCopy(Tracks::UdoID_t id) override
    {
        auto* target = new TestCopy(this, refuseCopies);
        auto* source = new Tracks::CTrack(this, id);
        target->CopyHeaderFrom(source);
        delete static_cast<Tracks::ITrackInfo*>(source);
        return Tracks::ITrack_Ptr(static_cast<Tracks::ITrack*>(target));
    }
};

class SymbolItem final : public UserDataObjects::ISymbolItem {
public:
    explicit SymbolItem(uint16_t id) : m_id(id) {}
    QString GetName() override { return QString::number(m_id); }
    QPixmap GetPixmap(int, int) override { return {}; }
    uint16_t GetId() override { return m_id; }

private:
    uint16_t m_id;
};

class SymbolList final : public UserDataObjects::ISymbolList {
public:
    explicit SymbolList(std::vector<uint16_t> ids) : m_ids(std::move(ids)) {}
    int Count() override { return static_cast<int>(m_ids.size()); }
    UserDataObjects::ISymbolItemPtr GetItem(int i) override
    {
        return UserDataObjects::ISymbolItemPtr(new SymbolItem(m_ids.at(static_cast<size_t>(i))));
    }
    bool IsWaypointKind() override { return false; }

private:
    std::vector<uint16_t> m_ids;
};

UserDataObjects::ISymbolListPtr TestTracks::GetSymbolList()
{
    if (symbols.empty())
        return CTracksDataProvider::GetSymbolList();
    return UserDataObjects::ISymbolListPtr(new SymbolList(symbols));
}

std::vector<TrackPoint> WalkPoints(int count)
{
    std::vector<TrackPoint> points;
    for (int i = 0; i < count; ++i) {
        UgdsStorePoint_t units;
        TrackPoint p;
        p.lat = UgdsApi::LatToStoreUnits(units, 46.5 + 0.001 * i);
        p.lon = UgdsApi::LonToStoreUnits(units, 7.25 + 0.0005 * i);
        p.time = 1000000u + 60u * static_cast<uint32_t>(i);
        p.flags = static_cast<int32_t>((500.0 + 10.0 * i) * 256.0) << 8;
        points.push_back(p);
    }
    return points;
}

class TrackListFlowTest : public wptflowtest::WptFlowFixture {
protected:
    void SetUp() override
    {
        SetUpFrameWithStore(store_);
        if (HasFatalFailure())
            return;
        SetUnitFormatter(&formatter_);
        tracks_ = new TestTracks();
        data_ = Tracks::ITracksDataProvider_Ptr(tracks_);
        map_ = std::make_unique<cvnScreensTesting::RecordingMapEntries>(&log_);
        importExport_ = std::make_unique<cvnScreensTesting::ImportExportEntries>();
        cvnScreensTesting::RegisterScriptedMessageBoxFlow(&log_);
        cvnScreensTesting::RegisterRecordingFlows(&log_, {"ImportFlow", "ExportFlow"});
        RegisterFlowFactory(QStringLiteral("TrackDetailsFlow"), CreateTrackDetailsFlow);
        RegisterFlowFactory(QStringLiteral("TrackListFlow"), [this] {
            TrackListFlowServices s;
            s.systemManager = [this]() -> QObject* { return &card_; };
            s.dataProvider = [this] { return data_; };
            return new TrackListFlowMngr(nullptr, s);
        });
    }
    void TearDown() override
    {
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* type : {"TrackListFlow", "TrackDetailsFlow", "MessageBoxFlow", "ImportFlow", "ExportFlow"})
            RegisterFlowFactory(QLatin1String(type), nullptr);
        importExport_.reset();
        map_.reset();
        data_.reset();
        SetUnitFormatter(nullptr);
        store_.reset();
        MainFramePopupTest::TearDown();
        // The timers made from it are gone with the flows.
        clock_.reset();
        SetModelKind(ProductConfig::kSelectedModelKind);
    }

    void Record(int points = 30)
    {
        for (const TrackPoint& p : WalkPoints(points))
            ASSERT_EQ(store_->Manager().Store()->TRK_AddActivePoint(p), 1);
        ASSERT_TRUE(data_->ActiveTrackHasPoints());
    }
    // A saved copy of the active track.
    Tracks::UdoID_t Store(const char* name, bool favorite = false, int symbol = -1)
    {
        Tracks::ITrack_Ptr copy = data_->CreateTrackCopy(Tracks::kActiveTrackId);
        EXPECT_TRUE(copy);
        if (!copy)
            return 0;
        copy->SetCreationTimeNow();
        copy->SetName(QString::fromUtf8(name));
        copy->SetFavorite(favorite);
        if (symbol >= 0)
            copy->SetSymbolById(symbol);
        EXPECT_EQ(copy->Save(), 1) << name;
        return TrackPages::InfoOf(copy)->GetId();
    }
    // The active track recorded, "Alpine Loop" (favourite) and "Birch Trail" stored.
    void Fill()
    {
        ASSERT_NO_FATAL_FAILURE(Record());
        alpine_ = Store("Alpine Loop", true);
        birch_ = Store("Birch Trail");
    }
    int Stored() const
    {
        Tracks::ITrackInfoList_Ptr list = data_->CreateTrackList(QStringLiteral("SEARCH(TRACKS), SORT_BY(NAME)"));
        return list ? list->Count() - 1 : -1;  // less the active row
    }

    // As the main menu opens it.
    TrackListFlowMngr* Open()
    {
        auto* flow = qobject_cast<TrackListFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("TrackListFlow"), QStringLiteral("TrackList"), true));
        if (flow != nullptr)
            flow->setGeometry(0, 0, 240, 320);
        Settle();
        return flow;
    }
    static TrackDetailsFlowMngr* Details(const char* instance = "TrackDetails")
    {
        return qobject_cast<TrackDetailsFlowMngr*>(
            FindFlow(QStringLiteral("TrackDetailsFlow"), QLatin1String(instance)));
    }
    static Strings Names(const TrackListFlowMngr* flow)
    {
        Strings names;
        for (int row = 0; flow->List() && row < flow->List()->Count(); ++row) {
            QString name;
            flow->List()->GetItem(row)->GetName(name);
            names.push_back(name.toStdString());
        }
        return names;
    }
    static QString Text(const QWidget* screen, const char* name)
    {
        const auto* box = screen != nullptr ? screen->findChild<CvnTextBox*>(QLatin1String(name)) : nullptr;
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }
    static bool Shown(const QWidget* screen, const char* name)
    {
        const auto* widget = screen != nullptr ? screen->findChild<QWidget*>(QLatin1String(name)) : nullptr;
        return widget != nullptr && widget->isVisibleTo(screen);
    }
    // The row as the list paints it, in the template row's texts.
    static Strings PaintedRow(TrackListScreen* screen, int row)
    {
        QStyleOptionViewItem option;
        screen->PaintItem(screen->Model()->index(row, 0), screen->Row(), option);
        const TrackListItem* item = screen->Row();
        return {Text(item, "textName").toStdString(), Text(item, "textDistance").toStdString().empty() ? "" : "length",
                Text(item, "textStartTime").toStdString().empty() ? "" : "time",
                Shown(item, "iconFavorite") ? "favourite" : ""};
    }
    // Posted events, then the deletions they asked for.
    static void SettleDeletions()
    {
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static bool Answer(int result)
    {
        cvnScreensTesting::ScriptedMessageBoxFlow* boxes = cvnScreensTesting::MessageBoxes();
        return boxes != nullptr && boxes->Answer(result);
    }
    bool Logged(const std::string& line) const { return std::find(log_.begin(), log_.end(), line) != log_.end(); }
    static void Key(QWidget* screen, int key, bool repeat = false)
    {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(screen, &up);
        Settle();
    }

    Log log_;
    UnitFormatter formatter_;
    std::unique_ptr<cvnScreensTesting::TestUserStore> store_;
    TestTracks* tracks_ = nullptr;
    Tracks::ITracksDataProvider_Ptr data_;
    std::unique_ptr<cvnScreensTesting::RecordingMapEntries> map_;
    std::unique_ptr<cvnScreensTesting::ImportExportEntries> importExport_;
    CardSignals card_;
    Tracks::UdoID_t alpine_ = 0, birch_ = 0;
    std::unique_ptr<cvnUICoreTesting::ManualUiClock> clock_;
    cvnScreensTesting::TextInputScript input_;
    cvnScreensTesting::ScriptedTextInputGuard inputGuard_{&input_};
};

// ---- The list -----------------------------------------------------------------------------

TEST_F(TrackListFlowTest, TheListShowsTheActiveTrackFirstThenTheStoredTracksWithTheirMarks)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    TrackListFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    TrackListScreen* screen = flow->ListScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isVisible());
    EXPECT_EQ(Names(flow), (Strings{"Active Track", "Alpine Loop", "Birch Trail"}));
    EXPECT_EQ(PaintedRow(screen, 0), (Strings{"Active Track", "length", "time", ""}));
    EXPECT_EQ(PaintedRow(screen, 1), (Strings{"Alpine Loop", "length", "time", "favourite"}));
    EXPECT_EQ(PaintedRow(screen, 2), (Strings{"Birch Trail", "length", "time", ""}));
    EXPECT_EQ(Text(screen, "txtFilter"), QStringLiteral("Name"));
    EXPECT_EQ(Text(screen, "txtNumOfTracks"), QStringLiteral("3"));
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/1"));
    EXPECT_TRUE(Shown(screen->Row(), "btnGo"));
    SaveScreen(*screen, QStringLiteral("TrackListScreen"));

    // A tap on a stored row opens its details, the list hidden behind them; back shows the list.
    TapRow(screen, 2);
    TrackDetailsFlowMngr* details = Details();
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isVisible());
    EXPECT_FALSE(flow->isVisible());
    EXPECT_EQ(TrackPages::NameOf(TrackPages::InfoOf(details->Track())), QStringLiteral("Birch Trail"));
    EXPECT_FALSE(details->IsNewTrack());
    Press(details->DetailsScreen(), "btnBack");
    EXPECT_TRUE(flow->isVisible());
}

// A listed track whose record can no longer be read warns and opens no details.
TEST_F(TrackListFlowTest, AStoredTrackThatCannotBeReadWarnsAndOpensNoDetails)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    TrackListFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    TrackListScreen* screen = flow->ListScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(Names(flow), (Strings{"Active Track", "Alpine Loop", "Birch Trail"}));
    // Gone from the store behind the list's back (another program, a damaged file).
    ASSERT_EQ(store_->Manager().Store()->TRK_DeleteTrack(birch_, nullptr), 1);
    ASSERT_EQ(flow->List()->Count(), 3);
    EXPECT_TRUE(data_->GetObject(birch_)->IsNotAvailable());
    EXPECT_FALSE(data_->GetObject(alpine_)->IsNotAvailable());
    log_.clear();
    TapRow(screen, 2);
    EXPECT_TRUE(Logged("box 'Active track is not available' 'Warning' 1010 0")) << ::testing::PrintToString(log_);
    EXPECT_EQ(Details(), nullptr);
    EXPECT_TRUE(flow->isVisible());
}

TEST_F(TrackListFlowTest, ANewActivePointRepaintsRowZeroOnlyAndAMakeUpChangeResetsTheList)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    TrackListFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    TrackListScreen* screen = flow->ListScreen();
    ASSERT_NE(screen->Model(), nullptr);
    QSignalSpy changed(screen->Model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(screen->Model(), &QAbstractItemModel::modelReset);
    auto* list = static_cast<Tracks::CTrackInfoList*>(flow->List().data())->List();
    const cvnDGeodeticPos3D_t where{7.3, 46.6, 900.0};

    list->OnItemUpdated(static_cast<int>(Tracks::kActiveTrackId), where, false);
    Settle();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 0);
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>().row(), 0);
    EXPECT_EQ(reset.count(), 0);

    // A new stored track changes the make-up: the whole list is counted again.
    Store("Cedar Path");
    list->OnItemUpdated(static_cast<int>(Tracks::kActiveTrackId), where, true);
    Settle();
    EXPECT_GE(reset.count(), 1);
    EXPECT_EQ(Text(screen, "txtNumOfTracks"), QStringLiteral("4"));
}

TEST_F(TrackListFlowTest, UnderKeypadNavigationLeftPreviewsRightGoesAndHeldKeysDoNothing)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    CorvanaControls::SetKeypadNavigation(true);
    TrackListFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    TrackListScreen* screen = flow->ListScreen();
    EXPECT_FALSE(Shown(screen->Row(), "btnGo"));
    QSignalSpy preview(screen, &TrackListScreen::sigPreviewOnMap);
    QSignalSpy go(screen, &TrackListScreen::sigGoButtonClicked);
    // No current row: nothing.
    screen->List()->setCurrentIndex(QModelIndex());
    Key(screen, Qt::Key_Left);
    EXPECT_EQ(preview.count(), 0);
    screen->List()->setCurrentIndex(screen->Model()->index(1, 0));
    Key(screen, Qt::Key_Left, true);
    Key(screen, Qt::Key_Right, true);
    EXPECT_EQ(preview.count() + go.count(), 0);
    Key(screen, Qt::Key_Left);
    Key(screen, Qt::Key_Right);
    ASSERT_EQ(preview.count(), 1);
    ASSERT_EQ(go.count(), 1);
    EXPECT_EQ(preview.at(0).at(0).toInt(), 1);
    EXPECT_EQ(go.at(0).at(0).toInt(), 1);
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(),
                            [](const std::string& line) {
                                return line.rfind("map: PreviewOnMap ", 0) == 0 &&
                                       line.find(" 1OnMapCanceled()") != std::string::npos;
                            }),
              1)
        << ::testing::PrintToString(log_);
    CorvanaControls::SetKeypadNavigation(false);
}

TEST_F(TrackListFlowTest, TheMenuFollowsActivePointsEntriesKeypadAndView)
{
    struct Case {
        const char* what;
        bool points;
        int stored;
        bool keypad;
        bool favorites;
        Strings texts;
    };
    const std::vector<Case> cases = {
        {"recording, two stored", true, 2, false, false,
         {"Save Active Track", "Sort & Search", "Clear Active Track", "Hide Active Track", "Show All Tracks",
          "Import...", "Export...", "Delete All"}},
        {"keypad", true, 2, true, false,
         {"Save Active Track", "Sort & Search", "Clear Active Track", "Hide Active Track", "Show All Tracks",
          "Delete All"}},
        {"favourites only", true, 2, false, true,
         {"Save Active Track", "Sort & Search", "View All", "Clear Active Track", "Hide Active Track",
          "Show All Tracks", "Import...", "Export...", "Delete All"}},
        {"no points, one stored", false, 1, false, false,
         {"Sort & Search", "Show Active Track", "Show All Tracks", "Import...", "Export...", "Delete All"}},
        {"no points, nothing stored: the active row alone", false, 0, false, false,
         {"Sort & Search", "Show Active Track", "Show All Tracks", "Import..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.stored > 0 || c.points) {
            ASSERT_NO_FATAL_FAILURE(Record());
        }
        if (c.stored > 0)
            Store("Alpine Loop", true);
        if (c.stored > 1)
            Store("Birch Trail");
        if (!c.points && data_->ActiveTrackHasPoints()) {
            ASSERT_TRUE(data_->ClearActiveTrack());
        }
        store_->textSettings[kSortSetting] = c.favorites ? QStringLiteral("4;1") : QStringLiteral("4;0");
        CorvanaControls::SetKeypadNavigation(c.keypad);
        TrackListFlowMngr* flow = Open();
        ASSERT_NE(flow, nullptr);
        flow->OnContextMenu();
        Settle();
        EXPECT_EQ(MenuTexts(), c.texts);
        CloseMenu();
        CorvanaControls::SetKeypadNavigation(false);
    }
}

TEST_F(TrackListFlowTest, ExportPassesTheListedTracksWithoutTheActiveTrack)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    TrackListFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(Names(flow).front(), "Active Track");
    flow->OnContextMenu();
    Settle();
    Choose("Export...");
    EXPECT_TRUE(Logged("ExportFlow: SetData 128 " + std::to_string(alpine_) + " " + std::to_string(birch_)))
        << ::testing::PrintToString(log_);
    for (const std::string& line : log_)
        EXPECT_EQ(line.find(" 23"), std::string::npos) << line;
}

TEST_F(TrackListFlowTest, ClearAndDeleteAllAskFirstAndActOnYesOnly)
{
    struct Case {
        const char* what;
        const char* entry;
        const char* box;
        int answer;
        int points;  // active-track points afterwards: 1 some, 0 none
        int stored;
        bool map;
    };
    const std::vector<Case> cases = {
        {"clear, No", "Clear Active Track", "box 'Clear Active Track?' 'Confirm' 100c 0 to 1OnMB_ClearActiveTrack(int)",
         8, 1, 2, false},
        {"clear, Yes", "Clear Active Track", "box 'Clear Active Track?' 'Confirm' 100c 0 to 1OnMB_ClearActiveTrack(int)",
         4, 0, 2, true},
        {"delete all, No", "Delete All", "box 'Delete All Tracks?' 'Delete' 200c 0 to 1OnMB_DeleteAllTracks(int)", 8,
         1, 2, false},
        {"delete all, Yes", "Delete All", "box 'Delete All Tracks?' 'Delete' 200c 0 to 1OnMB_DeleteAllTracks(int)", 4,
         1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        log_.clear();
        ASSERT_NO_FATAL_FAILURE(Fill());
        TrackListFlowMngr* flow = Open();
        ASSERT_NE(flow, nullptr);
        flow->OnContextMenu();
        Settle();
        ASSERT_NO_FATAL_FAILURE(Choose(c.entry));
        EXPECT_TRUE(Logged(c.box)) << ::testing::PrintToString(log_);
        ASSERT_TRUE(Answer(c.answer));
        Settle();
        EXPECT_EQ(data_->ActiveTrackHasPoints() ? 1 : 0, c.points);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(Logged("map: Show"), c.map);
    }
}

// ---- Sort, filter, search -----------------------------------------------------------------

TEST_F(TrackListFlowTest, SortButtonsActAtOnceTheFilterFollowsAndBackStoresSortAndFilterOnly)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    store_->textSettings[kSortSetting] = QStringLiteral("3;0");  // by colour
    TrackListFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(Text(flow->ListScreen(), "txtFilter"), QStringLiteral("Color"));
    flow->OnContextMenu();
    Settle();
    Choose("Sort & Search");
    TrackSortScreen* sort = flow->SortScreen();
    ASSERT_NE(sort, nullptr);
    EXPECT_FALSE(flow->ListScreen()->isVisible());
    auto* byColor = sort->findChild<CvnPushRadioButton*>(QStringLiteral("btnTypeSort"));
    ASSERT_NE(byColor, nullptr);
    EXPECT_TRUE(byColor->isChecked());
    EXPECT_EQ(Text(sort, "lblTrkFilter"), QStringLiteral("All"));
    SaveScreen(*sort, QStringLiteral("TrackSortScreen"));

    struct Step {
        const char* button;
        int mode;
    };
    for (const Step& s : {Step{"btnNearestSort", 1}, Step{"btnDateCreatedSort", 2}, Step{"btnNameSort", 4}}) {
        Press(sort, s.button);
        int mode = 0;
        flow->State()->GetSortMode(mode);
        EXPECT_EQ(mode, s.mode) << s.button;
    }
    Press(sort, "btnFilter");
    EXPECT_EQ(Text(sort, "lblTrkFilter"), QStringLiteral("Favorites"));
    Press(sort, "btnBack");
    SettleDeletions();
    EXPECT_TRUE(flow->ListScreen()->isVisible());
    EXPECT_EQ(Names(flow), (Strings{"Active Track", "Alpine Loop"}));
    EXPECT_EQ(Text(flow->ListScreen(), "txtFilter"), QStringLiteral("Favorites-Name"));
    EXPECT_EQ(store_->textSettings[kSortSetting], QStringLiteral("3;0")) << "nothing stored before back";

    Press(flow->ListScreen(), "btnBack");
    EXPECT_EQ(store_->textSettings[kSortSetting], QStringLiteral("4;1"));
}

TEST_F(TrackListFlowTest, SearchByNameNarrowsTheListAndIsNotStored)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    TrackListFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    flow->OnSortAndSearch();
    Settle();
    // Cancelled: the sort page still finishes, and the unchanged query is not rebuilt.
    input_.accept = false;
    const Tracks::ITrackInfoList_Ptr before = flow->List();
    Press(flow->SortScreen(), "btnSearch");
    SettleDeletions();
    EXPECT_EQ(input_.title, QStringLiteral("Search by name"));
    EXPECT_EQ(flow->SortScreen(), nullptr);
    EXPECT_EQ(flow->List(), before);

    flow->OnSortAndSearch();
    Settle();
    input_.accept = true;
    input_.text = QStringLiteral("Birch");
    Press(flow->SortScreen(), "btnSearch");
    SettleDeletions();
    EXPECT_EQ(Names(flow), (Strings{"Active Track", "Birch Trail"}));
    Press(flow->ListScreen(), "btnBack");
    EXPECT_EQ(store_->textSettings[kSortSetting], QStringLiteral("4;0"));
    EXPECT_EQ(store_->textSettings[kSortSetting].indexOf(QStringLiteral("Birch")), -1);
}

// ---- Save Active Track --------------------------------------------------------------------

TEST_F(TrackListFlowTest, SaveActiveTrackGivesTheFirstUnusedSymbolOrTen)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    // The symbols the listed tracks use, as the store reports them.
    std::vector<uint16_t> used;
    {
        Tracks::ITrackInfoList_Ptr list = data_->CreateTrackList(QStringLiteral("SEARCH(TRACKS), SORT_BY(NAME)"));
        for (int row = 0; list && row < list->Count(); ++row)
            used.push_back(list->GetItem(row)->GetSymbolId());
    }
    ASSERT_FALSE(used.empty());
    const uint16_t u = used.front();
    const uint16_t free1 = static_cast<uint16_t>(std::max_element(used.begin(), used.end())[0] + 1);
    const uint16_t free2 = static_cast<uint16_t>(free1 + 1);
    struct Case {
        const char* what;
        std::vector<uint16_t> symbols;
        int expected;
    };
    const std::vector<Case> cases = {
        {"a used symbol is passed over", {u, free1, free2}, free1},
        {"the list's order, not the ids'", {free2, u, free1}, free2},
        {"every symbol used", used, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tracks_->symbols = c.symbols;
        TrackListFlowMngr* flow = Open();
        ASSERT_NE(flow, nullptr);
        flow->OnSaveActiveTrack();
        Settle();
        TrackDetailsFlowMngr* details = Details();
        ASSERT_NE(details, nullptr);
        EXPECT_TRUE(details->IsNewTrack());
        // Held here: leaving drops the flow's.
        const Tracks::ITrack_Ptr held = details->Track();
        auto* copy = dynamic_cast<TestCopy*>(held.data());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->symbol, c.expected);
        if (c.expected == free1)
            SaveScreen(*details->DetailsScreen(), QStringLiteral("TrackDetails_newTrack"));
        Press(details->DetailsScreen(), "btnBack");
        ASSERT_TRUE(Answer(8));
        Settle();
        EXPECT_EQ(copy->saves, 0) << "No stores nothing";
        Press(flow->ListScreen(), "btnBack");
        cvnUICoreTesting::DeleteFlows(frame_);
        SettleDeletions();
    }
}

TEST_F(TrackListFlowTest, SaveActiveTrackRefusesWithoutSpaceOrOverTheLimit)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    TrackListFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    tracks_->space = false;
    flow->OnSaveActiveTrack();
    tracks_->space = true;
    tracks_->belowLimit = false;
    flow->OnSaveActiveTrack();
    Settle();
    EXPECT_EQ(Details(), nullptr);
    EXPECT_TRUE(Logged("box 'Track cannot be created. Memory on your Ventrix/SD Card extremely low. Please create "
                       "space and re-save.' 'Warning' 1010 0"))
        << ::testing::PrintToString(log_);
    EXPECT_TRUE(Logged("box 'The maximum number of tracks has been reached' 'Warning' 1010 0"));
}

TEST_F(TrackListFlowTest, LeavingANewTrackAsksNoStoresNothingYesStoresAndClosesAfterTheSavingNotice)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    clock_ = std::make_unique<cvnUICoreTesting::ManualUiClock>();
    cvnUICoreTesting::ManualUiClock& clock = *clock_;
    TrackListFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    const int stored = Stored();

    flow->OnSaveActiveTrack();
    Settle();
    TrackDetailsFlowMngr* details = Details();
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(flow->isVisible());
    Press(details->DetailsScreen(), "btnBack");
    EXPECT_TRUE(Logged("box 'Save Track?' 'Save Track?' 200c 0 to 1OnCancelSaveMboxConfirm(int)"));
    ASSERT_TRUE(Answer(8));
    Settle();
    EXPECT_EQ(Stored(), stored);
    EXPECT_TRUE(flow->isVisible());

    flow->OnSaveActiveTrack();
    Settle();
    details = Details();
    ASSERT_NE(details, nullptr);
    const QString name = TrackPages::NameOf(TrackPages::InfoOf(details->Track()));
    Press(details->DetailsScreen(), "btnBack");
    ASSERT_TRUE(Answer(4));
    Settle();
    EXPECT_EQ(Stored(), stored + 1);
    auto* popup = details->findChild<TescaInfoPopupEx*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->findChildren<CvnTextBox*>().size(), 0);
    SaveScreen(*details, QStringLiteral("TrackDetails_saving"));
    clock.Advance(TrackDetailsFlowMngr::kSavingInfoMs - 1);
    Settle();
    EXPECT_TRUE(details->DetailsScreen()->isVisible()) << "the notice stays its 2000 ms";
    clock.Advance(1);
    Settle();
    EXPECT_FALSE(details->DetailsScreen()->isVisible());
    EXPECT_TRUE(flow->isVisible());
    (void)name;
}

TEST_F(TrackListFlowTest, ARefusedSaveRemovesTheNoticeWarnsAndKeepsTheNewTrackOpen)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    clock_ = std::make_unique<cvnUICoreTesting::ManualUiClock>();
    cvnUICoreTesting::ManualUiClock& clock = *clock_;
    TrackListFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    const int stored = Stored();
    tracks_->refuseCopies = true;
    flow->OnSaveActiveTrack();
    Settle();
    TrackDetailsFlowMngr* details = Details();
    ASSERT_NE(details, nullptr);
    details->OnContextMenuClicked();
    Settle();
    EXPECT_EQ(MenuTexts(), (Strings{"Save", "Hide Track", "Favorite", "Preview on Map"}));
    Choose("Save");
    SettleDeletions();
    auto* refusing = dynamic_cast<TestCopy*>(details->Track().data());
    ASSERT_NE(refusing, nullptr);
    EXPECT_EQ(refusing->saves, 1);
    EXPECT_EQ(details->findChild<TescaInfoPopupEx*>(), nullptr);
    EXPECT_TRUE(Logged("box 'Track cannot be created. Memory on your Ventrix/SD Card extremely low. Please create "
                       "space and re-save.' 'Warning' 1010 0"))
        << ::testing::PrintToString(log_);
    clock.Advance(3 * TrackDetailsFlowMngr::kSavingInfoMs);
    Settle();
    EXPECT_TRUE(details->DetailsScreen()->isVisible());
    EXPECT_TRUE(details->IsNewTrack());
    EXPECT_FALSE(flow->isVisible());
    EXPECT_EQ(Stored(), stored);
}

// ---- The details flow ---------------------------------------------------------------------

class TrackDetailsFlowTest : public TrackListFlowTest {
protected:
    // The list opened and the row's details opened by a tap.
    TrackDetailsFlowMngr* OpenRow(int row)
    {
        list_ = Open();
        EXPECT_NE(list_, nullptr);
        if (list_ == nullptr)
            return nullptr;
        TapRow(list_->ListScreen(), row);
        return Details();
    }
    // The stored track as the store has it now.
    Tracks::ITrackInfo_Ptr StoredInfo(Tracks::UdoID_t id) { return data_->GetObject(id); }
    TrackListFlowMngr* list_ = nullptr;
};

TEST_F(TrackDetailsFlowTest, TheActiveTrackKeepsItsNameDescriptionAndSymbol)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    TrackDetailsFlowMngr* details = OpenRow(0);
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(TrackPages::InfoOf(details->Track())->IsActiveTrack());
    details->OnTrackNameClicked();
    details->OnEditDescriptionClicked();
    details->OnTrackIconClicked();
    Settle();
    EXPECT_EQ(input_.runs, 0);
    EXPECT_EQ(details->findChild<QWidget*>(QStringLiteral("IconSelectorScreen")), nullptr);
    EXPECT_TRUE(details->findChildren<IconSelectorScreen*>().isEmpty());
    // Its menu: neither Playback nor Favorite.
    details->OnContextMenuClicked();
    Settle();
    EXPECT_EQ(MenuTexts(), (Strings{"Save Active Track", "Go", "Hide Track", "Delete", "Preview on Map"}));
    CloseMenu();
}

TEST_F(TrackDetailsFlowTest, RenameRefusesAnEmptyNameWhileADescriptionMayBeEmptied)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    TrackDetailsFlowMngr* details = OpenRow(2);
    ASSERT_NE(details, nullptr);
    Tracks::ITrackInfo* info = TrackPages::InfoOf(details->Track());
    input_.text = QString();
    details->OnTrackNameClicked();
    Settle();
    EXPECT_EQ(input_.title, QStringLiteral("Track Name"));
    EXPECT_EQ(input_.initial, QStringLiteral("Birch Trail"));
    EXPECT_TRUE(Logged("box 'Track name cannot be empty.' 'Tracks' 1010 0")) << ::testing::PrintToString(log_);
    EXPECT_EQ(TrackPages::NameOf(info), QStringLiteral("Birch Trail"));
    input_.text = QStringLiteral("Cedar Path");
    details->OnTrackNameClicked();
    EXPECT_EQ(TrackPages::NameOf(info), QStringLiteral("Cedar Path"));

    details->OnTrackDescriptionClicked();
    Settle();
    QWidget* page = details->CurrentPage();
    ASSERT_NE(page, nullptr);
    input_.text = QString();
    details->OnContextMenuClicked();
    Settle();
    ASSERT_NO_FATAL_FAILURE(Choose("Edit..."));
    EXPECT_EQ(input_.title, QStringLiteral("Description"));
    EXPECT_TRUE(TrackPages::DescriptionOf(info).isEmpty());
    // Back and Description again: another page in front, the earlier one hidden behind it;
    // back returns to the details screen each time.
    details->OnBackButtonClicked();
    EXPECT_TRUE(details->DetailsScreen()->isVisible());
    details->OnTrackDescriptionClicked();
    Settle();
    QWidget* second = details->CurrentPage();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, page);
    EXPECT_EQ(details->findChildren<TrackDescriptionScreen*>().size(), 2);
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(page->isHidden());
    EXPECT_TRUE(details->DetailsScreen()->isHidden());
    details->OnBackButtonClicked();
    EXPECT_TRUE(details->DetailsScreen()->isVisible());
    EXPECT_TRUE(second->isHidden());
}

TEST_F(TrackDetailsFlowTest, MenuTogglesAreSavedOnlyWhenLeavingPreviewingOrGoing)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    struct Case {
        const char* what;
        const char* toggle;
        std::function<void(TrackDetailsFlowMngr*)> leave;
        bool favorite;
        bool visible;
    };
    const std::vector<Case> cases = {
        {"back", "Favorite", [](TrackDetailsFlowMngr* d) { Press(d->DetailsScreen(), "btnBack"); }, true, true},
        {"preview", "Hide Track", [](TrackDetailsFlowMngr* d) { d->OnPreviewTrackClicked(); }, true, false},
        {"go", "Favorite", [](TrackDetailsFlowMngr* d) { d->OnGotoTrack(); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackDetailsFlowMngr* details = OpenRow(2);
        ASSERT_NE(details, nullptr);
        const bool favoriteBefore = StoredInfo(birch_)->IsFavorite();
        const bool visibleBefore = StoredInfo(birch_)->IsVisible();
        details->OnContextMenuClicked();
        Settle();
        ASSERT_NO_FATAL_FAILURE(Choose(c.toggle));
        EXPECT_EQ(StoredInfo(birch_)->IsFavorite(), favoriteBefore) << "not at once";
        EXPECT_EQ(StoredInfo(birch_)->IsVisible(), visibleBefore) << "not at once";
        c.leave(details);
        Settle();
        EXPECT_EQ(StoredInfo(birch_)->IsFavorite(), c.favorite);
        EXPECT_EQ(StoredInfo(birch_)->IsVisible(), c.visible);
        cvnUICoreTesting::DeleteFlows(frame_);
        SettleDeletions();
    }
}

TEST_F(TrackDetailsFlowTest, DeleteAsksByKindOfTrackAndActsOnYesOnly)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    struct Case {
        const char* what;
        int row;
        const char* question;
        int answer;
        bool gone;
    };
    const std::vector<Case> cases = {
        {"stored, No", 2, "Delete Track?", 8, false},
        {"stored, Yes", 2, "Delete Track?", 4, true},
        {"active, Yes", 0, "Clear Active Track?", 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        const int stored = Stored();
        TrackDetailsFlowMngr* details = OpenRow(c.row);
        ASSERT_NE(details, nullptr);
        details->OnDeleteTrack();
        Settle();
        EXPECT_TRUE(Logged(std::string("box '") + c.question + "' 'Confirm' 200c 0 to 1OnMB_DeleteTrack(int)"))
            << ::testing::PrintToString(log_);
        ASSERT_TRUE(Answer(c.answer));
        Settle();
        if (c.row == 0) {
            EXPECT_EQ(data_->ActiveTrackHasPoints(), !c.gone);
        } else {
            EXPECT_EQ(Stored(), c.gone ? stored - 1 : stored);
        }
        EXPECT_EQ(list_->isVisible(), c.gone) << "the list comes back after a deletion";
        cvnUICoreTesting::DeleteFlows(frame_);
        SettleDeletions();
    }
}

// The active track's data fields while the drive records on: each throttled position the
// provider passes recomputes the track, and the page shows statistics of every point recorded
// so far, also when it is opened again from the details page.
TEST_F(TrackDetailsFlowTest, TheActiveTracksDataFieldsFollowTheRecording)
{
    clock_ = std::make_unique<cvnUICoreTesting::ManualUiClock>();
    cvnUICoreTesting::ManualUiClock& clock = *clock_;
    ASSERT_NO_FATAL_FAILURE(Record(20));
    TrackDetailsFlowMngr* details = OpenRow(0);
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(TrackPages::InfoOf(details->Track())->IsActiveTrack());
    Tracks::ITracksDataProvider_Ptr provider;
    details->QueryInterface(&provider);
    auto* recorder = provider ? dynamic_cast<Tracks::CTracksDataProvider*>(provider->GetSelf()) : nullptr;
    ASSERT_NE(recorder, nullptr);
    details->OnDDEButtonClicked();
    Settle();
    auto* page = details->findChild<TrackDDEScreen*>();
    ASSERT_TRUE(page != nullptr && page->isVisible());
    const auto panel = [page] { return page->Container(); };
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(Text(panel(), "txtPoints"), QStringLiteral("20"));
    const QString firstDuration = Text(panel(), "txtDurationInfo");
    const QString firstLength = Text(page, "txtDistance");

    // Ten more points a minute apart, then the next position past the provider's throttle.
    const std::vector<TrackPoint> walk = WalkPoints(30);
    const auto recordOn = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            ASSERT_EQ(store_->Manager().Store()->TRK_AddActivePoint(walk[i]), 1);
        cvnPVTData_t pvt;
        pvt.fixType = 0;
        pvt.position.latitude = 46.53;
        pvt.position.longitude = 7.27;
        clock.Advance(static_cast<int>(Tracks::CTracksDataProvider::kThrottleMs) + 1);
        recorder->OnPosition(pvt);
        Settle();
    };
    ASSERT_NO_FATAL_FAILURE(recordOn(20, 25));
    EXPECT_EQ(Text(panel(), "txtPoints"), QStringLiteral("25"));
    EXPECT_NE(Text(panel(), "txtDurationInfo"), firstDuration);
    EXPECT_NE(Text(page, "txtDistance"), firstLength);
    EXPECT_EQ(Text(page, "txtDuration"), Text(panel(), "txtDurationInfo"));

    // Back on the details page while it records, then the data fields again: all 30 points.
    const QString shownDuration = Text(panel(), "txtDurationInfo");
    details->OnBackButtonClicked();
    Settle();
    ASSERT_FALSE(page->isVisible());
    ASSERT_NO_FATAL_FAILURE(recordOn(25, 30));
    EXPECT_EQ(Text(panel(), "txtDurationInfo"), shownDuration) << "a hidden page waits";
    details->OnDDEButtonClicked();
    Settle();
    EXPECT_EQ(Text(panel(), "txtPoints"), QStringLiteral("30"));
    EXPECT_NE(Text(panel(), "txtDurationInfo"), shownDuration);
}

TEST_F(TrackDetailsFlowTest, PlaybackIsOfferedForStoredTracksExceptOnModelKindTwo)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        SetModelKind(kind);
        TrackDetailsFlowMngr* details = OpenRow(2);
        ASSERT_NE(details, nullptr);
        details->OnContextMenuClicked();
        Settle();
        const Strings texts = MenuTexts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Playback"), kind == 2 ? 0 : 1);
        if (kind != 2) {
            ASSERT_NO_FATAL_FAILURE(Choose("Playback"));
            EXPECT_TRUE(Logged("map: StartPlayTrack " + std::to_string(birch_) + " 1OnMapCanceledAfterPlayTrack()"))
                << ::testing::PrintToString(log_);
            // The map gets a replay of the stored track's points, which stops before it goes.
            auto* replay = dynamic_cast<CPlayTrackProvider*>(map_->lastReplay);
            ASSERT_NE(replay, nullptr);
            std::vector<TrackPoint> points;
            data_->GetObject(birch_)->GetPoints(points);
            ASSERT_GE(points.size(), 2u);
            EXPECT_EQ(replay->LastIndex(), int(points.size()) - 1);
            log_.clear();
            details->OnMapCanceledAfterPlayTrack();
            EXPECT_TRUE(Logged("map: StopPlayTrack")) << ::testing::PrintToString(log_);
        } else {
            CloseMenu();
        }
        cvnUICoreTesting::DeleteFlows(frame_);
        SettleDeletions();
    }
    SetModelKind(ProductConfig::kSelectedModelKind);
}

TEST_F(TrackDetailsFlowTest, OnAMediaModelTheReplayKnowsTheTracksMediaAndTheirPoints)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    {
        Tracks::ITrack_Ptr birch = data_->EditObject(data_->GetObject(birch_));
        ASSERT_TRUE(birch);
        // One file at point 3, one at point 7 (as an imported track names them), one of no point.
        const std::pair<const char*, const char*> files[] = {
            {"Photos\\bridge.jpg", "7"}, {"Photos\\hut.jpg", "3"}, {"Photos\\sky.jpg", ""}};
        for (const auto& [path, point] : files) {
            ASSERT_TRUE(birch->AddMedia(QString::fromLatin1(path), 0));
            birch->GetRecord()->GetMediaList()->back()->SetValue(0x4, QString::fromLatin1(point));
        }
        ASSERT_EQ(birch->Save(), 1);
    }
    SetModelKind(0);
    TrackDetailsFlowMngr* details = OpenRow(2);
    ASSERT_NE(details, nullptr);
    details->OnContextMenuClicked();
    Settle();
    ASSERT_NO_FATAL_FAILURE(Choose("Playback"));
    auto* replay = dynamic_cast<CPlayTrackProvider*>(map_->lastReplay);
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->LowestMediaIndex(), 3);
    EXPECT_EQ(replay->HighestMediaIndex(), 7);
    EXPECT_TRUE(replay->HasNextMediaPoint());
    details->OnMapCanceledAfterPlayTrack();
    SetModelKind(ProductConfig::kSelectedModelKind);
}

TEST_F(TrackDetailsFlowTest, OnAMediaModelTheMediaPageOffersDeletingTheShownFileAfterAsking)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    {
        Tracks::ITrack_Ptr birch = data_->EditObject(data_->GetObject(birch_));
        ASSERT_TRUE(birch);
        ASSERT_TRUE(birch->AddMedia(QStringLiteral("\\Photos\\hut.jpg"), 0));
        ASSERT_EQ(birch->Save(), 1);
    }
    SetModelKind(0);
    bool accept = false;
    RegisterFlowFactory(QStringLiteral("TrackDetailsFlow"), [this, &accept] {
        TrackDetailsFlowServices s;
        s.askModal = [this, &accept](QWidget*, const QString& text, unsigned flags, int ms) {
            log_.push_back("modal '" + text.toStdString() + "' " + QString::number(flags, 16).toStdString() + " " +
                           std::to_string(ms));
            return accept;
        };
        return new TrackDetailsFlowMngr(nullptr, s);
    });
    TrackDetailsFlowMngr* details = OpenRow(2);
    ASSERT_NE(details, nullptr);
    details->OnPicturesClicked();
    Settle();
    details->OnContextMenuClicked();
    Settle();
    const Strings texts = MenuTexts();
    ASSERT_NE(std::find(texts.begin(), texts.end(), "Add More Media"), texts.end()) << ::testing::PrintToString(texts);
    const auto remove = std::find_if(texts.begin(), texts.end(),
                                     [](const std::string& t) { return t.rfind("Delete ", 0) == 0; });
    ASSERT_NE(remove, texts.end()) << ::testing::PrintToString(texts);
    const std::string entry = *remove;
    ASSERT_NO_FATAL_FAILURE(Choose(entry.c_str()));
    EXPECT_TRUE(Logged("modal 'Are you sure?' 200c 600000"));
    EXPECT_TRUE(StoredInfo(birch_)->HasMedia()) << "No keeps the file";
    accept = true;
    details->OnDeleteMedia();
    Settle();
    EXPECT_FALSE(StoredInfo(birch_)->HasMedia());
    SetModelKind(ProductConfig::kSelectedModelKind);
}

// On a media model "Add Media" hands the attached files to the media flow in select mode and
// hides the details; the chosen files and a new recording are attached and stored, and the
// details come back when the media flow goes.
TEST_F(TrackDetailsFlowTest, OnAMediaModelAddMediaSelectsThroughTheMediaFlowAndStoresTheChoice)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    {
        Tracks::ITrack_Ptr birch = data_->EditObject(data_->GetObject(birch_));
        ASSERT_TRUE(birch);
        ASSERT_TRUE(birch->AddMedia(QStringLiteral("\\Photos\\hut.jpg"), 1));
        ASSERT_EQ(birch->Save(), 1);
    }
    SetModelKind(0);
    QPointer<SelectingMediaFlow> media;
    RegisterFlowFactory(QStringLiteral("MediaFlow"), [&media] { return media = new SelectingMediaFlow(); });
    TrackDetailsFlowMngr* details = OpenRow(2);
    ASSERT_NE(details, nullptr);
    details->OnContextMenuClicked();
    Settle();
    ASSERT_NO_FATAL_FAILURE(Choose("Add Media"));
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->entered, 1);
    EXPECT_EQ(media->attached, QStringList{QStringLiteral("\\Photos\\hut.jpg")});
    EXPECT_FALSE(details->isVisible());

    media->Choose({QStringLiteral("\\Photos\\hut.jpg"), QStringLiteral("\\Photos\\bridge.jpg")}, 1);
    Settle();
    media->Record(QStringLiteral("\\Memos\\summit.wav"));
    Settle();
    // The list reads from the track's record: the track stays while it is read.
    const Tracks::ITrack_Ptr birch = data_->EditObject(StoredInfo(birch_));
    ASSERT_TRUE(birch);
    const UserDataObjects::IMediaItemListPtr stored = birch->GetMediaList(0);
    ASSERT_TRUE(stored);
    QStringList paths = stored->GetPaths();
    paths.sort();
    EXPECT_EQ(paths, (QStringList{QStringLiteral("\\Memos\\summit.wav"), QStringLiteral("\\Photos\\bridge.jpg"),
                                  QStringLiteral("\\Photos\\hut.jpg")}));
    delete media.data();
    Settle();
    EXPECT_TRUE(details->isVisible());
    RegisterFlowFactory(QStringLiteral("MediaFlow"), nullptr);
    SetModelKind(ProductConfig::kSelectedModelKind);
}

// ---- Attach mode and the card -------------------------------------------------------------

TEST_F(TrackListFlowTest, AttachModeAddsTheFileOnceAndRefusesUnknownKinds)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    struct Case {
        const char* what;
        QString path;
        const char* box;
        bool closes;
        bool attached;
    };
    const QString photo = QStringLiteral("\\Photos\\hut.jpg");
    const std::vector<Case> cases = {
        {"unknown kind", QStringLiteral("\\Notes\\hut.xyz"),
         "box 'The media file type is not supported.' 'Warning' 1002 0", true, false},
        {"a picture", photo, nullptr, true, true},
        {"the same picture again", photo, "box 'This media file is already in the selected Track!' 'Info' 4002 0",
         false, true},
        {"no file", QString(), nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        QPointer<UIFlowMngr> flow = TrackListFlowAttachMedia(c.path);
        ASSERT_NE(flow, nullptr);
        auto* tracks = qobject_cast<TrackListFlowMngr*>(flow.data());
        ASSERT_NE(tracks, nullptr);
        tracks->setGeometry(0, 0, 240, 320);
        Settle();
        QSignalSpy back(flow.data(), SIGNAL(BackEvent(UIFlowMngr*)));
        TapRow(tracks->ListScreen(), 2);
        SettleDeletions();
        EXPECT_EQ(Details(), nullptr) << "attach mode opens no details";
        if (c.box != nullptr) {
            EXPECT_TRUE(Logged(c.box)) << ::testing::PrintToString(log_);
        }
        EXPECT_EQ(flow == nullptr, c.closes);
        EXPECT_EQ(back.count(), c.closes ? 1 : 0);
        if (!c.path.isEmpty()) {
            Tracks::ITrack_Ptr stored = data_->EditObject(data_->GetObject(birch_));
            ASSERT_TRUE(stored);
            EXPECT_EQ(static_cast<bool>(stored->GetMedia(c.path)), c.attached);
        }
        cvnUICoreTesting::DeleteFlows(frame_);
        SettleDeletions();
    }
}

TEST_F(TrackListFlowTest, TheCardRemovedWhileTheListIsHiddenReturnsToTheMap)
{
    ASSERT_NO_FATAL_FAILURE(Fill());
    TrackListFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    emit card_.SigSdCardRemove(QStringLiteral("\\SD Card"));
    EXPECT_FALSE(Logged("map: Show"));
    flow->OnSortAndSearch();
    Settle();
    emit card_.SigSdCardRemove(QStringLiteral("\\SD Card"));
    EXPECT_TRUE(Logged("map: Show"));
    log_.clear();
    Press(flow->SortScreen(), "btnBack");
    TapRow(flow->ListScreen(), 1);
    ASSERT_NE(Details(), nullptr);
    emit card_.SigSdCardRemove(QStringLiteral("\\SD Card"));
    EXPECT_TRUE(Logged("map: Show"));
}

#ifdef CVN_DEMO_WAYPOINTS
// The demo device's file in the store's track folder gives the list a stored row under the active one.
TEST_F(TrackListFlowTest, TheDemoTrackFileFillsTheList)
{
    data_.reset();
    store_.reset();
    const std::filesystem::path path(Host(cvnDemoRoot::kDemoTrackFile));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << cvnDemoRoot::DemoTrackGpx(46.5, 7.25);
    store_ = std::make_unique<cvnScreensTesting::TestUserStore>(Host(""));
    ASSERT_TRUE(store_->Open());
    tracks_ = new TestTracks();
    data_ = Tracks::ITracksDataProvider_Ptr(tracks_);
    TrackListFlowMngr* flow = Open();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(Names(flow), (Strings{"Active Track", "Riverside Loop"}));
    const Tracks::ITrack_Ptr loop = data_->EditObject(flow->List()->GetItem(1));
    ASSERT_TRUE(loop);
    QString points;
    TrackPages::InfoOf(loop)->GetPointCountText(points);
    EXPECT_EQ(points, QStringLiteral("24"));
}
#endif

}  // namespace

#include "TrackListFlowTest.moc"
