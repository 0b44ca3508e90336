// The MEDIA settings word through its views, and the registry values the media programs read.
#include "ICommonSettings.h"
#include "MediaFolders.h"
#include "MediaRegistryValues.h"
#include "MediaSettingsImp.h"
#include "SettingsAccessors.h"
#include "cvnHostRegistry.h"
#include "testing/cvnHostTestRoot.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using Getter = int (MediaSettingsImp::*)();
using Setter = void (MediaSettingsImp::*)(int);

struct FieldCase {
    const char* name;
    Getter get;
    Setter set;
    uint32_t mask;
    int count;
    int defaultIndex;
    bool holdsIndex;
};

// The word's layout as the media programs and older versions wrote it.
const FieldCase kFields[] = {
    {"photo size", &MediaSettingsImp::GetPhotoSize, &MediaSettingsImp::SetPhotoSize, 0x7, 4, 2, false},
    {"photo quality", &MediaSettingsImp::GetPhotoQuality, &MediaSettingsImp::SetPhotoQuality, 0x18, 3, 1, false},
    {"photo sort", &MediaSettingsImp::GetPhotoSortBy, &MediaSettingsImp::SetPhotoSortBy, 0x60, 3, 0, false},
    {"photo save-to", &MediaSettingsImp::GetPhotoSaveTo, &MediaSettingsImp::SetPhotoSaveTo, 0x80, 2, 0, true},
    {"video size", &MediaSettingsImp::GetVideoSize, &MediaSettingsImp::SetVideoSize, 0xE00, 3, 2, false},
    {"video display", &MediaSettingsImp::GetVideoDisplay, &MediaSettingsImp::SetVideoDisplay, 0x3000, 3, 0, false},
    {"video sort", &MediaSettingsImp::GetVideoSortBy, &MediaSettingsImp::SetVideoSortBy, 0xC000, 3, 0, false},
    {"video save-to", &MediaSettingsImp::GetVideoSaveTo, &MediaSettingsImp::SetVideoSaveTo, 0x10000, 2, 0, true},
    {"memo time", &MediaSettingsImp::GetMemoTime, &MediaSettingsImp::SetMemoTime, 0xE0000, 3, 2, false},
    {"memo display", &MediaSettingsImp::GetMemoDisplay, &MediaSettingsImp::SetMemoDisplay, 0x300000, 3, 0, false},
    {"memo sort", &MediaSettingsImp::GetMemoSortBy, &MediaSettingsImp::SetMemoSortBy, 0xC00000, 3, 0, false},
    {"memo save-to", &MediaSettingsImp::GetMemoSaveTo, &MediaSettingsImp::SetMemoSaveTo, 0x1000000, 2, 0, true},
};

int Shift(uint32_t mask)
{
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    return shift;
}

class MediaSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's own reference keeps the settings object while views come and go.
        GetSettingsRef();
        settings_ = GetCommonSettings();
        ASSERT_NE(settings_, nullptr);
        settings_->SetMedia(0);
    }
    void TearDown() override
    {
        if (settings_ != nullptr)
            settings_->SetMedia(0);
        ReleaseSettingsRef();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    uint32_t Word() const { return static_cast<uint32_t>(settings_->GetMedia()); }

    ICommonSettings* settings_ = nullptr;
};

TEST_F(MediaSettingsTest, FreshWordShowsTheDefaultChoices)
{
    MediaSettingsImp view;
    EXPECT_EQ(MediaSettingsImp::PhotoSizeNames().value(view.GetPhotoSize()), "1600 x 1200");
    EXPECT_EQ(MediaSettingsImp::PhotoQualityNames().value(view.GetPhotoQuality()), "Fine");
    EXPECT_EQ(MediaSettingsImp::SortByNames().value(view.GetPhotoSortBy()), "Date");
    EXPECT_EQ(MediaSettingsImp::SaveToNames().value(view.GetPhotoSaveTo()), "Device Memory");
    EXPECT_EQ(MediaSettingsImp::VideoSizeNames().value(view.GetVideoSize()), "320 x 240");
    EXPECT_EQ(MediaSettingsImp::DisplayNames().value(view.GetVideoDisplay()), "Time Elapsed");
    EXPECT_EQ(MediaSettingsImp::MemoTimeNames().value(view.GetMemoTime()), "Unlimited");
    EXPECT_EQ(MediaSettingsImp::DisplayNames().value(view.GetMemoDisplay()), "Time Elapsed");
    EXPECT_EQ(view.ChangedBits(), 0);
}

