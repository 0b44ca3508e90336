#include "MifFixtures.h"

#include "CMifTestWriter.h"

#include <QColor>

using cvnMifTesting::CMifTestWriter;
using cvnMifTesting::kArgb8565;
using cvnMifTesting::kRgb16;
using cvnMifTesting::MifFileImage;
using cvnMifTesting::MifItem;

namespace cvnMifFixtures {

namespace {

WriterFixture Reads(std::string name, uint8_t code, uint32_t width, uint32_t height, bool compressed)
{
    WriterFixture fixture;
    fixture.name = std::move(name);
    fixture.reads = true;
    fixture.code = code;
    fixture.width = width;
    fixture.height = height;
    fixture.rows = CMifTestWriter::PixelRows(code, width, height, width * 31 + height);
    const MifFileImage file = compressed ? CMifTestWriter::Compressed(code, width, height, fixture.rows)
                                         : CMifTestWriter::Raw(code, width, height, fixture.rows);
    fixture.bytes = file.Build();
    return fixture;
}

WriterFixture Fails(std::string name, std::string bytes)
{
    WriterFixture fixture;
    fixture.name = std::move(name);
    fixture.bytes = std::move(bytes);
    return fixture;
}

WriterFixture Fails(std::string name, const MifFileImage& file)
{
    return Fails(std::move(name), file.Build());
}

// The 37 x 5 RGB16 picture, raw or as the items of the test writer's coder.
const uint32_t kWidth = 37;
const uint32_t kHeight = 5;

std::string Rows() { return CMifTestWriter::PixelRows(kRgb16, kWidth, kHeight, 5); }

MifFileImage Raw() { return CMifTestWriter::Raw(kRgb16, kWidth, kHeight, Rows()); }

MifFileImage WithItems(const std::vector<MifItem>& items) { return CMifTestWriter::WithItems(Raw(), items); }

// The items of the rows with the first copy item's offset changed: the stream still yields the
// rows' length.
std::vector<MifItem> FirstCopyAt(uint16_t offset, uint16_t* position = nullptr)
{
    std::vector<MifItem> items = CMifTestWriter::FindItems(Rows());
    size_t produced = 0;
    for (MifItem& item : items) {
        if (item.copy) {
            item.offset = offset != 0 ? static_cast<uint16_t>(produced + offset) : 0;
            break;
        }
        ++produced;
    }
    if (position != nullptr) {
        *position = static_cast<uint16_t>(produced);
    }
    return items;
}

std::vector<WriterFixture> Build()
{
    std::vector<WriterFixture> fixtures = {
        Reads("rgb16_raw_37x5.mif", kRgb16, 37, 5, false),
        Reads("rgb16_packed_37x5.mif", kRgb16, 37, 5, true),
        Reads("rgb16_raw_1x1.mif", kRgb16, 1, 1, false),
        Reads("rgb16_raw_9x4.mif", kRgb16, 9, 4, false),
        Reads("argb_raw_33x7.mif", kArgb8565, 33, 7, false),
        Reads("argb_packed_33x7.mif", kArgb8565, 33, 7, true),
        Reads("argb_raw_5x3.mif", kArgb8565, 5, 3, false),
        Reads("argb_packed_71x2.mif", kArgb8565, 71, 2, true),
    };
    // The CRC is not checked.
    WriterFixture badCrc = Reads("bad_crc.mif", kRgb16, kWidth, kHeight, false);
    MifFileImage file = CMifTestWriter::Raw(kRgb16, kWidth, kHeight, badCrc.rows);
    file.crc ^= 1;
    badCrc.bytes = file.Build();
    fixtures.push_back(badCrc);

    file = Raw();
    file.code = 3;
    fixtures.push_back(Fails("code3.mif", file));
    fixtures.push_back(Fails("short_header.mif", Raw().Build().substr(0, 20)));
    const std::string raw = Raw().Build();
    fixtures.push_back(Fails("cut_raw.mif", raw.substr(0, raw.size() - 1)));
    const std::string packed = CMifTestWriter::Compressed(kRgb16, kWidth, kHeight, Rows()).Build();
    fixtures.push_back(Fails("cut_packed.mif", packed.substr(0, packed.size() - 1)));

    file = Raw();
    file.width = 0;
    fixtures.push_back(Fails("zero_width.mif", file));
    file = Raw();
    file.height = 0;
    fixtures.push_back(Fails("zero_height.mif", file));
    // Rows 4 bytes wider or narrower than Qt's, the payload consistent with them.
    for (const int change : {4, -4}) {
        file = Raw();
        file.bytesPerLine = static_cast<uint16_t>(file.bytesPerLine + change);
        file.payload.resize(static_cast<size_t>(file.bytesPerLine) * kHeight);
        file.payloadSize = static_cast<uint32_t>(file.payload.size());
        fixtures.push_back(Fails(change > 0 ? "wide_rows.mif" : "narrow_rows.mif", file));
    }
    // A raw payload other than the rows' length, the file holding what the header says.
    for (const int change : {-4, 4}) {
        file = Raw();
        file.payload.resize(file.payload.size() + change);
        file.payloadSize = static_cast<uint32_t>(file.payload.size());
        fixtures.push_back(Fails(change < 0 ? "raw_payload_short.mif" : "raw_payload_long.mif", file));
    }
    // Streams yielding a row less or more.
    const std::string rows = Rows();
    const size_t rowBytes = CMifTestWriter::BytesPerLine(kRgb16, kWidth);
    fixtures.push_back(Fails("short_decode.mif", WithItems(CMifTestWriter::FindItems(rows.substr(0, rows.size() - rowBytes)))));
    fixtures.push_back(Fails("long_decode.mif", WithItems(CMifTestWriter::FindItems(rows + rows.substr(0, rowBytes)))));
    fixtures.push_back(Fails("copy_offset0.mif", WithItems(FirstCopyAt(0))));
    fixtures.push_back(Fails("copy_before_start.mif", WithItems(FirstCopyAt(1))));
    // A stream cut inside its last copy item, the payload size telling the truth.
    std::vector<MifItem> items = CMifTestWriter::FindItems(rows);
    items.push_back(MifItem::Copy(1, 3));
    file = WithItems(items);
    file.payload.pop_back();
    file.payloadSize -= 1;
    fixtures.push_back(Fails("cut_item.mif", file));
    // 4000 x 4000 pixels claimed by a stream of 100 bytes.
    file = CMifTestWriter::Raw(kRgb16, 4000, 4000, std::string());
    file = CMifTestWriter::WithItems(file, std::vector<MifItem>(80, MifItem::Literal(0)));
    fixtures.push_back(Fails("huge_claim.mif", file));
    return fixtures;
}

}  // namespace

const std::vector<WriterFixture>& WriterFixtures()
{
    static const std::vector<WriterFixture> fixtures = Build();
    return fixtures;
}

std::string WrittenName(QImage::Format format)
{
    return "written_" + std::to_string(static_cast<int>(format)) + ".mif";
}

QImage SourceImage(QImage::Format format)
{
    QImage image(11, 7, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = y == 0 ? 255 : (x * 23 + y * 40) % 256;
            image.setPixel(x, y, qRgba((x * 25) % 256, (y * 37) % 256, (x * y * 11) % 256, alpha));
        }
    }
    return image.convertToFormat(format);
}

}  // namespace cvnMifFixtures
