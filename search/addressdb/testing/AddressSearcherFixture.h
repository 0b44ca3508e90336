// A street table for the address searcher: layer records with a zip/city reference and a
// packed house-number range, sorted by name under the reader's collation, their zip/city
// table, the map's name-part set (prefix N, suffix SW, types ST and AVE), and the map the
// searcher is created for.
#pragma once

#include "CAddressSearcher.h"
#include "CCountingEnginePool.h"
#include "CDbSearchCursor.h"
#include "CDbTableSet.h"
#include "CLayerTableWriter.h"
#include "CNameGroupTable.h"
#include "CPlaceIndexTable.h"
#include "DbTestFixture.h"
#include "EngAllocators.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "MainLayRecord.h"
#include "rdmEngDbCalls.h"
#include "PooledDbTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cvnSearcherTesting {

using namespace cvnAddressTesting;

// Parity codes of a packed range: both sides by parity (side 1 even for 0, odd for 1).
constexpr uint32_t kBothEven = 0;
constexpr uint32_t kBothOdd = 1;

// Packed house numbers: first number, distance, parity.
inline uint32_t PackedRange(uint32_t first, uint32_t distance, uint32_t parity)
{
    return parity << 29 | first << 13 | distance;
}

struct StreetRow {
    std::string name;
    uint32_t zipSlot = 1;
    uint32_t range = 0;
    uint16_t references = 1;   // 1: one feature; more: a run of members
};

// The map and session as the searcher sees them.
class FakeSearchMap final : public IAddressSearchMap {
public:
    bool GetLayerDescriptor(uint16_t* firstIndex, uint16_t* offset) override
    {
        *firstIndex = first;
        *offset = this->offset;
        return hasDescriptor;
    }
    bool GetLayerRecord(uint16_t layer, LayerRecord* out) override
    {
        if (layer != 3) {
            return false;
        }
        *out = record;
        return true;
    }
    CDbSearchCursor* GetTable(uint16_t index) override { return index == 0 ? table : nullptr; }
    CDbTextTableHandle* GetCodeTable() override { return codeTable; }
    IFeaturePointSource* GetFeaturePoints() override { return points; }

    bool hasDescriptor = true;
    uint16_t first = 2;
    uint16_t offset = 1;
    LayerRecord record{true, 0, nullptr};
    CDbSearchCursor* table = nullptr;
    CDbTextTableHandle* codeTable = nullptr;
    IFeaturePointSource* points = nullptr;
};

// Points on features: the fraction along the feature as x, the feature's value as y.
class FakeFeaturePoints final : public IFeaturePointSource {
public:
    bool PointAtFraction(const CDbRowItem& reference, double fraction, GeoPoint* out) override
    {
        *out = GeoPoint{fraction, static_cast<double>(reference.value)};
        return true;
    }
};

// A keyed text table: key text -> text position; texts copied as the table gives them (cut to
// the room, terminated).
class FakeCodeTable final : public IKeyedTextTable {
public:
    uint32_t FindKey(const char* text, uint32_t& entry) override
    {
        const auto found = keys.find(text);
        if (found == keys.end()) {
            return 0;
        }
        entry = found->second;
        return duplicate == text ? 2 : 1;
    }
    int ReadEntry(uint32_t entry, int32_t& position) override
    {
        position = static_cast<int32_t>(entry);
        return 1;
    }
    int ReadText(int32_t position, char* out, uint32_t size) override
    {
        const auto found = texts.find(position);
        if (found == texts.end() || size == 0) {
            return 0;
        }
        const size_t n = std::min<size_t>(found->second.size(), size - 1);
        std::memcpy(out, found->second.data(), n);
        out[n] = '\0';
        return 1;
    }
    uint32_t DescriptorWord(uint32_t index) const override { return index == 0 ? 64 : 3; }

    std::map<std::string, uint32_t> keys;
    std::map<int32_t, std::string> texts;
    std::string duplicate;
};

