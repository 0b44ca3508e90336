// The pages of one track over the layouts library, with scripted tracks whose update notices the
// test emits and an owner that stands in for the track details flow (it answers the pages'
// queries and records the slots they reach): the header's kind and marks, the details page's
// figures on the active track's notices, the options round trip through the track, the area
// page's map fitting, the data-field panel and its keypad scrolling, the media page's early Init;
// screenshots of every page for the active and a saved track.
#include "TrackDDEScreen.h"
#include "TrackDetailPages.h"
#include "TrackMediaScreen.h"
#include "TrackOwnerDouble.h"
#include "TrackPageBase.h"

#include "CorvanaControls.h"
#include "CvnCheckBox.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnScrollArea.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "HeaderItems.h"
#include "ProductConfig.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "cvnCommonPopupFixture.h"
#include "cvnCoordEntryWidget.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMetaMethod>
#include <QPointer>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace trackpagestest {

using Log = std::vector<std::string>;

// A track whose figures the test sets and whose notices the test (or its own setters) emits.
class ScriptedTrack : public QObject, public virtual Tracks::ITrackInfo, public Tracks::ITrack {
    Q_OBJECT
public:
    Tracks::UdoID_t id = 0x31;
    QString name = QStringLiteral("Ridge Walk");
    QString description = QStringLiteral("Along the ridge to the hut");
    QString saveTime = QStringLiteral("12/30/2026 08:15");
    QString length = QStringLiteral("12.4 km");
    QString elevation = QStringLiteral("+340 m");
    QString area = QStringLiteral("2.10 km²");
    QString perimeter = QStringLiteral("6.20 km");
    QString cost = QStringLiteral("$21.00");
    QString rate = QStringLiteral("$10.00/km²");
    QString duration = QStringLiteral("03:42:10");
    QString points = QStringLiteral("1204");
    QString timeToFind = QStringLiteral("N/A");
    bool favorite = false;
    bool media = false;
    bool visible = true;
    bool reversed = false;
    QMap<int, int> counts;

    // The notice a recomputation or a change sends.
    void Emit(uint bits) { emit sigTrackUpdated(this, bits); }

    int GetKind() override { return 0x40; }
    Tracks::UdoID_t GetId() override { return id; }
    void GetName(QString& out) override { out = name; }
    void GetTimeText(QString& out) override { out.clear(); }
    void GetComment(QString& out) override { out = description; }
    bool IsFavorite() override { return favorite; }
    bool HasMedia() override { return media; }
    void GetFilePath(QString& out) override { out.clear(); }
    void GetPointCountText(QString& out) override { out = points; }
    void GetLengthText(QString& out) override { out = length; }
    void GetElevationChangeText(QString& out) override { out = elevation; }
    void GetPerimeterText(QString& out) override { out = perimeter; }
    void GetAreaText(QString& out) override { out = area; }
    void GetAreaCostTexts(QString& costText, QString& rateText) override
    {
        costText = cost;
        rateText = rate;
    }
    QSharedPointer<QObject> GetReservedPointer() override { return {}; }
    bool ConnectTrackUpdated(const QObject* receiver, const char* member) override
    {
        DisconnectTrackUpdated(receiver, member);
        return connect(this, SIGNAL(sigTrackUpdated(const Tracks::ITrackInfo*,uint)), receiver, member);
    }
    bool DisconnectTrackUpdated(const QObject* receiver, const char* member) override
    {
        return disconnect(this, SIGNAL(sigTrackUpdated(const Tracks::ITrackInfo*,uint)), receiver, member);
    }
    QObject* GetQObject() override { return this; }
    void GetStartTimeText(QString& out) override { out.clear(); }
    void GetEndTimeText(QString& out) override { out.clear(); }
    bool IsVisible() override { return visible; }
    int GetMinElevation() override { return 0; }
    int GetMaxElevation() override { return 0; }
    bool IsActiveTrack() override { return id == Tracks::kActiveTrackId; }
    RouteManager::IRoutePtr CreateRoute(bool) override { return {}; }
    bool GetRouteBounds(RouteManager::IRoutePtr, RouteManager::RouteCorner&, RouteManager::RouteCorner&) override
    {
        return false;
    }
    void GetPoints(std::vector<TrackPoint>& out) override { out.clear(); }
    void GetCreationTimeText(QString& out) override { out = saveTime; }
    void GetCreationDateText(QString& out) override { out = saveTime; }
    bool IsReversed() override { return reversed; }
    bool IsActiveTrackEntry() override { return IsActiveTrack(); }
    bool IsNotAvailable() override { return false; }
    void FollowActiveTrack(bool) override {}
    uint16_t GetSymbolId() override { return 4; }
    void GetIcon(QPixmap& out) override
    {
        out = QPixmap(38, 38);
        out.fill(favorite ? Qt::red : Qt::blue);
    }
    void GetDateText(QString& out) override { out = saveTime; }

    bool ConnectOnSetName(const QObject*, const char*) override { return false; }
    bool DisconnectOnSetName(const QObject*, const char*) override { return false; }
    bool ConnectOnSetSymbolID(const QObject*, const char*) override { return false; }
    bool DisconnectOnSetSymbolID(const QObject*, const char*) override { return false; }
    bool ConnectOnSetIsVisible(const QObject* sender, const char* signal) override
    {
        return connect(sender, signal, this, SLOT(OnSetIsVisible(bool)), Qt::UniqueConnection);
    }
    bool DisconnectOnSetIsVisible(const QObject*, const char*) override { return false; }
    bool ConnectOnTogleIsVisible(const QObject*, const char*) override { return false; }
    bool DisconnectOnTogleIsVisible(const QObject*, const char*) override { return false; }
    bool ConnectOnSave(const QObject*, const char*) override { return false; }
    bool DisconnectOnSave(const QObject*, const char*) override { return false; }
    bool ConnectOnSetDescription(const QObject*, const char*) override { return false; }
    bool DisconnectOnSetDescription(const QObject*, const char*) override { return false; }
    bool ConnectOnSetFavoriteStatus(const QObject*, const char*) override { return false; }
    bool DisconnectOnSetFavoriteStatus(const QObject*, const char*) override { return false; }
    bool ConnectOnSetIsReversed(const QObject* sender, const char* signal) override
    {
        return connect(sender, signal, this, SLOT(OnSetIsReversed(bool)), Qt::UniqueConnection);
    }
    bool DisconnectOnSetIsReversed(const QObject*, const char*) override { return false; }
    bool ConnectOnTogleIsFavorite(const QObject*, const char*) override { return false; }
    bool DisconnectOnTogleIsFavorite(const QObject*, const char*) override { return false; }
    int SetName(const QString& text) override
    {
        name = text;
        Emit(TrackPages::kNameFlag);
        return 1;
    }
    void SetVisible(bool on) override
    {
        visible = on;
        Emit(TrackPages::kVisibilityFlag);
    }
    void ToggleVisible() override { SetVisible(!visible); }
    int Save() override { return 1; }
    void SetDescription(const QString& text) override
    {
        description = text;
        Emit(TrackPages::kDescriptionFlag);
    }
    void SetFavorite(bool on) override
    {
        favorite = on;
        Emit(TrackPages::kFavoriteFlag);
    }
    void SetReversed(bool on) override
    {
        reversed = on;
        Emit(TrackPages::kReversedFlag);
    }
    void ToggleFavorite() override { SetFavorite(!favorite); }
    void ToggleReversed() override { SetReversed(!reversed); }
    bool IsModified() override { return false; }
    void GetDurationText(QString& out) override { out = duration; }
    void GetTimeToFindText(QString& out) override { out = timeToFind; }
    void SetCreationTimeNow() override {}
    void SetSymbolById(int) override {}
    void GetSymbolName(QString& out) override { out.clear(); }
    QByteArray GetStoredText(int) override { return {}; }
    QMap<int, int> GetMediaTypeCounts() override { return counts; }
    UgdsGpxRecord* GetRecord() override { return nullptr; }

signals:
    void sigTrackUpdated(const Tracks::ITrackInfo* track, unsigned int bits);

public slots:
    void OnSetIsVisible(bool on) { SetVisible(on); }
    void OnSetIsReversed(bool on) { SetReversed(on); }
};

