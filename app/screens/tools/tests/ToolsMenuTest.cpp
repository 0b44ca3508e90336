// The tools menu over the layouts library: its rows by product model (texts, targets, the
// profile row's value, the demo row), taps on rows and on the title, the hidden-menu key
// sequence, the list row's icon and value boxes, and the help and owner information screens.
#include "ToolsFlowFixture.h"

#include "AppEnvironment.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "ToolsHelpScreen.h"
#include "ToolsListItem.h"
#include "ToolsOwnerInfoScreen.h"
#include "ToolsScreen.h"

#include <QImage>
#include <QListWidgetItem>
#include <QTemporaryDir>
#include <QTranslator>

namespace cvnToolsTesting {
namespace {

QString Content(QWidget* parent, const char* name)
{
    auto* box = parent != nullptr ? parent->findChild<CvnTextBox*>(QLatin1String(name)) : nullptr;
    return box != nullptr ? box->content() : QStringLiteral("<none>");
}

ToolsListItem* Row(CvnList* list, int row)
{
    return list != nullptr ? qobject_cast<ToolsListItem*>(list->itemWidget(list->item(row))) : nullptr;
}

class ToolsMenuTest : public ToolsFlowTestBase {
protected:
    // A finger on the middle of the list row.
    void TapRow(CvnList* list, int row)
    {
        list->scrollToItem(list->item(row));
        RunEvents();
        TapAt(list->viewport(), list->visualItemRect(list->item(row)).center());
        RunEvents();
    }
};

TEST_F(ToolsMenuTest, RowsFollowTheProductModel)
{
    const QString wrappedProfiles = QStringLiteral("<font face ='Arial'>Profiles</font>");
    struct Case {
        int kind;
        std::vector<const char*> rowSlots;
    };
    const Case cases[] = {
        {0, {"1OnSettingsClicked()", "1OnProfilesClicked()", "1OnTripSummaryClicked()", "1OnGeocacheSummaryClicked()",
             "1OnWaypointProjectionClicked()", "1OnFishHuntClicked()", "1OnSunMoonClicked()", "1OnGeoFencingClicked()",
             "1OnAreaCalculationClicked()", "1OnAlarmClockClicked()", "1OnHelpClicked()", "1demoModeChanged()",
             "1OnScreenCaptureClicked()", "1OnOwnerInfoClicked()"}},
        {1, {"1OnSettingsClicked()", "1OnTripSummaryClicked()", "1OnGeocacheSummaryClicked()",
             "1OnWaypointProjectionClicked()", "1OnFishHuntClicked()", "1OnSunMoonClicked()",
             "1OnAreaCalculationClicked()", "1OnHelpClicked()", "1demoModeChanged()", "1OnScreenCaptureClicked()",
             "1OnOwnerInfoClicked()"}},
        {2, {"1OnSettingsClicked()", "1OnTripSummaryClicked()", "1OnWaypointProjectionClicked()", "1OnFishHuntClicked()",
             "1OnSunMoonClicked()", "1OnAreaCalculationClicked()", "1OnHelpClicked()", "1demoModeChanged()",
             "1OnScreenCaptureClicked()", "1OnOwnerInfoClicked()"}},
        {3, {"1OnSettingsClicked()", "1OnTripSummaryClicked()", "1OnGeocacheSummaryClicked()",
             "1OnGeocacheAwardsClicked()", "1OnWaypointProjectionClicked()", "1OnHelpClicked()", "1demoModeChanged()",
             "1OnScreenCaptureClicked()", "1OnOwnerInfoClicked()"}},
    };
    const std::map<std::string, QString> names = {
        {"1OnSettingsClicked()", "Settings"},
        {"1OnProfilesClicked()", wrappedProfiles},
        {"1OnTripSummaryClicked()", "Track Summary"},
        {"1OnGeocacheSummaryClicked()", "Geocache Summary"},
        {"1OnGeocacheAwardsClicked()", "Awards"},
        {"1OnWaypointProjectionClicked()", "Waypoint Projection"},
        {"1OnFishHuntClicked()", "Fish & Hunt"},
        {"1OnSunMoonClicked()", "Sun & Moon"},
        {"1OnGeoFencingClicked()", "Geofencing"},
        {"1OnAreaCalculationClicked()", "Area Calculation"},
        {"1OnAlarmClockClicked()", "Alarm Clock"},
        {"1OnHelpClicked()", "Help"},
        {"1demoModeChanged()", "Play Product Demo"},
        {"1OnScreenCaptureClicked()", "Screen Capture"},
        {"1OnOwnerInfoClicked()", "Owner Information"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetModelKind(c.kind);
        ToolsFlowMngr* flow = StartMain();
        ASSERT_NE(flow, nullptr);
        ToolsScreen* menu = flow->Menu();
        ASSERT_NE(menu, nullptr);
        CvnList* list = menu->List();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), static_cast<int>(c.rowSlots.size()));
        for (int i = 0; i < list->count(); ++i) {
            ToolsListItem* row = Row(list, i);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Slot().toStdString(), c.rowSlots[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(Content(row, "txtName"), names.at(c.rowSlots[static_cast<size_t>(i)])) << i;
            const bool demo = row->Slot() == "1demoModeChanged()";
            EXPECT_EQ(row->Receiver(), demo ? static_cast<QObject*>(menu) : flow) << i;
        }
        EXPECT_EQ(menu->DemoRow(), Row(list, static_cast<int>(c.rowSlots.size()) - 3));
        if (c.kind == 1)
            SaveScreen(*flow, QStringLiteral("ToolsScreen_menu"));
        int page = 0;
        int pages = 0;
        list->GetListPageInfo(page, pages);
        EXPECT_EQ(Content(menu, "labelPage"), QStringLiteral("%1/%2").arg(page).arg(pages));
        delete flow;
        RunEvents();
    }
}

TEST_F(ToolsMenuTest, ATapOnARowCallsItsSlotOnce)
{
    ToolsFlowMngr* flow = StartMain();
    ASSERT_NE(flow, nullptr);
    CvnList* list = flow->Menu()->List();
    ASSERT_NE(list, nullptr);
    // Row 0: Settings opens the settings flow and hides the tools.
    TapRow(list, 0);
    EXPECT_EQ(Lines("SettingsFlow"), Log {"SettingsFlow started as MainSettingsFlow"});
    EXPECT_TRUE(flow->isHidden());
    flow->show();
    // The last row, below the first page: Owner Information.
    TapRow(list, list->count() - 1);
    ASSERT_NE(flow->OwnerInfoScreen(), nullptr);
    EXPECT_TRUE(flow->OwnerInfoScreen()->isVisible());
    EXPECT_TRUE(flow->Menu()->isHidden());
}

TEST_F(ToolsMenuTest, ProfileRowShowsTheActiveProfileOnlyWithProfiles)
{
    SetModelKind(0);
    ToolsFlowMngr* flow = StartMain();
    ASSERT_NE(flow, nullptr);
    CvnList* list = flow->Menu()->List();
    EXPECT_EQ(Content(Row(list, 1), "txtValue"), QStringLiteral("<font face ='Arial'>Marine</font>"));
    common_.active = 5;
    // Another setting changes nothing; the active profile's change refreshes the row.
    ASSERT_TRUE(InvokeBySignature(flow, "1OnCommonSettingsChanged(int)", Q_ARG(int, 0x1B001163)));
    EXPECT_EQ(Content(Row(list, 1), "txtValue"), QStringLiteral("<font face ='Arial'>Marine</font>"));
    ASSERT_TRUE(InvokeBySignature(flow, "1OnCommonSettingsChanged(int)", Q_ARG(int, 0x1B00113C)));
    EXPECT_EQ(Content(Row(list, 1), "txtValue"), QStringLiteral("<font face ='Arial'>Bike</font>"));
    delete flow;
    RunEvents();

    // Without profiles row 1 is the track summary, and stays without a value.
    SetModelKind(1);
    flow = StartMain();
    ASSERT_NE(flow, nullptr);
    list = flow->Menu()->List();
    flow->Menu()->UpdateProfileRow();
    EXPECT_EQ(Content(Row(list, 1), "txtName"), QStringLiteral("Track Summary"));
    EXPECT_EQ(Content(Row(list, 1), "txtValue"), QString());
    EXPECT_TRUE(Row(list, 1)->findChild<CvnTextBox*>(QStringLiteral("txtValue"))->isHidden());
}

TEST_F(ToolsMenuTest, DemoRowFlipsAtOnceAndAsksTheFlow)
{
    ToolsFlowMngr* flow = StartMain();
    ASSERT_NE(flow, nullptr);
    CvnList* list = flow->Menu()->List();
    ToolsListItem* demo = flow->Menu()->DemoRow();
    ASSERT_NE(demo, nullptr);
    int demoRow = -1;
    for (int i = 0; i < list->count(); ++i) {
        if (Row(list, i) == demo)
            demoRow = i;
    }
    ASSERT_GE(demoRow, 0);
    TapRow(list, demoRow);
    EXPECT_EQ(Content(demo, "txtName"), QStringLiteral("Stop Product Demo"));
    ASSERT_EQ(Lines("box"), Log {"box 'Demo Mode Activated.' '' 16384 2000 to 1OnDemoModeActivated()"});
    // The box's end: the setting, its save; the demo screen is not in this program yet.
    ASSERT_TRUE(InvokeBySignature(flow, "1OnDemoModeActivated()"));
    EXPECT_EQ(Lines("set"), Log {"set 0x1B00119D 1"});

    // A running demo (its screen under the layout host): the rebuilt row offers to stop it.
    log_.clear();
    auto* screen = new QWidget(host_);
    screen->setObjectName(QStringLiteral("ProductDemoScreen"));
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> demoScreen = screen;
    flow->Menu()->RetranslateLayout();
    demo = flow->Menu()->DemoRow();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(Content(demo, "txtName"), QStringLiteral("Stop Product Demo"));
    TapRow(list, demoRow);
    EXPECT_EQ(Content(demo, "txtName"), QStringLiteral("Play Product Demo"));
    EXPECT_EQ(demoScreen, nullptr);
    EXPECT_EQ(Lines("box"), Log {"box 'Demo Mode Deactivated.' '' 16384 2000"});
    EXPECT_EQ(Lines("set"), Log {"set 0x1B00119D 0"});
    EXPECT_EQ(Lines("save"), Log {"save"});
}

TEST_F(ToolsMenuTest, ThreeQuickTitleClicksOpenTheHiddenMenu)
{
    ToolsFlowMngr* flow = StartMain();
    ASSERT_NE(flow, nullptr);
    auto* label = flow->Menu()->findChild<QWidget*>(QStringLiteral("labelName"));
    ASSERT_NE(label, nullptr);
    struct Case {
        std::vector<int> clicksAtMs;
        int opened;
    };
    const Case cases[] = {
        {{0, 200, 450}, 1},
        {{0, 300, 600}, 0},
        // The fourth click inside the window opens it again.
        {{0, 200, 450, 460}, 2},
        {{0, 499, 500, 501}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicksAtMs.size());
        log_.clear();
        // A new series.
        clock_.Advance(1000);
        int at = 0;
        for (int click : c.clicksAtMs) {
            clock_.Advance(click - at);
            at = click;
            flow->show();
            TapAt(label, QPoint(5, 5));
        }
        EXPECT_EQ(static_cast<int>(Lines("HiddenMenuFlow").size()), c.opened);
        // Each opening hides the tools until the service menu goes.
        EXPECT_EQ(flow->isHidden(), c.opened > 0);
        cvnUICoreTesting::DeleteFlows(nullptr, {FindFlow(QString(), QStringLiteral("MainHiddenMenuFlow"))});
        RunEvents();
        EXPECT_FALSE(flow->isHidden());
    }
}

TEST_F(ToolsMenuTest, KeySequenceOnReleasesOpensTheHiddenMenu)
{
    ToolsFlowMngr* flow = StartMain();
    ASSERT_NE(flow, nullptr);
    ToolsScreen* menu = flow->Menu();
    const QList<int>& keys = ToolsScreen::HiddenMenuKeys();
    ASSERT_EQ(keys.size(), 5);
    const auto pressOnly = [menu](int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &press);
    };
    const auto release = [menu](int key) {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &event);
    };
    // Presses alone match nothing.
    for (int key : keys)
        pressOnly(key);
    EXPECT_TRUE(Lines("HiddenMenuFlow").empty());
    // A wrong key in the middle starts over; the wrong key is no new start.
    release(keys[0]);
    release(keys[1]);
    release(Qt::Key_Down);
    for (int i = 2; i < keys.size(); ++i)
        release(keys[i]);
    EXPECT_TRUE(Lines("HiddenMenuFlow").empty());
    release(Qt::Key_Down);
    for (int key : keys)
        release(key);
    EXPECT_EQ(Lines("HiddenMenuFlow"), Log {"HiddenMenuFlow started as MainHiddenMenuFlow"});
    EXPECT_TRUE(flow->isHidden());
}

