// The cursor's name facets over decoded features: text features (kind 16) give their label bytes,
// texts and name references to the attribute and text records, box features (kind 15) their
// label record; the feature record reads them as its clients do. Cells hold records written
// here, decoded by the engine's own decoders.
#include "CDecoderSet.h"
#include "CEngLayerRecord.h"
#include "CFeatureRecord.h"
#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CHostFileWriter.h"
#include "CImageList.h"
#include "CIniFile.h"
#include "CIniTextWriter.h"
#include "CMediaFileWriter.h"
#include "CMapData.h"
#include "CMarineTypeMap.h"
#include "CRecordDecoderKinds.h"
#include "CRecordPayloadWriter.h"
#include "CSemanticTypeTable.h"
#include "CTextRecord.h"
#include "DecodedLayersTest.h"
#include "FakeNameSource.h"
#include "IAttributeTableContent.h"
#include "IDbCollation.h"
#include "IFeatureImages.h"
#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"
#include "RecordBytesContainers.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cvnLayerQueryTesting;
using namespace cvnNameTesting;

constexpr uint16_t kTextLayer = 31;   // engine layer 0
constexpr uint16_t kBoxLayer = 32;    // engine layer 1
constexpr uint16_t kPointLayer = 34;  // engine layer 2
constexpr uint32_t kTextCell = 42;
constexpr uint32_t kBoxCell = 43;
constexpr uint32_t kPointCell = 44;
constexpr int32_t kPlainId = 77;
constexpr uint32_t kReferenceId = 0xF8000005u;   // name index 6

void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// A record: size, two unread bytes, a box of 10 x 10 units at the cell origin, the body.
std::vector<uint8_t> Record(const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> out;
    Put16(out, static_cast<uint16_t>(20 + body.size()));
    Put16(out, 0);
    for (int32_t v : {10, 10, 20, 20}) {
        Put32(out, static_cast<uint32_t>(v));
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A text feature's body: label layer, label priority, id, the text (parts split by tabs), the
// name-index mark with its rotated word, the trailing mark with its value.
std::vector<uint8_t> TextBody(uint8_t labelLayer, uint8_t priority, uint32_t id, const std::string& text)
{
    std::vector<uint8_t> body{labelLayer, priority};
    Put32(body, id);
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
    Put16(body, 0x0070);   // text total 7
    body.push_back(1);
    Put32(body, 0x12345678u);
    return body;
}

// A box feature's body: type, id high word, value, id low word, level.
std::vector<uint8_t> BoxBody(uint16_t high, uint16_t value, uint16_t low, uint16_t level)
{
    std::vector<uint8_t> body{1};
    Put16(body, high);
    Put16(body, value);
    Put16(body, low);
    Put16(body, level);
    return body;
}

class FeatureNamesDecodeTest : public DecodedLayersTest<RecordBytesContainers, CRecordDecoderKinds> {
protected:
    void SetUp() override
    {
        DecodedLayersTest::SetUp();
        records_.cells[kTextCell] = {
            Record(TextBody(2, 1, kPlainId, "Main\tSt\tN")),
            Record(TextBody(9, 1, kReferenceId, "Lake")),
        };
        records_.cells[kBoxCell] = {
            Record(BoxBody(0, 7, 4, 3)),            // label id 4
            Record(BoxBody(0xFFFF, 7, 0xFFFF, 3)),  // no label
            Record(BoxBody(0, 8, 9, 3)),            // a label of another layer
        };
        // Point features with an attribute block of text only (marker 251).
        records_.cells[kPointCell] = {
            Record({251, 0, 0x40, 0x7B}),
            Record({251, 0, 0x40, 0x7B, 0x01}),
            Record({251, 0, 0x78, 0x56, 0x34, 0x12}),
        };
        ASSERT_NO_FATAL_FAILURE(OpenLayers({Layer(kTextLayer, 0, 16), Layer(kBoxLayer, 0, 15),
                                                          Layer(kPointLayer, 0, 11)}));

        FakeRecordType street;
        street.name = "STREET";
        street.text = "Street";
        street.fields = {{"NAME", "Street name", 1, 3}, {"SUFFIX", "", 1, 0}, {"PREFIX", "", 1, 0}};
        street.priorityFields[1] = 0;
        source_.types = {FakeRecordType{"CITY", "City", {}, {}}, street};
        source_.recordTexts[kPlainId] = "Main Street";
        source_.recordOfKey[6] = 60;
        source_.namesByKey[6] = "Lake Shore";
        source_.parts[90] = FakeNameParts{{"SUFFIX", "PREFIX"}, {"Street", "North"}};
        source_.recordOfKey[90] = kPlainId;
        source_.labels[5] = FakeLabel{"Elm Park", 70, 2, 1};
        source_.labels[10] = FakeLabel{"Far", 71, 2, 0};
        sources_.sources[0] = &source_;
        sources_.sources[1] = &source_;
        sources_.levels[70] = 12;
    }

    FakeNameSource source_;
    FakeNameSources sources_;
};

TEST_F(FeatureNamesDecodeTest, ATextFeatureGivesItsLabelBytesAndTexts)
{
    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    const CFeatureAttrRecord* attr = cursor.GetAttributeRecord();
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->RecordKind(), 16);
    EXPECT_EQ(attr->KindFlags(), CFeatureAttrRecord::kKind16Flag);
    EXPECT_EQ(attr->LabelLayer(), 2);
    EXPECT_EQ(attr->LabelPriority(), 1);
    EXPECT_EQ(attr->GetTextTotal(), 7);
    EXPECT_EQ(attr->GetTextValue(), 0x12345678u);
    EXPECT_EQ(attr->NameReference(), kPlainId);
    EXPECT_EQ(attr->IsNameIndexed(), 0);
    EXPECT_EQ(attr->GetKind(), CFeatureAttrRecord::kNoKind);

    CTextRecord* text = cursor.GetTextRecord();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->HasName());
    EXPECT_EQ(text->KindIndex(), 1);   // label layer 2
    EXPECT_EQ(text->SubkindIndex(), 0);
    EXPECT_STREQ(text->KindName(), "STREET");
    EXPECT_STREQ(text->GetKindText(), "Street");
    EXPECT_STREQ(text->GetName(), "NAME");
    EXPECT_EQ(text->GetNameIndex(), kPlainId);
    EXPECT_STREQ(text->GetFullName(), "Main Street");   // read by the name record
    EXPECT_EQ(source_.typeTextReads, 1);

    // The same feature again keeps the texts; another one loads its own.
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    EXPECT_EQ(cursor.GetTextRecord(), text);
    EXPECT_STREQ(text->GetKindText(), "Street");
    EXPECT_EQ(source_.typeTextReads, 1);

    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 2});
    EXPECT_FALSE(text->IsValid());
    ASSERT_EQ(cursor.GetTextRecord(), text);
    EXPECT_EQ(text->KindIndex(), -1);   // label layer 9: beyond the record types
    EXPECT_STREQ(text->GetName(), "");
    // A reference id names the name by index: the key.
    EXPECT_EQ(cursor.GetAttributeRecord()->IsNameIndexed(), 1);
    EXPECT_EQ(text->GetNameOffset(), 6);
    EXPECT_EQ(text->GetNameIndex(), 60);
    EXPECT_STREQ(text->GetFullName(), "Lake Shore");
}

