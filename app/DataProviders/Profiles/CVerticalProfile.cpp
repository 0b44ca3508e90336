#include "CVerticalProfile.h"

#include "CProfileSampler.h"
#include "IGraphViewData.h"
#include "IUnitFormatter.h"
#include "cvnSimpleGraphView.h"

#include <algorithm>

CVerticalProfile::CVerticalProfile(QObject* parent) : QObject(parent) {}

CVerticalProfile::~CVerticalProfile() = default;

void CVerticalProfile::ConnectTo(const char* signal, QObject* receiver, const char* slot)
{
    if (!receiver || !slot)
        return;
    QObject::disconnect(this, signal, receiver, slot);
    QObject::connect(this, signal, receiver, slot);
}

void CVerticalProfile::DisconnectFrom(const char* signal, QObject* receiver, const char* slot)
{
    if (receiver && slot)
        QObject::disconnect(this, signal, receiver, slot);
}

void CVerticalProfile::ConnectCursorPosChanged(QObject* r, const char* s) { ConnectTo(SIGNAL(CursorPosChanged(int)), r, s); }
void CVerticalProfile::DisconnectCursorPosChanged(QObject* r, const char* s) { DisconnectFrom(SIGNAL(CursorPosChanged(int)), r, s); }
void CVerticalProfile::ConnectMarkRangeChanged(QObject* r, const char* s) { ConnectTo(SIGNAL(MarkRangeChanged(int,int)), r, s); }
void CVerticalProfile::DisconnectMarkRangeChanged(QObject* r, const char* s) { DisconnectFrom(SIGNAL(MarkRangeChanged(int,int)), r, s); }
void CVerticalProfile::ConnectVisibleAreaChanged(QObject* r, const char* s) { ConnectTo(SIGNAL(VisibleAreaChanged(int,int)), r, s); }
void CVerticalProfile::DisconnectVisibleAreaChanged(QObject* r, const char* s) { DisconnectFrom(SIGNAL(VisibleAreaChanged(int,int)), r, s); }
void CVerticalProfile::ConnectViewModeChanged(QObject* r, const char* s) { ConnectTo(SIGNAL(ViewModeChanged(VerticalProfiles::EViewMode)), r, s); }
void CVerticalProfile::DisconnectViewModeChanged(QObject* r, const char* s) { DisconnectFrom(SIGNAL(ViewModeChanged(VerticalProfiles::EViewMode)), r, s); }
void CVerticalProfile::ConnectZoomedIn(QObject* r, const char* s) { ConnectTo(SIGNAL(ZoomedIn()), r, s); }
void CVerticalProfile::DisconnectZoomedIn(QObject* r, const char* s) { DisconnectFrom(SIGNAL(ZoomedIn()), r, s); }
void CVerticalProfile::ConnectZoomedOut(QObject* r, const char* s) { ConnectTo(SIGNAL(ZoomedOut()), r, s); }
void CVerticalProfile::DisconnectZoomedOut(QObject* r, const char* s) { DisconnectFrom(SIGNAL(ZoomedOut()), r, s); }

void CVerticalProfile::ConnectZoomIn(QObject* sender, const char* signal)
{
    if (!sender || !signal)
        return;
    QObject::disconnect(sender, signal, this, SLOT(OnZoomIn()));
    QObject::connect(sender, signal, this, SLOT(OnZoomIn()));
}

void CVerticalProfile::DisconnectZoomIn(QObject* sender, const char* signal)
{
    if (sender && signal)
        QObject::disconnect(sender, signal, this, SLOT(OnZoomIn()));
}

void CVerticalProfile::ConnectZoomOut(QObject* sender, const char* signal)
{
    if (!sender || !signal)
        return;
    QObject::disconnect(sender, signal, this, SLOT(OnZoomOut()));
    QObject::connect(sender, signal, this, SLOT(OnZoomOut()));
}

