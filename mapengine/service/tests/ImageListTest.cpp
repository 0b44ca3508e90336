// The maps' image rows loaded from "MULTIMEDIA_DATA" keys, references "file:index", entries
// and bounded media streams, object and map images, and the containers "EXTERNAL_IMAGE" links.
#include "CImageList.h"
#include "CIniFile.h"
#include "CIniTextWriter.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapSession.h"
#include "CMapSetWriter.h"
#include "CMediaFileWriter.h"
#include "CObjectLayerWalker.h"
#include "ConfigTestFixture.h"
#include "ObjectMapRecords.h"
#include "SessionSetup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::CMediaFileWriter;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniKey;
using cvnMapTesting::MediaList;

class ImageListTest : public cvnConfigTesting::ConfigTest {
protected:
    // A kind-1 file whose one list holds one entry "<tag>" with data "data <tag>".
    std::string MediaFile(const std::string& name, const std::string& tag)
    {
        std::vector<uint32_t> offsets;
        const std::string bytes =
            CMediaFileWriter::BuildSimple({{7, {{"img ", tag, "data " + tag}}}}, &offsets);
        offsets_[tag] = offsets[0];
        return WriteDevice("SDMMC/maps/" + name, bytes);
    }
    void OpenIni(const std::vector<IniKey>& keys, const std::string& name = "map.ini")
    {
        IniContent content;
        content.sections.push_back({"MULTIMEDIA_DATA", keys});
        const std::string path = WriteDevice("SDMMC/maps/" + name, CIniTextWriter::Build(content));
        ASSERT_EQ(ini_.Open(path.c_str()), 1);
    }
    std::map<std::string, uint32_t> offsets_;
    CIniFile ini_;
    CImageList images_;
};

TEST_F(ImageListTest, KeysRunFromZeroInCharacterOrderUntilOneIsMissing)
{
    std::vector<IniKey> keys;
    for (char c = '0'; c <= ':'; ++c) {
        const std::string tag(1, c);
        const std::string file = 'f' + std::to_string(c - '0') + ".mmf";
        MediaFile(file, tag);
        keys.push_back({tag, file});
    }
    keys.push_back({"<", "f0.mmf"});   // after the missing ";"
    OpenIni(keys);
    EXPECT_EQ(images_.LoadFromIni(2, ini_, "MULTIMEDIA_DATA"), 0u);
    EXPECT_EQ(images_.GetFileCount(2), 11u);   // "0" to "9" and ":"
    EXPECT_EQ(images_.GetFileCount(0), 0u);
    EXPECT_EQ(images_.GetFileCount(9), 0u);

    // File 10 came from key ":".
    const std::string reference = "10:" + std::to_string(offsets_[":"]);
    std::unique_ptr<CMediaEntryHandle> entry = images_.FindImage(2, reference.c_str());
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->GetItemCount(), 1u);
    EXPECT_STREQ(entry->GetItemText(0), ":");

    // A second load appends: the status carries the count before it.
    OpenIni({{"0", "f3.mmf"}}, "more.ini");
    EXPECT_EQ(images_.LoadFromIni(2, ini_, "MULTIMEDIA_DATA"), 11u);
    EXPECT_EQ(images_.GetFileCount(2), 12u);
    images_.Clear();
    EXPECT_EQ(images_.GetFileCount(2), 0u);
}

