// The waypoint details flow, the creation flow and the waypoint flow's creation steps over a
// real store with fixture waypoints, the layouts library and the main frame: edits and what
// leaving writes, the menu by its conditions, the four ways of creating a waypoint, the
// "Save Waypoint?" answers, a store that refuses, and pictures on a media model.
#include "CorvanaControls.h"
#include "cvnCoordEntryWidget.h"
#include "CoordEntryScreen.h"
#include "CreateWptFlowMngr.h"
#include "CvnTextBox.h"
#include "IMapQuickInfo.h"
#include "ManualUiClock.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "ScreenLinks.h"
#include "TescaContextMenu.h"
#include "TescaInfoPopup.h"
#include "UiHelpers.h"
#include "UnitFormatter.h"
#include "WptCreateScreen.h"
#include "WptDetailsFlowMngr.h"
#include "WptFlowCreator.h"
#include "WptFlowFixture.h"
#include "WptFlowMngr.h"
#include "cvnCSettingValue.h"
#include "cvnCommonPopupFixture.h"
#include "cvnContextMenuRows.h"
#include "cvnPVTData.h"
#include "ProviderTestBus.h"
#include "cvnRecordingScreenFlows.h"
#include "cvnScriptedTextInput.h"
#include "cvnTestUserStore.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QAbstractButton>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnScreensTesting::Log;
using UserDataObjects::UdoID_t;

constexpr uint32_t kMruIcons = 0x1B00114B;
constexpr double kCampMetres = 533.0;

// A stored waypoint as the flows see it, with a store that can refuse and a child-waypoint mark.
class ScriptedWaypoint final : public Waypoints::IWaypoint {
public:
    explicit ScriptedWaypoint(Waypoints::IWaypointPtr inner) : m_inner(std::move(inner)) {}
    bool refuseSave = false;
    bool child = false;

    int GetKind() override { return m_inner->GetKind(); }
    UdoID_t GetId() override { return m_inner->GetId(); }
    QString GetName() override { return m_inner->GetName(); }
    QString GetTimeText() override { return m_inner->GetTimeText(); }
    QString GetComment() override { return m_inner->GetComment(); }
    bool IsFavorite() override { return m_inner->IsFavorite(); }
    bool HasMedia() override { return m_inner->HasMedia(); }
    QString GetFilePath() override { return m_inner->GetFilePath(); }
    uint16_t GetSymbolId() override { return m_inner->GetSymbolId(); }
    QPixmap GetIcon(int width, int height) override { return m_inner->GetIcon(width, height); }
    UserDataObjects::RoutePtr CreateGotoRoute() override { return m_inner->CreateGotoRoute(); }
    QSharedPointer<UserDataObjects::CPositionInfo> GetPositionInfo() override { return m_inner->GetPositionInfo(); }
    QString GetText() override { return m_inner->GetText(); }
    UserDataObjects::UdoPosition GetPosition() override { return m_inner->GetPosition(); }
    bool IsChildWaypoint() override { return child; }
    QString GetChildCode() override { return child ? QStringLiteral("GC12AB") : QString(); }
    bool SetName(const QString& name) override { return m_inner->SetName(name); }
    bool SetSymbol(int symbolId) override { return m_inner->SetSymbol(symbolId); }
    bool SetComment(const QString& comment) override { return m_inner->SetComment(comment); }
    void SetAltitude(const double* metres) override { m_inner->SetAltitude(metres); }
    void SetAltitudeText(const QString& text) override { m_inner->SetAltitudeText(text); }
    void SetPositionFromTexts(const QString& a, const QString& b, const QString& c, int zone, uint8_t primary) override
    {
        m_inner->SetPositionFromTexts(a, b, c, zone, primary);
    }
    void SetPosition(double latitude, double longitude) override { m_inner->SetPosition(latitude, longitude); }
    void SetFavorite(bool on) override { m_inner->SetFavorite(on); }
    void Project(const QString& bearing, const QString& distance, int unit) override
    {
        m_inner->Project(bearing, distance, unit);
    }
    int Save() override { return refuseSave ? 7 : m_inner->Save(); }
    int Delete() override { return m_inner->Delete(); }
    UserDataObjects::CMediaAttachments* Media() override { return m_inner->Media(); }

private:
    Waypoints::IWaypointPtr m_inner;
};

// The coordinate editor flow: the request it got; the test answers through edited.
class ElevationEditor : public UIFlowMngr {
    Q_OBJECT
public:
    explicit ElevationEditor(std::vector<CoordData>* requests, std::vector<std::string>* units)
        : m_requests(requests), m_units(units)
    {
    }
    void Start() override {}
signals:
    void edited(InputType type, QString text);
public slots:
    void OnCoordEntryClicked(int, CoordData data, QString unit)
    {
        m_requests->push_back(data);
        m_units->push_back(unit.toStdString());
    }

private:
    std::vector<CoordData>* m_requests;
    std::vector<std::string>* m_units;
};

// The media flow on a media model: a photo taken is announced by NewMediaCreated.
class MediaFlowDouble : public UIFlowMngr {
    Q_OBJECT
public:
    explicit MediaFlowDouble(Log* log) : m_log(log) {}
    void Start() override {}
    Q_INVOKABLE void RunTakeOnePhoto() { m_log->push_back("media: take photo"); }
    Q_INVOKABLE void OnEnterSelectMode(QStringList& files)
    {
        m_log->push_back("media: select " + std::to_string(files.size()));
    }
signals:
    void NewMediaCreated(QString path, int kind);
    void onMediaSelected(QStringList& files, int kind);

private:
    Log* m_log;
};

// The point the map hands back.
class PickedPoint final : public IMapQuickInfo {
public:
    PickedPoint(double latitude, double longitude, double elevation)
        : m_latitude(latitude), m_longitude(longitude), m_elevation(elevation)
    {
    }
    unsigned GetBearingSector() override { return 0; }
    int GetReverseBearing() override { return 0; }
    void GetPositionPair(double& latitude, double& longitude) override
    {
        latitude = m_latitude;
        longitude = m_longitude;
    }
    double GetElevation() override { return m_elevation; }

private:
    double m_latitude;
    double m_longitude;
    double m_elevation;
};

// What a caller of the creator hears.
class Caller : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> heard;
public slots:
    void OnExit(bool changed) { heard.push_back(changed ? "exit true" : "exit false"); }
    void OnSave() { heard.push_back("save"); }
    void OnViewParent() { heard.push_back("view parent"); }
};

class WptDetailsFlowTest : public wptflowtest::WptFlowFixture {
protected:
    void SetUp() override
    {
        SetModelKind(ProductConfig::kSelectedModelKind);
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        store_ = std::make_unique<cvnScreensTesting::TestUserStore>(Host(""));
        QString error;
        ASSERT_TRUE(store_->Open(&error)) << error.toStdString();
        // The objects the test reads live no longer than their manager.
        Waypoints::CreateWaypointsDataManager(data_);
        ids_ = store_->Store({{QStringLiteral("Birch"), 46.52, 7.25}, {QStringLiteral("Alder"), 46.51, 7.25}});
        ASSERT_EQ(std::count(ids_.begin(), ids_.end(), 0u), 0);
        WptCreationAtCurrentPosition = false;
        cvnScreensTesting::RegisterScriptedMessageBoxFlow(&log_);
        RegisterFlowFactory(QStringLiteral("WptDetailsFlow"), [this] { return new WptDetailsFlowMngr(nullptr, Services()); });
        RegisterFlowFactory(QStringLiteral("WptCreationFlow"), [this] { return new CreateWptFlowMngr(nullptr, Services()); });
        RegisterFlowFactory(QStringLiteral("CoordEditorFlow"),
                            [this] { return new ElevationEditor(&elevationRequests_, &elevationUnits_); });
        RegisterFlowFactory(QStringLiteral("MediaFlow"), [this] { return new MediaFlowDouble(&log_); });
        RegisterFlowFactory(QStringLiteral("WptFlow"), [this] {
            WptFlowServices s;
            s.systemManager = []() -> QObject* { return nullptr; };
            s.awards = []() -> IAwardsProvider* { return nullptr; };
            s.readPosition = [this](cvnPVTData_t& record) {
                record.position.status = fix_ ? cvnPositionData_t::kStatusValid : 0;
                record.position.latitude = 46.5;
                record.position.longitude = 7.25;
                return 0;
            };
            return new WptFlowMngr(nullptr, s);
        });
    }
    void TearDown() override
    {
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        data_.reset();
        store_.reset();
        MainFramePopupTest::TearDown();
        SetModelKind(ProductConfig::kSelectedModelKind);
        WptCreationAtCurrentPosition = false;
    }