TEST_F(ToolsMenuTest, RowIconAndValueBoxes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tall = dir.filePath(QStringLiteral("tall.png"));
    const QString small = dir.filePath(QStringLiteral("small.png"));
    QImage(20, 70, QImage::Format_ARGB32).save(tall);
    QImage(20, 21, QImage::Format_ARGB32).save(small);
    QWidget parent;
    ToolsListItem row(&parent, QStringLiteral("Name"), QString(), tall);
    auto* icon = row.findChild<CvnIcon*>(QStringLiteral("icon"));
    auto* value = row.findChild<CvnTextBox*>(QStringLiteral("txtValue"));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(value, nullptr);
    ASSERT_GT(row.height(), 21);
    ASSERT_LT(row.height(), 70);
    EXPECT_EQ(icon->geometry(), QRect(14, 0, 20, 70));
    // Truncated towards zero.
    row.SetIcon(small);
    EXPECT_EQ(icon->geometry(), QRect(14, (row.height() - 21) / 2, 20, 21));
    EXPECT_TRUE(value->isHidden());
    row.SetValue(QStringLiteral("On"));
    EXPECT_FALSE(value->isHidden());
    // A new name keeps the value shown.
    row.SetName(QStringLiteral("Other"));
    EXPECT_FALSE(value->isHidden());
    EXPECT_EQ(value->content(), QStringLiteral("On"));
    row.SetValue(QString());
    EXPECT_TRUE(value->isHidden());
    // No receiver: the click does nothing.
    EXPECT_FALSE(row.Invoke());
}

