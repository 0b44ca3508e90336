// Writing MIF pictures through Qt's image writer: the stored format and rows for Qt's formats,
// compression only where it pays, the header's limits, failures; and every Qt format written at
// build time, packed and read back.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <string>
#include <vector>

#include "CMifTestWriter.h"
#include "MifFixtures.h"
#include "MifTestSupport.h"
#include "cvnMifFile.h"

namespace {

// Qt's formats and the pixel code each is stored with.
struct StoredAs {
    QImage::Format format;
    const char* name;
    uint8_t code;
};

const StoredAs kStoredAs[] = {
    {QImage::Format_Mono, "Mono", 1},
    {QImage::Format_MonoLSB, "MonoLSB", 1},
    {QImage::Format_Indexed8, "Indexed8", 1},
    {QImage::Format_RGB32, "RGB32", 1},
    {QImage::Format_ARGB32, "ARGB32", 2},
    {QImage::Format_ARGB32_Premultiplied, "ARGB32_Premultiplied", 2},
    {QImage::Format_RGB16, "RGB16", 1},
    {QImage::Format_ARGB8565_Premultiplied, "ARGB8565_Premultiplied", 2},
    {QImage::Format_RGB666, "RGB666", 1},
    {QImage::Format_ARGB6666_Premultiplied, "ARGB6666_Premultiplied", 2},
    {QImage::Format_RGB555, "RGB555", 1},
    {QImage::Format_ARGB8555_Premultiplied, "ARGB8555_Premultiplied", 2},
    {QImage::Format_RGB888, "RGB888", 1},
    {QImage::Format_RGB444, "RGB444", 1},
    {QImage::Format_ARGB4444_Premultiplied, "ARGB4444_Premultiplied", 2},
    {QImage::Format_RGBX8888, "RGBX8888", 1},
    {QImage::Format_RGBA8888, "RGBA8888", 2},
    {QImage::Format_RGBA8888_Premultiplied, "RGBA8888_Premultiplied", 2},
    {QImage::Format_BGR30, "BGR30", 1},
    {QImage::Format_A2BGR30_Premultiplied, "A2BGR30_Premultiplied", 2},
    {QImage::Format_RGB30, "RGB30", 1},
    {QImage::Format_A2RGB30_Premultiplied, "A2RGB30_Premultiplied", 2},
    {QImage::Format_Alpha8, "Alpha8", 2},
    {QImage::Format_Grayscale8, "Grayscale8", 1},
    {QImage::Format_RGBX64, "RGBX64", 1},
    {QImage::Format_RGBA64, "RGBA64", 2},
    {QImage::Format_RGBA64_Premultiplied, "RGBA64_Premultiplied", 2},
    {QImage::Format_Grayscale16, "Grayscale16", 1},
    {QImage::Format_BGR888, "BGR888", 1},
    {QImage::Format_RGBX16FPx4, "RGBX16FPx4", 1},
    {QImage::Format_RGBA16FPx4, "RGBA16FPx4", 2},
    {QImage::Format_RGBA16FPx4_Premultiplied, "RGBA16FPx4_Premultiplied", 2},
    {QImage::Format_RGBX32FPx4, "RGBX32FPx4", 1},
    {QImage::Format_RGBA32FPx4, "RGBA32FPx4", 2},
    {QImage::Format_RGBA32FPx4_Premultiplied, "RGBA32FPx4_Premultiplied", 2},
};

QImage::Format StoredFormat(uint8_t code)
{
    return code == 1 ? QImage::Format_RGB16 : QImage::Format_ARGB8565_Premultiplied;
}

// A picture written into memory, and the file's parts.
struct Written {
    bool ok = false;
    QByteArray bytes;
    cvnMifPicture picture;
    std::string rows;   // decoded
};

Written Write(const QImage& image)
{
    Written written;
    QBuffer buffer(&written.bytes);
    buffer.open(QIODevice::WriteOnly);
    written.ok = QImageWriter(&buffer, "mif").write(image);
    if (written.ok && cvnMifOpen(reinterpret_cast<const uint8_t*>(written.bytes.constData()),
                                 static_cast<size_t>(written.bytes.size()), &written.picture)) {
        written.rows.resize(written.picture.header.PixelBytes());
        if (!cvnMifDecode(written.picture, reinterpret_cast<uint8_t*>(written.rows.data()), written.rows.size())) {
            written.rows = "not decoded";
        }
    }
    return written;
}

QImage Filled(int width, int height, QImage::Format format, QRgb colour)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

// A device that takes at most room bytes in all.
class ShortDevice : public QIODevice {
public:
    explicit ShortDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        const qint64 taken = std::min(length, m_room);
        m_room -= taken;
        return taken;
    }

private:
    qint64 m_room;
};

class MifWrite : public testing::Test {
protected:
    void SetUp() override { cvnMifFixtures::UseBuildTreePlugin(); }
};

