// Strips and the four table families against std models, the borrowing protocol, name pools,
// identifier-table entries, data-file slots and damaged lengths in UGDS.BIN. Every test ends
// with the block-file checker over the strips' chains.
#include "LanguageSortTable.h"
#include "UgdsBlockFileChecker.h"
#include "UgdsHeap.h"
#include "UgdsStrips.h"
#include "UgdsTestStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace UgdsTesting;

namespace {

using Words = std::vector<uint32_t>;

// Start and length words and entry sizes of the strips the tests use, as the file has them.
struct StripWords {
    int strip;
    uint32_t start;
    uint32_t length;
    uint32_t entry;
};
constexpr StripWords kUsed[] = {
    {9, 676, 672, 4},   {14, 804, 216, 4}, {15, 808, 216, 4},  {24, 444, 440, 8},
    {25, 448, 220, 4},  {16, 716, 224, 4}, {99, 372, 236, 4},  {100, 376, 236, 4},
};

class StripsTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([this](std::u16string_view text) { trace_ += cvnHost::ToUtf8(text); });
        ASSERT_TRUE(Open());
        Start();
    }
    void TearDown() override
    {
        if (api_.Engine() && Engine().Initialised()) {
            if (Engine().Flags() & UGDS::kFlagSession)
                End();
            api_.DeInit();
            const CheckResult check = CheckBlockFile(Host(kBinHost), Chains());
            EXPECT_EQ(check.verdict, Verdict::Sound) << check.problem;
        }
        cvnHost::SetDebugSink({});
        StoreTest::TearDown();
    }

    // The strips' chains, the name pools' blocks and the data-file slot chain, from the file.
    std::vector<ChainDef> Chains() const
    {
        std::vector<ChainDef> chains;
        const BlockFileImage image = CheckBlockFile(Host(kBinHost), {}).image;
        for (const StripWords& s : kUsed) {
            if (image.Add(s.length) > 0)
                chains.push_back({image.Add(s.start), image.Add(s.length) * s.entry});
        }
        // Strips 14 and 15 share their length word: each is its own chain.
        std::set<uint32_t> pools;
        const std::vector<uint8_t> names = image.ReadChain(image.Add(804), image.Add(216) * 4);
        for (size_t i = 0; i + 4 <= names.size(); i += 4) {
            uint32_t position;
            std::memcpy(&position, names.data() + i, 4);
            pools.insert(position / image.blockSize);
        }
        for (uint32_t block : extraPools_)
            pools.insert(block);
        for (uint32_t block : pools)
            chains.push_back({block, image.blockSize});
        if (image.Add(168) > 0)
            chains.push_back({image.Add(284), image.Add(168) * 16});
        if (image.Add(1180) > 0)
            chains.push_back({image.Add(1184), image.Add(1180) * 1024});
        for (const ChainDef& c : extraChains_)
            chains.push_back(c);
        return chains;
    }

    void Start()
    {
        cvnOS_EnterCS(&Engine().Lock());
        ASSERT_EQ(Engine().StartSession(), 1);
    }
    void End()
    {
        Engine().EndSession();
        cvnOS_LeaveCS(&Engine().Lock());
    }
    UgdsStrips& S() { return Engine().Strips(); }
    bool Traced(const std::string& text) const { return trace_.find(text) != std::string::npos; }

    Words Read(int strip)
    {
        const int entry = S().EntrySize(strip);
        const int length = S().StripGetLength(strip);
        const void* data = S().StripGetConst(strip);
        EXPECT_NE(data, nullptr) << strip;
        if (!data)
            return {};
        Words out(static_cast<size_t>(length * entry / 4));
        if (!out.empty())
            std::memcpy(out.data(), data, out.size() * 4);
        S().StripFree(data);
        return out;
    }
    // The kinds' object counts: the identifier strips' shared length words.
    void Count(uint32_t word, int delta) { Engine().SetAddU32(word, Engine().AddU32(word) + delta); }
    // Closes and opens the store again (everything written), inside a session once more.
    void Reopen()
    {
        End();
        api_.DeInit();
        ASSERT_TRUE(Open());
        ASSERT_FALSE(Engine().Flags() & UGDS::kFlagCreated) << "the file was rebuilt";
        Start();
    }

    std::string trace_;
    std::vector<uint32_t> extraPools_;
    std::vector<ChainDef> extraChains_;
};

