// The coordinate entry screen over the settings, the coordinate data provider and the unit
// formatter, with the stand-in coordinate keyboard: the keyboard page per system and format,
// the zone field's connection, the question for a position that does not convert, the settings
// button, and typed texts read back against GeoConvert and cs2cs (coordEntryReference.inc).
#include "CPositionInfo.h"
#include "CoordEntryScreen.h"
#include "CoordSettingsFlowMngr.h"
#include "ICommonSettings.h"
#include "UnitFormatter.h"
#include "cvnCSettingValue.h"
#include "cvnCoordEditorFixture.h"
#include "cvnFakeCommonSettings.h"

#include "CvnTextBox.h"

#include <QAbstractButton>
#include <QSignalSpy>

#include <cmath>
#include <memory>
#include <string>

namespace cvnCommonScreensTesting {
namespace {

struct GridReference {
    const char* name;
    int system;
    const char* format;  // the zone setting
    double latitude;
    double longitude;
    // What the user types, by field.
    InputType types[8];
    const char* texts[8];
};

#include "coordEntryReference.inc"

// Metres between two positions (a sphere is close enough at 1 m).
double Metres(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double kRadius = 6371000.0;
    constexpr double kRad = M_PI / 180.0;
    const double x = (lon2 - lon1) * kRad * std::cos((lat1 + lat2) / 2 * kRad);
    const double y = (lat2 - lat1) * kRad;
    return kRadius * std::sqrt(x * x + y * y);
}

// The owner flow's side: the back slot and the result slot.
class Owner : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    int backs = 0;
    std::vector<std::string> results;
public slots:
    void OnCoordEntryBack() { ++backs; }
    void saveLocation(double latitude, double longitude, double altitude, bool stay)
    {
        results.push_back(QString::asprintf("%.6f %.6f %.1f %s", latitude, longitude, altitude, stay ? "stay" : "leave")
                              .toStdString());
    }
};

class CoordEntryScreenTest : public CoordEditorTestBase {
protected:
    void SetUp() override
    {
        CoordEditorTestBase::SetUp();
        if (HasFatalFailure())
            return;
        SetUnitFormatter(&formatter_);
        position_ = std::make_shared<UserDataObjects::CPositionInfo>(nullptr, nullptr, &formatter_);
        position_->SetObjectPosition({45.5, 9.2, 0.0});
        owner_ = std::make_unique<Owner>(host_);
        owner_->setGeometry(0, 0, 240, 320);
        owner_->show();
    }
    void TearDown() override
    {
        delete screen_.data();
        owner_.reset();
        SetUnitFormatter(nullptr);
        CoordEditorTestBase::TearDown();
    }
    // The system and its format (zone setting) on one side, in the settings and the formatter.
    void Use(bool primary, int system, const char* zone, int accuracy = 0)
    {
        const QString zoneText = QString::fromUtf8(zone);
        (primary ? settings_.primarySystem : settings_.secondarySystem) = system;
        (primary ? settings_.primaryZone : settings_.secondaryZone) = zoneText;
        (primary ? settings_.primaryAccuracy : settings_.secondaryAccuracy) = accuracy;
        formatter_.ApplySetting(primary ? UnitFormatter::kPrimarySystem : UnitFormatter::kSecondarySystem,
                                cvnCSettingValue(int32_t(system)));
        formatter_.ApplySetting(primary ? UnitFormatter::kPrimaryZone : UnitFormatter::kSecondaryZone,
                                cvnCSettingValue(zoneText.toStdU16String().c_str()));
        formatter_.ApplySetting(primary ? UnitFormatter::kPrimaryAccuracy : UnitFormatter::kSecondaryAccuracy,
                                cvnCSettingValue(int32_t(accuracy)));
    }
    CoordEntryScreen* Open(bool primary)
    {
        screen_ = new CoordEntryScreen(owner_.get(), owner_.get());
        QObject::connect(screen_, SIGNAL(CoordEntryResults(double,double,double,bool)), owner_.get(),
                         SLOT(saveLocation(double,double,double,bool)));
        screen_->Setup(position_, &settings_, primary);
        screen_->show();
        RunEvents();
        return screen_;
    }
    cvnCoordEntryWidget* Entry() const
    {
        return screen_->findChild<cvnCoordEntryWidget*>(QStringLiteral("coordEntryWidget"));
    }
    std::string Fields() const
    {
        std::string text;
        for (const CoordData& f : Entry()->getCoords())
            text += std::to_string(f.inputType) + "=" + f.text.toStdString() + " ";
        return text;
    }
    std::string KeyboardPage() const
    {
        auto* container = screen_->findChild<cvnKBContainer*>(QStringLiteral("KeyboardContainer"));
        cvnMultiPageKeyboard* keyboard = container != nullptr ? container->keyboard() : nullptr;
        return keyboard != nullptr && keyboard->currentWidget() != nullptr
                   ? keyboard->currentWidget()->objectName().toStdString()
                   : std::string("(no keyboard)");
    }

