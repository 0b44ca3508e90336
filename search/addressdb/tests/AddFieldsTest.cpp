// The additional-fields table over written address streams: field lists of every kind decoded
// into slots (also across a block end), house-number ranges read through the table, lists
// that fail, the first field of a kind, counts from the start-up cache and a clone read on a
// second thread.
#include "CFirstEntrySource.h"
#include "AddFieldsDiversity.h"
#include "AddFieldsTables.h"
#include "CAddressDbWriter.h"
#include "CCountingEnginePool.h"
#include "CEngineState.h"
#include "CFastCacheCursor.h"
#include "CFastCacheWriter.h"
#include "DbTestFixture.h"
#include "EngFileStream.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "IFastCacheSource.h"
#include "ZipCityTbl.h"
#include "rdmEngDbCalls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace cvnAddressTesting;

namespace {

std::string Be16(uint32_t value)
{
    return {static_cast<char>(value >> 8 & 0xFF), static_cast<char>(value & 0xFF)};
}

std::string Be32(uint32_t value)
{
    return Be16(value >> 16) + Be16(value & 0xFFFF);
}

uint32_t Packed(int32_t first, int32_t distance, int32_t parity)
{
    const uint32_t magnitude = static_cast<uint32_t>(distance < 0 ? -distance : distance);
    return magnitude | (distance < 0 ? 1u : 0u) << 12 | static_cast<uint32_t>(first) << 13 |
           static_cast<uint32_t>(parity) << 29;
}

// The record's field-list reference for a stream position (bits 24-31 to bits 23-30).
uint32_t ListReference(uint32_t position)
{
    return 0x80000000u | (position >> 24) << 23 | (position & 0x007FFFFFu);
}

// Field indexes of the standard field-type table.
enum : uint8_t {
    kRange, kWide, kZip16, kZip32, kFormat, kScheme, kCount, kNoLabel, kLongLabel, kNoBytes, kPhone, kSurface
};

class AddFieldsTest : public cvnDbTesting::DbTest {
protected:
    using Pool = cvnMapTesting::CCountingEnginePool;