// Every field over its whole list: a choice lands in the field's bits only, as index + 1 (the
// save-to fields as the index), reads back, and -1 clears the field to its default.
TEST_F(MediaSettingsTest, EachFieldKeepsToItsBits)
{
    for (const FieldCase& f : kFields) {
        SCOPED_TRACE(f.name);
        settings_->SetMedia(0);
        MediaSettingsImp view;
        EXPECT_EQ((view.*f.get)(), f.defaultIndex);
        for (int index = 0; index < f.count; ++index) {
            (view.*f.set)(index);
            const uint32_t stored = static_cast<uint32_t>(f.holdsIndex ? index : index + 1);
            EXPECT_EQ(Word(), stored << Shift(f.mask)) << "index " << index;
            EXPECT_EQ((view.*f.get)(), index);
        }
        (view.*f.set)(-1);
        EXPECT_EQ(Word(), 0u);
        EXPECT_EQ((view.*f.get)(), f.defaultIndex);
    }
}

TEST_F(MediaSettingsTest, QualityChangeStaysWithinItsBits)
{
    MediaSettingsImp view;
    for (int quality : {0, 2, 1}) {
        view.SetPhotoQuality(quality);
        EXPECT_EQ(view.ChangedBits() & ~0x18, 0) << "quality " << quality;
    }
    view.SetPhotoQuality(2);
    EXPECT_NE(view.ChangedBits(), 0);
}

// Indexes past a list are refused (sizes once took 0..5 with four and three choices), and a
// stored value past the list, as such an index left behind, reads as the default.
TEST_F(MediaSettingsTest, IndexesPastTheListsAreRefusedAndReadAsTheDefault)
{
    MediaSettingsImp view;
    for (const FieldCase& f : kFields) {
        SCOPED_TRACE(f.name);
        for (int index : {f.count, f.count + 1, 5, 7, -2, 1000}) {
            settings_->SetMedia(0);
            (view.*f.set)(index);
            EXPECT_EQ(Word(), 0u) << "index " << index;
        }
    }
    const struct {
        const char* name;
        uint32_t word;
        Getter get;
        int expected;
    } stored[] = {
        {"photo size 5", 5u << 0, &MediaSettingsImp::GetPhotoSize, 2},
        {"photo size 7", 7u << 0, &MediaSettingsImp::GetPhotoSize, 2},
        {"photo size 4 is the last", 4u << 0, &MediaSettingsImp::GetPhotoSize, 3},
        {"video size 4", 4u << 9, &MediaSettingsImp::GetVideoSize, 2},
        {"video size 6", 6u << 9, &MediaSettingsImp::GetVideoSize, 2},
        {"video size 3 is the last", 3u << 9, &MediaSettingsImp::GetVideoSize, 2},
        {"video size 1", 1u << 9, &MediaSettingsImp::GetVideoSize, 0},
        {"memo time 5", 5u << 17, &MediaSettingsImp::GetMemoTime, 2},
        {"memo time 1", 1u << 17, &MediaSettingsImp::GetMemoTime, 0},
    };
    for (const auto& s : stored) {
        SCOPED_TRACE(s.name);
        settings_->SetMedia(static_cast<int>(s.word));
        EXPECT_EQ((view.*s.get)(), s.expected);
    }
}

// The settings screen keeps a view for its life while the flows make short-lived ones: neither
// the end of a view nor a choice through another undoes the user's choice.
TEST_F(MediaSettingsTest, ViewsLivingTogetherKeepEachOthersChoices)
{
    MediaSettingsImp screen;
    {
        // The flow's copy is read before the user's choice and never again.
        MediaSettingsImp flow;
        EXPECT_EQ(flow.GetPhotoSize(), 2);
        screen.SetPhotoQuality(2);
    }
    EXPECT_EQ(screen.GetPhotoQuality(), 2);
    EXPECT_EQ(Word(), 3u << 3);

    auto flow = std::make_unique<MediaSettingsImp>();
    screen.SetVideoSize(0);
    flow->SetMemoTime(1);
    flow.reset();
    EXPECT_EQ(screen.GetPhotoQuality(), 2);
    EXPECT_EQ(screen.GetVideoSize(), 0);
    EXPECT_EQ(screen.GetMemoTime(), 1);
    EXPECT_EQ(Word(), (3u << 3) | (1u << 9) | (2u << 17));
    EXPECT_EQ(static_cast<uint32_t>(screen.ChangedBits()), Word());
}

