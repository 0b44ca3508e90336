// The current maneuver record: deep copies and release.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cvnCDataItem.h"
#include "cvnCSerialBuffer.h"
#include "cvnCurrentManeuver.h"
#include "cvnDataIDs.h"
#include "cvnErrorLogFixture.h"
#include "cvnHost.h"

namespace {

using Item = cvnCDataItem<cvnCurrentManeuver_t>;

std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

CRoadSegment Segment(uint32_t record)
{
    CRoadSegment s;
    s.featureId.recordNumber = record;
    s.featureId.layerWord = 0x105;
    s.endWordA = 3;
    s.endWordB = 9;
    s.endAx = -40;
    s.endBy = 77;
    s.attributes = CRoadSegment::kFilled | 0x12;
    return s;
}

// Every field, nested ones included, as one text: equal texts mean equal content.
std::string Dump(const cvnCurrentManeuver_t& m)
{
    std::string out = std::to_string(m.time) + ' ' + std::to_string(m.distance) + ' ' + std::to_string(m.value3) + ' ' +
                      std::to_string(m.remainingDistance) + ' ' + std::to_string(m.index) + ' ' +
                      std::to_string(m.type) + ' ' + std::to_string(m.subType) + ' ' + std::to_string(m.flag);
    out += m.Text() ? " text[" + Narrow(m.Text()) + "]" : " no text";
    if (const cvnManeuverDetailList* list = m.DetailList()) {
        out += " details " + std::to_string(list->value);
        for (const cvnManeuverDetail& d : list->details) {
            out += " {";
            for (const cvnManeuverTextQuad& q : d.quads) {
                out += " q";
                for (const std::u16string& t : q.texts)
                    out += ' ' + Narrow(t);
                out += ' ' + std::to_string(q.values[0]) + ' ' + std::to_string(q.values[1]);
            }
            for (const auto& group : d.groups) {
                out += " g";
                for (const cvnManeuverTextPair& p : group)
                    out += " p " + Narrow(p.texts[0]) + ' ' + Narrow(p.texts[1]) + ' ' + std::to_string(p.number) +
                           ' ' + std::to_string(p.values[0]) + ' ' + std::to_string(p.values[1]);
            }
            for (const CRoadSegment& s : d.segments) {
                const auto* bytes = reinterpret_cast<const unsigned char*>(&s);
                out += " s";
                for (size_t i = 0; i < sizeof s; ++i)
                    out += ' ' + std::to_string(bytes[i]);
            }
            out += ' ' + std::to_string(d.values[0]) + ' ' + std::to_string(d.values[1]) + ' ' +
                   std::to_string(d.number) + " }";
        }
    } else {
        out += " no details";
    }
    if (const cvnManeuverTextList* list = m.TextList()) {
        out += " texts [" + Narrow(list->texts[0]) + "][" + Narrow(list->texts[1]) + "] " +
               std::to_string(list->Count());
        for (const cvnManeuverTextList::Entry& e : list->Entries())
            out += " e " + Narrow(e.text) + ' ' + std::to_string(e.values[0]) + ' ' + std::to_string(e.values[1]);
    } else {
        out += " no text list";
    }
    return out;
}

// Everything filled, different for each seed; the text list's second text is set.
cvnCurrentManeuver_t Full(int seed)
{
    cvnCurrentManeuver_t m;
    m.time = 60 + seed;
    m.distance = 850 + seed;
    m.value3 = -7 - seed;
    m.remainingDistance = 12000 + seed;
    m.index = static_cast<int16_t>(-3 - seed);
    m.type = 4 + seed;
    m.subType = 2 + seed;
    m.flag = static_cast<uint8_t>(0xA5 + seed);
    const std::u16string tag = std::u16string(1, static_cast<char16_t>(u'a' + seed));
    m.SetText((u"Turn left onto Main Street " + tag).c_str());

    auto details = std::make_unique<cvnManeuverDetailList>();
    details->value = 900 + seed;
    for (int i = 0; i < 2; ++i) {
        cvnManeuverDetail d;
        d.quads.push_back({{u"A1" + tag, u"A2", u"", u"A4"}, {static_cast<uint16_t>(1 + i), 65535}});
        d.quads.push_back({{u"B1", u"B2" + tag, u"B3", u"B4"}, {7, 8}});
        d.groups.push_back({{{u"P1", u"P2" + tag}, -1 - i, {3, 4}}, {{u"Q1", u""}, 2, {5, 6}}});
        d.groups.push_back({});
        d.groups.push_back({{{u"R1" + tag, u"R2"}, 70000, {9, 10}}});
        d.segments = {Segment(100 + static_cast<uint32_t>(seed)), CRoadSegment::Empty(), Segment(4000)};
        d.values[0] = static_cast<uint16_t>(11 + seed);
        d.values[1] = 12;
        d.number = -13 - i;
        details->details.push_back(std::move(d));
    }
    m.SetDetailList(std::move(details));

    auto texts = std::make_unique<cvnManeuverTextList>();
    texts->texts[0] = u"Exit 12" + tag;
    texts->texts[1] = u"second";
    texts->SetEntries({{u"E1" + tag, {1, 2}}, {u"", {3, 4}}, {u"E3", {65535, 0}}});
    m.SetTextList(std::move(texts));
    return m;
}

// What a copy of Full(seed) holds: everything but the text list's second text.
std::string CopyOfFull(int seed)
{
    cvnCurrentManeuver_t expected = Full(seed);
    expected.TextList()->texts[1].clear();
    return Dump(expected);
}

void ExpectEmpty(const cvnCurrentManeuver_t& m)
{
    EXPECT_EQ(Dump(m), "0 0 0 0 0 0 0 0 no text no details no text list");
}

TEST(CurrentManeuver, EveryCopyIsDeepAndOutlivesItsSource)
{
    using Copy = std::function<std::unique_ptr<cvnCurrentManeuver_t>(const cvnCurrentManeuver_t&)>;
    const struct {
        const char* name;
        Copy copy;
    } cases[] = {
        {"Assign over an empty record",
         [](const cvnCurrentManeuver_t& s) {
             auto t = std::make_unique<cvnCurrentManeuver_t>();
             t->Assign(s);
             return t;
         }},
        {"Assign over a full record",
         [](const cvnCurrentManeuver_t& s) {
             auto t = std::make_unique<cvnCurrentManeuver_t>(Full(5));
             t->Assign(s);
             return t;
         }},
        {"copy constructor", [](const cvnCurrentManeuver_t& s) { return std::make_unique<cvnCurrentManeuver_t>(s); }},
        {"copy assignment over a full record",
         [](const cvnCurrentManeuver_t& s) {
             auto t = std::make_unique<cvnCurrentManeuver_t>(Full(6));
             *t = s;
             return t;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_unique<cvnCurrentManeuver_t>(Full(0));
        const std::string sourceBefore = Dump(*source);
        std::unique_ptr<cvnCurrentManeuver_t> copy = c.copy(*source);
        EXPECT_EQ(Dump(*copy), CopyOfFull(0));
        EXPECT_EQ(Dump(*source), sourceBefore) << "the source is only read";
        EXPECT_NE(copy->Text(), source->Text());
        EXPECT_NE(copy->DetailList(), source->DetailList());
        EXPECT_NE(copy->TextList(), source->TextList());

        // Change everything the source owns, then free it: the copy still reads its own.
        source->SetText(u"changed");
        source->DetailList()->details[0].quads[0].texts[0] = u"changed";
        source->DetailList()->details[1].groups[0][0].texts[1] = u"changed";
        source->DetailList()->details[0].segments[0].endAx = 1;
        source->TextList()->SetEntries({});
        source.reset();
        EXPECT_EQ(Dump(*copy), CopyOfFull(0));
    }
}

TEST(CurrentManeuver, AnEmptySourceClearsTheTargetAndGivesItsNumbers)
{
    cvnCurrentManeuver_t source;
    source.time = 5;
    source.distance = -6;
    source.value3 = 7;
    source.remainingDistance = 8;
    source.index = -9;
    source.type = 10;
    source.subType = 11;
    source.flag = 12;
    cvnCurrentManeuver_t target = Full(1);
    target.Assign(source);
    EXPECT_EQ(Dump(target), "5 -6 7 8 -9 10 11 12 no text no details no text list");
}

TEST(CurrentManeuver, SelfAssignmentKeepsTheContent)
{
    cvnCurrentManeuver_t m = Full(2);
    m.TextList()->texts[1] = u"second";  // a real copy would clear it
    const std::string before = Dump(m);
    m.Assign(m);
    EXPECT_EQ(Dump(m), before);
    cvnCurrentManeuver_t& alias = m;
    m = alias;
    EXPECT_EQ(Dump(m), before);
}

TEST(CurrentManeuver, ResetAndAnEmptyRecordHoldNothing)
{
    ExpectEmpty(cvnCurrentManeuver_t());
    cvnCurrentManeuver_t m = Full(3);
    m.Reset();
    ExpectEmpty(m);
    m.SetText(u"again");
    EXPECT_EQ(std::u16string(m.Text()), u"again");
    m.SetText(nullptr);
    EXPECT_EQ(m.Text(), nullptr);
}

TEST(CurrentManeuver, NestedReleaseEmptiesEveryLevel)
{
    cvnCurrentManeuver_t m = Full(0);
    cvnManeuverDetail& detail = m.DetailList()->details[0];
    detail.Release();
    EXPECT_TRUE(detail.quads.empty());
    EXPECT_TRUE(detail.groups.empty());
    EXPECT_TRUE(detail.segments.empty());
    EXPECT_EQ(detail.values[0] + detail.values[1] + detail.number, 0);
    m.DetailList()->Release();
    EXPECT_TRUE(m.DetailList()->details.empty());
    EXPECT_EQ(m.DetailList()->value, 0);
    m.TextList()->Release();
    EXPECT_EQ(m.TextList()->Count(), 0);
    EXPECT_TRUE(m.TextList()->texts[0].empty() && m.TextList()->texts[1].empty());
}

TEST(CurrentManeuver, TextListCopiesKeepTheFirstTextAndTheEntries)
{
    const struct {
        const char* name;
        size_t entries;
        size_t kept;
    } cases[] = {
        {"no entries", 0, 0},
        {"three entries", 3, 3},
        {"the most a 16-bit count holds", cvnManeuverTextList::kMaxEntries, cvnManeuverTextList::kMaxEntries},
        {"more than the count holds", cvnManeuverTextList::kMaxEntries + 2, cvnManeuverTextList::kMaxEntries},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cvnManeuverTextList source;
        source.texts[0] = u"first";
        source.texts[1] = u"second";
        std::vector<cvnManeuverTextList::Entry> entries(c.entries);
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i] = {std::u16string(1, static_cast<char16_t>(u'A' + i % 26)),
                          {static_cast<uint16_t>(i), static_cast<uint16_t>(~i)}};
        source.SetEntries(entries);
        ASSERT_EQ(source.Count(), c.kept);
        ASSERT_EQ(source.Entries().size(), c.kept);

        for (int viaAssignment = 0; viaAssignment < 2; ++viaAssignment) {
            cvnManeuverTextList copy;
            copy.texts[1] = u"stale";
            copy.SetEntries({{u"stale", {1, 1}}});
            if (viaAssignment != 0)
                copy = source;
            else
                copy = cvnManeuverTextList(source);
            EXPECT_EQ(copy.texts[0], u"first");
            EXPECT_EQ(copy.texts[1], u"");
            ASSERT_EQ(copy.Count(), c.kept);
            ASSERT_EQ(copy.Entries().size(), c.kept);
            for (size_t i = 0; i < c.kept; ++i) {
                ASSERT_EQ(copy.Entries()[i].text, entries[i].text) << i;
                ASSERT_EQ(copy.Entries()[i].values[0], entries[i].values[0]) << i;
                ASSERT_EQ(copy.Entries()[i].values[1], entries[i].values[1]) << i;
            }
        }
    }
}

// The byte forms are the serial-object defaults: they fail and say so in the error log.
class CurrentManeuverLog : public bustest::ErrorLogTest {
protected:
    // The reported texts, in order.
    std::vector<std::string> Reported()
    {
        std::vector<std::string> texts;
        for (const std::string& line : m_log.Take()) {
            const size_t start = line.find("-->");
            const size_t end = line.find("\r\n", start);
            if (start != std::string::npos && end != std::string::npos)
                texts.push_back(line.substr(start + 3, end - start - 3));
        }
        return texts;
    }
};

using bustest::kNoDeSerialize;
using bustest::kNoSerialize;

TEST_F(CurrentManeuverLog, TheRecordHasNoByteForm)
{
    const cvnCurrentManeuver_t full = Full(0);
    cvnCSerialBuffer buffer(64);
    EXPECT_EQ(full.Serialize(buffer), -1);
    EXPECT_EQ(buffer.GetLength(), 0u);
    cvnCurrentManeuver_t target = Full(1);
    const uint8_t bytes[16] = {1, 2, 3};
    cvnCSerialBuffer input;
    input.Attach(bytes, sizeof bytes, 0);
    EXPECT_EQ(target.DeSerialize(input), -1);
    EXPECT_EQ(Dump(target), Dump(Full(1)));
    EXPECT_EQ(Reported(), (std::vector<std::string>{kNoSerialize, kNoDeSerialize}));
}

TEST_F(CurrentManeuverLog, TheItemTravelsOnlyByRecordCopy)
{
    Item item(CVN_ID_CURRENT_MANEUVER, true);
    ASSERT_EQ(item.Lock(), 0);
    item.SetRecord(Full(0));
    item.Unlock();
    uint8_t* bytes = reinterpret_cast<uint8_t*>(1);
    uint32_t length = 5;
    uint16_t tag = 5;
    EXPECT_EQ(item.ToBytes(bytes, length, tag), -1);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(length, 0u);
    const uint8_t form[8] = {};
    EXPECT_EQ(item.SetFromBytes(CVN_ID_CURRENT_MANEUVER, form, sizeof form, 0), -1);
    EXPECT_EQ(Dump(item.Record()), CopyOfFull(0)) << "a failed read changes nothing";
    EXPECT_EQ(Reported(), (std::vector<std::string>{kNoSerialize, kNoDeSerialize}));
}

TEST(CurrentManeuverItem, CopiesBetweenItemsAreDeep)
{
    auto source = std::make_unique<Item>(CVN_ID_CURRENT_MANEUVER, true);
    Item target(CVN_ID_CURRENT_MANEUVER, true);
    ASSERT_EQ(target.Lock(), 0);
    target.SetRecord(Full(4));
    target.Unlock();
    ASSERT_EQ(source->Lock(), 0);
    source->SetRecord(Full(0));
    source->Unlock();

    ASSERT_EQ(target.SetData(source.get()), 0);
    ASSERT_EQ(source->Lock(), 0);
    source->Record().SetText(u"changed");
    source->Record().DetailList()->details[1].quads[1].texts[3] = u"changed";
    source->Record().Reset();
    source->Unlock();
    source.reset();

    ASSERT_EQ(target.Lock(), 0);
    cvnCurrentManeuver_t out;
    target.GetRecord(out);
    target.Unlock();
    EXPECT_EQ(Dump(out), CopyOfFull(0));
    EXPECT_NE(out.Text(), target.Record().Text());
}

}  // namespace
