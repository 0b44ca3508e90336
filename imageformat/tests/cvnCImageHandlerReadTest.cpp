// Reading MIF pictures through Qt's image reader from the fixture resource: sound pictures of
// both formats, raw ones in place, and every damaged file refused with the caller's image
// left as it was.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QResource>
#include <QTemporaryDir>

#include <set>
#include <vector>

#include "CMifTestWriter.h"
#include "MifFixtures.h"
#include "MifTestSupport.h"

using cvnMifFixtures::WriterFixture;
using cvnMifFixtures::WriterFixtures;
using cvnMifTesting::CMifTestWriter;

namespace {

QString ResourcePath(const std::string& name)
{
    return QStringLiteral(":/Icons/") + QString::fromStdString(name);
}

class MifRead : public testing::Test {
protected:
    void SetUp() override { cvnMifFixtures::UseBuildTreePlugin(); }

    // Reads path into a red 3 x 3 picture; unchanged tells whether the picture stayed as it was.
    static bool Read(const QString& path, QImage* image, bool* unchanged = nullptr)
    {
        QImage before(3, 3, QImage::Format_ARGB32);
        before.fill(Qt::red);
        *image = before;
        QImageReader reader(path);
        const bool read = reader.read(image);
        if (unchanged != nullptr) {
            *unchanged = image->cacheKey() == before.cacheKey();
        }
        return read;
    }
};

TEST_F(MifRead, SoundPicturesReadInBothFormatsRawOnesInPlace)
{
    int sound = 0;
    for (const WriterFixture& fixture : WriterFixtures()) {
        if (!fixture.reads) {
            continue;
        }
        ++sound;
        SCOPED_TRACE(fixture.name);
        const QString path = ResourcePath(fixture.name);
        QImageReader reader(path);
        EXPECT_TRUE(reader.canRead());
        EXPECT_EQ(reader.format(), "mif");
        QImage image;
        ASSERT_TRUE(reader.read(&image)) << reader.errorString().toStdString();
        const bool argb = fixture.code == cvnMifTesting::kArgb8565;
        EXPECT_EQ(image.format(), argb ? QImage::Format_ARGB8565_Premultiplied : QImage::Format_RGB16);
        EXPECT_EQ(image.width(), static_cast<int>(fixture.width));
        EXPECT_EQ(image.height(), static_cast<int>(fixture.height));
        const uint32_t rowBytes = CMifTestWriter::BytesPerLine(fixture.code, fixture.width);
        EXPECT_EQ(image.bytesPerLine(), static_cast<qsizetype>(rowBytes));
        std::string expected;
        for (uint32_t y = 0; y < fixture.height; ++y) {
            expected += fixture.rows.substr(y * rowBytes, fixture.width * CMifTestWriter::BytesPerPixel(fixture.code));
        }
        EXPECT_EQ(cvnMifFixtures::PixelBytes(image, argb ? 3 : 2), expected);

        const QResource resource(path);
        const uchar* data = resource.data();
        const bool raw = (static_cast<uint8_t>(fixture.bytes[4]) & 1) == 0;
        EXPECT_EQ(image.constBits() == data + 24, raw);
    }
    EXPECT_GE(sound, 8);
}

TEST_F(MifRead, DamagedFilesAreRecognisedButNotRead)
{
    int damaged = 0;
    for (const WriterFixture& fixture : WriterFixtures()) {
        if (fixture.reads) {
            continue;
        }
        ++damaged;
        SCOPED_TRACE(fixture.name);
        const QString path = ResourcePath(fixture.name);
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_TRUE(QImageReader(path).canRead());
        QImage image;
        bool unchanged = false;
        EXPECT_FALSE(Read(path, &image, &unchanged));
        EXPECT_TRUE(unchanged);
    }
    EXPECT_GE(damaged, 16);
}

TEST_F(MifRead, OnlyUncompressedResourceEntriesAreRead)
{
    const WriterFixture& fixture = WriterFixtures().front();
    ASSERT_EQ(fixture.name, "rgb16_raw_37x5.mif");
    QImage image;
    ASSERT_TRUE(Read(ResourcePath(fixture.name), &image));

    // The same file in an entry that rcc compressed.
    const QString packed = QStringLiteral(":/Packed/rgb16_raw_37x5.mif");
    ASSERT_NE(QResource(packed).compressionAlgorithm(), QResource::NoCompression);
    EXPECT_TRUE(QImageReader(packed).canRead());
    bool unchanged = false;
    EXPECT_FALSE(Read(packed, &image, &unchanged));
    EXPECT_TRUE(unchanged);

    // The same file on disk, and in memory.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString plain = folder.filePath(QStringLiteral("rgb16_raw_37x5.mif"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(fixture.bytes.data(), static_cast<qint64>(fixture.bytes.size())),
              static_cast<qint64>(fixture.bytes.size()));
    file.close();
    EXPECT_TRUE(QImageReader(plain).canRead());
    EXPECT_FALSE(Read(plain, &image, &unchanged));
    EXPECT_TRUE(unchanged);

    QByteArray bytes(fixture.bytes.data(), static_cast<qsizetype>(fixture.bytes.size()));
    QBuffer buffer(&bytes);
    QImageReader fromMemory(&buffer, "mif");
    EXPECT_TRUE(fromMemory.canRead());
    EXPECT_FALSE(fromMemory.read(&image));
}

TEST_F(MifRead, PicturesInPlacePaintLikeTheirCopies)
{
    std::set<quintptr> alignments;
    std::vector<QImage> pictures;
    for (const WriterFixture& fixture : WriterFixtures()) {
        if (fixture.reads && (static_cast<uint8_t>(fixture.bytes[4]) & 1) == 0) {
            QImage image;
            ASSERT_TRUE(Read(ResourcePath(fixture.name), &image)) << fixture.name;
            alignments.insert(reinterpret_cast<quintptr>(image.constBits()) % 4);
            pictures.push_back(image);
        }
    }
    // rcc places entries at any byte offset; the fixtures must show at least one odd start.
    EXPECT_TRUE(alignments.count(1) != 0 || alignments.count(3) != 0);

    for (const QImage& picture : pictures) {
        const QImage copy = picture.copy();
        ASSERT_NE(copy.constBits(), picture.constBits());
        SCOPED_TRACE(testing::Message() << picture.width() << "x" << picture.height() << " at "
                                        << reinterpret_cast<quintptr>(picture.constBits()) % 4);
        for (const QImage::Format target : {QImage::Format_RGB16, QImage::Format_ARGB32_Premultiplied}) {
            QImage fromPicture(picture.width() * 2 + 3, picture.height() * 2 + 3, target);
            fromPicture.fill(Qt::darkCyan);
            QImage fromCopy = fromPicture.copy();
            for (QImage* canvas : {&fromPicture, &fromCopy}) {
                QPainter painter(canvas);
                const QImage& source = canvas == &fromPicture ? picture : copy;
                painter.drawImage(0, 0, source);
                painter.drawImage(QPoint(picture.width() + 1, 1), source);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(QRect(1, picture.height() + 2, picture.width() * 2, picture.height()), source);
            }
            EXPECT_EQ(fromPicture, fromCopy);
            EXPECT_EQ(picture.convertToFormat(target), copy.convertToFormat(target));
        }
    }
}

}  // namespace
