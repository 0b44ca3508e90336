// The receiver settings record's byte form, and the receiver settings screen over the layouts
// library with a bus node standing in for the receiver's side (prefix 0x1F) and one for the
// positioning component (prefix 0x02), both noting what they are sent.
#include "HiddenSirfSettingScreen.h"
#include "SIRFSettingData.h"
#include "TextInputScreen.h"

#include "CvnCheckBox.h"
#include "CvnTextBox.h"
#include "EventLoopWait.h"
#include "ProviderTestBus.h"
#include "cvnBCComponent.h"
#include "cvnCManager.h"
#include "cvnCSerialBuffer.h"
#include "cvnCommonPopupFixture.h"
#include "cvnPlainBackground.h"
#include "cvnKeyButton.h"
#include "cvnSirfSettingsData.h"

#include <QColor>
#include <QLineEdit>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace cvnCommonScreensTesting {
namespace {

constexpr uint8_t kDefaultBytes[] = {
#include "receiverRecordDefaults.inc"
};

std::vector<uint8_t> BytesOf(const cvnSirfSettingsData_t& record)
{
    cvnCSerialBuffer buffer(16);
    EXPECT_EQ(record.Serialize(buffer), 0);
    return {buffer.GetData(), buffer.GetData() + buffer.GetLength()};
}

cvnSirfSettingsData_t FromBytes(const std::vector<uint8_t>& bytes, cvnSirfSettingsData_t record)
{
    cvnCSerialBuffer buffer;
    buffer.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
    EXPECT_EQ(record.DeSerialize(buffer), 0);
    return record;
}

TEST(ReceiverRecord, DefaultsPackAsTheIndependentlyPackedBytes)
{
    const std::vector<uint8_t> expected(std::begin(kDefaultBytes), std::end(kDefaultBytes));
    ASSERT_EQ(expected.size(), 160u);
    EXPECT_EQ(BytesOf(cvnSirfSettingsData_t{}), expected);
}

TEST(ReceiverRecord, RandomRecordsSurviveTheByteForm)
{
    QRandomGenerator random(156);
    for (int round = 0; round < 50; ++round) {
        cvnSirfSettingsData_t record;
        int32_t* words[] = {&record.m_elevationMask, &record.m_snrMask, &record.m_trackSmoothing, &record.m_staticNav,
                            &record.m_dopMask, &record.m_param6, &record.m_param7, &record.m_sbas, &record.m_status,
                            &record.m_versions.m_word1, &record.m_versions.m_word2, &record.m_versions.m_word3};
        for (int32_t* word : words)
            *word = static_cast<int32_t>(random.generate());
        for (char& c : record.m_versions.m_version)
            c = static_cast<char>(random.bounded(1, 127));
        for (char16_t& c : record.m_versions.m_versionW)
            c = static_cast<char16_t>(random.bounded(1, 0xD7FF));
        // What the other side sends need not end its texts: the copy read back always does.
        const std::vector<uint8_t> bytes = BytesOf(record);
        ASSERT_EQ(bytes.size(), 160u);
        const cvnSirfSettingsData_t back = FromBytes(bytes, cvnSirfSettingsData_t::Zeroed());
        record.m_versions.m_version[79] = 0;
        record.m_versions.m_versionW[15] = 0;
        EXPECT_EQ(BytesOf(back), BytesOf(record)) << "round " << round;
    }
}

TEST(ReceiverRecord, ShortBytesKeepTheFieldsBeyondThem)
{
    cvnSirfSettingsData_t sent;
    sent.m_elevationMask = 15;
    sent.m_snrMask = 30;
    sent.m_sbas = 0;
    std::vector<uint8_t> bytes = BytesOf(sent);
    cvnSirfSettingsData_t kept = cvnSirfSettingsData_t::Zeroed();
    kept.m_sbas = 7;
    kept.m_status = 9;
    std::strcpy(kept.m_versions.m_version, "kept");
    // Two whole words and half of the third.
    bytes.resize(10);
    const cvnSirfSettingsData_t back = FromBytes(bytes, kept);
    EXPECT_EQ(back.m_elevationMask, 15);
    EXPECT_EQ(back.m_snrMask, 30);
    EXPECT_EQ(back.m_trackSmoothing, 0);
    EXPECT_EQ(back.m_sbas, 7);
    EXPECT_EQ(back.m_status, 9);
    EXPECT_STREQ(back.m_versions.m_version, "kept");

    // The item reads short bytes in place too.
    cvnCSirfSettingsData item(0x1F000008, true);
    EXPECT_EQ(item.GetSize(), cvnCSirfSettingsData::kDeclaredSize);
    ASSERT_EQ(item.Lock(), 0);
    item.SetRecord(kept);
    item.Unlock();
    EXPECT_EQ(item.SetFromBytes(0x1F000008, bytes.data(), static_cast<uint32_t>(bytes.size()), 0), 0);
    EXPECT_EQ(item.Record().m_snrMask, 30);
    EXPECT_EQ(item.Record().m_status, 9);
}

// A node that notes each item it is sent; the receiver's side also keeps the records to apply
// and publishes the current settings on request.
class NotingNode : public cvnBCComponent {
public:
    void ProcessData(cvnData* item) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ids.push_back(item->GetDataID());
        if (auto* settings = dynamic_cast<cvnCSirfSettingsData*>(item); settings != nullptr && settings->Lock() == 0) {
            applied.push_back(settings->Record());
            settings->Unlock();
        }
    }
    cvnData* GetDataObject(uint32_t id) override { return held && id == current.GetDataID() ? &current : nullptr; }
    void Publish(const cvnSirfSettingsData_t& record)
    {
        ASSERT_EQ(current.Lock(), 0);
        current.SetRecord(record);
        current.Unlock();
        held = true;
        SetDataObject(current.GetDataID(), &current);
        cvnBCComponent::Publish(current.GetDataID());
    }
    std::vector<uint32_t> Ids()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ids;
    }
    void Forget()
    {
        std::lock_guard<std::mutex> lock(mutex);
        ids.clear();
        applied.clear();
    }

    std::mutex mutex;
    std::vector<uint32_t> ids;
    std::vector<cvnSirfSettingsData_t> applied;
    cvnCSirfSettingsData current{SIRFSettingData::kSettingsId, true};
    bool held = false;
};

}  // namespace

