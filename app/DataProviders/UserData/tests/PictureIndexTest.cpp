// The custom POI picture index: ids kept from the map file and handed to new pictures, the map
// file's bytes, the scan of the folders, and PNG files of every colour type turned into device
// bitmaps (against the words Pillow gives, PictureWordsReference.h); at start-up through the
// user-data manager.
#include "CPoiPictureIndex.h"
#include "PictureWordsReference.h"
#include "UgdsManagerFixture.h"

#include "cvnHost.h"
#include "testing/cvnHostTestRoot.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using UserDataObjects::BitmapElement;
using UserDataObjects::CPoiPictureIndex;
using UserDataObjects::DeviceBitmap;

const QString kFolder = QStringLiteral("\\HDD\\USR\\POI\\");
const QString kMapPath = QStringLiteral("\\HDD\\USR\\Picts.map");

std::string Word(uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

std::string Utf16(const QString& text)
{
    std::string out;
    for (const QChar c : text) {
        out += static_cast<char>(c.unicode() & 0xFF);
        out += static_cast<char>(c.unicode() >> 8);
    }
    return out;
}

// A map file record as the device writes it.
std::string Record(uint32_t id, const QString& path) { return Word(id) + Utf16(path + QStringLiteral("\r\n")); }

std::string PngOf(const PictureWordsReference::Case& c) { return {c.png.begin(), c.png.end()}; }

std::vector<uint16_t> WordsOf(const DeviceBitmap& bitmap)
{
    return {bitmap.pixels.get(), bitmap.pixels.get() + bitmap.WordCount()};
}

class PictureIndexTest : public cvnHostTesting::DeviceRootTest {
protected:
    void Picture(const std::string& relative) { WriteHost(relative, PngOf(PictureWordsReference::Cases()[0])); }
};

// --- ids and the map file ---

TEST_F(PictureIndexTest, MapFileIdsAreKeptAndTheScanNumbersTheRest)
{
    // (60005, X) keeps its id, (123, Y) is renumbered, Z is new.
    WriteHost("HDD/USR/Picts.map", Word(2) + Record(60005, kFolder + QStringLiteral("X.png")) +
                                       Record(123, kFolder + QStringLiteral("Y.png")));
    for (const char* name : {"X.png", "Y.png", "Z.png"})
        Picture(std::string("HDD/USR/POI/") + name);

    CPoiPictureIndex index;
    EXPECT_EQ(index.Build({kFolder}, kMapPath), 3);
    EXPECT_EQ(index.Find(kFolder + QStringLiteral("X.png")), 60005);
    EXPECT_EQ(index.Find(kFolder + QStringLiteral("Y.png")), 60006);
    EXPECT_EQ(index.Find(kFolder + QStringLiteral("Z.png")), 60007);
    EXPECT_EQ(index.NewPictures(), 1);
    ASSERT_TRUE(index.Save());

    CPoiPictureIndex again;
    EXPECT_EQ(again.Build({kFolder}, kMapPath), 3);
    EXPECT_EQ(again.NewPictures(), 0);
    EXPECT_EQ(again.Pictures(), index.Pictures());
}

TEST_F(PictureIndexTest, PathsThatDifferInCaseOnlyAreOnePicture)
{
    WriteHost("HDD/USR/Picts.map", Word(1) + Record(60010, QStringLiteral("\\hdd\\usr\\poi\\sub\\MARK.png")));
    Picture("HDD/USR/POI/Sub/mark.PNG");
    CPoiPictureIndex index;
    EXPECT_EQ(index.Build({kFolder}, kMapPath), 1);
    EXPECT_EQ(index.NewPictures(), 0);
    EXPECT_EQ(index.Find(QStringLiteral("\\HDD\\USR\\POI\\Sub\\mark.PNG")), 60010);
    EXPECT_EQ(index.Pictures().at(60010), QStringLiteral("\\hdd\\usr\\poi\\sub\\MARK.png"));
    EXPECT_EQ(index.Add(QStringLiteral("\\HDD\\usr\\POI\\SUB\\MARK.PNG"), -1), 60010);
}

TEST_F(PictureIndexTest, ProposedIds)
{
    struct Row {
        int32_t proposed;
        int32_t expected;
    };
    for (const Row row : {Row{-1, 60001}, Row{123, 60001}, Row{59999, 60001}, Row{60000, 60000}, Row{61500, 61500},
                          Row{62000, 62000}, Row{62001, 60001}, Row{99999, 60001}}) {
        SCOPED_TRACE(row.proposed);
        CPoiPictureIndex index;
        EXPECT_EQ(index.Add(QStringLiteral("\\a.png"), row.proposed), row.expected);
        EXPECT_EQ(index.Pictures().size(), 1u);
    }
    // A new picture follows the highest id so far.
    CPoiPictureIndex index;
    index.Add(QStringLiteral("\\a.png"), 61500);
    EXPECT_EQ(index.Add(QStringLiteral("\\b.png"), -1), 61501);
    // A path the map file could not hold again is refused.
    EXPECT_EQ(index.Add(QString(CPoiPictureIndex::kMaxPathUnits + 1, QLatin1Char('p')), -1), 0);
    EXPECT_NE(index.Add(QString(CPoiPictureIndex::kMaxPathUnits, QLatin1Char('p')), -1), 0);
}

TEST_F(PictureIndexTest, PicturesPast62000AreRefusedAndKeepTheOthersIds)
{
    CPoiPictureIndex index;
    for (int i = 1; i <= 2000; ++i)
        ASSERT_EQ(index.Add(QStringLiteral("\\p%1.png").arg(i), -1), 60000 + i);
    EXPECT_EQ(index.Add(QStringLiteral("\\late.png"), -1), 0);
    EXPECT_EQ(index.Add(QStringLiteral("\\foreign.png"), 70000), 0);
    EXPECT_EQ(index.Pictures().size(), 2000u);
    EXPECT_EQ(index.Pictures().at(62000), QStringLiteral("\\p2000.png"));
    EXPECT_EQ(index.Find(QStringLiteral("\\late.png")), 0);
    // A scan of a full index adds nothing and counts nothing.
    Picture("HDD/USR/POI/new.png");
    EXPECT_EQ(index.Scan(kFolder), 0);
    EXPECT_EQ(index.Pictures().at(62000), QStringLiteral("\\p2000.png"));
}

TEST_F(PictureIndexTest, MapFileBytes)
{
    WriteHost("HDD/USR/.keep", "");
    CPoiPictureIndex index;
    index.Add(QStringLiteral("\\C.png"), 60003);
    index.Add(QStringLiteral("\\A\\b.png"), 60001);
    ASSERT_TRUE(index.Save(kMapPath));
    const std::string expected(
        "\x02\x00\x00\x00"
        "\x61\xEA\x00\x00" "\\\0A\0\\\0b\0.\0p\0n\0g\0" "\r\0\n\0"
        "\x63\xEA\x00\x00" "\\\0C\0.\0p\0n\0g\0" "\r\0\n\0",
        4 + 4 + 16 + 4 + 4 + 12 + 4);
    EXPECT_EQ(ReadHost("HDD/USR/Picts.map"), expected);
    // An earlier, longer file is cut to the index.
    index.Add(QStringLiteral("\\D.png"), -1);
    ASSERT_TRUE(index.Save(kMapPath));
    CPoiPictureIndex fewer;
    fewer.Add(QStringLiteral("\\A\\b.png"), 60001);
    fewer.Add(QStringLiteral("\\C.png"), 60003);
    ASSERT_TRUE(fewer.Save(kMapPath));
    EXPECT_EQ(ReadHost("HDD/USR/Picts.map"), expected);

    EXPECT_FALSE(index.Save(QStringLiteral("\\HDD\\missing\\Picts.map")));
    EXPECT_FALSE(CPoiPictureIndex().Save());  // no map file named
}

TEST_F(PictureIndexTest, DamagedMapFilesGiveTheRecordsBeforeTheDamage)
{
    const std::string a = Record(60001, QStringLiteral("\\a.png"));
    const std::string b = Record(60002, QStringLiteral("\\b.png"));
    struct Row {
        const char* name;
        std::string bytes;
        size_t loaded;
    };
    const std::string noLineEnd = Word(60002) + Utf16(QStringLiteral("\\b.png"));
    const std::string onlyLineFeed = Word(60002) + Utf16(QStringLiteral("\\b.png\n"));
    const std::string overlong = Word(60002) + Utf16(QString(600, QLatin1Char('x')) + QStringLiteral("\r\n"));
    const std::vector<Row> rows = {
        {"whole", Word(2) + a + b, 2},
        {"count above records", Word(5) + a + b, 2},
        {"count below records", Word(1) + a + b, 1},
        {"cut in a path", Word(2) + a + b.substr(0, 9), 1},
        {"cut in an id", Word(2) + a + b.substr(0, 2), 1},
        {"no line end", Word(2) + a + noLineEnd, 1},
        {"line feed alone", Word(2) + a + onlyLineFeed, 1},
        {"line past 511 units", Word(2) + a + overlong + b, 1},
        {"no count", "\x01\x00", 0},
        {"empty", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteHost("HDD/USR/Picts.map", row.bytes);
        Picture("HDD/USR/POI/new.png");
        CPoiPictureIndex index;
        EXPECT_EQ(index.Build({kFolder}, kMapPath), static_cast<int>(row.loaded) + 1);
        EXPECT_EQ(index.NewPictures(), 1);
        EXPECT_EQ(index.Find(QStringLiteral("\\a.png")), row.loaded >= 1 ? 60001 : 0);
        EXPECT_EQ(index.Find(QStringLiteral("\\b.png")), row.loaded >= 2 ? 60002 : 0);
    }
    // No map file and no folder: an empty index.
    CPoiPictureIndex empty;
    EXPECT_EQ(empty.Build({}, QStringLiteral("\\HDD\\USR\\none.map")), 0);
    EXPECT_EQ(empty.NewPictures(), 0);
}

TEST_F(PictureIndexTest, ScanTakesPngFilesOfSubFolders)
{
    for (const char* file : {"a.png", "b.PNG", "c.txt", "d.png.bak", "png", "sub/e.png", "sub/deeper/f.Png"})
        Picture(std::string("HDD/USR/POI/") + file);
    WriteHost("SDMMC/USR/POI/g.png", "not a picture: indexed all the same");
    CPoiPictureIndex index;
    const QStringList folders = {kFolder, QStringLiteral("\\SDMMC\\USR\\POI\\"), QStringLiteral("\\HDD\\none\\")};
    EXPECT_EQ(index.Build(folders, QString()), 5);
    for (const char* path : {"\\HDD\\USR\\POI\\a.png", "\\HDD\\USR\\POI\\b.PNG", "\\HDD\\USR\\POI\\sub\\e.png",
                             "\\HDD\\USR\\POI\\sub\\deeper\\f.Png", "\\SDMMC\\USR\\POI\\g.png"})
        EXPECT_NE(index.Find(QString::fromLatin1(path)), 0) << path;
    EXPECT_EQ(index.Find(QStringLiteral("\\HDD\\USR\\POI\\c.txt")), 0);
    EXPECT_EQ(index.NewPictures(), 5);
    // A second scan finds nothing new.
    EXPECT_EQ(index.Scan(kFolder), 0);
}

// --- decoding ---

TEST_F(PictureIndexTest, PngColourTypesBecomePillowsWords)
{
    for (const PictureWordsReference::Case& c : PictureWordsReference::Cases()) {
        SCOPED_TRACE(c.name);
        CPoiPictureIndex index;
        const std::unique_ptr<DeviceBitmap> bitmap =
            index.LoadPictureFromMemory(reinterpret_cast<const char*>(c.png.data()), c.png.size());
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->width, c.width);
        EXPECT_EQ(bitmap->height, c.height);
        EXPECT_EQ(bitmap->bitsPerPixel, c.bitsPerPixel);
        EXPECT_EQ(bitmap->flags, c.bitsPerPixel == 32 ? DeviceBitmap::kAlphaFlag : 0);
        EXPECT_EQ(bitmap->colourKey, 0);
        EXPECT_EQ(WordsOf(*bitmap), c.words);

        // The same from a file.
        WriteHost(std::string("HDD/") + c.name + ".png", PngOf(c));
        const QString path = QStringLiteral("\\HDD\\%1.png").arg(QLatin1String(c.name));
        const std::unique_ptr<DeviceBitmap> loaded = index.LoadPicture(path);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(WordsOf(*loaded), c.words);
    }
}

TEST_F(PictureIndexTest, ConversionWalksRowsByTheirStride)
{
    // Two rows of two 3-byte pixels (blue, green, red), each row padded to 8 bytes with bytes
    // that would show as colours if they were read.
    const uint8_t rows[16] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xAA, 0xAA,
                              0x00, 0xFF, 0x00, 0x08, 0x00, 0x00, 0xAA, 0xAA};
    DeviceBitmap bitmap;
    bitmap.width = 2;
    bitmap.height = 2;
    constexpr int32_t kNoKey = CPoiPictureIndex::kNoColourKey;
    ASSERT_EQ(CPoiPictureIndex::ConvertToDeviceBitmap(rows, 8, bitmap, 0, kNoKey, false, 3, 1), 8);
    EXPECT_EQ(bitmap.bitsPerPixel, 16);
    EXPECT_EQ(WordsOf(bitmap), (std::vector<uint16_t>{0xF800, 0x001F, 0x07E0, 0x0000}));

    // Only the modes the index uses are supported, and rows no shorter than their pixels.
    struct Call {
        qsizetype bytesPerLine;
        int alphaMode;
        int32_t colourKeyMode;
        bool dither;
        int bytesPerPixel;
        int byteOrder;
    };
    for (const Call c : {Call{8, 1, kNoKey, false, 3, 1}, Call{8, 0, 0x01000000, false, 3, 1},
                         Call{8, 0, kNoKey, true, 3, 1}, Call{8, 0, kNoKey, false, 2, 1},
                         Call{8, 0, kNoKey, false, 3, 0}, Call{5, 0, kNoKey, false, 3, 1}}) {
        DeviceBitmap other;
        other.width = 2;
        other.height = 2;
        EXPECT_EQ(CPoiPictureIndex::ConvertToDeviceBitmap(rows, c.bytesPerLine, other, c.alphaMode, c.colourKeyMode,
                                                          c.dither, c.bytesPerPixel, c.byteOrder),
                  -1);
    }
}

