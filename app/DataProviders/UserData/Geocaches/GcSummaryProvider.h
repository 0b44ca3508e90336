// The geocaching statistics that outlive single caches: the find count and the time-to-find
// accumulators in saved settings, the per-status counts of the store's geocache summary, the
// average time to find, and the history reset that clears the find logs of every cache.
//
// Accumulator texts are "%1(%2)": total seconds, then the number of logs. A text that does not
// read as such a pair, or a pair that is not both 0 or both above 0, is reset to "0(0)"
// without a save; the time of that moment is lost.
//
// Interface thread only; ResetHistory processes pending events after each cache.
#pragma once

#include "GeocacheInterfaces.h"
#include "UgdsRecords.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Geocaches {

class IGcSummaryProvider {
public:
    // Counts are texts; empty when the store's summary could not be read.
    virtual QString GetTotal() = 0;
    // The find count setting; a missing or negative value is written as 0 and reads "0".
    virtual QString GetFoundCount() = 0;
    virtual QString GetNotFoundCount() = 0;
    virtual QString GetNotAttemptedCount() = 0;
    virtual QString GetNeedsMaintenanceCount() = 0;
    // "%1 min" (at least 1) from the found-time accumulator, or "---".
    virtual QString GetAverageTimeToFind() = 0;
    // Find count and found-time accumulator back to 0 and "0(0)", then the "Found it",
    // "Didn't find it" and "Needs Maintenance" logs of every cache that has one deleted.
    virtual bool ResetHistory() = 0;
    // The number of geocache favourite marks cleared; -1 without a user-data manager.
    virtual int ClearFavorites() = 0;
    virtual ~IGcSummaryProvider() = default;
};

// What ResetHistory shows while it runs. The default is the common progress screen over the
// top visible flow; tests put their own in place.
class IGcProgressView {
public:
    virtual ~IGcProgressView() = default;
    virtual void SetProgress(int percent) = 0;
};
using GcProgressViewFactory = std::function<std::unique_ptr<IGcProgressView>(const QString& text)>;
// An empty factory brings back the default.
void SetGcProgressViewFactory(GcProgressViewFactory factory);

class CGcSummaryProviderImpl final : public IGcSummaryProvider {
public:
    // Reads the store's summary once; the counts stay those of this moment until ResetHistory.
    explicit CGcSummaryProviderImpl(UgdsManager* manager);
    ~CGcSummaryProviderImpl() override;
    CGcSummaryProviderImpl(const CGcSummaryProviderImpl&) = delete;
    CGcSummaryProviderImpl& operator=(const CGcSummaryProviderImpl&) = delete;

    QString GetTotal() override;
    QString GetFoundCount() override;
    QString GetNotFoundCount() override;
    QString GetNotAttemptedCount() override;
    QString GetNeedsMaintenanceCount() override;
    QString GetAverageTimeToFind() override;
    bool ResetHistory() override;
    int ClearFavorites() override;

    // Summary field bits.
    static constexpr uint32_t kTotal = 0x1;
    static constexpr uint32_t kFound = 0x2;
    static constexpr uint32_t kNotFound = 0x4;
    static constexpr uint32_t kNotAttempted = 0x8;
    static constexpr uint32_t kNeedRepair = 0x10;
    // The logs ResetHistory deletes: "Found it", "Didn't find it", "Needs Maintenance".
    static constexpr int kHistoryLogMask = 0x26;
    // Found, Not Found, Needs Maintenance.
    static constexpr uint8_t kHistoryStatusMask = 0xB;

private:
    // False (and an empty record in place) when the store's summary cannot be read.
    bool ReadSummary();

    UgdsManager* m_ugds = nullptr;
    std::unique_ptr<GeocacheSummaryRecord> m_summary;
};

// Settings through the object framework's services; true when stored (and saved, when asked).
bool SetSettingInt(uint32_t settingId, int value, bool save);
bool SetSettingText(uint32_t settingId, const QString& text, bool save);

// An accumulator text read as sscanf's "%u(%u)" would: total and number; nullopt otherwise.
struct GcTimePair {
    uint32_t total = 0;
    uint32_t number = 0;
};
std::optional<GcTimePair> ScanTimePair(const QString& text);

}  // namespace Geocaches
