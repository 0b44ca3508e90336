// Header items over layouts of their widgets: replacing the screen's placeholder, the track
// header provider's one connection per header, the keypad cover of track and route headers,
// and the route and geocache headers filled from their objects.
#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "HeaderItems.h"
#include "IGeocacheInfo.h"
#include "IRouteHeaderInfo.h"
#include "cvnWidgetScreenFixture.h"
#include "cvnWidgetTesting.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A screen that answers the focus calls by signature, as the base screen does, and counts the
// key releases that reach it.
class FocusScreen : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    Q_INVOKABLE void GetFocusedWidget(QWidget** widget) { *widget = focused; }
    Q_INVOKABLE void SetFocusedWidget(QWidget* widget) { focused = widget; }

    QWidget* focused = nullptr;
    int releases = 0;

protected:
    void keyReleaseEvent(QKeyEvent*) override { ++releases; }
};

CvnPushButton* Button(QWidget* root, const char* name, QRect geometry)
{
    auto* button = new CvnPushButton(root);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

// One row of text at top: a header's name and its second line on rows of their own.
void Boxes(QWidget* root, std::initializer_list<const char*> names, int top = 0)
{
    for (const char* name : names) {
        auto* box = new CvnTextBox(root);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(50, top, 150, 18);
    }
}

void Icons(QWidget* root, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        auto* icon = new CvnIcon(root);
        icon->setObjectName(QString::fromLatin1(name));
        icon->setGeometry(0, 0, 24, 20);
    }
}

void TrackWidgets(QWidget* root, bool cover)
{
    if (cover)
        Button(root, "btnCover", QRect(0, 0, 240, 40));
    Button(root, "btnClickableIcon", QRect(0, 0, 40, 40));
    Button(root, "btnClickableText", QRect(40, 0, 200, 40));
    Boxes(root, {"txtTrackName", "txtTrackNameCover", "txtSaveTime", "txtSaveTimeCover"});
    Icons(root, {"iconFavorite", "iconFavoriteCover", "iconTrack", "iconTrackCover", "iconMedia", "iconMediaCover"});
}

class HeaderTest : public cvnUICoreTesting::WidgetScreenTest {
protected:
    void SetUp() override
    {
        WidgetScreenTest::SetUp();
        AddLayout("TrackHeaderItem", QSize(240, 40), [](QWidget* root) { TrackWidgets(root, true); });
        AddLayout("ActiveTrackHeaderItem", QSize(240, 40), [](QWidget* root) {
            Boxes(root, {"txtTrackName"});
            Boxes(root, {"txtSaveTime"}, 20);
            Icons(root, {"iconTrack", "iconFavorite"});
        });
        AddLayout("RouteHeaderItem", QSize(240, 40), [](QWidget* root) {
            Button(root, "btnCover", QRect(0, 0, 240, 40));
            Button(root, "btnRouteIcon", QRect(0, 0, 40, 40));
            Button(root, "btnRouteName", QRect(40, 0, 200, 40));
            Icons(root, {"icon", "iconCover", "iconFavorite", "iconFavoriteCover", "mediaIcon", "mediaIconCover"});
            Boxes(root, {"textName", "textNameCover", "textDate", "textDateCover"});
        });
        const QStringList states = Pictures(QStringLiteral("cache"), 4);
        AddLayout("GeocacheHeaderWidget", QSize(240, 40), [states](QWidget* root) {
            auto* status = new CvnStatusIndicator(root);
            status->setObjectName(QStringLiteral("statGeocacheStatusMini"));
            status->setImages(states);
            Icons(root, {"ItemIcon_Type", "ItemIcon_Bug", "ItemIcon_Picture"});
            Boxes(root, {"textName"});
            Boxes(root, {"textAuthor"}, 20);
        });
        AddLayout("POIHeaderItem", QSize(240, 40), [](QWidget* root) {
            Boxes(root, {"txtPOIName"});
            Icons(root, {"iconPOI"});
        });
        screen_ = new FocusScreen(host_);
        screen_->setGeometry(0, 0, 240, 320);
        placeholder_ = new QWidget(screen_);
        placeholder_->setObjectName(QStringLiteral("headerControl"));
        placeholder_->setGeometry(0, 30, 240, 40);
        screen_->show();
    }
    void TearDown() override
    {
        delete screen_;
        CorvanaControls::SetKeypadNavigation(false);
        WidgetScreenTest::TearDown();
    }