// The values are written below a device root of the test's own.
class MediaRegistryValuesTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        GetSettingsRef();
        settings_ = GetCommonSettings();
        ASSERT_NE(settings_, nullptr);
        settings_->SetMedia(0);
        SetMediaFolderSource([](const QString& key) -> std::optional<QString> {
            return key == QLatin1String("HddPath") ? QStringLiteral("HDD\\USR") : QStringLiteral("SDMMC\\USR");
        });
    }
    void TearDown() override
    {
        SetMediaFolderSource({});
        if (settings_ != nullptr)
            settings_->SetMedia(0);
        ReleaseSettingsRef();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DeviceRootTest::TearDown();
    }
    static std::optional<uint32_t> Dword(const char16_t* key, const char16_t* value)
    {
        return cvnHost::RegistryGetDword(cvnHost::RegistryRoot::CurrentUser, key, value);
    }
    static QString Text(const char16_t* key, const char16_t* value)
    {
        const auto text = cvnHost::RegistryGetString(cvnHost::RegistryRoot::CurrentUser, key, value);
        return text ? QString::fromStdU16String(*text) : QStringLiteral("<missing>");
    }

    ICommonSettings* settings_ = nullptr;
};

TEST_F(MediaRegistryValuesTest, CameraValuesFollowTheSettings)
{
    constexpr char16_t still[] = u"Software\\Media\\Camera\\Still";
    constexpr char16_t video[] = u"Software\\Media\\Camera\\Video";
    ASSERT_TRUE(WriteStillCameraValues());
    ASSERT_TRUE(WriteVideoCameraValues());
    EXPECT_EQ(Dword(still, u"WidthxHeight"), 1u);  // "1600 x 1200"
    EXPECT_EQ(Dword(still, u"SavingPath"), 0u);
    EXPECT_EQ(Dword(still, u"Quality"), 1u);
    EXPECT_EQ(Dword(video, u"WidthxHeight"), 0u);  // "320 x 240"
    EXPECT_EQ(Dword(video, u"SavingPath"), 0u);
    EXPECT_EQ(Dword(video, u"Format"), 2u);

    {
        MediaSettingsImp view;
        view.SetPhotoSize(0);
        view.SetPhotoSaveTo(1);
        view.SetPhotoQuality(2);
        view.SetVideoSize(0);
        view.SetVideoSaveTo(1);
    }
    ASSERT_TRUE(WriteStillCameraValues());
    ASSERT_TRUE(WriteVideoCameraValues());
    EXPECT_EQ(Dword(still, u"WidthxHeight"), 3u);  // "640 x 480"
    EXPECT_EQ(Dword(still, u"SavingPath"), 1u);
    EXPECT_EQ(Dword(still, u"Quality"), 2u);
    EXPECT_EQ(Dword(video, u"WidthxHeight"), 2u);  // "128 x 96"
    EXPECT_EQ(Dword(video, u"SavingPath"), 1u);

    const struct {
        const char* text;
        int still;
        int video;
    } codes[] = {{"2048 x 1536", 0, -1}, {"1024 x 768", 2, -1}, {"176 x 144", -1, 1},
                 {"x 480", -1, -1},      {"", -1, -1},          {"1600x1200", -1, -1}};
    for (const auto& c : codes) {
        EXPECT_EQ(StillSizeCode(QLatin1String(c.text)), c.still) << c.text;
        EXPECT_EQ(VideoSizeCode(QLatin1String(c.text)), c.video) << c.text;
    }
}

TEST_F(MediaRegistryValuesTest, FoldersAndPictureValues)
{
    constexpr char16_t camera[] = u"Software\\Media\\Camera";
    constexpr char16_t picture[] = u"Software\\Media\\Picture";
    ASSERT_TRUE(WriteCameraFolders());
    EXPECT_EQ(Text(camera, u"ImgDevice"), "\\HDD\\USR\\Media\\Images");
    EXPECT_EQ(Text(camera, u"ImgSD"), "\\SDMMC\\USR\\Media\\Images");
    EXPECT_EQ(Text(camera, u"VideoDevice"), "\\HDD\\USR\\Media\\Video");
    EXPECT_EQ(Text(camera, u"VideoSD"), "\\SDMMC\\USR\\Media\\Video");

    ASSERT_TRUE(WritePictureValues(QStringLiteral("\\HDD/APP/Bkgd/Default.png"), true));
    EXPECT_EQ(Text(picture, u"BkgdPath"), "\\HDD\\APP\\Bkgd\\Default.png");
    EXPECT_EQ(Dword(picture, u"DayNight"), 1u);
    EXPECT_EQ(Dword(picture, u"SurpportType"), 0x180Au);
    ASSERT_TRUE(WritePictureValues(QString(300, QLatin1Char('a')), false));
    EXPECT_EQ(Text(picture, u"BkgdPath").size(), 260);
    EXPECT_EQ(Dword(picture, u"DayNight"), 0u);
}

}  // namespace
