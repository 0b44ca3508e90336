// The waypoint projection as the user meets it from the tools menu: the unit the screen starts
// with for each DISTANCE_UNITS, the requests to the number editor and what comes back from it,
// the values the flow hands the new waypoint, and the store's refusals.
#include "ToolsFlowFixture.h"

#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CoordEditorFlowMngr.h"
#include "CvnTextBox.h"
#include "SettingsSchema.h"
#include "WaypointInterfaces.h"
#include "WptCreateFromProjectionScreen.h"
#include "WptFlowCreator.h"
#include "cvnCSettingValue.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnSettingsStoreStart.h"
#include "ObjectCreationWarnings.h"
#include "ProviderTestBus.h"

#include <QAbstractButton>
#include <QtTest/QTest>

namespace cvnToolsTesting {
namespace {

using UserDataObjects::UdoID_t;

// The new waypoint: what the projection handed it.
class ProjectedWaypoint : public Waypoints::IWaypoint {
public:
    QString bearing;
    QString distance;
    int unit = -1;
    int projections = 0;

    int GetKind() override { return 1; }
    UdoID_t GetId() override { return 0; }
    QString GetName() override { return {}; }
    QString GetTimeText() override { return {}; }
    QString GetComment() override { return {}; }
    bool IsFavorite() override { return false; }
    bool HasMedia() override { return false; }
    QString GetFilePath() override { return {}; }
    uint16_t GetSymbolId() override { return 0; }
    QPixmap GetIcon(int, int) override { return {}; }
    UserDataObjects::RoutePtr CreateGotoRoute() override { return {}; }
    QSharedPointer<UserDataObjects::CPositionInfo> GetPositionInfo() override { return {}; }
    UserDataObjects::UdoPosition GetPosition() override { return {}; }
    bool IsChildWaypoint() override { return false; }
    QString GetChildCode() override { return {}; }
    bool SetName(const QString&) override { return true; }
    bool SetSymbol(int) override { return true; }
    bool SetComment(const QString&) override { return true; }
    void SetAltitude(const double*) override {}
    void SetAltitudeText(const QString&) override {}
    void SetPositionFromTexts(const QString&, const QString&, const QString&, int, uint8_t) override {}
    void SetPosition(double, double) override {}
    void SetFavorite(bool) override {}
    void Project(const QString& bearingText, const QString& distanceText, int unitIndex) override
    {
        bearing = bearingText;
        distance = distanceText;
        unit = unitIndex;
        ++projections;
    }
    int Save() override { return 0; }
    int Delete() override { return 0; }
    UserDataObjects::CMediaAttachments* Media() override { return nullptr; }
};

class WaypointsDouble : public Waypoints::IWaypointsDataManager {
public:
    bool freeSpace = true;
    bool belowLimit = true;
    QSharedPointer<ProjectedWaypoint> made;

    Waypoints::IWaypointListPtr CreateList(const QString&) override { return {}; }
    Waypoints::IWaypointPtr GetObject(UdoID_t) override { return {}; }
    Waypoints::IWaypointPtr EditObject(Waypoints::IWaypointPtr object) override { return object; }
    Waypoints::IWaypointPtr CreateObject() override
    {
        made = QSharedPointer<ProjectedWaypoint>::create();
        return made;
    }
    bool DeleteAll() override { return false; }
    Waypoints::IWaypointPtr CreateWaypoint(double, double, double, const QString&) override { return CreateObject(); }
    bool HasFreeSpace() override { return freeSpace; }
    bool IsBelowLimit() override { return belowLimit; }
    bool ConnectPointInfoChanged(const QObject*, const char*) override { return true; }
    bool DisconnectPointInfoChanged(const QObject*, const char*) override { return true; }
    bool ConnectPositionAveraged(const QObject*, const char*) override { return true; }
    bool DisconnectPositionAveraged(const QObject*, const char*) override { return true; }
};

// The number editor: the requests it got; the test answers for the user.
class EditorDouble : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
    struct Request {
        CoordData data;
        QString unitText;
    };
    std::vector<Request> requests;

signals:
    void edited(InputType type, QString text);

public slots:
    void OnCoordEntryClicked(int, CoordData data, QString unitText) { requests.push_back({data, unitText}); }
};

class ProjectionTest : public ToolsFlowTestBase {
protected:
    void SetUp() override
    {
        ToolsFlowTestBase::SetUp();
        if (HasFatalFailure())
            return;
        SetModelKind(1);
        CorvanaControls::SetKeypadNavigation(false);
        ASSERT_NO_FATAL_FAILURE(cvnUICoreTesting::StartSettingsStore(Host("App"), &store_));
        WptCreateFromProjectionScreen::InstallMaker();
        RegisterFlowFactory(QStringLiteral("CoordEditorFlow"), [this]() -> UIFlowMngr* {
            editor_ = new EditorDouble;
            return editor_.data();
        });
        CWptFlowCreator::SetCreator([this](const QString& type, const QString& instance,
                                           const CWptFlowCreator::WaypointPtr& waypoint, QObject*, const char* exitSlot,
                                           const char* saveSlot, const char*) {
            log_.push_back("waypoint flow " + type.toStdString() + " " + instance.toStdString() + " exit " + exitSlot +
                           " save " + saveSlot);
            handed_ = waypoint;
            return creatorAnswer_;
        });
        ToolsFlowServices services = Services();
        services.waypoints = [this] { return Waypoints::IWaypointsDataManagerPtr(waypoints_); };
        flow_ = new ToolsFlowMngr(frame_, services);
        flow_->setGeometry(0, 0, 240, 320);
        flow_->Start();
        RunEvents();
    }
    void TearDown() override
    {
        CWptFlowCreator::SetCreator(nullptr);
        delete flow_.data();
        delete editor_.data();
        RunEvents();
        RegisterCoordEditorFlow();
        ToolsFlowTestBase::TearDown();
        providertest::BusManager().Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
    }