    WptDetailsFlowServices Services()
    {
        WptDetailsFlowServices s;
        s.showMessageBox = [this](QWidget*, const QString& text, const QString& title, unsigned flags, int) {
            log_.push_back("modal '" + text.toStdString() + "' '" + title.toStdString() + "' " +
                           QString::number(flags, 16).toStdString());
            return modalAnswer_;
        };
        s.startRoute = [this](const UserDataObjects::RoutePtr&) {
            log_.push_back("route start");
            return true;
        };
        s.hasActiveRoute = [this] { return routeActive_; };
        s.stopActiveRoute = [this] { log_.push_back("route stop"); };
        return s;
    }

    // The stored waypoint read afresh from the store.
    Waypoints::IWaypointPtr Stored(UdoID_t id)
    {
        Waypoints::IWaypointsDataManagerPtr data = data_;
        return data->GetObject(id);
    }
    // The stored waypoint of that name: a store opened again from its files may number its
    // objects anew.
    Waypoints::IWaypointPtr StoredNamed(const QString& name)
    {
        Waypoints::IWaypointsDataManagerPtr data = data_;
        Waypoints::IWaypointListPtr list = data->CreateList(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME)"));
        for (int i = 0; list && i < list->Count(); ++i) {
            if (Waypoints::IWaypointPtr w = list->GetItem(i); w && w->GetName() == name)
                return w;
        }
        return {};
    }
    int StoredCount()
    {
        Waypoints::IWaypointsDataManagerPtr data = data_;
        Waypoints::IWaypointListPtr list = data->CreateList(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME)"));
        return list ? list->Count() : -1;
    }
    // The two ways the program stops. A stop request (Ctrl-C) ends its event loop (quit() would
    // close this fixture's windows first, as it closes the program's). The shell's unload, the
    // power-off and a restart close its window, whose widgets go before the loop ends: Qt tells
    // of the last window closed, then deletes them (the fixture's host stays).
    enum class Stop { kEventLoopEnds, kWindowCloses };
    static void StopTheProgram(Stop stop)
    {
        if (stop == Stop::kWindowCloses) {
            emit qGuiApp->lastWindowClosed();
            return;
        }
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    // The store closed, with everything that reads it, and opened again from its files.
    void ReopenStore()
    {
        data_.reset();
        store_.reset();
        store_ = std::make_unique<cvnScreensTesting::TestUserStore>(Host(""));
        QString error;
        ASSERT_TRUE(store_->Open(&error)) << error.toStdString();
        Waypoints::CreateWaypointsDataManager(data_);
    }
    // A stored waypoint opened for editing, wrapped.
    std::shared_ptr<ScriptedWaypoint> Open(UdoID_t id)
    {
        Waypoints::IWaypointsDataManagerPtr data = data_;
        Waypoints::IWaypointPtr waypoint = data->GetObject(id);
        return waypoint ? std::make_shared<ScriptedWaypoint>(data->EditObject(waypoint)) : nullptr;
    }
    // The details (or creation) flow opened over the waypoint as the creator opens it.
    template <class Flow = WptDetailsFlowMngr>
    Flow* OpenFlow(const QSharedPointer<Waypoints::IWaypoint>& waypoint, const char* type = "WptDetailsFlow",
                   const char* instance = "WptDetailsFlowInstance")
    {
        // A closed flow of the same instance name is gone first, so that the name finds the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(CWptFlowCreator::CreateFlow(QLatin1String(type), QLatin1String(instance), waypoint, &caller_,
                                                SLOT(OnExit(bool)), SLOT(OnSave()), SLOT(OnViewParent())));
        auto* flow = qobject_cast<Flow*>(FindFlow(QLatin1String(type), QLatin1String(instance)));
        if (flow != nullptr) {
            flow->setGeometry(0, 0, 240, 320);
            flow->show();
        }
        Settle();
        return flow;
    }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> boxes;
        for (const std::string& line : log_)
            if (line.rfind("box ", 0) == 0 || line.rfind("modal ", 0) == 0)
                boxes.push_back(line);
        return boxes;
    }
    template <class Flow>
    static bool Alive(const QPointer<Flow>& flow)
    {
        return flow != nullptr && flow->IsAlive();
    }

    cvnUICoreTesting::ManualUiClock clock_;
    Log log_;
    std::unique_ptr<cvnScreensTesting::TestUserStore> store_;
    Waypoints::IWaypointsDataManagerPtr data_;
    QVector<UdoID_t> ids_;
    Caller caller_;
    bool modalAnswer_ = true;
    bool routeActive_ = false;
    bool fix_ = false;
    std::vector<CoordData> elevationRequests_;
    std::vector<std::string> elevationUnits_;
    cvnScreensTesting::RecordingMapEntries map_{&log_};
    cvnScreensTesting::TextInputScript input_;
    cvnScreensTesting::ScriptedTextInputGuard inputGuard_{&input_};
};

