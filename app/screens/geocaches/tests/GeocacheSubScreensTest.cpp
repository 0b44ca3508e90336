// The details' sub-screens of one geocache over the layouts library and the in-memory geocache:
// the location in UTM and the British grid as GeographicLib and PROJ give them, the recent logs
// with their pictures and type counts, imported log texts and file paths shown as typed and
// loading no local file, the direction on a standing and a moving receiver, the pictures
// without media support, the status radios and "Enter Field Note", the route choices and
// Delete; every Back and title button sends the flow's BackFromSubScreen(). One picture each.
#include "GeocacheDDEScreen.h"
#include "GeocacheLocationScreen.h"
#include "GeocacheLogScreen.h"
#include "GeocacheOptionsScreen.h"
#include "GeocachePicturesScreen.h"
#include "GeocacheScreenFixture.h"
#include "GeocacheStatusScreen.h"
#include "GeocacheSafeText.h"

#include "CGeocacheImpl.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnIcon.h"
#include "CvnPushRadioButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextArea.h"
#include "MediaAttachmentBrowserBase.h"
#include "MediaKinds.h"
#include "SettingsServices.h"
#include "cvnCSettingValue.h"
#include "cvnCoordEntryWidget.h"
#include "cvnFakeCommonSettings.h"

#include <QImage>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using cvnLayoutHostTesting::Find;
using GeocacheTesting::FakeGeocache;
using GeocacheTesting::FakeGeocachesDataManager;
using GeocacheTesting::GeocacheFields;
using Calls = std::vector<std::string>;

// The geocache flow as the sub-screens meet it: owner and parent, its back signal and the slots
// they reach.
class FlowDouble : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    Calls calls;
    Geocaches::IGeocacheInfoPtr last;

signals:
    void BackFromSubScreen();

public slots:
    void OnShowOneCacheOnMap() { calls.push_back("map"); }
    void OnGoClicked() { calls.push_back("go"); }
    void OnDetailsContextMenu() { calls.push_back("menu"); }
    void OnPicturesContextMenu() { calls.push_back("pictures menu"); }
    void OnCoordEntryClicked(bool primary) { calls.push_back(primary ? "edit primary" : "edit secondary"); }
    void OnStatusChanged(Geocaches::IGeocacheInfoPtr& geocache, Geocaches::GeocacheStatus status)
    {
        last = geocache;
        calls.push_back("status " + std::to_string(int(status)));
    }
    void OnEditNotes(Geocaches::IGeocacheInfoPtr& geocache)
    {
        last = geocache;
        calls.push_back("notes");
    }
    void OnDetailsContextMenu(Geocaches::IGeocacheInfoPtr& geocache)
    {
        last = geocache;
        calls.push_back("cache menu");
    }
    void OnGlobalRouteOptionsInvoked(int type, int method)
    {
        calls.push_back("route options " + std::to_string(type) + " " + std::to_string(method));
    }
    void OnRouteTypeMethodChanged(Geocaches::IGeocacheInfoPtr& geocache, int type, int method)
    {
        last = geocache;
        calls.push_back("route " + std::to_string(type) + " " + std::to_string(method));
    }
    void OnDeleteCache(Geocaches::IGeocacheInfoPtr& geocache)
    {
        last = geocache;
        calls.push_back("delete");
    }
};

// A geocache with stored logs, a file path and attachments.
class SubScreenGeocache : public FakeGeocache {
public:
    using FakeGeocache::FakeGeocache;
    GeocacheLogList logs;
    QString path;
    UserDataObjects::CMediaAttachments* media = nullptr;

    void AddLog(int type, const QString& date, const QString& finder, const QString& text)
    {
        auto record = std::make_unique<GeocacheLogRecord>();
        record->SetValue(Geocaches::CGeocacheLog::kType, Geocaches::GetLogTypeText(uint32_t(type)));
        record->SetValue(Geocaches::CGeocacheLog::kDate, date);
        record->SetValue(Geocaches::CGeocacheLog::kFinder, finder);
        record->SetValue(Geocaches::CGeocacheLog::kText, text);
        logs.push_back(std::move(record));
    }
    Geocaches::CGeocacheLogListPtr GetLogs(int) override
    {
        return Geocaches::CGeocacheLogListPtr::create(&logs, std::unique_ptr<GeocacheLogList>());
    }
    QString GetFilePath() override { return path; }
    UserDataObjects::CMediaAttachments* Media() override { return media; }
};