TEST_F(ImageListTest, AMissingKeyEndsTheLoadAndAFileThatDoesNotOpenStopsIt)
{
    MediaFile("a.mmf", "a");
    MediaFile("b.mmf", "b");
    OpenIni({{"0", "a.mmf"}, {"1", "b.mmf"}, {"3", "a.mmf"}});
    EXPECT_EQ(images_.LoadFromIni(0, ini_, "MULTIMEDIA_DATA"), 0u);
    EXPECT_EQ(images_.GetFileCount(0), 2u);

    OpenIni({{"1", "a.mmf"}}, "nozero.ini");
    EXPECT_EQ(images_.LoadFromIni(0, ini_, "MULTIMEDIA_DATA"), 2u | CImageList::kNoFileLoaded);

    WriteDevice("SDMMC/maps/bad.mmf", std::string("\x02\x00\x00\x00", 4));
    OpenIni({{"0", "a.mmf"}, {"1", "missing.mmf"}, {"2", "b.mmf"}}, "broken.ini");
    EXPECT_EQ(images_.LoadFromIni(1, ini_, "MULTIMEDIA_DATA"), CImageList::kOpenFailed);
    EXPECT_EQ(images_.GetFileCount(1), 1u);
    OpenIni({{"0", "bad.mmf"}}, "badkind.ini");
    // A failed open replaces the no-file bit by the failure bit.
    EXPECT_EQ(images_.LoadFromIni(3, ini_, "MULTIMEDIA_DATA"), CImageList::kOpenFailed);
    EXPECT_EQ(images_.GetFileCount(3), 0u);
}

TEST_F(ImageListTest, ReferencesPackFileAndIndexAndOutOfRangePartsGiveNoEntry)
{
    const struct {
        const char* text;
        int32_t reference;
    } cases[] = {
        {"2:5", 2 * 4194304 + 5}, {"0:0", 0}, {"25", -1}, {"", -1}, {nullptr, -1}, {"1:4194305", 0x400001},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CImageList::ParseIndex(c.text), c.reference) << (c.text != nullptr ? c.text : "null");
    }
    MediaFile("a.mmf", "a");
    OpenIni({{"0", "a.mmf"}, {"1", "a.mmf"}, {"2", "a.mmf"}});
    ASSERT_EQ(images_.LoadFromIni(0, ini_, "MULTIMEDIA_DATA"), 0u);
    EXPECT_NE(images_.GetEntry(0, static_cast<int32_t>(2u << 22 | offsets_["a"])), nullptr);
    EXPECT_EQ(images_.GetEntry(0, static_cast<int32_t>(1023u << 22 | offsets_["a"])), nullptr);
    EXPECT_EQ(images_.GetEntry(1, static_cast<int32_t>(offsets_["a"])), nullptr);
    EXPECT_EQ(images_.GetEntry(0, CImageList::kNoImage), nullptr);
    EXPECT_EQ(images_.FindImage(0, ""), nullptr);
}

TEST_F(ImageListTest, StreamsReadOnlyTheirItemAndRefuseANegativePosition)
{
    std::vector<uint32_t> offsets;
    const std::string bytes = CMediaFileWriter::BuildSimple(
        {{1, {{"one ", "first", "0123456789"}, {"two ", "", "abc"}}}}, &offsets);
    WriteDevice("SDMMC/maps/s.mmf", bytes);
    OpenIni({{"0", "s.mmf"}});
    ASSERT_EQ(images_.LoadFromIni(0, ini_, "MULTIMEDIA_DATA"), 0u);
    std::unique_ptr<CMediaEntryHandle> entry = images_.GetEntry(0, static_cast<int32_t>(offsets[0]));
    ASSERT_NE(entry, nullptr);
    entry->SetTag(77);
    CMediaEntryHandle copy = *entry;
    EXPECT_EQ(copy.GetTag(), 77);   // shared with the copy
    EXPECT_EQ(entry->GetItemType(0), 255u);
    EXPECT_EQ(entry->OpenItemStream(5), nullptr);

    std::unique_ptr<CMediaStreamHandle> stream = entry->OpenItemStream(0);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(stream->Open());
    EXPECT_STREQ(stream->GetName(), "one");
    EXPECT_STREQ(stream->GetText(), "first");
    EXPECT_EQ(stream->GetSize(), 10u);
    char buffer[32] = {};
    EXPECT_EQ(stream->Read(buffer, sizeof buffer), 10);   // not into the next item
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(stream->Read(buffer, sizeof buffer), 0);

    EXPECT_EQ(stream->Seek(-1, 0), CMediaStreamHandle::kNegativeSeek);
    EXPECT_EQ(stream->GetPosition(), -1);
    EXPECT_EQ(stream->Read(buffer, sizeof buffer), 0);
    EXPECT_EQ(stream->Seek(-3, 2), 0u);
    EXPECT_EQ(stream->Read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "78");
    EXPECT_EQ(stream->Seek(-5, 1), 0u);
    EXPECT_EQ(stream->GetPosition(), 4);
    EXPECT_EQ(stream->Seek(20, 0), 0u);
    EXPECT_EQ(stream->Read(buffer, sizeof buffer), 0);
    EXPECT_EQ(stream->Rewind(), 0u);
    EXPECT_EQ(stream->Read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "012");
    EXPECT_EQ(stream->Close(), 1);
}

