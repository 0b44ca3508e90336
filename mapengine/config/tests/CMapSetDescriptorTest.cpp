// Map-set descriptors read from "cvg_map.msf" in written containers: the key rules and the
// edge cases of the file, the defaults when there is nothing to read, numbers under a
// decimal-comma locale, use counts across threads, and lookups through the open map list.
#include "CMapFileReader.h"
#include "CMapSetDescriptor.h"
#include "CMapSetDescriptorRef.h"
#include "CMapSetDescriptorWriter.h"
#include "CMemoryContainerStream.h"
#include "ConfigTestFixture.h"
#include "IOpenMapList.h"
#include "LookupMapSetDescriptor.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using cvnMapTesting::CMapSetDescriptorWriter;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::MapSetDescriptorText;

namespace {

using Descriptor = CMapSetDescriptor;

class MapSetDescriptor : public cvnConfigTesting::ConfigTest {
protected:
    // Writes a container with the descriptor text; its device path.
    std::string WriteSet(const std::string& name, const MapSetDescriptorText& text,
                         std::vector<ContainerFile> others = {})
    {
        EXPECT_TRUE(CMapSetDescriptorWriter::WriteContainer(text, Host("SDMMC/maps/" + name), std::move(others)));
        return Device("SDMMC/maps/" + name);
    }
    static void ExpectBox(const Descriptor& d, double a, double b, double c, double e)
    {
        EXPECT_DOUBLE_EQ(d.GetImageBox(0), a);
        EXPECT_DOUBLE_EQ(d.GetImageBox(1), b);
        EXPECT_DOUBLE_EQ(d.GetImageBox(2), c);
        EXPECT_DOUBLE_EQ(d.GetImageBox(3), e);
    }
};

uint32_t Bits(std::initializer_list<int> bits)
{
    uint32_t mask = 0;
    for (int bit : bits) {
        mask |= 1u << bit;
    }
    return mask;
}

TEST_F(MapSetDescriptor, KeyLinesSetTheFields)
{
    struct Case {
        const char* what;
        MapSetDescriptorText text;
        int32_t mapType;
        uint32_t features;
        double box[4];
        int32_t mapCount;
        int32_t kova;
        const char* vendor;
        const char* provider;
    };
    const Case cases[] = {
        {"lower case and blanks around the equals sign", {{"map_type = bvdb_topo_map"}}, 6, 0, {}, 0, 0, "", ""},
        {"feature letters: capitals of the alphabet only", {{"FEATURE_SET=mtB,D"}}, 0, Bits({17, 18}), {}, 0, 0, "", ""},
        {"six letters outside the alphabet and digits change nothing",
         {{"FEATURE_SET=HKOQVY 9 MTE"}}, 0, Bits({0, 1, 19}), {}, 0, 0, "", ""},
        {"three box numbers leave the box zero", {{"IMAGE_BB=1.5 2.5 3.5"}}, 0, 0, {0, 0, 0, 0}, 0, 0, "", ""},
        {"five box numbers set the first four", {{"IMAGE_BB=-10.25 20 1e1\t0.5 99"}}, 0, 0, {-10.25, 20, 10, 0.5}, 0, 0,
         "", ""},
        {"a key without equals sign is ignored, an empty value is empty",
         {{"VENDOR_ID", "PROVIDER=", "MAP_COUNT=3"}}, 0, 0, {}, 3, 0, "", ""},
        {"counters take leading digits only", {{"MAP_COUNT=12 maps", "IS_KOVA_MAP=x1"}}, 0, 0, {}, 12, 0, "", ""},
        {"a last line without line end is read", {{"VENDOR_ID=9", "MAP_TYPE=BVDB_DETAILED_MAP"}, "\n", false}, 2, 0, {}, 0,
         0, "9", ""},
        {"lone line feeds and blank lines", {{"", "PROVIDER= Acme Maps ", "", "IS_KOVA_MAP=-4"}, "\n"}, 0, 0, {}, 0, -4,
         "", "Acme Maps"},
        {"a key given twice takes its last line; features are rebuilt",
         {{"FEATURE_SET=MT", "VENDOR_ID=1", "FEATURE_SET=C", "VENDOR_ID=2", "MAP_TYPE=BVDB_POI_MAP",
           "MAP_TYPE=NO_SUCH_TYPE"}},
         3, Bits({8}), {}, 0, 0, "2", ""},
        {"the value keeps later equals signs and unknown keys are skipped",
         {{"NOT_A_KEY=1", "PROVIDER=a=b"}}, 0, 0, {}, 0, 0, "", "a=b"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const Descriptor d(WriteSet("case" + std::to_string(i) + ".img", c.text).c_str());
        EXPECT_EQ(d.GetMapType(), c.mapType);
        EXPECT_EQ(d.GetFeatureSet(), c.features);
        ExpectBox(d, c.box[0], c.box[1], c.box[2], c.box[3]);
        EXPECT_EQ(d.GetCounter(Descriptor::kMapCount), c.mapCount);
        EXPECT_EQ(d.GetCounter(Descriptor::kIsKovaMap), c.kova);
        EXPECT_STREQ(d.GetText(Descriptor::kVendorId), c.vendor);
        EXPECT_STREQ(d.GetText(Descriptor::kProvider), c.provider);
    }
}

TEST_F(MapSetDescriptor, EveryTextAndCounterKeyHasItsField)
{
    const char* texts[] = {
        "IMG_NAME",          "IMG_DATE",        "IMG_VERSION",     "KOVA_IMG_VERSION",       "DAY_SKIN",
        "NIGHT_SKIN",        "KOVA_VERSION",    "VENDOR_ID",       "REGION_ID",              "COMPILER_VERSION",
        "ZANTRO_LIB_VERSION", "IMG_REGIONS",    "ADDITIONAL_COMMENTS", "COMPATIBLE_LIB_VERSION", "MSF_VERSION",
        "MSF_CREATIONDATE",  "COPY_RIGHT_INFO", "BUILD",           "PRODUCT",                "PROVIDER",
        "COPY_RIGHT_LOCATION", "BRAND_LOGO_LOCATION", "CONTACT_INFO",
    };
    const char* counters[] = {"MAP_COUNT",        "LAYER_COUNT",     "CATEGORY_COUNT", "POI_COUNT",
                              "SUGGESTED_MEMORY", "REQUIRED_MEMORY", "IS_KOVA_MAP"};
    MapSetDescriptorText text;
    for (size_t i = 0; i < std::size(texts); ++i) {
        text.lines.push_back(std::string(texts[i]) + "=t" + std::to_string(i));
    }
    for (size_t i = 0; i < std::size(counters); ++i) {
        text.lines.push_back(std::string(counters[i]) + "=" + std::to_string(100 + i));
    }
    const Descriptor d(WriteSet("all.img", text).c_str());
    for (int i = 0; i < Descriptor::kTextCount; ++i) {
        EXPECT_EQ(d.GetText(static_cast<Descriptor::Text>(i)), 't' + std::to_string(i)) << texts[i];
    }
    for (int i = 0; i < Descriptor::kCounterCount; ++i) {
        EXPECT_EQ(d.GetCounter(static_cast<Descriptor::Counter>(i)), 100 + i) << counters[i];
    }
}

TEST_F(MapSetDescriptor, NothingToReadKeepsTheDefaultsAndGivesTheMountBack)
{
    const std::string other = Device("SDMMC/maps/other.img");
    ASSERT_TRUE(cvnMapTesting::CContainerImageWriter::Write({.files = {{"map.ini", "[MAP]\r\n"}}},
                                                           Host("SDMMC/maps/other.img")));
    // A card cut under the mounted container: the descriptor's read comes up short.
    const std::string cut = "\\SDMMC\\maps\\short.img";
    const std::string bytes = cvnMapTesting::CContainerImageWriter::Build(
        {.files = {CMapSetDescriptorWriter::File({{"MAP_TYPE=BVDB_BASE_MAP", "VENDOR_ID=9"}})}});
    EngMountRecord record;
    record.path = cut.c_str();
    auto* stream = new cvnMapTesting::CMemoryContainerStream(cut, bytes);
    record.stream = stream;
    record.ownsStream = 1;
    const int mounted = CVFileSystem::MountImage(record, nullptr);
    ASSERT_GE(mounted, 0);
    stream->Truncate(cvnMapTesting::CContainerImageWriter::ContentOffset({.files = {{"cvg_map.msf", ""}}}, 0) + 6);

    for (const std::string& path : {Device("SDMMC/maps/absent.img"), other, cut}) {
        SCOPED_TRACE(path);
        const Descriptor d(path.c_str());
        EXPECT_EQ(d.GetMapType(), 0);
        EXPECT_EQ(d.GetFeatureSet(), 0u);
        ExpectBox(d, 0, 0, 0, 0);
        EXPECT_EQ(d.GetCounter(Descriptor::kMapCount), 0);
        EXPECT_STREQ(d.GetText(Descriptor::kVendorId), "");
    }
    EngReleaseContainer(mounted);
    const Descriptor none(nullptr);
    EXPECT_STREQ(none.GetText(Descriptor::kImgName), "");
    ASSERT_NE(CVFileSystem::Existing(), nullptr);
    EXPECT_EQ(CVFileSystem::Existing()->CountPlugged(), 0);
}

TEST_F(MapSetDescriptor, TheFileReaderHoldsItsMountOnlyWhileAFileIsOpen)
{
    const std::string path = WriteSet("reader.img", {{"MAP_COUNT=2"}}, {{"notes.txt", "0123456789"}});
    CVFileSystem* vfs = CVFileSystem::GetInstance();
    ASSERT_NE(vfs, nullptr);
    EXPECT_TRUE(CMapFileReader::FileExists("NOTES.TXT", path.c_str()));
    EXPECT_FALSE(CMapFileReader::FileExists("absent.txt", path.c_str()));
    EXPECT_EQ(CMapFileReader::GetFileLength("notes.txt", path.c_str()), 10u);
    EXPECT_EQ(vfs->CountPlugged(), 0);

    CMapFileReader reader("notes.txt", path.c_str());
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(vfs->CountPlugged(), 1);
    char text[8] = {};
    EXPECT_EQ(reader.Seek(4, 0), 4);
    EXPECT_EQ(reader.Read(text, 8), 6);
    EXPECT_EQ(std::string(text, 6), "456789");
    EXPECT_TRUE(reader.IsAtEnd());
    EXPECT_EQ(reader.GetPosition(), 10);
    // A file the container lacks leaves the reader closed and the container released.
    EXPECT_FALSE(reader.Open("absent.txt", path.c_str()));
    EXPECT_EQ(vfs->CountPlugged(), 0);
    EXPECT_EQ(reader.GetSize(), -1);
    EXPECT_EQ(reader.Read(text, 8), 0);
}

// The C library's number parsing follows LC_NUMERIC: under a decimal-comma locale "1.5"
// would read as 1 and the box would be wrong.
TEST_F(MapSetDescriptor, ImageBoxNumbersDoNotDependOnTheLocale)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_EQ(::setenv("LOCPATH", CVN_TEST_LOCALE_DIR, 1), 0);
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    ::unsetenv("LOCPATH");
    ASSERT_TRUE(comma) << "the build makes this locale below " << CVN_TEST_LOCALE_DIR;
    double probe = 0;
    std::sscanf("2.5", "%lf", &probe);
    EXPECT_EQ(probe, 2.0) << "the locale has no decimal comma: this test shows nothing";

    const Descriptor d(WriteSet("comma.img", {{"IMAGE_BB=11.25 -3.5 12.75 +4.125"}}).c_str());
    const Descriptor commas(WriteSet("commas.img", {{"IMAGE_BB=11,25 -3,5 12,75 4,125"}}).c_str());
    std::setlocale(LC_NUMERIC, saved.c_str());
    ExpectBox(d, 11.25, -3.5, 12.75, 4.125);
    // A comma is never a decimal point: "11" then ",25" is no number.
    ExpectBox(commas, 0, 0, 0, 0);
}

TEST_F(MapSetDescriptor, TheLastReleaseFreesDescriptorAndHolder)
{
    const std::string path = WriteSet("uses.img", {{"MAP_TYPE=BVDB_BASE_MAP"}});
    CMapSetDescriptorRef* ref = CMapSetDescriptorRef::Create(path.c_str());
    ASSERT_NE(ref, nullptr);
    ASSERT_NE(ref->Get(), nullptr);
    EXPECT_EQ(ref->Get()->GetMapType(), 1);
    EXPECT_EQ(ref->GetUseCount(), 1);

    // Users on several threads add and drop uses at once; the count comes out exact.
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    std::vector<std::thread> users;
    for (int t = 0; t < kThreads; ++t) {
        users.emplace_back([ref] {
            for (int i = 0; i < kRounds; ++i) {
                ref->AddRef();
                ref->AddRef();
                ref->Release();
                ref->Release();
            }
            ref->AddRef();
        });
    }
    for (std::thread& user : users) {
        user.join();
    }
    EXPECT_EQ(ref->GetUseCount(), 1 + kThreads);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(ref->Release(), kThreads - t);
    }
    // The sanitizers report a descriptor, text buffer or holder that this does not free.
    EXPECT_EQ(ref->Release(), 0);
}