TEST_F(StripsTest, SortedValuesAgainstASet)
{
    std::mt19937 rng(105);
    std::set<uint32_t> model;
    for (int step = 0; step < 1500; ++step) {
        const uint32_t value = (rng() % 200) << 4;
        trace_.clear();
        if (rng() % 3) {
            const bool present = model.count(value) != 0;
            const int at = S().TM0_Add(0, value);
            if (present) {
                ASSERT_EQ(at, -1);
                ASSERT_TRUE(Traced("EntryAddToStrip: Try to add ID")) << trace_;
            } else {
                ASSERT_EQ(at, std::distance(model.begin(), model.insert(value).first));
            }
        } else {
            const bool present = model.erase(value) != 0;
            ASSERT_EQ(S().TM0_Remove(0, value), present ? 1 : 0);
            if (!present) {
                ASSERT_TRUE(Traced("Try to RemoveFromStrip absented ID")) << trace_;
            }
        }
        if (step % 500 == 499)
            Reopen();
        ASSERT_EQ(Read(9), Words(model.begin(), model.end())) << step;
    }
    EXPECT_EQ(S().TM0_Add(99, 16), -1);
    EXPECT_TRUE(Traced("Try to add entry to unknown table0: 99."));
}

// Sectioned tables: keyed sections (table 13, sections in order of creation) and indexed ones
// (table 7 by media type), with moves; empty sections stay.
TEST_F(StripsTest, SectionedTablesAgainstAModel)
{
    struct Family {
        int table;
        int sections;    // section strip
        int ids;         // identifier strip
        uint32_t count;  // the kind's count word
        bool indexed;
    } families[] = {{13, 24, 25, 220, false}, {7, 7, 16, 224, true}};
    const uint32_t mediaValues[] = {1, 2, 4};
    std::mt19937 rng(1105);
    for (const Family& f : families) {
        std::vector<uint32_t> order;  // keyed: keys in order of creation
        std::map<uint32_t, std::set<uint32_t>> model;
        if (f.indexed)
            order = {1, 2, 4};
        auto value = [&] { return f.indexed ? mediaValues[rng() % 3] : 100 + rng() % 6; };
        auto check = [&](int step) {
            Words expectedIds, expectedSections;
            for (uint32_t key : order) {
                for (uint32_t id : model[key])
                    expectedIds.push_back(id);
                if (!f.indexed)
                    expectedSections.push_back(key);
                expectedSections.push_back(static_cast<uint32_t>(expectedIds.size()));
            }
            ASSERT_EQ(Read(f.ids), expectedIds) << f.table << " " << step;
            Words sections = Read(f.sections);
            ASSERT_EQ(sections, expectedSections) << f.table << " " << step;
        };
        for (int step = 0; step < 1200; ++step) {
            const uint32_t id = ((rng() % 60) + 1) << 4 | 2;
            const uint32_t key = value();
            auto owner = std::find_if(model.begin(), model.end(), [&](auto& kv) { return kv.second.count(id); });
            const int op = static_cast<int>(rng() % 3);
            trace_.clear();
            if (op == 0) {
                const bool dup = model[key].count(id) != 0;
                if (owner != model.end() && !dup)
                    continue;  // one section per identifier, as the kinds use them
                const bool fresh = std::find(order.begin(), order.end(), key) == order.end();
                const int at = S().TM1_Add(f.table, key, id);
                if (dup) {
                    ASSERT_EQ(at, -1);
                    ASSERT_TRUE(Traced("twice!")) << trace_;
                } else {
                    if (fresh)
                        order.push_back(key);
                    model[key].insert(id);
                    Count(f.count, 1);
                    ASSERT_GE(at, 0);
                }
            } else if (op == 1) {
                const bool present = model[key].erase(id) != 0;
                ASSERT_EQ(S().TM1_Remove(f.table, key, id), present ? 1 : 0);
                if (present)
                    Count(f.count, -1);
                else if (!f.indexed && std::find(order.begin(), order.end(), key) == order.end()) {
                    ASSERT_TRUE(Traced("Try to remove ID from absent section")) << trace_;
                } else {
                    ASSERT_TRUE(Traced("Remove not founded")) << trace_;
                }
            } else {
                if (owner == model.end() || owner->first == key || model[key].count(id))
                    continue;
                const uint32_t from = owner->first;
                const bool fresh = std::find(order.begin(), order.end(), key) == order.end();
                ASSERT_GE(S().TM1_Move(f.table, from, key, id), 0);
                if (fresh)
                    order.push_back(key);
                model[from].erase(id);
                model[key].insert(id);
            }
            check(step);
            if (step % 400 == 399) {
                Reopen();
                check(step);
            }
        }
    }
    EXPECT_EQ(S().TM1_Add(7, 3, 0x12), -1) << "media type 3 names no section";
}