    void SetUp() override
    {
        DbTest::SetUp();
        EngSetFileHooks(&table_);
        EngSetFileCallbacks(&table_);
        RdmInstallEngDbCalls();
        // The start-up cache's buffer comes from the engine pool.
        Pool::Install();
        // Descriptions, texts and a scheme in stream B; its first block is left to the labels.
        auto describe = [this](const std::string& label, uint16_t code) {
            contents_.fieldTypes.emplace_back(contents_.streamB.Add(label), code);
        };
        describe("Range", 0xA400);
        describe("Wide range", 0xB800);
        describe("Zip", 0xC200);
        describe("Zip 32", 0xD800);   // a count of 8 reads 4 bytes
        describe("Format", 0xE400);
        describe("Scheme", 0xF000);
        describe("Count", 0x2100);   // a kind of the attribute interpreters
        describe("", 0xA400);
        contents_.fieldTypes.emplace_back(contents_.streamB.Add(std::string(61, 'x'), false), 0xA400);
        describe("No bytes", 0xA000);
        describe("Phone", 0x1400);
        // A text list's texts follow its description.
        contents_.fieldTypes.emplace_back(contents_.streamB.Add(std::string("Surface\0Paved\0Gravel", 20)), 0x0002);
        phone_ = contents_.streamB.Add("555-0100");
        contents_.streamB.Add("");
        format_ = contents_.streamB.Add("A%B");
        // Side 1 from 0 to 0x8000 of the street, side 2 over the whole; one point each.
        scheme_ = contents_.streamB.Add(std::string("\xF0", 1) + Be16(0) + Be16(0x8000) + Be16(0) + Be16(0xFFFF) +
                                            Be16(0x0001) + Be16(0x4000) + Be16(0x8001) + Be16(0x2000) +
                                            Be16(0xC000 | 8) + Be16(0x8000 | 2),
                                        false);
        // A list header claiming more words than the stream holds.
        longScheme_ = contents_.streamB.Add(std::string(1, '\0') + Be16(0x7FFF), false);
        contents_.streams = true;
        contents_.extended = false;
        contents_.names.Add("");
        boston_ = contents_.names.Add("Boston");
        chicago_ = contents_.names.Add("Chicago");
        contents_.zips = {{2108, boston_, 0, 0}, {60601, chicago_, 0, 0}};
    }
    void TearDown() override
    {
        for (EngDbTask task : engTasks_) {
            EngDbCalls().Close(task);
            EngDbCalls().CloseTask(task);
        }
        EngSetDbCalls(nullptr);
        EngSetFileHooks(nullptr);
        EXPECT_EQ(Pool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        DbTest::TearDown();
    }

    // A field list in stream A: index bytes and values, ended with 255 unless open.
    uint32_t List(const std::string& fields, bool open = false)
    {
        return contents_.streamA.Add(open ? fields : fields + "\xFF", false);
    }

    void Open()
    {
        const std::string path = WriteDatabase(CAddressDbWriter::Build(contents_), "fields");
        ASSERT_EQ(EngDbCalls().OpenTask(&task_, nullptr), 0);
        engTasks_.push_back(task_);
        ASSERT_EQ(EngDbCalls().Open(path.c_str(), "s", task_), 0);
        fields_ = std::make_unique<AddFieldsDiversity>(task_);
        EXPECT_TRUE(fields_->Init(0, {kStreamAFile, kStreamARecordType}, {kStreamBFile, kStreamBRecordType},
                                 {kFieldTypeFile, kFieldTypeRecordType}, nullptr));
        zips_.Bind(task_, &zipCache_);
        zips_.Init(0, kZipFile, kZipRecordType, kNameTextFile, kNameTextRecordType, 0);
    }

    AddressDbContents contents_;
    uint32_t format_ = 0;
    uint32_t scheme_ = 0;
    uint32_t longScheme_ = 0;
    uint32_t phone_ = 0;
    uint32_t boston_ = 0;
    uint32_t chicago_ = 0;
    EngDbTask task_ = nullptr;
    std::vector<EngDbTask> engTasks_;
    std::unique_ptr<AddFieldsDiversity> fields_;
    CDbRecordCache zipCache_;
    ZipCityTbl zips_;
};

std::string Index(uint8_t index)
{
    return std::string(1, static_cast<char>(index));
}

TEST_F(AddFieldsTest, AListDecodesEveryKindIntoSlotsAcrossABlockEnd)
{
    // The list starts 6 bytes before the end of block 1, so the wide range runs into block 2.
    contents_.streamA.PadTo(242);
    const uint32_t list = List(Index(kRange) + Be32(Packed(10, 5, 0)) + Index(kWide) + Be32(0x40000006) +
                               Be32(100000) + Index(kZip16) + Be16(2) + Index(kZip32) + Be32(0x00010002) +
                               Index(kFormat) + Be32(format_) + Index(kScheme) + Be32(scheme_));
    Open();
    ASSERT_TRUE(fields_->IsComplete());
    ASSERT_TRUE(fields_->ReadAllFields(list));
    ASSERT_EQ(fields_->SlotCount(), 6u);
    EXPECT_EQ(fields_->Slot(0)->Word(0), Packed(10, 5, 0));
    EXPECT_EQ(fields_->Slot(1)->Word(0), 0x40000006u);
    EXPECT_EQ(fields_->Slot(1)->Word(1), 100000u) << "read on in the next block";
    EXPECT_EQ(fields_->Slot(2)->Unit(0), 2u);
    EXPECT_EQ(fields_->Slot(3)->Word(0), 0x00010002u);
    EXPECT_STREQ(reinterpret_cast<const char*>(fields_->Slot(4)->value), "A%B");
    const std::shared_ptr<CHouseScheme> scheme = fields_->Slot(5)->scheme;
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->sides[0].end, 0x8000);
    EXPECT_EQ(scheme->sides[1].end, 0xFFFF);
    ASSERT_EQ(scheme->sides[0].points.size(), 1u);
    EXPECT_EQ(scheme->sides[0].points[0].offset, 8);
    EXPECT_EQ(scheme->sides[0].points[0].position, 0x4000);
    EXPECT_EQ(scheme->sides[0].points[0].flags, 3);
    ASSERT_EQ(scheme->sides[1].points.size(), 1u);
    EXPECT_EQ(scheme->sides[1].points[0].offset, 2);
    EXPECT_EQ(scheme->sides[1].points[0].flags, 1);
    EXPECT_EQ(fields_->Slot(6), nullptr);
    EXPECT_STREQ(fields_->SlotLabel(1), "Wide range");
    EXPECT_EQ(fields_->Slot(0)->typeCode, 0xA400);
    EXPECT_EQ(fields_->Slot(3)->typeCode, 0xD800);