void CVerticalProfile::DisconnectZoomOut(QObject* sender, const char* signal)
{
    if (sender && signal)
        QObject::disconnect(sender, signal, this, SLOT(OnZoomOut()));
}

IGraphViewData* CVerticalProfile::GetGraphTexts()
{
    if (!m_graphTextsAsked) {
        m_graphTextsAsked = true;
        m_graphTexts.reset(CreateGraphTexts());
    }
    return m_graphTexts.get();
}

void CVerticalProfile::AttachGraph(cvnSimpleGraphView* view)
{
    if (!view)
        return;
    const auto unique = Qt::UniqueConnection;
    connect(view, SIGNAL(Panning(int)), this, SLOT(OnPanning(int)), unique);
    connect(view, SIGNAL(markStartChanged(int)), this, SLOT(OnMarkStartChanged(int)), unique);
    connect(view, SIGNAL(markEndChanged(int)), this, SLOT(OnMarkEndChanged(int)), unique);
    connect(view, SIGNAL(cursorPosChanged(int)), this, SLOT(OnCursorPosChanged(int)), unique);
    connect(this, SIGNAL(DoRebuildData(QVector<cvnPointData>)), view, SLOT(setData(QVector<cvnPointData>)), unique);
    connect(this, SIGNAL(DoRebuildZoomInData(QVector<cvnPointData>,int)), view,
            SLOT(setZoomInData(QVector<cvnPointData>,int)), unique);
    connect(this, SIGNAL(DoRebuildZoomOutData(QVector<cvnPointData>,int)), view,
            SLOT(setZoomOutData(QVector<cvnPointData>,int)), unique);
    connect(this, SIGNAL(ChangeCurrentPanningPos(int)), view, SLOT(setPanningStart(int)), unique);
}

void CVerticalProfile::SetSeries(std::unique_ptr<CProfileSeries> series)
{
    m_series = std::move(series);
    m_markStart = -1;
    m_markEnd = -1;
}

void CVerticalProfile::EmitMarks()
{
    if (!m_quietMarks)
        emit MarkRangeChanged(m_markStart, m_markEnd);
}

void CVerticalProfile::SetMarkStart(int column)
{
    if (m_markEnd == -1 || m_markEnd >= column) {
        m_markStart = column;
    } else {
        m_markStart = m_markEnd;
        m_markEnd = column;
    }
    EmitMarks();
}

void CVerticalProfile::SetMarkEnd(int column)
{
    if (column < m_markStart) {
        m_markEnd = m_markStart;
        m_markStart = column;
    } else {
        m_markEnd = column;
    }
    EmitMarks();
}

void CVerticalProfile::GetMarkRange(int* start, int* end)
{
    if (start)
        *start = m_markStart;
    if (end)
        *end = m_markEnd;
}

void CVerticalProfile::ClearMarkRange()
{
    m_markStart = -1;
    m_markEnd = -1;
}

void CVerticalProfile::SetCursorPos(int column)
{
    m_cursorPos = column;
    emit CursorPosChanged(column);
}

void CVerticalProfile::SetViewMode(VerticalProfiles::EViewMode mode)
{
    m_viewMode = mode;
    emit ViewModeChanged(mode);
}

ProfileSample CVerticalProfile::GetSample(int column) const
{
    if (!HasSamplesInUse() || column < 0 || column >= SamplesInUse())
        return ProfileSample();
    const int index = m_firstSample + column;
    if (index < 0 || index >= m_samples.size())
        return ProfileSample();
    return m_samples[index];
}

bool CVerticalProfile::GetPoint(int column, QPointF* out)
{
    if (!HasSamplesInUse() || column < 0 || column >= SamplesInUse())
        return false;
    const ProfileSample s = GetSample(column);
    if (out)
        *out = QPointF(static_cast<float>(s.x), static_cast<float>(s.y));
    return true;
}

bool CVerticalProfile::IsOutsidePoint(int column)
{
    if (!HasSamplesInUse() || column < 0 || column >= SamplesInUse())
        return true;
    return GetSample(column).IsFiller();
}