TEST_F(StripsTest, KeyPairsAgainstAMultimap)
{
    std::mt19937 rng(2105);
    std::set<std::pair<uint32_t, uint32_t>> model;  // (key, id)
    auto check = [&] {
        Words keys, ids;
        for (const auto& [k, id] : model) {
            keys.push_back(k);
            ids.push_back(id);
        }
        ASSERT_EQ(Read(99), keys);
        ASSERT_EQ(Read(100), ids);
    };
    for (int step = 0; step < 1500; ++step) {
        const uint32_t key = rng() % 8;
        const uint32_t id = ((rng() % 50) + 1) << 4 | 5;
        const int op = static_cast<int>(rng() % 4);
        trace_.clear();
        if (op == 0) {
            const bool dup = model.count({key, id}) != 0;
            const int at = S().TM2_Add(5, key, id);
            if (dup) {
                ASSERT_EQ(at, -1);
                ASSERT_TRUE(Traced("is already added!")) << trace_;
            } else {
                ASSERT_EQ(at, std::distance(model.begin(), model.insert({key, id}).first));
                Count(236, 1);
            }
        } else if (op == 1) {
            const bool present = model.erase({key, id}) != 0;
            ASSERT_EQ(S().TM2_Remove(5, key, id), present ? 1 : 0);
            if (present)
                Count(236, -1);
            else {
                ASSERT_TRUE(Traced("Remove not founded")) << trace_;
            }
        } else if (op == 2) {
            // Without a key the last pair of the identifier goes.
            auto last = model.end();
            for (auto it = model.begin(); it != model.end(); ++it)
                if (it->second == id)
                    last = it;
            ASSERT_EQ(S().TM2_Remove(5, 0xFFFFFFFF, id), last != model.end() ? 1 : 0);
            if (last != model.end()) {
                model.erase(last);
                Count(236, -1);
            }
        } else {
            auto it = std::find_if(model.begin(), model.end(), [&](auto& p) { return p.second == id; });
            if (it == model.end() || model.count({key, id}))
                continue;
            const uint32_t from = it->first;
            ASSERT_GE(S().TM2_Move(5, from, key, id), 0);
            model.erase({from, id});
            model.insert({key, id});
        }
        check();
        if (step % 500 == 499) {
            Reopen();
            check();
        }
    }
}