    QWidget* HeaderControl() { return screen_->findChild<QWidget*>(QStringLiteral("headerControl")); }
    template <class W>
    static W* In(QWidget* root, const char* name)
    {
        return root->findChild<W*>(QString::fromLatin1(name));
    }
    // Sends a key release to the screen; true when the screen itself saw it.
    bool Release(Qt::Key key)
    {
        const int before = screen_->releases;
        QTest::keyRelease(screen_, key);
        return screen_->releases != before;
    }

    FocusScreen* screen_ = nullptr;
    QWidget* placeholder_ = nullptr;
};

TEST_F(HeaderTest, TheHeaderTakesThePlaceholdersNameAndPlace)
{
    QPointer<QWidget> placeholder = placeholder_;
    TrackHeaderItemBase* header = CreateTrackHeaderItem(placeholder_);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->parentWidget(), screen_);
    EXPECT_EQ(header->geometry(), QRect(0, 30, 240, 40));
    EXPECT_EQ(HeaderControl(), header);
    RunEvents();
    EXPECT_EQ(placeholder, nullptr);
    EXPECT_EQ(CreateTrackHeaderItem(nullptr), nullptr);
    EXPECT_EQ(CreateRouteHeaderItem(nullptr), nullptr);
    // With a cover the inner buttons wait hidden.
    EXPECT_TRUE(In<CvnPushButton>(header, "btnClickableIcon")->isHidden());
    EXPECT_TRUE(In<CvnPushButton>(header, "btnClickableText")->isHidden());

    header->SetName(QStringLiteral("Ridge walk"));
    header->SetSaveTime(QStringLiteral("12.05.2026"));
    header->SetFavorite(true);
    header->SetMedia(false);
    EXPECT_EQ(In<CvnTextBox>(header, "txtTrackNameCover")->content(), QStringLiteral("Ridge walk"));
    EXPECT_EQ(In<CvnTextBox>(header, "txtSaveTime")->content(), QStringLiteral("12.05.2026"));
    EXPECT_FALSE(In<CvnIcon>(header, "iconFavoriteCover")->isHidden());
    EXPECT_TRUE(In<CvnIcon>(header, "iconMedia")->isHidden());
}

TEST_F(HeaderTest, SetHeaderTwiceWithOneKindConnectsOnce)
{
    TrackHeaderProvider provider;
    QSignalSpy names(&provider, &TrackHeaderProvider::NameChangeClicked);
    QSignalSpy colours(&provider, &TrackHeaderProvider::ColorChangeClicked);
    EXPECT_TRUE(provider.IsActiveTrack());
    provider.SetHeader(HeaderControl(), false, screen_);
    TrackHeaderItemBase* first = provider.Header();
    ASSERT_NE(first, nullptr);
    provider.SetHeader(HeaderControl(), false, screen_);
    EXPECT_EQ(provider.Header(), first);
    EXPECT_FALSE(provider.IsActiveTrack());
    In<CvnPushButton>(first, "btnClickableText")->click();
    In<CvnPushButton>(first, "btnClickableIcon")->click();
    EXPECT_EQ(names.size(), 1);
    EXPECT_EQ(colours.size(), 1);
    provider.SetName(QStringLiteral("Loop"));
    EXPECT_EQ(In<CvnTextBox>(first, "txtTrackName")->content(), QStringLiteral("Loop"));

    // The other kind replaces it; the old one is disabled and goes.
    QPointer<TrackHeaderItemBase> old = first;
    provider.SetHeader(HeaderControl(), true, screen_);
    EXPECT_TRUE(provider.IsActiveTrack());
    EXPECT_NE(provider.Header(), first);
    EXPECT_EQ(HeaderControl(), provider.Header());
    RunEvents();
    EXPECT_EQ(old, nullptr);
    provider.ReleaseHeader();
    EXPECT_EQ(provider.Header(), nullptr);
}

