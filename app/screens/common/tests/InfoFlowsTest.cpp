// The HTML viewer and the product information page as the user opens them from the settings:
// pages from files and texts, the one viewer reused and gone after back, the serial number
// with and without the shell's wait, and the versions page.
#include "HTMLViewerFlowMngr.h"
#include "HTMLViewerScreen.h"
#include "ProductConfig.h"
#include "ProviderTestBus.h"
#include "ResourceManager.h"
#include "SettingsProductInfoFlowMngr.h"
#include "SettingsProductInfoScreen.h"
#include "ShellManager.h"
#include "cvnCManager.h"
#include "cvnCommonPopupFixture.h"
#include "cvnHostHardware.h"
#include "cvnSirfSettingsData.h"

#include "CvnTextBox.h"

#include <QAbstractButton>
#include <QSignalSpy>

#include <atomic>
#include <cstring>

namespace {

using Base = cvnCommonScreensTesting::MainFramePopupTest;

class InfoFlowsTest : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (HasFatalFailure())
            return;
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(false);
        RegisterHTMLViewerFlow();
        RegisterSettingsProductInfoFlow();
    }
    void TearDown() override
    {
        cvnUICoreTesting::DeleteFlows(frame_);
        RunEvents();
        ShellManager::singleton_t::ResetForTest();
        Base::TearDown();
    }

    static HTMLViewerFlowMngr* Viewer()
    {
        return qobject_cast<HTMLViewerFlowMngr*>(FindFlow(QStringLiteral("HTMLViewerFlow"), QStringLiteral("MainHTMLViewerFlow")));
    }
    static QString Content(QWidget* root, const char* name)
    {
        auto* box = root != nullptr ? root->findChild<CvnTextBox*>(QLatin1String(name)) : nullptr;
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }
    static void TapBack(QWidget* screen)
    {
        auto* back = screen->findChild<QAbstractButton*>(QStringLiteral("btnBack"));
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton, Qt::NoModifier, back->rect().center());
        RunEvents();
    }
    // The product information page's flow, started as the settings start it.
    SettingsProductInfoFlowMngr* OpenProductInfo()
    {
        auto* flow = qobject_cast<SettingsProductInfoFlowMngr*>(GetOrCreateFlow(
            QStringLiteral("SettingsProductInfoFlow"), QStringLiteral("MainSettingsProductInfoFlow"), true));
        RunEvents();
        return flow;
    }
};

TEST_F(InfoFlowsTest, TheViewerShowsAFileOrATextAndIsReusedUntilBack)
{
    WriteHost("App/Documents/page.html", "<html><body><p>Caf\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac</p></body></html>");
    {
        HTMLViewerFlowCreator creator;
        QString path = QStringLiteral("\\App\\Documents\\missing.html");
        QString title = QStringLiteral("Nothing here");
        ASSERT_NE(StartHTMLViewerFlow(creator, path, title), nullptr);
    }
    RunEvents();
    QPointer<HTMLViewerFlowMngr> first = Viewer();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->Screen(), nullptr);
    EXPECT_EQ(first->Screen()->Title(), QStringLiteral("Nothing here"));
    EXPECT_TRUE(first->Screen()->Html().isEmpty());

    {
        HTMLViewerFlowCreator creator;
        QString path = QStringLiteral("\\App\\Documents\\page.html");
        QString title = QStringLiteral("A page");
        EXPECT_EQ(StartHTMLViewerFlow(creator, path, title), first.data());
    }
    RunEvents();
    EXPECT_EQ(first->Screen()->Title(), QStringLiteral("A page"));
    // Read as UTF-8.
    EXPECT_TRUE(first->Screen()->Html().contains(QStringLiteral("Caf\u00E9 \u6771\u4EAC")));

    {
        HTMLViewerFlowCreator creator;
        QString title = QStringLiteral("Text");
        const QString html = QStringLiteral("<b>given</b>");
        EXPECT_EQ(StartHTMLViewerFlowWithText(creator, title, &html), first.data());
    }
    EXPECT_EQ(first->Screen()->Title(), QStringLiteral("Text"));
    EXPECT_EQ(first->Screen()->Html(), QStringLiteral("<b>given</b>"));

    QSignalSpy backs(first.data(), SIGNAL(BackEvent(UIFlowMngr*)));
    TapBack(first->Screen());
    EXPECT_EQ(backs.count(), 1);
    RunEvents();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(Viewer(), nullptr);

    // The next request makes a new viewer; no text is an empty page.
    {
        HTMLViewerFlowCreator creator;
        QString title = QStringLiteral("Empty");
        ASSERT_NE(StartHTMLViewerFlowWithText(creator, title, nullptr), nullptr);
    }
    RunEvents();
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_EQ(Viewer()->Screen()->Title(), QStringLiteral("Empty"));
    EXPECT_TRUE(Viewer()->Screen()->Html().isEmpty());
}