void CVerticalProfile::GetChangeText(QString* out, int a, int b)
{
    if (!out)
        return;
    out->clear();
    const int inUse = HasSamplesInUse() ? SamplesInUse() : 0;
    if (inUse < 2 || a < 0 || b < 0 || a >= inUse || b >= inUse)
        return;
    IUnitFormatter* formatter = GetUnitFormatter();
    if (!formatter)
        return;
    const float ya = static_cast<float>(GetSample(a).y);
    const float yb = static_cast<float>(GetSample(b).y);
    *out = formatter->FormatElevation(static_cast<double>(yb - ya), false);
}

void CVerticalProfile::GetNetChangeText(QString* out)
{
    if (m_viewMode == VerticalProfiles::evmZoom)
        GetChangeText(out, m_markStart, m_markEnd);
    else
        GetChangeText(out, m_visibleStart, m_visibleEnd);
}

void CVerticalProfile::GetDistanceText(QString* out)
{
    if (!out)
        return;
    out->clear();
    const int inUse = HasSamplesInUse() ? SamplesInUse() : 0;
    if (inUse < 2 || !m_series)
        return;
    float a = 0.0f;
    float b = 0.0f;
    if (m_viewMode == VerticalProfiles::evmZoom) {
        if (m_markStart < 0 || m_markEnd < 1)
            return;
        a = static_cast<float>(GetSample(m_markStart).x);
        b = static_cast<float>(GetSample(m_markEnd).x);
        const float s = static_cast<float>(GetSample(2).x - GetSample(1).x);
        const float last = m_series->LastX();
        if (a <= s && b >= last - 2 * s) {
            a = 0.0f;
            b = last;
        }
    } else {
        a = static_cast<float>(GetSample(m_visibleStart).x);
        b = static_cast<float>(GetSample(m_visibleEnd).x);
    }
    if (IUnitFormatter* formatter = GetUnitFormatter())
        *out = formatter->FormatDistanceText(static_cast<double>(b - a), false);
}

bool CVerticalProfile::IsFullyZoomedOut()
{
    if (!HasSamplesInUse())
        return true;
    const int count = m_series ? m_series->GetCount() : 0;
    const ProfileSample& first = m_samples[m_firstSample];
    const ProfileSample& last = m_samples[m_lastSample];
    return first.from == 0 && first.to == 0 && last.from == count - 1 && last.to == count - 1;
}

void CVerticalProfile::GetEdgeSample(ProfileSample* out, bool last)
{
    if (!out || !HasSamplesInUse())
        return;
    *out = m_samples[last ? m_lastSample : m_firstSample];
    out->kind = last ? ProfileSample::kFillerAfter : ProfileSample::kFillerBefore;
}

void CVerticalProfile::FillOutside()
{
    if (!HasSamplesInUse())
        return;
    ProfileSample before;
    ProfileSample after;
    GetEdgeSample(&before, false);
    GetEdgeSample(&after, true);
    for (int i = 0; i < m_firstSample; ++i)
        m_samples[i] = before;
    for (int i = m_lastSample + 1; i < m_samples.size(); ++i)
        m_samples[i] = after;
    m_visibleStart += m_firstSample;
    m_visibleEnd += m_firstSample;
    m_firstSample = 0;
    m_lastSample = static_cast<int32_t>(m_samples.size()) - 1;
}

void CVerticalProfile::OnViewRebuilt(int) {}