// A value of its own for each field, so that a swapped row shows.
class ScriptedStatistics final : public Tracks::ITrackStatistics {
public:
    QString segments = QStringLiteral("3");
    Tracks::StatisticsPosition start;
    Tracks::StatisticsPosition end;

    QString GetDistanceTraveled() override { return QStringLiteral("12.5 km"); }
    QString GetStraightLineDistance() override { return QStringLiteral("8.7 km"); }
    QString GetElevationChange() override { return QStringLiteral("+338 m"); }
    QString GetTotalDescent() override { return QStringLiteral("215 m"); }
    QString GetTotalAscent() override { return QStringLiteral("555 m"); }
    QString GetTotalDescentAndAscent() override { return QStringLiteral("770 m"); }
    QString GetDuration() override { return QStringLiteral("03:42:10"); }
    QString GetMovingTime() override { return QStringLiteral("03:05:44"); }
    QString GetStoppedTime() override { return QStringLiteral("00:36:26"); }
    QString GetAvgSpeed() override { return QStringLiteral("3.3 km/h"); }
    QString GetAvgMovingSpeed() override { return QStringLiteral("4.0 km/h"); }
    QString GetAvgAscentSpeed() override { return QStringLiteral("150 m/h"); }
    QString GetAvgDescentSpeed() override { return QStringLiteral("58 m/h"); }
    QString GetPointCount() override { return QStringLiteral("1284"); }
    QString GetReservedText() override { return {}; }
    QString GetSegmentCount() override { return segments; }
    QString GetMaxSpeed() override { return QStringLiteral("7.9 km/h"); }
    Tracks::StatisticsPosition GetStartPosition() override { return start; }
    Tracks::StatisticsPosition GetEndPosition() override { return end; }
};

// The track details flow's side: what it hands out and every slot a page reaches.
class TrackOwner : public tracktesting::TrackOwnerBase {
    Q_OBJECT
public:
    using TrackOwnerBase::TrackOwnerBase;

    ScriptedStatistics statistics;
    bool statisticsGiven = true;

    using TrackOwnerBase::QueryInterface;
    Q_INVOKABLE void QueryInterface(Tracks::ITrackStatistics** out)
    {
        *out = statisticsGiven ? &statistics : nullptr;
    }

public slots:
    void OnBackToListButtonClicked() { log.push_back("OnBackToListButtonClicked"); }
    void OnDDEButtonClicked() { log.push_back("OnDDEButtonClicked"); }
    void OnVerticalProfileButtonClicked() { log.push_back("OnVerticalProfileButtonClicked"); }
    void OnAreaCalculationClicked() { log.push_back("OnAreaCalculationClicked"); }
    void OnTrackOptionsClicked() { log.push_back("OnTrackOptionsClicked"); }
    void OnTrackDescriptionClicked() { log.push_back("OnTrackDescriptionClicked"); }
    void OnPicturesClicked() { log.push_back("OnPicturesClicked"); }
    void OnEditDescriptionClicked() { log.push_back("OnEditDescriptionClicked"); }
    void OnDeleteTrack() { log.push_back("OnDeleteTrack"); }
    void OnPicturesBackClicked() { log.push_back("OnPicturesBackClicked"); }
};

// The map flow ("MapFlow" / "MainMapFlow"): the track areas it is asked to draw and fit.
class RecordingMapFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit RecordingMapFlow(Log* log) : m_log(log) {}
    void Start() override {}
    Q_INVOKABLE void BeginShowTrackAreaOnMap(Tracks::ITrack_Ptr track, QWidget* widget, bool live)
    {
        m_log->push_back(std::string("map: begin ") + (track ? "track" : "null") + " in " +
                         (widget != nullptr ? widget->objectName().toStdString() : std::string("null")) +
                         (live ? " live" : ""));
    }
    Q_INVOKABLE void ReshowActiveTrackAreaOnMap(const Tracks::ITrackInfo* track)
    {
        m_log->push_back(std::string("map: reshow ") + (track != nullptr ? "track" : "null"));
    }

private:
    Log* m_log;
};

// A map flow built over another track pointer type of the same name.
class ForeignMapFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit ForeignMapFlow(Log* log) : m_log(log) {}
    void Start() override {}
    Q_INVOKABLE void BeginShowTrackAreaOnMap(std::shared_ptr<int> track, QWidget*, bool)
    {
        m_log->push_back(std::string("map: foreign ") + (track ? "track" : "null"));
    }

private:
    Log* m_log;
};

enum class PageKind { Details, Description, Options, Area, DataFields, Media };

struct PageCase {
    PageKind kind;
    const char* name;
};

const PageCase kPages[] = {
    {PageKind::Details, "TrackDetailsScreen"},   {PageKind::Description, "TrackDescriptionScreen"},
    {PageKind::Options, "TrackOptionsScreen"},   {PageKind::Area, "TrackAreaScreen"},
    {PageKind::DataFields, "TrackDDEScreen"},    {PageKind::Media, "TrackMediaScreen"},
};

