// Tests that start the program's system manager over the demo device: its maps, ini file and
// default settings below a fresh device root, the map engine's set maker and the settings store.
#pragma once

#include "CMapDbSet.h"
#include "CMapList.h"
#include "DemoRoot.h"
#include "ShellManager.h"
#include "SystemManager.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnZephraManager.h"
#include "testing/cvnHostTestRoot.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>

class DemoDeviceTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::string error;
        ASSERT_TRUE(cvnDemoRoot::WriteDemoDevice(root_, error)) << error;
        CMapDbSet::InstallMaker();
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    }
    void TearDown() override
    {
        // The program's instance, when a test made one.
        SystemManager::Destroy();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        ShellManager::singleton_t::ResetForTest();
        DeviceRootTest::TearDown();
    }
    // Runs the system manager's start-up to its end: the maps open, the settings read.
    static void StartSystem(SystemManager& system)
    {
        QSignalSpy complete(&system, &SystemManager::InitializationComplete);
        ASSERT_TRUE(system.StartInitialization(QCoreApplication::instance()));
        ASSERT_TRUE(complete.wait(30000));
        int state = -1;
        ASSERT_TRUE(system.CompleteInitialization(state));
    }
    // Open in the map database now.
    static bool IsOpen(const char* path)
    {
        CMapList* list = cvnZephraManager::GetDbEngine();
        return list != nullptr && list->FindByName(path) != nullptr;
    }
};