    // The slots are reused record after record.
    EXPECT_TRUE(fields_->ReadAllFields(list));
    EXPECT_EQ(fields_->SlotCount(), 6u);
}

TEST_F(AddFieldsTest, ARangeReadsItsSidesPlaceFormatAndSchemeThroughTheTable)
{
    const uint32_t own = List(Index(kRange) + Be32(Packed(10, 5, 0)) + Index(kRange) + Be32(Packed(21, -4, 1)) +
                              Index(kZip16) + Be16(2) + Index(kFormat) + Be32(format_) + Index(kScheme) +
                              Be32(scheme_));
    Open();
    CAddressRange range(fields_.get(), &zips_);
    range.Clear();
    CZipCityRecord recordZip;
    ASSERT_TRUE(zips_.ReadRecord(1, recordZip));
    range.SetRecord(ListReference(own), 1);
    ASSERT_TRUE(range.ReadFull(&recordZip));
    EXPECT_EQ(range.ZipReferenceInUse(), 2u);
    EXPECT_STREQ(range.ZipRecord().GetCity(CZipCityRecord::kPrimary), "Chicago");
    EXPECT_EQ(range.GetSide(0).parity, kParityEven);
    EXPECT_EQ(range.GetSide(1).parity, kParityOdd);
    // Side 1 10..15 widened by its point 10 + 8; side 2 21..17 ordered, its point 23.
    EXPECT_EQ(range.GetSide(0).first, 10);
    EXPECT_EQ(range.GetSide(0).last, 18);
    EXPECT_EQ(range.GetSide(1).first, 17);
    EXPECT_EQ(range.GetSide(1).last, 23);
    range.Normalize();
    EXPECT_STREQ(range.GetSide(0).firstText, "A10B");
    EXPECT_TRUE(range.HasFormats());

    std::vector<CHouseSubRange> stretches;
    ASSERT_TRUE(range.GetSideList(stretches, 0));
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_EQ(stretches[0].end, 0x4000);
    EXPECT_EQ(stretches[0].last, 18);
    EXPECT_EQ(stretches[1].start, 0x4000);
    EXPECT_EQ(stretches[1].end, 0x8000);
    EXPECT_EQ(stretches[1].last, 15);
    EXPECT_TRUE(stretches[0].hasNumbers);
    EXPECT_TRUE(stretches[1].hasNumbers);

    int side = -1;
    double position = -1;
    char nearest[16] = {};
    EXPECT_EQ(range.FindNumber("a12b", &side, &position, nearest, sizeof nearest), 1);
    EXPECT_EQ(side, 0);
}

TEST_F(AddFieldsTest, FailingFieldsFailTheList)
{
    struct Case {
        const char* what;
        std::string fields;
        uint32_t decoded;   // slots before the failure
    };
    const std::vector<Case> cases = {
        {"an index without an entry", Index(kZip16) + Be16(1) + Index(40) + Be16(1), 1},
        {"an empty description", Index(kNoLabel) + Be32(1), 0},
        {"a description without its zero byte", Index(kLongLabel) + Be32(1), 0},
        {"a type code of no bytes", Index(kNoBytes) + Be32(1), 0},
        {"a format text beyond stream B", Index(kFormat) + Be32(40), 0},
        {"a scheme beyond stream B", Index(kScheme) + Be32(0x00000009u), 0},
        {"a scheme cut short", Index(kScheme) + Be32(longScheme_), 0},
    };
    std::vector<uint32_t> lists;
    for (const Case& c : cases) {
        lists.push_back(List(c.fields));
    }
    const uint32_t counted = List(Index(kCount) + "\x03" + Index(kRange) + Be32(Packed(1, 2, 2)));
    // Last: a list that runs off the end of the stream without its 255.
    contents_.streamA.PadTo(244);
    const uint32_t open = List(Index(kZip16) + Be16(1) + Index(kZip16), true);
    Open();
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(fields_->ReadAllFields(lists[i])) << cases[i].what;
        EXPECT_EQ(fields_->SlotCount(), cases[i].decoded) << cases[i].what;
    }
    EXPECT_FALSE(fields_->ReadAllFields(open));
    EXPECT_EQ(fields_->SlotCount(), 1u);
    EXPECT_FALSE(fields_->ReadAllFields(0)) << "block 0";

