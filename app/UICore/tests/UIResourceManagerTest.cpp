// The interface resource manager over a device root: layout sets, image resources of the
// size and of day or night, style sheets, backgrounds, and the languages with their fonts.
#include "AppScreen.h"
#include "ControlsLanguage.h"
#include "CorvanaControls.h"
#include "UIResourceManager.h"

#include "cvnResourceFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPixmapCache>
#include <QResource>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace cvnResourceTesting;

class UIResources : public ResourceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        CorvanaControls::ControlsLanguage::Destroy();
        CorvanaControls::SetVerticalScrollBarStyleSheet(QString());
        WriteHost("App/Layouts/240x320.ini", "Lib.dll : Img240\n");
        Fixture("set240.rcc", "App/Layouts/Img240.bin");
        Fixture("day.rcc", "App/Layouts/Img240Day.bin");
        Fixture("night.rcc", "App/Layouts/Img240Night.bin");
        Fixture("common.rcc", "App/ImagesCommon.bin");
        WriteHost("App/Layouts/VerticalScrollBar_240x320.css", "QScrollBar { width: 7px; }");
        Picture("App/Backgrounds/240x320/Default.png", QColor(200, 0, 0));
        Picture("App/Backgrounds/240x320/Sky.png", QColor(255, 255, 255));
    }

    void TearDown() override
    {
        UIResourceManager::Destroy();
        // Registered files stay registered after the manager is gone.
        for (const char* file : {"App/Layouts/Img240.bin", "App/Layouts/Img240Day.bin", "App/Layouts/Img240Night.bin",
                                 "App/ImagesCommon.bin"})
            QResource::unregisterResource(QString::fromStdString(Host(file)));
        QPixmapCache::clear();
        CorvanaControls::ControlsLanguage::Destroy();
        CorvanaControls::SetVerticalScrollBarStyleSheet(QString());
        DeviceRootTest::TearDown();
    }

    UIResourceManager* Create(bool day) { return CreateInterfaceResources(day); }

    static QRgb BackgroundPixel() { return UIResourceManager::Instance()->Background().toImage().pixel(1, 1); }
};

TEST_F(UIResources, LayoutSetsAreReadWithBoundedWords)
{
    struct Case {
        const char* file;
        std::string text;
        const char* key;
        bool listed;
    };
    const Case cases[] = {
        {"App/Layouts/480x272.ini", std::string(255, 'L') + " : Img480", "480X272", true},
        // A word of 256 bytes makes the file unusable, as one that cannot be opened.
        {"App/Layouts/800x480.ini", std::string(256, 'L') + " : Img800", "800X480", false},
        {"App/Layouts/320x240.ini", "Lib.dll : " + std::string(256, 'I'), "320X240", false},
        {"App/Layouts/640x480.ini", "Lib.dll :Img640", "640X480", true},
        {"App/Layouts/100x100.ini", "Lib.dll", "100X100", false},
    };
    for (const Case& c : cases)
        WriteHost(c.file, c.text);
    UIResourceManager* manager = Create(true);
    const LayoutSetMap& sets = manager->LayoutSets();
    for (const Case& c : cases)
        EXPECT_EQ(sets.sets.contains(QLatin1String(c.key)), c.listed) << c.file;
    EXPECT_EQ(sets.sets.value(QStringLiteral("640X480")).imageBase, kLayouts + QStringLiteral("Img640"));
    EXPECT_EQ(sets.sets.value(QStringLiteral("480X272")).layoutLibrary, kLayouts + QString(255, QLatin1Char('L')));
}

TEST_F(UIResources, ASizeGetsItsLibraryResourcesAndStyleSheetOnce)
{
    UIResourceManager* manager = Create(true);
    EXPECT_TRUE(manager->findChildren<DefaultScreenInfo*>().isEmpty());
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/Common/common.txt")));
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/Set/set240.txt")));

    m_screen.Report(240, 320);
    const LayoutSetMap& sets = manager->LayoutSets();
    EXPECT_EQ(sets.currentKey, QStringLiteral("240X320"));
    const LayoutSet set = sets.sets.value(QStringLiteral("240X320"));
    EXPECT_EQ(set.layoutLibrary, kLayouts + QStringLiteral("Lib.dll"));
    EXPECT_EQ(manager->RegisteredSetResource(), kLayouts + QStringLiteral("Img240.bin"));
    EXPECT_EQ(manager->RegisteredModeResource(), kLayouts + QStringLiteral("Img240Day.bin"));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/Set/set240.txt")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/Mode/day.txt")));
    EXPECT_EQ(CorvanaControls::GetVerticalScrollBarStyleSheet(), QStringLiteral("QScrollBar { width: 7px; }"));
    EXPECT_EQ(manager->BackgroundsFolder(), kBackgrounds + QStringLiteral("240x320\\"));
    EXPECT_EQ(AppLayout::Instance()->updatesEnabled(), true);

    QSignalSpy loaded(manager, &UIResourceManager::ResourcesLoaded);
    QSignalSpy background(manager, &UIResourceManager::BackgroundLoaded);
    manager->ReloadLayout(240, 320);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(background.count(), 0);

    // An unknown size has an empty set: the bare ".bin" is asked for, the old set is gone.
    manager->ReloadLayout(100, 100);
    EXPECT_EQ(manager->RegisteredSetResource(), QStringLiteral(".bin"));
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/Set/set240.txt")));
}

