// The text record filled from a place record: its name references, kind texts, full name, note,
// alternative names and the name parts read from the name record.
#include "CFeatureCursor.h"
#include "CTextRecord.h"
#include "FakeNameSource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace cvnNameTesting;

constexpr int32_t kKey = 40;
constexpr int32_t kRecord = 400;

class TextRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeRecordType street;
        street.name = "STREET";
        street.text = "Street";
        street.fields = {{"NAME", "Street name", 1, 3}, {"PREFIX", "", 1, 0}, {"MEDIA", "", 2, 0}};
        source_.types = {FakeRecordType{"CITY", "City", {{"NAME", "City name", 1, 0}}, {}}, street};
        source_.recordOfKey[kKey] = kRecord;
        source_.namesByKey[kKey] = "N Main St";
        source_.recordTexts[kRecord] = "Main\3Open daily";
        source_.parts[kKey] = FakeNameParts{{"PREFIX", "MEDIA"}, {"N", "main.jpg"}};
        source_.groupValues[kKey] = {3, 4};
        cursor_.MoveTo(CFeaturePos{0, 1, 1, 1});   // positioned; nothing decodes
        record_.Bind(&cursor_, &state_);
        positions_[0] = CFeaturePos{0, 5, 6, 7};
        place_.loaded = true;
        place_.positions = positions_;
        place_.positionCount = 1;
        place_.nameIndex = kKey;
        place_.nameOffset = kRecord;
        place_.labelLayer = 2;      // record type 1
        place_.labelPriority = 1;   // its field 0
        place_.source = &source_;
    }

    FakeNameSource source_;
    CFeatureCursor cursor_{nullptr, nullptr};
    uint8_t state_ = CFeatureCursor::kPositioned;
    CTextRecord record_;
    CFeaturePos positions_[1];
    CFeaturePlaceRecord place_;
};

TEST_F(TextRecordTest, APlaceRecordGivesTheReferencesAndTheKindTexts)
{
    ASSERT_EQ(record_.Load(place_), 1);
    EXPECT_TRUE(record_.IsValid());
    EXPECT_TRUE(record_.HasName());
    EXPECT_EQ(record_.KindIndex(), 1);
    EXPECT_EQ(record_.SubkindIndex(), 0);
    EXPECT_STREQ(record_.KindName(), "STREET");
    EXPECT_EQ(record_.GetNameOffset(), kKey);
    EXPECT_EQ(record_.GetNameIndex(), kRecord);

    EXPECT_STREQ(record_.GetName(), "NAME");
    EXPECT_STREQ(record_.GetKindText(), "Street");
    EXPECT_STREQ(record_.GetSubkindText(), "Street name");
    EXPECT_STREQ(record_.GetFullName(), "N Main St");
    EXPECT_EQ(source_.typeTextReads, 1);

    // The same source and key again: kept, texts not read again.
    ASSERT_EQ(record_.Load(place_), 1);
    EXPECT_STREQ(record_.GetKindText(), "Street");
    EXPECT_EQ(source_.typeTextReads, 1);
}

TEST_F(TextRecordTest, AnEmptyPlaceRecordLeavesTheRecordInvalid)
{
    ASSERT_EQ(record_.Load(place_), 1);
    CFeaturePlaceRecord empty = place_;
    empty.nameIndex = kKey + 1;
    empty.positionCount = 0;
    EXPECT_EQ(record_.Load(empty), 0);
    EXPECT_FALSE(record_.IsValid());
    EXPECT_EQ(record_.GetName(), nullptr);
    EXPECT_EQ(record_.GetFullName(), nullptr);
    EXPECT_EQ(record_.GetPartCount(), 0);
    EXPECT_EQ(record_.GetGroupCount(), 0);
}

