// The import style registry: the numbers of line, area and picture styles against a written
// user-data skin, what each would add to it, the texts remembered for one import, the PNG
// entries of KMZ archives (a bomb entry stops at the cap), and the symbol callback's kinds that
// it answers.
#include "CPoiPictureIndex.h"
#include "PictureWordsReference.h"
#include "UgdsManagerFixture.h"
#include "UgdsStyleRegistry.h"

#include "cvnSkinWriter.h"

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using UgdsManagerTesting::ManagerTest;
using UserDataObjects::DeviceBitmap;
using UserDataObjects::ImportStyleElement;
using UserDataObjects::KmzPictureCounts;
using UserDataObjects::UgdsManager;

constexpr int kLineStyles = 4;
constexpr int kAreaStyles = 2;
constexpr int kPointStyles = 3;
constexpr int kImages = 2;

std::string PngOf(const PictureWordsReference::Case& c) { return {c.png.begin(), c.png.end()}; }

// A skin with the given numbers of styles in its line, area and point sections.
std::string WrittenSkin()
{
    using namespace cvnSkinWriter;
    const auto styles = [](int count) {
        std::vector<Node> list;
        for (int i = 0; i < count; ++i)
            list.push_back(Style(1, 0));
        return List(list);
    };
    std::vector<Node> images;
    for (int i = 0; i < kImages; ++i)
        images.push_back(Image(0, 1, 1, 0, 16, std::string(4, '\0')));
    std::array<Node, 7> categories = {EmptyCategory(), EmptyCategory(), EmptyCategory(), EmptyCategory(),
                                      EmptyCategory(), EmptyCategory(), EmptyCategory()};
    categories[1] = Category(1, List({}), styles(kLineStyles));
    categories[0] = Category(0, List({}), styles(kAreaStyles));
    categories[4] = Category(4, List(images), styles(kPointStyles));
    return Bytes(Skin(12, 7, List({}), categories));
}

struct ZipEntry {
    std::string name;
    std::string bytes;
    int64_t claimed = -1;  // set: the size the archive claims, in place of the true one
};