TEST_F(HeaderTest, ReturnOpensTheCoverOntoTheNameAndUpClosesIt)
{
    CorvanaControls::SetKeypadNavigation(true);
    TrackHeaderProvider provider;
    provider.SetHeader(HeaderControl(), false, screen_);
    TrackHeaderItemBase* header = provider.Header();
    auto* cover = In<CvnPushButton>(header, "btnCover");
    auto* icon = In<CvnPushButton>(header, "btnClickableIcon");
    auto* text = In<CvnPushButton>(header, "btnClickableText");
    screen_->focused = cover;

    EXPECT_FALSE(Release(Qt::Key_Return));
    EXPECT_TRUE(cover->isHidden());
    EXPECT_FALSE(icon->isHidden());
    EXPECT_FALSE(text->isHidden());
    EXPECT_EQ(screen_->focused, text);

    // Up closes and lets the screen move on from the cover.
    EXPECT_TRUE(Release(Qt::Key_Up));
    EXPECT_FALSE(cover->isHidden());
    EXPECT_TRUE(text->isHidden());
    EXPECT_EQ(screen_->focused, cover);

    EXPECT_FALSE(Release(Qt::Key_Return));
    screen_->focused = icon;
    EXPECT_FALSE(Release(Qt::Key_Escape));  // consumed
    EXPECT_FALSE(cover->isHidden());
    EXPECT_EQ(screen_->focused, cover);
    // Escape on the cover and other keys pass.
    EXPECT_TRUE(Release(Qt::Key_Escape));
    EXPECT_TRUE(Release(Qt::Key_Left));
    // An auto-repeated release is not looked at.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(screen_, &repeated);
    EXPECT_FALSE(cover->isHidden());
}

TEST_F(HeaderTest, WithoutACoverTheInnerButtonsStayAndKeysPass)
{
    AddLayout("TrackHeaderItem", QSize(240, 40), [](QWidget* root) { TrackWidgets(root, false); });
    CorvanaControls::SetKeypadNavigation(true);
    TrackHeaderProvider provider;
    provider.SetHeader(HeaderControl(), false, screen_);
    TrackHeaderItemBase* header = provider.Header();
    auto* text = In<CvnPushButton>(header, "btnClickableText");
    EXPECT_FALSE(text->isHidden());
    EXPECT_FALSE(In<CvnPushButton>(header, "btnClickableIcon")->isHidden());
    screen_->focused = text;
    EXPECT_TRUE(Release(Qt::Key_Escape));
    EXPECT_TRUE(Release(Qt::Key_Up));
    EXPECT_FALSE(text->isHidden());
    EXPECT_EQ(screen_->focused, text);
}

class Route : public Routes::IRouteHeaderInfo {
public:
    QString GetName() const override { return QStringLiteral("Summit route"); }
    QString GetDateText() const override { return QStringLiteral("3 May 2026"); }
    bool IsFavorite() const override { return favourite; }
    bool HasMedia() const override { return false; }
    QPixmap GetIcon(int width, int height) const override { return cvnWidgetTesting::Solid(QSize(width, height), colour); }
    bool favourite = true;
    QColor colour = Qt::red;
};