// Paths only, the counts by extension.
class PathList : public UserDataObjects::IMediaItemList {
public:
    explicit PathList(QStringList paths) : m_paths(std::move(paths)) {}
    int Count() override { return int(m_paths.size()); }
    UserDataObjects::IMediaItemPtr GetItem(int) override { return {}; }
    QStringList GetPaths() override { return m_paths; }

private:
    QStringList m_paths;
};
class PathMedia : public UserDataObjects::CMediaAttachments {
public:
    QStringList paths;
    QMap<int, int> GetMediaTypeCounts() override
    {
        QMap<int, int> counts;
        for (const QString& p : std::as_const(paths))
            ++counts[GetMediaTypeOfFile(p)];
        return counts;
    }
    UserDataObjects::IMediaItemListPtr GetMediaList(int) override
    {
        return UserDataObjects::IMediaItemListPtr(new PathList(paths));
    }
    UgdsGpxRecord* GetRecord() override { return nullptr; }
};

// The coordinate systems and routing choices the screens read.
class SubScreenSettings final : public cvnCommonScreensTesting::CommonSettingsStub {
public:
    int primarySystem = 1;     // UTM
    int secondarySystem = 17;  // OSGB
    int method = 0;
    int vehicle = 0;
    int GetPrimaryCoordinateSystem() override { return primarySystem; }
    int GetSecondaryCoordinateSystem() override { return secondarySystem; }
    QStringList GetRoutingMethodNames() override
    {
        return {QStringLiteral("Hike (Off Road)"), QStringLiteral("Pedestrian (On Road)"),
                QStringLiteral("Bike (On Road)"), QStringLiteral("Vehicle (On Road)")};
    }
    int GetRoutingMethod() override { return method; }
    QString ownerName;
    QString GetUserFullName() override { return ownerName; }
    QStringList GetVehicleRoutingNames() override
    {
        return {QStringLiteral("Fastest (default)"), QStringLiteral("Shortest"), QStringLiteral("Mostly Freeways"),
                QStringLiteral("Least Use of Freeways")};
    }
    int GetVehicleRouting() override { return vehicle; }
};

class GeocacheSubScreensTest : public geocachescreentest::GeocacheScreenTest {
protected:
    void SetUp() override
    {
        GeocacheScreenTest::SetUp();
        SetMapDisplayStateSource([this] { return mapState_; });
        flow_ = new FlowDouble(host_);
        flow_->setGeometry(0, 0, 240, 320);
        flow_->show();
        manager_ = QSharedPointer<FakeGeocachesDataManager>::create(&position_);
        geocache_ = MakeGeocache(47.01, 8.0);
    }
    void TearDown() override
    {
        delete flow_;
        flow_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        geocache_.reset();
        manager_.reset();
        SetMapDisplayStateSource({});
        GeocacheScreenTest::TearDown();
    }
    QSharedPointer<SubScreenGeocache> MakeGeocache(double latitude, double longitude)
    {
        GeocacheFields fields;
        fields.name = QStringLiteral("Old Mill");
        fields.owner = QStringLiteral("Miller");
        fields.latitude = latitude;
        fields.longitude = longitude;
        fields.altitude = 412.0;
        return QSharedPointer<SubScreenGeocache>::create(fields, &position_);
    }
    GeocacheLocationScreen* OpenLocation()
    {
        return Show(new GeocacheLocationScreen(geocache_, &settings_, flow_, flow_));
    }
    GeocacheLogScreen* OpenLogs() { return Show(new GeocacheLogScreen(geocache_, &settings_, flow_, flow_)); }
    GeocacheDDEScreen* OpenDDE() { return Show(new GeocacheDDEScreen(manager_, geocache_, flow_, flow_)); }
    GeocachePicturesScreen* OpenPictures(const QStringList& paths)
    {
        media_.paths = paths;
        auto* screen = Show(new GeocachePicturesScreen(geocache_, flow_, flow_));
        screen->SetAttachments(MediaAttachmentBrowserBase::Source(&media_, [](UserDataObjects::CMediaAttachments*) {}));
        Settle();
        return screen;
    }
    GeocacheStatusScreen* OpenStatus() { return Show(new GeocacheStatusScreen(geocache_, flow_, flow_)); }
    GeocacheOptionsScreen* OpenOptions(int method)
    {
        settings_.method = method;
        return Show(new GeocacheOptionsScreen(geocache_, method, flow_, flow_, &settings_));
    }
    // The entry fields' texts in their order.
    static QStringList Fields(QWidget* screen, const char* name)
    {
        QStringList texts;
        if (auto* entry = Find<cvnCoordEntryWidget>(screen, name)) {
            for (const CoordData& field : entry->getCoords()) {
                static const QRegularExpression caption(QStringLiteral("^[NSEW]$"));
                if (!caption.match(field.text).hasMatch())
                    texts << field.text;
            }
        }
        return texts;
    }
    void UseSystems(int primary, int secondary)
    {
        settings_.primarySystem = primary;
        settings_.secondarySystem = secondary;
        formatter_.ApplySetting(UnitFormatter::kPrimarySystem, cvnCSettingValue(int32_t(primary)));
        formatter_.ApplySetting(UnitFormatter::kSecondarySystem, cvnCSettingValue(int32_t(secondary)));
    }

