// The resource manager: day or night by hand or by the sun with the backlight, map skins with
// their colour tables and fonts, skin pictures, click sounds, the compass background, and the
// consequences of a language switch (shell, voice, search table, documents).
#include "ProductConfig.h"
#include "ResourceManager.h"
#include "ShellManager.h"
#include "UIResourceManager.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnDataIDs.h"
#include "cvnHostDevice.h"
#include "cvnShellMsgs.h"
#include "cvnSoundIdCommand.h"

#include "cvnResourceFixture.h"

#include <QApplication>
#include <QFont>
#include <QMap>
#include <QPixmapCache>
#include <QResource>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

using namespace cvnResourceTesting;

struct FakeFontEngine : IFontEngine {
    std::string file;
    std::vector<int> numbers;
    std::vector<int> sizes;
    void SetFontFile(const std::string& path, const int* fonts, int count) override
    {
        file = path;
        numbers.assign(fonts, fonts + count);
    }
    void SetPixelSizes(const int*, const int* pixels, int count) override { sizes.assign(pixels, pixels + count); }
};

struct FakeSkinCache : ISkinCache {
    std::vector<std::u16string> fills;
    std::vector<IFontEngine*> fonts;
    std::map<int, SkinImageRecord> images;  // by identifier
    mutable int finds = 0;
    void Clear() override { fills.clear(); }
    bool Fill(ISkinDocument&, IFontEngine* engine) override
    {
        fills.push_back(u"<document>");
        fonts.push_back(engine);
        return true;
    }
    bool Fill(const std::u16string& path, IFontEngine* engine) override
    {
        fills.push_back(path);
        fonts.push_back(engine);
        return true;
    }
    const SkinImageRecord* FindImage(int, int identifier, int, int) const override
    {
        ++finds;
        const auto found = images.find(identifier);
        return found == images.end() ? nullptr : &found->second;
    }
};

struct FakeRamp : IColourRamp {
    int kind;
    std::vector<ColourRampEntry> entries;
    int Kind() const override { return kind; }
    const std::vector<ColourRampEntry>& Entries() const override { return entries; }
};

struct FakeRenderer : IMapRenderer {
    std::vector<FakeSkinCache*> caches;
    std::vector<FakeFontEngine*> engines;
    std::unique_ptr<ISkinCache> CreateSkinCache() override
    {
        auto cache = std::make_unique<FakeSkinCache>();
        caches.push_back(cache.get());
        return cache;
    }
    struct Document : ISkinDocument {
        bool Load(const std::u16string&) override { return true; }
    };
    std::unique_ptr<ISkinDocument> CreateSkinDocument() override { return std::make_unique<Document>(); }
    std::unique_ptr<IFontEngine> CreateFontEngine(const std::string& file, const int* numbers, const int* sizes,
                                                  int count) override
    {
        auto engine = std::make_unique<FakeFontEngine>();
        engine->SetFontFile(file, numbers, count);
        engine->SetPixelSizes(numbers, sizes, count);
        engines.push_back(engine.get());
        return engine;
    }
    std::unique_ptr<IColourRamp> CreateColourRamp(int kind, std::vector<ColourRampEntry> entries) override
    {
        auto ramp = std::make_unique<FakeRamp>();
        ramp->kind = kind;
        ramp->entries = std::move(entries);
        return ramp;
    }
};

// Empties the component table at the end of a test that put a component into it.
class TableReset : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

// Takes the sound items sent to it.
class SoundRecorder : public cvnBCComponent {
public:
    void ProcessData(cvnData* item) override
    {
        auto* command = dynamic_cast<cvnCDataItem<cvnSoundIdCommand>*>(item);
        if (command == nullptr || command->Lock() != 0)
            return;
        const cvnSoundIdCommand& record = command->Record();
        if (record.m_sounds.GetCount() > 0)
            sounds.push_back({record.m_sounds.GetEntries()[0].m_soundId, record.m_sounds.GetEntries()[0].m_value});
        values.push_back(record.m_value);
        parameters.push_back(record.m_sounds.GetParameter());
        command->Unlock();
    }
    std::vector<std::pair<int, int>> sounds;  // (code, click sound)
    std::vector<int> values;
    std::vector<int> parameters;
};

