// The demo root as the root writer leaves it for the run command: the layouts library
// LayoutKestra named by the 240x320 layout set and the stand-in pictures as the common image
// resource, and the main frame's title bar built from them with its pictures loaded.
#include "AppEnvironment.h"
#include "AppScreen.h"
#include "CvnIcon.h"
#include "CvnStatusIndicator.h"
#include "DemoRoot.h"
#include "SettingsSchema.h"
#include "TescaMainFrame.h"
#include "TescaTitleBar.h"
#include "UIFlowMngr.h"
#include "ResourceManager.h"
#include "UIResourceManager.h"
#include "cvnCSettingValue.h"
#include "cvnHost.h"
#include "cvnSettingsDocument.h"
#include "testing/cvnHostChildProcess.h"
#include "testing/cvnHostTestRoot.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QPixmapCache>
#include <QResource>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

class DemoLayoutsTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
    }
    void TearDown() override
    {
        SetRootFrame(nullptr);
        delete AppLayout::Existing();  // with the frame, its title bar and the library
        RunEvents();
        UIResourceManager::Destroy();
        // Registered files stay registered after the manager is gone.
        QResource::unregisterResource(QString::fromStdString(Host("HDD/App/ImagesCommon.bin")));
        QPixmapCache::clear();
        DeviceRootTest::TearDown();
    }

    static void RunEvents()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The root writer on this test's root, as the run command's build calls it (no fonts).
    void WriteRoot()
    {
        const int result = cvnHostTesting::RunToEnd(CVN_WRITE_DEMO_ROOT,
            {root_, LAYOUT_KESTRA, "--pictures", STANDIN_PICTURES, "--startup", STARTUP_PICTURES, "--language",
                DEMO_LANGUAGE});
        ASSERT_EQ(result, 0);
    }
    static bool HostFileExists(const QString& devicePath)
    {
        const std::optional<std::string> host = cvnHost::ResolvePath(devicePath.toStdU16String());
        return host && std::filesystem::is_regular_file(*host);
    }
};

