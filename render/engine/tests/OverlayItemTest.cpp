#include "AttributeBlob.h"
#include "MapDrawItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const uint8_t* p, int32_t n) { return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>{}; }

// A multi-part blob written by hand: (kind, length, payload bytes) per part, payloads padded.
void WriteParts(AttributeBlob& blob, const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& parts,
                const std::vector<int32_t>& lengthFields) {
    std::vector<uint8_t> raw;
    for (size_t i = 0; i < parts.size(); ++i) {
        int32_t head[2] = {parts[i].first, lengthFields[i]};
        raw.insert(raw.end(), reinterpret_cast<uint8_t*>(head), reinterpret_cast<uint8_t*>(head) + 8);
        raw.insert(raw.end(), parts[i].second.begin(), parts[i].second.end());
        while (raw.size() % 4) raw.push_back(0);
    }
    blob.Assign(AttributeBlob::kMultiPart, raw.data(), static_cast<int32_t>(raw.size()));
}

TEST(AttributeBlob, BuildsAndFindsParts) {
    const uint8_t five[5] = {1, 2, 3, 4, 5};
    const uint8_t four[4] = {6, 7, 8, 9};
    const uint8_t skipped[3] = {0, 0, 0};
    // Kinds 0 and 1, a length of 0 or below and missing data are left out.
    const int32_t kinds[] = {3, 1, 4, 5, 6, 7};
    const int32_t lengths[] = {5, 3, 4, 0, -8, 3};
    const void* datas[] = {five, skipped, four, skipped, skipped, nullptr};
    AttributeBlob blob;
    ASSERT_NE(blob.BuildMultiPart(6, kinds, lengths, datas), nullptr);
    EXPECT_EQ(blob.kind, 1);
    EXPECT_EQ(blob.length, 16 + 12) << "each part: 8-byte head, payload padded to 4";

    int32_t length = -1;
    const uint8_t* found = blob.Find(4, &length);
    EXPECT_EQ(Bytes(found, length), Bytes(four, 4));
    found = blob.Find(3, &length);
    EXPECT_EQ(Bytes(found, length), Bytes(five, 5));
    // The padding after the five bytes is zero, not whatever the buffer held.
    EXPECT_EQ(Bytes(found + 5, 3), Bytes(skipped, 3));
    for (int32_t absent : {2, 5, 6, 7, 0}) {
        EXPECT_EQ(blob.Find(absent, &length), nullptr) << absent;
        EXPECT_EQ(length, 0);
    }
    EXPECT_EQ(blob.Find(1, &length), blob.data) << "the blob's own kind answers the whole blob";
    EXPECT_EQ(length, 28);

    EXPECT_EQ(blob.BuildMultiPart(2, kinds + 3, lengths + 3, datas + 3), nullptr);
    EXPECT_EQ(blob.length, 0);
    EXPECT_EQ(blob.data, nullptr);
}

TEST(AttributeBlob, BrokenPartHeadsEndTheWalk) {
    const std::vector<uint8_t> a{1, 2, 3, 4}, b{5, 6, 7, 8};
    struct Case {
        const char* name;
        std::vector<int32_t> lengthFields;
        bool findsSecond;
    } cases[] = {
        {"sound", {4, 4}, true},
        {"first runs past the end", {400, 4}, false},
        {"first of length 0, its payload read as a head", {0, 4}, false},
        {"first negative", {-4, 4}, false},
        {"second runs past the end", {4, 5}, false},
    };
    for (const Case& c : cases) {
        AttributeBlob blob;
        WriteParts(blob, {{3, a}, {4, b}}, c.lengthFields);
        int32_t length = 0;
        const uint8_t* found = blob.Find(4, &length);
        EXPECT_EQ(found != nullptr, c.findsSecond) << c.name;
        if (found) {
            EXPECT_EQ(Bytes(found, length), b);
        }
    }
    // A part of length 0 is no answer, but the walk goes on to the part behind its head.
    AttributeBlob blob;
    WriteParts(blob, {{4, {}}, {4, b}}, {0, 4});
    int32_t length = 0;
    const uint8_t* found = blob.Find(4, &length);
    EXPECT_EQ(Bytes(found, length), b);
}