struct ShellMessage {
    uint32_t code;
    QByteArray payload;
};

class Resources : public ResourceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::ResetForTest(1);
        ResourceManager::ResetNightModeReceived();
        InstallMapRenderer(&m_renderer);
        ShellManager::singleton_t::Instance()->SetSender([this](uint32_t code, const void* payload, uint32_t length) {
            m_shell.push_back({code, QByteArray(static_cast<const char*>(payload), static_cast<qsizetype>(length))});
            return true;
        });
        WriteHost("Skins/Alpine.msd", "skin");
        WriteHost("Skins/TescaNight.msd", "skin");
        WriteHost("Skins/Alpine.clr", "Alpine 1 2\n0 10 20 30\n");
        m_ini = {{"DefaultSkinPath", QStringLiteral("\\Skins\\")}, {"DefaultDaySkin", QStringLiteral("Alpine")}};
        Picture("App/Backgrounds/240x320/Default.png", QColor(10, 10, 10));
        CreateInterfaceResources(true);
        m_screen.Report(240, 320);
    }

    void TearDown() override
    {
        m_manager.reset();
        UIResourceManager::Destroy();
        ShellManager::singleton_t::Instance()->SetSender(nullptr);
        InstallMapRenderer(nullptr);
        QPixmapCache::clear();
        ProductConfig::ResetForTest();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        DeviceRootTest::TearDown();
    }

    ResourceManager& Manager()
    {
        if (m_manager == nullptr) {
            ResourceServices services;
            services.iniString = [this](const char*, const char* key) { return m_ini.value(key); };
            services.getBrightness = [this] { return m_brightness; };
            services.setBrightness = [this](int value) {
                m_brightness = value;
                m_brightnessSets.push_back(value);
            };
            services.getMute = [this] { return m_muted; };
            services.getVolume = [this] { return m_volume; };
            services.requestReindex = [this] { ++m_reindexes; };
            services.languageSetting = [this] { return m_language; };
            services.loadSortTable = [this](const uint16_t* values) { m_sortTable.assign(values, values + 65536); };
            services.resetSortTable = [this] { m_sortTable = {0}; };
            m_manager = std::make_unique<ResourceManager>(std::move(services));
        }
        return *m_manager;
    }

    void Deliver(uint32_t id, const cvnCSettingValue& value)
    {
        auto* item = dynamic_cast<cvnCDataItem<cvnCSettingValue>*>(Manager().FindData(id, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->Record() = value;
        item->Unlock();
        Manager().OnDataArrived(static_cast<int>(id), 0);
    }
    void Deliver(uint32_t id, int value) { Deliver(id, cvnCSettingValue(static_cast<int32_t>(value))); }
    void Deliver(uint32_t id, const char16_t* text) { Deliver(id, cvnCSettingValue(text)); }

    FakeRenderer m_renderer;
    std::unique_ptr<ResourceManager> m_manager;
    QMap<QByteArray, QString> m_ini;
    int m_brightness = 40;
    std::vector<int> m_brightnessSets;
    bool m_muted = false;
    int m_volume = 3;
    int m_reindexes = 0;
    QString m_language;
    std::vector<uint16_t> m_sortTable;
    std::vector<ShellMessage> m_shell;
};

TEST_F(Resources, DayOrNightByHandOrByTheSunWithTheBacklight)
{
    QSignalSpy switched(&Manager(), &ResourceManager::SwitchDayNightMode);
    // The sun's verdict waits for the user's mode.
    Deliver(ResourceManager::kAutomaticDay, 0);
    EXPECT_EQ(switched.count(), 0);
    Deliver(ResourceManager::kNightMode, 2);
    ASSERT_EQ(switched.count(), 1);
    EXPECT_FALSE(switched.at(0).at(0).toBool());
    EXPECT_FALSE(UIResourceManager::Instance()->IsDay());
    EXPECT_TRUE(m_brightnessSets.empty()) << "the first mode keeps the backlight";

    const struct {
        uint32_t id;
        int value;
        int brightness;
        int switches;
        bool day;
        std::vector<int> sets;
    } steps[] = {
        {ResourceManager::kAutomaticDay, 1, 40, 2, true, {50}},
        {ResourceManager::kAutomaticDay, 1, 40, 2, true, {}},  // the same mode again: nothing
        {ResourceManager::kNightMode, 1, 40, 3, false, {30}},
        {ResourceManager::kNightMode, 0, 60, 4, true, {}},
        {ResourceManager::kNightMode, 1, 25, 5, false, {}},
    };
    for (const auto& step : steps) {
        m_brightness = step.brightness;
        m_brightnessSets.clear();
        Deliver(step.id, step.value);
        EXPECT_EQ(switched.count(), step.switches) << step.value;
        EXPECT_EQ(Manager().IsDay(), step.day);
        EXPECT_EQ(UIResourceManager::Instance()->IsDay(), step.day);
        EXPECT_EQ(m_brightnessSets, step.sets);
    }
}

TEST_F(Resources, MapSkinPerModeWithFontsAndColourTable)
{
    QSignalSpy cleaned(&Manager(), &ResourceManager::MapSkinCleaned);
    QSignalSpy loaded(&Manager(), &ResourceManager::MapSkinLoaded);
    Deliver(ResourceManager::kNightMode, 0);
    EXPECT_EQ(Manager().MapSkinFile(), QStringLiteral("\\Skins\\Alpine.msd"));
    EXPECT_EQ(Manager().MapSkinMode(), 3);
    ASSERT_EQ(m_renderer.caches.size(), 1u);
    ASSERT_EQ(m_renderer.engines.size(), 1u);
    EXPECT_EQ(m_renderer.caches[0]->fills, std::vector<std::u16string>{u"\\Skins\\Alpine.msd"});
    EXPECT_EQ(m_renderer.caches[0]->fonts[0], m_renderer.engines[0]);
    EXPECT_EQ(m_renderer.engines[0]->numbers, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m_renderer.engines[0]->sizes, (std::vector<int>{14, 12, 12}));
    EXPECT_TRUE(QString::fromStdString(m_renderer.engines[0]->file).endsWith(QLatin1String("BT_Bold.ttf")));
    ASSERT_NE(Manager().GetColourTable(), nullptr);
    EXPECT_EQ(Manager().GetColourTable()->at(0)->Kind(), 4);

    // No night skin named: TescaNight of the skin folder; it has no colour file.
    Deliver(ResourceManager::kNightMode, 1);
    EXPECT_EQ(Manager().MapSkinFile(), QStringLiteral("\\Skins\\TescaNight.msd"));
    EXPECT_EQ(Manager().MapSkinMode(), 2);
    EXPECT_EQ(Manager().GetColourTable(), nullptr);
    EXPECT_EQ(cleaned.count(), 2);
    EXPECT_EQ(loaded.count(), 2);

    // A skin that is missing keeps the one loaded, and still announces the load.
    m_ini["DefaultSkinPath"] = QStringLiteral("\\Nowhere\\");
    EXPECT_FALSE(Manager().LoadMapSkinForMode(true));
    EXPECT_EQ(Manager().MapSkinFile(), QStringLiteral("\\Skins\\TescaNight.msd"));
    EXPECT_EQ(m_renderer.caches[0]->fills, std::vector<std::u16string>{u"\\Skins\\TescaNight.msd"});
    EXPECT_EQ(cleaned.count(), 2);
    EXPECT_EQ(loaded.count(), 3);
}

TEST_F(Resources, MapSkinsOfTheSelectedMapsTakeOverAtTheReload)
{
    WriteHost("Maps/Skins/Topo Day.msd", "skin");
    WriteHost("Maps/Skins/Topo Day.clr", "Topo 1 2\n0 10 20 30\n");
    WriteHost("Maps/Skins/TopoNight.msd", "skin");
    Deliver(ResourceManager::kNightMode, 0);
    ASSERT_EQ(Manager().MapSkinFile(), QStringLiteral("\\Skins\\Alpine.msd"));

    // Handed over, they wait for the reload; the day skin brings its colour table.
    Manager().SetMapSkinPaths(QStringLiteral("\\Maps\\Skins\\Topo Day.msd"), QStringLiteral("\\Maps\\Skins\\TopoNight.msd"));
    EXPECT_EQ(Manager().MapSkinFile(), QStringLiteral("\\Skins\\Alpine.msd"));
    EXPECT_TRUE(Manager().ReloadMapSkins());
    EXPECT_EQ(Manager().MapSkinFile(), QStringLiteral("\\Maps\\Skins\\Topo Day.msd"));
    ASSERT_NE(Manager().GetColourTable(), nullptr);
    EXPECT_FALSE(Manager().ReloadMapSkins()) << "the same file is not loaded again";
    Deliver(ResourceManager::kNightMode, 1);
    EXPECT_EQ(Manager().MapSkinFile(), QStringLiteral("\\Maps\\Skins\\TopoNight.msd"));

    // None handed over: the ini's skins again.
    Manager().SetMapSkinPaths(QString(), QString());
    Manager().ReloadMapSkins();
    EXPECT_EQ(Manager().MapSkinFile(), QStringLiteral("\\Skins\\TescaNight.msd"));
}

TEST_F(Resources, ColourFilesAreReadInBoundedWords)
{
    const struct {
        const char* text;
        bool table;
        std::vector<float> values;
    } cases[] = {
        {"Ramp 1 2\n0 10 20 30\n100.5 40 50 60\n", true, {0.0f, 100.5f}},
        {"Ramp 1 2 0 10 20 30 7 1 2", true, {0.0f}},  // the incomplete last entry is left out
        {"Ramp 1 2\n0 10 20 1000\n", true, {}},       // a component of four digits ends the entries
        {"Ramp 1 2\n", true, {}},
        {"", true, {}},
    };
    for (const auto& c : cases) {
        WriteHost("Skins/Alpine.clr", c.text);
        EXPECT_TRUE(Manager().LoadMapSkinForMode(true) || !c.table) << c.text;
        ASSERT_NE(Manager().GetColourTable(), nullptr) << c.text;
        std::vector<float> values;
        for (const ColourRampEntry& entry : Manager().GetColourTable()->at(0)->Entries())
            values.push_back(entry.value);
        EXPECT_EQ(values, c.values) << c.text;
    }
    WriteHost("Skins/Alpine.clr", "Ramp 1 2\n-3.25 255 128 7\n");
    Manager().LoadMapSkinForMode(true);
    ASSERT_NE(Manager().GetColourTable(), nullptr);
    const std::vector<ColourRampEntry>& first = Manager().GetColourTable()->at(0)->Entries();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].value, -3.25f);
    EXPECT_EQ(first[0].red, 255);
    EXPECT_EQ(first[0].green, 128);
    EXPECT_EQ(first[0].blue, 7);

    // A first word over 255 bytes leaves the entries unread: a table without entries.
    WriteHost("Skins/Alpine.clr", std::string(256, 'R') + " 1 2\n0 10 20 30\n");
    EXPECT_TRUE(Manager().LoadMapSkinForMode(true));
    ASSERT_NE(Manager().GetColourTable(), nullptr);
    EXPECT_TRUE(Manager().GetColourTable()->at(0)->Entries().empty());
    WriteHost("Skins/Alpine.clr", std::string(255, 'R') + " 1 2\n0 10 20 30\n");
    EXPECT_TRUE(Manager().LoadMapSkinForMode(true));
    ASSERT_NE(Manager().GetColourTable(), nullptr);
    EXPECT_EQ(Manager().GetColourTable()->at(0)->Entries().size(), 1u);
}

