#include "GcSummaryProvider.h"

#include "ProgressScreen.h"
#include "UIFlowMngr.h"

#include <QCoreApplication>
#include <QVector>

#include <limits>

namespace Geocaches {

namespace {

const char* const kContext = "CGcSummaryProviderImpl";
const QString kEmptyPair = QStringLiteral("0(0)");
constexpr uint32_t kAllSummaryFields = 0xFFFFFFFFu;

// The common progress screen, parented to the top visible flow.
class ProgressScreenView final : public IGcProgressView {
public:
    explicit ProgressScreenView(const QString& text)
        : m_screen(new ProgressScreen(nullptr, static_cast<QWidget*>(GetTopVisibleFlow())))
    {
        m_screen->SetText(text);
        m_screen->OnProgressChange(0);
        m_screen->show();
    }
    ~ProgressScreenView() override
    {
        m_screen->close();
        delete m_screen;
    }
    ProgressScreenView(const ProgressScreenView&) = delete;
    ProgressScreenView& operator=(const ProgressScreenView&) = delete;

    void SetProgress(int percent) override
    {
        m_screen->OnProgressChange(percent);
        m_screen->repaint();
    }

private:
    ProgressScreen* m_screen;
};

GcProgressViewFactory& Factory()
{
    static GcProgressViewFactory factory;
    return factory;
}

std::unique_ptr<IGcProgressView> MakeProgressView(const QString& text)
{
    if (Factory())
        return Factory()(text);
    return std::make_unique<ProgressScreenView>(text);
}

bool IsSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// One "%u" of sscanf: blanks, an optional sign, at least one digit; an overflow saturates and a
// minus sign negates modulo 2^32, as strtoul does.
bool ScanUnsigned(const QString& text, qsizetype& at, uint32_t& out)
{
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }
    const qsizetype first = at;
    uint64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        value = value * 10 + static_cast<uint64_t>(text[at].unicode() - u'0');
        if (value > std::numeric_limits<uint32_t>::max())
            value = static_cast<uint64_t>(std::numeric_limits<uint32_t>::max()) + 1;
    }
    if (at == first)
        return false;
    const uint32_t magnitude =
        value > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(value);
    out = negative ? static_cast<uint32_t>(0u - magnitude) : magnitude;
    return true;
}

bool Positive(uint32_t value)
{
    return static_cast<int32_t>(value) > 0;
}

}  // namespace

void SetGcProgressViewFactory(GcProgressViewFactory factory)
{
    Factory() = std::move(factory);
}

std::optional<GcTimePair> ScanTimePair(const QString& text)
{
    GcTimePair pair;
    qsizetype at = 0;
    if (!ScanUnsigned(text, at, pair.total))
        return std::nullopt;
    if (at >= text.size() || text[at] != u'(')
        return std::nullopt;
    ++at;
    if (!ScanUnsigned(text, at, pair.number))
        return std::nullopt;
    return pair;
}

// ---- settings -----------------------------------------------------------------------------------

bool SetSettingInt(uint32_t settingId, int value, bool save)
{
    return UserDataObjects::Services().writeIntSetting(settingId, value, save);
}

bool SetSettingText(uint32_t settingId, const QString& text, bool save)
{
    return UserDataObjects::Services().writeTextSetting(settingId, text, save);
}

bool IncrementFindCount()
{
    const std::optional<int> count = UserDataObjects::Services().readIntSetting(kGcFindCount);
    if (!count) {
        SetSettingInt(kGcFindCount, 1, false);
        return false;
    }
    // A count at the top of the range stays there rather than turning negative.
    const int next = *count < std::numeric_limits<int>::max() ? *count + 1 : *count;
    return SetSettingInt(kGcFindCount, next, false);
}

bool AddTimeToFind(int seconds, uint32_t settingId)
{
    if (seconds <= 0)
        return false;
    const std::optional<QString> text = UserDataObjects::Services().readTextSetting(settingId);
    const std::optional<GcTimePair> pair = text ? ScanTimePair(*text) : std::nullopt;
    const bool consistent =
        pair && ((pair->total == 0 && pair->number == 0) || (Positive(pair->total) && Positive(pair->number)));
    if (!consistent) {
        SetSettingText(settingId, kEmptyPair, false);
        return false;
    }
    // Sums that would pass the signed range are not written: the pair would read as
    // inconsistent next time and the whole history would be reset.
    const int64_t total = static_cast<int64_t>(pair->total) + seconds;
    const int64_t number = static_cast<int64_t>(pair->number) + 1;
    if (total > 0 && total <= std::numeric_limits<int32_t>::max() && number <= std::numeric_limits<int32_t>::max())
        SetSettingText(settingId, QStringLiteral("%1(%2)").arg(total).arg(number), false);
    return true;
}