TEST_F(FeatureNamesDecodeTest, NamesKeptInTheFeaturesAndTheirPartsComeFromTheDecoder)
{
    source_.textsInFeatures = true;
    source_.groupCount = 1;
    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    CTextRecord* text = cursor.GetTextRecord();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetFullName(), "Main");
    ASSERT_EQ(text->GetPartCount(), 2);
    // The first group's part is the feature's own, the rest the name record's.
    EXPECT_STREQ(text->GetPart(0), "St");
    EXPECT_EQ(source_.partReads, 0);
    EXPECT_STREQ(text->GetPart(1), "North");
    EXPECT_EQ(source_.partReads, 1);
    EXPECT_EQ(text->GetPart(2), nullptr);
}

// A place of the place database as a text feature: category and subcategory in its label
// bytes, its group in the name-index word, its unique number as the trailing value, its name
// and texts as its parts. Other kinds answer no group, number, name or texts.
TEST_F(FeatureNamesDecodeTest, ThePlaceReadsOfATextFeature)
{
    cvnMapTesting::CRecordPayloadWriter::Place place;
    place.category = 3;
    place.subcategory = 2;
    place.id = 0xF8000017u;
    place.name = "Pizza Roma";
    place.texts = {"HOURS 9-5", "", "PHONE 555"};
    place.group = 0xABCD;
    place.uniqueNumber = 0x80000001u;
    const std::string payload = cvnMapTesting::CRecordPayloadWriter::PlacePayload(place);
    records_.cells[kTextCell].push_back(Record(std::vector<uint8_t>(payload.begin(), payload.end())));

    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 3});
    ASSERT_NE(cursor.GetGeometry(), nullptr);
    CFeatureReader* reader = cursor.GetGeometry()->Reader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetLabelLayer(), 3);
    EXPECT_EQ(reader->GetLabelPriority(), 2);
    EXPECT_EQ(reader->GetGroupNumber(), 0xABCD);
    EXPECT_EQ(reader->GetUniqueNumber(), 0x80000001u);
    EXPECT_STREQ(reader->GetPlaceName(), "Pizza Roma");
    ASSERT_EQ(reader->GetTextCount(), 3u);
    EXPECT_STREQ(reader->GetTextAt(0), "HOURS 9-5");
    EXPECT_STREQ(reader->GetTextAt(1), "");
    EXPECT_STREQ(reader->GetTextAt(2), "PHONE 555");
    EXPECT_EQ(reader->GetTextAt(3), nullptr);

    // The fixture's own text feature: name index 7, trailing value 0x12345678.
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    reader = cursor.GetGeometry()->Reader();
    EXPECT_EQ(reader->GetGroupNumber(), 7);
    EXPECT_EQ(reader->GetUniqueNumber(), 0x12345678u);
    EXPECT_STREQ(reader->GetPlaceName(), "Main");
    EXPECT_EQ(reader->GetTextCount(), 2u);

    cursor.MoveTo(CFeaturePos{0, kBoxLayer, kBoxCell, 1});
    reader = cursor.GetGeometry()->Reader();
    EXPECT_EQ(reader->GetGroupNumber(), 0);
    EXPECT_EQ(reader->GetUniqueNumber(), 0u);
    EXPECT_EQ(reader->GetPlaceName(), nullptr);
    EXPECT_EQ(reader->GetTextCount(), 0u);
    EXPECT_EQ(reader->GetTextAt(0), nullptr);
}