// The map service's list as the lookup sees it.
class FakeOpenMaps final : public IOpenMapList {
public:
    struct Entry {
        std::string name;
        CMapSetDescriptorRef* ref;
    };
    uint32_t GetCount() override { return static_cast<uint32_t>(entries.size()); }
    const char* GetName(uint32_t index) override
    {
        return index < entries.size() ? entries[index].name.c_str() : nullptr;
    }
    CMapSetDescriptorRef* GetDescriptorRef(uint32_t index) override
    {
        return index < entries.size() ? entries[index].ref : nullptr;
    }
    std::vector<Entry> entries;
};

class DescriptorLookup : public MapSetDescriptor {
protected:
    void TearDown() override
    {
        EngSetOpenMapList(nullptr);
        MapSetDescriptor::TearDown();
    }
    static CMapSetDescriptorRef* Lookup(const std::string& path)
    {
        CMapSetDescriptorRef* out = reinterpret_cast<CMapSetDescriptorRef*>(1);
        EXPECT_EQ(LookupMapSetDescriptor(&out, path.c_str()), &out);
        return out;
    }
};

TEST_F(DescriptorLookup, AnOpenMapSetSharesItsEntrysHolder)
{
    const std::string base = WriteSet("base.img", {{"MAP_TYPE=BVDB_BASE_MAP"}});
    const std::string topo = WriteSet("topo.img", {{"MAP_TYPE=BVDB_TOPO_MAP"}});
    FakeOpenMaps maps;
    maps.entries = {{topo, CMapSetDescriptorRef::Create(topo.c_str())},
                    {base, CMapSetDescriptorRef::Create(base.c_str())}};
    EngSetOpenMapList(&maps);

    CMapSetDescriptorRef* first = Lookup(base);
    CMapSetDescriptorRef* second = Lookup(base);
    EXPECT_EQ(first, maps.entries[1].ref);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetUseCount(), 3);
    EXPECT_EQ(first->Get()->GetMapType(), 1);

    // The entry's name must match byte for byte: another case reads the file afresh.
    std::string otherCase = base;
    otherCase.back() = 'G';
    CMapSetDescriptorRef* fresh = Lookup(otherCase);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->GetUseCount(), 1);
    EXPECT_EQ(fresh->Release(), 0);

    // Closing the maps drops the entries' uses; the callers' results live on.
    for (auto& entry : maps.entries) {
        entry.ref->Release();
    }
    maps.entries.clear();
    EXPECT_EQ(first->Get()->GetMapType(), 1);
    EXPECT_EQ(first->Release(), 1);
    EXPECT_EQ(second->Release(), 0);
}