TEST_F(Resources, SkinPicturesAreConvertedOnceThroughThePixmapCache)
{
    const uint16_t keyed[] = {0xF800, 0xFFFF, 0x07E0, 0x001F};
    const uint32_t alpha[] = {0x80F800, 0xFF00FFFF};
    const struct {
        uint8_t flags;
        uint8_t bits;
        uint16_t width;
        const void* pixels;
        bool null;
    } cases[] = {
        {0x10, 16, 4, keyed, false}, {0x80, 32, 2, alpha, false}, {0x00, 32, 2, alpha, true},
        {0x10, 8, 4, keyed, true},   {0x10, 16, 0, keyed, true},  {0x10, 16, 4, nullptr, true},
    };
    for (const auto& c : cases) {
        SkinImageRecord record;
        record.flags = c.flags;
        record.bitsPerPixel = c.bits;
        record.width = c.width;
        record.height = 1;
        record.colourKey = 0xF800;
        record.pixels = c.pixels;
        EXPECT_EQ(SkinImageToPixmap(record).isNull(), c.null) << int(c.flags) << " " << int(c.bits);
    }

    FakeSkinCache cache;
    SkinImageRecord& record = cache.images[7];
    record.flags = SkinImageRecord::kKeyIsTransparent;
    record.bitsPerPixel = 16;
    record.width = 4;
    record.height = 1;
    record.colourKey = 0xF800;
    record.pixels = keyed;
    const QImage image = CachedSkinImage(&cache, 1, 7, 4, 1).toImage();
    EXPECT_EQ(cache.finds, 1);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the key colour, pure red, is clear";
    EXPECT_EQ(image.pixel(1, 0), qRgba(248, 252, 248, 255));
    EXPECT_EQ(image.pixel(2, 0), qRgba(0, 252, 0, 255));
    EXPECT_EQ(image.pixel(3, 0), qRgba(0, 0, 248, 255));
    EXPECT_FALSE(CachedSkinImage(&cache, 1, 7, 4, 1).isNull());
    EXPECT_EQ(cache.finds, 1) << "the second request comes from the pixmap cache";
    EXPECT_TRUE(CachedSkinImage(&cache, 1, 8, 4, 1).isNull());
    EXPECT_TRUE(CachedSkinImage(nullptr, 1, 7, 4, 1).isNull());

    // Larger than the stack buffer.
    std::vector<uint32_t> large(64 * 64, 0xFF00F800);
    SkinImageRecord big;
    big.flags = SkinImageRecord::kAlphaInTopByte;
    big.bitsPerPixel = 32;
    big.width = 64;
    big.height = 64;
    big.pixels = large.data();
    EXPECT_EQ(SkinImageToPixmap(big).toImage().pixel(63, 63), qRgba(248, 0, 0, 255));
}