TEST_F(MifWrite, StoresRgb16OrArgb8565RowsAsQtConvertsThem)
{
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888,
                                        QImage::Format_Indexed8, QImage::Format_Grayscale8, QImage::Format_RGBA64,
                                        QImage::Format_RGB16, QImage::Format_ARGB8565_Premultiplied}) {
        const StoredAs& stored = kStoredAs[format - 1];
        ASSERT_EQ(stored.format, format);
        SCOPED_TRACE(stored.name);
        const QImage source = cvnMifFixtures::SourceImage(format);
        const QImage expected = source.convertToFormat(StoredFormat(stored.code));
        const Written written = Write(source);
        ASSERT_TRUE(written.ok);
        ASSERT_NE(written.picture.payload, nullptr);
        const cvnMifHeader& header = written.picture.header;
        EXPECT_EQ(header.pixelCode, stored.code);
        EXPECT_EQ(header.width, source.width());
        EXPECT_EQ(header.height, source.height());
        EXPECT_EQ(header.bytesPerLine, expected.bytesPerLine());
        const size_t payloadSize = static_cast<size_t>(written.bytes.size()) - kMifHeaderSize;
        EXPECT_EQ(header.payloadSize, payloadSize);
        EXPECT_EQ(header.crc, cvnMifTesting::CMifTestWriter::Crc64(
                                  std::string(written.bytes.constData() + kMifHeaderSize, payloadSize)));
        // Each row as Qt converts it, the padding zero.
        const int pixel = stored.code == 1 ? 2 : 3;
        for (int y = 0; y < expected.height(); ++y) {
            const std::string row = written.rows.substr(static_cast<size_t>(y) * header.bytesPerLine, header.bytesPerLine);
            const size_t pixels = static_cast<size_t>(expected.width() * pixel);
            EXPECT_EQ(row.substr(0, pixels), std::string(reinterpret_cast<const char*>(expected.constScanLine(y)), pixels));
            EXPECT_EQ(row.substr(pixels), std::string(header.bytesPerLine - pixels, '\0'));
        }
    }
}

TEST_F(MifWrite, CompressesOnlyWhereThatIsShorter)
{
    const struct {
        int width;
        int height;
        bool compressed;
        size_t payload;
    } cases[] = {{4, 4, true, 22}, {4, 2, false, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Written written = Write(Filled(c.width, c.height, QImage::Format_RGB16, qRgb(8, 40, 8)));
        ASSERT_TRUE(written.ok);
        EXPECT_EQ(written.picture.header.IsCompressed(), c.compressed);
        EXPECT_EQ(written.picture.header.payloadSize, c.payload);
        EXPECT_EQ(static_cast<size_t>(written.bytes.size()), kMifHeaderSize + c.payload);
    }
}

TEST_F(MifWrite, FailsForWhatTheHeaderCannotHoldAndShortWrites)
{
    EXPECT_TRUE(Write(Filled(32766, 1, QImage::Format_RGB32, qRgb(1, 2, 3))).ok);
    EXPECT_FALSE(Write(Filled(32767, 1, QImage::Format_RGB32, qRgb(1, 2, 3))).ok);   // 65536 bytes a row
    EXPECT_FALSE(Write(Filled(21845, 1, QImage::Format_ARGB32, qRgba(1, 2, 3, 4))).ok);
    EXPECT_FALSE(Write(Filled(1, 65536, QImage::Format_RGB16, qRgb(1, 2, 3))).ok);
    EXPECT_FALSE(Write(QImage()).ok);

    const QImage image = cvnMifFixtures::SourceImage(QImage::Format_ARGB32);
    const qint64 size = Write(image).bytes.size();
    for (const qint64 room : {qint64{0}, qint64{10}, qint64{24}, size - 1}) {
        SCOPED_TRACE(room);
        ShortDevice device(room);
        EXPECT_FALSE(QImageWriter(&device, "mif").write(image));
    }
    ShortDevice enough(size);
    EXPECT_TRUE(QImageWriter(&enough, "mif").write(image));
}

TEST_F(MifWrite, EveryQtFormatWrittenPackedAndReadBackIsItsConvertedImage)
{
    ASSERT_EQ(std::size(kStoredAs), static_cast<size_t>(QImage::NImageFormats - 1));
    for (const StoredAs& stored : kStoredAs) {
        SCOPED_TRACE(stored.name);
        const QString path = QStringLiteral(":/Icons/") + QString::fromStdString(cvnMifFixtures::WrittenName(stored.format));
        QImage image;
        ASSERT_TRUE(QImageReader(path).read(&image));
        const QImage::Format format = StoredFormat(stored.code);
        EXPECT_EQ(image.format(), format);
        EXPECT_EQ(image, cvnMifFixtures::SourceImage(stored.format).convertToFormat(format));
    }
}

}  // namespace