TEST_F(DemoLayoutsTest, TheMainFrameShowsTheTitleBarOfTheLayoutsLibraryWithItsPictures)
{
    WriteRoot();
    // The program's paths: its folder "\HDD\APP", the common resource one level up.
    const QString app = AppDirectory();
    ASSERT_EQ(app, QStringLiteral("\\HDD"));
    const std::string library = std::filesystem::path(LAYOUT_KESTRA).filename().string();
    EXPECT_EQ(ReadHost("HDD/App/Layouts/240x320.ini"), library + " : Images\n");
    QFile pictures(QStringLiteral(STANDIN_PICTURES));
    ASSERT_TRUE(pictures.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ReadHost("HDD/App/ImagesCommon.bin") == pictures.readAll().toStdString());

    UIResourceManager* manager = UIResourceManager::Create(app + QStringLiteral("\\App\\ImagesCommon.bin"),
        app + QStringLiteral("\\App\\Layouts\\"), app + QStringLiteral("\\App\\BT_Bold.ini"),
        app + QStringLiteral("\\App\\Backgrounds\\"), app + QStringLiteral("\\App\\Lang\\"), true, nullptr);
    ASSERT_NE(manager, nullptr);
    manager->ReloadLayout(240, 320);
    AppLayout* host = AppLayout::Instance();
    EXPECT_EQ(host->LoadedLibrary(), app + QStringLiteral("\\App\\Layouts\\") + QString::fromStdString(library));
    host->show();

    TescaMainFrame* frame = TescaMainFrame::Instance();
    SetRootFrame(frame);
    frame->resize(240, 320);
    frame->show();
    frame->ShowTitleBar();
    RunEvents();

    auto* bar = host->findChild<TescaTitleBar*>(QStringLiteral("TescaTitleBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsLayoutLoaded());
    EXPECT_TRUE(bar->isVisible());
    // Its ground and every status indicator, each with all its pictures loaded.
    auto* ground = bar->findChild<CvnIcon*>(QStringLiteral("cvnIcon"));
    ASSERT_NE(ground, nullptr);
    EXPECT_FALSE(ground->image().isNull());
    const QList<CvnStatusIndicator*> indicators = bar->findChildren<CvnStatusIndicator*>();
    for (const char* name : {"statusGPS", "statusBattery"}) {
        EXPECT_NE(bar->findChild<CvnStatusIndicator*>(QString::fromLatin1(name)), nullptr) << name;
    }
    for (CvnStatusIndicator* indicator : indicators) {
        const std::string name = indicator->objectName().toStdString();
        EXPECT_FALSE(indicator->images().isEmpty()) << name;
        EXPECT_EQ(indicator->getMaxStatusValue(), indicator->images().size()) << name;
        for (int status = 1; status <= indicator->getMaxStatusValue(); ++status) {
            indicator->setStatus(status);
            EXPECT_FALSE(indicator->getImage().isNull()) << name << " " << status;
        }
    }
}

// The start-up's files: the language list holds English, whose translation names the licence,
// copyright and settings files the root holds; "\APP\Setting.XML" is there (a language was
// chosen) and the settings name that language, as the choice stores it: its arrival installs the
// translation and gives the program its font; the start-up pictures are a resource file of their
// own.
TEST_F(DemoLayoutsTest, TheEnglishLanguageNamesTheStartUpsDocumentsAndTheStartUpPicturesAreApart)
{
    WriteRoot();
    const QString app = AppDirectory();
    UIResourceManager* manager = UIResourceManager::Create(app + QStringLiteral("\\App\\ImagesCommon.bin"),
        app + QStringLiteral("\\App\\Layouts\\"), app + QStringLiteral("\\App\\BT_Bold.ini"),
        app + QStringLiteral("\\App\\Backgrounds\\"), app + QStringLiteral("\\App\\Lang\\"), true, nullptr);
    ASSERT_NE(manager, nullptr);
    const QList<LanguageInfo> languages = manager->GetLanguages();
    ASSERT_EQ(languages.size(), 1);
    EXPECT_EQ(languages.front().name, QStringLiteral("English"));
    ASSERT_TRUE(manager->SetLanguageByIndex(0));
    for (const QString& path : {ResourceManager::GetEulaPath(), ResourceManager::GetCopyrightPath(),
             ResourceManager::GetSettingsFilePath(), app + QStringLiteral("\\APP\\Setting.XML")}) {
        EXPECT_TRUE(HostFileExists(path)) << path.toStdString();
    }
    EXPECT_TRUE(ResourceManager::GetCopyrightPath().endsWith(QStringLiteral("\\Copyright.html")));
    manager->SetLanguage(QString());
    {
        cvnSettingsDocument_SetNameResolver(&SettingsSchema::ResolveSettingName);
        cvnSettingsDocument settings;
        ASSERT_EQ(cvnSettingsDocument_Load(&settings, cvnDemoRoot::kDefaultSettingsPath, 0), 0);
        const cvnCSettingValue chosen =
            cvnSettingsDocument_GetValue(&settings, SettingsSchema::CurrentSettingId(SettingsSchema::Key::LANGUAGE));
        ASSERT_NE(chosen.GetText(), nullptr) << "no LANGUAGE";
        const QString file = QString::fromStdU16String(chosen.GetText());
        EXPECT_EQ(file, languages.front().fileName);
        EXPECT_TRUE(manager->SetLanguage(file));
        EXPECT_EQ(manager->CurrentLanguage().name, QStringLiteral("English"));
        manager->SetLanguage(QString());
    }

    const QString startup = QString::fromStdString(Host("HDD/App/Startup.bin"));
    // Looked at under a root of its own: the common pictures are registered too.
    const QString apart = QStringLiteral("/startup");
    ASSERT_TRUE(QResource::registerResource(startup, apart));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/startup/bkgd_Splash.mif")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/startup/i_SplashStopwatch16.mif")));
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/startup/Buttons/b_screenlock_btn.mif"))) << "its pictures alone";
    QResource::unregisterResource(startup, apart);
}

}  // namespace