void CVerticalProfile::BuildColumns(CProfileSampler& sampler)
{
    const int w = Width();
    if (!m_series || 3 * w < 1 || m_series->LastX() == 0.0f)
        return;
    m_polylines.clear();
    m_samples.fill(ProfileSample(), 3 * w);
    const int gap = sampler.GapWidth();

    if (sampler.Pending())
        sampler.Advance();
    const double start = sampler.Position();

    // The visible columns: W of them plus the gaps after segment ends.
    int index = w;
    int gaps = 0;
    for (;;) {
        m_samples[index] = sampler.Current();
        if (sampler.Current().kind == ProfileSample::kSegmentEnd)
            gaps += gap;
        if ((index - w) + gaps >= w || index + 1 >= m_samples.size() || !sampler.Advance())
            break;
        ++index;
    }
    const int lastMiddle = index;

    // Right neighbours.
    sampler.SetEndLimit(-1.0);
    sampler.SetMaximumCount(w);
    sampler.ResetCount();
    if (!sampler.AtEnd()) {
        while (index + 1 < m_samples.size() && sampler.Advance())
            m_samples[++index] = sampler.Current();
    }
    m_lastSample = index;

    // Left neighbours, stepping away from the first visible column.
    int first = w;
    sampler.ResetCount();
    if (sampler.Seek(start, false)) {
        sampler.DropPending();
        if (!sampler.AtEnd()) {
            int i = w - 1;
            while (i >= 0 && sampler.AdvanceBack()) {
                m_samples[i] = sampler.Current();
                first = i;
                --i;
            }
        }
    }
    m_firstSample = first;
    m_visibleStart = w - first;
    m_visibleEnd = lastMiddle - first;
    m_markStart = -1;
    m_markEnd = -1;
    if (m_fillOutside)
        FillOutside();
}

void CVerticalProfile::PinColumnToSample(int arrayIndex, int sampleIndex)
{
    if (!m_series || arrayIndex < 0 || arrayIndex >= m_samples.size())
        return;
    ProfileSample& s = m_samples[arrayIndex];
    s.from = s.to = sampleIndex;
    s.y = m_series->GetY(sampleIndex);
    s.x = m_series->GetX(sampleIndex);
}

void CVerticalProfile::BuildPolylines()
{
    m_polylines.clear();
    if (!m_series || !HasSamplesInUse())
        return;
    const int w = Width();
    const double usable = m_graphSize.height() - kTopMargin;
    const double minimum = m_series->GetMinimum();
    const double range = static_cast<double>(m_series->GetMaximum()) - minimum;
    cvnPointData line;
    line.reserve(3 * w);
    int offset = 0;
    bool closed = false;
    const int inUse = SamplesInUse();
    for (int i = 0; i < inUse; ++i) {
        const ProfileSample& s = m_samples[m_firstSample + i];
        const double y = range == 0.0 ? usable * 0.5 : usable - ((s.y - minimum) / range) * usable + kTopMargin;
        const QPoint point(i + offset, static_cast<int>(y));
        switch (s.kind) {
        case ProfileSample::kOrdinary:
        case ProfileSample::kFillerBefore:
        case ProfileSample::kFillerAfter:
            line.append(point);
            closed = false;
            break;
        case ProfileSample::kSegmentEnd:
            line.append(point);
            m_polylines.append(line);
            line = cvnPointData();
            line.reserve(3 * w);
            offset += m_gapWidth;
            closed = true;
            break;
        default: break;
        }
    }
    if (!closed)
        m_polylines.append(line);
}

void CVerticalProfile::ShowAll()
{
    const int w = Width();
    if (!m_series || m_series->GetCount() < 2 || w < 1)
        return;
    const float lastX = m_series->LastX();
    if (lastX == 0.0f)
        return;
    const int breaks = m_series->CountSegmentBreaks(-1, -1);
    int width = w - breaks * m_gapWidth;
    int gap = m_gapWidth;
    if (width < 1) {
        width = w;
        gap = 0;
    }
    CProfileSampler sampler;
    sampler.Init(m_series.get(), gap);
    if (!sampler.Configure(0.0, lastX, w))
        return;
    m_xPerPixel = lastX / static_cast<float>(width);
    m_viewStartX = 0.0f;
    m_markStart = -1;
    m_markEnd = -1;
    // Fillers go on only once the ends are pinned to the first and last source samples.
    const bool fill = m_fillOutside;
    m_fillOutside = false;
    BuildColumns(sampler);
    m_fillOutside = fill;
    if (!HasSamplesInUse())
        return;
    m_visibleStart = 0;
    m_visibleEnd = std::max(0, SamplesInUse() - 1);
    PinColumnToSample(m_firstSample, 0);
    PinColumnToSample(m_lastSample, m_series->GetCount() - 1);
    if (m_fillOutside && m_samples.size() > SamplesInUse())
        FillOutside();
    BuildPolylines();
    OnViewRebuilt(kRebuildShow);
}