class TrackPagesTest : public cvnCommonScreensTesting::MainFramePopupTest {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest(ProductConfig::kSelectedModelKind);
        ProductConfig::GetModelKind();
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        CorvanaControls::SetKeypadNavigation(false);
        TrackPages::RegisterMetaTypes();
        qRegisterMetaType<Tracks::ITrack_Ptr>("Tracks::ITrack_Ptr");
        RegisterFlowFactory(QStringLiteral("MapFlow"),
                            [this]() -> UIFlowMngr* { return new RecordingMapFlow(&owner_->log); });
        owner_ = new TrackOwner(frame_);
        owner_->show();
        saved_ = QSharedPointer<ScriptedTrack>::create();
        active_ = QSharedPointer<ScriptedTrack>::create();
        active_->id = Tracks::kActiveTrackId;
        active_->name = QStringLiteral("Active Track");
        active_->description.clear();
        owner_->track = saved_;
    }
    void TearDown() override
    {
        for (const QPointer<QWidget>& page : pages_)
            delete page.data();
        pages_.clear();
        if (UIFlowMngr* map = FindFlow(QString(), QStringLiteral("MainMapFlow")))
            delete map;
        RegisterFlowFactory(QStringLiteral("MapFlow"), nullptr);
        delete owner_;
        owner_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        saved_.reset();
        active_.reset();
        MainFramePopupTest::TearDown();
        ProductConfig::ResetForTest();
    }

    static void Settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    template <typename Page>
    Page* Show(Page* page)
    {
        page->setGeometry(0, 0, 240, 320);
        page->show();
        Settle();
        pages_.append(page);
        return page;
    }
    template <typename Page>
    Page* Make()
    {
        return Show(new Page(owner_, owner_));
    }
    TescaBaseScreen* MakePage(PageKind kind)
    {
        switch (kind) {
        case PageKind::Details:
            return Make<TrackDetailsScreen>();
        case PageKind::Description:
            return Make<TrackDescriptionScreen>();
        case PageKind::Options:
            return Make<TrackOptionsScreen>();
        case PageKind::Area:
            return Make<TrackAreaScreen>();
        case PageKind::DataFields:
            return Make<TrackDDEScreen>();
        case PageKind::Media: {
            // The flow fills the media page by Init each time it shows it.
            auto* media = Make<TrackMediaScreen>();
            media->Init(owner_);
            return media;
        }
        }
        return nullptr;
    }
    static void Reload(TescaBaseScreen* page)
    {
        page->UnloadLayout();
        page->LoadLayout();
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <typename Widget = QWidget>
    static Widget* Child(const QWidget* root, const char* name)
    {
        return root != nullptr ? root->findChild<Widget*>(QLatin1String(name)) : nullptr;
    }
    static QString Text(const QWidget* root, const char* name)
    {
        const auto* box = Child<CvnTextBox>(root, name);
        return box != nullptr ? box->content() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    static bool Visible(const QWidget* page, const char* name)
    {
        const auto* widget = Child(page, name);
        return widget != nullptr && widget->isVisibleTo(page);
    }
    static QWidget* Header(const QWidget* page) { return Child(page, "headerControl"); }
    static QWidget* ScrollWidget(const QWidget* page)
    {
        const auto* area = Child<CvnScrollArea>(page, "scrollArea");
        return area != nullptr ? area->widget() : nullptr;
    }
    // A header mark: -1 when the header lacks it, else whether it is set shown (the saved
    // track's marks sit on its cover, the plain ones behind it).
    static int Mark(const QWidget* header, const char* name)
    {
        const QWidget* mark = Child(header, name);
        return mark == nullptr ? -1 : (mark->isHidden() ? 0 : 1);
    }
    static std::string HeaderKind(const QWidget* page)
    {
        QWidget* header = Header(page);
        if (qobject_cast<ActiveTrackHeaderItem*>(header) != nullptr)
            return "active";
        if (qobject_cast<TrackHeaderItem*>(header) != nullptr)
            return "saved";
        return header != nullptr ? "placeholder" : "none";
    }
    static void ClickOn(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        widget->show();
        // A text area takes its taps through its viewport.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            widget = area->viewport();
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        Settle();
    }
    static std::string FocusName(TescaBaseScreen* page)
    {
        QWidget* focus = nullptr;
        page->GetFocusedWidget(&focus);
        return focus != nullptr ? focus->objectName().toStdString() : std::string("(none)");
    }
    // Pressed and released where the focus is, as the keypad sends them.
    static void Key(QWidget* page, int key)
    {
        Click(page, key);
        Settle();
    }
    int Count(const std::string& line) const
    {
        int n = 0;
        for (const std::string& each : owner_->log)
            n += each == line ? 1 : 0;
        return n;
    }

    TrackOwner* owner_ = nullptr;
    QSharedPointer<ScriptedTrack> saved_;
    QSharedPointer<ScriptedTrack> active_;
    QList<QPointer<QWidget>> pages_;
};

// ---- header ------------------------------------------------------------------------------

// Every page shows the header of its track's kind with the track's name and save time, builds a
// new one after each layout load (of the kind the track then has), and follows the track's
// update flags: only the bits set change the header; the details page sets the media mark on
// every notice. Screenshots of every page for both tracks.
TEST_F(TrackPagesTest, EveryPageShowsTheHeaderOfItsTracksKindAndFollowsItsFlags)
{
    for (const PageCase& page : kPages) {
        for (const bool active : {true, false}) {
            SCOPED_TRACE(std::string(page.name) + (active ? " active" : " saved"));
            QSharedPointer<ScriptedTrack> track = active ? active_ : saved_;
            owner_->track = track;
            TescaBaseScreen* screen = MakePage(page.kind);
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(HeaderKind(screen), active ? "active" : "saved");
            EXPECT_EQ(Text(Header(screen), "txtTrackName"), track->name);
            EXPECT_EQ(Text(Header(screen), "txtSaveTime"), track->saveTime);
            SaveScreen(*screen, QString::fromLatin1(page.name) + (active ? QStringLiteral("_active")
                                                                          : QStringLiteral("_saved")));

            // Each bit changes only its own mark. The header layouts have no media mark: a fixture
            // gives them one.
            QWidget* header = Header(screen);
            ASSERT_NE(header, nullptr);
            auto* mediaIcon = new CvnIcon(header);
            mediaIcon->setObjectName(QStringLiteral("iconMedia"));
            mediaIcon->hide();
            track->name = QStringLiteral("Renamed");
            track->favorite = true;
            track->media = true;
            track->Emit(TrackPages::kLengthFlag);
            EXPECT_EQ(Text(header, "txtTrackName"),
                      active ? QStringLiteral("Active Track") : QStringLiteral("Ridge Walk"));
            EXPECT_EQ(Mark(header, "iconFavorite"), 0);
            EXPECT_EQ(Mark(header, "iconMedia"), page.kind == PageKind::Details ? 1 : 0);
            track->Emit(TrackPages::kNameFlag);
            EXPECT_EQ(Text(header, "txtTrackName"), QStringLiteral("Renamed"));
            EXPECT_EQ(Mark(header, "iconFavorite"), 0);
            track->Emit(TrackPages::kFavoriteFlag);
            EXPECT_EQ(Mark(header, "iconFavorite"), 1);
            track->Emit(TrackPages::kMediaFlag);
            EXPECT_EQ(Mark(header, "iconMedia"), 1);
            auto* icon = Child<CvnIcon>(header, "iconTrack");
            ASSERT_NE(icon, nullptr);
            track->Emit(TrackPages::kIconFlag);
            EXPECT_EQ(icon->image().toImage().pixelColor(5, 5), QColor(Qt::red));

            // A reload builds a new header, of the kind of the track the flow now gives.
            const QPointer<QWidget> before = header;
            owner_->track = active ? saved_ : active_;
            Reload(screen);
            EXPECT_TRUE(before.isNull());
            EXPECT_EQ(HeaderKind(screen), active ? "saved" : "active");
            owner_->track = track;
            Reload(screen);
            EXPECT_EQ(HeaderKind(screen), active ? "active" : "saved");
            EXPECT_EQ(Text(Header(screen), "txtTrackName"), QStringLiteral("Renamed"));

            delete screen;
            Settle();
            track->name = active ? QStringLiteral("Active Track") : QStringLiteral("Ridge Walk");
            track->favorite = false;
            track->media = false;
        }
    }
}

// Without a track from the flow a page keeps its layout: no header is built, nothing breaks.
TEST_F(TrackPagesTest, WithoutATrackThePagesKeepTheirPlaceholders)
{
    owner_->track.reset();
    for (const PageCase& page : kPages) {
        SCOPED_TRACE(page.name);
        TescaBaseScreen* screen = MakePage(page.kind);
        EXPECT_EQ(HeaderKind(screen), "placeholder");
        Reload(screen);
        EXPECT_EQ(HeaderKind(screen), "placeholder");
    }
}

// ---- buttons -----------------------------------------------------------------------------

// Each page's buttons reach the flow slot the page hands them to; the header's name and icon
// buttons too. (The area page's layout has no "btnAreaCalculation": only Back leads back.)
TEST_F(TrackPagesTest, EveryButtonReachesItsFlowSlot)
{
    struct Case {
        PageKind kind;
        const char* button;
        const char* slot;
    };
    const Case cases[] = {
        {PageKind::Details, "btnBack", "OnBackToListButtonClicked"},
        {PageKind::Details, "btnDDE", "OnDDEButtonClicked"},
        {PageKind::Details, "btnVerticalProfile", "OnVerticalProfileButtonClicked"},
        {PageKind::Details, "btnAreaCalculation", "OnAreaCalculationClicked"},
        {PageKind::Details, "btnDescription", "OnTrackDescriptionClicked"},
        {PageKind::Details, "btnMap", "OnPreviewTrackClicked"},
        {PageKind::Details, "btnContextMenu", "OnContextMenuClicked"},
        {PageKind::Details, "btnGo", "OnGotoTrack"},
        {PageKind::Description, "btnDescription", "OnBackButtonClicked"},
        {PageKind::Description, "btnBack", "OnBackButtonClicked"},
        {PageKind::Description, "btnMap", "OnPreviewTrackClicked"},
        {PageKind::Description, "btnGo", "OnGotoTrack"},
        {PageKind::Description, "btnContextMenu", "OnContextMenuClicked"},
        {PageKind::Description, "txtDescription", "OnEditDescriptionClicked"},
        {PageKind::Options, "btnOptions", "OnBackButtonClicked"},
        {PageKind::Options, "btnBack", "OnBackButtonClicked"},
        {PageKind::Options, "btnDelete", "OnDeleteTrack"},
        {PageKind::Options, "btnGo", "OnGotoTrack"},
        {PageKind::Area, "btnBack", "OnBackButtonClicked"},
        {PageKind::Area, "btnMap", "OnPreviewTrackClicked"},
        {PageKind::DataFields, "btnDDE", "OnBackButtonClicked"},
        {PageKind::DataFields, "btnBack", "OnBackButtonClicked"},
        {PageKind::DataFields, "btnContextMenu", "OnContextMenuClicked"},
        {PageKind::Media, "btnBack", "OnPicturesBackClicked"},
        {PageKind::Media, "btnGo", "OnGotoTrack"},
        {PageKind::Media, "btnMap", "OnPreviewTrackClicked"},
        {PageKind::Media, "btnContextMenu", "OnContextMenuClicked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kPages[static_cast<int>(c.kind)].name) + " " + c.button);
        TescaBaseScreen* screen = MakePage(c.kind);
        owner_->log.clear();
        ClickOn(Child(screen, c.button));
        EXPECT_EQ(owner_->log, Log{c.slot});
        delete screen;
    }
    for (const PageCase& page : kPages) {
        SCOPED_TRACE(page.name);
        TescaBaseScreen* screen = MakePage(page.kind);
        owner_->log.clear();
        ClickOn(Child(Header(screen), "btnClickableText"));
        ClickOn(Child(Header(screen), "btnClickableIcon"));
        EXPECT_EQ(owner_->log, (Log{"OnTrackNameClicked", "OnTrackIconClicked"}));
        // A reload connects them again, once.
        Reload(screen);
        owner_->log.clear();
        ClickOn(Child(Header(screen), "btnClickableText"));
        EXPECT_EQ(owner_->log, Log{"OnTrackNameClicked"});
        delete screen;
    }
}

// ---- details page ------------------------------------------------------------------------

// The active track hides the description button; each recomputation (0x1C0) refreshes length,
// area, the elevation texts and the duration, which grow together while recording, but not the
// description. The new-track state hides Go. Released data no longer reaches the page.
TEST_F(TrackPagesTest, TheActiveTracksRecomputationRefreshesItsFiguresTogether)
{
    owner_->track = active_;
    owner_->newTrack = false;
    auto* details = Make<TrackDetailsScreen>();
    EXPECT_FALSE(Visible(details, "btnDescription"));
    EXPECT_TRUE(Visible(details, "btnGo"));
    EXPECT_EQ(Text(details, "txtDistance"), active_->length);
    EXPECT_EQ(Text(details, "txtElevation"), active_->elevation);
    EXPECT_EQ(Text(details, "txtVPElevChange"), active_->elevation);
    EXPECT_EQ(Text(details, "txtArea"), active_->area);
    EXPECT_EQ(Text(details, "txtDuration"), active_->duration);

    active_->length = QStringLiteral("12.9 km");
    active_->area = QStringLiteral("2.30 km²");
    active_->elevation = QStringLiteral("+355 m");
    active_->duration = QStringLiteral("03:50:00");
    active_->description = QStringLiteral("changed");
    active_->Emit(0x1C0);
    EXPECT_EQ(Text(details, "txtDistance"), QStringLiteral("12.9 km"));
    EXPECT_EQ(Text(details, "txtArea"), QStringLiteral("2.30 km²"));
    EXPECT_EQ(Text(details, "txtElevation"), QStringLiteral("+355 m"));
    EXPECT_EQ(Text(details, "txtVPElevChange"), QStringLiteral("+355 m"));
    EXPECT_EQ(Text(details, "txtDuration"), QStringLiteral("03:50:00"));
    EXPECT_NE(Text(details, "txtDescription"), QStringLiteral("changed"));
    SaveScreen(*details, QStringLiteral("TrackDetailsScreen_active_grown"));

    // The copy of the active track (new-track state): Go hidden; a saved track shows its
    // description button and its description.
    owner_->newTrack = true;
    details->Init(owner_);
    EXPECT_FALSE(Visible(details, "btnGo"));
    owner_->newTrack = false;
    owner_->track = saved_;
    details->Init(owner_);
    EXPECT_TRUE(Visible(details, "btnGo"));
    EXPECT_TRUE(Visible(details, "btnDescription"));
    EXPECT_EQ(Text(details, "txtDescription"), saved_->description);

    // After a new Init the old track's notices are not the page's any more; after the flow
    // releases the data, neither are the new one's.
    active_->length = QStringLiteral("99 km");
    active_->Emit(0x1C0);
    EXPECT_EQ(Text(details, "txtDistance"), saved_->length);
    emit owner_->sigReleaseData();
    saved_->length = QStringLiteral("1 km");
    saved_->Emit(TrackPages::kLengthFlag);
    EXPECT_EQ(Text(details, "txtDistance"), QStringLiteral("12.4 km"));
}

// The layout has no media counters; where one has them, a track with two pictures and nothing
// else shows "(2)", "(0)" and "(0)", refreshed on every notice and each time the page is shown.
TEST_F(TrackPagesTest, MediaCountersWhereTheLayoutHasThem)
{
    auto* details = Make<TrackDetailsScreen>();
    for (const char* name : {"labelPicturesCounter", "labelVideoCounter", "labelMemoCounter"})
        EXPECT_EQ(Child(details, name), nullptr) << name;
    // The counters of a layout that has them.
    QWidget* panel = Child(details, "verticalLayoutWidget");
    ASSERT_NE(panel, nullptr);
    for (const char* name : {"labelPicturesCounter", "labelVideoCounter", "labelMemoCounter"}) {
        auto* box = new CvnTextBox(panel);
        box->setObjectName(QLatin1String(name));
    }
    saved_->counts = {{1, 2}};
    saved_->Emit(TrackPages::kIconFlag);
    EXPECT_EQ(Text(details, "labelPicturesCounter"), QStringLiteral("(2)"));
    EXPECT_EQ(Text(details, "labelVideoCounter"), QStringLiteral("(0)"));
    EXPECT_EQ(Text(details, "labelMemoCounter"), QStringLiteral("(0)"));
    saved_->counts = {{1, 2}, {4, 1}, {2, 3}};
    details->hide();
    details->show();
    Settle();
    EXPECT_EQ(Text(details, "labelPicturesCounter"), QStringLiteral("(2)"));
    EXPECT_EQ(Text(details, "labelVideoCounter"), QStringLiteral("(1)"));
    EXPECT_EQ(Text(details, "labelMemoCounter"), QStringLiteral("(3)"));
}

// ---- description and options -------------------------------------------------------------

TEST_F(TrackPagesTest, TheDescriptionFollowsEveryNotice)
{
    auto* page = Make<TrackDescriptionScreen>();
    auto* area = Child<CvnTextArea>(page, "txtDescription");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->toPlainText(), saved_->description);
    saved_->description = QStringLiteral("Back by the lake");
    saved_->Emit(TrackPages::kFavoriteFlag);
    EXPECT_EQ(area->toPlainText(), QStringLiteral("Back by the lake"));
    owner_->newTrack = true;
    page->Init(owner_);
    EXPECT_FALSE(Visible(page, "btnGo"));
    // Unloaded, the page no longer follows the track.
    page->UnloadLayout();
    Settle();
    saved_->name = QStringLiteral("Gone");
    saved_->Emit(TrackPages::kAllFlags);
    page->LoadLayout();
    Settle();
    EXPECT_EQ(Text(Header(page), "txtTrackName"), QStringLiteral("Gone"));
}

// A click on a check box goes straight to the track; the track's notice (0x2 or 0x20) sets the box
// again, and only the box of its own bit. Go and Delete are hidden for a new track.
TEST_F(TrackPagesTest, TheOptionsCheckBoxesRoundTripThroughTheTrack)
{
    saved_->visible = true;
    saved_->reversed = false;
    auto* options = Make<TrackOptionsScreen>();
    auto* show = Child<CvnCheckBox>(options, "btnShowOnMap");
    auto* reverse = Child<CvnCheckBox>(options, "btnReverse");
    ASSERT_NE(show, nullptr);
    ASSERT_NE(reverse, nullptr);
    EXPECT_TRUE(show->isChecked());
    EXPECT_FALSE(reverse->isChecked());
    EXPECT_TRUE(Visible(options, "btnGo"));
    EXPECT_TRUE(Visible(options, "btnDelete"));

    ClickOn(reverse);
    EXPECT_TRUE(saved_->reversed);
    EXPECT_TRUE(reverse->isChecked());
    ClickOn(show);
    EXPECT_FALSE(saved_->visible);
    EXPECT_FALSE(show->isChecked());
    SaveScreen(*options, QStringLiteral("TrackOptionsScreen_reversed_hidden"));

    // The track changes behind the page: each notice sets only its own box.
    saved_->reversed = false;
    saved_->visible = true;
    saved_->Emit(TrackPages::kVisibilityFlag);
    EXPECT_TRUE(show->isChecked());
    EXPECT_TRUE(reverse->isChecked());
    saved_->Emit(TrackPages::kReversedFlag);
    EXPECT_FALSE(reverse->isChecked());

    // A reload binds the new boxes once: one click, one change.
    Reload(options);
    reverse = Child<CvnCheckBox>(options, "btnReverse");
    ASSERT_NE(reverse, nullptr);
    int notices = 0;
    QObject::connect(saved_.data(), &ScriptedTrack::sigTrackUpdated,
                     [&](const Tracks::ITrackInfo*, uint) { ++notices; });
    ClickOn(reverse);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(reverse->isChecked());

    owner_->newTrack = true;
    options->Init(owner_);
    EXPECT_FALSE(Visible(options, "btnGo"));
    EXPECT_FALSE(Visible(options, "btnDelete"));
}

// ---- area page ---------------------------------------------------------------------------

// The map flow draws the track into "MapWidget", live for the active or a new track; the page
// fits it again on 0x80 or 0x100 for those only, with the labels read anew.
TEST_F(TrackPagesTest, TheAreaPageRefitsOnlyForALiveTrack)
{
    struct Case {
        const char* name;
        bool active;
        bool newTrack;
        const char* begin;
    };
    const Case cases[] = {
        {"active", true, false, "map: begin track in MapWidget live"},
        {"new", false, true, "map: begin track in MapWidget live"},
        {"saved", false, false, "map: begin track in MapWidget"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSharedPointer<ScriptedTrack> track = c.active ? active_ : saved_;
        owner_->track = track;
        owner_->newTrack = c.newTrack;
        owner_->log.clear();
        auto* area = Make<TrackAreaScreen>();
        EXPECT_EQ(owner_->log, Log{c.begin});
        EXPECT_EQ(Text(area, "lbl_AreaVal"), track->area);
        EXPECT_EQ(Text(area, "lbl_PerimeterVal"), track->perimeter);
        EXPECT_EQ(Text(area, "lbl_TotalValue"), track->cost);
        EXPECT_EQ(Text(area, "lbl_UnitCostVal"), track->rate);
        EXPECT_EQ(Visible(area, "btnGo"), !c.newTrack);
        SaveScreen(*area, QStringLiteral("TrackAreaScreen_%1").arg(QLatin1String(c.name)));

        const bool live = c.active || c.newTrack;
        track->area = QStringLiteral("3.00 km²");
        track->perimeter = QStringLiteral("7.00 km");
        track->cost = QStringLiteral("$30.00");
        owner_->log.clear();
        for (const uint flags : {TrackPages::kLengthFlag, TrackPages::kNameFlag, TrackPages::kAreaFlag,
                                 TrackPages::kPerimeterFlag, 0x1C0u})
            track->Emit(flags);
        EXPECT_EQ(Count("map: reshow track"), live ? 3 : 0);
        EXPECT_EQ(Text(area, "lbl_AreaVal"), live ? QStringLiteral("3.00 km²") : QStringLiteral("2.10 km²"));
        EXPECT_EQ(Text(area, "lbl_PerimeterVal"), live ? QStringLiteral("7.00 km") : QStringLiteral("6.20 km"));
        EXPECT_EQ(Text(area, "lbl_TotalValue"), live ? QStringLiteral("$30.00") : QStringLiteral("$21.00"));

        // Unloaded, the page has no map control to fit.
        area->UnloadLayout();
        owner_->log.clear();
        track->Emit(TrackPages::kAreaFlag);
        EXPECT_TRUE(owner_->log.empty());
        delete area;
        track->area = QStringLiteral("2.10 km²");
        track->perimeter = QStringLiteral("6.20 km");
        track->cost = QStringLiteral("$21.00");
    }
}

// A map flow whose slot takes another pointer type under the same name is not handed the track.
TEST_F(TrackPagesTest, TheAreaPageHandsTheTrackOnlyToAMapFlowOfItsType)
{
    RegisterFlowFactory(QStringLiteral("MapFlow"),
                        [this]() -> UIFlowMngr* { return new ForeignMapFlow(&owner_->log); });
    owner_->log.clear();
    auto* area = Make<TrackAreaScreen>();
    EXPECT_TRUE(owner_->log.empty());
    EXPECT_EQ(Text(area, "lbl_AreaVal"), saved_->area);
}

// ---- data-field page ---------------------------------------------------------------------

// The three summary texts and all 21 rows of the panel, each from its own getter; the start and
// end points with their format and dates (a format the widget does not know leaves its own).
// Filled at layout load and on Init, not on notices; without statistics the layout's texts stay.
TEST_F(TrackPagesTest, TheDataFieldPanelShowsEveryStatistic)
{
    cvnCoordDataProvider::Fields fields;
    fields.append(CoordData(cvnInputWidget::LAT_DEG, QStringLiteral("46.5"), QString(), 0, true, false, 90, -90, 5));
    owner_->statistics.start = {1, fields, QStringLiteral("start text"), QStringLiteral("12/30/2026 08:15:00")};
    owner_->statistics.end = {42, fields, QStringLiteral("end text"), QStringLiteral("12/30/2026 11:57:10")};
    auto* page = Make<TrackDDEScreen>();
    EXPECT_EQ(Text(page, "txtDistance"), saved_->length);
    EXPECT_EQ(Text(page, "txtElevation"), saved_->elevation);
    EXPECT_EQ(Text(page, "txtDuration"), QStringLiteral("03:42:10"));
    TrackDDEInfoContainer* panel = page->Container();
    ASSERT_NE(panel, nullptr);
    const struct {
        const char* row;
        QString text;
    } rows[] = {
        {"txtDistanceInfo", saved_->length},
        {"txtStraightDistance", QStringLiteral("8.7 km")},
        {"txtElevationChange", QStringLiteral("+338 m")},
        {"txtTotalDescent", QStringLiteral("215 m")},
        {"txtTotalAscent", QStringLiteral("555 m")},
        {"txtTotalAscentAndDescent", QStringLiteral("770 m")},
        {"txtDurationInfo", QStringLiteral("03:42:10")},
        {"txtMovingTime", QStringLiteral("03:05:44")},
        {"txtStoppedTime", QStringLiteral("00:36:26")},
        {"txtAvgSpeed", QStringLiteral("3.3 km/h")},
        {"txtAvgMovingSpeed", QStringLiteral("4.0 km/h")},
        {"txtAvgAscentSpeed", QStringLiteral("150 m/h")},
        {"txtAvgDescentSpeed", QStringLiteral("58 m/h")},
        {"txtPoints", saved_->points},
        {"txtMaxMovingSpeed", QStringLiteral("7.9 km/h")},
        {"txtSegments", QStringLiteral("3")},
        {"txtAvgTimeToFind", QStringLiteral("N/A")},
        {"txtDateStart", QStringLiteral("12/30/2026 08:15:00")},
        {"txtDateEnd", QStringLiteral("12/30/2026 11:57:10")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Text(panel, row.row), row.text) << row.row;
    auto* start = Child<cvnCoordEntryWidget>(panel, "startCoord");
    auto* end = Child<cvnCoordEntryWidget>(panel, "endCoord");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(start->coordType(), cvnCoordEntryWidget::LAT_LONG_DD_MMMMM);
    EXPECT_EQ(end->coordType(), cvnCoordEntryWidget::LAT_LONG_DD);
    EXPECT_EQ(ScrollWidget(page), panel);

    // Notices move only the header; Init fills again, into the same panel.
    owner_->statistics.segments = QStringLiteral("4");
    saved_->name = QStringLiteral("Renamed");
    saved_->Emit(TrackPages::kAllFlags);
    EXPECT_EQ(Text(panel, "txtSegments"), QStringLiteral("3"));
    EXPECT_EQ(Text(Header(page), "txtTrackName"), QStringLiteral("Renamed"));
    page->Init(owner_);
    EXPECT_EQ(page->Container(), panel);
    EXPECT_EQ(Text(panel, "txtSegments"), QStringLiteral("4"));

    // Two layout loads give a new panel in the new scroll area, filled.
    owner_->statistics.segments = QStringLiteral("5");
    const QPointer<TrackDDEInfoContainer> old = panel;
    Reload(page);
    EXPECT_TRUE(old.isNull());
    ASSERT_NE(page->Container(), nullptr);
    EXPECT_EQ(ScrollWidget(page), page->Container());
    EXPECT_EQ(Text(page->Container(), "txtSegments"), QStringLiteral("5"));

    // Without statistics nothing of the page changes, not even the header.
    owner_->statistics.segments = QStringLiteral("6");
    owner_->statisticsGiven = false;
    saved_->name = QStringLiteral("Unseen");
    Reload(page);
    EXPECT_EQ(page->Container(), nullptr);
    EXPECT_EQ(HeaderKind(page), "placeholder");
}

// While the recording grows, the data-field page of the active track (and of its copy not saved
// yet) follows each recomputation: the summary and the panel fill again where the reader has
// scrolled to. Other notices, and a page that is not shown, leave the figures to the next Init.
TEST_F(TrackPagesTest, TheDataFieldPageOfTheRecordingFollowsItsRecomputations)
{
    struct Case {
        const char* what;
        bool newCopy;
    };
    for (const Case& c : {Case{"the active track", false}, Case{"its copy not saved yet", true}}) {
        SCOPED_TRACE(c.what);
        QSharedPointer<ScriptedTrack> track = c.newCopy ? saved_ : active_;
        owner_->track = track;
        owner_->newTrack = c.newCopy;
        owner_->statistics.segments = QStringLiteral("3");
        track->length = QStringLiteral("2.76 km");
        auto* page = Make<TrackDDEScreen>();
        TrackDDEInfoContainer* panel = page->Container();
        ASSERT_NE(panel, nullptr);
        auto* area = Child<CvnScrollArea>(page, "scrollArea");
        ASSERT_NE(area, nullptr);
        QScrollBar* bar = area->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum());

        // A name change is no recomputation.
        owner_->statistics.segments = QStringLiteral("4");
        track->length = QStringLiteral("3.10 km");
        track->Emit(TrackPages::kNameFlag);
        EXPECT_EQ(Text(panel, "txtSegments"), QStringLiteral("3"));
        EXPECT_EQ(Text(page, "txtDistance"), QStringLiteral("2.76 km"));

        track->Emit(0x1C0);
        EXPECT_EQ(Text(page, "txtDistance"), QStringLiteral("3.10 km"));
        EXPECT_EQ(Text(panel, "txtDistanceInfo"), QStringLiteral("3.10 km"));
        EXPECT_EQ(Text(panel, "txtSegments"), QStringLiteral("4"));
        EXPECT_EQ(page->Container(), panel);
        EXPECT_EQ(bar->value(), bar->maximum()) << "the reader's place in the panel";

        // Hidden behind the details page: the figures wait for its next Init.
        page->hide();
        owner_->statistics.segments = QStringLiteral("5");
        track->Emit(0x1C0);
        EXPECT_EQ(Text(panel, "txtSegments"), QStringLiteral("4"));
        page->show();
        page->Init(owner_);
        EXPECT_EQ(Text(panel, "txtSegments"), QStringLiteral("5"));
        delete page;
        owner_->newTrack = false;
    }
}

// Up and Down scroll the panel by 50 pixels and, at its ends, cycle the focus over the panel,
// "btnDDE" and a saved track's header cover; the active track's header takes no focus. A panel
// too short to scroll passes its keys on to the base screen's navigation.
TEST_F(TrackPagesTest, TheDataFieldKeysScrollAndCycleTheFocus)
{
    CorvanaControls::SetKeypadNavigation(true);
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active ? "active" : "saved");
        owner_->track = active ? active_ : saved_;
        auto* page = Make<TrackDDEScreen>();
        page->activateWindow();
        auto* area = Child<CvnScrollArea>(page, "scrollArea");
        ASSERT_NE(area, nullptr);
        QScrollBar* bar = area->verticalScrollBar();
        ASSERT_GT(bar->maximum(), TrackDDEScreen::kScrollStep);
        page->SetFocusedWidget(area);

        int expected = 0;
        while (expected < bar->maximum()) {
            Key(page, Qt::Key_Down);
            expected = std::min(expected + TrackDDEScreen::kScrollStep, bar->maximum());
            ASSERT_EQ(bar->value(), expected);
            ASSERT_EQ(FocusName(page), "scrollArea");
        }
        SaveScreen(*page, QStringLiteral("TrackDDEScreen_%1_bottom").arg(active ? QStringLiteral("active")
                                                                                   : QStringLiteral("saved")));
        // At the bottom Down leaves the panel; round the cycle back to it.
        const std::vector<std::pair<int, std::string>> downs =
            active ? std::vector<std::pair<int, std::string>>{{Qt::Key_Down, "btnDDE"}, {Qt::Key_Down, "scrollArea"}}
                   : std::vector<std::pair<int, std::string>>{{Qt::Key_Down, "btnCover"},
                                                              {Qt::Key_Down, "btnDDE"},
                                                              {Qt::Key_Down, "scrollArea"}};
        for (const auto& [key, focus] : downs) {
            Key(page, key);
            EXPECT_EQ(FocusName(page), focus);
            EXPECT_EQ(bar->value(), bar->maximum());
        }
        Key(page, Qt::Key_Up);
        EXPECT_EQ(bar->value(), bar->maximum() - TrackDDEScreen::kScrollStep);
        bar->setValue(bar->minimum());
        const std::vector<std::pair<int, std::string>> ups =
            active ? std::vector<std::pair<int, std::string>>{{Qt::Key_Up, "btnDDE"}, {Qt::Key_Up, "scrollArea"}}
                   : std::vector<std::pair<int, std::string>>{
                         {Qt::Key_Up, "btnDDE"}, {Qt::Key_Up, "btnCover"}, {Qt::Key_Up, "scrollArea"}};
        for (const auto& [key, focus] : ups) {
            Key(page, key);
            EXPECT_EQ(FocusName(page), focus);
            EXPECT_EQ(bar->value(), 0);
        }

        // Too short to scroll: the base screen's navigation moves the focus instead (Up from the
        // cover would otherwise lead to the panel).
        page->Container()->resize(page->Container()->width(), 40);
        Settle();
        ASSERT_EQ(bar->maximum(), 0);
        if (!active) {
            QWidget* cover = Child(Header(page), "btnCover");
            ASSERT_NE(cover, nullptr);
            QWidget* expectedFocus = page->FindNextFocus(cover, Qt::Key_Up);
            ASSERT_NE(expectedFocus, nullptr);
            ASSERT_NE(expectedFocus, area);
            page->SetFocusedWidget(cover);
            Key(page, Qt::Key_Up);
            EXPECT_EQ(FocusName(page), expectedFocus->objectName().toStdString());
        }
        delete page;
    }
}