// The flow's side of the back button.
class SirfFlowOwner : public QObject {
    Q_OBJECT
public slots:
    void OnSirfSettingBackClicked() { ++backs; }

public:
    int backs = 0;
};

namespace {

constexpr uint32_t kGet = 0x1F001004;
const char* const kCommandButtons[] = {"btnAccept", "btnGet", "btnColdRst", "btnFactoryRst", "btnVehicleOn",
                                       "btnVehicleOff"};

class HiddenSirfSettingScreenTest : public PopupHostTest {
protected:
    void SetUp() override
    {
        PopupHostTest::SetUp();
        cvnUICoreTesting::InstallPlainBackground();
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1F000000, &receiver_, &providertest::KeepComponent), 0);
        ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, &positioning_, &providertest::KeepComponent), 0);
    }
    void TearDown() override
    {
        delete screen_.data();
        delete data_;
        manager_.Shutdown();
        cvnUICoreTesting::RemovePlainBackground();
        PopupHostTest::TearDown();
    }

    // As the flow opens it: one consumer, the screen pointed at its copy, and on each arrival
    // the screen hidden, pointed at the copy again and shown.
    HiddenSirfSettingScreen* Open()
    {
        data_ = new SIRFSettingData;
        screen_ = new HiddenSirfSettingScreen(&owner_, host_);
        EXPECT_TRUE(screen_->SetSettingsRecord(data_->Record()));
        QObject::connect(data_, &SIRFSettingData::SIRFDataChanged, screen_, [this] {
            screen_->hide();
            screen_->SetSettingsRecord(data_->Record());
            screen_->show();
        });
        screen_->setGeometry(0, 0, 240, 320);
        screen_->show();
        RunEvents();
        EXPECT_TRUE(screen_->IsLayoutLoaded());
        return screen_;
    }
    // The receiver answers with its settings.
    void Answer(const cvnSirfSettingsData_t& record)
    {
        receiver_.Publish(record);
        ASSERT_TRUE(providertest::ProcessUntil([&] { return !screen_->IsBusy(); }));
        RunEvents();
    }
    void Tap(const char* name)
    {
        auto* child = screen_->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(child, nullptr) << name;
        ASSERT_TRUE(child->isVisible()) << name;
        TapAt(child, child->rect().center());
        RunEvents();
    }
    QString Text(const char* name) const
    {
        const auto* box = screen_->findChild<CvnTextBox*>(QLatin1String(name));
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }
    bool Checked(const char* name) const
    {
        const auto* box = screen_->findChild<CvnCheckBox*>(QLatin1String(name));
        return box != nullptr && box->isChecked();
    }
    int ShownCommandButtons() const
    {
        int shown = 0;
        for (const char* name : kCommandButtons) {
            const auto* widget = screen_->findChild<QWidget*>(QLatin1String(name));
            shown += widget != nullptr && widget->isVisibleTo(screen_) ? 1 : 0;
        }
        return shown;
    }
    static cvnSirfSettingsData_t Read()
    {
        cvnSirfSettingsData_t record;
        record.m_elevationMask = 12;
        record.m_snrMask = 28;
        record.m_dopMask = 9;
        record.m_staticNav = 1;
        record.m_trackSmoothing = 0;
        record.m_status = 1;
        return record;
    }

    providertest::BusManager manager_;
    NotingNode receiver_;
    NotingNode positioning_;
    SirfFlowOwner owner_;
    SIRFSettingData* data_ = nullptr;
    QPointer<HiddenSirfSettingScreen> screen_;
};