    void StoreDistanceUnits(int value)
    {
        ASSERT_EQ(store_->SetValue(SettingsSchema::CurrentSettingId(SettingsSchema::Key::DISTANCE_UNITS),
                                   cvnCSettingValue(int32_t{value})),
                  0);
    }
    WptCreateFromProjectionScreen* Open()
    {
        flow_->OnWaypointProjectionClicked();
        RunEvents();
        return qobject_cast<WptCreateFromProjectionScreen*>(flow_->Screen(ToolsScreenKind::WaypointProjection));
    }
    static QString Text(QWidget* screen, const char* box)
    {
        auto* field = screen->findChild<CvnTextBox*>(QLatin1String(box));
        return field != nullptr ? field->content() : QStringLiteral("<none>");
    }
    void Tap(QWidget* root, const char* name)
    {
        QWidget* widget = root->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_TRUE(widget->isVisible()) << name;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        RunEvents();
    }
    // The field tapped, the editor answered with the text (the editor then closes).
    void Enter(QWidget* screen, const char* box, const char* text)
    {
        Tap(screen, box);
        ASSERT_FALSE(editor_.isNull());
        emit editor_->edited(cvnInputWidget::NUMERIC, QString::fromLatin1(text));
        delete editor_.data();
        RunEvents();
    }

    cvnSavedSettingsComponent* store_ = nullptr;
    QSharedPointer<WaypointsDouble> waypoints_ = QSharedPointer<WaypointsDouble>::create();
    QPointer<EditorDouble> editor_;
    CWptFlowCreator::WaypointPtr handed_;
    bool creatorAnswer_ = true;
    QPointer<ToolsFlowMngr> flow_;
};

TEST_F(ProjectionTest, TheDistanceUnitsSettingChoosesTheStartingUnit)
{
    struct Case {
        int kind;
        int setting;
        const char* shown;
        int unit;
    };
    const Case cases[] = {
        {1, 0, "Kilometers", 1}, {1, 1, "Miles", 2}, {1, 2, "Miles", 2}, {1, 3, "NtMi", 5},
        {1, 4, "NtMi", 5},       {1, 5, "Kilometers", 1},
        // No nautical miles on kind 2: the screen shows and projects in kilometres.
        {2, 2, "Miles", 2},      {2, 4, "Kilometers", 1},
    };
    {
        // A device that never stored the setting shows what the unit formatter does: kilometres.
        SetModelKind(1);
        WptCreateFromProjectionScreen* screen = Open();
        ASSERT_NE(screen, nullptr);
        auto* units = screen->findChild<CvnComboBox*>(QStringLiteral("cbUnits"));
        ASSERT_NE(units, nullptr);
        EXPECT_EQ(units->currentText(), QStringLiteral("Kilometers"));
        EXPECT_EQ(screen->GetDistanceUnit(), 1);
        flow_->OnWptProjectionBackClicked();
        RunEvents();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", DISTANCE_UNITS " << c.setting);
        SetModelKind(c.kind);
        CorvanaControls::SetKeypadNavigation(false);
        StoreDistanceUnits(c.setting);
        WptCreateFromProjectionScreen* screen = Open();
        ASSERT_NE(screen, nullptr);
        auto* units = screen->findChild<CvnComboBox*>(QStringLiteral("cbUnits"));
        ASSERT_NE(units, nullptr);
        EXPECT_EQ(units->count(), c.kind == 2 ? 5 : 6);
        EXPECT_EQ(units->currentText(), QLatin1String(c.shown));
        EXPECT_EQ(screen->GetDistanceUnit(), c.unit);
        flow_->OnWptProjectionBackClicked();
        RunEvents();
    }
}