// ---- media page --------------------------------------------------------------------------

// Init before the first show does nothing until the layout loads; then the header and the media
// appear. Go is hidden for a new track; a reload without Init fills the header again.
TEST_F(TrackPagesTest, TheMediaPageFillsWhenItsLayoutLoadsAfterAnEarlyInit)
{
    auto* media = new TrackMediaScreen(owner_, owner_);
    pages_.append(media);
    media->setGeometry(0, 0, 240, 320);
    owner_->newTrack = true;
    media->Init(owner_);
    EXPECT_TRUE(media->FillDeferred());
    EXPECT_FALSE(media->IsLayoutLoaded());
    EXPECT_EQ(media->Header(), nullptr);
    media->show();
    Settle();
    EXPECT_FALSE(media->FillDeferred());
    EXPECT_EQ(HeaderKind(media), "saved");
    EXPECT_EQ(Text(Header(media), "txtTrackName"), saved_->name);
    EXPECT_FALSE(Visible(media, "btnGo"));

    // A media attachment added while the page is open: its notice sets the media mark (on a
    // fixture mark: the header layouts have none).
    auto* mediaIcon = new CvnIcon(Header(media));
    mediaIcon->setObjectName(QStringLiteral("iconMedia"));
    mediaIcon->hide();
    saved_->media = true;
    saved_->Emit(TrackPages::kMediaFlag);
    EXPECT_EQ(Mark(Header(media), "iconMedia"), 1);

    owner_->newTrack = false;
    saved_->name = QStringLiteral("Reloaded");
    Reload(media);
    EXPECT_EQ(Text(Header(media), "txtTrackName"), QStringLiteral("Reloaded"));
    EXPECT_TRUE(Visible(media, "btnGo"));
}