// Each edit as the user makes it, what leaving writes, and exit(bool) saying whether it wrote.
TEST_F(WptDetailsFlowTest, EditsAreWrittenOnLeavingAndExitSaysWhetherTheyWere)
{
    struct Case {
        const char* what;
        std::function<void(WptDetailsFlowMngr*)> edit;
        bool exitValue;
        std::function<void(const Waypoints::IWaypointPtr&)> check;
        std::vector<std::string> boxes = {};
    };
    auto rename = [this](QString text) {
        return [this, text](WptDetailsFlowMngr* flow) {
            input_.text = text;
            InvokeBySignature(flow->DetailPage(), "1onEditName()");
            Settle();
        };
    };
    const QString longName = QString(130, QLatin1Char('x'));
    const std::vector<Case> cases = {
        {"nothing", [](WptDetailsFlowMngr*) {}, false,
         [](const Waypoints::IWaypointPtr& w) { EXPECT_EQ(w->GetName(), QStringLiteral("Birch")); }},
        {"renamed", rename(QStringLiteral("Larch")), true,
         [](const Waypoints::IWaypointPtr& w) { EXPECT_EQ(w->GetName(), QStringLiteral("Larch")); }},
        {"a name over the limit", rename(longName), true,
         [this, longName](const Waypoints::IWaypointPtr& w) {
             EXPECT_EQ(input_.maxLength, 127);
             EXPECT_EQ(w->GetName(), longName.left(127));
         }},
        {"an empty name", rename(QString()), true,
         [](const Waypoints::IWaypointPtr& w) { EXPECT_EQ(w->GetName(), QStringLiteral("Birch")); },
         {"box 'Waypoint name cannot be empty.' 'Waypoints' 1001 0"}},
        {"symbol", [](WptDetailsFlowMngr* f) { f->OnIconForWaypointSelected(7); }, true,
         [this](const Waypoints::IWaypointPtr& w) {
             EXPECT_EQ(w->GetSymbolId(), 7);
             EXPECT_TRUE(store_->textSettings[kMruIcons].startsWith(QStringLiteral("Flag, Blue"))) << "recent icons kept";
         }},
        {"description",
         [this](WptDetailsFlowMngr* f) {
             input_.text = QStringLiteral("By the bridge");
             f->OnDescriptionBtnClick();
             InvokeBySignature(f->DescriptionPage(), "1OnEditDescriptionClick()");
             Settle();
         },
         true, [](const Waypoints::IWaypointPtr& w) { EXPECT_EQ(w->GetComment(), QStringLiteral("By the bridge")); }},
        {"coordinates",
         [](WptDetailsFlowMngr* f) {
             f->OnLocationClick();
             f->OnCoordEntryClicked(true);
             ASSERT_NE(f->CoordEntry(), nullptr);
             // The entry's altitude is always 0: the coordinates alone are written.
             QMetaObject::invokeMethod(f->CoordEntry(), "CoordEntryResults", Q_ARG(double, 46.7),
                                       Q_ARG(double, 7.4), Q_ARG(double, 0.0), Q_ARG(bool, false));
             f->OnCoordEntryBack();
         },
         true,
         [](const Waypoints::IWaypointPtr& w) {
             EXPECT_NEAR(w->GetPosition().latitude, 46.7, 1e-9);
             EXPECT_NEAR(w->GetPosition().longitude, 7.4, 1e-9);
             EXPECT_EQ(w->GetPosition().altitude, UserDataObjects::kNoAltitude);
         }},
        {"favourite", [](WptDetailsFlowMngr* f) { f->OnWaypointMarkAsFavorite(); }, true,
         [](const Waypoints::IWaypointPtr& w) { EXPECT_TRUE(w->IsFavorite()); }},
        {"renamed, then saved by opening the menu",
         [rename](WptDetailsFlowMngr* f) {
             rename(QStringLiteral("Rowan"))(f);
             f->OnContextMenuClick();
             CloseMenu();
         },
         false, [](const Waypoints::IWaypointPtr& w) { EXPECT_EQ(w->GetName(), QStringLiteral("Rowan")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        caller_.heard.clear();
        // A fresh "Birch" for each case.
        const UdoID_t id = store_->Store({{QStringLiteral("Birch"), 46.52, 7.25}}).value(0);
        ASSERT_NE(id, 0u);
        auto waypoint = Open(id);
        QPointer<UIFlowMngr> flow = OpenFlow(QSharedPointer<Waypoints::IWaypoint>(waypoint.get(), [keep = waypoint](auto*) {}));
        ASSERT_NE(flow, nullptr);
        auto* details = qobject_cast<WptDetailsFlowMngr*>(flow.data());
        c.edit(details);
        if (!Alive(flow))
            continue;
        QSignalSpy back(flow.data(), &UIFlowMngr::BackEvent);
        InvokeBySignature(details, "1OnWptDetailBackClicked()");
        Settle();
        EXPECT_EQ(back.size(), 1);
        EXPECT_FALSE(Alive(flow));
        EXPECT_EQ(caller_.heard, (std::vector<std::string>{c.exitValue ? "exit true" : "exit false"}));
        Waypoints::IWaypointPtr stored = Stored(id);
        ASSERT_TRUE(stored);
        c.check(stored);
        EXPECT_EQ(Boxes(), c.boxes);
    }

    // A delete asks, writes at once and reports true; No deletes nothing.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "delete, Yes" : "delete, No");
        caller_.heard.clear();
        log_.clear();
        modalAnswer_ = yes;
        const int before = StoredCount();
        auto waypoint = Open(ids_[0]);
        QPointer<UIFlowMngr> flow = OpenFlow(QSharedPointer<Waypoints::IWaypoint>(waypoint.get(), [keep = waypoint](auto*) {}));
        ASSERT_NE(flow, nullptr);
        qobject_cast<WptDetailsFlowMngr*>(flow.data())->OnWaypointDelete();
        Settle();
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"modal 'Are you sure?' 'Delete' 200c"}));
        EXPECT_EQ(Alive(flow), !yes);
        EXPECT_EQ(caller_.heard, yes ? std::vector<std::string>{"exit true"} : std::vector<std::string>{});
        EXPECT_EQ(StoredCount(), before - (yes ? 1 : 0));
        if (Alive(flow))
            flow->close();
        Settle();
    }
}

// The program stops with the flow still open (Ctrl-C, the power-off and a restart end the event
// loop before the store closes): each edit its pages show is in the store opened again from its
// files. A waypoint being created is stored only by its own save.
TEST_F(WptDetailsFlowTest, EditsShownAtTheProgramsStopAreInTheStoreOpenedAgain)
{
    struct Case {
        const char* what;
        std::function<void(WptDetailsFlowMngr*)> edit;
        // The edited field as the store gives it, and its value after the edit.
        std::function<QString(const Waypoints::IWaypointPtr&)> field;
        QString after;
        const char* renamed = nullptr;
    };
    const std::vector<Case> cases = {
        {"description, its page left open",
         [this](WptDetailsFlowMngr* f) {
             input_.text = QStringLiteral("By the bridge");
             f->OnDescriptionBtnClick();
             InvokeBySignature(f->DescriptionPage(), "1OnEditDescriptionClick()");
             Settle();
         },
         [](const Waypoints::IWaypointPtr& w) { return w->GetComment(); }, QStringLiteral("By the bridge")},
        {"name",
         [this](WptDetailsFlowMngr* f) {
             input_.text = QStringLiteral("Larch");
             InvokeBySignature(f->DetailPage(), "1onEditName()");
             Settle();
         },
         [](const Waypoints::IWaypointPtr& w) { return w->GetName(); }, QStringLiteral("Larch"), "Larch"},
        {"favourite", [](WptDetailsFlowMngr* f) { f->OnWaypointMarkAsFavorite(); },
         [](const Waypoints::IWaypointPtr& w) { return QString::number(w->IsFavorite()); }, QStringLiteral("1")},
        {"coordinates",
         [](WptDetailsFlowMngr* f) {
             f->OnLocationClick();
             f->OnCoordEntryClicked(true);
             ASSERT_NE(f->CoordEntry(), nullptr);
             QMetaObject::invokeMethod(f->CoordEntry(), "CoordEntryResults", Q_ARG(double, 46.7), Q_ARG(double, 7.4),
                                       Q_ARG(double, 612.0), Q_ARG(bool, false));
         },
         [](const Waypoints::IWaypointPtr& w) { return QString::number(w->GetPosition().latitude, 'f', 6); },
         QStringLiteral("46.700000")},
    };
    for (const auto& [stop, how] : {std::pair{Stop::kEventLoopEnds, "the event loop ends"},
                                    std::pair{Stop::kWindowCloses, "the window closes"}})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + how);
        const QString name = QStringLiteral("Birch %1 %2").arg(QLatin1String(c.what).left(4)).arg(int(stop));
        const UdoID_t id = store_->Store({{name, 46.52, 7.25}}).value(0);
        ASSERT_NE(id, 0u);
        const QString before = c.field(Stored(id));
        ASSERT_NE(before, c.after);
        {
            auto waypoint = Open(id);
            QPointer<UIFlowMngr> flow =
                OpenFlow(QSharedPointer<Waypoints::IWaypoint>(waypoint.get(), [keep = waypoint](auto*) {}));
            ASSERT_NE(flow, nullptr);
            c.edit(qobject_cast<WptDetailsFlowMngr*>(flow.data()));
            EXPECT_EQ(c.field(Stored(id)), before) << "written before the stop";
            StopTheProgram(stop);
            EXPECT_TRUE(Alive(flow)) << "the stop is no leaving";
            if (Alive(flow))
                flow->close();
            Settle();
        }
        ReopenStore();
        Waypoints::IWaypointPtr stored = StoredNamed(c.renamed != nullptr ? QString::fromUtf8(c.renamed) : name);
        ASSERT_TRUE(stored);
        EXPECT_EQ(c.field(stored), c.after);
        // Gone again, so that the next stop's "Larch" is its own.
        EXPECT_EQ(stored->Delete(), 0);
    }

    // A new waypoint with its description typed, not saved yet: the stop stores nothing.
    const int before = StoredCount();
    {
        Waypoints::IWaypointsDataManagerPtr data = data_;
        Waypoints::IWaypointPtr waypoint = data->CreateWaypoint(46.53, 7.26, 700.0, QStringLiteral("Camp 15"));
        ASSERT_TRUE(waypoint);
        QPointer<CreateWptFlowMngr> flow = OpenFlow<CreateWptFlowMngr>(waypoint, "WptCreationFlow", "MainWptCreationFlow");
        ASSERT_NE(flow, nullptr);
        input_.text = QStringLiteral("Tents");
        flow->OnDescriptionBtnClick();
        InvokeBySignature(flow->DescriptionPage(), "1OnEditDescriptionClick()");
        Settle();
        StopTheProgram(Stop::kEventLoopEnds);
        StopTheProgram(Stop::kWindowCloses);
        if (Alive(flow))
            flow->close();
        Settle();
    }
    ReopenStore();
    EXPECT_EQ(StoredCount(), before);
}