TEST_F(Resources, UserDataAndStoreSkinsLoadOnce)
{
    WriteHost("HDD/APP/Skins/usr_attributes.msd", "skin");
    QSignalSpy cleaned(&Manager(), &ResourceManager::UserDataSkinCleaned);
    QSignalSpy loaded(&Manager(), &ResourceManager::UserDataSkinLoaded);
    EXPECT_TRUE(Manager().Configure());
    EXPECT_FALSE(Manager().LoadUserDataSkin());
    EXPECT_EQ(cleaned.count(), 1);
    EXPECT_EQ(loaded.count(), 1);
    ASSERT_NE(Manager().UserDataSkin(), nullptr);
    EXPECT_EQ(m_renderer.caches[0]->fonts, std::vector<IFontEngine*>{nullptr}) << "no map skin yet: no fonts";

    EXPECT_FALSE(Manager().LoadStoreSkin());
    EXPECT_EQ(Manager().StoreSkin(), nullptr);
    WriteHost("HDD/USR/UGDS.msd", "skin");
    EXPECT_TRUE(Manager().LoadStoreSkin());
    EXPECT_NE(Manager().StoreSkin(), nullptr);
    EXPECT_EQ(loaded.count(), 1);
}

TEST_F(Resources, ClicksOfTheSelectedModelBeepThroughTheShellForKeysOnly)
{
    const struct {
        bool widget;
        bool muted;
        int volume;
        bool beep;
    } cases[] = {
        {true, false, 3, false}, {false, false, 3, true}, {false, true, 3, false}, {false, false, 0, false},
    };
    Deliver(ResourceManager::kButtonSounds, 1);
    for (const auto& c : cases) {
        m_shell.clear();
        m_muted = c.muted;
        m_volume = c.volume;
        Manager().PlayClickSound(0x4001, c.widget);
        ASSERT_EQ(m_shell.size(), c.beep ? 1u : 0u) << c.widget << c.muted << c.volume;
        if (c.beep) {
            EXPECT_EQ(m_shell[0].code, CVN_SHELL_MSG_BEEP);
            int32_t volume = 0;
            ASSERT_EQ(m_shell[0].payload.size(), 4);
            std::memcpy(&volume, m_shell[0].payload.constData(), 4);
            EXPECT_EQ(volume, 3);
        }
    }
}