class SearcherTest : public cvnAddressTesting::PooledDbTest {
protected:
    using Pool = cvnMapTesting::CCountingEnginePool;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PooledDbTest::SetUp());
        group_.SetSingleLayer(3, 42, 0, "Roads");
        ASSERT_TRUE(SetNameList(group_.nameParts, kCollationNoCase, "2 N NORTH", nullptr, CNamePartSet::kPrefixes,
                                nullptr, nullptr));
        ASSERT_TRUE(
            SetNameList(group_.nameParts, kCollationNoCase, "1 SW", nullptr, CNamePartSet::kSuffixes, nullptr, nullptr));
        ASSERT_TRUE(SetNameList(group_.nameParts, kCollationNoCase, "2 ST AVE", nullptr, CNamePartSet::kTypes,
                                nullptr, nullptr));
    }
    void TearDown() override
    {
        CAddressSearcher::Destroy(&searcher_);
        cursor_.reset();
        reader_.reset();
        placeTable_.reset();
        PooledDbTest::TearDown();
    }

    // A zip/city record; its record number. Every text is stored once; an empty settlement or
    // state is name id 0.
    uint32_t Zip(int32_t zip, const std::string& city, const std::string& settlement = "",
                 const std::string& state = "IL")
    {
        const auto add = [&](const std::string& text) -> uint32_t {
            if (text.empty()) {
                return 0;
            }
            const auto found = zipTexts_.find(text);
            return found != zipTexts_.end() ? found->second : zipTexts_[text] = contents_.zipNames.Add(text);
        };
        contents_.zips.push_back({zip, add(city), add(settlement), add(state)});
        return static_cast<uint32_t>(contents_.zips.size());
    }

    // Writes the rows in the reader's key order (rows of one name keep their order, the name
    // group's sort order decides), opens the table and creates the searcher over it. rows_
    // afterwards holds them in record order.
    void Open(std::vector<StreetRow> rows)
    {
        const CDbCollation order(static_cast<uint16_t>(group_.sortOrder));
        std::stable_sort(rows.begin(), rows.end(), [&](const StreetRow& a, const StreetRow& b) {
            return order.Compare(a.name.c_str(), b.name.c_str(), false) < 0;
        });
        rows_ = rows;
        int32_t member = 1;
        for (const StreetRow& row : rows) {
            int32_t feature = 10;
            if (row.references > 1) {
                feature = static_cast<int32_t>(kLayerMemberRun | static_cast<uint32_t>(member));
                for (uint16_t m = 0; m < row.references; ++m) {
                    contents_.members.emplace_back(1000 + member + m, static_cast<uint16_t>(m + 1));
                }
                member += row.references;
            }
            // Records of one name share its name id, as the table's groups rely on.
            const auto known = nameIds_.find(row.name);
            const uint32_t nameId =
                known != nameIds_.end() ? known->second : nameIds_[row.name] = contents_.names.Add(row.name);
            contents_.rows.push_back(LayerRow{nameId, feature, row.references, 0,
                                              {CLayerTableWriter::Bytes32(row.zipSlot), CLayerTableWriter::Bytes32(row.range)}});
        }
        contents_.attributes = {{"Zip", 'l', 4}, {"Range", 'l', 4}};
        std::string path = WriteDatabase(CLayerTableWriter::Build(contents_), "db");
        if (withPlaces_) {
            path += ";" + WriteDatabase(CAddressDbWriter::Build(places_), "places");
        }
        ASSERT_EQ(EngDbCalls().OpenTask(&task_, nullptr), 0);
        ASSERT_EQ(EngDbCalls().Open(path.c_str(), "s", task_), 0);
        handle_.task = task_;
        reader_ = std::make_unique<MainLayRecord>(&handle_, 0);
        reader_->Init(0, kLayerFile, kLayerRecordType, kNameIdField, kGroupField, kFeatureField, kSubValueField,
                      kMemberFile, kMemberRecordType, kLayerNameType, kLayerNameFile, nullptr);
        zip_.Bind(task_, &zipCache_);
        zip_.Init(0, kLayerZipFile, kLayerZipType, kLayerZipNameFile, kLayerZipNameType, 1);
        if (withPlaces_) {
            OpenPlaces();
        }
        ASSERT_TRUE(reader_->SetZipLink(&zip_, placeTable_ ? &*placeTable_ : nullptr, 0));
        ASSERT_TRUE(reader_->SetRangeField(1));
        const CLayerFieldDesc fields[2] = {{kGroupField + 1, 'l', 0, 4, 0, CLayerFieldDesc::kUnsigned},
                                           {kGroupField + 2, 'l', 0, 4, 0, CLayerFieldDesc::kUnsigned}};
        uint32_t count = 0;
        size_t size = 0;
        reader_->SetFields(fields, 2, &count, &size);
        handle_.AllocateTexts(count, size);
        reader_->SetNameGroup(&group_);
        reader_->MarkAddressInfo();
        ASSERT_EQ(reader_->RecordCount(), rows.size());
        cursor_ = std::make_unique<CDbSearchCursor>();
        cursor_->Attach(reader_.get());
        map_.table = cursor_.get();
        map_.record.nameParts = group_.nameParts;
        CAddressSearcher::Create(&searcher_, map_);
        ASSERT_NE(searcher_, nullptr);
        ASSERT_TRUE(searcher_->IsOpen());
    }

    // The place index table of places_, in database 1.
    void OpenPlaces()
    {
        placeZips_.Bind(task_, &placeZipCache_);
        placeZips_.Init(1, kZipFile, kZipRecordType, kNameTextFile, kNameTextRecordType, places_.extended ? 1 : 0);
        placeZips_.SetPlainNumber(0);
        CPlaceTableNumbers numbers;
        numbers.database = 1;
        numbers.indexFile = kIndexFile;
        numbers.indexType = kIndexRecordType;
        numbers.placeFile = kPlaceFile;
        numbers.placeType = kPlaceRecordType;
        numbers.nameFile = kNameTextFile;
        numbers.nameType = kNameTextRecordType;
        numbers.nameField = 2000;
        numbers.value1Field = 2001;
        numbers.value2Field = 2002;
        if (places_.placeCoordinates) {
            numbers.xField = 2003;
            numbers.yField = 2004;
        }
        if (!places_.zipIndex.empty()) {
            numbers.zipFile = kZipIndexFile;
            numbers.zipType = kZipIndexRecordType;
        }
        placeTable_.emplace();
        placeTable_->Init(numbers, task_, &placeNames_, &placeZips_, false, false);
        placeTable_->SetCollation(placeCollation_);
        ASSERT_TRUE(placeTable_->IsValid());
    }

    // The record number of the n-th row (0-based) of a name, -1 when none.
    int32_t RecordOf(const std::string& name, size_t n = 0) const
    {
        for (size_t r = 0; r < rows_.size(); ++r) {
            if (rows_[r].name == name && n-- == 0) {
                return static_cast<int32_t>(r + 1);
            }
        }
        return -1;
    }

    std::string NameOf(int32_t record)
    {
        char name[kDbNameBuffer] = {};
        return searcher_->ReadStreetRecord(record, name, nullptr) == 0 ? name : "?";
    }

    CNameGroupTable group_;
    CLayerHandleParts handle_;
    LayerTableContents contents_;
    ZipCityTbl zip_;
    CDbRecordCache zipCache_;
    std::unique_ptr<MainLayRecord> reader_;
    std::unique_ptr<CDbSearchCursor> cursor_;
    FakeSearchMap map_;
    CAddressSearcher* searcher_ = nullptr;
    std::vector<StreetRow> rows_;
    std::map<std::string, uint32_t> zipTexts_;
    std::map<std::string, uint32_t> nameIds_;
    bool withPlaces_ = false;
    uint16_t placeCollation_ = kCollationNoCase;   // the place index's order
    AddressDbContents places_;
    ZipCityTbl placeZips_;
    CDbRecordCache placeZipCache_;
    CDbRecordCache placeNames_;
    std::optional<CPlaceIndexTable> placeTable_;
};

}  // namespace cvnSearcherTesting