TEST_F(ImageListTest, ObjectsTakeTheirModelOrTextureFileAndMapsTheirFirstImage)
{
    std::vector<uint32_t> offsets;
    WriteDevice("SDMMC/maps/m.mmf", CMediaFileWriter::BuildSimple({{1, {{"mdl ", "model", "m"}}}}, &offsets));
    const uint32_t modelList = offsets[0];
    WriteDevice("SDMMC/maps/t.mmf", CMediaFileWriter::BuildSimple({{1, {{"tex ", "texture", "t"}}}}, &offsets));
    ASSERT_EQ(offsets[0], modelList);   // the same layout: one list at the same offset
    OpenIni({{"0", "m.mmf"}, {"1", "t.mmf"}, {"2", "t.mmf"}});
    ASSERT_EQ(images_.LoadFromIni(1, ini_, "MULTIMEDIA_DATA"), 0u);

    CObjectRecord object;
    object.objectNumber = static_cast<int32_t>(modelList);
    object.mapIndex = 1;
    object.layerSlot = 4;
    std::unique_ptr<CMediaEntryHandle> model = GetObjectImage(images_, object, 12, nullptr, 0);
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->GetItemText(0), "model");
    std::unique_ptr<CMediaEntryHandle> texture = GetObjectImage(images_, object, 12, nullptr, 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetItemText(0), "texture");
    EXPECT_EQ(GetObjectImage(images_, object, 11, nullptr, 1), nullptr);   // a texture only for objects
    EXPECT_NE(GetObjectImage(images_, object, 11, nullptr, 0), nullptr);

    const uint8_t files[5][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 0}};
    const ModelPackageTable table{files, 5};
    std::unique_ptr<CMediaEntryHandle> packaged = GetObjectImage(images_, object, 12, &table, 0);
    ASSERT_NE(packaged, nullptr);
    EXPECT_STREQ(packaged->GetItemText(0), "texture");   // file 2
    object.layerSlot = 5;   // past the table: file 255
    EXPECT_EQ(GetObjectImage(images_, object, 12, &table, 0), nullptr);

    // The map image is block 0 of the row's second file, here one of kind 512.
    WriteDevice("SDMMC/maps/g.mmf",
                CMediaFileWriter::BuildGrouped({cvnMapTesting::MediaBlock{
                    3, {cvnMapTesting::MediaGroup{"grp", 0, {cvnMapTesting::MediaItem{255, "map", "pic"}}}}}}));
    OpenIni({{"0", "m.mmf"}, {"1", "g.mmf"}}, "grouped.ini");
    ASSERT_EQ(images_.LoadFromIni(3, ini_, "MULTIMEDIA_DATA"), 0u);
    EXPECT_EQ(GetMapImage(images_, 3, 0), nullptr);
    std::unique_ptr<CMediaEntryHandle> map = GetMapImage(images_, 3, 1);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetItemCount(), 1u);
    EXPECT_STREQ(map->GetItemText(0), "map");
    std::unique_ptr<CMediaStreamHandle> stream = map->OpenItemStream(0);
    ASSERT_NE(stream, nullptr);
    char buffer[8] = {};
    EXPECT_EQ(stream->Read(buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "pic");
}

std::vector<std::string> g_links;

int RecordLink(const char*, const char* file)
{
    g_links.push_back(file);
    return 1;
}