TEST_F(DescriptorLookup, WithoutAnOpenEntryEveryLookupReadsTheFile)
{
    const std::string path = WriteSet("closed.img", {{"MAP_TYPE=BVDB_RASTER_MAP"}});
    const std::string other = WriteSet("open.img", {{"MAP_TYPE=BVDB_BASE_MAP"}});

    // No map service, then a map service whose entries are other map sets or an entry without
    // a holder.
    FakeOpenMaps maps;
    maps.entries = {{other, CMapSetDescriptorRef::Create(other.c_str())}, {path, nullptr}};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) {
            EngSetOpenMapList(&maps);
        }
        CMapSetDescriptorRef* a = Lookup(path);
        CMapSetDescriptorRef* b = Lookup(path);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->Get()->GetMapType(), 7);
        EXPECT_EQ(a->GetUseCount(), 1);
        EXPECT_EQ(a->Release(), 0);
        EXPECT_EQ(b->Release(), 0);
    }
    EXPECT_EQ(maps.entries[0].ref->GetUseCount(), 1);
    EXPECT_EQ(maps.entries[0].ref->Release(), 0);

    CMapSetDescriptorRef** none = nullptr;
    EXPECT_EQ(LookupMapSetDescriptor(none, path.c_str()), nullptr);
}

}  // namespace