// ---- signatures --------------------------------------------------------------------------

// The texts the pages invoke and connect by, in normal form, resolving on their classes; the
// registered pointer types.
TEST(TrackPagesSignatureTest, EverySignatureResolvesInNormalForm)
{
    TrackPages::RegisterMetaTypes();
    for (const char* text : {TrackPages::kQueryTrack, TrackPages::kQueryStatistics, TrackPages::kQueryState}) {
        const QByteArray normal = QMetaObject::normalizedSignature(text + 1);
        EXPECT_EQ(normal, QByteArray(text + 1)) << text;
        EXPECT_GE(TrackOwner::staticMetaObject.indexOfMethod(normal.constData()), 0) << text;
    }
    const struct {
        const QMetaObject* meta;
        const char* signature;
    } cases[] = {
        {&CTrackPageBaseScreen::staticMetaObject, "1OnUpdateSlot(const Tracks::ITrackInfo*,uint)"},
        {&CTrackPageBaseScreen::staticMetaObject, "1SetNewTrackNameSlot(QString)"},
        {&CTrackPageBaseScreen::staticMetaObject, "1SetTrackDateSlot(QString)"},
        {&CTrackPageBaseScreen::staticMetaObject, "1SetTrackDescriptionSlot(QString)"},
        {&CTrackPageBaseScreen::staticMetaObject, "1SetTrackFavoriteSlot(bool)"},
        {&CTrackPageBaseScreen::staticMetaObject, "1EnableControlsSlot(const Tracks::ITrackInfo*)"},
        {&TrackDetailsScreen::staticMetaObject, "1OnUpdateData(const Tracks::ITrackInfo*,uint)"},
        {&TrackDetailsScreen::staticMetaObject, "1OnReleaseData()"},
        {&TrackDetailsScreen::staticMetaObject, "1OnTrackNameClicked()"},
        {&TrackDetailsScreen::staticMetaObject, "2sigTrackNameClicked()"},
        {&TrackMediaScreen::staticMetaObject, "1OnUpdateData(const Tracks::ITrackInfo*,uint)"},
        {&TrackMediaScreen::staticMetaObject, "1OnMenuPopup()"},
        {&RecordingMapFlow::staticMetaObject, "1BeginShowTrackAreaOnMap(Tracks::ITrack_Ptr,QWidget*,bool)"},
        {&RecordingMapFlow::staticMetaObject, "1ReshowActiveTrackAreaOnMap(const Tracks::ITrackInfo*)"},
    };
    for (const auto& c : cases) {
        const QByteArray normal = QMetaObject::normalizedSignature(c.signature + 1);
        EXPECT_EQ(normal, QByteArray(c.signature + 1)) << c.signature;
        EXPECT_GE(c.meta->indexOfMethod(normal.constData()), 0) << c.meta->className() << "::" << c.signature;
    }
    // The track's notice fits the pages' slots.
    EXPECT_TRUE(QMetaObject::checkConnectArgs(
        QMetaObject::normalizedSignature("sigTrackUpdated(const Tracks::ITrackInfo *, unsigned int)").constData(),
        "OnUpdateSlot(const Tracks::ITrackInfo*,uint)"));
    for (const char* type : {"Tracks::ITrack_Ptr *", "Tracks::ITrackStatistics **", "const Tracks::ITrackInfo*"})
        EXPECT_TRUE(QMetaType::fromName(QMetaObject::normalizedType(type)).isValid()) << type;
}

}  // namespace trackpagestest

#include "TrackPagesTest.moc"