TEST_F(FeatureNamesDecodeTest, APlaceRecordsTextFeatureIsReadWhereverTheCursorStands)
{
    source_.textsInFeatures = true;
    source_.groupCount = 2;
    const CFeaturePos positions[] = {{0, kTextLayer, kTextCell, 1}};
    CFeaturePlaceRecord place;
    place.loaded = true;
    place.positions = positions;
    place.positionCount = 1;
    place.nameIndex = 90;
    place.labelLayer = 2;
    place.labelPriority = 1;
    place.source = &source_;
    // The cursor stands on another text feature; the text record is the place record's.
    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 2});
    CTextRecord text;
    uint8_t state = CFeatureCursor::kPositioned;
    text.Bind(&cursor, &state);
    ASSERT_EQ(text.Load(place), 1);
    EXPECT_STREQ(text.GetFullName(), "Main");
    ASSERT_EQ(text.GetPartCount(), 2);
    EXPECT_STREQ(text.GetPart(0), "St");
    EXPECT_STREQ(text.GetPart(1), "N");
    EXPECT_EQ(source_.partReads, 0);   // both parts are the feature's own
}

TEST_F(FeatureNamesDecodeTest, APositionOverrideStandsBeforeTheDecodedValuesUntilTheMove)
{
    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    CFeatureAttrRecord* attr = cursor.GetAttributeRecord();
    ASSERT_NE(attr, nullptr);
    attr->Override().Fill(99, true, 4, 40, 5, 6);
    EXPECT_EQ(attr->NameReference(), 99);
    EXPECT_EQ(attr->IsNameIndexed(), 1);
    EXPECT_EQ(attr->TypeByte(), 4);
    EXPECT_EQ(attr->LabelLayer(), 5);
    EXPECT_EQ(attr->LabelPriority(), 6);
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 2});
    attr = cursor.GetAttributeRecord();
    ASSERT_NE(attr, nullptr);
    EXPECT_FALSE(attr->Override().IsValid());
    EXPECT_EQ(attr->NameReference(), 6);
    EXPECT_EQ(attr->LabelLayer(), 9);
}

TEST_F(FeatureNamesDecodeTest, ABoxFeatureGivesItsLabelRecord)
{
    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    cursor.MoveTo(CFeaturePos{0, kBoxLayer, kBoxCell, 1});
    const CLabelRecord* label = cursor.GetLabelRecord();
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->Text(), "Elm Park");
    EXPECT_EQ(label->BoxValue(), 7);
    EXPECT_EQ(label->LayerIndex(), 1);
    EXPECT_EQ(label->RecordValue(), 70);
    EXPECT_EQ(label->LayerByte(), 2);
    EXPECT_EQ(label->Level(), 12);   // from the layer's key table
    EXPECT_EQ(label->ClassWord(), -1);   // no attribute tables
    EXPECT_EQ(label->Box().minX, static_cast<int32_t>(kBoxCell % kGrid) * kCellSize + 10);
    EXPECT_EQ(cursor.GetAttributeRecord()->GetSubKind(), 12);
    // The full name of a box feature is its label's text.
    CTextRecord* text = cursor.GetTextRecord();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetFullName(), "Elm Park");

    // No label id, and a label of another layer: no record, and an empty full name.
    for (uint32_t record : {2u, 3u}) {
        cursor.MoveTo(CFeaturePos{0, kBoxLayer, kBoxCell, record});
        EXPECT_EQ(cursor.GetLabelRecord(), nullptr) << record;
        EXPECT_EQ(cursor.GetAttributeRecord()->GetSubKind(), CFeatureAttrRecord::kNoSubKind);
        ASSERT_NE(cursor.GetTextRecord(), nullptr);
        EXPECT_STREQ(cursor.GetTextRecord()->GetFullName(), "") << record;
    }
}

TEST_F(FeatureNamesDecodeTest, AMoveToAPlaceRecordPutsItsNamesBeforeTheFeatures)
{
    const CFeaturePos positions[] = {{0, kTextLayer, kTextCell, 1}};
    CFeaturePlaceRecord place;
    place.loaded = true;
    place.positions = positions;
    place.positionCount = 1;
    place.nameIndex = 6;
    place.nameOffset = 60;
    place.namesByIndex = true;
    place.labelLayer = 2;
    place.labelPriority = 1;
    place.source = &source_;

    // A cursor that never stood on a feature moves too.
    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    cursor.MoveToPosition(place, 0);
    EXPECT_EQ(cursor.PositionState(), CFeatureCursor::kPositioned | CFeatureCursor::kFromPlaceRecord);
    const CFeatureAttrRecord* attr = cursor.GetAttributeRecord();
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->NameReference(), 6);   // the feature's own is 77
    EXPECT_EQ(attr->IsNameIndexed(), 1);
    EXPECT_EQ(attr->LabelLayer(), 2);
    CTextRecord* text = cursor.GetTextRecord();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetNameOffset(), 6);
    EXPECT_EQ(text->GetNameIndex(), 60);
    EXPECT_STREQ(text->GetFullName(), "Lake Shore");
    EXPECT_STREQ(text->GetKindText(), "Street");

    // Reset while on the place record, the text record reads the feature's own names rather
    // than claiming the place record's it no longer holds.
    cursor.ResetValidParts();
    text = cursor.GetTextRecord();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetNameIndex(), kPlainId);
    EXPECT_STREQ(text->GetFullName(), "Main Street");

    // Without a table the override takes the type byte and its mapped type.
    source_.hasTable = false;
    const uint16_t mapped[] = {10, 11, 12, 13};
    place.typeList = mapped;
    place.typeCount = 4;
    place.namesByIndex = false;
    for (const auto& [type, expected] : {std::pair<uint8_t, int16_t>{3, 13}, {9, 9}}) {
        place.typeByte = type;
        CFeatureCursor other(&data_, nullptr, nullptr, &sources_);
        other.MoveToPosition(place, 0);
        const CFeatureAttrRecord* a = other.GetAttributeRecord();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Override().MappedType(), expected) << int(type);
        EXPECT_EQ(a->TypeByte(), type);
        EXPECT_EQ(a->NameReference(), 60);   // by offset
        EXPECT_EQ(a->IsNameIndexed(), 0);
        EXPECT_EQ(a->LabelLayer(), 255);
    }

    // An index equal to the position count leaves the cursor not positioned.
    cursor.MoveToPosition(place, 1);
    EXPECT_EQ(cursor.PositionState(), 0);
    EXPECT_EQ(cursor.GetGeometry(), nullptr);
    EXPECT_EQ(cursor.GetTextRecord(), nullptr);
}