TEST_F(ImageListTest, ExternalImagesLinkEachNamedContainerInsideTheDevice)
{
    g_links.clear();
    const std::string mapPath = Device("SDMMC/maps/map.img");
    OpenIni({{"EXTERNAL_IMAGE", "one.img  two.img\t" + std::string(1100, 'x') + " ..\\..\\..\\out.img"}});
    EXPECT_EQ(CMultimediaConfig::Load(ini_, mapPath.c_str(), &RecordLink), 1);
    ASSERT_EQ(g_links.size(), 2u);
    EXPECT_EQ(g_links[0], Device("SDMMC/maps/one.img"));
    EXPECT_EQ(g_links[1], Device("SDMMC/maps/two.img"));

    // A value longer than the text buffer: its cut last name is not linked.
    g_links.clear();
    std::string many;
    while (many.size() < 4200) {
        many += "n.img ";
    }
    OpenIni({{"EXTERNAL_IMAGE", many}}, "long.ini");
    EXPECT_EQ(CMultimediaConfig::Load(ini_, mapPath.c_str(), &RecordLink), 1);
    EXPECT_FALSE(g_links.empty());
    for (const std::string& link : g_links) {
        EXPECT_EQ(link, Device("SDMMC/maps/n.img"));
    }

    g_links.clear();
    OpenIni({{"OTHER", "x"}}, "none.ini");
    EXPECT_EQ(CMultimediaConfig::Load(ini_, mapPath.c_str(), &RecordLink), 1);
    EXPECT_TRUE(g_links.empty());
}

// A map written whole: its container holds its configuration and three media files (models,
// the map's own image, textures), and two containers beside it are named for linking.
class WrittenMapImagesTest : public ImageListTest {
protected:
    void SetUp() override
    {
        ImageListTest::SetUp();
        cvnMapTesting::MapSetMap map;
        map.configuration = "[MAP]\r\nNAME=fixture\r\n";
        std::vector<uint32_t> offsets;
        map.images.push_back({"model.mmf", CMediaFileWriter::BuildSimple({{1, {{"mdl ", "model", "M"}}}}, &offsets)});
        objectList_ = offsets[0];
        map.images.push_back({"map.mmf", CMediaFileWriter::BuildGrouped({cvnMapTesting::MediaBlock{
                                             3, {cvnMapTesting::MediaGroup{
                                                    "grp", 0, {cvnMapTesting::MediaItem{255, "map", "pic"}}}}}})});
        map.images.push_back({"tex.mmf", CMediaFileWriter::BuildSimple({{1, {{"tex ", "texture", "T"}}}}, &offsets)});
        EXPECT_EQ(offsets[0], objectList_);   // the same layout: one list at the same offset
        map.externalImages.push_back({"ext1.img", {.files = {{"far.txt", "far"}}}});
        map.externalImages.push_back({"ext2.img", {.files = {{"deep.txt", "deep"}}}});
        cvnMapTesting::MapSet set;
        set.maps.push_back(map);
        ASSERT_TRUE(cvnMapTesting::CMapSetWriter::Write(set, Host(""), &written_));
        ASSERT_EQ(written_.externalContainers.size(), 2u);
        container_ = written_.containers[0];
        ASSERT_GE(EngMountContainer(container_.c_str(), nullptr), 0);
        ASSERT_EQ(ini_.Open(Virtual(container_, "map.ini").c_str()), 1);
    }

    cvnMapTesting::WrittenMapSet written_;
    std::string container_;
    uint32_t objectList_ = 0;
};