    FlowDouble* flow_ = nullptr;
    QSharedPointer<FakeGeocachesDataManager> manager_;
    QSharedPointer<SubScreenGeocache> geocache_;
    SubScreenSettings settings_;
    PathMedia media_;
    int mapState_ = 1;
};

// ---- location ------------------------------------------------------------------------------------

// Written by make_location_reference.py (GeoConvert -u -p 0; cs2cs EPSG:4326 EPSG:27700):
// latitude, longitude, UTM zone with band, easting, northing; grid easting, northing (-1: none).
struct LocationReference {
    double latitude, longitude;
    const char* zone;
    int easting, northing;
    int gridEasting, gridNorthing;
};
const LocationReference kLocationReference[] = {
    {51.5, -0.1, "30U", 701278, 5709417, 531979, 179607},
    {55.9533, -3.1883, "30U", 488242, 6200898, 325897, 674001},
    {-33.8568, 151.2153, "56H", 334901, 6252289, -1, -1},
};

// The grid's 100 km square of a full easting and northing.
QString GridSquare(int easting, int northing)
{
    static const char kLetters[] = "ABCDEFGHJKLMNOPQRSTUVWXYZ";
    const int e500 = easting / 500000, n500 = northing / 500000;
    const int e100 = (easting % 500000) / 100000, n100 = (northing % 500000) / 100000;
    return QString(QLatin1Char(kLetters[(3 - n500) * 5 + 2 + e500])) + QLatin1Char(kLetters[(4 - n100) * 5 + e100]);
}

// UTM as primary and the British grid as secondary: the grid names, the datum, the entry
// fields against the tools (the device's OSGB36 shift is three-parameter, EPSG's seven: they
// agree within 10 m), the elevation and the one-line position.
TEST_F(GeocacheSubScreensTest, LocationShowsBothSystemsAsTheToolsGiveThem)
{
    UseSystems(1, 17);
    for (const LocationReference& r : kLocationReference) {
        SCOPED_TRACE(r.latitude);
        geocache_ = MakeGeocache(r.latitude, r.longitude);
        GeocacheLocationScreen* screen = OpenLocation();
        EXPECT_EQ(Text(screen, "PrimaryCoord"), QStringLiteral("UTM"));
        EXPECT_FALSE(Text(screen, "PrimaryDatum").isEmpty());
        // The fields' captions ("N", "E") lie between the zone and the figures.
        const QStringList utm = Fields(screen, "PrimaryCoordEW");
        ASSERT_EQ(utm.size(), 3) << utm.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(utm[0], QLatin1String(r.zone));
        EXPECT_EQ(utm[1].toInt(), r.northing);
        EXPECT_EQ(utm[2].toInt(), r.easting);
        if (r.gridEasting >= 0) {
            EXPECT_EQ(Text(screen, "SecondaryCoord"), QStringLiteral("OSGB"));
            const QStringList grid = Fields(screen, "SecondaryCoordEW");
            ASSERT_EQ(grid.size(), 3) << grid.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(grid[0], GridSquare(r.gridEasting, r.gridNorthing));
            EXPECT_NEAR(grid[1].toInt(), r.gridNorthing % 100000, 10);
            EXPECT_NEAR(grid[2].toInt(), r.gridEasting % 100000, 10);
        }
        EXPECT_EQ(Text(screen, "labelElevation"), geocache_->GetPositionInfo()->GetAltitudeText());
        EXPECT_TRUE(Text(screen, "labelElevation").contains(QLatin1String("412")));
        EXPECT_EQ(Text(screen, "labelLocation"), geocache_->GetPositionInfo()->GetCoordinatesText(true));
        if (r.gridEasting >= 0 && r.latitude > 55)
            SaveScreen(*screen, QStringLiteral("GeocacheLocationScreen_utm_osgb"));
        delete screen;
    }
}