TEST_F(FeatureNamesDecodeTest, TheShapeTextIsTheFeaturesOwnElseItsFullName)
{
    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    EXPECT_STREQ(cursor.GetFeatureText(), "Main");
    EXPECT_STREQ(cursor.GetShapeText(), "Main");
    EXPECT_EQ(cursor.PeekTextRecord(), nullptr);   // no text record needed

    cursor.MoveTo(CFeaturePos{0, kBoxLayer, kBoxCell, 1});
    EXPECT_EQ(cursor.GetFeatureText(), nullptr);
    EXPECT_STREQ(cursor.GetShapeText(), "Elm Park");

    // Not positioned: nothing.
    cursor.Invalidate();
    EXPECT_EQ(cursor.GetShapeText(), nullptr);
}

struct MapDeleter {
    void operator()(CMarineTypeMap* map) const { map->Destroy(); }
};

// Marine types over three engine layers, layer 2 holding soundings; the map keeps pointers into
// the tables, so they live as long as it does.
struct SoundingTypes {
    SoundingTypes()
    {
        types.SetTable(points, 1, 0);
        layers[0].semanticType = layers[1].semanticType = CEngLayerRecord::kNoType;
        layers[2].semanticType = 7;
        marine->BindFeatureTypes(layers, 3, classes, 1, &types);
    }
    SemanticTypeEntry points[1] = {{"msounding_point", {0, 0}, 7}};
    CSemanticTypeTable types;
    CEngLayerRecord layers[3] = {};
    const int classes[1] = {1};
    std::unique_ptr<CMarineTypeMap, MapDeleter> marine{new CMarineTypeMap};
};

TEST_F(FeatureNamesDecodeTest, TheExtendedRecordClassifiesSoundingsThroughTheMarineTypes)
{
    SoundingTypes sounding;
    CFeatureCursor cursor(&data_, nullptr);
    cursor.SetMarineTypes(sounding.marine.get());
    cursor.MoveTo(CFeaturePos{0, kPointLayer, kPointCell, 1});
    const CFeatureExtRecord* ext = cursor.GetExtRecord();
    ASSERT_NE(ext, nullptr);
    EXPECT_STREQ(ext->HexText(), "407B");
    EXPECT_EQ(ext->GetMarineType(), static_cast<uint32_t>(kMarineDepthSpot));
    EXPECT_STREQ(ext->MarineTypeName(), "DEPTH_SPT");
    EXPECT_STREQ(ext->MarineText(), "123");

    // Three bytes are no sounding's: the block is kept, the type is none.
    cursor.MoveTo(CFeaturePos{0, kPointLayer, kPointCell, 2});
    ext = cursor.GetExtRecord();
    ASSERT_NE(ext, nullptr);
    EXPECT_STREQ(ext->HexText(), "407B01");
    EXPECT_EQ(ext->GetMarineType(), CFeatureExtRecord::kNoMarineType);
    EXPECT_STREQ(ext->MarineText(), "");

    // Without marine types nothing is classified.
    CFeatureCursor plain(&data_, nullptr);
    plain.MoveTo(CFeaturePos{0, kPointLayer, kPointCell, 1});
    ASSERT_NE(plain.GetExtRecord(), nullptr);
    EXPECT_EQ(plain.GetExtRecord()->GetMarineType(), CFeatureExtRecord::kNoMarineType);
}

// Record value 70 decodes to class 31; the layers' attribute type is 3.
class LabelClasses final : public IAttributeTableContent {
public:
    bool GetLayerInfo(uint16_t, CAttributeLayerInfo&) const override { return false; }
    INameGroupTable* GetGroup(uint32_t) const override { return nullptr; }
    CAttributeValue DecodeValue(int32_t* outType, int16_t*, uint16_t, uint32_t code, uint32_t, bool) const override
    {
        *outType = 3;
        return {true, code == 70 ? 31u : 0u};
    }
    const char* StateText(int32_t) const override { return ""; }
};

