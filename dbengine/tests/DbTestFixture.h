// A device root with the file provider installed as the engine's port, the error reports of
// the engine's callback recorded, and every task a test opened closed afterwards.
#pragma once

#include "CContainerImageWriter.h"
#include "CDbWriter.h"
#include "CFileProvider.h"
#include "CVFileSystem.h"
#include "EngContainers.h"
#include "EngFileCallbacks.h"
#include "EngServices.h"
#include "rdmEngine.h"

#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace cvnDbTesting {

struct Report {
    int32_t code;
    std::string text;
};

inline std::mutex& ReportsMutex()
{
    static std::mutex mutex;
    return mutex;
}

inline std::vector<Report>& Reports()
{
    static std::vector<Report> reports;
    return reports;
}

inline void RecordReport(int32_t code, const char* text)
{
    std::lock_guard<std::mutex> lock(ReportsMutex());
    Reports().push_back(Report{code, text});
}

class DbTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        Reports().clear();
        EngSetFileProviderMaker(&CFileProvider::Create);
        IEngFileProvider* provider = EngGetServices()->FileProvider();
        ASSERT_NE(provider, nullptr);
        ASSERT_EQ(provider->GetCallbacks(&table_), 1);
        EngSetDbPortState(&table_);
    }
    void TearDown() override
    {
        for (auto it = tasks_.rbegin(); it != tasks_.rend(); ++it) {
            d_close(*it);
            EXPECT_EQ(d_closetask(*it), 0);
        }
        tasks_.clear();
        CVFileSystem::DestroyInstance();
        EngFreeServices();
        DeviceRootTest::TearDown();
    }

    // A task of the test, with the report callback installed; closed by TearDown.
    rdmTask OpenTask(void* workArea = nullptr)
    {
        rdmTask task = nullptr;
        EXPECT_EQ(d_opentask(&task, workArea), 0);
        if (task != nullptr) {
            tasks_.push_back(task);
            d_set_dberr(&RecordReport, task);
        }
        return task;
    }
    // A task the test closes itself.
    void Forget(rdmTask task) { std::erase(tasks_, task); }

    // Writes the database below the root; its device name ("\SDMMC\<folder>\<name>").
    std::string WriteDatabase(const DbLayout& layout, const std::string& folder = "db") const
    {
        EXPECT_TRUE(CDbWriter::WriteToFolder(layout, Host("SDMMC/" + folder)));
        return "\\SDMMC\\" + folder + "\\" + layout.name;
    }
    // Writes the database into a mounted container; its name as a virtual path.
    std::string WriteContainerDatabase(const DbLayout& layout, const std::string& container = "db.img") const
    {
        cvnMapTesting::ContainerImage image;
        image.files = CDbWriter::ContainerFiles(layout);
        EXPECT_TRUE(cvnMapTesting::CContainerImageWriter::Write(image, Host("SDMMC/maps/" + container)));
        const std::string path = "\\SDMMC\\maps\\" + container;
        EXPECT_GE(EngMountContainer(path.c_str(), nullptr), 0);
        return "\\\\.\\" + path + "|" + layout.name;
    }

    std::vector<Report> TakeReports()
    {
        std::lock_guard<std::mutex> lock(ReportsMutex());
        return std::exchange(Reports(), {});
    }

    EngFileCallbacks table_{};
    std::vector<rdmTask> tasks_;
};

}  // namespace cvnDbTesting
