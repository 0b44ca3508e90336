#include "CTrackVerticalProfile.h"

#include "CProfileGraphTexts.h"
#include "ElevationProfileTexts.h"
#include "IUnitFormatter.h"

CTrackVerticalProfile::CTrackVerticalProfile(const QVector<TrackPoint>& points, QObject* parent)
    : CVerticalProfile(parent)
{
    auto series = std::make_unique<CTrackElevationSeries>(points);
    m_track = series.get();
    ElevationProfileTexts::SeriesTexts(*series, m_netChangeText, m_totalDistanceText);
    SetSeries(std::move(series));
}

IGraphViewData* CTrackVerticalProfile::CreateGraphTexts()
{
    return new CProfileGraphTexts(*this);
}

void CTrackVerticalProfile::SetMarkStart(int column)
{
    CVerticalProfile::SetMarkStart(column);
    UpdateAverageSpeedText();
}

void CTrackVerticalProfile::SetMarkEnd(int column)
{
    CVerticalProfile::SetMarkEnd(column);
    UpdateAverageSpeedText();
}

void CTrackVerticalProfile::BuildColumns(CProfileSampler& sampler)
{
    CVerticalProfile::BuildColumns(sampler);
    UpdateAverageSpeedText();
}

unsigned CTrackVerticalProfile::GetMovingTimeAtColumn(int column)
{
    const ProfileSample s = GetSample(column);
    if (s.from == s.to)
        return static_cast<unsigned>(m_track->GetMovingTime(s.from));
    return m_track->GetMovingTimeAt(static_cast<float>(s.x), s.from, s.to);
}

float CTrackVerticalProfile::GetSpeedAtColumn(int column)
{
    const ProfileSample s = GetSample(column);
    if (s.from == s.to)
        return m_track->GetSpeed(s.from);
    return m_track->GetSpeedAt(static_cast<float>(s.x), s.from, s.to);
}

int CTrackVerticalProfile::GetTimeSpan()
{
    if (!HasSamplesInUse() || SamplesInUse() < 2)
        return 0;
    if (GetViewMode() == VerticalProfiles::evmZoom) {
        if (GetMarkStart() == -1 || GetMarkEnd() == -1)
            return 0;
        return static_cast<int>(GetMovingTimeAtColumn(GetMarkEnd()) - GetMovingTimeAtColumn(GetMarkStart()));
    }
    return m_track->GetMovingTime(m_track->GetCount() - 1) - m_track->GetMovingTime(0);
}

void CTrackVerticalProfile::UpdateAverageSpeedText()
{
    int start = GetVisibleStart();
    int end = GetVisibleEnd();
    if (GetViewMode() == VerticalProfiles::evmZoom) {
        start = GetMarkStart();
        end = GetMarkEnd();
    }
    if (!(start < end))
        return;
    const float a = static_cast<float>(GetSample(start).x);
    const float b = static_cast<float>(GetSample(end).x);
    int first = -1;
    int last = -1;
    const int n = m_track->GetInnerRange(a, b, &first, &last);
    float speed = 0.0f;
    if (n < 0) {
        // The range holds no source sample; first and last may lie past the series here.
        speed = (m_track->GetSpeed(first) + m_track->GetSpeed(last)) * 0.5f;
    } else {
        double sum = m_track->GetSpeedAt(a, first - 1, first);
        for (int i = first; i <= last; ++i)
            sum += m_track->GetSpeed(i);
        sum += m_track->GetSpeedAt(b, last, last + 1);
        speed = static_cast<float>(sum / (n + 2));
    }
    IUnitFormatter* formatter = GetUnitFormatter();
    m_averageSpeedText = formatter ? formatter->FormatSpeed(speed) : QString();
}

void CTrackVerticalProfile::GetSpeedTextAt(QString* out, int column)
{
    if (!out)
        return;
    IUnitFormatter* formatter = GetUnitFormatter();
    *out = formatter ? formatter->FormatSpeed(GetSpeedAtColumn(column)) : QString();
}

float CTrackVerticalProfile::SumAscent()
{
    float sum = 0.0f;
    for (int i = 0; i + 1 < m_track->GetCount(); ++i) {
        const float d = static_cast<float>(m_track->GetY(i + 1)) - static_cast<float>(m_track->GetY(i));
        if (d > 0.0f)
            sum += d;
    }
    return sum;
}

void CTrackVerticalProfile::GetTimeText(QString* out)
{
    if (!out)
        return;
    IUnitFormatter* formatter = GetUnitFormatter();
    *out = formatter ? formatter->FormatDuration(static_cast<unsigned>(GetTimeSpan())) : QString();
}

void CTrackVerticalProfile::GetSpeedText(QString* out)
{
    if (out)
        *out = m_averageSpeedText;
}

void CTrackVerticalProfile::GetCurrentSpeedText(QString* out)
{
    if (!out)
        return;
    if (GetViewMode() == VerticalProfiles::evmPanning)
        GetSpeedTextAt(out, GetCursorPos());
    else
        *out = m_averageSpeedText;
}

void CTrackVerticalProfile::GetTotalDescentText(QString* out)
{
    if (!out)
        return;
    IUnitFormatter* formatter = GetUnitFormatter();
    *out = formatter ? formatter->FormatElevation(m_track->GetTotalDescent(), false) : QString();
}

void CTrackVerticalProfile::GetTotalAscentText(QString* out)
{
    if (!out)
        return;
    IUnitFormatter* formatter = GetUnitFormatter();
    *out = formatter ? formatter->FormatElevation(m_track->GetTotalAscent(), false) : QString();
}

void CTrackVerticalProfile::GetElevationText(QString* out)
{
    ElevationProfileTexts::ElevationText(*this, m_track->GetTotalAscent(), out);
}

void CTrackVerticalProfile::GetElevationLabel(QString* out)
{
    ElevationProfileTexts::ElevationLabel(*this, out);
}

ITrackVerticalProfile_Ptr CreateTrackVerticalProfile(const QVector<TrackPoint>& points)
{
    return std::make_shared<CTrackVerticalProfile>(points);
}