TEST_F(Resources, ModelKindZeroSendsTheClickOrPlaysTheWave)
{
    ProductConfig::ResetForTest(0);
    TableReset table;
    auto* recorder = new SoundRecorder;
    ASSERT_EQ(cvnCManager::RegisterComponent(0x06000000, recorder), 0);

    // Without a click sound number widgets play the wave file; keys stay silent.
    WriteHost("HDD/APP/Media/click.wav", "RIFF");
    cvnHost::ClearDeviceRequests();
    Manager().onPlayWidgetSound(QStringLiteral("btnOk"));
    EXPECT_TRUE(cvnHost::DeviceRequests().empty()) << "button sounds are off";
    Deliver(ResourceManager::kButtonSounds, 1);
    Manager().onPlayWidgetSound(QStringLiteral("btnOk"));
    Manager().PlayClickSound(0x4001, false);
    const std::vector<cvnHost::DeviceRequest> played = cvnHost::DeviceRequests();
    cvnHost::ClearDeviceRequests();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].kind, cvnHost::DeviceRequest::Kind::Sound);
    EXPECT_TRUE(QString::fromStdString(played[0].soundFile).endsWith(QLatin1String("/APP/Media/click.wav")));
    EXPECT_TRUE(recorder->sounds.empty());
    EXPECT_TRUE(m_shell.empty());

    // With one, the codes go to the sound component: the close buttons' own, the others'.
    ResourceServices services;
    services.managerConfigured = [] { return true; };
    services.guidanceSoundId = [] { return 9; };
    m_manager = std::make_unique<ResourceManager>(std::move(services));
    Deliver(ResourceManager::kButtonSounds, 1);
    Manager().OnLangDataRetranslated();
    EXPECT_EQ(Manager().ClickSoundNumber(), 9);
    for (const char* name : {"btnClose", "btnBack", "btnOk"})
        Manager().onPlayWidgetSound(QLatin1String(name));
    Manager().PlayClickSound(0x1234, false);
    EXPECT_EQ(recorder->sounds, (std::vector<std::pair<int, int>>{{16387, 9}, {16387, 9}, {16385, 9}, {0x1234, 9}}));
    EXPECT_EQ(recorder->values, (std::vector<int>{-1, -1, -1, -1}));
    // A click's list carries the parameter 0, not the list's own default.
    EXPECT_EQ(recorder->parameters, (std::vector<int>{0, 0, 0, 0}));
    m_manager.reset();
    table.Shutdown();
}