// Name pairs: a model ordered in language order, equal names sharing one pool entry.
TEST_F(StripsTest, NamePairsAgainstAModelWithSharedPoolEntries)
{
    const std::u16string vocabulary[] = {u"Alpha", u"alpha", u"Bravo", u"CHARLIE", u"charlie", u"Delta",
                                         u"Echo",  u"Foxtrot", u"Golf", u"Hotel",  u"Alp", u"Alphabet"};
    const uint16_t* weights = LanguageSortTable::Default();
    struct Less {
        const uint16_t* w;
        bool operator()(const std::pair<std::u16string, uint32_t>& a, const std::pair<std::u16string, uint32_t>& b) const
        {
            const int c = LanguageSortTable::Compare(w, a.first.c_str(), b.first.c_str());
            return c != 0 ? c < 0 : a.second < b.second;
        }
    };
    std::set<std::pair<std::u16string, uint32_t>, Less> model(Less{weights});
    std::map<std::u16string, uint32_t> pool;  // folded name -> pool position
    auto fold = [&](const std::u16string& n) {
        std::u16string f;
        for (char16_t c : n)
            f.push_back(static_cast<char16_t>(weights[c]));
        return f;
    };
    // Equal names share their pool entry while one of them is in the table; names are never
    // taken out of a pool, so a name added again later gets a new entry.
    auto Pooled = [&](const std::u16string& name, int position) {
        const bool present = std::any_of(model.begin(), model.end(), [&](auto& p) {
            return LanguageSortTable::Compare(weights, p.first.c_str(), name.c_str()) == 0;
        });
        if (present)
            ASSERT_EQ(pool.at(fold(name)), static_cast<uint32_t>(position)) << "equal names share their entry";
        else
            pool[fold(name)] = static_cast<uint32_t>(position);
        extraPools_.push_back(static_cast<uint32_t>(position) / Blocks().BlockSize());
    };
    std::mt19937 rng(3105);
    auto check = [&] {
        const Words positions = Read(14);
        const Words ids = Read(15);
        ASSERT_EQ(positions.size(), model.size());
        size_t i = 0;
        for (const auto& [name, id] : model) {
            ASSERT_EQ(ids[i], id) << i;
            ASSERT_EQ(positions[i], pool.at(fold(name))) << i;
            char16_t stored[130];
            ASSERT_TRUE(S().NameAt(positions[i], stored, 130));
            ASSERT_EQ(LanguageSortTable::Compare(weights, stored, name.c_str()), 0);
            ++i;
        }
    };
    for (int step = 0; step < 1000; ++step) {
        const std::u16string& name = vocabulary[rng() % std::size(vocabulary)];
        const uint32_t id = ((rng() % 40) + 1) << 4;
        const int op = static_cast<int>(rng() % 4);
        trace_.clear();
        if (op == 0) {
            const bool dup = model.count({name, id}) != 0;
            const int position = S().TM3_Add(3, name.c_str(), id);
            if (dup) {
                ASSERT_EQ(position, -1);
            } else {
                ASSERT_GT(position, 0);
                Pooled(name, position);
                model.insert({name, id});
                Count(216, 1);
            }
        } else if (op == 1) {
            const bool present = model.erase({name, id}) != 0;
            ASSERT_EQ(S().TM3_Remove(3, name.c_str(), id), present ? 1 : 0);
            if (present)
                Count(216, -1);
            else {
                ASSERT_TRUE(Traced("Remove not founded \"")) << trace_;
            }
        } else if (op == 2) {
            auto it = std::find_if(model.begin(), model.end(), [&](auto& p) { return p.second == id; });
            // By identifier alone: the last entry of it.
            auto last = model.end();
            for (auto j = model.begin(); j != model.end(); ++j)
                if (j->second == id)
                    last = j;
            ASSERT_EQ(S().TM3_Remove(3, nullptr, id), it != model.end() ? 1 : 0);
            if (last != model.end()) {
                model.erase(last);
                Count(216, -1);
            }
        } else {
            auto it = std::find_if(model.begin(), model.end(), [&](auto& p) { return p.second == id; });
            if (it == model.end() || model.count({name, id}))
                continue;
            const std::u16string from = it->first;
            const int position = S().TM3_Move(3, from.c_str(), name.c_str(), id);
            ASSERT_GT(position, 0);
            model.erase({from, id});
            Pooled(name, position);
            model.insert({name, id});
        }
        check();
        if (step % 400 == 399) {
            Reopen();
            check();
        }
    }
    // Find over the name strip, and a strip that does not allow it.
    if (!model.empty()) {
        const int at = S().TM3_Find(14, model.begin()->first.c_str());
        EXPECT_EQ(at, 0);
    }
    EXPECT_LT(S().TM3_Find(14, u"Zulu"), 0);
    EXPECT_EQ(S().TM3_Find(15, u"Alpha"), -1);
    EXPECT_TRUE(Traced("Try to find in unknown table3: 15"));
}