TEST_F(ToolsMenuTest, HelpTopicsOpenTheirPagesAndRetranslate)
{
    ToolsFlowMngr* flow = StartMain();
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(InvokeBySignature(flow, "1OnHelpClicked()"));
    ToolsHelpScreen* help = flow->HelpScreen();
    ASSERT_NE(help, nullptr);
    CvnList* list = help->List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4);
    const char* texts[] = {"Geocaching Getting Started", "Geocaching Glossary of Terms", "Geocaching Types",
                           "Geocaching FAQs"};
    const char* keys[] = {"LANG_GC_GETTING_STARTED", "LANG_GC_GLOSSARY", "LANG_GC_TYPES", "LANG_GC_FAQ"};
    SaveScreen(*flow, QStringLiteral("ToolsHelpScreen_topics"));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Content(Row(list, i), "txtName"), QLatin1String(texts[i]));
        log_.clear();
        TapRow(list, i);
        const std::string path = (AppDirectory() + QStringLiteral("\\APP\\Documents\\") + QLatin1String(keys[i])).toStdString();
        EXPECT_EQ(Lines("page"), Log {"page " + path + " '" + texts[i] + "'"});
        EXPECT_TRUE(flow->isHidden());
        // The viewer's end brings the tools back.
        cvnUICoreTesting::DeleteFlows(nullptr, {FindFlow(QString(), QStringLiteral("MainHTMLViewerFlow"))});
        RunEvents();
        EXPECT_FALSE(flow->isHidden());
    }
    // Rows keep their topic and target through a new language.
    Row(list, 0)->SetName(QStringLiteral("changed"));
    help->RetranslateLayout();
    EXPECT_EQ(Content(Row(list, 0), "txtName"), QLatin1String(texts[0]));
    EXPECT_EQ(Row(list, 0)->Slot(), QByteArray("1OnGeocachingGettingStartedClicked()"));
}