TEST_F(UIResources, DayNightDayCleansThenLoadsEachTimeButNotAtFirst)
{
    UIResourceManager* manager = Create(true);
    QStringList events;
    QObject::connect(manager, &UIResourceManager::ResourcesCleaned, [&] { events << QStringLiteral("cleaned"); });
    QObject::connect(manager, &UIResourceManager::ResourcesLoaded, [&] { events << QStringLiteral("loaded"); });
    m_screen.Report(240, 320);
    EXPECT_EQ(events, QStringList{QStringLiteral("loaded")});
    EXPECT_EQ(manager->ResourceState(), 3);

    const struct {
        bool day;
        int state;
        const char* present;
        const char* absent;
    } steps[] = {
        {false, 2, ":/Mode/night.txt", ":/Mode/day.txt"},
        {true, 3, ":/Mode/day.txt", ":/Mode/night.txt"},
    };
    for (const auto& step : steps) {
        events.clear();
        manager->SetDayMode(step.day);
        EXPECT_EQ(events, (QStringList{QStringLiteral("cleaned"), QStringLiteral("loaded")})) << step.day;
        EXPECT_EQ(manager->ResourceState(), step.state);
        EXPECT_TRUE(QFile::exists(QLatin1String(step.present)));
        EXPECT_FALSE(QFile::exists(QLatin1String(step.absent)));
    }
    events.clear();
    manager->SetDayMode(true);
    EXPECT_TRUE(manager->LoadResources());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(UIResources, BackgroundFallsBackToDefaultAndIsDimmedAtNight)
{
    UIResourceManager* manager = Create(true);
    m_screen.Report(240, 320);
    EXPECT_EQ(BackgroundPixel(), qRgb(200, 0, 0));

    manager->SetBackground(QStringLiteral("Missing.png"));
    EXPECT_TRUE(manager->BackgroundName().isEmpty());
    EXPECT_EQ(BackgroundPixel(), qRgb(200, 0, 0));

    QSignalSpy loaded(manager, &UIResourceManager::BackgroundLoaded);
    for (int i = 0; i < 2; ++i) {
        manager->SetBackground(QStringLiteral("Sky.png"));
        EXPECT_EQ(manager->BackgroundName(), QStringLiteral("Sky.png"));
        EXPECT_EQ(BackgroundPixel(), qRgb(255, 255, 255));
    }
    EXPECT_EQ(loaded.count(), 2);

    manager->SetDayMode(false);
    EXPECT_EQ(BackgroundPixel(), qRgb(63, 63, 63));
    manager->SetDayMode(true);
    EXPECT_EQ(BackgroundPixel(), qRgb(255, 255, 255));
}

TEST_F(UIResources, FontsByLanguage)
{
    const struct {
        int language;
        const char* file;
        const char* family;
    } cases[] = {
        {25, "\\APP\\Fonts\\DFHEI5A.ttf", "DFHeiW5-A"},   {59, "\\APP\\Fonts\\MS_UI_Gothic.ttf", "MS UI Gothic"},
        {66, "\\APP\\Fonts\\malgun.ttf", "Malgun Gothic"}, {31, "\\APP\\Fonts\\BT_Bold.ttf", "Arial"},
        {42, "\\APP\\Fonts\\BT_Bold.ttf", "Arial"},        {9999, "\\APP\\Fonts\\BT_Bold.ttf", "Arial"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(UIResourceManager::GetFontFile(c.language).endsWith(QLatin1String(c.file))) << c.language;
        EXPECT_EQ(UIResourceManager::GetFontFamily(c.language), QLatin1String(c.family)) << c.language;
    }
}

class Languages : public UIResources {
protected:
    void SetUp() override
    {
        UIResources::SetUp();
        Fixture("Alpha.qm", "App/Lang/a.qm");
        Fixture("Beta.qm", "App/Lang/B.qm");
        Fixture("Bare.qm", "App/Lang/c.qm");
        WriteHost("App/Lang/d.qm", "not a translation");
        WriteHost("App/Lang/Sub/e.qm", "");
    }
};

TEST_F(Languages, ListedLowerCaseAndSortedWithoutChangingTheCurrentOne)
{
    UIResourceManager* manager = Create(true);
    const QString fontFile = manager->FontFile();
    const QList<LanguageInfo> languages = manager->GetLanguages();
    ASSERT_EQ(languages.size(), 3);
    const struct {
        const char* file;
        const char* name;
        const char* sound;
        int language;
        int country;
    } expected[] = {
        {"a.qm", "Alpha", "Eng_us_f.snd", 59, 108},
        {"b.qm", "Beta", "Deu_de_f.snd", 42, 82},
        {"c.qm", "", "Eng_us_f.snd", 31, 225},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(languages[i].fileName, QLatin1String(expected[i].file));
        EXPECT_EQ(languages[i].name, QLatin1String(expected[i].name));
        EXPECT_EQ(languages[i].soundFile, QLatin1String(expected[i].sound));
        EXPECT_EQ(languages[i].qtLanguage, expected[i].language);
        EXPECT_EQ(languages[i].qtCountry, expected[i].country);
    }
    EXPECT_TRUE(manager->CurrentLanguage().fileName.isEmpty());
    EXPECT_EQ(manager->CurrentLanguage().soundFile, QStringLiteral("Eng_us_f.snd"));
    EXPECT_EQ(manager->FontFile(), fontFile);
    EXPECT_EQ(CorvanaControls::ControlsLanguage::Instance()->GetCurrentLanguage(), QLocale::English);
}

TEST_F(Languages, SwitchInstallsTheTranslationAndAppliesTheLocaleOnce)
{
    UIResourceManager* manager = Create(true);
    QSignalSpy retranslated(manager, &UIResourceManager::LangDataRetranslated);
    ASSERT_TRUE(manager->SetLanguage(QStringLiteral("A.QM")));
    EXPECT_EQ(retranslated.count(), 1);
    EXPECT_EQ(manager->CurrentLanguage().fileName, QStringLiteral("a.qm"));
    EXPECT_EQ(QCoreApplication::translate("ResourceManager", "LANG_NAME"), QStringLiteral("Alpha"));
    EXPECT_EQ(CorvanaControls::ControlsLanguage::Instance()->GetCurrentLanguage(), QLocale::Japanese);
    EXPECT_TRUE(manager->FontFile().endsWith(QLatin1String("\\APP\\Fonts\\MS_UI_Gothic.ttf")));
    EXPECT_EQ(UIResourceManager::GetFontFamily(manager->CurrentLanguage().qtLanguage), QStringLiteral("MS UI Gothic"));
    EXPECT_TRUE(manager->LocaleApplied());
    EXPECT_EQ(AppLayout::Instance()->locale().language(), QLocale::Japanese);
    EXPECT_EQ(AppLayout::Instance()->locale().territory(), QLocale::Japan);

    // The current name again, in any case: no switch, and nothing to announce.
    EXPECT_TRUE(manager->SetLanguage(QStringLiteral("a.Qm")));
    EXPECT_EQ(retranslated.count(), 1);
    EXPECT_EQ(QCoreApplication::translate("ResourceManager", "LANG_NAME"), QStringLiteral("Alpha"));

    EXPECT_FALSE(manager->SetLanguageByIndex(-1));
    EXPECT_FALSE(manager->SetLanguageByIndex(3));
    EXPECT_EQ(manager->CurrentLanguage().fileName, QStringLiteral("a.qm"));

    ASSERT_TRUE(manager->SetLanguageByIndex(1));
    EXPECT_EQ(manager->CurrentLanguage().fileName, QStringLiteral("b.qm"));
    EXPECT_EQ(AppLayout::Instance()->locale().language(), QLocale::German);

    // A file that does not load leaves the source texts and the previous description.
    EXPECT_FALSE(manager->SetLanguage(QStringLiteral("d.qm")));
    EXPECT_EQ(QCoreApplication::translate("ResourceManager", "LANG_NAME"), QStringLiteral("LANG_NAME"));
    EXPECT_EQ(manager->CurrentLanguage().fileName, QStringLiteral("b.qm"));
    EXPECT_FALSE(manager->LocaleApplied());
}

}  // namespace