TEST_F(StripsTest, RangesByPrefixAndByTwoKeys)
{
    const std::u16string names[] = {u"Abbey", u"Berlin", u"bern", u"Bernau", u"Bonn", u"Cottbus", u"Dessau", u"Dresden",
                                    u"Essen"};
    uint32_t id = 0x10;
    for (const std::u16string& n : names) {
        ASSERT_GT(S().TM3_Add(3, n.c_str(), id), 0);
        Count(216, 1);
        id += 0x10;
    }
    struct Case {
        const char16_t* prefix;
        const char16_t* end;
        Words ids;
    } cases[] = {
        {u"Ber", nullptr, {0x20, 0x30, 0x40}},
        {u"bern", nullptr, {0x30, 0x40}},
        {u"B", u"C", {0x20, 0x30, 0x40, 0x50, 0x60}},
        {u"Bo", u"Dr", {0x50, 0x60, 0x70, 0x80}},
        {u"X", nullptr, {}},
        {u"", nullptr, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90}},
    };
    for (const Case& c : cases) {
        uint32_t* ids = nullptr;
        const int n = S().TM3_GetRange(3, c.prefix, c.end, ids);
        ASSERT_GE(n, 0);
        EXPECT_EQ(Words(ids, ids + n), c.ids) << std::string(c.prefix, c.prefix + std::char_traits<char16_t>::length(c.prefix));
        UgdsHeap::Free(ids);
    }
}

TEST_F(StripsTest, APoolBlockFilledExactlySendsTheNextNameToANewBlock)
{
    // Eight names of 255 units and their terminators are 4096 bytes: one block.
    const uint32_t size = Blocks().BlockSize();
    ASSERT_EQ(size, 4096u);
    std::vector<int> positions;
    for (int i = 0; i < 9; ++i) {
        std::u16string name(255, static_cast<char16_t>(u'a' + i));
        positions.push_back(S().TM3_Add(3, name.c_str(), static_cast<uint32_t>(0x10 * (i + 1))));
        ASSERT_GT(positions.back(), 0);
        Count(216, 1);
    }
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(positions[i], positions[0] + 512 * i);
    EXPECT_EQ(positions[0] % size, 0u);
    EXPECT_EQ(positions[8] % size, 0u) << "the ninth name opens a block";
    EXPECT_NE(positions[8] / size, positions[0] / size);
    EXPECT_EQ(Blocks().BatEntry(positions[8] / size), UgdsFormat::kTagNamePool);
    // A name that no block can hold is refused.
    std::u16string huge(3000, u'z');
    EXPECT_EQ(S().TM3_Add(3, huge.c_str(), 0x200), -1);
}