// A label's class is the value its record value decodes to, not its layer's attribute type.
TEST_F(FeatureNamesDecodeTest, ALabelTakesTheClassItsRecordValueDecodesTo)
{
    CAttributeTable table;
    table.SetContent(new LabelClasses);
    CFeatureCursor cursor(&data_, nullptr, &table, &sources_);
    cursor.MoveTo(CFeaturePos{0, kBoxLayer, kBoxCell, 1});
    const CLabelRecord* label = cursor.GetLabelRecord();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->RecordValue(), 70);
    EXPECT_EQ(label->ClassWord(), 31);
}

// Point features of type 251 on engine layer 2 are of the icon class.
class IconClasses final : public IAttributeTableContent {
public:
    bool GetLayerInfo(uint16_t, CAttributeLayerInfo&) const override { return false; }
    INameGroupTable* GetGroup(uint32_t) const override { return nullptr; }
    CAttributeValue DecodeValue(int32_t* outType, int16_t* outUnit, uint16_t layer, uint32_t code, uint32_t,
                                bool) const override
    {
        *outType = 1;
        if (outUnit != nullptr) {
            *outUnit = -1;
        }
        return {true, layer == 2 && code == 251 ? CIconRefRecord::kIconClass : 1u};
    }
    const char* StateText(int32_t) const override { return ""; }
};

class FakeImages final : public IFeatureImages {
public:
    bool CustomIconEntry(uint32_t layerIndex, uint8_t entry[2]) override
    {
        entry[0] = 5;
        entry[1] = 0;
        return layerIndex == 2;
    }
    CMediaEntry* FindImage(uint16_t imageRow, const char* text) override
    {
        row = imageRow;
        reference = text;
        return nullptr;
    }
    uint16_t row = 0;
    std::string reference;
};

TEST_F(FeatureNamesDecodeTest, AnIconFeatureGivesItsIdAndLooksItsImageUp)
{
    CAttributeTable table;
    table.SetContent(new IconClasses);
    FakeImages images;
    CFeatureCursor cursor(&data_, nullptr, &table);
    cursor.SetImages(&images);
    cursor.MoveTo(CFeaturePos{0, kPointLayer, kPointCell, 3});
    ASSERT_NE(cursor.GetAttributeRecord(), nullptr);
    EXPECT_EQ(cursor.GetAttributeRecord()->ClassWord(), CIconRefRecord::kIconClass);
    CIconRefRecord* icon = cursor.GetIconRecord();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->IconId(), 0x12345678u);
    EXPECT_EQ(icon->GetIcon(), nullptr);   // the fake finds nothing, but was asked
    EXPECT_EQ(images.row, kPointLayer);
    EXPECT_EQ(images.reference, "5:305419896");

    // Two text bytes are no icon id.
    cursor.MoveTo(CFeaturePos{0, kPointLayer, kPointCell, 1});
    EXPECT_EQ(cursor.GetIconRecord(), nullptr);
    EXPECT_EQ(icon->GetIcon(), nullptr);
}

// Engine layer 2 is the entry of name group 7.
class LayerNameGroups final : public IAttributeTableContent {
public:
    bool GetLayerInfo(uint16_t layer, CAttributeLayerInfo& out) const override
    {
        out.nameGroup = layer == 2 ? 7 : -1;
        return layer == 2;
    }
    INameGroupTable* GetGroup(uint32_t) const override { return nullptr; }
    CAttributeValue DecodeValue(int32_t* outType, int16_t*, uint16_t, uint32_t, uint32_t, bool) const override
    {
        *outType = 1;
        return {true, 0};
    }
    const char* StateText(int32_t) const override { return ""; }
};

TEST_F(FeatureNamesDecodeTest, TheAttributeRecordCarriesItsLayersNameGroupAndDisplayValues)
{
    CAttributeTable table;
    table.SetContent(new LayerNameGroups);
    uint16_t records[kPointLayer + 1][CLayerRecordTable::kWords] = {};
    records[kPointLayer][CLayerRecordTable::kDisplayValueA] = 0x1234;
    records[kPointLayer][CLayerRecordTable::kDisplayValueA + 1] = 0x5555;   // between the two: not read
    records[kPointLayer][CLayerRecordTable::kDisplayValueB] = 0x00AB;
    CLayerRecordTable layerRecords{records, kPointLayer + 1};

    CFeatureCursor cursor(&data_, nullptr, &table);
    cursor.SetLayerRecords(&layerRecords);
    cursor.MoveTo(CFeaturePos{0, kPointLayer, kPointCell, 3});
    CFeatureAttrRecord* attribute = cursor.GetAttributeRecord();
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->LayerNameIndex(), 7);
    EXPECT_EQ(attribute->DisplayValueA(), 0x1234);
    EXPECT_EQ(attribute->DisplayValueB(), 0x00AB);

    // A move resets them to -1 until the next load.
    cursor.MoveTo(CFeaturePos{0, kPointLayer, kPointCell, 1});
    EXPECT_EQ(attribute->DisplayValueA(), 0xFFFF);
    EXPECT_EQ(attribute->LayerNameIndex(), 0xFFFF);

    // A layer id past the table has no layer record: -1, the rest still loads.
    layerRecords.count = kPointLayer;
    ASSERT_NE(cursor.GetAttributeRecord(), nullptr);
    EXPECT_EQ(attribute->DisplayValueA(), 0xFFFF);
    EXPECT_EQ(attribute->DisplayValueB(), 0xFFFF);
    EXPECT_EQ(attribute->LayerNameIndex(), 7);

    // Without layer records or map data nothing is carried.
    CFeatureCursor plain(&data_, nullptr);
    plain.MoveTo(CFeaturePos{0, kPointLayer, kPointCell, 3});
    ASSERT_NE(plain.GetAttributeRecord(), nullptr);
    EXPECT_EQ(plain.GetAttributeRecord()->DisplayValueB(), 0xFFFF);
    EXPECT_EQ(plain.GetAttributeRecord()->LayerNameIndex(), 0xFFFF);
}