void CVerticalProfile::ShowFrom(double startX, double xPerPixel)
{
    const int w = Width();
    if (!m_series || m_series->GetCount() < 1 || w < 1 || !(xPerPixel > 0.0))
        return;
    m_xPerPixel = static_cast<float>(xPerPixel);
    m_viewStartX = static_cast<float>(startX);
    CProfileSampler sampler;
    sampler.Init(m_series.get(), m_gapWidth);
    if (!sampler.Seek(startX, true))
        return;
    sampler.SetStep(m_xPerPixel);
    sampler.SetEndLimit(-1.0);
    sampler.SetMaximumCount(w);
    BuildColumns(sampler);
    BuildPolylines();
    OnViewRebuilt(kRebuildShow);
}

void CVerticalProfile::ZoomIn()
{
    const int w = Width();
    if (!m_series || !HasSamplesInUse() || w < 2)
        return;
    const int inUse = SamplesInUse();
    if (m_markStart < 0 || m_markEnd < 0 || m_markStart >= inUse || m_markEnd >= inUse)
        return;
    if (m_markStart == m_visibleStart && m_markEnd == m_visibleEnd + 1)
        return;
    const double a = GetSample(m_markStart).x;
    const double b = GetSample(m_markEnd).x;
    CProfileSampler sampler;
    sampler.Init(m_series.get(), m_gapWidth);
    if (!sampler.Configure(a, b, w - 1))
        return;
    m_viewStartX = static_cast<float>(a);
    m_xPerPixel = static_cast<float>(sampler.Step());
    BuildColumns(sampler);
    BuildPolylines();
    OnViewRebuilt(kRebuildZoomIn);
    emit ZoomedIn();
}

void CVerticalProfile::ZoomOut()
{
    const int w = Width();
    if (!m_series || !HasSamplesInUse() || w < 1)
        return;
    const double lastX = m_series->LastX();
    // The visible columns give the span that doubles; the neighbours either side are only
    // there for panning.
    const ProfileSample left = GetSample(m_visibleStart);
    const ProfileSample right = GetSample(m_visibleEnd);
    const double a = left.x;
    const double b = right.x;
    if (a == 0.0 && b == lastX)
        return;
    const double d = (b - a) * 0.5;
    const double start = std::max(0.0, a - d);
    const double end = std::min(lastX, b + d);
    CProfileSampler sampler;
    sampler.Init(m_series.get(), m_gapWidth);
    if (!sampler.Configure(start, end, w))
        return;
    m_viewStartX = static_cast<float>(start);
    m_xPerPixel = static_cast<float>(sampler.Step());
    const bool fill = m_fillOutside;
    m_fillOutside = false;
    BuildColumns(sampler);
    m_fillOutside = fill;
    if (start == 0.0 && HasSamplesInUse()) {
        // Nothing lies left of x 0: the view begins with the first column in use.
        m_visibleEnd -= m_visibleStart;
        m_visibleStart = 0;
        PinColumnToSample(m_firstSample, 0);
    }
    if (end == lastX && HasSamplesInUse()) {
        PinColumnToSample(m_lastSample, m_series->GetCount() - 1);
        m_visibleEnd = SamplesInUse() - 1;
    }
    if (m_fillOutside)
        FillOutside();
    BuildPolylines();
    OnViewRebuilt(kRebuildZoomOut);
    emit ZoomedOut();
}

