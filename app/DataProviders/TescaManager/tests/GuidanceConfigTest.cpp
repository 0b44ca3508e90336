// Guidance codes from the locale, the explication texts, and the guidance requests on a bus
// with and without a guidance-sound component.
#include "GuidanceConfig.h"

#include "SettingsStoreFixture.h"
#include "TescaManager.h"
#include "bvErrorLog.h"
#include "cvnLogCapture.h"
#include "cvnCManager.h"
#include "cvnCSerialBuffer.h"
#include "cvnRecordingComponent.h"

#include <QTranslator>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(GuidanceCodes, LanguageAndRegionFollowTheLocale)
{
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        int code;
        int region;
    };
    const Case cases[] = {
        {QLocale::English, QLocale::UnitedStates, 0, 0},
        {QLocale::English, QLocale::UnitedKingdom, 1, 2},
        {QLocale::NorwegianBokmal, QLocale::Norway, 8, 0},
        {QLocale::German, QLocale::Germany, 3, 2},
        {QLocale::German, QLocale::Switzerland, 3, 0},
        {QLocale::Polish, QLocale::Poland, 1, 2},
        {QLocale::Bosnian, QLocale::BosniaAndHerzegovina, 1, 2},
        {QLocale::Japanese, QLocale::Japan, 12, 0},
        {QLocale::Portuguese, QLocale::Brazil, 11, 0},
        {QLocale::Hungarian, QLocale::Hungary, 0, 0},
    };
    for (const Case& c : cases) {
        const QLocale locale(c.language, c.territory);
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_EQ(GuidanceLanguageOf(locale), c.code);
        EXPECT_EQ(WorldRegionOf(locale), c.region);
    }
}

std::u16string Explication(int kind, size_t capacity)
{
    std::u16string buffer(capacity + 4, u'#');
    EXPECT_EQ(ExplicationText(kind, buffer.data(), capacity), 0);
    return std::u16string(buffer.c_str());
}

TEST(GuidanceExplications, TextsAreTranslatedAndCutAtTheCapacity)
{
    EXPECT_EQ(Explication(3, 64), u"Exit");
    EXPECT_EQ(Explication(4, 64), u"Exit");
    EXPECT_EQ(Explication(17, 64), u"Leave major road");
    EXPECT_EQ(Explication(18, 64), u"");
    EXPECT_EQ(Explication(-1, 64), u"");
    // "Leave major road" into room for five characters and the terminator.
    std::u16string buffer(16, u'#');
    EXPECT_EQ(ExplicationText(17, buffer.data(), 6), 0);
    EXPECT_EQ(buffer.substr(0, 7), std::u16string(u"Leave\0#", 7));
    EXPECT_EQ(ExplicationText(0, nullptr, 10), -1);
    EXPECT_EQ(ExplicationText(0, buffer.data(), 0), -1);
}

// A translation longer than the capacity is cut too, not written past the buffer.
class LongTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) == "EXPLICATIONS" && QByteArray(source) == "Exit")
            return QString(300, QChar(u'\u00E9'));
        return {};
    }
};

TEST(GuidanceExplications, ALongTranslationIsCutAtTheCapacity)
{
    LongTranslator translator;
    QCoreApplication::installTranslator(&translator);
    std::u16string buffer(40, u'#');
    EXPECT_EQ(ExplicationText(3, buffer.data(), 32), 0);
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(buffer.substr(0, 31), std::u16string(31, u'\u00E9'));
    EXPECT_EQ(buffer[31], u'\0');
    EXPECT_EQ(buffer[32], u'#');
}

class GuidanceRequests : public settingstest::SettingsStoreTest {};