class StubCollation final : public IDbCollation {
public:
    uint16_t CodePage() const override { return kCollationCodePageUtf8; }
    int Compare(const char*, const char*, int) const override { return 0; }
    int CompareN(const char*, const char*, size_t, int) const override { return 0; }
    void FoldText(const char*, size_t, char*, size_t, size_t*, int, int) const override {}
    char FoldChar(char c, int, int) const override { return c; }
    void DecodeText(const char*, size_t, char16_t*, size_t) const override {}
    size_t DecodeString(const char*, char16_t*, size_t, uint32_t) const override { return 0; }
    int EncodeString(const char16_t*, char*, size_t) const override { return 0; }
    int EncodeText(const char16_t*, size_t, char*, size_t) const override { return 0; }
    int ConvertBySecondTable(const char*, char*, size_t) const override { return 0; }
};

TEST_F(FeatureNamesDecodeTest, TheNameCollationIsTheLayersSourceOne)
{
    StubCollation collation;
    FakeNameSource boxes;
    source_.collation = &collation;
    sources_.sources[1] = &boxes;   // the box layer's labels come from its own source
    boxes.labels = source_.labels;
    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    EXPECT_EQ(cursor.GetNameCollation(), &collation);
    cursor.MoveTo(CFeaturePos{0, kBoxLayer, kBoxCell, 1});
    EXPECT_EQ(cursor.GetNameCollation(), nullptr);
    boxes.collation = &collation;
    EXPECT_EQ(cursor.GetNameCollation(), &collation);
    // A box feature without a label has no layer to ask.
    cursor.MoveTo(CFeaturePos{0, kBoxLayer, kBoxCell, 2});
    EXPECT_EQ(cursor.GetNameCollation(), nullptr);

    CFeatureCursor bare(&data_, nullptr);
    bare.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    EXPECT_EQ(bare.GetNameCollation(), nullptr);   // no name sources
}

TEST_F(FeatureNamesDecodeTest, AFeatureRecordReadsItsCursorsFeatureWithSentinelsForTheRest)
{
    StubCollation collation;
    source_.collation = &collation;
    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    CFeatureRecord record;
    ASSERT_EQ(record.Bind(&cursor), 1);
    EXPECT_EQ(record.Cursor(), &cursor);   // borrowed
    EXPECT_EQ(record.Comparator().GetCollation(), &collation);
    EXPECT_TRUE(record.IsKind16());
    EXPECT_EQ(record.GetGeometryKind(), 16);
    EXPECT_EQ(record.GetTypeCode(), 1);   // kind 16 without a class
    EXPECT_STREQ(record.GetFullName(), "Main Street");
    EXPECT_STREQ(record.GetNameRaw(), "NAME");
    EXPECT_STREQ(record.GetName(), "Street name");
    EXPECT_EQ(record.GetNameKind(), 1);
    EXPECT_EQ(record.GetNameFlags(), CAttrRecord::kValid | CTextRecord::kHasName);
    EXPECT_EQ(record.GetNameRef(), kPlainId);
    EXPECT_EQ(record.GetAttributeCount(), 7);
    EXPECT_EQ(record.GetAttributeValue(), 0x12345678);
    ASSERT_NE(record.GetGeometryReader(), nullptr);
    EXPECT_EQ(record.GetGeometryReader()->Position().recordIndex, 1u);
    FeatureIdRecord id;
    record.GetId(&id);
    EXPECT_EQ(id.recordNumber, 1);
    EXPECT_EQ(id.geometryClass, 5);
    EXPECT_EQ(record.GetRoutingRecord(), nullptr);   // kind 16 has no routing facet
    EXPECT_EQ(record.GetMediaHandle(), nullptr);     // no image list
    ASSERT_EQ(record.GetTextCount(), 3);
    EXPECT_STREQ(record.GetTextAt(0), "Main");
    EXPECT_STREQ(record.GetTextAt(2), "N");
    EXPECT_EQ(record.GetTextAt(3), nullptr);   // the count itself

    EXPECT_EQ(record.GetLayerRecord(), nullptr);   // no layer records

    // A point without a class is code 35; its layer record is its layer id's.
    uint16_t records[kPointLayer + 1][CLayerRecordTable::kWords] = {};
    records[kPointLayer][0] = 0x0B0B;
    CLayerRecordTable layerRecords{records, kPointLayer + 1};
    cursor.SetLayerRecords(&layerRecords);
    cursor.MoveTo(CFeaturePos{0, kPointLayer, kPointCell, 1});
    EXPECT_FALSE(record.IsKind16());
    EXPECT_EQ(record.GetTypeCode(), 35);
    EXPECT_EQ(record.GetTextCount(), 0);   // texts are kind 16's only
    EXPECT_EQ(record.GetTextAt(0), nullptr);
    ASSERT_NE(record.GetLayerRecord(), nullptr);
    EXPECT_EQ(record.GetLayerRecord()[0], 0x0B0B);
    layerRecords.count = kPointLayer;   // the layer id past the records
    EXPECT_EQ(record.GetLayerRecord(), nullptr);
    const CExtValueView* values = record.GetExtValueView();
    ASSERT_NE(values, nullptr);
    EXPECT_FALSE(record.IsExtValueViewEmpty());
    EXPECT_EQ(values->GetValueKind(), 6u);   // no marine types given: none
    ExtValueText scaled;
    EXPECT_EQ(values->GetScaledValue(&scaled), 0);

    // No cursor at all: the sentinels.
    CFeatureRecord empty;
    EXPECT_EQ(empty.Bind(nullptr), 1);
    FeatureIdRecord none;
    none.recordNumber = 9;
    empty.GetId(&none);
    EXPECT_EQ(none.recordNumber, -1);
    EXPECT_EQ(none.idValue, -1);
    EXPECT_EQ(none.idWord, -1);
    EXPECT_EQ(none.geometryClass, 5);
    EXPECT_EQ(empty.GetTypeCode(), CFeatureRecord::kNoTypeCode);
    EXPECT_EQ(empty.GetGeometryKind(), 255);
    EXPECT_STREQ(empty.GetNameRaw(), "");
    EXPECT_EQ(empty.GetFullName(), nullptr);
    EXPECT_EQ(empty.GetNameRef(), -1);
    EXPECT_EQ(empty.GetNameKind(), 255);
    EXPECT_EQ(empty.GetNameFlags(), 255);
    EXPECT_EQ(empty.GetAttributeCount(), 0);
    EXPECT_EQ(empty.GetExtValueView(), nullptr);
    EXPECT_TRUE(empty.IsExtValueViewEmpty());
}