// Keypad: Up and Down cycle title, primary, elevation and scroll to the ends; on kind 2 they do
// nothing; only kind 3 edits the primary coordinates.
TEST_F(GeocacheSubScreensTest, LocationKeypadRingAndTheEditOfKindThree)
{
    struct Case {
        int kind;
        bool keypad;
        Calls edit;
    };
    const Case cases[] = {{1, false, {}}, {1, true, {}}, {2, true, {}}, {3, true, {"edit primary"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.keypad);
        UseModel(c.kind, c.keypad);
        GeocacheLocationScreen* screen = OpenLocation();
        flow_->calls.clear();
        Click(screen, "btnPrimary");
        EXPECT_EQ(flow_->calls, c.edit);
        screen->OnCoordClicked();
        EXPECT_EQ(flow_->calls.size(), c.edit.size() * 2);
        if (c.keypad) {
            QWidget* title = Find<QWidget>(screen, "subTitle");
            QWidget* primary = Find<QWidget>(screen, "btnPrimary");
            QWidget* elevation = Find<QWidget>(screen, "btnElevation");
            QScrollBar* bar = Find<QScrollArea>(screen, "scrollArea")->verticalScrollBar();
            screen->SetFocusedWidget(title);
            struct Step {
                int key;
                QWidget* focus;
                int scroll;  // -1: the maximum
            };
            const std::vector<Step> steps =
                c.kind == 2 ? std::vector<Step>{{Qt::Key_Down, title, 0}, {Qt::Key_Up, title, 0}}
                            : std::vector<Step>{{Qt::Key_Down, primary, 0},
                                                {Qt::Key_Down, elevation, -1},
                                                {Qt::Key_Down, title, -1},
                                                {Qt::Key_Up, elevation, -1},
                                                {Qt::Key_Up, primary, 0}};
            for (const Step& s : steps) {
                Key(screen, s.key);
                EXPECT_EQ(screen->FocusedWidget(), s.focus);
                EXPECT_EQ(bar->value(), s.scroll < 0 ? bar->maximum() : s.scroll);
            }
            EXPECT_GT(bar->maximum(), 0);
        }
        delete screen;
    }
}

// ---- logs ----------------------------------------------------------------------------------------

constexpr int kFound = 0x2, kNotFound = 0x4, kAttended = 0x8, kWillAttend = 0x10, kNeedsMaint = 0x20,
              kNeedsArchived = 0x80, kPublish = 0x100, kNote = 0x200, kOther = 0x400, kUnknown = 0x1;

// Log-type multisets to the five pairs' counts (empty: hidden), the label and the pictures in
// the text.
TEST_F(GeocacheSubScreensTest, LogsShowTypePicturesAndFiveTypeCounts)
{
    struct Case {
        const char* name;
        std::vector<int> types;
        std::vector<const char*> pairs;  // txtLog1..5 shown with this count, "" hidden
        bool label;
        int pictures;
    };
    const Case cases[] = {
        {"none", {}, {"", "", "", "", ""}, true, 0},
        {"three found, one maintenance", {kFound, kNeedsMaint, kFound, kFound}, {"1", "3", "", "", ""}, true, 4},
        {"found, will attend, needs archived", {kFound, kWillAttend, kNeedsArchived}, {"", "1", "", "", ""}, false, 1},
        {"unknown and other, few types", {kUnknown, kOther, kOther, kNote}, {"", "", "", "1", "2"}, false, 4},
        {"six types with other", {kFound, kNotFound, kNeedsMaint, kNote, kAttended, kOther},
         {"1", "1", "1", "1", ""}, false, 6},
        {"six types with publish", {kFound, kNotFound, kNeedsMaint, kNote, kPublish, kOther, kPublish},
         {"1", "1", "1", "1", "2"}, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        geocache_ = MakeGeocache(47.01, 8.0);
        for (size_t i = 0; i < c.types.size(); ++i)
            geocache_->AddLog(c.types[i], QStringLiteral("2024-03-0%1T10:00:00Z").arg(i + 1),
                              QStringLiteral("Finder %1").arg(i), QStringLiteral("Text %1").arg(i));
        GeocacheLogScreen* screen = OpenLogs();
        for (int pair = 1; pair <= 5; ++pair) {
            SCOPED_TRACE(pair);
            const QByteArray count = "txtLog" + QByteArray::number(pair);
            const QByteArray icon = "iconLog" + QByteArray::number(pair);
            const bool shown = *c.pairs[pair - 1] != '\0';
            EXPECT_EQ(Shown(screen, count.constData()), shown);
            EXPECT_EQ(Shown(screen, icon.constData()), shown);
            if (shown) {
                EXPECT_EQ(Text(screen, count.constData()), QLatin1String(c.pairs[pair - 1]));
            }
        }
        EXPECT_EQ(Shown(screen, "labelRecentLogs"), c.label);
        EXPECT_FALSE(Shown(screen, "statGeocacheLogStatus"));
        auto* area = Find<CvnTextArea>(screen, "txtDescription");
        ASSERT_NE(area, nullptr);
        const QString html = area->toHtml();
        EXPECT_EQ(int(html.count(QLatin1String("<img "))), c.pictures);
        const QString plain = area->toPlainText();
        if (c.types.empty()) {
            EXPECT_TRUE(plain.trimmed().isEmpty());
        } else {
            // Newest first, as the list gives them, with the date and "by".
            EXPECT_TRUE(plain.contains(QStringLiteral("03/01/24 by Finder 0"))) << plain.toStdString();
            EXPECT_LT(plain.indexOf(QLatin1String("Text 0")), plain.indexOf(QLatin1String("Text 1")));
        }
        if (c.types.size() == 4 && c.types[0] == kFound)
            SaveScreen(*screen, QStringLiteral("GeocacheLogScreen_counts"));
        delete screen;
    }
}

// Imported texts are outside input: a finder "A&B" and a text "<3 m" read back as typed, line
// breaks stay, an image of a local file loads nothing, and a log without a date has no "by".
// The options screen's file path is shown as typed too.
TEST_F(GeocacheSubScreensTest, ImportedTextsReadBackAsTypedAndLoadNoLocalFile)
{
    const std::string local = Host("secret.png");
    QImage secret(16, 16, QImage::Format_ARGB32);
    secret.fill(Qt::red);
    ASSERT_TRUE(secret.save(QString::fromStdString(local), "PNG"));
    const QString url = QStringLiteral("file://") + QString::fromStdString(local);
    geocache_->AddLog(kFound, QStringLiteral("2024-03-05T10:00:00Z"), QStringLiteral("A&B"),
                      QStringLiteral("<3 m from the tree\nsecond line <img src=\"%1\"> <b>bold</b>").arg(url));
    geocache_->AddLog(kNote, QStringLiteral("not a date"), QStringLiteral("<i>Nobody</i>"), QStringLiteral("x"));
    GeocacheLogScreen* screen = OpenLogs();
    auto* area = Find<CvnTextArea>(screen, "txtDescription");
    ASSERT_NE(area, nullptr);
    const QString plain = area->toPlainText();
    EXPECT_TRUE(plain.contains(QStringLiteral("03/05/24 by A&B"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("<3 m from the tree\nsecond line <img src=\"%1\"> <b>bold</b>").arg(url)))
        << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("<i>Nobody</i>\nx"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QLatin1String(" by <i>")));
    // Only the two type pictures are images; the local file, asked for directly, is a blank
    // pixel, while the program's own pictures load (the renderer asks for them as "qrc:").
    EXPECT_EQ(int(area->toHtml().count(QLatin1String("<img "))), 2);
    const QImage loaded = area->document()->resource(QTextDocument::ImageResource, QUrl(url)).value<QImage>();
    EXPECT_LE(loaded.width(), 1);
    const QImage own =
        area->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("qrc:/Icons/i_PaneBtn_FoundIt.mif")))
            .value<QImage>();
    EXPECT_GT(own.width(), 1);
    SaveScreen(*screen, QStringLiteral("GeocacheLogScreen_escaped"));
    delete screen;

    geocache_->path = QStringLiteral("\\HDD\\Geocaches\\A&B <1>.gpx");
    GeocacheOptionsScreen* options = OpenOptions(0);
    auto* path = Find<CvnTextArea>(options, "txtPath");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->toPlainText(), geocache_->path);
    delete options;
}