void CreateGcSummaryProvider(IGcSummaryProviderPtr& out)
{
    out = IGcSummaryProviderPtr(new CGcSummaryProviderImpl(UserDataObjects::Services().ugds()));
}

// ---- provider -----------------------------------------------------------------------------------

CGcSummaryProviderImpl::CGcSummaryProviderImpl(UgdsManager* manager) : m_ugds(manager)
{
    ReadSummary();
}

CGcSummaryProviderImpl::~CGcSummaryProviderImpl() = default;

bool CGcSummaryProviderImpl::ReadSummary()
{
    m_summary.reset();
    if (m_ugds != nullptr)
        m_summary = m_ugds->ReadGeocachesSummary(UGDS_Object_e::Geocache, kAllSummaryFields);
    if (m_summary && m_summary->GetSetMask() != 0)
        return true;
    m_summary = CreateGeocacheSummaryRecord();
    return false;
}

QString CGcSummaryProviderImpl::GetTotal()
{
    return m_summary ? m_summary->GetValue(kTotal) : QString();
}

QString CGcSummaryProviderImpl::GetFoundCount()
{
    const std::optional<int> count = UserDataObjects::Services().readIntSetting(kGcFindCount);
    if (!count || *count < 0) {
        SetSettingInt(kGcFindCount, 0, false);
        return QStringLiteral("0");
    }
    return QString::number(*count);
}

QString CGcSummaryProviderImpl::GetNotFoundCount()
{
    return m_summary ? m_summary->GetValue(kNotFound) : QString();
}

QString CGcSummaryProviderImpl::GetNotAttemptedCount()
{
    return m_summary ? m_summary->GetValue(kNotAttempted) : QString();
}

QString CGcSummaryProviderImpl::GetNeedsMaintenanceCount()
{
    return m_summary ? m_summary->GetValue(kNeedRepair) : QString();
}

QString CGcSummaryProviderImpl::GetAverageTimeToFind()
{
    const std::optional<QString> text = UserDataObjects::Services().readTextSetting(kGcAvgTimeFind);
    const std::optional<GcTimePair> pair = text ? ScanTimePair(*text) : std::nullopt;
    if (pair && pair->total > 0 && pair->number > 0) {
        // In 64 bits: number × 60 wraps to 0 in 32 for numbers such as 2^30.
        uint64_t minutes = pair->total / (static_cast<uint64_t>(pair->number) * 60u);
        if (minutes == 0)
            minutes = 1;
        return QCoreApplication::translate(kContext, "%1 min").arg(minutes);
    }
    if (!pair || pair->total != 0 || pair->number != 0)
        SetSettingText(kGcAvgTimeFind, kEmptyPair, false);
    return QStringLiteral("---");
}

bool CGcSummaryProviderImpl::ResetHistory()
{
    if (m_ugds == nullptr)
        return false;
    SetSettingInt(kGcFindCount, 0, false);
    SetSettingText(kGcAvgTimeFind, kEmptyPair, false);

    IGeocachesSSManagerPtr ss;
    CreateGeocachesSSProvider(ss);
    if (!ss)
        return false;
    ss->SetSort(SortType);
    ss->SetStatusFilter(kHistoryStatusMask);
    const QString query = ss->BuildQueryWithPosition();
    QVector<UdoID_t> ids;
    bool result = !query.isEmpty() && m_ugds->Search(query, ids);
    if (!result || ids.isEmpty())
        return result;

    std::unique_ptr<IGcProgressView> view =
        MakeProgressView(QCoreApplication::translate(kContext, "Resetting history..."));
    QCoreApplication::processEvents();
    {
        IGeocachesDataManagerPtr manager;
        CreateGeocachesDataManager(manager);
        const qsizetype n = ids.size();
        for (qsizetype i = 0; i < n; ++i) {
            IGeocachePtr cache;
            if (manager) {
                IGeocachePtr fetched = manager->GetObject(ids[i]);
                cache = manager->EditObject(IGeocacheInfoPtr(fetched));
            }
            if (!cache) {
                result = false;
            } else {
                cache->DeleteLogs(kHistoryLogMask);
                cache->Save(false);
            }
            if (view)
                view->SetProgress(static_cast<int>(static_cast<double>(i + 1) * 100.0 / static_cast<double>(n)));
            QCoreApplication::processEvents();
        }
        if (!ReadSummary())
            result = false;
    }
    view.reset();
    return result;
}

int CGcSummaryProviderImpl::ClearFavorites()
{
    return m_ugds != nullptr ? m_ugds->ClearAllFavorites(UGDS_Object_e::Geocache) : -1;
}

}  // namespace Geocaches