TEST_F(WrittenMapImagesTest, TheMapsImagesLoadAndItsExternalContainersAreLinked)
{
    ASSERT_EQ(images_.LoadFromIni(0, ini_, "MULTIMEDIA_DATA"), 0u);
    EXPECT_EQ(images_.GetFileCount(0), 3u);
    std::unique_ptr<CMediaEntryHandle> map = GetMapImage(images_, 0, 1);
    ASSERT_NE(map, nullptr);
    EXPECT_STREQ(map->GetItemText(0), "map");
    const std::string reference = "2:" + std::to_string(objectList_);
    std::unique_ptr<CMediaEntryHandle> texture = images_.FindImage(0, reference.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetItemText(0), "texture");

    // Names the map's container lacks are then found in the linked ones.
    std::vector<int> entries;
    for (const std::string& external : written_.externalContainers)
        entries.push_back(EngMountContainer(external.c_str(), nullptr));
    ASSERT_GE(entries[0], 0);
    ASSERT_GE(entries[1], 0);
    CVFileSystem* vfs = CVFileSystem::Existing();
    ASSERT_NE(vfs, nullptr);
    const int mapEntry = vfs->FindImage(container_.c_str());
    ASSERT_GE(mapEntry, 0);
    EXPECT_FALSE(vfs->FindFile("far.txt", mapEntry));
    EXPECT_EQ(CMultimediaConfig::Load(ini_, container_.c_str()), 1);
    EXPECT_TRUE(vfs->FindFile("far.txt", mapEntry));
    EXPECT_TRUE(vfs->FindFile("deep.txt", mapEntry));
    EXPECT_EQ(vfs->GetFileId("deep.txt", mapEntry) >> 16, static_cast<uint32_t>(entries[1]));
    images_.Clear();
}

// A session on the object map reaches the written images through its media reader: an
// object slot's model and texture by its package files, a point slot's model only.
TEST_F(WrittenMapImagesTest, ASessionOnTheObjectMapReadsItsObjectsAndMapImages)
{
    ASSERT_EQ(images_.LoadFromIni(0, ini_, "MULTIMEDIA_DATA"), 0u);
    cvnMapTesting::ObjectMapRecords records;
    records.files[cvnMapTesting::ObjectMapRecords::kObjectSlot][1] = 2;   // textures in tex.mmf
    cvnSessionTesting::WideStateView view;
    std::unique_ptr<CLayerState> state = cvnSessionTesting::ReadyLayerState(records.data, view);
    ASSERT_NE(state, nullptr);
    auto* node = new CMapListNode;
    MapSessionSet set = cvnSessionTesting::SessionSetOn(node, *state, records.data);
    set.images = &images_;
    set.packages = &records.packages;
    CMapSession* session = CMapSession::Open(set, {}, "Map", false);
    ASSERT_NE(session, nullptr);
    const CMapMediaReader* reader = session->GetMultimediaReader();
    ASSERT_NE(reader, nullptr);

    CObjectRecord object;
    object.objectNumber = static_cast<int32_t>(objectList_);
    object.mapIndex = 0;
    object.layerSlot = cvnMapTesting::ObjectMapRecords::kObjectSlot;
    std::unique_ptr<CMediaEntryHandle> model = reader->GetObjectImage(object, 0);
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->GetItemText(0), "model");
    std::unique_ptr<CMediaEntryHandle> texture = reader->GetObjectImage(object, 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetItemText(0), "texture");
    std::unique_ptr<CMediaStreamHandle> stream = CMapMediaReader::OpenFirstItem(texture.get());
    ASSERT_NE(stream, nullptr);
    char byte = 0;
    EXPECT_EQ(stream->Read(&byte, 1), 1);
    EXPECT_EQ(byte, 'T');
    object.layerSlot = cvnMapTesting::ObjectMapRecords::kPointSlot;
    EXPECT_EQ(reader->GetObjectImage(object, 1), nullptr);   // no texture for a point slot
    EXPECT_NE(reader->GetObjectImage(object, 0), nullptr);
    object.layerSlot = 2;   // no such slot
    EXPECT_EQ(reader->GetObjectImage(object, 0), nullptr);

    std::unique_ptr<CMediaEntryHandle> map = reader->GetMapImage(0);
    ASSERT_NE(map, nullptr);
    EXPECT_STREQ(map->GetItemText(0), "map");
    EXPECT_EQ(reader->GetMapImage(1), nullptr);   // no such map
    records.map.imageFlag = 0;
    EXPECT_EQ(reader->GetMapImage(0), nullptr);

    stream.reset();
    texture.reset();
    model.reset();
    map.reset();
    delete node;   // and the session with it
    state.reset();
    images_.Clear();
}

}  // namespace