void CVerticalProfile::PanTo(int column)
{
    const int w = Width();
    if (!m_series || m_series->GetCount() < 1 || w < 1)
        return;
    int k = 0;
    while (GetSample(column + k).kind == ProfileSample::kFillerBefore && column + k < SamplesInUse())
        ++k;
    const ProfileSample c = GetSample(column);
    const double startX = c.from == c.to ? static_cast<double>(m_series->GetX(c.from)) : c.x;
    if (m_fillOutside && column > m_visibleStart && c.kind == ProfileSample::kFillerAfter) {
        BuildEndColumns();
        m_viewStartX = static_cast<float>(GetSample(m_visibleStart).x);
        BuildPolylines();
        OnViewRebuilt(kRebuildPan);
        return;
    }
    if (!(m_xPerPixel > 0.0f))
        return;
    CProfileSampler sampler;
    sampler.Init(m_series.get(), m_gapWidth);
    if (!sampler.Seek(startX, true))
        return;
    m_viewStartX = static_cast<float>(c.x);
    sampler.SetStep(m_xPerPixel);
    sampler.SetEndLimit(-1.0);
    sampler.SetMaximumCount(w);
    BuildColumns(sampler);
    m_visibleStart -= k;
    m_visibleEnd -= k;
    BuildPolylines();
    OnViewRebuilt(kRebuildPan);
}

void CVerticalProfile::BuildEndColumns()
{
    const int w = Width();
    if (!m_series || w < 1 || m_series->LastX() == 0.0f || !(m_xPerPixel > 0.0f))
        return;
    m_polylines.clear();
    m_samples.fill(ProfileSample(), 2 * w);
    CProfileSampler sampler;
    sampler.Init(m_series.get(), m_gapWidth);
    if (!sampler.Seek(m_series->LastX(), false))
        return;
    sampler.SetStep(m_xPerPixel);
    sampler.SetEndLimit(-1.0);
    sampler.SetMaximumCount(w);
    int i = w;
    m_samples[i] = sampler.Current();
    while (i > 0 && sampler.AdvanceBack())
        m_samples[--i] = sampler.Current();
    ProfileSample filler = m_samples[w];
    filler.kind = ProfileSample::kFillerAfter;
    for (int j = w + 1; j < m_samples.size(); ++j)
        m_samples[j] = filler;
    m_firstSample = i;
    m_lastSample = static_cast<int32_t>(m_samples.size()) - 1;
    m_visibleStart = w - i;
    m_visibleEnd = SamplesInUse() - 1;
    m_markStart = -1;
    m_markEnd = -1;
    if (m_fillOutside && m_firstSample > 0)
        FillOutside();
}

void CVerticalProfile::OnCursorPosChanged(int column)
{
    SetCursorPos(column);
}

void CVerticalProfile::OnPanning(int column)
{
    PanTo(column);
    emit DoRebuildData(m_polylines);
    emit ChangeCurrentPanningPos(m_visibleStart);
    emit VisibleAreaChanged(m_visibleStart, m_visibleEnd);
}

void CVerticalProfile::OnZoomIn()
{
    ZoomIn();
    m_quietMarks = true;
    emit DoRebuildZoomInData(m_polylines, m_visibleStart);
    m_quietMarks = false;
    emit MarkRangeChanged(m_markStart, m_markEnd);
    emit VisibleAreaChanged(m_visibleStart, m_visibleEnd);
    emit ZoomedIn();
}

void CVerticalProfile::OnZoomOut()
{
    ZoomOut();
    m_quietMarks = true;
    emit DoRebuildZoomOutData(m_polylines, m_visibleStart);
    m_quietMarks = false;
    emit MarkRangeChanged(m_markStart, m_markEnd);
    emit VisibleAreaChanged(m_visibleStart, m_visibleEnd);
    emit ZoomedOut();
}

void CVerticalProfile::OnMarkStartChanged(int column)
{
    SetMarkStart(column);
}

void CVerticalProfile::OnMarkEndChanged(int column)
{
    SetMarkEnd(column);
}