// The elevation editor's field: the waypoint's value and the range of the elevation unit; the
// answer is written when leaving.
TEST_F(WptDetailsFlowTest, TheElevationEditorGetsTheUnitsRangeAndItsAnswerIsKept)
{
    // The position texts use the program's formatter: the store's here.
    auto* formatter = UserDataObjects::Services().formatter();
    ASSERT_NE(formatter, nullptr);
    SetUnitFormatter(formatter);
    struct Restore {
        ~Restore() { SetUnitFormatter(nullptr); }
    } restore;
    {
        auto stored = Open(ids_[0]);
        const double metres = 500.0;
        stored->SetAltitude(&metres);
        ASSERT_EQ(stored->Save(), 0);
    }
    auto waypoint = Open(ids_[0]);
    QPointer<WptDetailsFlowMngr> flow =
        OpenFlow(QSharedPointer<Waypoints::IWaypoint>(waypoint.get(), [keep = waypoint](auto*) {}));
    ASSERT_NE(flow, nullptr);
    flow->OnLocationClick();
    SaveScreen(*flow, QStringLiteral("WptLocationScreen_elevation"));
    struct Unit {
        int setting;
        std::string text;
        double top;
        double bottom;
        const char* value;
    };
    for (const Unit& u : {Unit{0, "m", 10000.0, -9998.0, "500"}, Unit{1, "ft", 32808.0, -32802.0, "1640"},
                          Unit{2, "yd", 10936.0, -10934.0, "547"}}) {
        SCOPED_TRACE(u.text);
        formatter->ApplySetting(UnitFormatter::kElevationUnits, cvnCSettingValue(static_cast<int32_t>(u.setting)));
        elevationRequests_.clear();
        elevationUnits_.clear();
        flow->onEditElevation();
        ASSERT_EQ(elevationRequests_.size(), 1u);
        EXPECT_EQ(elevationUnits_.front(), u.text);
        EXPECT_EQ(elevationRequests_.front().inputType, cvnInputWidget::NUMERIC);
        EXPECT_EQ(elevationRequests_.front().inputMask, QStringLiteral("#00000"));
        EXPECT_EQ(elevationRequests_.front().text, QString::fromLatin1(u.value));
        EXPECT_EQ(elevationRequests_.front().top, u.top);
        EXPECT_EQ(elevationRequests_.front().bottom, u.bottom);
    }
    // The answer in metres.
    formatter->ApplySetting(UnitFormatter::kElevationUnits, cvnCSettingValue(static_cast<int32_t>(0)));
    auto* editor = qobject_cast<ElevationEditor*>(FindFlow(QStringLiteral("CoordEditorFlow"), QStringLiteral("CoordEditorFlowId")));
    ASSERT_NE(editor, nullptr);
    emit editor->edited(cvnInputWidget::NUMERIC, QStringLiteral("1234"));
    InvokeBySignature(flow, "1OnWptDetailBackClicked()");
    Settle();
    EXPECT_EQ(caller_.heard, (std::vector<std::string>{"exit true"}));
    EXPECT_NEAR(Stored(ids_[0])->GetPosition().altitude, 1234.0, 0.01);
}

// A move typed on the coordinate entry (one digit of the latitude changed, then OK): the
// location page shows the new position with the elevation the waypoint had, or " ----- " where
// it had none; a stored waypoint keeps it in the store, a new one (from the current position)
// in what it will store.
TEST_F(WptDetailsFlowTest, AMoveOnTheCoordinateEntryKeepsTheElevation)
{
    auto* formatter = UserDataObjects::Services().formatter();
    ASSERT_NE(formatter, nullptr);
    SetUnitFormatter(formatter);
    struct Restore {
        ~Restore() { SetUnitFormatter(nullptr); }
    } restore;
    // Through the location page and the entry the flow opens: the page's "Edit..." slot, a digit
    // typed into the entry's first field, its OK; the page's elevation text afterwards.
    const auto move = [](WptDetailsFlowMngr* flow) -> QString {
        flow->OnLocationClick();
        if (flow->LocationPage() == nullptr)
            return QStringLiteral("no location page");
        InvokeBySignature(flow->LocationPage(), "1OnEditCoord()");
        CoordEntryScreen* entry = flow->CoordEntry();
        auto* fields = entry != nullptr ? entry->findChild<cvnCoordEntryWidget*>(QStringLiteral("coordEntryWidget"))
                                        : nullptr;
        if (fields == nullptr || fields->getCoords().isEmpty() || !entry->isVisible())
            return QStringLiteral("no coordinate entry");
        CoordData first = fields->getCoords().front();
        QString text = first.text;
        const int digit = static_cast<int>(text.lastIndexOf(QRegularExpression(QStringLiteral("[0-8]"))));
        if (digit < 0)
            return QStringLiteral("no digit to change in ") + text;
        text[digit] = QChar(text[digit].unicode() + 1);
        entry->onEdited(static_cast<InputType>(first.inputType), text);
        entry->findChild<QAbstractButton*>(QStringLiteral("btnBack"))->click();
        Settle();
        if (!flow->LocationPage()->isVisible())
            return QStringLiteral("the location page does not come back");
        return flow->LocationPage()->findChild<QWidget*>(QStringLiteral("labelElevation"))->property("text").toString();
    };
    for (const double* metres : {static_cast<const double*>(nullptr), &std::as_const(kCampMetres)}) {
        SCOPED_TRACE(metres != nullptr ? "stored, 533 m" : "stored, no elevation");
        const UdoID_t id = store_->Store({{QStringLiteral("Camp"), 46.5284, 7.2454}}).value(0);
        ASSERT_NE(id, 0u);
        {
            auto stored = Open(id);
            stored->SetAltitude(metres);
            ASSERT_EQ(stored->Save(), 0);
        }
        auto waypoint = Open(id);
        QPointer<WptDetailsFlowMngr> flow =
            OpenFlow(QSharedPointer<Waypoints::IWaypoint>(waypoint.get(), [keep = waypoint](auto*) {}));
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(move(flow), metres != nullptr ? QStringLiteral("533 m") : UnitFormatter::MissingText());
        InvokeBySignature(flow, "1OnWptDetailBackClicked()");
        Settle();
        const Waypoints::IWaypointPtr after = Stored(id);
        ASSERT_TRUE(after);
        EXPECT_NE(after->GetPosition().latitude, 46.5284) << "the move is stored";
        if (metres != nullptr)
            EXPECT_NEAR(after->GetPosition().altitude, 533.0, 0.01);
        else
            EXPECT_EQ(after->GetPosition().altitude, UserDataObjects::kNoAltitude);
        EXPECT_EQ(after->Delete(), 0);
    }
    {
        SCOPED_TRACE("new, 420 m");
        Waypoints::IWaypointsDataManagerPtr data = data_;
        Waypoints::IWaypointPtr waypoint = data->CreateWaypoint(46.53, 7.26, 420.0, QStringLiteral("Camp 16"));
        ASSERT_TRUE(waypoint);
        QPointer<CreateWptFlowMngr> flow = OpenFlow<CreateWptFlowMngr>(waypoint, "WptCreationFlow", "MainWptCreationFlow");
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(move(flow), QStringLiteral("420 m"));
        EXPECT_NEAR(waypoint->GetPosition().altitude, 420.0, 0.01);
        if (Alive(flow))
            flow->close();
        Settle();
    }
}

