// The active suspend manager between the shell manager's notices, a settings producer, nodes
// that record the positioning and navigation-information commands, and a double of the waiting
// pop-up and the hardware buttons on the interface's stepped clock.
#include "ActiveSuspendManager.h"

#include "ActiveSuspendServices.h"
#include "LdpCommandsManager.h"
#include "ManualUiClock.h"
#include "ProductConfig.h"
#include "ProviderTestBus.h"
#include "SettingsSchema.h"
#include "ShellManager.h"
#include "UiClock.h"
#include "cvnCBoolData.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnRecordingComponent.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const uint32_t kRoutingMethodId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ROUTING_METHOD);
constexpr uint32_t kMatchingOn = LdpCommandsManager::kMapMatchingOn;
constexpr uint32_t kMatchingOff = LdpCommandsManager::kMapMatchingOff;
constexpr uint32_t kMatchingMode = LdpCommandsManager::kMapMatchingMode;

using SettingsNode = providertest::RecordNode<cvnCSettingValue>;
using FlagNode = providertest::RecordNode<cvnCBoolValue_t>;

// A pop-up that goes by itself at its time-out, as the info pop-up does.
class FakePopup : public QObject {
public:
    explicit FakePopup(int timeoutMs)
    {
        m_timer = GetUiClock().CreateTimer([this] {
            m_timer->Stop();
            deleteLater();
        });
        m_timer->Start(timeoutMs);
    }

private:
    std::unique_ptr<IUiTimer> m_timer;
};

class FakeServices : public IActiveSuspendServices {
public:
    QObject* ShowWaitPopup(const QString& shownText, const QString& shownIcon, int timeoutMs) override
    {
        ++shown;
        text = shownText;
        icon = shownIcon;
        timeout = timeoutMs;
        journal.push_back("popup");
        auto* popup = new FakePopup(timeoutMs);
        popups.emplace_back(popup);
        return popup;
    }
    void CloseWaitPopup(QObject* popup) override
    {
        journal.push_back("close");
        delete popup;
    }
    void EnableHwButtons(bool enabled) override { journal.push_back(enabled ? "buttons on" : "buttons off"); }

    int shown = 0;
    QString text;
    QString icon;
    int timeout = 0;
    std::vector<std::string> journal;
    // The pop-ups that may still be there: gone before the clock their timers run on.
    std::vector<QPointer<QObject>> popups;
};

class ActiveSuspendManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::ResetForTest(1);
        ShellManager::singleton_t::ResetForTest();
        settings = new SettingsNode;
        flags = new FlagNode;
        flags->givesHeldValue = false;
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, settings), 0);
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1F000000, flags), 0);
        ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, &positioning, &providertest::KeepComponent), 0);
        ASSERT_EQ(cvnCManager::RegisterComponent(0x04000000, &navInfo, &providertest::KeepComponent), 0);
        // The guided flag is remembered process-wide: each case starts from "not guided".
        LdpCommandsManager().SetRoadMode(0, 0);
        positioning.ids.clear();
        SetActiveSuspendServices(&services);
    }
    void TearDown() override
    {
        manager.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QObject>& popup : services.popups)
            delete popup.data();
        SetActiveSuspendServices(nullptr);
        bus.Shutdown();
        ShellManager::singleton_t::ResetForTest();
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
    }

    void Start(int routingMethod = -1)
    {
        if (routingMethod >= 0)
            settings->Hold(kRoutingMethodId, cvnCSettingValue(int32_t {routingMethod}));
        manager = std::make_unique<ActiveSuspendManager>();
        QObject::connect(manager.get(), &ActiveSuspendManager::sigSetAlarm, [this] { ++alerts; });
        manager->Start();
    }
    // The time-out's deletion is deferred, as the pop-up's close is.
    void Advance(int ms)
    {
        clock.Advance(ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int RetrievalRequests() const
    {
        int count = 0;
        for (uint32_t id : navInfo.ids)
            count += id == ActiveSuspendManager::kStartBuffering ? 1 : 0;
        return count;
    }
    ShellManager* Shell() { return ShellManager::singleton_t::Instance(); }

    providertest::BusManager bus;
    cvnUICoreTesting::ManualUiClock clock;
    RecordingComponent positioning;
    RecordingComponent navInfo;
    SettingsNode* settings = nullptr;
    FlagNode* flags = nullptr;
    FakeServices services;
    std::unique_ptr<ActiveSuspendManager> manager;
    int alerts = 0;
};

using Journal = std::vector<std::string>;

TEST_F(ActiveSuspendManagerTest, OrdinaryResumeShowsNothing)
{
    Start();
    emit Shell()->SigResume(false);
    EXPECT_TRUE(services.journal.empty());
    EXPECT_EQ(RetrievalRequests(), 0);
    EXPECT_EQ(alerts, 0);
}

TEST_F(ActiveSuspendManagerTest, ActiveResumesShowOnePopupAndAskEachTime)
{
    Start();
    // This model kind starts nothing by itself.
    EXPECT_EQ(RetrievalRequests(), 0);

    emit Shell()->SigResume(true);
    EXPECT_EQ(services.journal, (Journal{"buttons off", "popup"}));
    EXPECT_EQ(services.text, QStringLiteral("Retrieving track information,\nplease wait..."));
    EXPECT_EQ(services.icon, QStringLiteral(":Icons/i_PopUpWarning.mif"));
    EXPECT_EQ(services.timeout, ActiveSuspendManager::kPopupTimeoutMs);
    EXPECT_TRUE(manager->IsPopupShown());
    EXPECT_EQ(RetrievalRequests(), 1);

    emit Shell()->SigResume(true);
    EXPECT_EQ(services.shown, 1);
    EXPECT_EQ(services.journal, (Journal{"buttons off", "popup", "buttons off"}));
    EXPECT_EQ(RetrievalRequests(), 2);
    EXPECT_EQ(alerts, 0);
}

TEST_F(ActiveSuspendManagerTest, PopupTimeOutGivesTheButtonsBack)
{
    Start();
    emit Shell()->SigResume(true);
    Advance(ActiveSuspendManager::kPopupTimeoutMs - 1);
    EXPECT_TRUE(manager->IsPopupShown());
    Advance(1);
    EXPECT_FALSE(manager->IsPopupShown());
    EXPECT_EQ(services.journal, (Journal{"buttons off", "popup", "buttons on"}));

    // The next active resume shows the pop-up again.
    emit Shell()->SigResume(true);
    EXPECT_EQ(services.shown, 2);
    EXPECT_TRUE(manager->IsPopupShown());
}

TEST_F(ActiveSuspendManagerTest, RetrievalEndClosesThePopupAndRestoresTheRoadMode)
{
    struct Case {
        int routingMethod;
        std::vector<uint32_t> atStart;
        std::vector<uint32_t> atEnd;
    };
    const Case cases[] = {
        {1, {}, {}},
        {2, {kMatchingOff}, {kMatchingOn, kMatchingMode}},
        {3, {kMatchingOff}, {kMatchingOn, kMatchingMode}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routingMethod);
        services.journal.clear();
        Start(c.routingMethod);
        EXPECT_EQ(manager->RoutingMethod(), c.routingMethod);
        emit Shell()->SigResume(true);

        positioning.ids.clear();
        flags->Send(ActiveSuspendManager::kRetrievalStarted, cvnCBoolValue_t(1));
        EXPECT_TRUE(manager->IsRetrieving());
        EXPECT_EQ(positioning.ids, c.atStart);

        positioning.ids.clear();
        flags->Send(ActiveSuspendManager::kRetrievalFinished, cvnCBoolValue_t(1));
        EXPECT_FALSE(manager->IsRetrieving());
        EXPECT_EQ(positioning.ids, c.atEnd);
        EXPECT_FALSE(manager->IsPopupShown());
        EXPECT_EQ(services.journal, (Journal{"buttons off", "popup", "close", "buttons on"}));
        // Closed here, the pop-up's going does not switch the buttons a second time.
        Advance(ActiveSuspendManager::kPopupTimeoutMs);
        EXPECT_EQ(services.journal.size(), 4u);
        manager.reset();
    }
}

TEST_F(ActiveSuspendManagerTest, RetrievalEndWithoutPopupOnlySwitchesTheButtonsOn)
{
    Start();
    flags->Send(ActiveSuspendManager::kRetrievalFinished, cvnCBoolValue_t(1));
    EXPECT_EQ(services.journal, (Journal{"buttons on"}));
    EXPECT_EQ(services.shown, 0);
    EXPECT_EQ(alerts, 0);
}

TEST_F(ActiveSuspendManagerTest, ModelKindZeroAsksForTheTrackAtStart)
{
    ProductConfig::ResetForTest(0);
    Start();
    EXPECT_TRUE(manager->IsStarted());
    EXPECT_EQ(RetrievalRequests(), 1);
    EXPECT_TRUE(services.journal.empty());
}

}  // namespace
