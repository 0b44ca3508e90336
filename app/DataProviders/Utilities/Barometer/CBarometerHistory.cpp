#include "CBarometerHistory.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

#include "bvErrorLog.h"
#include "cvnCManager.h"
#include "cvnGpsTime.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnOSAbstraction.h"
#include "cvnXml.h"

namespace {

constexpr const char* kSource = "CBarometerHistory";

// A clock that reads May 2010 or earlier in a year up to 2010 was never set.
constexpr int kLastUnsetYear = 2010;
constexpr int kLastUnsetMonth = 5;
// A gap longer than this (seconds) empties the slots it skipped.
constexpr int32_t kGapSeconds = 16 * 60;
constexpr int kMinutesPerSlot = 15;

// File offsets.
constexpr size_t kWordAt = 4;
constexpr size_t kLastTimeAt = 8;
constexpr size_t kSlotAt = 12;
constexpr size_t kSamplesAt = 16;
static_assert(kSamplesAt + 4 * BarometerHistoryRecord::kSlots == CBarometerHistory::kFileBytes);

void Put32(uint8_t* image, size_t offset, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) {
        image[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

int32_t Get32(const uint8_t* image, size_t offset)
{
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) {
        bits |= static_cast<uint32_t>(image[offset + i]) << (8 * i);
    }
    return static_cast<int32_t>(bits);
}

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

std::u16string ConfiguredPath() { return CBarometerHistory::FilePath(cvnCManager::GetIniValue("ACTIVETRIP", "File")); }

std::mutex& SingletonLock()
{
    static std::mutex lock;
    return lock;
}
CBarometerHistory* g_history = nullptr;

}  // namespace

CBarometerHistory::CBarometerHistory() { Reset(); }

void CBarometerHistory::Reset()
{
    m_word = 1;
    m_record.lastUpdate = BarometerHistoryRecord::kNever;
    m_record.currentSlot = 0;
    EmptySlots(0, BarometerHistoryRecord::kSlots);
}

void CBarometerHistory::EmptySlots(int from, int to)
{
    for (int i = from; i < to; ++i) {
        m_record.samples[i] = BarometerHistoryRecord::kEmptySlot;
    }
}

std::u16string CBarometerHistory::FilePath(const char* activeTripFile)
{
    std::string_view folder;
    if (activeTripFile != nullptr) {
        const std::string_view configured(activeTripFile);
        const size_t last = configured.rfind('\\');
        if (last != std::string_view::npos) {
            folder = configured.substr(0, last + 1);
        }
    }
    const std::string_view name(kFileName);
    if (folder.size() + name.size() + 1 > kMaxPathBytes) {
        bvErrorLog_Write(kSource, __LINE__, "The barometer history's folder and file name exceed the path limit.");
        return {};
    }
    std::string path(folder);
    path += name;
    return cvnHost::ToUtf16(path);
}

int CBarometerHistory::Load()
{
    // A failed read must not leave zeros behind: 0 would pass for a sample and a time.
    Reset();
    const std::u16string path = ConfiguredPath();
    if (path.empty()) {
        return -1;
    }
    const Stream stream(cvnOS_OpenStream(path.c_str(), u"rb"));
    if (stream == nullptr) {
        return -1;
    }
    uint8_t image[kFileBytes];
    if (std::fread(image, 1, sizeof image, stream.get()) != sizeof image) {
        return -1;
    }
    m_word = Get32(image, kWordAt);
    m_record.lastUpdate = Get32(image, kLastTimeAt);
    m_record.currentSlot = static_cast<int16_t>(image[kSlotAt] | (image[kSlotAt + 1] << 8));
    for (int i = 0; i < BarometerHistoryRecord::kSlots; ++i) {
        m_record.samples[i] = Get32(image, kSamplesAt + 4 * static_cast<size_t>(i));
    }
    return 0;
}

int CBarometerHistory::Save()
{
    const std::u16string path = ConfiguredPath();
    if (path.empty()) {
        return -1;
    }
    uint8_t image[kFileBytes] = {};  // the header word and the unused bytes stay 0
    Put32(image, kWordAt, m_word);
    Put32(image, kLastTimeAt, m_record.lastUpdate);
    const auto slot = static_cast<uint16_t>(m_record.currentSlot);
    image[kSlotAt] = static_cast<uint8_t>(slot);
    image[kSlotAt + 1] = static_cast<uint8_t>(slot >> 8);
    for (int i = 0; i < BarometerHistoryRecord::kSlots; ++i) {
        Put32(image, kSamplesAt + 4 * static_cast<size_t>(i), m_record.samples[i]);
    }
    return cvnXml_SafeWriteFile(path.c_str(), image, sizeof image) != 0 ? 0 : -1;
}

int CBarometerHistory::Clear()
{
    EmptySlots(0, BarometerHistoryRecord::kSlots);
    return 0;
}

int CBarometerHistory::Advance(int flag)
{
    if (flag == 0) {
        return -1;
    }
    const cvnHost::SystemTime time = cvnHost::GetSystemTime();
    if (time.year <= kLastUnsetYear && time.month <= kLastUnsetMonth) {
        return -1;
    }
    const int64_t seconds = cvnDaysFromCivil(time.year, time.month, time.day) * kDaySeconds + time.hour * 3600 +
                            time.minute * 60 + time.second;
    const auto now = static_cast<int32_t>(seconds);
    // A minute early, so that 23:59 already counts as the first quarter of the next day.
    int slot = (time.hour * 60 + time.minute + 1) / kMinutesPerSlot;
    if (slot >= BarometerHistoryRecord::kSlots) {
        slot = 0;
    }

    if (!m_record.HasCurrentSlot()) {
        // An index from a damaged file names no slot to continue from.
        Clear();
    } else if (m_record.lastUpdate != BarometerHistoryRecord::kNever) {
        const auto dt = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(m_record.lastUpdate));
        if (dt >= 1 && dt < kSlotSeconds) {
            return -1;
        }
        const int index = m_record.currentSlot;
        if (dt < 0 || dt >= kDaySeconds) {
            Clear();
        } else if (dt > kGapSeconds) {
            if (slot == index) {
                // Round the whole ring: every other slot is older than a day now.
                Clear();
            } else {
                int from = index;
                if (slot < index) {
                    EmptySlots(index, BarometerHistoryRecord::kSlots);
                    from = 0;
                }
                // At least one slot: a wrap to slot 0 empties slot 0 too.
                EmptySlots(from, slot > from ? slot : from + 1);
            }
        }
    }
    m_record.lastUpdate = now;
    m_record.currentSlot = static_cast<int16_t>(slot);
    return 0;
}

int CBarometerHistory::Store(int32_t sample)
{
    if (!m_record.HasCurrentSlot()) {
        return -1;
    }
    m_record.samples[m_record.currentSlot] = sample;
    return Save();
}

CBarometerHistory* GetBarometerHistory()
{
    std::lock_guard<std::mutex> hold(SingletonLock());
    if (g_history == nullptr) {
        g_history = new CBarometerHistory;
        SetBarometerHistoryInterface(g_history);
    }
    return g_history;
}

void DestroyBarometerHistory()
{
    std::lock_guard<std::mutex> hold(SingletonLock());
    if (g_history == nullptr) {
        return;
    }
    if (GetBarometerHistoryInterface() == g_history) {
        SetBarometerHistoryInterface(nullptr);
    }
    g_history->Save();
    delete g_history;
    g_history = nullptr;
}
