#include "CNavStationProfile.h"

#include "BusSettings.h"
#include "CDateTimeSettingsImp.h"
#include "IUnitFormatter.h"
#include "UnitFormatter.h"

#include <QTimeZone>

#include <cmath>

namespace {

cvnHost::SystemTime ToSystemTime(const QDateTime& t)
{
    cvnHost::SystemTime s;
    const QDate d = t.date();
    const QTime c = t.time();
    s.year = static_cast<uint16_t>(d.year());
    s.month = static_cast<uint16_t>(d.month());
    s.day = static_cast<uint16_t>(d.day());
    s.dayOfWeek = static_cast<uint16_t>(d.dayOfWeek() % 7);
    s.hour = static_cast<uint16_t>(c.hour());
    s.minute = static_cast<uint16_t>(c.minute());
    s.second = static_cast<uint16_t>(c.second());
    return s;
}

// Whole seconds of a time in seconds since 1970.
qint64 WholeSeconds(double t)
{
    return static_cast<qint64>(std::trunc(t));
}

}  // namespace

int DeviceDaylightSavingMinutes()
{
    IUnitFormatter* formatter = GetUnitFormatter();
    if (!formatter)
        return 0;
    const std::optional<cvnCSettingValue> mode = ReadBusSetting(UnitFormatter::kTimeZoneMode);
    if (mode && mode->GetInt() == 1)
        return formatter->daylightSavingManual * 60;
    return formatter->daylightSavingAuto;
}

CNavStationProfile::CNavStationProfile(INavFeatureDetailedInfo_Ptr station, bool current,
                                       const StationZoneLookup& lookup, const cvnHost::SystemTime* ruleDate)
    : m_info(std::move(station)), m_current(current)
{
    if (!m_info)
        return;
    std::shared_ptr<INavMapFeature> feature;
    m_info->GetMapFeature(&feature);
    if (!feature)
        return;
    int offset = 0;
    int dst = 0;
    const StationZoneLookup& find = lookup ? lookup : StationZoneLookup(LookupTimeZoneAt);
    if (find(feature->GetLatitude(), feature->GetLongitude(), offset, dst, ruleDate) == 1)
        m_zoneCorrection = offset - dst + DeviceDaylightSavingMinutes();
}

void CNavStationProfile::SetDate(QDateTime requested)
{
    SetSeries(nullptr);
    m_station = nullptr;
    if (!m_info)
        return;
    QDateTime r = requested;
    m_selectedTime = r.addSecs(static_cast<qint64>(m_zoneCorrection) * 60);
    // The selected time keeps the requested calendar day.
    if (m_selectedTime.date() != r.date()) {
        const int days = m_zoneCorrection > 0 ? -1 : 1;
        m_selectedTime = m_selectedTime.addDays(days);
        r = r.addDays(days);
    }
    const QDateTime start = r.addDays(-kDaysEachSide);
    const QDateTime end = r.addDays(kDaysEachSide);
    const float span = static_cast<float>(start.secsTo(end));
    std::shared_ptr<IStationPredictor> predictor =
        m_current ? m_info->GetCurrentPredictor() : m_info->GetTidePredictor();
    if (!predictor)
        return;
    std::vector<StationPrediction> records;
    predictor->Predict(ToSystemTime(start.toUTC()), ToSystemTime(end.toUTC()), kSampling, records);
    const size_t n = records.size();
    if (n == 0)
        return;
    const double t0 = static_cast<double>(start.toSecsSinceEpoch()) + m_zoneCorrection * 60.0;
    const float step = span / static_cast<float>(n);
    auto series = std::make_unique<CStationSeries>(std::move(records), t0, step, m_current);
    if (series->GetCount() == 0)
        return;
    m_station = series.get();
    SetSeries(std::move(series));
    if (IUnitFormatter* formatter = GetUnitFormatter()) {
        QString date;
        formatter->FormatDateTime(date, m_selectedTimeText, ToSystemTime(m_selectedTime.toUTC()));
    }
    emit sigTimePeriodChanged();
}

void CNavStationProfile::ShowFrom(double startX, double xPerPixel)
{
    CVerticalProfile::ShowFrom(m_station != nullptr ? startX - m_station->StartTime() : startX, xPerPixel);
}