TEST_F(FeatureNamesDecodeTest, TheExtendedValuesOfASoundingAreReadThroughItsRecord)
{
    SoundingTypes sounding;
    CFeatureCursor cursor(&data_, nullptr);
    cursor.SetMarineTypes(sounding.marine.get());
    cursor.MoveTo(CFeaturePos{0, kPointLayer, kPointCell, 1});

    CFeatureRecord record;
    ASSERT_EQ(record.Bind(&cursor), 1);
    const CExtValueView* values = record.GetExtValueView();
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->GetValueKind(), ExtValueDecode::kScaledKind);
    ExtValueText depth;
    ASSERT_EQ(values->GetScaledValue(&depth), 1);   // 0x407B: 123 / 1.0
    std::unique_ptr<char[]> text(depth.text);
    EXPECT_DOUBLE_EQ(depth.value, 123.0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text.get(), "123");
    EXPECT_TRUE(values->HasText());
    ExtValueText tenths;
    EXPECT_EQ(values->GetTenthsValue(&tenths), 0);   // another kind
}

TEST_F(FeatureNamesDecodeTest, AnOwningRecordMovesItsOwnCursorOntoTheFeatureAndRenewsItForOtherData)
{
    CFeatureCursor elsewhere(nullptr, nullptr);
    elsewhere.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    CFeatureRecord record(1);
    ASSERT_EQ(record.Bind(&elsewhere), 1);
    ASSERT_NE(record.Cursor(), nullptr);
    EXPECT_NE(record.Cursor(), &elsewhere);
    EXPECT_EQ(record.Cursor()->LayerData(), nullptr);

    // Another map set: a fresh cursor on it, standing on the same feature.
    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    ASSERT_EQ(record.Bind(&cursor), 1);
    CFeatureCursor* own = record.Cursor();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &cursor);
    EXPECT_EQ(own->LayerData(), &data_);
    EXPECT_EQ(own->NameSources(), &sources_);
    EXPECT_STREQ(record.GetFullName(), "Main Street");

    // The same map set: the cursor is kept and follows the given one.
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 2});
    ASSERT_EQ(record.Bind(&cursor), 1);
    EXPECT_EQ(record.Cursor(), own);
    EXPECT_STREQ(record.GetFullName(), "Lake Shore");
}