    // A failing list fails the range too.
    CAddressRange range(fields_.get(), &zips_);
    range.Clear();
    range.SetRecord(ListReference(lists[1]), 1);
    EXPECT_FALSE(range.ReadFull(nullptr));
    range.Clear();
    range.SetRecord(ListReference(counted), 1);
    EXPECT_FALSE(range.ReadFull(nullptr));
    EXPECT_TRUE(fields_->ReadAllFields(counted));
}

TEST_F(AddFieldsTest, AdditionalFieldsDecodeIntoLabelledItems)
{
    const uint32_t list = List(Index(kPhone) + Be32(phone_) + Index(kSurface) + "\x01" + Index(kRange) +
                               Be32(Packed(1, 2, 2)) + Index(kFormat) + Be32(format_));
    const uint32_t range = List(Index(kRange) + Be32(Packed(1, 2, 2)));
    const uint32_t failing = List(Index(kPhone) + Be32(phone_) + Index(40));
    Open();
    ASSERT_TRUE(fields_->DecodeItems(ListReference(list)));
    ASSERT_EQ(fields_->ItemCount(), 4u);
    // The range reuses the slots; the items stay.
    ASSERT_TRUE(fields_->ReadAllFields(range));
    const std::vector<std::pair<std::string, std::string>> items = {
        {"Phone", "555-0100"}, {"Surface", "Gravel"}, {"Range", ""}, {"Format", "A%B"}};
    for (uint32_t i = 0; i < items.size(); ++i) {
        EXPECT_STREQ(fields_->ItemLabel(i), items[i].first.c_str()) << i;
        EXPECT_STREQ(fields_->ItemText(i), items[i].second.c_str()) << i;
    }
    EXPECT_EQ(fields_->ItemText(4), nullptr);
    EXPECT_EQ(fields_->ItemLabel(4), nullptr);
    fields_->ClearItems();
    EXPECT_EQ(fields_->ItemCount(), 0u);
    EXPECT_FALSE(fields_->DecodeItems(ListReference(failing)));
    ASSERT_EQ(fields_->ItemCount(), 1u) << "the items before the failing field";
    EXPECT_STREQ(fields_->ItemText(0), "555-0100");
}

TEST_F(AddFieldsTest, AListEndsAfter256Fields)
{
    std::string fields;
    for (int i = 0; i < 300; ++i) {
        fields += Index(kZip16) + Be16(static_cast<uint32_t>(i));
    }
    const uint32_t list = List(fields);
    Open();
    EXPECT_FALSE(fields_->ReadAllFields(list)) << "no end within 256 fields";
    EXPECT_EQ(fields_->SlotCount(), AddFieldsDiversity::kMaxSlots);
    EXPECT_EQ(fields_->Slot(255)->Unit(0), 255u);
}