    FakeCommonSettings settings_;
    UnitFormatter formatter_;
    std::shared_ptr<UserDataObjects::CPositionInfo> position_;
    std::unique_ptr<Owner> owner_;
    QPointer<CoordEntryScreen> screen_;
};

TEST_F(CoordEntryScreenTest, TheSidesSystemChoosesLabelKeyboardPageAndZoneField)
{
    CorvanaControls::SetKeypadNavigation(true);
    struct Case {
        const char* name;
        bool primary;
        int system;
        const char* zone;
        double latitude;
        double longitude;
        const char* label;
        const char* page;
        const char* systemName;
        bool zoneTyping;
    };
    const Case cases[] = {
        {"secondary OSGB", false, 17, "", 51.5, -0.1, "Secondary: ", "OSGBZones1", "OSGB", true},
        {"primary Lat/Lon in D/M/S", true, 0, "Degree/Minute/Second", 45.5, 9.2, "Primary: ", "Satellite", "Lat/Lon",
         false},
        {"primary Lat/Lon in degrees", true, 0, "Degree", 45.5, 9.2, "Primary: ", "Rocker", "Lat/Lon", false},
        {"primary UTM", true, 1, "", 45.5, 9.2, "Primary: ", "Rocker", "UTM", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use(c.primary, c.system, c.zone);
        // The other side stays on Lat/Lon: the screen reads only its own.
        Use(!c.primary, 0, "Degree");
        position_->SetObjectPosition({c.latitude, c.longitude, 0.0});
        Open(c.primary);
        EXPECT_EQ(screen_->findChild<CvnTextBox*>(QStringLiteral("CoordSystemLabel"))->content().toStdString(), c.label);
        EXPECT_EQ(screen_->findChild<CvnTextBox*>(QStringLiteral("CoordSystem"))->content().toStdString(), c.systemName);
        EXPECT_EQ(KeyboardPage(), c.page);
        EXPECT_TRUE(screen_->findChild<QWidget*>(QStringLiteral("scrollArea"))->isHidden());
        EXPECT_TRUE(screen_->findChild<QWidget*>(QStringLiteral("btnContextMenu"))->isHidden());
        auto* zone = screen_->findChild<cvnInputWidget*>(QStringLiteral("zone"));
        if (zone != nullptr) {
            const QString before = zone->text();
            // Applied twice (as after the settings): the letters still go in once.
            screen_->Apply(position_);
            zone->clear();
            emit screen_->findChild<cvnKBContainer*>(QStringLiteral("KeyboardContainer"))->keypressed(QStringLiteral("S"));
            if (c.zoneTyping)
                EXPECT_EQ(zone->text(), QStringLiteral("S")) << before.toStdString();
            else
                EXPECT_FALSE(zone->text().contains(QLatin1Char('S'))) << zone->text().toStdString();
        } else {
            EXPECT_FALSE(c.zoneTyping) << "the layout has a zone field";
        }
        if (c.system == 17)
            SaveScreen(*host_, QStringLiteral("CoordEntryScreen_osgb"));
        delete screen_.data();
    }
}

TEST_F(CoordEntryScreenTest, AnEmptyLatitudeAsksAndYesLeavesWithoutAResult)
{
    Use(true, 0, "Degree");
    for (const int answer : {8, 4}) {
        SCOPED_TRACE(answer);
        Open(true);
        screen_->onEdited(cvnInputWidget::LAT_DEG, QString());
        screen_->findChild<QAbstractButton*>(QStringLiteral("btnBack"))->click();
        RunEvents();
        ASSERT_NE(messages_, nullptr);
        ASSERT_EQ(messages_->received.size(), 1);
        EXPECT_EQ(messages_->received[0].text,
                  QStringLiteral("Entered data are incorrect. Do you want to discard changes?"));
        EXPECT_EQ(messages_->received[0].title, QStringLiteral("Incorrect"));
        EXPECT_EQ(messages_->received[0].buttons, 12);
        EXPECT_STREQ(messages_->received[0].resultSlot, "1WrongCoordsProcess(int)");
        EXPECT_EQ(owner_->backs, 0) << "it stays while asking";
        screen_->WrongCoordsProcess(answer);
        EXPECT_EQ(owner_->backs, answer == 4 ? 1 : 0);
        EXPECT_TRUE(owner_->results.empty());
        delete screen_.data();
        delete messages_.data();
        owner_->backs = 0;
    }
    // A position that converts leaves with it.
    Open(true);
    screen_->findChild<QAbstractButton*>(QStringLiteral("btnBack"))->click();
    RunEvents();
    EXPECT_EQ(owner_->results, (std::vector<std::string>{"45.500000 9.200000 0.0 leave"}));
    EXPECT_EQ(owner_->backs, 1);
    EXPECT_EQ(messages_, nullptr);
}

TEST_F(CoordEntryScreenTest, TheSettingsButtonKeepsAValidPositionAndComesBackToTheNewSystem)
{
    RegisterCoordSettingsFlow();
    CoordSettingsPageMakers makers;
    makers.navigation = [](QWidget* parent, QObject*) {
        auto* page = new QWidget(parent);
        page->setObjectName(QStringLiteral("SettingsNavigationScreen"));
        return page;
    };
    makers.setupNavigation = [](QWidget*, ICommonSettings*) {};
    SetCoordSettingsPageMakers(makers);
    Use(true, 0, "Degree");
    for (const bool valid : {true, false}) {
        SCOPED_TRACE(valid);
        owner_->results.clear();
        Open(true);
        if (!valid)
            screen_->onEdited(cvnInputWidget::LON_DEG, QString());
        screen_->findChild<QAbstractButton*>(QStringLiteral("btnSettings"))->click();
        RunEvents();
        EXPECT_EQ(owner_->results,
                  valid ? std::vector<std::string>{"45.500000 9.200000 0.0 stay"} : std::vector<std::string>{});
        EXPECT_FALSE(screen_->isVisible());
        QPointer<UIFlowMngr> flow = FindFlow(QStringLiteral("CoordSettingsFlow"), QStringLiteral("CoordSettingsFlowId"));
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(messages_, nullptr) << "no question on the way to the settings";
        // The user switches to UTM and goes back.
        Use(true, 1, "");
        QMetaObject::invokeMethod(flow, "OnNavigationBackClicked");
        RunEvents();
        EXPECT_TRUE(screen_->isVisible());
        EXPECT_EQ(screen_->findChild<CvnTextBox*>(QStringLiteral("CoordSystem"))->content(), QStringLiteral("UTM"));
        EXPECT_NE(Fields().find("9=05038516"), std::string::npos) << Fields();
        delete flow.data();
        delete screen_.data();
        Use(true, 0, "Degree");
    }
    SetCoordSettingsPageMakers({});
}

TEST_F(CoordEntryScreenTest, TypedTextsReadBackAsTheReferenceToolsDo)
{
    for (const GridReference& r : kTypedReference) {
        SCOPED_TRACE(r.name);
        Use(true, r.system, r.format);
        // Another position first, so that every field typed matters.
        position_->SetObjectPosition({r.latitude > 0 ? r.latitude - 0.3 : r.latitude + 0.3, r.longitude + 0.3, 0.0});
        Open(true);
        for (int i = 0; i < 8 && r.texts[i] != nullptr; ++i)
            screen_->onEdited(r.types[i], QString::fromUtf8(r.texts[i]));
        EXPECT_TRUE(screen_->IsModified());
        double latitude = 0.0;
        double longitude = 0.0;
        bool ok = false;
        EXPECT_TRUE(screen_->ReadEnteredPosition(latitude, longitude, ok)) << Fields();
        EXPECT_TRUE(ok);
        EXPECT_LT(Metres(latitude, longitude, r.latitude, r.longitude), 1.0)
            << QString::asprintf("%.7f %.7f", latitude, longitude).toStdString() << " from " << Fields();
        delete screen_.data();
    }
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "CoordEntryScreenTest.moc"