// The menu by its conditions: a child waypoint, keypad navigation, averaging started, an active
// route.
TEST_F(WptDetailsFlowTest, TheMenuFollowsChildKeypadAveragingAndTheActiveRoute)
{
    struct Case {
        const char* what;
        bool child;
        bool keypad;
        bool averaged;
        bool route;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"plain", false, false, false, false,
         {"Go", "Preview on map", "Calculate Position", "Favorite", "Delete"}},
        {"active route", false, false, false, true,
         {"Cancel Route", "Preview on map", "Calculate Position", "Favorite", "Delete"}},
        {"keypad", false, true, false, false, {"Go", "View on map", "Favorite", "Delete"}},
        {"averaged once", false, false, true, false,
         {"Go", "Preview on map", "Recalculate Position", "Favorite", "Delete"}},
        {"child waypoint", true, false, false, false,
         {"Go", "Preview on map", "Calculate Position", "View Parent Geocache", "Save as Waypoint"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        routeActive_ = c.route;
        auto waypoint = Open(ids_[0]);
        waypoint->child = c.child;
        QPointer<WptDetailsFlowMngr> flow = OpenFlow(
            QSharedPointer<Waypoints::IWaypoint>(waypoint.get(), [keep = waypoint](auto*) {}), "WptDetailsFlow",
            c.child ? "GcChildWptDetailsFlow" : "WptDetailsFlowInstance");
        ASSERT_NE(flow, nullptr);
        if (c.averaged) {
            flow->onCalculatePosition();
            delete flow->findChild<QWidget*>(QStringLiteral("CalcPosScreen"));
            Settle();
        }
        CorvanaControls::SetKeypadNavigation(c.keypad);
        flow->OnContextMenuClick();
        EXPECT_EQ(MenuTexts(), c.texts);
        CorvanaControls::SetKeypadNavigation(false);
        if (c.route) {
            Choose("Cancel Route");
            EXPECT_EQ(log_.back(), "route stop");
        } else if (c.child) {
            Choose("View Parent Geocache");
            EXPECT_EQ(caller_.heard, (std::vector<std::string>{"view parent"}));
            EXPECT_FALSE(Alive(flow));
        } else if (c.keypad) {
            Choose("View on map");
            EXPECT_EQ(log_.back(), "map: PreviewOnMap null 1OnMapCanceled()");
        } else if (!c.averaged) {
            Choose("Go");
            EXPECT_EQ(log_, (std::vector<std::string>{"route start", "map: Show"}));
        } else {
            CloseMenu();
        }
        if (Alive(flow))
            flow->close();
        Settle();
        caller_.heard.clear();
    }

    // "Save as Waypoint" puts a copy of the child into the creation flow.
    auto child = Open(ids_[1]);
    child->child = true;
    QPointer<WptDetailsFlowMngr> flow = OpenFlow(
        QSharedPointer<Waypoints::IWaypoint>(child.get(), [keep = child](auto*) {}), "WptDetailsFlow",
        "GcChildWptDetailsFlow");
    ASSERT_NE(flow, nullptr);
    flow->OnSaveChildWptAsCommon();
    Settle();
    auto* creation = qobject_cast<CreateWptFlowMngr*>(
        FindFlow(QStringLiteral("WptCreationFlow"), QStringLiteral("MainWptCreationFlow")));
    ASSERT_NE(creation, nullptr);
    EXPECT_TRUE(creation->CreationMode());
    ASSERT_TRUE(creation->Waypoint());
    EXPECT_EQ(creation->Waypoint()->GetName(), QStringLiteral("Alder"));
    EXPECT_EQ(creation->Waypoint()->GetId(), 0u) << "a copy, not stored yet";
    EXPECT_FALSE(flow->isVisible());
}

// An averaged position: state 0 writes a stored waypoint at once; in creation mode it only moves it.
TEST_F(WptDetailsFlowTest, TheFinalAveragedPositionIsWrittenOnlyForAStoredWaypoint)
{
    for (bool creation : {false, true}) {
        SCOPED_TRACE(creation ? "creation" : "stored");
        auto waypoint = Open(ids_[0]);
        QPointer<WptDetailsFlowMngr> flow =
            creation ? OpenFlow<WptDetailsFlowMngr>(QSharedPointer<Waypoints::IWaypoint>(waypoint.get(), [keep = waypoint](auto*) {}),
                                                     "WptCreationFlow", "MainWptCreationFlow")
                     : OpenFlow(QSharedPointer<Waypoints::IWaypoint>(waypoint.get(), [keep = waypoint](auto*) {}));
        ASSERT_NE(flow, nullptr);
        const double before = Stored(ids_[0])->GetPosition().latitude;
        const double averaged = before + 0.1;
        flow->onAveragePosition(46.9, 7.9, 0.0, 3.0f, 0);
        EXPECT_NEAR(flow->Waypoint()->GetPosition().latitude, before, 1e-9) << "no pop-up, ignored";
        flow->onCalculatePosition();
        ASSERT_NE(flow->findChild<QWidget*>(QStringLiteral("CalcPosScreen")), nullptr);
        flow->onAveragePosition(averaged, 7.3, 0.0, 3.0f, 1);
        EXPECT_NEAR(Stored(ids_[0])->GetPosition().latitude, before, 1e-9) << "still averaging";
        flow->onAveragePosition(averaged, 7.3, 0.0, 3.0f, 0);
        EXPECT_NEAR(Stored(ids_[0])->GetPosition().latitude, creation ? before : averaged, 1e-9);
        EXPECT_NEAR(flow->Waypoint()->GetPosition().latitude, averaged, 1e-9);
        flow->close();
        Settle();
    }
}

// "Current Location" reads the position item from the bus: a fix only with status 1, and no
// fix while no component owns the item.
TEST_F(WptDetailsFlowTest, CurrentLocationReadsThePositionItemFromTheBus)
{
    providertest::BusManager bus;
    auto* positioning = new providertest::RecordNode<cvnPVTData_t>;
    RegisterFlowFactory(QStringLiteral("WptFlow"), [] {
        WptFlowServices s;
        s.systemManager = []() -> QObject* { return nullptr; };
        s.awards = []() -> IAwardsProvider* { return nullptr; };
        return new WptFlowMngr(nullptr, s);
    });
    QPointer<WptFlowMngr> list =
        qobject_cast<WptFlowMngr*>(GetOrCreateFlow(QStringLiteral("WptFlow"), QStringLiteral("MainWptFlow"), true));
    ASSERT_NE(list, nullptr);
    auto opened = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* flow = FindFlow(QStringLiteral("WptCreationFlow"), QStringLiteral("MainWptCreationFlow"));
        const bool alive = flow != nullptr && flow->IsAlive();
        if (alive)
            flow->close();
        return alive;
    };
    auto choose = [&] {
        log_.clear();
        list->OnCtxMenuAddWaypoint();
        list->OnWptCreateListItemSelected(WptCreateScreen::kCurrentLocation);
        Settle();
    };
    const std::string noSignal = "box 'There is no GPS signal' 'Warning' 1001 0";
    // No component owns the item.
    choose();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{noSignal}));
    EXPECT_FALSE(opened());
    // The positioning component with a position of status 0, then 1.
    ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, positioning), 0);
    positioning->DeclareData(0x02000003);
    positioning->ActivateData(0x02000003);
    for (int status : {0, 1}) {
        SCOPED_TRACE(status);
        cvnPVTData_t record;
        record.position.latitude = 46.5;
        record.position.longitude = 7.25;
        record.position.status = status;
        positioning->Send(0x02000003, record);
        choose();
        EXPECT_EQ(Boxes(), status == 1 ? std::vector<std::string>{} : std::vector<std::string>{noSignal});
        EXPECT_EQ(opened(), status == 1);
    }
    Settle();
    cvnUICoreTesting::DeleteFlows(frame_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bus.Shutdown();
}