TEST_F(TextRecordTest, WithoutAKeyTheFullNameIsReadByTheRecordAndWithNeitherThereIsNone)
{
    place_.nameIndex = -1;
    ASSERT_EQ(record_.Load(place_), 1);
    // A place record gives both references as they are: a key of -1 is not looked up.
    EXPECT_EQ(record_.GetNameOffset(), -1);
    source_.recordTexts[kRecord] = "Main St";
    EXPECT_STREQ(record_.GetFullName(), "Main St");

    place_.nameOffset = -1;
    CTextRecord none;
    none.Bind(&cursor_, &state_);
    ASSERT_EQ(none.Load(place_), 1);
    EXPECT_EQ(none.GetFullName(), nullptr);

    // A read that fails gives an empty name, kept.
    place_.nameIndex = kKey + 1;
    CTextRecord failing;
    failing.Bind(&cursor_, &state_);
    ASSERT_EQ(failing.Load(place_), 1);
    EXPECT_STREQ(failing.GetFullName(), "");
}

TEST_F(TextRecordTest, TheNoteIsTheTextBehindCharacterThreeCutTo99)
{
    ASSERT_EQ(record_.Load(place_), 1);
    EXPECT_STREQ(record_.GetNote(), "Open daily");

    CTextRecord other;
    other.Bind(&cursor_, &state_);
    source_.recordTexts[kRecord] = "Main\3" + std::string(150, 'x');
    ASSERT_EQ(other.Load(place_), 1);
    EXPECT_EQ(std::string(other.GetNote()), std::string(CTextRecord::kNoteChars, 'x'));

    source_.recordTexts[kRecord] = "Main";
    CTextRecord plain;
    plain.Bind(&cursor_, &state_);
    ASSERT_EQ(plain.Load(place_), 1);
    EXPECT_STREQ(plain.GetNote(), "");
}

TEST_F(TextRecordTest, AlternativeNamesAreCopied)
{
    CAltName alt{};
    alt.bytes[0] = 9;
    source_.alternatives[kRecord] = {alt, alt};
    ASSERT_EQ(record_.Load(place_), 1);
    ASSERT_EQ(record_.GetAltCount(), 2);
    source_.alternatives[kRecord][0].bytes[0] = 1;
    EXPECT_EQ(record_.GetAltAt(0)->bytes[0], 9);
    EXPECT_EQ(record_.GetAltAt(2), nullptr);
}

TEST_F(TextRecordTest, NamePartsComeFromTheTableAndTheNameRecord)
{
    ASSERT_EQ(record_.Load(place_), 1);
    // The name field's part total 3 gives the two fields behind it.
    ASSERT_EQ(record_.GetPartCount(), 2);
    EXPECT_STREQ(record_.GetPartRaw(0), "PREFIX");
    EXPECT_STREQ(record_.GetPartRaw(1), "MEDIA");
    EXPECT_FALSE(record_.IsPartSpecial(0));
    EXPECT_TRUE(record_.IsPartSpecial(1));   // its field is not of kind 1
    EXPECT_EQ(source_.partReads, 0);

    EXPECT_STREQ(record_.GetPart(0), "N");
    EXPECT_STREQ(record_.GetPart(1), "main.jpg");
    EXPECT_EQ(record_.GetPart(2), nullptr);   // the count itself
    EXPECT_EQ(record_.GetGroupValue1(), 3);
    EXPECT_EQ(record_.GetGroupValue2(), 4);
    EXPECT_EQ(source_.partReads, 1);   // read once
}

TEST_F(TextRecordTest, WithoutATableThePartsAreTheNameRecordsAndGroupValuesMayFail)
{
    source_.hasTable = false;
    source_.groupValues.clear();
    ASSERT_EQ(record_.Load(place_), 1);
    EXPECT_EQ(record_.KindIndex(), -1);
    EXPECT_STREQ(record_.GetName(), "");
    // The name record gives the parts, raw texts and texts.
    ASSERT_EQ(record_.GetPartCount(), 2);
    EXPECT_STREQ(record_.GetPartRaw(1), "MEDIA");
    EXPECT_STREQ(record_.GetPart(0), "N");
    EXPECT_FALSE(record_.IsPartSpecial(1));
    EXPECT_EQ(record_.GetGroupValue1(), CTextRecord::kNoGroupValue);
}

}  // namespace