TEST_F(PictureIndexTest, PicturesThatDoNotDecodeGiveNoBitmap)
{
    CPoiPictureIndex index;
    const std::string garbage = "\x89PNG\r\n\x1a\n not really";
    EXPECT_EQ(index.LoadPictureFromMemory(garbage.data(), garbage.size()), nullptr);
    EXPECT_EQ(index.LoadPictureFromMemory(nullptr, 10), nullptr);
    // Wider than the largest picture taken: refused before it is decoded.
    QImage wide(CPoiPictureIndex::kMaxPictureSide + 1, 1, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(wide.save(&buffer, "PNG"));
    EXPECT_EQ(index.LoadPictureFromMemory(png.constData(), static_cast<size_t>(png.size())), nullptr);
    EXPECT_EQ(index.LoadPicture(QStringLiteral("\\HDD\\missing.png")), nullptr);

    // The index keeps the id of a picture it cannot draw.
    WriteHost("HDD/USR/POI/broken.png", garbage);
    EXPECT_EQ(index.Build({kFolder}, QString()), 1);
    EXPECT_EQ(index.GetImageNode(60001), nullptr);
    EXPECT_EQ(index.Find(QStringLiteral("\\HDD\\USR\\POI\\broken.png")), 60001);
}

uint32_t FixedTick() { return 4321; }

TEST_F(PictureIndexTest, ImageNodesAreDecodedOnceAndLogged)
{
    cvnHost::SetTickSource(&FixedTick);
    Picture("HDD/USR/POI/a.png");
    CPoiPictureIndex index;
    ASSERT_EQ(index.Build({kFolder}, QString()), 1);

    const CPoiPictureIndex::ElementArray* node = index.GetImageNode(60001);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->size(), 1u);
    const BitmapElement& element = *node->front();
    EXPECT_EQ(element.type, 2);
    EXPECT_EQ(element.count, 1);
    EXPECT_EQ(element.layer, 1);
    EXPECT_EQ(element.Size(), QSize(3, 2));
    EXPECT_EQ(index.GetImageNode(60001), node);
    EXPECT_EQ(ReadHost("HDD/Picts.txt"), "4321\\HDD\\USR\\POI\\\n4321\\HDD\\USR\\POI\\a.png\n4321 OK!\n4321 OK!!\n");

    index.ClearCache();
    ASSERT_NE(index.GetImageNode(60001), nullptr);
    const std::string load = "4321\\HDD\\USR\\POI\\a.png\n4321 OK!\n4321 OK!!\n";
    EXPECT_EQ(ReadHost("HDD/Picts.txt"), "4321\\HDD\\USR\\POI\\\n" + load + load);
    // An id outside the index draws nothing.
    EXPECT_EQ(index.GetImageNode(60999), nullptr);
    cvnHost::SetTickSource(nullptr);
}