TEST_F(InfoFlowsTest, TheSerialNumberWaitsForTheShellOnlyUntilItIsKnown)
{
    ShellManager* shell = ShellManager::singleton_t::Instance();
    // Each look at the clock is a second later: the wait ends after three without a notice.
    std::atomic<unsigned> tick{0};
    shell->SetTickSource([&tick] { return tick += 1000; });
    SettingsProductInfoFlowMngr* flow = OpenProductInfo();
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(flow->Screen(), nullptr);
    EXPECT_TRUE(flow->Screen()->SerialNumber().isEmpty());
    EXPECT_GE(tick.load(), 3000u);
    flow->close();
    RunEvents();

    // Known now (with the shell's trailing zero bytes): no wait, no clock.
    shell->OnUnitSnUpdated(QByteArray("SN-0042\0\0\0", 10));
    shell->SetTickSource([] {
        ADD_FAILURE() << "the page waited for a serial number it had";
        return 0u;
    });
    flow = OpenProductInfo();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->Screen()->SerialNumber(), QStringLiteral("SN-0042"));
    SaveScreen(*flow->Screen(), QStringLiteral("SettingsProductInfoFlow_page"));
    shell->SetTickSource({});
}

TEST_F(InfoFlowsTest, TheVersionsPageListsEachPartAndNAWhereMissing)
{
    ShellManager* shell = ShellManager::singleton_t::Instance();
    shell->OnUnitSnUpdated("SN-7");
    shell->OnCoreVersionUpdated(QByteArray("2.31\0\0", 6));
    shell->OnFwVersionUpdated(QByteArray("ver 1.08\0junk", 13));
    shell->OnFwDateUpdated(QByteArray("Mar 12 2009\0", 12));
    const QString os = QString::fromStdU16String(cvnHost::KernelVersion()).left(13);
    const QString expectedOs = os.isEmpty() ? QStringLiteral("N/A") : os;
    // No receiver settings published: "N/A"; this product has the maps menu, so no map line.
    const QString withoutReceiver = QStringLiteral("Core version: 2.31<br>Software version: ver 1.08<br>"
                                                   "Software date: Mar 12 2009<br>GPS Firmware version: N/A<br>"
                                                   "OS version: ") +
                                    expectedOs + QStringLiteral("<br>");
    ASSERT_TRUE(ProductConfig::HasMapsMenu());
    EXPECT_EQ(SettingsProductInfoFlowMngr::VersionsText(), withoutReceiver);

    // Published: the 16-bit text, else the 8-bit one.
    providertest::BusManager bus;
    // The receiver's side answers a read with the record it holds.
    struct ReceiverNode : providertest::RecordNode<cvnSirfSettingsData_t> {
        ReceiverNode() { SetItemsOnDemand(); }
    } receiver;
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1F000000, &receiver, &providertest::KeepComponent), 0);
    cvnSirfSettingsData_t record = cvnSirfSettingsData_t::Zeroed();
    std::strcpy(record.m_versions.m_version, "GSW3.5.0");
    receiver.Hold(CVN_ID_STARTUP_ACTIVATION, record);
    EXPECT_TRUE(SettingsProductInfoFlowMngr::VersionsText().contains(QStringLiteral("GPS Firmware version: GSW3.5.0<br>")));
    const std::u16string wide = u"GSW3.5.2_WIDE";
    std::copy(wide.begin(), wide.end(), record.m_versions.m_versionW);
    receiver.Hold(CVN_ID_STARTUP_ACTIVATION, record);
    EXPECT_TRUE(
        SettingsProductInfoFlowMngr::VersionsText().contains(QStringLiteral("GPS Firmware version: GSW3.5.2_WIDE<br>")));
    bus.Shutdown();
}

TEST_F(InfoFlowsTest, EachPageOpensInTheViewerAndBackComesHome)
{
    ShellManager::singleton_t::Instance()->OnUnitSnUpdated("SN-7");
    // Under the name the program looks for (without a translation loaded, its key).
    const QString copyrightName = ResourceManager::GetCopyrightPath().section(QLatin1Char('\\'), -1);
    WriteHost("HDD/APP/Documents/" + copyrightName.toStdString(), "<p>Copyright notice</p>");
    SettingsProductInfoFlowMngr* flow = OpenProductInfo();
    ASSERT_NE(flow, nullptr);
    QSignalSpy backs(flow, SIGNAL(BackEvent(UIFlowMngr*)));

    const struct {
        const char* slot;
        const char* title;
        const char* picture;
        const char* shows;  // a text the page holds
    } pages[] = {
        {"OnVersionsClicked", "Versions", "HTMLViewer_versions", "Core version: "},
        {"OnEULAClicked", "End User License Agreement", nullptr, nullptr},
        {"OnCopyrightClicked", "Copyright Info", "HTMLViewer_copyright", "Copyright notice"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.slot);
        ASSERT_TRUE(QMetaObject::invokeMethod(flow, page.slot));
        RunEvents();
        HTMLViewerFlowMngr* viewer = Viewer();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->Screen()->Title(), QLatin1String(page.title));
        if (page.shows != nullptr) {
            EXPECT_TRUE(viewer->Screen()->Html().contains(QLatin1String(page.shows)))
                << ResourceManager::GetCopyrightPath().toStdString();
        }
        EXPECT_FALSE(flow->isVisible());
        if (page.picture != nullptr)
            SaveScreen(*frame_, QLatin1String(page.picture));
        TapBack(viewer->Screen());
        EXPECT_EQ(Viewer(), nullptr);
        EXPECT_TRUE(flow->isVisible());
    }
    EXPECT_EQ(backs.count(), 0);
    TapBack(flow->Screen());
    EXPECT_EQ(backs.count(), 1);
}

}  // namespace