TEST_F(Resources, CompassBackgroundLoadsOnceAndKnowsTheStrip)
{
    Picture("App/Compass/bkgd_compass_strip_2.png", QColor(1, 2, 3));
    Picture("App/Compass/Round.png", QColor(4, 5, 6));
    QSignalSpy loaded(&Manager(), &ResourceManager::CompassBkgndLoaded);
    Deliver(ResourceManager::kCompassBackground, u"\\App\\Compass\\bkgd_compass_strip_2.png");
    EXPECT_TRUE(Manager().IsStripCompass());
    EXPECT_EQ(Manager().CompassPicture()->toImage().pixel(0, 0), qRgb(1, 2, 3));
    const qint64 key = Manager().CompassPicture()->cacheKey();
    Deliver(ResourceManager::kCompassBackground, u"\\App\\Compass\\bkgd_compass_strip_2.png");
    EXPECT_EQ(Manager().CompassPicture()->cacheKey(), key) << "the same picture is not loaded again";
    EXPECT_EQ(loaded.count(), 2);

    Deliver(ResourceManager::kCompassBackground, u"\\App\\Compass\\Round.png");
    EXPECT_FALSE(Manager().IsStripCompass());
    EXPECT_EQ(Manager().LoadedCompassBackground(), QStringLiteral("\\App\\Compass\\Round.png"));

    // A picture that does not load falls back on the default one.
    Deliver(ResourceManager::kCompassBackground, u"\\App\\Compass\\Missing.png");
    EXPECT_EQ(Manager().LoadedCompassBackground(), Manager().DefaultCompassBackground());
    EXPECT_FALSE(Manager().IsStripCompass());
}