// --- at start-up ---

using UgdsManagerTesting::ManagerTest;
using UserDataObjects::UgdsManager;

TEST_F(ManagerTest, InitIndexesTheCustomPoiFoldersAndWritesOnlyNewPictures)
{
    ini_[QStringLiteral("CPoiPictFile")] = QStringLiteral("Picts.map");
    const std::string png = PngOf(PictureWordsReference::Cases()[0]);
    WriteHost("HDD/USR/POI/a.png", png);
    WriteHost("SDMMC/USR/POI/b.png", png);
    {
        UgdsManager& manager = Make();
        ASSERT_TRUE(manager.Init(nullptr)) << manager.GetLastError();
        ASSERT_NE(manager.PictureIndex(), nullptr);
        EXPECT_EQ(manager.PictureIndex()->Find(QStringLiteral("\\HDD\\USR\\POI\\a.png")), 60001);
        EXPECT_EQ(manager.PictureIndex()->Find(QStringLiteral("\\SDMMC\\USR\\POI\\b.png")), 60002);
    }
    manager_.reset();
    EXPECT_EQ(ReadHost("HDD/USR/Picts.map").substr(0, 4), Word(2));

    // Nothing new: the file is left as it is, with a record the folders no longer have.
    const std::string kept = Word(3) + Record(60001, QStringLiteral("\\HDD\\USR\\POI\\a.png")) +
                             Record(60002, QStringLiteral("\\SDMMC\\USR\\POI\\b.png")) +
                             Record(60100, QStringLiteral("\\HDD\\USR\\POI\\gone.png"));
    WriteHost("HDD/USR/Picts.map", kept);
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    EXPECT_EQ(manager.PictureIndex()->NewPictures(), 0);
    EXPECT_EQ(ReadHost("HDD/USR/Picts.map"), kept);
}

TEST_F(ManagerTest, WithoutCustomPoiFoldersThereIsNoIndex)
{
    ini_.remove(QStringLiteral("CustomPOIsFolder"));
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    EXPECT_EQ(manager.PictureIndex(), nullptr);
}

}  // namespace