TEST_F(StripsTest, BorrowProtocol)
{
    ASSERT_GE(S().TM0_Add(0, 0x10), 0);
    // A borrowed strip refuses table functions.
    const void* borrowed = S().StripGetConst(9);
    ASSERT_NE(borrowed, nullptr);
    EXPECT_EQ(S().TM0_Add(0, 0x20), -1);
    EXPECT_TRUE(Traced("Try to add entry to used table: 0"));
    S().StripFree(borrowed);
    EXPECT_EQ(borrowed, nullptr);
    trace_.clear();
    const void* wrong = &trace_;
    S().StripFree(wrong);
    EXPECT_TRUE(Traced("Try to release strip by Wrong address"));

    // A copy taken, a table function changes the strip: the save is refused, the copy stays.
    void* copy = S().StripGetCopy2Edit(9, 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(S().StripGetCopy2Edit(9, 0), nullptr);
    EXPECT_TRUE(Traced("Try StripGetCopy2Edit twice!  Strip: 9."));
    ASSERT_GE(S().TM0_Add(0, 0x30), 0);
    EXPECT_EQ(S().StripSaveCopy2Edit(9, 1), 0);
    EXPECT_TRUE(Traced("changed inside TM-function"));
    // A refused table function leaves the flag as it was: still refused.
    EXPECT_EQ(S().TM0_Add(0, 0x30), -1);
    EXPECT_EQ(S().StripSaveCopy2Edit(9, 1), 0);
    S().ThrowCopy2Edit(copy);
    EXPECT_EQ(copy, nullptr);

    // After a borrow ends the flag is clear and a copy saves.
    borrowed = S().StripGetConst(9);
    S().StripFree(borrowed);
    EXPECT_EQ(S().StripSaveCopy2Edit(9, 1), 0);
    EXPECT_TRUE(Traced("Try to save copy of strip, not given for edit (9)!"));
    auto* words = static_cast<uint32_t*>(S().StripGetCopy2Edit(9, 1));
    ASSERT_NE(words, nullptr);
    words[2] = 0x40;
    ASSERT_EQ(S().StripSaveCopy2Edit(9, 3), 1);
    EXPECT_EQ(Read(9), (Words{0x10, 0x30, 0x40}));

    // Forgotten borrow and copy: reported at the session end and taken back.
    trace_.clear();
    borrowed = S().StripGetConst(9);
    ASSERT_NE(S().StripGetCopy2Edit(9, 0), nullptr);
    End();
    EXPECT_TRUE(Traced("someone forgot to call StripFree after using StripGetConst."));
    EXPECT_TRUE(Traced("someone forgot to call StripSave/ThrowCopy2Edit after using StripGetCopy2Edit."));
    Start();
    EXPECT_GE(S().TM0_Add(0, 0x50), 0) << "the borrow was cleared";
    EXPECT_NE(S().StripGetCopy2Edit(9, 0), nullptr) << "the copy was given up";

    EXPECT_EQ(S().StripGetLength(103), -1);
    EXPECT_TRUE(Traced("StripGetLength unknown strip: 103."));
}

// A strip queued at one session end grows for an add in the next session that is then
// refused: the queue must not keep the freed buffer.
TEST_F(StripsTest, ARefusedAddAfterTheStripGrewWritesTheLiveBuffer)
{
    ASSERT_GE(S().TM0_Add(0, 0x10), 0);
    End();  // queued, not yet written
    Start();
    EXPECT_EQ(S().TM0_Add(0, 0x10), -1);  // grows the strip, then refuses
    // Whatever reuses the freed memory must not reach the file.
    std::vector<void*> scribble;
    for (int i = 0; i < 16; ++i) {
        scribble.push_back(UgdsHeap::Alloc(4));
        std::memset(scribble.back(), 0xEE, 4);
    }
    End();
    ASSERT_TRUE(Blocks().FlushNow());
    for (void* p : scribble)
        UgdsHeap::Free(p);
    api_.DeInit();
    const BlockFileImage image = CheckBlockFile(Host(kBinHost), Chains()).image;
    const std::vector<uint8_t> bytes = image.ReadChain(image.Add(676), 4);
    ASSERT_EQ(bytes.size(), 4u);
    uint32_t value;
    std::memcpy(&value, bytes.data(), 4);
    EXPECT_EQ(value, 0x10u);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Read(9), (Words{0x10}));
    Start();
}

TEST_F(StripsTest, IdentifierTableEntries)
{
    const uint32_t id = Engine().IDTEntryCreate(UGDS_Object_e::Waypoint);
    ASSERT_EQ(id, 0x10u);
    {
        CSmart_IDT_Entry entry(Engine(), id);
        ASSERT_TRUE(entry.Ok());
        EXPECT_EQ(entry.Size(), 16u);
        entry.SetWord(0, 1234);
        entry.SetWord(1, 7u << 20);
        entry.SetCellReference(0x5000);
    }
    {
        CSmart_IDT_Entry wrong(Engine(), 5);
        EXPECT_FALSE(wrong.Ok());
        EXPECT_TRUE(Traced("CSmart_IDT_Entry: Wrong ID given: 00000005"));
        CSmart_IDT_Entry beyond(Engine(), 0x20);
        EXPECT_FALSE(beyond.Ok());
        EXPECT_TRUE(Traced("CSmart_IDT_Entry: Retrieve deleted or damaged item: 00000020)."));
        trace_.clear();
        CSmart_IDT_Entry quiet(Engine(), 0x30, true);
        EXPECT_FALSE(quiet.Ok());
        EXPECT_FALSE(Traced("Retrieve deleted"));
        CSmart_IDT_Entry track(Engine(), 0x17);
        EXPECT_FALSE(track.Ok()) << "tracks have no identifier table";
    }
    Reopen();
    CSmart_IDT_Entry entry(Engine(), id);
    ASSERT_TRUE(entry.Ok());
    EXPECT_EQ(entry.TextOffset(), 1234u);
    EXPECT_EQ(entry.DataFileSlot(), 7u);
    EXPECT_EQ(entry.CellReference(), 0x5000u);
}