TEST_F(AddFieldsTest, TheFirstFieldOfAKindIsFound)
{
    const uint32_t list = List(Index(kZip16) + Be16(7) + Index(kFormat) + Be32(format_) + Index(kZip32) +
                               Be32(0x00030004) + Index(kZip32) + Be32(9));
    const uint32_t failing = List(Index(kZip16) + Be16(7) + Index(40) + Index(kZip32) + Be32(9));
    Open();
    char out[8] = "junk";
    ASSERT_TRUE(fields_->ReadFieldOfKind(list, 13, out, sizeof out));
    CAddressFieldSlot slot;
    std::memcpy(slot.value, out, sizeof out);
    EXPECT_EQ(slot.Word(0), 0x00030004u) << "the first of its kind";
    ASSERT_TRUE(fields_->ReadFieldOfKind(list, 12, out, sizeof out));
    std::memcpy(slot.value, out, sizeof out);
    EXPECT_EQ(slot.Unit(0), 7u);
    char text[3] = {};
    ASSERT_TRUE(fields_->ReadFieldOfKind(list, 14, text, sizeof text));
    EXPECT_STREQ(text, "A%") << "cut to the room";
    EXPECT_FALSE(fields_->ReadFieldOfKind(list, 11, out, sizeof out));
    EXPECT_STREQ(out, "");
    std::strcpy(out, "junk");
    EXPECT_FALSE(fields_->ReadFieldOfKind(failing, 13, out, sizeof out)) << "a failing field before it";
    EXPECT_STREQ(out, "");
}

TEST_F(AddFieldsTest, IncompletePartsAreNotComplete)
{
    Open();
    AddFieldsDiversity table(task_);
    EXPECT_FALSE(table.Init(0, {kStreamAFile, 9999}, {kStreamBFile, kStreamBRecordType},
                            {kFieldTypeFile, kFieldTypeRecordType}, nullptr));
    EXPECT_FALSE(table.IsComplete());
    EXPECT_FALSE(table.ReadAllFields(List(Index(kZip16) + Be16(1))));
    AddFieldsDiversity never(task_);
    never.Reset();
    EXPECT_FALSE(never.IsComplete());
}

TEST_F(AddFieldsTest, TheHandlesMakerOpensClonesAndFreesTables)
{
    const uint32_t list = List(Index(kZip16) + Be16(4));
    Open();
    IAddFieldsTables& maker = CAddFieldsTables::Instance();
    ILayerAddFields* table = maker.Create(0, task_);
    ASSERT_NE(table, nullptr);
    // The handle's order: stream A, stream B, the field-type records.
    const int32_t files[IAddFieldsTables::kParts] = {kStreamAFile, kStreamBFile, kFieldTypeFile};
    const int32_t types[IAddFieldsTables::kParts] = {kStreamARecordType, kStreamBRecordType, kFieldTypeRecordType};
    ASSERT_TRUE(maker.Init(*table, 0, files, types));
    ASSERT_TRUE(table->ReadAllFields(list));
    EXPECT_EQ(table->Slot(0)->Unit(0), 4u);

    EngDbTask second = nullptr;
    ASSERT_EQ(EngDbCalls().Clone(&second, task_), 0);
    engTasks_.push_back(second);
    ILayerAddFields* clone = maker.Clone(*table, second);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->ReadAllFields(list));
    // A database without additional fields has a table that is never opened: it clones too.
    ILayerAddFields* unopened = maker.Create(1, task_);
    ILayerAddFields* unopenedClone = maker.Clone(*unopened, second);
    EXPECT_NE(unopenedClone, nullptr);
    EXPECT_FALSE(unopenedClone->ReadAllFields(list));
    const int32_t broken[IAddFieldsTables::kParts] = {kStreamARecordType, 9999, kFieldTypeRecordType};
    EXPECT_FALSE(maker.Init(*unopened, 0, files, broken)) << "incomplete";
    for (ILayerAddFields* t : {table, clone, unopened, unopenedClone}) {
        maker.Destroy(t);
    }
}