TEST_F(ProjectionTest, TheEditorIsAskedForEachFieldAndItsAnswerShownNormalised)
{
    StoreDistanceUnits(1);
    WptCreateFromProjectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    SaveScreen(*screen, QStringLiteral("WptCreateFromProjectionScreen"));

    Tap(screen, "txtBoxBearingInput");
    ASSERT_FALSE(editor_.isNull());
    ASSERT_EQ(editor_->requests.size(), 1u);
    const CoordData bearing = editor_->requests[0].data;
    EXPECT_EQ(bearing.inputType, cvnInputWidget::NUMERIC);
    EXPECT_EQ(bearing.text, Text(screen, "txtBoxBearingInput"));
    EXPECT_EQ(bearing.inputMask, QStringLiteral("000.00"));
    EXPECT_FLOAT_EQ(bearing.top, 360.0f);
    EXPECT_FLOAT_EQ(bearing.bottom, 0.0f);
    EXPECT_EQ(bearing.decimals, 2);
    EXPECT_EQ(editor_->requests[0].unitText, QStringLiteral("\u00B0"));
    delete editor_.data();
    RunEvents();

    Tap(screen, "txtBoxDistanceInput");
    ASSERT_FALSE(editor_.isNull());
    ASSERT_EQ(editor_->requests.size(), 1u);
    const CoordData distance = editor_->requests[0].data;
    EXPECT_EQ(distance.inputMask, QStringLiteral("0000000.00"));
    EXPECT_FLOAT_EQ(distance.top, 1000000.0f);
    EXPECT_EQ(editor_->requests[0].unitText, QStringLiteral("Mi"));
    delete editor_.data();
    RunEvents();

    // As typed, and as the field then shows it ("" keeps what was there).
    const struct {
        const char* typed;
        const char* shown;
    } entries[] = {{"45", "45"}, {".5", "0.5"}, {"12.", "12"}, {".", "12"}, {"0.", "12"}, {".0", "12"}, {"7.25", "7.25"}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.typed);
        ASSERT_NO_FATAL_FAILURE(Enter(screen, "txtBoxBearingInput", e.typed));
        EXPECT_EQ(Text(screen, "txtBoxBearingInput"), QLatin1String(e.shown));
    }
    // Each answer goes into the field that asked only.
    ASSERT_NO_FATAL_FAILURE(Enter(screen, "txtBoxDistanceInput", "5"));
    EXPECT_EQ(Text(screen, "txtBoxDistanceInput"), QStringLiteral("5"));
    EXPECT_EQ(Text(screen, "txtBoxBearingInput"), QStringLiteral("7.25"));
}

TEST_F(ProjectionTest, NextHandsTheWaypointTheThreeValues)
{
    StoreDistanceUnits(1);
    WptCreateFromProjectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NO_FATAL_FAILURE(Enter(screen, "txtBoxBearingInput", "90"));
    ASSERT_NO_FATAL_FAILURE(Enter(screen, "txtBoxDistanceInput", "5"));
    // Kilometres now: the digits stay, the unit changes.
    auto* units = screen->findChild<CvnComboBox*>(QStringLiteral("cbUnits"));
    ASSERT_NE(units, nullptr);
    units->setCurrentIndex(3);
    EXPECT_EQ(Text(screen, "txtBoxDistanceInput"), QStringLiteral("5"));

    Tap(screen, "btnNext");
    ASSERT_FALSE(waypoints_->made.isNull());
    EXPECT_EQ(waypoints_->made->projections, 1);
    EXPECT_EQ(waypoints_->made->bearing, QStringLiteral("90"));
    EXPECT_EQ(waypoints_->made->distance, QStringLiteral("5"));
    EXPECT_EQ(waypoints_->made->unit, 1);
    EXPECT_EQ(handed_, waypoints_->made.staticCast<Waypoints::IWaypoint>());
    EXPECT_EQ(Lines("waypoint flow"), Log{"waypoint flow WptCreationFlow MainWptCreationFlow exit "
                                          "1exitFromCreateProjection() save 1exitFromCreateProjection()"});
    EXPECT_FALSE(flow_->isVisible());

    // The creation's end brings the menu back and the screen goes.
    flow_->exitFromCreateProjection();
    RunEvents();
    EXPECT_TRUE(flow_->isVisible());
    EXPECT_TRUE(flow_->Menu() != nullptr && flow_->Menu()->isVisible());
}

TEST_F(ProjectionTest, AFullStoreRefusesTheProjection)
{
    for (const auto& [free, below] : {std::pair{false, true}, std::pair{true, false}}) {
        SCOPED_TRACE(testing::Message() << "free " << free << ", below " << below);
        log_.clear();
        waypoints_->freeSpace = free;
        waypoints_->belowLimit = below;
        waypoints_->made.reset();
        EXPECT_EQ(Open(), nullptr);
        EXPECT_TRUE(waypoints_->made.isNull());
        const Log boxes = Lines("box");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(WaypointCreateErrorText(free ? 1 : 0).toStdString()), std::string::npos) << boxes[0];
    }
    // No waypoint creation flow to open: the projection stays on its screen.
    waypoints_->freeSpace = true;
    waypoints_->belowLimit = true;
    creatorAnswer_ = false;
    WptCreateFromProjectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    Tap(screen, "btnNext");
    EXPECT_TRUE(flow_->isVisible());
    EXPECT_TRUE(screen->isVisible());
}

}  // namespace
}  // namespace cvnToolsTesting

#include "ProjectionScreenTest.moc"