// The item's record is the optional-parts record: the first group's pointer is set and points
// at the record's own storage, also in a copy and after the byte form.
TEST(GuidanceConfigRecord, OnlyTheFirstGroupIsPresentInCopiesAndTheByteForm)
{
    cvnGuidanceConfig_t record;
    GuidanceParameters group;
    group.explication = &ExplicationText;
    group.worldRegion = 2;
    record.SetFirstGroup(group);

    const auto expectFirstOnly = [](const cvnGuidanceConfig_t& r, ExplicationCallback callback) {
        ASSERT_NE(r.parts.first, nullptr);
        EXPECT_EQ(r.parts.second, nullptr);
        EXPECT_EQ(r.parts.third, nullptr);
        EXPECT_EQ(r.parts.fourth, nullptr);
        EXPECT_GE(reinterpret_cast<const char*>(r.parts.first), reinterpret_cast<const char*>(&r));
        EXPECT_LT(reinterpret_cast<const char*>(r.parts.first), reinterpret_cast<const char*>(&r + 1));
        GuidanceParameters g;
        ASSERT_TRUE(r.FirstGroup(&g));
        EXPECT_EQ(g.explication, callback);
        EXPECT_EQ((std::vector<int>{g.first, g.second, g.worldRegion, g.third, g.fourth, g.fifth, g.sixth}),
                  (std::vector<int>{3, 2000, 2, 300, 1000, 50, 1000}));
    };
    expectFirstOnly(record, &ExplicationText);
    const cvnGuidanceConfig_t copy(record);
    expectFirstOnly(copy, &ExplicationText);

    cvnCSerialBuffer buffer;
    ASSERT_EQ(record.Serialize(buffer), 0);
    // Four presence flags, then the first group's seven numbers little-endian.
    const std::vector<uint8_t> bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 0, 0, 0, 3, 0, 0, 0, 0xD0, 0x07, 0, 0, 2, 0, 0, 0,
                                           0x2C, 0x01, 0xE8, 0x03, 50, 0, 0xE8, 0x03}));
    cvnCSerialBuffer in;
    in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
    cvnGuidanceConfig_t read;
    ASSERT_EQ(read.DeSerialize(in), 0);
    expectFirstOnly(read, nullptr);  // the callback has no byte form

    cvnGuidanceConfig_t empty;
    EXPECT_FALSE(empty.FirstGroup(nullptr));
}

TEST_F(GuidanceRequests, WithoutASoundComponentTheCodesAreStoredAndTheSoundFails)
{
    StartStore();
    std::filesystem::create_directories(Host("Log"));
    bvErrorLog_ResetForTest();
    ASSERT_EQ(bvErrorLog_Init("\\Log\\", 0), 0);
    cvnLogCapture log;
    TescaManager manager;
    manager.SetGuidanceLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_FALSE(manager.ConfigureGuidanceSound(QStringLiteral("\\HDD\\APP\\Sounds\\")));
    const std::vector<std::string> reports = log.TakeReports();
    EXPECT_NE(std::find(reports.begin(), reports.end(), "TescaManager: Error configuring sound for Guidance."),
              reports.end());
    bvErrorLog_ResetForTest();
    EXPECT_EQ(store->GetValue(TescaManager::kLanguageSetting).GetInt(), 1);
    EXPECT_EQ(store->GetValue(TescaManager::kWorldRegionSetting).GetInt(), 2);
    // The component manager's accessors read what the configuration kept.
    EXPECT_EQ(cvnZephraManager::GetWorldRegionCode(), 2);
    uint8_t soundId = 0;
    EXPECT_EQ(cvnZephraManager::GetGuidanceSoundId(soundId), -1);
    EXPECT_EQ(manager.Configure(), 0);  // the guidance configuration is dropped
}

TEST_F(GuidanceRequests, ASoundComponentThatAnswersConfiguresTheSounds)
{
    StartStore();
    auto* sound = new RecordingComponent;
    sound->answerSound = 9;
    auto* guidance = new RecordingComponent;
    int region = -1;
    bool haveCallback = false;
    guidance->onData = [&](cvnData* item) {
        if (auto* config = dynamic_cast<cvnCDataItem<cvnGuidanceConfig_t>*>(item)) {
            const cvnOptionalPartsRecord_t& parts = config->Record().parts;
            GuidanceParameters group;
            if (config->Record().FirstGroup(&group))
                region = group.worldRegion;
            haveCallback = group.explication == &ExplicationText && parts.second == nullptr &&
                           parts.third == nullptr && parts.fourth == nullptr;
        }
    };
    ASSERT_EQ(cvnCManager::RegisterComponent(0x06000000, sound), 0);
    ASSERT_EQ(cvnCManager::RegisterComponent(0x05000000, guidance), 0);
    TescaManager manager;
    manager.SetGuidanceLocale(QLocale(QLocale::French, QLocale::France));
    EXPECT_TRUE(manager.ConfigureGuidanceSound(QStringLiteral("Sounds")));
    EXPECT_EQ(sound->Ids(), (std::vector<uint32_t>{TescaManager::kSoundResetItem, TescaManager::kSoundConfigItem}));
    EXPECT_EQ(sound->folders.back(), "Sounds");
    uint8_t soundId = 0;
    EXPECT_EQ(cvnZephraManager::GetGuidanceSoundId(soundId), 0);
    EXPECT_EQ(soundId, 9);
    EXPECT_EQ(cvnZephraManager::GetWorldRegionCode(), 2);
    EXPECT_EQ(store->GetValue(TescaManager::kLanguageSetting).GetInt(), 2);
    manager.Configure();
    EXPECT_EQ(region, 2);
    EXPECT_TRUE(haveCallback);
}

}  // namespace