TEST_F(StripsTest, DataFileSlots)
{
    // The 2049th slot cannot be had with the default limit.
    for (uint32_t n = 1; n <= 2048; ++n)
        ASSERT_EQ(S().XmlSlotAlloc(), n);
    EXPECT_EQ(S().XmlSlotAlloc(), 0u);
    EXPECT_EQ(Engine().LastError(), UGDS_ERR_NO_FILE_SLOT);
    EXPECT_TRUE(Traced("No free XML slots."));
    EXPECT_EQ(S().XmlSlotFree(5), 1);
    EXPECT_EQ(S().XmlSlotFree(5), 0);
    EXPECT_EQ(S().XmlSlotFree(3000), 0);
    EXPECT_EQ(S().XmlSlotNext(5), 6u);
    EXPECT_EQ(S().XmlSlotAlloc(), 5u);

    // A path kept in a slot is found again; a slot that shows an empty file is freed with it.
    WriteHost("HDD/USR/a.gpx", "x");
    const std::u16string paths[] = {u"\\HDD\\USR\\a.gpx", u"\\HDD\\USR\\b.gpx"};
    for (uint32_t slot : {7u, 9u}) {
        UgdsXmlSlotAccess access(Engine(), slot, true);
        ASSERT_TRUE(access.Ok());
        const std::u16string& path = paths[slot == 7 ? 0 : 1];
        std::memset(access.Data(), 0, 1024);
        std::memcpy(access.Data() + 48, path.c_str(), 2 * (path.size() + 1));
        const uint32_t entries = 1;
        std::memcpy(access.Data() + 8, &entries, 4);
        access.MarkChanged();
    }
    EXPECT_EQ(S().XmlSlotFind(u"\\hdd\\usr\\B.GPX"), 9u);
    EXPECT_EQ(S().XmlSlotFind(u"\\HDD\\USR\\c.gpx"), 0u);
    {
        // A record that only shows no entries keeps its file: it may have failed to read.
        UgdsXmlSlotAccess access(Engine(), 9, false);
        ASSERT_TRUE(access.Ok());
        const uint32_t none = 0;
        std::memcpy(access.Data() + 8, &none, 4);
        access.MarkChanged();
    }
    EXPECT_EQ(S().XmlSlotNext(9), 9u);
    {
        // The store removing the last entry itself deletes the file and frees the slot.
        UgdsXmlSlotAccess access(Engine(), 7, false);
        ASSERT_TRUE(access.Ok());
        access.RemoveEntry();
    }
    EXPECT_EQ(S().XmlSlotNext(7), 8u);
    EXPECT_FALSE(std::filesystem::exists(Host("HDD/USR/a.gpx")));
    UgdsXmlSlotAccess unused(Engine(), 7, false);
    EXPECT_FALSE(unused.Ok());
    Reopen();
    EXPECT_EQ(S().XmlSlotFind(paths[1].c_str()), 9u);
    EXPECT_EQ(S().XmlSlotNext(7), 8u);
}

// UGDS.BIN is outside input: lengths and chain starts beyond the file rebuild the store.
TEST_F(StripsTest, DamagedLengthsAndStartsRebuildTheStore)
{
    ASSERT_GE(S().TM0_Add(0, 0x10), 0);
    ASSERT_GT(S().TM3_Add(3, u"Name", 0x10), 0);
    Count(216, 1);
    End();
    api_.DeInit();
    const std::string path = Host(kBinHost);
    std::vector<char> original;
    {
        std::ifstream in(path, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Damage {
        uint32_t word;
        uint32_t value;
    } damages[] = {{672, 0x7FFFFFFF}, {676, 0x00FFFFFF}, {216, 0x40000000}, {812, 0xFFFFFFF0}, {1180, 5000},
                   {284, 0x00FFFFFF}};
    for (const Damage& d : damages) {
        std::vector<char> bytes = original;
        std::memcpy(bytes.data() + 48 + d.word, &d.value, 4);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        ASSERT_TRUE(Open()) << d.word;
        EXPECT_TRUE(Engine().Flags() & UGDS::kFlagCreated) << d.word;
        EXPECT_EQ(S().StripGetLength(9), 0) << d.word;
        api_.DeInit();
    }
    ASSERT_TRUE(Open());
    Start();
}

}  // namespace
