// A device root with the map database set over a main area of its own, the engine's services
// taken out before and after: for tests that write a map set, open it through the production
// start-up and borrow its map. The borrowed map is given back and the maps closed on tear-down.
#pragma once

#include "CLineClipper.h"
#include "CMapDbSet.h"
#include "CMapEngine.h"
#include "CMapSetWriter.h"
#include "EngineServicesReset.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cvnMapTesting {

class MapDbSetTest : public cvnHostTesting::DeviceRootTest {
protected:
    static constexpr uint32_t kMainBytes = 32u << 20;

    void SetUp() override
    {
        DeviceRootTest::SetUp();
        // Production's own parts throughout.
        ClearEngineServices();
        main_ = std::make_unique<uint8_t[]>(kMainBytes);
        const EngMemoryArea area{main_.get(), kMainBytes};
        dbSet_ = CMapDbSet::Create(&area, 1, nullptr, nullptr);
        ASSERT_NE(dbSet_, nullptr);
    }
    void TearDown() override
    {
        CloseMaps();
        delete dbSet_;
        dbSet_ = nullptr;
        CLineClipper::FreeSharedWorkAreas();
        ClearEngineServices();
        EngSetStartupFlag(0);
        DeviceRootTest::TearDown();
    }

    // Gives the borrowed map back and closes the maps; the set opens again afterwards.
    void CloseMaps()
    {
        if (handle_ != nullptr)
            dbSet_->ReleaseMap(handle_);
        handle_ = nullptr;
        if (dbSet_ != nullptr)
            dbSet_->Close();
    }

    // Writes the set below the device root, opens its maps and borrows the map; the engine then
    // has the given number of layers.
    void OpenWritten(const MapSet& set, uint16_t layerCount)
    {
        WrittenMapSet written;
        ASSERT_TRUE(CMapSetWriter::Write(set, Host(""), &written));
        std::vector<const char*> paths;
        for (const std::string& container : written.containers)
            paths.push_back(container.c_str());
        ASSERT_EQ(dbSet_->OpenMaps(paths.data(), static_cast<uint16_t>(paths.size()), &resources_, 0), 0);
        ASSERT_EQ(CMapEngine::Instance()->MapData().layerCount, layerCount);
        handle_ = dbSet_->AcquireMap(3);
        ASSERT_NE(handle_, nullptr);
    }

    std::unique_ptr<uint8_t[]> main_;
    CMapDbSet* dbSet_ = nullptr;
    CDrawResourceParams resources_;
    CMapHandle* handle_ = nullptr;
};

}  // namespace cvnMapTesting