TEST_F(AddFieldsTest, StartUpCacheGivesCountsAndFieldTypes)
{
    // Stream A of 2 blocks, stream B of 1 and a table of one 16-bit zip field whose
    // description is stream B's first text, though the database holds other entries.
    std::string entry = Be32(0) + Be32(0) + Be32(0);
    const uint32_t counts[3] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        for (int b = 0; b < 4; ++b) {
            entry[static_cast<size_t>(4 * i + b)] = static_cast<char>(counts[i] >> (8 * b) & 0xFF);
        }
    }
    entry += "\xFF";
    const uint32_t description = contents_.fieldTypes[kZip16].first;
    for (int b = 0; b < 4; ++b) {
        entry.push_back(static_cast<char>(description >> (8 * b) & 0xFF));
    }
    entry += "\xC2";
    entry.push_back('\0');
    contents_.streamA.PadTo(247);
    const uint32_t list = List(Index(0) + Be16(5));
    contents_.streamA.Add(std::string(300, '\0'), false);
    cvnMapTesting::CFastCacheWriter::Write(cvnMapTesting::CFastCacheWriter::DatabaseCache({entry}),
                                           Host("SDMMC/fields/fast_db.dta"));
    cvnMapTesting::CFirstEntrySource set("\\SDMMC\\fields\\base.img", true);
    CEngineState state;
    state.LoadCacheList(set);
    state.SelectCache(0, kFastCacheDatabase);
    ASSERT_TRUE(EngFastCacheCursor.Holds(CFastCacheCursor::kDatabaseRecordSize));
    Open();
    EXPECT_EQ(EngFastCacheCursor.Remaining(), 0u) << "the record was taken";
    state.ReleaseCache();
    ASSERT_TRUE(fields_->IsComplete());
    EXPECT_EQ(fields_->StreamA()->count, 2u);
    EXPECT_EQ(fields_->StreamB()->count, 1u);
    ASSERT_EQ(fields_->FieldTypes()->count, 1u);
    ASSERT_TRUE(fields_->ReadAllFields(list)) << "the list ends in block 2";
    ASSERT_EQ(fields_->SlotCount(), 1u);
    EXPECT_EQ(fields_->Slot(0)->Unit(0), 5u);
    EXPECT_STREQ(fields_->SlotLabel(0), "Zip");
    EXPECT_FALSE(fields_->ReadAllFields(CStreamNumberSource::ToPosition(2 * 248))) << "block 3 lies beyond the count";
}

TEST_F(AddFieldsTest, ACloneReadsOnASecondThread)
{
    const uint32_t list = List(Index(kRange) + Be32(Packed(1, 8, 2)) + Index(kZip32) + Be32(1));
    Open();
    EngDbTask second = nullptr;
    ASSERT_EQ(EngDbCalls().Clone(&second, task_), 0);
    engTasks_.push_back(second);
    AddFieldsDiversity clone;
    ASSERT_TRUE(clone.CloneFrom(*fields_, second));
    ZipCityTbl zips;
    zips.CloneFrom(zips_);
    CDbRecordCache zipCache;
    zips.Bind(second, &zipCache);
    bool read = false;
    int32_t last = 0;
    std::string city;
    std::thread reader([&] {
        CAddressRange range(&clone, &zips);
        range.Clear();
        range.SetRecord(ListReference(list), 2);
        read = range.ReadFull(nullptr);
        last = range.GetSide(1).last;
        city = range.ZipRecord().GetCity(CZipCityRecord::kPrimary) != nullptr
                   ? range.ZipRecord().GetCity(CZipCityRecord::kPrimary)
                   : "";
    });
    reader.join();
    EXPECT_TRUE(read);
    EXPECT_EQ(last, 9);
    EXPECT_EQ(city, "Boston");
}

TEST(StreamNumberSource, PositionsAndRunningBytesMeet)
{
    EXPECT_EQ(CStreamNumberSource::ToLinear(1), 0u);
    EXPECT_EQ(CStreamNumberSource::ToLinear(247u << 24 | 1), 247u);
    EXPECT_EQ(CStreamNumberSource::ToLinear(2), 248u);
    EXPECT_EQ(CStreamNumberSource::ToPosition(248), 2u);
    EXPECT_EQ(CStreamNumberSource::ToLinear(0), 0xFFFFFFFFu) << "block 0";
    EXPECT_EQ(CStreamNumberSource::ToLinear(248u << 24 | 1), 0xFFFFFFFFu) << "offset past the block";
    EXPECT_EQ(CStreamNumberSource::ToPosition(0xFFFFFFFFu), 0xFFFFFFFFu);
}

}  // namespace