TEST(AttributeBlob, AssignCopiesFreesAndReadsItsOwnBufferSafely) {
    AttributeBlob blob;
    const uint8_t text[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    ASSERT_NE(blob.Assign(7, text, 6), nullptr);
    EXPECT_EQ(Bytes(blob.data, blob.length), Bytes(text, 6));

    uint8_t* before = blob.data;
    EXPECT_EQ(blob.Assign(9, before, 6), before) << "same buffer and length: only the kind";
    EXPECT_EQ(blob.kind, 9);

    // Growing from its own buffer keeps what the old one held and reads nothing freed (ASan).
    ASSERT_NE(blob.Assign(9, blob.data, 10), nullptr);
    EXPECT_EQ(blob.length, 10);
    EXPECT_EQ(Bytes(blob.data, 6), Bytes(text, 6));
    // The tail of its own buffer at the same length moves to the front, bounded by the buffer.
    blob.Assign(9, blob.data + 2, 10);
    EXPECT_EQ(Bytes(blob.data, 4), (std::vector<uint8_t>{'c', 'd', 'e', 'f'}));

    AttributeBlob copy;
    ASSERT_NE(copy.CopyFrom(blob), nullptr);
    EXPECT_NE(copy.data, blob.data);
    EXPECT_EQ(Bytes(copy.data, copy.length), Bytes(blob.data, blob.length));

    EXPECT_EQ(blob.Assign(5, nullptr, 0), nullptr);
    EXPECT_EQ(blob.data, nullptr);
    EXPECT_EQ(blob.length, 0);
    EXPECT_EQ(blob.kind, 5);
    EXPECT_EQ(blob.Assign(5, text, -3), nullptr);
}

TEST(OverlayPart, ResetAndClear) {
    OverlayPartB part;
    const uint8_t payload[3] = {1, 2, 3};
    auto fill = [&] {
        part.blob.Assign(4, payload, 3);
        part.id = 11;
        part.value = 12;
        part.mapPoint[1] = 5;
        part.shapeCount = 9;
        part.lineWidth = 7;
    };
    fill();
    part.Reset(false);
    EXPECT_NE(part.blob.data, nullptr) << "kept for the next record";
    EXPECT_EQ(part.blob.length, 3);
    EXPECT_EQ(part.blob.kind, 0);
    EXPECT_EQ(part.id, 0);
    EXPECT_EQ(part.value, 0);
    EXPECT_EQ(part.lineWidth, 7);

    fill();
    part.Clear(true);
    EXPECT_EQ(part.blob.data, nullptr);
    EXPECT_EQ(part.id, 0);
    EXPECT_EQ(part.mapPoint[1], 0);
    EXPECT_EQ(part.shapeCount, 0);
    EXPECT_EQ(part.lineWidth, 0);

    fill();
    part.Clear(false);
    EXPECT_NE(part.blob.data, nullptr);
    EXPECT_EQ(part.id, 11) << "common fields stay without keepData";
    EXPECT_EQ(part.lineWidth, 0);
}

struct PointItem : MapDrawPointItem {
    PointItem(uint8_t format, int32_t value) : MapDrawPointItem(format, value) {}
    int32_t Prepare(const double*, int32_t, const int32_t*) override { return 1; }
    void Finish() override {}
    int32_t Next(OverlayPart*) override { return 0; }
};

struct AreaItem : MapDrawAreaItem {
    explicit AreaItem(uint8_t format) : MapDrawAreaItem(format) {}
    int32_t Prepare(const double*, int32_t, const int32_t*) override { return 1; }
    void Finish() override {}
    int32_t Next(OverlayPart*) override { return 0; }
};

TEST(MapDrawItem, KindFormatAndReferenceLimit) {
    struct Case {
        int32_t value, stored;
    } cases[] = {{9, 4}, {3, 3}, {4, 4}, {0, 0}};
    for (const Case& c : cases) {
        PointItem item(MapDrawKindItem::kMapUnits, c.value);
        EXPECT_EQ(item.GetReference(), c.stored) << c.value;
        EXPECT_EQ(item.GetItemKind(), 2);
        EXPECT_EQ(item.GetItemFormat(), 1);
    }
    MapDrawItem* item = new AreaItem(MapDrawKindItem::kProjected);
    double box[4] = {};
    EXPECT_EQ(item->GetBox(box), 0);
    EXPECT_EQ(item->GetReferenceBox(box), 0);
    EXPECT_EQ(static_cast<MapDrawKindItem*>(item)->GetItemKind(), 1);
    EXPECT_EQ(static_cast<MapDrawKindItem*>(item)->GetItemFormat(), 2);
    delete item;  // through the base's virtual destructor
}

}  // namespace