TEST_F(HeaderTest, TheRouteHeaderFilledAndItsButtonsBehindTheCover)
{
    CorvanaControls::SetKeypadNavigation(true);
    RouteHeaderItem* header = CreateRouteHeaderItem(placeholder_);
    ASSERT_NE(header, nullptr);
    auto* name = In<CvnPushButton>(header, "btnRouteName");
    auto* icon = In<CvnPushButton>(header, "btnRouteIcon");
    EXPECT_TRUE(name->isHidden());
    EXPECT_TRUE(icon->isHidden());
    QSignalSpy names(header, &RouteHeaderItem::NameClicked);
    name->click();
    EXPECT_EQ(names.size(), 1);

    Route route;
    FillRouteHeader(header, &route);
    FillRouteHeader(header, nullptr);
    EXPECT_EQ(In<CvnTextBox>(header, "textNameCover")->content(), QStringLiteral("Summit route"));
    EXPECT_EQ(In<CvnTextBox>(header, "textDate")->content(), QStringLiteral("3 May 2026"));
    EXPECT_FALSE(In<CvnIcon>(header, "iconFavoriteCover")->isHidden());
    EXPECT_TRUE(In<CvnIcon>(header, "mediaIcon")->isHidden());
    EXPECT_EQ(In<CvnIcon>(header, "icon")->image().size(), QSize(24, 20));
    route.colour = Qt::green;
    header->OnToggleIcon(&route);
    EXPECT_EQ(In<CvnIcon>(header, "iconCover")->image().toImage().pixelColor(1, 1), QColor(Qt::green));

    screen_->installEventFilter(header);
    screen_->focused = In<CvnPushButton>(header, "btnCover");
    EXPECT_FALSE(Release(Qt::Key_Return));
    EXPECT_EQ(screen_->focused, name);
    EXPECT_FALSE(name->isHidden());
}

class Cache : public Geocaches::IGeocacheHeaderInfo {
public:
    QString GetName() override { return QStringLiteral("Old mill"); }
    QString GetOwner() override { return QStringLiteral("tess"); }
    Geocaches::GeocacheStatus GetStatus() override { return Geocaches::NotFound; }
    QPixmap GetIcon(int width, int height) override { return cvnWidgetTesting::Solid(QSize(width, height), Qt::blue); }
    bool HasTrackables() override { return true; }
    bool HasMedia() override { return false; }
};

TEST_F(HeaderTest, TwoGeocachePlaceholdersGiveTwoHeaders)
{
    for (int i = 0; i < 2; ++i) {
        auto* holder = new QWidget(screen_);
        holder->setObjectName(QStringLiteral("GeocacheHeaderWidget"));
        holder->setGeometry(0, 100 + 50 * i, 240, 40);
        holder->show();
    }
    Cache cache;
    EXPECT_EQ(CreateGeocacheHeaders(screen_, &cache), 2);
    const QList<GeocacheHeaderWidget*> headers = screen_->findChildren<GeocacheHeaderWidget*>();
    ASSERT_EQ(headers.size(), 2);
    for (GeocacheHeaderWidget* header : headers) {
        EXPECT_EQ(header->size(), QSize(240, 40));
        EXPECT_EQ(In<CvnTextBox>(header, "textName")->content(), QStringLiteral("Old mill"));
        EXPECT_EQ(In<CvnTextBox>(header, "textAuthor")->content(), QStringLiteral("tess"));
        EXPECT_EQ(In<CvnStatusIndicator>(header, "statGeocacheStatusMini")->status(), 1);
        EXPECT_FALSE(In<CvnIcon>(header, "ItemIcon_Bug")->isHidden());
        EXPECT_TRUE(In<CvnIcon>(header, "ItemIcon_Picture")->isHidden());
        EXPECT_EQ(In<CvnIcon>(header, "ItemIcon_Type")->image().size(), QSize(24, 20));
    }
    EXPECT_EQ(CreateGeocacheHeaders(nullptr, &cache), 0);
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*screen_, QStringLiteral("GeocacheHeaders240x320")).isEmpty());
}

TEST_F(HeaderTest, ThePointOfInterestHeader)
{
    POIHeaderItem header(screen_);
    header.SetName(QStringLiteral("Fuel"));
    header.SetIcon(cvnWidgetTesting::Solid(QSize(20, 20), Qt::yellow));
    EXPECT_EQ(In<CvnTextBox>(&header, "txtPOIName")->content(), QStringLiteral("Fuel"));
    EXPECT_EQ(In<CvnIcon>(&header, "iconPOI")->image().size(), QSize(20, 20));
}

}  // namespace

#include "HeaderItemsTest.moc"