// The logs made on this device have no finder: they read as the owner's, or, without an owner's
// name, as their date alone, never "by" nobody. A finder of its own stays.
TEST_F(GeocacheSubScreensTest, TheDevicesOwnLogsReadAsTheOwners)
{
    geocache_->AddLog(kFound, QStringLiteral("2027-01-04T10:00:00Z"), QString(), QStringLiteral("Found at last"));
    geocache_->AddLog(kNote, QStringLiteral("2024-03-05T10:00:00Z"), QStringLiteral("Miller"), QStringLiteral("Hidden"));
    for (const QString& owner : {QStringLiteral("Ann Walker"), QString()}) {
        SCOPED_TRACE(owner.toStdString());
        settings_.ownerName = owner;
        GeocacheLogScreen* screen = OpenLogs();
        auto* area = Find<CvnTextArea>(screen, "txtDescription");
        ASSERT_NE(area, nullptr);
        const QString plain = area->toPlainText();
        if (owner.isEmpty()) {
            EXPECT_TRUE(plain.contains(QStringLiteral("01/04/27\nFound at last"))) << plain.toStdString();
            EXPECT_FALSE(plain.contains(QStringLiteral("01/04/27 by"))) << plain.toStdString();
        } else {
            EXPECT_TRUE(plain.contains(QStringLiteral("01/04/27 by Ann Walker\nFound at last"))) << plain.toStdString();
        }
        EXPECT_TRUE(plain.contains(QStringLiteral("03/05/24 by Miller\nHidden"))) << plain.toStdString();
        delete screen;
    }
}