TEST_F(HiddenSirfSettingScreenTest, FirstBuildAsksForTheSettingsAndRefusesCommandsMeanwhile)
{
    Open();
    EXPECT_EQ(receiver_.Ids(), std::vector<uint32_t>{kGet});
    EXPECT_TRUE(screen_->IsBusy());
    EXPECT_EQ(Text("lblStatus"), QStringLiteral("Update, Please wait..."));
    EXPECT_EQ(ShownCommandButtons(), 0);
    // Nothing has arrived: the copy is all zero.
    EXPECT_EQ(Text("txtValSNR"), QStringLiteral("0"));
    EXPECT_EQ(Text("txtValElev"), QStringLiteral("0"));
    EXPECT_EQ(Text("txtValDOP"), QStringLiteral("0"));
    EXPECT_FALSE(Checked("chkStaticMode"));
    EXPECT_FALSE(Checked("chkTrackSmoothing"));
    SaveScreen(*screen_, QStringLiteral("HiddenSirfSettingScreen_busy"));

    // Whatever reaches the command slots while busy sends nothing and changes no text.
    screen_->OnAcceptClicked();
    screen_->OnColdRstClicked();
    screen_->OnFactoryRstClicked();
    screen_->OnVehicleOnClicked();
    screen_->OnGetClicked();
    RunEvents();
    EXPECT_EQ(receiver_.Ids(), std::vector<uint32_t>{kGet});
    EXPECT_TRUE(positioning_.Ids().empty());
    EXPECT_EQ(Text("lblStatus"), QStringLiteral("Update, Please wait..."));

    // The check boxes still edit the copy.
    Tap("chkStaticMode");
    EXPECT_EQ(data_->Record()->m_staticNav, 1);
    Tap("btnBack");
    EXPECT_EQ(owner_.backs, 1);
}

TEST_F(HiddenSirfSettingScreenTest, ArrivedSettingsAreShownAndApplySendsTheEditedRecord)
{
    Open();
    Answer(Read());
    EXPECT_FALSE(screen_->IsBusy());
    EXPECT_EQ(Text("txtValSNR"), QStringLiteral("28"));
    EXPECT_EQ(Text("txtValElev"), QStringLiteral("12"));
    EXPECT_EQ(Text("txtValDOP"), QStringLiteral("9"));
    EXPECT_TRUE(Checked("chkStaticMode"));
    EXPECT_FALSE(Checked("chkTrackSmoothing"));
    EXPECT_EQ(Text("lblStatus"), QStringLiteral("Status:    Updated"));
    EXPECT_EQ(ShownCommandButtons(), 6);
    SaveScreen(*screen_, QStringLiteral("HiddenSirfSettingScreen_read"));

    // Edits stay on the screen's side until Apply.
    receiver_.Forget();
    Tap("chkTrackSmoothing");
    Tap("chkStaticMode");
    EXPECT_TRUE(receiver_.Ids().empty());
    Tap("btnAccept");
    ASSERT_EQ(receiver_.Ids(), std::vector<uint32_t>{0x1F001001});
    ASSERT_EQ(receiver_.applied.size(), 1u);
    cvnSirfSettingsData_t expected = Read();
    expected.m_trackSmoothing = 1;
    expected.m_staticNav = 0;
    EXPECT_EQ(BytesOf(receiver_.applied[0]), BytesOf(expected));
    EXPECT_TRUE(screen_->IsBusy());

    // A record the receiver has not read yet.
    cvnSirfSettingsData_t unread = Read();
    unread.m_status = 0;
    Answer(unread);
    EXPECT_EQ(Text("lblStatus"), QStringLiteral("Status:   NO Updated"));
}