// A language's translation names its documents under entries that carry a comment; a lookup
// without the comment finds none of them.
class DocumentNames : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* comment, int) const override
    {
        if (qstrcmp(context, "ResourceManager") != 0 || comment == nullptr ||
            !QByteArray(comment).startsWith("DO NOT TRANSLATE: Name of "))
            return QString();
        return QString::fromLatin1(source).toLower() + QStringLiteral("_de.html");
    }
};

TEST_F(ToolsMenuTest, HelpPagesAreTheDocumentsTheLanguageNames)
{
    ToolsFlowMngr* flow = StartMain();
    ASSERT_NE(flow, nullptr);
    DocumentNames names;
    QCoreApplication::installTranslator(&names);
    const struct {
        const char* slot;
        const char* file;
        const char* title;
    } cases[] = {
        {"1OnGeocachingGettingStartedClicked()", "lang_gc_getting_started_de.html", "Geocaching Getting Started"},
        {"1OnGeocachingGlossaryClicked()", "lang_gc_glossary_de.html", "Geocaching Glossary of Terms"},
        {"1OnGeocachingTypesClicked()", "lang_gc_types_de.html", "Geocaching Types"},
        {"1OnGeocachingFAQs()", "lang_gc_faq_de.html", "Geocaching FAQs"},
        {"1OnGettingStartedClicked()", "lang_getting_started_de.html", "Getting Started"},
        {"1OnFAQsClicked()", "lang_faq_de.html", "FAQs"},
        {"1OnGlossaryClicked()", "lang_glossary_de.html", "Glossary of Terms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        log_.clear();
        ASSERT_TRUE(InvokeBySignature(flow, c.slot));
        const std::string path = (AppDirectory() + QStringLiteral("\\APP\\Documents\\") + QLatin1String(c.file)).toStdString();
        EXPECT_EQ(Lines("page"), Log {"page " + path + " '" + c.title + "'"});
        cvnUICoreTesting::DeleteFlows(nullptr, {FindFlow(QString(), QStringLiteral("MainHTMLViewerFlow"))});
        RunEvents();
    }
    QCoreApplication::removeTranslator(&names);
}

TEST_F(ToolsMenuTest, OwnerValuesSetBeforeTheLayoutShowOnceItIsBuilt)
{
    ToolsOwnerInfoScreen screen(nullptr, host_);
    screen.SetFullName(QStringLiteral("Ann Walker"));
    screen.SetPhone(QString());
    screen.SetEmail(QStringLiteral("ann@example.org"));
    EXPECT_FALSE(screen.IsLayoutLoaded());
    screen.setGeometry(0, 0, 240, 320);
    screen.show();
    RunEvents();
    EXPECT_EQ(Content(&screen, "txtFullName"), QStringLiteral("Ann Walker"));
    EXPECT_EQ(Content(&screen, "txtPhone"), QString());
    EXPECT_EQ(Content(&screen, "txtEmail"), QStringLiteral("ann@example.org"));
    screen.SetAddress(QStringLiteral("1 Hill Road"));
    EXPECT_EQ(Content(&screen, "txtAddress"), QStringLiteral("1 Hill Road"));
    SaveScreen(screen, QStringLiteral("ToolsOwnerInfoScreen_values"));
}

}  // namespace
}  // namespace cvnToolsTesting