class LanguageData : public Resources {
protected:
    void SetUp() override
    {
        Resources::SetUp();
        Fixture("Alpha.qm", "App/Lang/a.qm");
        Fixture("Beta.qm", "App/Lang/b.qm");
        std::string table(131072, '\0');
        for (int i = 0; i < 65536; ++i) {
            const uint16_t value = static_cast<uint16_t>(65535 - i);
            std::memcpy(&table[static_cast<size_t>(i) * 2], &value, 2);
        }
        WriteHost("App/Lang/a.mst", table);
        WriteHost("App/Lang/b.qm.mst", table);  // not b's: its name would be b.mst
    }
};

TEST_F(LanguageData, ASwitchTellsTheShellSetsTheFontAndSwapsTheSearchTable)
{
    bool configured = false;
    QString soundFile;
    ResourceServices services;
    services.managerConfigured = [&] { return configured; };
    services.configureGuidanceSound = [&](const QString& file) {
        soundFile = file;
        return true;
    };
    services.guidanceSoundId = [] { return 12; };
    services.requestReindex = [this] { ++m_reindexes; };
    services.languageSetting = [this] { return m_language; };
    services.loadSortTable = [this](const uint16_t* values) { m_sortTable.assign(values, values + 65536); };
    services.resetSortTable = [this] { m_sortTable = {0}; };
    services.iniString = [this](const char*, const char* key) { return m_ini.value(key); };
    m_manager = std::make_unique<ResourceManager>(std::move(services));
    const int cacheLimit = QPixmapCache::cacheLimit();
    Manager().ConnectLanguageData();
    EXPECT_EQ(QPixmapCache::cacheLimit(), 512) << "model kind 1's pixmap cache";
    QPixmapCache::setCacheLimit(cacheLimit);

    // The first language of the run has no table of its own: nothing to reset or re-index.
    m_language = QStringLiteral("b.qm");
    Deliver(ResourceManager::kLanguage, u"b.qm");
    EXPECT_TRUE(m_sortTable.empty());
    EXPECT_EQ(m_reindexes, 0);
    EXPECT_EQ(Manager().SearchTableFile(), QStringLiteral("default"));
    EXPECT_TRUE(Manager().SearchTableReady());
    EXPECT_TRUE(Manager().SearchTableLoaded());
    ASSERT_FALSE(m_shell.empty());
    EXPECT_EQ(m_shell.back().code, CVN_SHELL_MSG_SET_LANGUAGE);
    EXPECT_EQ(m_shell.back().payload.size(), 128);
    EXPECT_EQ(QByteArray(m_shell.back().payload.constData()), QByteArray("BetaShell"));
    EXPECT_FALSE(Manager().VoiceLoaded()) << "the application manager is not configured yet";
    EXPECT_EQ(Manager().MapSkinFile(), QStringLiteral("\\Skins\\Alpine.msd")) << "no map skin before: one is loaded";

    configured = true;
    m_language = QStringLiteral("A.qm");
    Deliver(ResourceManager::kLanguage, u"A.qm");
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("MS UI Gothic"));
    EXPECT_EQ(QApplication::font().styleStrategy(), QFont::PreferAntialias);
    EXPECT_TRUE(soundFile.endsWith(QLatin1String("\\APP\\Sounds\\Eng_us_f.snd")));
    EXPECT_EQ(Manager().ClickSoundNumber(), 12);
    EXPECT_TRUE(Manager().VoiceLoaded());
    ASSERT_EQ(m_sortTable.size(), 65536u);
    EXPECT_EQ(m_sortTable[1], 65534);
    EXPECT_EQ(m_reindexes, 1);
    // The map fonts follow the language's font file.
    ASSERT_EQ(m_renderer.engines.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(m_renderer.engines[0]->file).endsWith(QLatin1String("MS_UI_Gothic.ttf")));
    EXPECT_EQ(m_renderer.engines[0]->sizes, (std::vector<int>{14, 12, 12}));

    // Back to a language without a table: the built-in one again, and the store re-indexed.
    m_language = QStringLiteral("b.qm");
    Deliver(ResourceManager::kLanguage, u"b.qm");
    EXPECT_EQ(m_sortTable, std::vector<uint16_t>{0});
    EXPECT_EQ(m_reindexes, 2);
    EXPECT_EQ(Manager().SearchTableFile(), QStringLiteral("default"));

    // A short table changes the recorded file but not the table.
    WriteHost("App/Lang/b.mst", "short");
    m_sortTable.clear();
    Manager().LoadSearchTable();
    EXPECT_TRUE(m_sortTable.empty());
    EXPECT_EQ(m_reindexes, 3);
    EXPECT_TRUE(Manager().SearchTableFile().endsWith(QLatin1String("b.mst")));
    QApplication::setFont(QFont());
}

TEST_F(LanguageData, DocumentPathsFollowTheInstalledTranslation)
{
    EXPECT_TRUE(ResourceManager::GetFaqPath().endsWith(QLatin1String("\\APP\\Documents\\LANG_FAQ")));
    EXPECT_TRUE(ResourceManager::GetGcTypesPath().endsWith(QLatin1String("\\APP\\Documents\\LANG_GC_TYPES")));
    EXPECT_EQ(ResourceManager::GetSettingsFilePath(), kLang + QStringLiteral("LANG_SETTINGS"));
    ASSERT_TRUE(UIResourceManager::Instance()->SetLanguage(QStringLiteral("a.qm")));
    EXPECT_TRUE(ResourceManager::GetFaqPath().endsWith(QLatin1String("\\APP\\Documents\\faq_ja.html")));
    EXPECT_TRUE(ResourceManager::GetEulaPath().endsWith(QLatin1String("\\APP\\Documents\\LANG_EULA")));
}

}  // namespace
