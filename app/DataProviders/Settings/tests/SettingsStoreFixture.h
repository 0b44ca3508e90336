// The real saved-settings store under a temporary device root, named through the schema and
// entered in the manager's table, as the application's start-up leaves it.
#pragma once

#include "SettingsSchema.h"
#include "cvnCManager.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnSettingsTestSupport.h"

#include <filesystem>

namespace settingstest {

constexpr const char* kSettingsFile = "\\App\\settings.xml";

class StoreManager : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

class SettingsStoreTest : public cvnHostTesting::DeviceRootTest {
protected:
    // Starts the store on a file holding exactly the entries.
    void StartStore(const Entries& entries = {})
    {
        std::filesystem::create_directories(Host("App"));
        SettingsSchema::RegisterSettingsSchema();
        if (!entries.empty())
            WriteSettings(kSettingsFile, entries);
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
        store = cvnSavedSettingsComponent::Instance();
        ASSERT_EQ(store->SetSettingsPath(kSettingsFile, nullptr, nullptr), 0);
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