// The waypoint flow's "Add Waypoint": the four ways, each ending in the creation flow.
TEST_F(WptDetailsFlowTest, AddWaypointOffersFourWaysEachOpeningTheCreationFlow)
{
    QPointer<WptFlowMngr> list =
        qobject_cast<WptFlowMngr*>(GetOrCreateFlow(QStringLiteral("WptFlow"), QStringLiteral("MainWptFlow"), true));
    ASSERT_NE(list, nullptr);
    list->setGeometry(0, 0, 240, 320);
    list->show();
    Settle();
    auto creation = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* flow = qobject_cast<CreateWptFlowMngr*>(
            FindFlow(QStringLiteral("WptCreationFlow"), QStringLiteral("MainWptCreationFlow")));
        return flow != nullptr && flow->IsAlive() ? flow : nullptr;
    };
    auto start = [&] {
        list->OnCtxMenuAddWaypoint();
        Settle();
        ASSERT_NE(list->CreateScreen(), nullptr);
        EXPECT_TRUE(list->CreateScreen()->isVisible());
        EXPECT_FALSE(list->ListScreen()->isVisible());
    };
    auto menuOfCreation = [&] {
        CreateWptFlowMngr* flow = creation();
        if (flow == nullptr)
            return std::vector<std::string>{"no flow"};
        flow->OnContextMenuClick();
        std::vector<std::string> texts = MenuTexts();
        CloseMenu();
        return texts;
    };
    auto closeCreation = [&] {
        if (CreateWptFlowMngr* flow = creation())
            flow->OnSaveMboxConfirm(8);
        Settle();
        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(list->ListScreen()->isVisible());
    };

    start();
    std::vector<std::string> rows;
    auto* rowsList = list->CreateScreen()->findChild<CvnList*>(QStringLiteral("listCreateWaypoint"));
    ASSERT_NE(rowsList, nullptr);
    for (int row = 0; row < rowsList->count(); ++row) {
        auto* box = rowsList->itemWidget(rowsList->item(row))->findChild<CvnTextBox*>(QStringLiteral("txtName"));
        rows.push_back(box != nullptr ? box->content().toStdString() : "?");
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Current Location", "Point on Map", "Coordinates", "Projection"}));
    SaveScreen(*list, QStringLiteral("WptCreateScreen"));

    // Current location without a fix: the warning, and the choice stays.
    fix_ = false;
    emit list->CreateScreen()->WptCreateListItemSelected(WptCreateScreen::kCurrentLocation);
    Settle();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"box 'There is no GPS signal' 'Warning' 1001 0"}));
    EXPECT_EQ(creation(), nullptr);
    EXPECT_TRUE(list->CreateScreen()->isVisible());
    // With a fix: the creation flow at once, with "Average Position".
    fix_ = true;
    emit list->CreateScreen()->WptCreateListItemSelected(WptCreateScreen::kCurrentLocation);
    Settle();
    ASSERT_NE(creation(), nullptr);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(menuOfCreation(), (std::vector<std::string>{"Save", "Average Position", "Favorite", "Cancel"}));
    closeCreation();

    // A point on the map without elevation: stored without one.
    start();
    emit list->CreateScreen()->WptCreateListItemSelected(WptCreateScreen::kPointOnMap);
    Settle();
    EXPECT_EQ(log_.back(), "map: GetPointFromMap 1OnPointOnMapData(IMapQuickInfo*) 1OnMapCanceled()");
    PickedPoint point(46.61, 7.31, -9999.0);
    list->OnPointOnMapData(&point);
    Settle();
    ASSERT_NE(creation(), nullptr);
    EXPECT_EQ(menuOfCreation(), (std::vector<std::string>{"Save", "Favorite", "Cancel"})) << "no averaging";
    creation()->Waypoint()->SetName(QStringLiteral("Spring"));
    creation()->OnSaveMboxConfirm(4);
    clock_.Advance(CreateWptFlowMngr::kSavedPopupMs);
    Settle();
    EXPECT_EQ(creation(), nullptr);
    EXPECT_EQ(StoredCount(), 3);
    {
        Waypoints::IWaypointsDataManagerPtr data = data_;
        Waypoints::IWaypointListPtr found = data->CreateList(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NAME(\"Spring\")"));
        ASSERT_TRUE(found);
        ASSERT_EQ(found->Count(), 1);
        EXPECT_NEAR(found->GetItem(0)->GetPosition().latitude, 46.61, 1e-9);
        EXPECT_EQ(found->GetItem(0)->GetPosition().altitude, UserDataObjects::kNoAltitude);
    }
    EXPECT_TRUE(list->ListScreen()->isVisible());

    // Coordinates: the location page as a step with Next.
    start();
    emit list->CreateScreen()->WptCreateListItemSelected(WptCreateScreen::kCoordinates);
    Settle();
    ASSERT_NE(list->LocationScreen(), nullptr);
    EXPECT_TRUE(list->LocationScreen()->isVisible());
    EXPECT_FALSE(list->CreateScreen()->isVisible());
    SaveScreen(*list, QStringLiteral("WptLocationScreen_entryStep"));
    Press(list->LocationScreen(), "btnNext");
    ASSERT_NE(creation(), nullptr);
    EXPECT_EQ(menuOfCreation(), (std::vector<std::string>{"Save", "Favorite", "Cancel"}));
    closeCreation();

    // Projection: its screen, then the creation flow; back goes to the choice.
    start();
    emit list->CreateScreen()->WptCreateListItemSelected(WptCreateScreen::kProjection);
    Settle();
    ASSERT_NE(list->ProjectionScreen(), nullptr);
    EXPECT_TRUE(list->ProjectionScreen()->isVisible());
    list->OnWptProjectionBackClicked();
    EXPECT_TRUE(list->CreateScreen()->isVisible());
    emit list->CreateScreen()->WptCreateListItemSelected(WptCreateScreen::kProjection);
    Settle();
    list->OnWptProjectionNextClicked();
    Settle();
    ASSERT_NE(creation(), nullptr);
    EXPECT_EQ(menuOfCreation(), (std::vector<std::string>{"Save", "Favorite", "Cancel"}));
    closeCreation();
    EXPECT_EQ(StoredCount(), 3) << "the declined ones left nothing";
}