// ---- distance, direction and elevation -----------------------------------------------------------

// Standing: the compass point in the title, no arrows. Moving: both arrows with the sector
// against the course, no name; the distance stays as it was when the layout loaded; a hidden
// screen follows no notice.
TEST_F(GeocacheSubScreensTest, DirectionFollowsTheCourseFlagAndTheRestStays)
{
    // North-east of the user.
    geocache_ = MakeGeocache(47.01, 8.015);
    GeocacheDDEScreen* screen = OpenDDE();
    EXPECT_EQ(manager_->positionConnections, 1);
    const QString distance = Text(screen, "txtDistance");
    EXPECT_EQ(Text(screen, "txtTitleDistance"), distance);
    EXPECT_TRUE(Text(screen, "txtBearing").startsWith(QLatin1String("NE "))) << Text(screen, "txtBearing").toStdString();
    EXPECT_EQ(Text(screen, "txtTitleElevation"), geocache_->GetPositionInfo()->GetAltitudeText());
    EXPECT_EQ(Text(screen, "txtTotalAscent"), QStringLiteral(" ----- "));
    EXPECT_EQ(Text(screen, "txtTotalDescent"), QStringLiteral(" ----- "));
    EXPECT_EQ(Text(screen, "txtTitleDirection"), QStringLiteral("NE"));
    EXPECT_TRUE(Shown(screen, "txtTitleDirection"));
    EXPECT_FALSE(Shown(screen, "iconDirection"));
    EXPECT_FALSE(Shown(screen, "iconDirectionBig"));
    SaveScreen(*screen, QStringLiteral("GeocacheDDEScreen_standing"));

    // Moving south (course 180): the cache lies behind on the left, sector 5 (south-west).
    position_.moving = true;
    position_.course = 180;
    position_.latitude = 46.99;
    geocache_->MarkPositionStale();
    manager_->NotifyPositionChanged();
    Settle();
    EXPECT_FALSE(Shown(screen, "txtTitleDirection"));
    for (const char* name : {"iconDirection", "iconDirectionBig"}) {
        auto* arrow = Find<CvnStatusIndicator>(screen, name);
        ASSERT_NE(arrow, nullptr);
        EXPECT_TRUE(Shown(screen, name)) << name;
        EXPECT_EQ(arrow->status(), geocache_->GetPositionInfo()->GetRelativeSector() + 1) << name;
    }
    EXPECT_EQ(Text(screen, "txtDistance"), distance);
    SaveScreen(*screen, QStringLiteral("GeocacheDDEScreen_moving"));

    // Hidden: standing again changes nothing until a notice comes while shown.
    screen->hide();
    position_.moving = false;
    geocache_->MarkPositionStale();
    manager_->NotifyPositionChanged();
    EXPECT_FALSE(Find<CvnTextBox>(screen, "txtTitleDirection")->isVisibleTo(screen));
    screen->show();
    manager_->NotifyPositionChanged();
    Settle();
    EXPECT_TRUE(Shown(screen, "txtTitleDirection"));
    EXPECT_FALSE(Shown(screen, "iconDirection"));
    screen->UnloadLayout();
    EXPECT_EQ(manager_->positionConnections, 0);
    delete screen;
    EXPECT_EQ(manager_->positionConnections, 0);
}