void CNavStationProfile::GoToNow()
{
    SetDate(QDateTime::currentDateTimeUtc());
}

bool CNavStationProfile::ColumnTime(int column, cvnHost::SystemTime* out)
{
    QPointF point;
    if (!m_station || !GetPoint(column, &point))
        return false;
    const qint64 seconds = WholeSeconds(m_station->TimeOf(GetSample(column).x));
    m_cursorTime = ToSystemTime(QDateTime::fromSecsSinceEpoch(seconds).toUTC());
    if (out)
        *out = m_cursorTime;
    return true;
}

bool CNavStationProfile::ColumnDateTimeTexts(int column, QString* date, QString* time)
{
    cvnHost::SystemTime t;
    if (!ColumnTime(column, &t))
        return false;
    if (IsOutsidePoint(column)) {
        if (date)
            *date = NotAvailable();
        if (time)
            *time = NotAvailable();
        return true;
    }
    IUnitFormatter* formatter = GetUnitFormatter();
    if (!formatter)
        return true;
    QString d;
    QString c;
    formatter->FormatDateTime(d, c, t);
    if (date)
        *date = d;
    if (time)
        *time = c;
    return true;
}

QString CNavStationProfile::ValueText(double y) const
{
    IUnitFormatter* formatter = GetUnitFormatter();
    if (!formatter)
        return QString();
    if (m_current)
        return formatter->FormatSpeed(y);
    // Heights in the depth unit ("ft", "ftm" or "m").
    if (auto* full = dynamic_cast<UnitFormatter*>(formatter))
        return full->FormatDepth(y);
    return formatter->FormatElevation(y, false);
}

void CNavStationProfile::ColumnValueText(QString* out, int column)
{
    if (!out)
        return;
    out->clear();
    QPointF point;
    if (!GetPoint(column, &point))
        return;
    if (IsOutsidePoint(column)) {
        *out = NotAvailable();
        return;
    }
    *out = ValueText(GetSample(column).y);
}

QString CNavStationProfile::TimeTextOfX(double x) const
{
    IUnitFormatter* formatter = GetUnitFormatter();
    if (!formatter || !m_station)
        return QString();
    // The station's wall-clock seconds, broken down in the device's local time.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(WholeSeconds(m_station->TimeOf(x)));
    QString date;
    QString time;
    formatter->FormatDateTime(date, time, ToSystemTime(local));
    return time;
}

void CNavStationProfile::OnViewRebuilt(int)
{
    m_nowColumn = -1;
    if (!HasSamplesInUse() || !m_station)
        return;
    RebuildExtrema();
    const ProfileSample left = GetSample(GetVisibleStart());
    const ProfileSample right = GetSample(GetVisibleEnd());
    m_leftTimeText = TimeTextOfX(left.x);
    m_rightTimeText = TimeTextOfX(right.x);
    m_leftValueText = ValueText(left.y);
    m_rightValueText = ValueText(right.y);
    const double selected = static_cast<double>(m_selectedTime.toSecsSinceEpoch());
    const int inUse = SamplesInUse();
    const double first = m_station->TimeOf(GetSample(0).x);
    const double last = m_station->TimeOf(GetSample(inUse - 1).x);
    if (selected < first || selected > last)
        return;
    double best = -1.0;
    for (int c = 0; c < inUse; ++c) {
        const double d = std::fabs(m_station->TimeOf(GetSample(c).x) - selected);
        if (best < 0.0 || d <= best) {
            best = d;
            m_nowColumn = c;
        }
    }
}

void CNavStationProfile::EdgeTimeTexts(QString* left, QString* right) const
{
    if (left)
        *left = m_leftTimeText;
    if (right)
        *right = m_rightTimeText;
}

void CNavStationProfile::EdgeValueTexts(QString* left, QString* right) const
{
    if (left)
        *left = m_leftValueText;
    if (right)
        *right = m_rightValueText;
}

void CNavStationProfile::ConnectPeriodChanged(QObject* receiver, const char* slot)
{
    if (!receiver || !slot)
        return;
    disconnect(this, SIGNAL(sigTimePeriodChanged()), receiver, slot);
    connect(this, SIGNAL(sigTimePeriodChanged()), receiver, slot);
}
