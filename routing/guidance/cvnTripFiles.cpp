#include "cvnTripFiles.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "cvnHost.h"
#include "cvnOSAbstraction.h"
#include "cvnXml.h"

namespace {

// Image offsets of the fields (the gaps are not used).
struct Layout {
    static constexpr size_t startTime = 8;
    static constexpr size_t flags = 64;
    static constexpr size_t formatMarker = 66;
    static constexpr size_t movingTime = 72;
    static constexpr size_t netElevationChange = 96;
    static constexpr size_t absoluteElevationChange = 112;
    static constexpr size_t reserved = 184;
};

template <class T>
void Put(uint8_t* image, size_t offset, T value)
{
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i) {
        // Little-endian whatever the host.
        image[offset + i] = bytes[std::endian::native == std::endian::little ? i : sizeof(T) - 1 - i];
    }
}

template <class T>
T Get(const uint8_t* image, size_t offset)
{
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) {
        bytes[std::endian::native == std::endian::little ? i : sizeof(T) - 1 - i] = image[offset + i];
    }
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

Stream OpenForReading(const std::u16string& path) { return Stream(cvnOS_OpenStream(path.c_str(), u"rb")); }

int WriteWhole(const std::u16string& path, const std::vector<uint8_t>& bytes)
{
    return cvnXml_SafeWriteFile(path.c_str(), bytes.data(), bytes.size()) != 0 ? 0 : -1;
}

}  // namespace

void cvnTrip_EncodeImage(const cvnTripRecord& r, uint8_t (&image)[kTripImageBytes])
{
    std::memset(image, 0, sizeof image);
    const double leading[] = {r.startTime, r.lastTime, r.totalTime, r.distance,
                              r.maxSpeed, r.movingAverageSpeed, r.movingDistance};
    for (size_t i = 0; i < std::size(leading); ++i) {
        Put(image, Layout::startTime + 8 * i, leading[i]);
    }
    Put(image, Layout::flags, r.flags);
    Put(image, Layout::formatMarker, r.formatMarker);
    Put(image, Layout::movingTime, r.movingTime);
    Put(image, Layout::movingTime + 8, r.stoppedTime);
    Put(image, Layout::movingTime + 16, r.averageSpeed);
    Put(image, Layout::netElevationChange, r.netElevationChange);
    Put(image, Layout::netElevationChange + 4, r.totalAscent);
    Put(image, Layout::netElevationChange + 8, r.totalDescent);
    const double elevation[] = {r.absoluteElevationChange, r.ascentTime, r.ascentDistance,
                                r.descentTime, r.descentDistance, r.averageAscentSpeed,
                                r.averageDescentSpeed, r.maxAscentSpeed, r.maxDescentSpeed};
    for (size_t i = 0; i < std::size(elevation); ++i) {
        Put(image, Layout::absoluteElevationChange + 8 * i, elevation[i]);
    }
    image[Layout::reserved] = r.reserved;
}

bool cvnTrip_DecodeImage(const uint8_t (&image)[kTripImageBytes], cvnTripRecord& r)
{
    if (Get<uint16_t>(image, Layout::formatMarker) != cvnTripRecord::kFormatMarker) {
        return false;
    }
    double* leading[] = {&r.startTime, &r.lastTime, &r.totalTime, &r.distance,
                         &r.maxSpeed, &r.movingAverageSpeed, &r.movingDistance};
    for (size_t i = 0; i < std::size(leading); ++i) {
        *leading[i] = Get<double>(image, Layout::startTime + 8 * i);
    }
    r.flags = Get<uint16_t>(image, Layout::flags);
    r.formatMarker = cvnTripRecord::kFormatMarker;
    r.movingTime = Get<double>(image, Layout::movingTime);
    r.stoppedTime = Get<double>(image, Layout::movingTime + 8);
    r.averageSpeed = Get<double>(image, Layout::movingTime + 16);
    r.netElevationChange = Get<int32_t>(image, Layout::netElevationChange);
    r.totalAscent = Get<int32_t>(image, Layout::netElevationChange + 4);
    r.totalDescent = Get<int32_t>(image, Layout::netElevationChange + 8);
    double* elevation[] = {&r.absoluteElevationChange, &r.ascentTime, &r.ascentDistance,
                           &r.descentTime, &r.descentDistance, &r.averageAscentSpeed,
                           &r.averageDescentSpeed, &r.maxAscentSpeed, &r.maxDescentSpeed};
    for (size_t i = 0; i < std::size(elevation); ++i) {
        *elevation[i] = Get<double>(image, Layout::absoluteElevationChange + 8 * i);
    }
    r.reserved = image[Layout::reserved];
    return true;
}

