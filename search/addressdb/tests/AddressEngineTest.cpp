// The map engine's start on a written map set of two maps, each with its address database:
// the handle opens both in one task, with and without the start-up statistics, and sessions
// with databases of their own search their clones on four threads at once.
#include "CEngineStartupDouble.h"
#include "CFastCacheCursor.h"
#include "CFastCacheWriter.h"
#include "CIniTextWriter.h"
#include "CLayerTableWriter.h"
#include "CMapContext.h"
#include "CMapDbSet.h"
#include "CMapSetListWriter.h"
#include "CNameGroupTable.h"
#include "CTextRecordDecoder.h"
#include "EngServices.h"
#include "ExternalDBase.h"
#include "LayerDataServices.h"
#include "MapContainerServices.h"
#include "RoutingMapServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace cvnAddressTesting;
using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::CMapSetListWriter;
using cvnMapTesting::CMapSetWriter;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniSection;
using cvnMapTesting::MapSet;
using cvnMapTesting::MapSetMap;

namespace {

constexpr uint32_t kMainBytes = 32u << 20;

std::vector<std::string> StreetNames(const std::string& prefix, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(prefix + " " + std::to_string(100 + i));
    }
    return names;
}

// A layer table of the names whose first field is a zip reference, with a zip table.
cvnDbTesting::DbLayout Database(const std::string& name, const std::vector<std::string>& streets)
{
    LayerTableContents contents;
    contents.name = name;
    contents.attributes = {{"ZIP_REF", 'l', 4, CLayerFieldDesc::kUnsigned}};
    for (size_t i = 0; i < streets.size(); ++i) {
        contents.rows.push_back(
            LayerRow{contents.names.Add(streets[i]), static_cast<int32_t>(10 + i), 1, 0, {CLayerTableWriter::Bytes32(1)}});
    }
    contents.zipNames.Add("Avon");
    contents.zips = {ZipRow{12345, 1, 0, 0}, ZipRow{23456, 1, 0, 0}};
    return CLayerTableWriter::Build(contents);
}

class AddressEngine : public cvnMapTesting::EngineStartupTest {
protected:
    void SetUp() override
    {
        EngineStartupTest::SetUp();
        main_ = std::make_unique<uint8_t[]>(kMainBytes);
        const EngMemoryArea area{main_.get(), kMainBytes};
        set_ = CMapDbSet::Create(&area, 1, nullptr, nullptr);
        ASSERT_NE(set_, nullptr);
    }
    void TearDown() override
    {
        delete set_;
        EngSetDbCalls(nullptr);
        EngineStartupTest::TearDown();
    }