void PatchWord(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

void WriteZip(const std::string& hostPath, const std::vector<ZipEntry>& entries)
{
    zipFile zip = zipOpen64(hostPath.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, e.bytes.data(), static_cast<unsigned>(e.bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);

    // A lying claim: the uncompressed size of the local and the central header.
    std::ifstream in(hostPath, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    for (const ZipEntry& e : entries) {
        if (e.claimed < 0)
            continue;
        const size_t local = bytes.find(std::string("PK\x03\x04", 4));
        for (size_t at = local; at != std::string::npos; at = bytes.find(std::string("PK\x03\x04", 4), at + 4)) {
            if (bytes.compare(at + 30, e.name.size(), e.name) == 0)
                PatchWord(bytes, at + 22, static_cast<uint32_t>(e.claimed));
        }
        for (size_t at = bytes.find(std::string("PK\x01\x02", 4)); at != std::string::npos;
             at = bytes.find(std::string("PK\x01\x02", 4), at + 4)) {
            if (bytes.compare(at + 46, e.name.size(), e.name) == 0)
                PatchWord(bytes, at + 24, static_cast<uint32_t>(e.claimed));
        }
    }
    std::ofstream(hostPath, std::ios::binary | std::ios::trunc) << bytes;
}

class StyleRegistryTest : public ManagerTest {
protected:
    UgdsManager& MakeWatched()
    {
        UserDataObjects::UgdsManagerServices services = Services();
        services.appendStyle = [this](const ImportStyleElement& element) { appended_.push_back(element); };
        manager_ = std::make_unique<UgdsManager>(services);
        return *manager_;
    }
    // A skin written after the start, so that the start's own imports do not meet it.
    UgdsManager& StartedWithSkin()
    {
        UgdsManager& manager = MakeWatched();
        EXPECT_TRUE(manager.Init(nullptr)) << manager.GetLastError();
        WriteSkin();
        return manager;
    }
    void WriteSkin(const std::string& bytes = WrittenSkin()) { WriteHost("HDD/USR/UGDS.msd", bytes); }
    static void Begin(UgdsManager& manager, const char16_t* path = u"\\HDD\\USR\\shapes.kml")
    {
        UgdsManager::ImportFileCallback(&manager, path, 1);
    }
    static void End(UgdsManager& manager) { UgdsManager::ImportFileCallback(&manager, u"", 0); }

    std::vector<ImportStyleElement> appended_;
};

// --- line and area styles ---

TEST_F(StyleRegistryTest, LineAndAreaStylesGetTheSectionsNextNumber)
{
    WriteSkin();
    UgdsManager& manager = MakeWatched();
    struct Row {
        const char* text;
        uint16_t number;
        int section;  // 0: nothing built
        std::vector<int32_t> values;
    };
    const auto colour = [](uint32_t value) { return static_cast<int32_t>(value); };
    const std::vector<Row> rows = {
        {"KMO|PL|ff0000ff|3", 5, 1, {0, colour(0xF800), 1, 5, 0, 3}},
        {"KMO|PL|ff0000ff|9", 5, 1, {0, colour(0xF800), 1, 5, 0, 5}},
        {"KMO|PL|7f00ff00|-2", 5, 1, {0, colour(0x800007E0), 1, 5, 0, 5}},
        {"KMO|PL|zz|0", 5, 1, {0, colour(0xFF000000), 1, 5, 0, 0}},
        {"KMO|PG|ff0000ff|2|1|80ff0000",
         3,
         2,
         {1, 0, 0, 8, 1, colour(0x7F00001F), 1, 5, 6, 1, colour(0xF800), 1, 2, 2}},
        {"KMO|PG|ffff0000|7|0|80ff0000", 3, 2, {1, colour(0x1F), 1, 2, 5}},
        {"KMO|PL|ff0000ff", 0, 0, {}},
        {"KMO|PG|ff0000ff|2|1", 0, 0, {}},
        {"KMO|XX|ff0000ff|3", 0, 0, {}},
        {"ABC|PL|ff0000ff|3", 0, 0, {}},
        {"KMO", 0, 0, {}},
        {"PL", 0, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        appended_.clear();
        Begin(manager);
        EXPECT_EQ(manager.LookUpStyle(QString::fromLatin1(row.text)), row.number);
        if (row.section == 0) {
            EXPECT_TRUE(appended_.empty());
        } else {
            ASSERT_EQ(appended_.size(), 1u);
            EXPECT_EQ(appended_[0].section, row.section);
            EXPECT_EQ(appended_[0].number, row.number);
            EXPECT_EQ(appended_[0].values, row.values);
        }
        End(manager);
    }
}

TEST_F(StyleRegistryTest, TextsAreRememberedForOneImport)
{
    WriteSkin();
    UgdsManager& manager = MakeWatched();
    Begin(manager);
    EXPECT_EQ(manager.LookUpStyle(QStringLiteral("KMO|PL|ff0000ff|3")), 5);
    // Again, and with other letter case (the language order weighs them alike): nothing built.
    EXPECT_EQ(manager.LookUpStyle(QStringLiteral("KMO|PL|ff0000ff|3")), 5);
    EXPECT_EQ(manager.LookUpStyle(QStringLiteral("kmo|pl|FF0000FF|3")), 5);
    EXPECT_EQ(appended_.size(), 1u);
    // Unknown texts are remembered under 0.
    EXPECT_EQ(manager.LookUpStyle(QStringLiteral("XY")), 0);
    EXPECT_EQ(manager.LookUpStyle(QStringLiteral("XY")), 0);
    EXPECT_EQ(manager.LookUpStyle(QString()), 0);
    End(manager);

    // Outside an import there is no skin: nothing is built and nothing known from before.
    EXPECT_EQ(manager.LookUpStyle(QStringLiteral("KMO|PL|ff0000ff|3")), 0);
    EXPECT_EQ(appended_.size(), 1u);
}

TEST_F(StyleRegistryTest, WithoutAUsableSkinNoStyleIsRegistered)
{
    using namespace cvnSkinWriter;
    Node lyingCount = Skin(12, 7, List({}), {EmptyCategory(), EmptyCategory(), EmptyCategory(), EmptyCategory(),
                                             EmptyCategory(), EmptyCategory(), EmptyCategory()});
    lyingCount.childCount = 100000;
    Node lyingSection = Skin(12, 7, List({}), {EmptyCategory(), EmptyCategory(), EmptyCategory(), EmptyCategory(),
                                               EmptyCategory(), EmptyCategory(), EmptyCategory()});
    lyingSection.children[1].children[1].childCount = 100000;
    struct Row {
        const char* name;
        std::string skin;  // empty: no file
    };
    for (const Row& row : {Row{"missing", ""}, Row{"not a skin", std::string(64, 'x')},
                           Row{"header alone", Bytes(Header(12, 7))}, Row{"root count lies", Bytes(lyingCount)},
                           Row{"section count lies", Bytes(lyingSection)}}) {
        SCOPED_TRACE(row.name);
        if (!row.skin.empty())
            WriteSkin(row.skin);
        UgdsManager& manager = MakeWatched();
        Begin(manager);
        EXPECT_EQ(manager.LookUpStyle(QStringLiteral("KMO|PL|ff0000ff|3")), 0);
        EXPECT_EQ(manager.LookUpStyle(QStringLiteral("KMO|PG|ff0000ff|2|1|80ff0000")), 0);
        End(manager);
        EXPECT_TRUE(appended_.empty());
    }
}

TEST_F(StyleRegistryTest, SymbolCallbackLeavesShapesAndCustomPoisToTheRegistry)
{
    WriteSkin();
    UgdsManager& manager = MakeWatched();
    uint16_t out = 99;
    Begin(manager);
    EXPECT_EQ(UgdsManager::SymbolCallback(&manager, 0x1000, u"KMO|PL|ff0000ff|3", &out), 5);
    EXPECT_EQ(out, 5);
    EXPECT_EQ(UgdsManager::SymbolCallback(&manager, 0x2000, u"KMO|PG|ff0000ff|2|0|0", &out), 3);
    // Not a style text: 0, and the store draws with its own default.
    EXPECT_EQ(UgdsManager::SymbolCallback(&manager, 0x2000, u"Anchor", &out), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(UgdsManager::SymbolCallback(nullptr, 0x10, u"KMO|PT|x.png", &out), 0);
    End(manager);
    EXPECT_EQ(UgdsManager::SymbolCallback(&manager, 0x1000, u"KMO|PL|ff0000ff|3", &out), 0);
    // A bracket without context does nothing.
    UgdsManager::ImportFileCallback(nullptr, u"x.kml", 1);
}

// --- pictures ---

TEST_F(StyleRegistryTest, BitmapNodeLayout)
{
    DeviceBitmap bitmap;
    bitmap.flags = 0x10;
    bitmap.bitsPerPixel = 16;
    bitmap.width = 3;
    bitmap.height = 1;
    bitmap.colourKey = 0x1234;
    bitmap.pixels.reset(new uint16_t[3]{0xF800, 0x07E0, 0x001F});
    const QByteArray node = UserDataObjects::BuildBitmapNode(bitmap);
    const QByteArray expected("\x20\x00\x00\x00" "\x00\x00\x00\x00" "\x34\x12\x00\x00" "\x00\x00\x00\x00"
                              "\x03\x00\x01\x00" "\x10\x10\x00\x00" "\x00\xF8\xE0\x07\x1F\x00\x00\x00",
                              32);
    EXPECT_EQ(node, expected);
}

TEST_F(StyleRegistryTest, PictureStylesFromFilesNeedThePictureIndex)
{
    const PictureWordsReference::Case& rgba = PictureWordsReference::Cases()[0];
    WriteHost("HDD/USR/icons/flag.png", PngOf(rgba));
    {
        UgdsManager& manager = StartedWithSkin();
        Begin(manager);
        EXPECT_EQ(manager.LookUpStyle(QStringLiteral("KMO|PT|\\HDD\\USR\\icons\\flag.png")), kPointStyles + 1);
        EXPECT_EQ(manager.LookUpStyle(QStringLiteral("KMO|PT|\\HDD\\USR\\icons\\none.png")), 0);
        EXPECT_EQ(manager.LookUpStyle(QStringLiteral("KMO|PT|")), 0);
        End(manager);
        ASSERT_EQ(appended_.size(), 1u);
        EXPECT_EQ(appended_[0].section, 3);
        EXPECT_EQ(appended_[0].imageIndex, kImages - 1);
        EXPECT_EQ(appended_[0].values, (std::vector<int32_t>{2, 1, 1}));
        // 3 x 2 pixels of two words each after the 24-byte head.
        EXPECT_EQ(appended_[0].bitmapNode.size(), 24 + 24);
        EXPECT_EQ(static_cast<uint8_t>(appended_[0].bitmapNode[20]), DeviceBitmap::kAlphaFlag);
        EXPECT_EQ(appended_[0].bitmapNode[21], 32);
    }
    manager_.reset();
    appended_.clear();
    ini_.remove(QStringLiteral("CustomPOIsFolder"));
    UgdsManager& manager = StartedWithSkin();
    Begin(manager);
    EXPECT_EQ(manager.LookUpStyle(QStringLiteral("KMO|PT|\\HDD\\USR\\icons\\flag.png")), 0);
    End(manager);
    EXPECT_TRUE(appended_.empty());
}

TEST_F(StyleRegistryTest, KmzPicturesAreRegisteredAtTheBeginAndBombsStopAtTheCap)
{
    const std::string icon = PngOf(PictureWordsReference::Cases()[0]);
    const std::string zeros(16 * 1024 * 1024, '\0');
    WriteZip(Host("HDD/USR/places.KMZ"), {{"doc.kml", "<kml/>"},
                                          {"files/icon.png", icon},
                                          {"files/bomb.png", zeros},
                                          {"files/liar.png", zeros, 1000},
                                          {"files/huge.png", icon, 0xFFFFFF00},
                                          {"files/broken.png", "no picture"}});
    WriteZip(Host("HDD/USR/plain.kmz"), {{"doc.kml", "<kml/>"}, {"notes.txt", "x"}});

    // The entries by themselves: only whole ones, never more than the claim or the cap.
    std::vector<std::string> taken;
    const KmzPictureCounts counts = UserDataObjects::ReadKmzPictures(
        QStringLiteral("\\HDD\\USR\\places.KMZ"), UserDataObjects::kMaxKmzEntryBytes,
        [&](const QString& name, const QByteArray& bytes) {
            taken.push_back(name.toStdString());
            if (name == QLatin1String("files/icon.png")) {
                EXPECT_EQ(bytes.toStdString(), icon);
            }
        });
    EXPECT_EQ(counts.pngEntries, 5);
    EXPECT_EQ(counts.taken, 2);
    EXPECT_EQ(counts.skipped, 3);
    EXPECT_EQ(taken, (std::vector<std::string>{"files/icon.png", "files/broken.png"}));
    EXPECT_LE(counts.largestRead, 1000);
    const KmzPictureCounts small = UserDataObjects::ReadKmzPictures(QStringLiteral("\\HDD\\USR\\places.KMZ"), 50,
                                                                    [](const QString&, const QByteArray&) {});
    EXPECT_EQ(small.taken, 1);  // only the 10 bytes of the broken one
    EXPECT_LE(small.largestRead, 50);

    UgdsManager& manager = StartedWithSkin();
    Begin(manager, u"\\HDD\\USR\\places.KMZ");
    ASSERT_EQ(appended_.size(), 1u);
    EXPECT_EQ(appended_[0].number, kPointStyles + 1);
    EXPECT_EQ(manager.LookUpStyle(QStringLiteral("KMO|PT|files/icon.png")), kPointStyles + 1);
    EXPECT_EQ(appended_.size(), 1u);
    End(manager);

    // An archive without PNG entries, and a KMZ read as KML, register nothing.
    Begin(manager, u"\\HDD\\USR\\plain.kmz");
    End(manager);
    Begin(manager, u"\\HDD\\USR\\places.KMZ.kml");
    End(manager);
    EXPECT_EQ(appended_.size(), 1u);
}

}  // namespace

namespace {

// The store's own reading of a KML file in the custom POI folder asks the registry inside the
// import's bracket, and keeps the number with the shape.
TEST_F(StyleRegistryTest, TheStoresKmlReadingKeepsTheRegistrysNumber)
{
    {
        // The store is made first, so that this start reads the KML file below as a later one.
        UgdsManager& first = MakeWatched();
        ASSERT_TRUE(first.Init(nullptr)) << first.GetLastError();
    }
    manager_.reset();
    WriteSkin();
    WriteHost("HDD/USR/POI/trail.kml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>"
              "<Style id=\"red\"><LineStyle><color>ff0000ff</color><width>3</width></LineStyle></Style>"
              "<Placemark><name>Trail</name><styleUrl>#red</styleUrl>"
              "<LineString><coordinates>8,47 8.1,47.1</coordinates></LineString></Placemark></Document></kml>");
    UgdsManager& manager = MakeWatched();
    ASSERT_TRUE(manager.Init(nullptr)) << manager.GetLastError();

    ASSERT_EQ(appended_.size(), 1u);
    EXPECT_EQ(appended_[0].values, (std::vector<int32_t>{0, 0xF800, 1, 5, 0, 3}));
    ASSERT_TRUE(manager.SetSelectedFiles({QStringLiteral("\\HDD\\USR\\POI\\trail.kml")}));
    QVector<UgdsManager::UgdsID_t> ids;
    ASSERT_TRUE(manager.Search(QStringLiteral("SEARCH(POLYLINES),SORT_BY(NAME)"), ids));
    ASSERT_EQ(ids.size(), 1);
    const QByteArray text = manager.ReadObjectText(ids[0], UGDS_REC_KML_MAP_OBJECT);
    EXPECT_NE(text.indexOf("<sym>5</sym>"), -1) << text.constData();
    // The bracket closed: the next lookup finds no skin.
    EXPECT_EQ(manager.LookUpStyle(QStringLiteral("KMO|PL|ff0000ff|3")), 0);
}

}  // namespace

namespace {

// A first start makes a new store file over a skin that came with the device: the KML files of
// the custom POI folder are read against that skin, which stays for the map to draw them.
TEST_F(StyleRegistryTest, AFirstStartRegistersTheStylesOfThePoiFoldersKmlFiles)
{
    WriteSkin();
    WriteHost("HDD/USR/POI/trail.kml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>"
              "<Style id=\"red\"><LineStyle><color>ff0000ff</color><width>3</width></LineStyle></Style>"
              "<Placemark><name>Trail</name><styleUrl>#red</styleUrl>"
              "<LineString><coordinates>8,47 8.1,47.1</coordinates></LineString></Placemark></Document></kml>");
    WriteHost("HDD/USR/POI/lake.kml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>"
              "<Style id=\"blue\"><LineStyle><color>ffff0000</color><width>2</width></LineStyle>"
              "<PolyStyle><color>80ff0000</color><fill>1</fill></PolyStyle></Style>"
              "<Placemark><name>Lake</name><styleUrl>#blue</styleUrl><Polygon><outerBoundaryIs><LinearRing>"
              "<coordinates>8,47 8.1,47 8.1,47.1 8,47</coordinates></LinearRing></outerBoundaryIs></Polygon>"
              "</Placemark></Document></kml>");
    ASSERT_FALSE(ExistsHost("HDD/USR/UGDS.BIN"));
    UgdsManager& manager = MakeWatched();
    ASSERT_TRUE(manager.Init(nullptr)) << manager.GetLastError();

    std::vector<int> sections;
    for (const ImportStyleElement& element : appended_)
        sections.push_back(element.section);
    std::sort(sections.begin(), sections.end());
    EXPECT_EQ(sections, (std::vector<int>{ImportStyleElement::kLineSection, ImportStyleElement::kAreaSection}));
    ASSERT_TRUE(manager.SetSelectedFiles(
        {QStringLiteral("\\HDD\\USR\\POI\\trail.kml"), QStringLiteral("\\HDD\\USR\\POI\\lake.kml")}));
    const struct {
        const char* query;
        const char* symbol;
    } shapes[] = {
        {"SEARCH(POLYLINES),SORT_BY(NAME)", "<sym>5</sym>"},
        {"SEARCH(POLYGONS),SORT_BY(NAME)", "<sym>3</sym>"},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.query);
        QVector<UgdsManager::UgdsID_t> ids;
        ASSERT_TRUE(manager.Search(QString::fromLatin1(shape.query), ids));
        ASSERT_EQ(ids.size(), 1);
        const QByteArray text = manager.ReadObjectText(ids[0], UGDS_REC_KML_MAP_OBJECT);
        EXPECT_NE(text.indexOf(shape.symbol), -1) << text.constData();
    }
    EXPECT_EQ(ReadHost("HDD/USR/UGDS.msd"), WrittenSkin()) << "the skin stays for the map";
}

}  // namespace
