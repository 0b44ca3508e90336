// The model behind every profile graph: a source series resampled to one column a pixel (the
// largest value in the column), the polylines the graph view draws, and the view state (zoom,
// pan, cursor, marks, mode). Abstract: a derived class gives the series and the texts provider.
// The sample array holds up to three graph widths: left neighbours, the visible columns and
// right neighbours, so that the graph pans without a rebuild for every pixel. UI thread only.
#pragma once

#include "CProfileSeries.h"
#include "IVerticalProfile.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QVector>

#include <memory>

class CProfileSampler;

class CVerticalProfile : public QObject, public virtual IVerticalProfile {
    Q_OBJECT
    Q_INTERFACES(IVerticalProfile)

public:
    // Pixels left empty between two segments.
    static constexpr int32_t kGapWidth = 5;
    // Pixels kept free above the curve.
    static constexpr int kTopMargin = 5;

    enum RebuildReason { kRebuildShow = 0, kRebuildPan = 1, kRebuildZoomIn = 2, kRebuildZoomOut = 3 };

    explicit CVerticalProfile(QObject* parent = nullptr);
    ~CVerticalProfile() override;

    void ConnectCursorPosChanged(QObject* receiver, const char* slot) override;
    void DisconnectCursorPosChanged(QObject* receiver, const char* slot) override;
    void ConnectMarkRangeChanged(QObject* receiver, const char* slot) override;
    void DisconnectMarkRangeChanged(QObject* receiver, const char* slot) override;
    void ConnectVisibleAreaChanged(QObject* receiver, const char* slot) override;
    void DisconnectVisibleAreaChanged(QObject* receiver, const char* slot) override;
    void ConnectViewModeChanged(QObject* receiver, const char* slot) override;
    void DisconnectViewModeChanged(QObject* receiver, const char* slot) override;
    void ConnectZoomedIn(QObject* receiver, const char* slot) override;
    void DisconnectZoomedIn(QObject* receiver, const char* slot) override;
    void ConnectZoomedOut(QObject* receiver, const char* slot) override;
    void DisconnectZoomedOut(QObject* receiver, const char* slot) override;
    void ConnectZoomIn(QObject* sender, const char* signal) override;
    void DisconnectZoomIn(QObject* sender, const char* signal) override;
    void ConnectZoomOut(QObject* sender, const char* signal) override;
    void DisconnectZoomOut(QObject* sender, const char* signal) override;

    IGraphViewData* GetGraphTexts() override;
    void AttachGraph(cvnSimpleGraphView* view) override;
    void ShowFrom(double startX, double xPerPixel) override;
    void ShowAll() override;
    void PanTo(int column) override;
    void SetGraphSize(QSize size) override { m_graphSize = size; }
    QVector<cvnPointData> GetPolylines() override { return m_polylines; }
    int GetVisibleStart() override { return m_visibleStart; }
    void SetMarkStart(int column) override;
    void SetMarkEnd(int column) override;
    int GetMarkStart() override { return m_markStart; }
    int GetMarkEnd() override { return m_markEnd; }
    void ZoomIn() override;
    void ZoomOut() override;
    void SetCursorPos(int column) override;
    int GetCursorPos() override { return m_cursorPos; }
    bool IsEmpty() override { return m_samples.isEmpty(); }
    void SetViewMode(VerticalProfiles::EViewMode mode) override;
    VerticalProfiles::EViewMode GetViewMode() override { return m_viewMode; }
    void SetFillOutside(bool fill) override { m_fillOutside = fill; }
    bool GetPoint(int column, QPointF* out) override;
    int GetPointCount() override { return static_cast<int>(m_samples.size()); }
    bool IsOutsidePoint(int column) override;

    virtual void GetChangeText(QString* out, int a, int b);
    virtual void GetNetChangeText(QString* out);
    virtual void GetDistanceText(QString* out);
    virtual void GetMarkRange(int* start, int* end);
    virtual void ClearMarkRange();
    virtual int GetVisibleEnd() { return m_visibleEnd; }
    virtual void BuildColumns(CProfileSampler& sampler);
    virtual void BuildEndColumns();
    virtual IGraphViewData* CreateGraphTexts() = 0;
    virtual bool IsFullyZoomedOut();
    virtual void FillOutside();
    virtual void GetEdgeSample(ProfileSample* out, bool last);
    virtual void OnViewRebuilt(int reason);

    // The column's sample; the empty sample outside the columns in use.
    ProfileSample GetSample(int column) const;
    int SamplesInUse() const { return m_lastSample - m_firstSample + 1; }
    const CProfileSeries* Series() const { return m_series.get(); }
    QSize GraphSize() const { return m_graphSize; }
    float XPerPixel() const { return m_xPerPixel; }
    float ViewStartX() const { return m_viewStartX; }

signals:
    void DoRebuildData(const QVector<cvnPointData>& data);
    void DoRebuildZoomInData(const QVector<cvnPointData>& data, int start);
    void DoRebuildZoomOutData(const QVector<cvnPointData>& data, int start);
    void ChangeCurrentPanningPos(int start);
    void CursorPosChanged(int column);
    void MarkRangeChanged(int start, int end);
    void VisibleAreaChanged(int start, int end);
    void ViewModeChanged(VerticalProfiles::EViewMode mode);
    void ZoomedIn();
    void ZoomedOut();
    // Declared for the graph's wiring; the model does not emit it.
    void Panning(int column);

public slots:
    void OnCursorPosChanged(int column);
    void OnPanning(int column);
    void OnZoomIn() override;
    void OnZoomOut() override;
    void OnMarkStartChanged(int column);
    void OnMarkEndChanged(int column);

protected:
    // Replaces (and deletes) the series; both marks are cleared.
    void SetSeries(std::unique_ptr<CProfileSeries> series);
    CProfileSeries* MutableSeries() { return m_series.get(); }
    void BuildPolylines();
    // Column in use as source sample index exactly.
    void PinColumnToSample(int arrayIndex, int sampleIndex);
    int Width() const { return m_graphSize.isValid() ? m_graphSize.width() : 0; }
    bool HasSamplesInUse() const { return m_lastSample >= m_firstSample && m_firstSample >= 0; }

    QString m_netChangeText;
    QString m_totalDistanceText;

private:
    void ConnectTo(const char* signal, QObject* receiver, const char* slot);
    void DisconnectFrom(const char* signal, QObject* receiver, const char* slot);
    void EmitMarks();

    int32_t m_gapWidth = kGapWidth;
    int32_t m_cursorPos = 0;
    std::unique_ptr<IGraphViewData> m_graphTexts;
    bool m_graphTextsAsked = false;
    QVector<cvnPointData> m_polylines;
    int32_t m_markStart = -1;
    int32_t m_markEnd = -1;
    int32_t m_visibleStart = 0;
    int32_t m_visibleEnd = 0;
    QSize m_graphSize;
    VerticalProfiles::EViewMode m_viewMode = VerticalProfiles::evmNormal;
    std::unique_ptr<CProfileSeries> m_series;
    float m_xPerPixel = 0.0f;
    float m_viewStartX = 0.0f;
    int32_t m_firstSample = 0;
    int32_t m_lastSample = -1;
    bool m_quietMarks = false;
    bool m_fillOutside = false;
    QVector<ProfileSample> m_samples;
};