TEST_F(FeatureNamesDecodeTest, TheFirstMediaPartOfAFeatureNamesItsImage)
{
    // Both parts behind the name field are media parts; the first names "0:<offset of a>".
    source_.types[1].fields = {{"NAME", "Street name", 1, 3}, {"MEDIA", "", 2, 0}, {"MEDIA", "", 2, 0}};
    std::vector<uint32_t> offsets;
    const std::string media = cvnMapTesting::CMediaFileWriter::BuildSimple(
        {{7, {{"img ", "a", "data a"}}}, {7, {{"img ", "b", "data b"}}}}, &offsets);
    ASSERT_TRUE(cvnMapTesting::CHostFileWriter::Write(media, Host("SDMMC/maps/a.mmf")));
    cvnMapTesting::IniContent content;
    content.sections.push_back({"MULTIMEDIA_DATA", {{"0", "a.mmf"}}});
    ASSERT_TRUE(cvnMapTesting::CHostFileWriter::Write(cvnMapTesting::CIniTextWriter::Build(content),
                                                      Host("SDMMC/maps/map.ini")));
    CImageList images;
    EngSetFileCallbacks(&table_);   // the ini reader's files (a copy is kept)
    {
        CIniFile ini;
        ASSERT_EQ(ini.Open("\\SDMMC\\maps\\map.ini"), 1);
        ASSERT_EQ(images.LoadFromIni(kTextLayer, ini, "MULTIMEDIA_DATA"), 0u);
    }
    const std::string first = "0:" + std::to_string(offsets[0]);
    const std::string second = "0:" + std::to_string(offsets[1]);
    source_.parts[90] = FakeNameParts{{"MEDIA", "MEDIA"}, {first, second}};

    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    CFeatureRecord record;
    ASSERT_EQ(record.Bind(&cursor), 1);
    EXPECT_EQ(record.GetMediaHandle(), nullptr);   // no image list yet
    record.SetImages(&images);
    std::unique_ptr<CMediaEntryHandle> handle = record.GetMediaHandle();
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(handle->GetItemCount(), 1u);
    EXPECT_STREQ(handle->GetItemText(0), "a");

    // A first media part without text gives nothing, whatever the second names.
    source_.parts[90] = FakeNameParts{{"MEDIA", "MEDIA"}, {"", second}};
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 2});
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    EXPECT_EQ(record.GetMediaHandle(), nullptr);
    // A feature whose name has no media part has none.
    source_.types[1].fields = {{"NAME", "Street name", 1, 3}, {"SUFFIX", "", 1, 0}, {"PREFIX", "", 1, 0}};
    source_.parts[90] = FakeNameParts{{"SUFFIX", "PREFIX"}, {first, second}};
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 2});
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    EXPECT_EQ(record.GetMediaHandle(), nullptr);
}

}  // namespace

TEST_F(FeatureNamesDecodeTest, LayerNameCategoryNameAndLabelInfoOfEachKind)
{
    CAttributeTable table;
    ASSERT_TRUE(table.Allocate(3, 1));
    table.layerRecords[0].name = "Place labels";
    table.layerRecords[2].name = "Points";   // the box layer has no name
    CFeatureCursor cursor(&data_, nullptr, &table, &sources_);
    CFeatureRecord record;
    struct Case {
        uint16_t layer;
        uint32_t cell;
        const char* layerName;
        const char* category;   // only a kind-16 record has one
        uint8_t labelLayer;
        uint8_t labelPriority;
    };
    const Case cases[] = {
        {kTextLayer, kTextCell, "Place labels", "POI", 2, 1},
        {kBoxLayer, kBoxCell, nullptr, nullptr, 255, 255},
        {kPointLayer, kPointCell, "Points", nullptr, 255, 255},
    };
    for (const Case& c : cases) {
        cursor.MoveTo(CFeaturePos{0, c.layer, c.cell, 1});
        ASSERT_EQ(record.Bind(&cursor), 1);
        if (c.layerName == nullptr)
            EXPECT_EQ(record.GetLayerName(), nullptr) << c.layer;
        else
            EXPECT_STREQ(record.GetLayerName(), c.layerName) << c.layer;
        if (c.category == nullptr)
            EXPECT_EQ(record.GetCategoryName(), nullptr) << c.layer;
        else
            EXPECT_STREQ(record.GetCategoryName(), c.category) << c.layer;
        const CFeatureAttrRecord* attr = cursor.GetAttributeRecord();
        ASSERT_NE(attr, nullptr);
        uint16_t layer = 0;
        uint8_t labelLayer = 0;
        uint8_t priority = 0;
        attr->GetLabelInfo(layer, labelLayer, priority);
        EXPECT_EQ(layer, c.layer);
        EXPECT_EQ(labelLayer, c.labelLayer) << c.layer;
        EXPECT_EQ(priority, c.labelPriority) << c.layer;
        EXPECT_EQ(record.GetLabelLayer(), c.labelLayer) << c.layer;
        EXPECT_EQ(record.GetLabelPriority(), c.labelPriority) << c.layer;
        uint16_t recordLayer = 0;
        record.GetLabelInfo(recordLayer, labelLayer, priority);
        EXPECT_EQ(recordLayer, c.layer);
        EXPECT_EQ(priority, c.labelPriority) << c.layer;
    }
    // A kind-16 record is "POI" whatever its type byte, the override's included.
    cursor.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 2});
    ASSERT_NE(cursor.GetAttributeRecord(), nullptr);
    cursor.GetAttributeRecord()->Override().Fill(99, true, 200, 40, 5, 6);
    EXPECT_STREQ(record.GetCategoryName(), "POI");
    uint16_t layer = 0;
    uint8_t labelLayer = 0;
    uint8_t priority = 0;
    cursor.GetAttributeRecord()->GetLabelInfo(layer, labelLayer, priority);
    EXPECT_EQ(labelLayer, 5);
    EXPECT_EQ(priority, 6);

    // Without map data or a cursor there is no layer name.
    CFeatureCursor plain(&data_, nullptr);
    plain.MoveTo(CFeaturePos{0, kTextLayer, kTextCell, 1});
    CFeatureRecord bare;
    ASSERT_EQ(bare.Bind(&plain), 1);
    EXPECT_EQ(bare.GetLayerName(), nullptr);
    EXPECT_EQ(CFeatureRecord{}.GetLayerName(), nullptr);
    EXPECT_EQ(CFeatureRecord{}.GetCategoryName(), nullptr);
    CFeatureRecord{}.GetLabelInfo(layer, labelLayer, priority);
    EXPECT_EQ(layer, 0xFFFF);
    EXPECT_EQ(labelLayer, 255);
    EXPECT_EQ(priority, 255);
}
