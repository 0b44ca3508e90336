// The real saved-settings store under a temporary device root, named through the schema and
// entered in the manager's table, as the application's start-up leaves it.
#pragma once

#include "SettingsSchema.h"
#include "cvnCManager.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnSettingsTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <functional>

namespace settingstest {

constexpr const char* kSettingsFile = "\\App\\settings.xml";
constexpr const char* kDefaultsFile = "\\App\\defaults.xml";

class StoreManager : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

// Runs the event loop until the condition holds; false after the bound, 30 s unless given (a
// hang, not a measure).
inline bool ProcessUntil(const std::function<bool()>& done, qint64 boundMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > boundMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class SettingsStoreTest : public cvnHostTesting::DeviceRootTest {
protected:
    // Starts the store on a file holding exactly the entries, with a default document of the
    // defaults when there are any.
    void StartStore(const Entries& entries = {}, const Entries& defaults = {})
    {
        std::filesystem::create_directories(Host("App"));
        SettingsSchema::RegisterSettingsSchema();
        if (!entries.empty())
            WriteSettings(kSettingsFile, entries);
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
        store = cvnSavedSettingsComponent::Instance();
        if (!defaults.empty())
            WriteSettings(kDefaultsFile, defaults);
        ASSERT_EQ(store->SetSettingsPath(kSettingsFile, defaults.empty() ? nullptr : kDefaultsFile, nullptr), 0);
    }
    void TearDown() override
    {
        StoreManager manager;
        manager.Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        DeviceRootTest::TearDown();
    }

    cvnSavedSettingsComponent* store = nullptr;
};

}  // namespace settingstest