// ---- pictures ------------------------------------------------------------------------------------

// Without media support: the first picture, or "No picture attached."; the header shows the
// geocache; the menu goes to the flow.
TEST_F(GeocacheSubScreensTest, PicturesShowTheFirstPictureOrThePlaceholder)
{
    ASSERT_FALSE(ProductConfig::HasMedia());
    GeocachePicturesScreen* empty = OpenPictures({});
    EXPECT_EQ(Text(empty, "labelPlaceholder"), QStringLiteral("No picture attached."));
    EXPECT_TRUE(Shown(empty, "backingPlaceholder"));
    EXPECT_FALSE(Shown(empty, "iconPicture"));
    EXPECT_EQ(Text(empty, "labelPicturesCounter"), QStringLiteral("(0)"));
    EXPECT_EQ(Text(empty, "textName"), QStringLiteral("Old Mill"));
    flow_->calls.clear();
    Click(empty, "btnContextMenu");
    Click(empty, "btnGo");
    Click(empty, "btnMap");
    EXPECT_EQ(flow_->calls, (Calls{"pictures menu", "go"}));
    delete empty;

    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    std::filesystem::create_directories(Host("HDD/Media/Images"));
    ASSERT_TRUE(picture.save(QString::fromStdString(Host("HDD/Media/Images/mill.png")), "PNG"));
    GeocachePicturesScreen* screen = OpenPictures({QStringLiteral("\\HDD\\Media\\Images\\mill.png")});
    EXPECT_EQ(Text(screen, "labelPicturesCounter"), QStringLiteral("(1)"));
    EXPECT_TRUE(Shown(screen, "iconPicture"));
    EXPECT_FALSE(Shown(screen, "backingPlaceholder"));
    EXPECT_FALSE(Find<CvnIcon>(screen, "iconPicture")->image().isNull());
    SaveScreen(*screen, QStringLiteral("GeocachePicturesScreen_picture"));
    delete screen;
}

// ---- status --------------------------------------------------------------------------------------

// The stored status checks its radio, the indicator and text follow; a press only reports.
TEST_F(GeocacheSubScreensTest, StatusRadiosShowTheStoredStatusAndReportChoices)
{
    geocache_->fields.status = Geocaches::Found;
    GeocacheStatusScreen* screen = OpenStatus();
    auto radio = [screen](const char* name) { return Find<CvnPushRadioButton>(screen, name)->isChecked(); };
    EXPECT_TRUE(radio("buttonFound"));
    EXPECT_FALSE(radio("buttonNotFound"));
    EXPECT_FALSE(radio("buttonNeedsMaintenance"));
    EXPECT_EQ(Text(screen, "txtStatus"), QStringLiteral("Found"));
    EXPECT_TRUE(Shown(screen, "statGeocacheStatus"));
    EXPECT_EQ(Find<CvnStatusIndicator>(screen, "statGeocacheStatus")->status(), 2);
    SaveScreen(*screen, QStringLiteral("GeocacheStatusScreen_found"));

    flow_->calls.clear();
    Click(screen, "buttonFound");
    Click(screen, "buttonNeedsMaintenance");
    Click(screen, "buttonNotFound");
    screen->OnNotAttempted();
    EXPECT_EQ(flow_->calls, (Calls{"status 1", "status 8", "status 2", "status 4"}));
    EXPECT_EQ(flow_->last, Geocaches::IGeocacheInfoPtr(geocache_));
    flow_->calls.clear();
    Click(screen, "buttonEnterNote");
    EXPECT_EQ(flow_->calls, (Calls{"notes"}));
    flow_->calls.clear();
    Click(screen, "btnContextMenu");
    Click(screen, "btnGo");
    Click(screen, "btnMap");
    EXPECT_EQ(flow_->calls, (Calls{"cache menu", "go", "map"}));

    // The flow stored Not Attempted (its last log deleted): no radio, no indicator.
    geocache_->fields.status = Geocaches::NotAttempted;
    ASSERT_TRUE(InvokeBySignature(screen, "1Update()"));
    EXPECT_FALSE(radio("buttonFound"));
    EXPECT_FALSE(radio("buttonNotFound"));
    EXPECT_FALSE(radio("buttonNeedsMaintenance"));
    EXPECT_EQ(Text(screen, "txtStatus"), QStringLiteral("Not Attempted"));
    EXPECT_FALSE(Shown(screen, "statGeocacheStatus"));
    SaveScreen(*screen, QStringLiteral("GeocacheStatusScreen_notAttempted"));
    delete screen;
}