// "Save Waypoint?": Yes stores and confirms, the next default name continues the prefix; No
// stores nothing; an empty name asks for one and keeps the flow.
TEST_F(WptDetailsFlowTest, SaveWaypointYesStoresNoStoresNothingAndAnEmptyNameAsks)
{
    struct Case {
        const char* what;
        QString name;
        int answer;
        int added;
        std::vector<std::string> heard;
        bool flowStays;
        // The confirmation shown, and the box after the question.
        QString popup;
        std::vector<std::string> boxAfter;
    };
    const std::vector<Case> cases = {
        {"Yes", QStringLiteral("Camp 12"), 4, 1, {"save"}, false, QStringLiteral("Waypoint \"Camp 12\" Saved"), {}},
        {"No", QStringLiteral("Camp 13"), 8, 0, {"exit false"}, false, QString(), {}},
        {"Yes with an empty name", QString(), 4, 0, {}, true, QString(), {"box 'Enter Name.' 'Waypoints' 4010 0"}},
        {"another answer", QStringLiteral("Camp 14"), 2, 0, {}, true, QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        caller_.heard.clear();
        const int before = StoredCount();
        Waypoints::IWaypointsDataManagerPtr data = data_;
        Waypoints::IWaypointPtr waypoint = data->CreateWaypoint(46.53, 7.26, 700.0, QString());
        ASSERT_TRUE(waypoint);
        waypoint->SetName(c.name);
        QPointer<CreateWptFlowMngr> flow =
            OpenFlow<CreateWptFlowMngr>(waypoint, "WptCreationFlow", "MainWptCreationFlow");
        ASSERT_NE(flow, nullptr);
        EXPECT_TRUE(flow->DetailPage()->findChild<QWidget*>(QStringLiteral("statusBarButtonsWptCreation"))->isVisible());
        Press(flow->DetailPage(), "btnBack");
        ASSERT_NE(cvnScreensTesting::MessageBoxes(), nullptr);
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"box 'Save Waypoint?' 'Save' 200c 0 to 1OnSaveMboxConfirm(int)"}));
        cvnScreensTesting::MessageBoxes()->Answer(c.answer);
        Settle();
        auto* popup = flow != nullptr ? flow->findChild<TescaInfoPopup*>() : nullptr;
        auto* popupText = popup != nullptr ? popup->findChild<CvnTextBox*>(QStringLiteral("txtMessage")) : nullptr;
        EXPECT_EQ(popupText != nullptr ? popupText->content() : QString(), c.popup);
        const std::vector<std::string> boxes = Boxes();
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + 1, boxes.end()), c.boxAfter);
        if (popup != nullptr) {
            EXPECT_TRUE(caller_.heard.empty()) << "save() comes with the end of the confirmation";
            SaveScreen(*flow, QStringLiteral("WptCreation_saved"));
            clock_.Advance(CreateWptFlowMngr::kSavedPopupMs);
            Settle();
        }
        EXPECT_EQ(StoredCount(), before + c.added);
        EXPECT_EQ(caller_.heard, c.heard);
        EXPECT_EQ(Alive(flow), c.flowStays);
        if (Alive(flow))
            flow->close();
        Settle();
    }
    // The next default name continues the last name's prefix.
    Waypoints::IWaypointsDataManagerPtr data = data_;
    Waypoints::IWaypointPtr next = data->CreateWaypoint(46.54, 7.27, -9999.0, QString());
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->GetName().startsWith(QStringLiteral("Camp"))) << next->GetName().toStdString();
    EXPECT_FALSE(next->GetName().startsWith(QStringLiteral("Camp 12")));
}

// A store that refuses: the user is told, the flow stays with the edits, nothing is reported
// saved.
TEST_F(WptDetailsFlowTest, AFailedStoreWarnsAndKeepsTheFlow)
{
    const std::string internalError = "box 'Waypoint cannot be created. Sorry, internal error.' 'Warning' 1010 0";
    // The details flow leaving with an edit.
    auto waypoint = Open(ids_[0]);
    waypoint->refuseSave = true;
    QPointer<WptDetailsFlowMngr> details =
        OpenFlow(QSharedPointer<Waypoints::IWaypoint>(waypoint.get(), [keep = waypoint](auto*) {}));
    ASSERT_NE(details, nullptr);
    details->OnWaypointMarkAsFavorite();
    InvokeBySignature(details, "1OnWptDetailBackClicked()");
    Settle();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{internalError}));
    EXPECT_TRUE(Alive(details));
    EXPECT_TRUE(details->IsModified()) << "the edit waits for another try";
    EXPECT_TRUE(caller_.heard.empty());
    waypoint->refuseSave = false;
    InvokeBySignature(details, "1OnWptDetailBackClicked()");
    Settle();
    EXPECT_EQ(caller_.heard, (std::vector<std::string>{"exit true"}));
    EXPECT_TRUE(Stored(ids_[0])->IsFavorite());

    // The creation flow's Save, then saveWaypoint.
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "saveWaypoint" : "Save");
        log_.clear();
        caller_.heard.clear();
        Waypoints::IWaypointsDataManagerPtr data = data_;
        auto fresh = std::make_shared<ScriptedWaypoint>(data->CreateWaypoint(46.53, 7.26, 0.0, QStringLiteral("Oak")));
        fresh->refuseSave = true;
        QPointer<CreateWptFlowMngr> flow = OpenFlow<CreateWptFlowMngr>(
            QSharedPointer<Waypoints::IWaypoint>(fresh.get(), [keep = fresh](auto*) {}), "WptCreationFlow",
            "MainWptCreationFlow");
        ASSERT_NE(flow, nullptr);
        if (direct) {
            EXPECT_FALSE(flow->saveWaypoint(flow));
            EXPECT_EQ(caller_.heard, (std::vector<std::string>{"exit false"})) << "not reported saved";
        } else {
            Press(flow->DetailPage(), "btnSave");
            EXPECT_TRUE(Alive(flow));
            EXPECT_EQ(flow->findChild<TescaInfoPopup*>(), nullptr);
            EXPECT_TRUE(caller_.heard.empty());
            flow->close();
        }
        Settle();
        EXPECT_EQ(Boxes(), (std::vector<std::string>{internalError}));
        EXPECT_EQ(StoredCount(), 2);
    }
}

// On a media model: a new picture is kept under its own kind, and in creation mode it stores
// the waypoint, which "No" takes off again.
TEST_F(WptDetailsFlowTest, ANewPictureKeepsItsKindAndADeclinedWaypointGoesWithIt)
{
    SetModelKind(0);
    ASSERT_TRUE(ProductConfig::HasMedia());
    auto waypoint = Open(ids_[0]);
    QPointer<WptDetailsFlowMngr> details =
        OpenFlow(QSharedPointer<Waypoints::IWaypoint>(waypoint.get(), [keep = waypoint](auto*) {}));
    ASSERT_NE(details, nullptr);
    details->OnMediaCreated(QStringLiteral("\\SDMMC\\DCIM\\Birch_1.jpg"));
    details->OnMediaCreated(QStringLiteral("\\SDMMC\\VOICE\\Birch_2.wav"));
    QMap<int, int> counts = Stored(ids_[0])->Media()->GetMediaTypeCounts();
    EXPECT_EQ(counts.value(1), 1) << "a picture";
    EXPECT_EQ(counts.value(2), 1) << "a voice memo";
    details->OnWptLocationBackClick();
    details->OnLocationClick();
    details->OnWptLocationBackClick();
    auto* counter = details->DetailPage()->findChild<CvnTextBox*>(QStringLiteral("labelPicturesCounter"));
    ASSERT_NE(counter, nullptr);
    details->DetailPage()->hide();
    details->DetailPage()->show();
    EXPECT_EQ(counter->content(), QStringLiteral("(1)"));
    details->close();
    Settle();

    for (int answer : {8, 4}) {
        SCOPED_TRACE(answer == 8 ? "No" : "Yes");
        log_.clear();
        caller_.heard.clear();
        Waypoints::IWaypointsDataManagerPtr data = data_;
        Waypoints::IWaypointPtr fresh = data->CreateWaypoint(46.53, 7.26, 0.0, QStringLiteral("Pine"));
        QPointer<CreateWptFlowMngr> flow = OpenFlow<CreateWptFlowMngr>(fresh, "WptCreationFlow", "MainWptCreationFlow");
        ASSERT_NE(flow, nullptr);
        flow->OnContextMenuClick();
        EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Save", "Take a Picture", "Add Other Media", "Favorite", "Cancel"}));
        Choose("Take a Picture");
        auto* media = qobject_cast<MediaFlowDouble*>(FindFlow(QStringLiteral("MediaFlow"), QStringLiteral("MainMediaFlow")));
        ASSERT_NE(media, nullptr);
        EXPECT_EQ(log_.back(), "media: take photo");
        EXPECT_FALSE(flow->isVisible());
        emit media->NewMediaCreated(QStringLiteral("\\SDMMC\\DCIM\\Pine_1.jpg"), 1);
        delete media;
        Settle();
        EXPECT_TRUE(flow->isVisible());
        EXPECT_EQ(StoredCount(), 3) << "the picture stored the waypoint";
        flow->OnCtxMenuCancel();
        cvnScreensTesting::MessageBoxes()->Answer(answer);
        clock_.Advance(CreateWptFlowMngr::kSavedPopupMs);
        Settle();
        EXPECT_EQ(StoredCount(), answer == 8 ? 2 : 3);
        EXPECT_EQ(caller_.heard, (std::vector<std::string>{answer == 8 ? "exit false" : "save"}));
    }
}