TEST_F(HiddenSirfSettingScreenTest, EachCommandSendsItsItemAndWaitsForTheAnswer)
{
    struct Case {
        const char* button;
        std::vector<uint32_t> toReceiver;
    } const cases[] = {
        {"btnGet", {kGet}},
        {"btnColdRst", {0x1F001002}},
        {"btnFactoryRst", {0x1F001003}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Answer(Read());
        receiver_.Forget();
        Tap(c.button);
        EXPECT_EQ(receiver_.Ids(), c.toReceiver);
        EXPECT_TRUE(screen_->IsBusy());
        EXPECT_EQ(ShownCommandButtons(), 0);
    }
}

TEST_F(HiddenSirfSettingScreenTest, ModeSwitchReadsTheSettingsAgainAfterTheReceiverSettles)
{
    struct Case {
        const char* button;
        uint32_t mode;
    } const cases[] = {{"btnVehicleOn", 0x02001005}, {"btnVehicleOff", 0x02001006}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Answer(Read());
        receiver_.Forget();
        positioning_.Forget();
        Tap(c.button);
        EXPECT_EQ(positioning_.Ids(), std::vector<uint32_t>{c.mode});
        // The read waits for the UI clock, the screen busy meanwhile.
        EXPECT_TRUE(receiver_.Ids().empty());
        EXPECT_TRUE(screen_->IsBusy());
        screen_->OnGetClicked();
        EXPECT_TRUE(receiver_.Ids().empty());
        ASSERT_TRUE(providertest::ProcessUntil([&] { return !receiver_.Ids().empty(); }));
        EXPECT_EQ(receiver_.Ids(), std::vector<uint32_t>{kGet});
        EXPECT_TRUE(screen_->IsBusy());
    }
}

TEST_F(HiddenSirfSettingScreenTest, MaskEntryStoresTheTypedNumberOrZero)
{
    struct Case {
        const char* box;
        const char* typed;
        int32_t cvnSirfSettingsData_t::*field;
        int32_t stored;
    } const cases[] = {
        {"txtValSNR", "abc", &cvnSirfSettingsData_t::m_snrMask, 0},
        {"txtValElev", "15", &cvnSirfSettingsData_t::m_elevationMask, 15},
        {"txtValDOP", "-4", &cvnSirfSettingsData_t::m_dopMask, -4},
    };
    Open();
    Answer(Read());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // The person types into the input screen while it runs, then confirms.
        bool typed = false;
        QTimer::singleShot(0, host_, [&] {
            auto* input = host_->findChild<TextInputScreen*>(QStringLiteral("TextInputScreen"));
            auto* edit = input != nullptr ? input->findChild<QLineEdit*>(QStringLiteral("editField")) : nullptr;
            auto* ok = input != nullptr ? input->findChild<cvnKeyButton*>(QStringLiteral("btnOK")) : nullptr;
            if (input == nullptr)
                return;
            EXPECT_TRUE(screen_->isHidden());
            if (edit != nullptr && ok != nullptr) {
                edit->setText(QString::fromLatin1(c.typed));
                typed = true;
                ok->click();
            } else {
                input->exitExec(0);
            }
        });
        Tap(c.box);
        ASSERT_TRUE(typed);
        EXPECT_TRUE(screen_->isVisible());
        EXPECT_EQ(Text(c.box), QString::fromLatin1(c.typed));
        EXPECT_EQ(data_->Record()->*c.field, c.stored);
    }
    // Nothing reaches the receiver before Apply.
    EXPECT_EQ(receiver_.Ids(), std::vector<uint32_t>{kGet});
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "HiddenSirfSettingScreenTest.moc"