std::u16string cvnTrip_ActivePath(const char* configured)
{
    if (configured == nullptr || *configured == '\0') {
        return {};
    }
    std::u16string path = cvnHost::ToUtf16(configured);
    if (path.size() > kTripPathMax) {
        return {};
    }
    return path;
}

std::u16string cvnTrip_CumulativePath(const std::u16string& activePath)
{
    // The last "." anywhere in the path, so a trip file without an extension in a folder
    // with one still has its companion.
    const size_t dot = activePath.rfind(u'.');
    if (dot == std::u16string::npos) {
        return {};
    }
    std::u16string path = activePath.substr(0, dot) + u".cum";
    if (path.size() > kTripCumulativePathMax) {
        return {};
    }
    return path;
}

int cvnTrip_ReadTripFile(cvnActiveTripList& list, const std::u16string& path)
{
    list.path = path;
    if (path.empty()) {
        return 0;
    }
    Stream stream = OpenForReading(path);
    if (stream == nullptr) {
        return 0;
    }
    uint8_t countBytes[4];
    if (std::fread(countBytes, 1, sizeof countBytes, stream.get()) != sizeof countBytes) {
        return 0;
    }
    const uint32_t count = Get<uint32_t>(countBytes, 0);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t image[kTripImageBytes];
        if (std::fread(image, 1, sizeof image, stream.get()) != sizeof image) {
            break;
        }
        cvnTripRecord stored;
        if (cvnTrip_DecodeImage(image, stored)) {
            cvnTripRecord listed;
            listed = stored;  // the list takes what assignment copies
            list.records.push_back(listed);
        }
    }
    return std::fclose(stream.release()) == 0 ? 0 : -1;
}

int cvnTrip_WriteTripFile(const cvnActiveTripList& list)
{
    if (list.path.empty()) {
        return -1;
    }
    std::vector<uint8_t> bytes(4 + kTripImageBytes * list.records.size());
    Put(bytes.data(), 0, static_cast<uint32_t>(list.records.size()));
    for (size_t i = 0; i < list.records.size(); ++i) {
        uint8_t image[kTripImageBytes];
        cvnTrip_EncodeImage(list.records[i], image);
        std::memcpy(bytes.data() + 4 + i * kTripImageBytes, image, kTripImageBytes);
    }
    return WriteWhole(list.path, bytes);
}

int cvnTrip_ReadRecord(const std::u16string& path, cvnTripRecord& record)
{
    const cvnTripRecord cleared;
    record.CopyAll(cleared);
    if (path.empty()) {
        return -1;
    }
    Stream stream = OpenForReading(path);
    if (stream == nullptr) {
        return -1;
    }
    uint8_t image[kTripImageBytes];
    if (std::fread(image, 1, sizeof image, stream.get()) != sizeof image) {
        return -1;
    }
    cvnTripRecord stored;
    if (!cvnTrip_DecodeImage(image, stored)) {
        return -1;
    }
    record.CopyAll(stored);
    return 0;
}

int cvnTrip_WriteRecord(const std::u16string& path, const cvnTripRecord& record)
{
    if (path.empty()) {
        return -1;
    }
    uint8_t image[kTripImageBytes];
    cvnTrip_EncodeImage(record, image);
    return WriteWhole(path, std::vector<uint8_t>(image, image + sizeof image));
}