    // A base map of two layers (layer 1 the streets of its table 0) and an add-on of one
    // (its table 0), each with its database beside its layer files.
    void WriteMaps(bool statistics)
    {
        auto mapIni = [](uint32_t layers, const std::string& box, const std::string& db, const std::string& dbRef) {
            IniSection lines{"LAYERS", {{"NUMBER", std::to_string(layers)}, {"DB_NAME", db}, {"DB_REF", dbRef}}};
            for (uint32_t i = 0; i < layers; ++i) {
                lines.keys.push_back({std::to_string(i), "N" + std::to_string(i) + " L" + std::to_string(i)});
            }
            return IniContent{{lines,
                               {"MAP_INFO", {{"BND_BOX", box}}},
                               {"LIMITRECTANGLE", {{"BOUNDRECT", box}}},
                               {"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "500000 100"}}},
                               {"COPYRIGHT", {{"1", "c"}}},
                               {"TABLES", {{"ZIP_TABLE", "1 1 0 0"}}}}};
        };
        MapSet set;
        MapSetMap base;
        base.container = "base.cvi";
        base.configName = CMapSetListWriter::kBaseMapInfo;
        IniContent baseIni = mapIni(2, "0 10 -5 5", "streets", "-1 0");
        baseIni.sections.push_back({"GROUPS", {{"NUMBER", "1"}, {"0", "ROADS 1 1 ( 4 7 )"}}});
        // ROADS's records carry from- and to-numbers in their fields 0 and 1.
        baseIni.sections.push_back({"SIMPLE_ADDRESS_INFO", {{"INFO", "1 0 0 1"}}});
        base.configuration = CIniTextWriter::Build(baseIni);
        base.layers = {Layer(1), Layer(2)};
        base.files = {{"L0.clt", "cells"}, {"L1.clt", "cells"}};
        for (auto& file : cvnDbTesting::CDbWriter::ContainerFiles(Database("streets", baseStreets_))) {
            base.files.push_back(file);
        }
        MapSetMap addOn;
        addOn.container = "extra.poi";
        addOn.configName = "e1.ini";
        addOn.configuration = CIniTextWriter::Build(mapIni(1, "-20 3 -8 4", "places", "0"));
        addOn.layers = {Layer(3)};
        addOn.files = {CMapSetListWriter::AddMapsText(CMapSetListWriter::ListText({"e1.ini"})), {"L0.clt", "cells"}};
        for (auto& file : cvnDbTesting::CDbWriter::ContainerFiles(Database("places", addOnStreets_))) {
            addOn.files.push_back(file);
        }
        if (statistics) {
            const auto entry = [](uint32_t count) {
                std::string bytes(CFastCacheCursor::kDatabaseRecordSize, '\0');
                std::memcpy(bytes.data(), &count, sizeof count);
                return bytes;
            };
            // One file for the set beside the first map's configuration: the tables of both
            // databases in walk order.
            const std::string cache = cvnMapTesting::CFastCacheWriter::DatabaseCache({entry(7), entry(9), entry(4)});
            base.files.push_back({"fast_db.dta", cache});
        }
        set.maps = {base, addOn};
        ASSERT_TRUE(CMapSetWriter::Write(set, Host(""), &fake_.set));
        for (const std::string& container : fake_.set.containers) {
            paths_.push_back(container.c_str());
        }
    }
    int Open() { return set_->OpenMaps(paths_.data(), static_cast<uint16_t>(paths_.size()), &resources_, 0); }
    void UseRealStartup()
    {
        EngSetStartupServices(nullptr);
        EngSetLayerDataServices(nullptr);
        EngSetRecordDecoderKinds(nullptr);
        EngSetMapContainerServices(nullptr);
        EngSetMapServiceServices(nullptr);
    }
    void ClearServices()
    {
        EngSetRecordDecoderKinds(nullptr);
        EngSetMapContainerServices(nullptr);
        EngSetMapServiceServices(nullptr);
    }
    static ExternalDBase* EngineDatabase()
    {
        return dynamic_cast<ExternalDBase*>(CMapEngine::Instance()->Context().addressDb);
    }

    std::vector<std::string> baseStreets_ = StreetNames("Ash", 60);
    std::vector<std::string> addOnStreets_ = StreetNames("Oak", 40);
    std::unique_ptr<uint8_t[]> main_;
    CMapDbSet* set_ = nullptr;
    std::vector<const char*> paths_;
    CDrawResourceParams resources_;
};

TEST_F(AddressEngine, TheStartOpensBothDatabasesThroughTheHandle)
{
    for (const bool statistics : {false, true}) {
        SCOPED_TRACE(statistics ? "with statistics" : "without statistics");
        paths_.clear();
        WriteMaps(statistics);
        UseRealStartup();
        ASSERT_EQ(Open(), 0);
        ExternalDBase* database = EngineDatabase();
        ASSERT_NE(database, nullptr);
        ASSERT_TRUE(database->IsValidate());
        EXPECT_TRUE(database->IsOwner());
        EXPECT_EQ(database->DatabaseCount(), 2u);
        ASSERT_EQ(database->TableCount(), 2u);
        EXPECT_EQ(database->FirstTable(1), 1u);
        EXPECT_EQ(database->LayerTable(0)->RecordCount(), statistics ? 7u : 60u);
        EXPECT_EQ(database->ZipTable(0)->RecordCount(), statistics ? 9u : 2u);
        EXPECT_EQ(database->LayerTable(1)->RecordCount(), statistics ? 4u : 40u);
        EXPECT_EQ(database->LayerTable(0)->ZipTable(), database->ZipTable(0));

        // The add-on's layer names its own database's table 0: table 1 of the handle.
        const CEngLayerRecord* records = CMapEngine::Instance()->MapData().layerRecords;
        EXPECT_EQ(records[1].dbReference, 0);
        EXPECT_EQ(records[2].dbReference, 1);
        const CNameGroupTable* roads = database->LayerTable(0)->NameGroup();
        ASSERT_NE(roads, nullptr);
        EXPECT_STREQ(roads->Name(), "ROADS");
        EXPECT_EQ(database->LayerTable(0)->FromField(), 0u);
        EXPECT_EQ(database->LayerTable(0)->ToField(), 1u);
        EXPECT_EQ(database->LayerTable(1)->FromField(), MainLayRecord::kNoIndex);
        EXPECT_EQ(set_->Close(), 0);
        ClearServices();
    }
}

TEST_F(AddressEngine, FourSessionsSearchTheirClonesAtOnce)
{
    WriteMaps(false);
    UseRealStartup();
    ASSERT_EQ(Open(), 0);
    ASSERT_NE(EngineDatabase(), nullptr);
    CMapContext& engineContext = CMapEngine::Instance()->Context();

    std::vector<CMapContext*> sessions;
    for (int i = 0; i < 4; ++i) {
        sessions.push_back(CMapContext::CloneForSession(engineContext, 0, 1));
        ASSERT_NE(sessions.back(), nullptr);
    }
    std::vector<int> found(sessions.size(), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < sessions.size(); ++t) {
        threads.emplace_back([&, t] {
            auto* database = dynamic_cast<ExternalDBase*>(sessions[t]->addressDb);
            if (database == nullptr || !database->IsValidate() || database == EngineDatabase()) {
                return;
            }
            for (int round = 0; round < 3; ++round) {
                for (uint32_t table = 0; table < 2; ++table) {
                    MainLayRecord& layer = *database->LayerTable(table);
                    const std::vector<std::string>& names = table == 0 ? baseStreets_ : addOnStreets_;
                    for (size_t i = t; i < names.size(); i += 3) {
                        int status = 0;
                        uint32_t slot = 0;
                        char buffer[MainLayRecord::kRecordBufferSize] = {};
                        uint32_t id = 0;
                        if (layer.FindKey(names[i].c_str(), &status) && status == kDbFindExact &&
                            layer.GetPosition(&slot, nullptr) && layer.ReadNameAt(slot, buffer, 100, &id) &&
                            names[i] == buffer) {
                            ++found[t];
                        }
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (size_t t = 0; t < sessions.size(); ++t) {
        int expected = 0;
        for (size_t i = t; i < baseStreets_.size(); i += 3) {
            ++expected;
        }
        for (size_t i = t; i < addOnStreets_.size(); i += 3) {
            ++expected;
        }
        EXPECT_EQ(found[t], 3 * expected) << t;
    }
    for (CMapContext* session : sessions) {
        session->Release();
        delete session;
    }
    EXPECT_EQ(set_->Close(), 0);
    ClearServices();
}

}  // namespace
