// The saved-settings store as the flows' tests start it: named through the schema, entered in
// the manager's table and reading "\App\settings.xml" under the device root.
#pragma once

#include "SettingsSchema.h"
#include "cvnSavedSettingsComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace cvnUICoreTesting {

// appFolder: the device root's "App" folder on the host. Call under ASSERT_NO_FATAL_FAILURE.
inline void StartSettingsStore(const std::string& appFolder, cvnSavedSettingsComponent** store)
{
    std::filesystem::create_directories(appFolder);
    SettingsSchema::RegisterSettingsSchema();
    ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    *store = cvnSavedSettingsComponent::Instance();
    ASSERT_NE(*store, nullptr);
    ASSERT_EQ((*store)->SetSettingsPath("\\App\\settings.xml", nullptr, nullptr), 0);
}

}  // namespace cvnUICoreTesting