// ---- options -------------------------------------------------------------------------------------

// The route method shows for "Vehicle (On Road)" only; choices and the route options report both
// indexes; Delete asks the flow at once; Map does nothing; without maps the combos hide.
TEST_F(GeocacheSubScreensTest, OptionsShowTheRouteMethodForVehiclesOnlyAndDeleteAsksTheFlow)
{
    settings_.vehicle = 2;
    GeocacheOptionsScreen* screen = OpenOptions(3);
    auto* type = Find<CvnComboBox>(screen, "cmbRouteType");
    auto* method = Find<CvnComboBox>(screen, "cmbRouteMethod");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(type->currentText(), QStringLiteral("Vehicle (On Road)"));
    EXPECT_EQ(method->currentText(), QStringLiteral("Mostly Freeways"));
    EXPECT_TRUE(Shown(screen, "cmbRouteMethod"));
    EXPECT_TRUE(flow_->calls.empty());
    SaveScreen(*screen, QStringLiteral("GeocacheOptionsScreen_vehicle"));

    type->setCurrentIndex(0);
    EXPECT_FALSE(Shown(screen, "cmbRouteMethod"));
    EXPECT_EQ(Find<CvnStatusIndicator>(screen, "statRoutingMethod")->status(), 1);
    type->setCurrentIndex(3);
    EXPECT_TRUE(Shown(screen, "cmbRouteMethod"));
    method->setCurrentIndex(1);
    Click(screen, "btnRouteOptions");
    Click(screen, "btnMap");
    Click(screen, "btnDelete");
    Click(screen, "btnContextMenu");
    EXPECT_EQ(flow_->calls, (Calls{"route 0 2", "route 3 2", "route 3 1", "route options 3 1", "delete", "cache menu"}));
    EXPECT_EQ(flow_->last, Geocaches::IGeocacheInfoPtr(geocache_));
    delete screen;

    for (const int method : {0, 1, 2}) {
        GeocacheOptionsScreen* other = OpenOptions(method);
        EXPECT_TRUE(Shown(other, "cmbRouteType"));
        EXPECT_FALSE(Shown(other, "cmbRouteMethod")) << method;
        delete other;
    }

    mapState_ = 0;
    flow_->calls.clear();
    GeocacheOptionsScreen* noMaps = OpenOptions(3);
    EXPECT_FALSE(Shown(noMaps, "cmbRouteType"));
    EXPECT_FALSE(Shown(noMaps, "cmbRouteMethod"));
    EXPECT_EQ(Find<CvnStatusIndicator>(noMaps, "statRoutingMethod")->status(), 1);
    Click(noMaps, "btnRouteOptions");
    EXPECT_EQ(flow_->calls, (Calls{"route options -1 -1"}));
    delete noMaps;
}

// ---- back ----------------------------------------------------------------------------------------

// Every Back and title button of every sub-screen sends the flow's BackFromSubScreen() once.
TEST_F(GeocacheSubScreensTest, EveryBackAndTitleButtonSendsBackFromSubScreen)
{
    struct Case {
        const char* screen;
        std::function<TescaBaseScreen*()> open;
        std::vector<const char*> buttons;
    };
    const std::vector<Case> cases = {
        {"location", [this] { return OpenLocation(); }, {"btnBack", "subTitle"}},
        {"logs", [this] { return OpenLogs(); }, {"btnBack", "subTitle"}},
        {"dde", [this] { return OpenDDE(); }, {"btnBack", "btnTitle"}},
        {"pictures", [this] { return OpenPictures({}); }, {"btnBack", "btnMediaAttachment"}},
        {"status", [this] { return OpenStatus(); }, {"btnBack", "subTitle"}},
        {"options", [this] { return OpenOptions(0); }, {"btnBack", "subTitle"}},
    };
    for (const Case& c : cases) {
        for (const char* button : c.buttons) {
            SCOPED_TRACE(std::string(c.screen) + " " + button);
            TescaBaseScreen* screen = c.open();
            QSignalSpy back(flow_, SIGNAL(BackFromSubScreen()));
            auto* widget = Find<QAbstractButton>(screen, button);
            ASSERT_NE(widget, nullptr);
            // Pressed as the finger would, wherever the layout lets it show.
            widget->click();
            Settle();
            EXPECT_EQ(back.count(), 1);
            delete screen;
        }
    }
}

}  // namespace

#include "GeocacheSubScreensTest.moc"