// Every page, in view mode and in creation mode.
// Every page of both modes, each connection of its buttons made: a page that names a slot its
// flow lacks warns on the console and its button does nothing.
TEST_F(WptDetailsFlowTest, EveryPageInViewAndCreationMode)
{
    static std::vector<std::string> warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.contains(QLatin1String("No such slot")) || text.contains(QLatin1String("No such signal")))
            warnings.push_back(text.toStdString());
    });
    SetModelKind(0);
    for (bool creation : {false, true}) {
        SCOPED_TRACE(creation ? "creation" : "view");
        auto waypoint = Open(ids_[0]);
        QSharedPointer<Waypoints::IWaypoint> shared(waypoint.get(), [keep = waypoint](auto*) {});
        QPointer<WptDetailsFlowMngr> flow =
            creation ? OpenFlow<WptDetailsFlowMngr>(shared, "WptCreationFlow", "MainWptCreationFlow") : OpenFlow(shared);
        ASSERT_NE(flow, nullptr);
        const QString mode = creation ? QStringLiteral("_creation") : QStringLiteral("_view");
        // Named apart from the pages tests' pictures, which show the pages filled.
        SaveScreen(*flow, QStringLiteral("WptFlow_WptDetailScreen") + mode);
        struct Page {
            void (WptDetailsFlowMngr::*open)();
            void (WptDetailsFlowMngr::*back)();
            const char* name;
        };
        for (const Page& page : {Page{&WptDetailsFlowMngr::OnDDEButtonClick, &WptDetailsFlowMngr::OnWptDDEBackBtnClick, "WptDDEScreen"},
                                 Page{&WptDetailsFlowMngr::OnLocationClick, &WptDetailsFlowMngr::OnWptLocationBackClick, "WptLocationScreen"},
                                 Page{&WptDetailsFlowMngr::OnDescriptionBtnClick, &WptDetailsFlowMngr::OnWptDescriptionScreenBackBtnClick, "WptDescriptionScreen"},
                                 Page{&WptDetailsFlowMngr::OnOptionsClick, &WptDetailsFlowMngr::OnWptOptionsBackClick, "WptOptionsScreen"},
                                 Page{&WptDetailsFlowMngr::OnPicturiesClick, &WptDetailsFlowMngr::OnWptPicturesBackClick, "WptPicturesScreen"}}) {
            SCOPED_TRACE(page.name);
            (flow->*page.open)();
            Settle();
            EXPECT_FALSE(flow->DetailPage()->isVisible());
            SaveScreen(*flow, QStringLiteral("WptFlow_") + QLatin1String(page.name) + mode);
            (flow->*page.back)();
            Settle();
            EXPECT_TRUE(flow->DetailPage()->isVisible());
            EXPECT_EQ(flow->CurrentPage(), flow->DetailPage());
        }
        flow->close();
        Settle();
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

// Every signature the flows name as text, and those other areas call them by, resolves on the
// object it is called on.
TEST_F(WptDetailsFlowTest, EverySignatureCalledByTextResolves)
{
    auto waypoint = Open(ids_[0]);
    QSharedPointer<Waypoints::IWaypoint> shared(waypoint.get(), [keep = waypoint](auto*) {});
    QPointer<WptDetailsFlowMngr> details = OpenFlow(shared);
    ASSERT_NE(details, nullptr);
    details->OnDescriptionBtnClick();
    details->OnLocationClick();
    details->OnPicturiesClick();
    QPointer<CreateWptFlowMngr> creation = OpenFlow<CreateWptFlowMngr>(shared, "WptCreationFlow", "MainWptCreationFlow");
    ASSERT_NE(creation, nullptr);
    auto* list = qobject_cast<WptFlowMngr*>(GetOrCreateFlow(QStringLiteral("WptFlow"), QStringLiteral("MainWptFlow"), true));
    ASSERT_NE(list, nullptr);
    auto resolves = [](QObject* object, const char* signature) {
        if (object == nullptr)
            return false;
        const QByteArray normal = QMetaObject::normalizedSignature(signature + 1);
        return object->metaObject()->indexOfMethod(normal.constData()) >= 0;
    };
    struct Row {
        QObject* object;
        const char* signature;
    };
    const std::vector<Row> rows = {
        // The map and the creator.
        {details, "1viewWaypoint(UserDataObjects::UdoID_t)"},
        {details, "1ShowDescription()"},
        {details, "1OnSetWaypointData(Waypoints::IWaypointPtr&)"},
        {details, "1QueryInterface(Waypoints::IWaypointPtr*)"},
        {details, "1QueryInterface(Waypoints::IWaypointsDataManagerPtr*)"},
        {details, "1QueryInterface(Waypoints::IWaypointsSSProviderPtr*)"},
        {details, "1QueryInterface(ICommonSettings**)"},
        {details, "2exit(bool)"},
        {details, "2sigViewParentGeocache()"},
        {creation, "1createNewWaypoint(double,double,double)"},
        {creation, "1saveWaypoint(QWidget*)"},
        {creation, "2save()"},
        // The menus' and pop-ups' targets.
        {details, "1OnMapCanceled()"},
        {details, "1OnCancelRoute()"},
        {details, "1OnWaypointGo()"},
        {details, "1OnPreviewOnMap()"},
        {details, "1onCalculatePosition()"},
        {details, "1OnWaypointMarkAsFavorite()"},
        {details, "1OnWaypointAddMedia()"},
        {details, "1OnWaypointDeleteMedia()"},
        {details, "1OnWaypointDelete()"},
        {details, "1OnViewParentGeocache()"},
        {details, "1OnSaveChildWptAsCommon()"},
        {details, "1show()"},
        {details->DescriptionPage(), "1OnEditDescriptionClick()"},
        {details->LocationPage(), "1OnEditCoord()"},
        {details->PicturesPage(), "1ShowCurrentMediaDetails()"},
        {creation, "1OnCtxMenuSave()"},
        {creation, "1OnCtxMenuCancel()"},
        {creation, "1OnSaveMboxConfirm(int)"},
        {creation, "1onSaveFinished()"},
        {creation, "1onRoutePreviewCancelled()"},
        {creation, "1OnTakePicture()"},
        // The waypoint flow's steps.
        {list, "1OnPointOnMapData(IMapQuickInfo*)"},
        {list, "1OnMapCanceled()"},
        {list, "1OnWptCreateExit(bool)"},
        {list, "1OnWptCreateSave()"},
        {list, "1OnWptCreateListItemSelected(int)"},
        {list, "1OnWptCreateBackClicked()"},
        {list, "1OnWptProjectionNextClicked()"},
        {list, "1OnWptProjectionBackClicked()"},
        {list, "1OnWptLocationNextClick()"},
        {list, "1OnCtxMenuProjectWaypoint()"},
        {list, "1GetPointFromMap()"},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(resolves(row.object, row.signature)) << row.signature;
}

}  // namespace

#include "WptDetailsFlowTest.moc"
