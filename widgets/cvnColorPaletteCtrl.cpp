#include "cvnColorPaletteCtrl.h"

#include <QTimerEvent>
#include <algorithm>
#include <cstdlib>

#include "cvnColorIndicatorCtrl.h"

namespace {

// Gap between two cells, in pixels.
constexpr int kCellGap = 4;
// The frame reaches this far beyond the tile on all sides together.
constexpr int kSelectionGrowth = 20;
// Worst distance of two colours: 255 on each of three channels.
constexpr int kWorstDistance = 765;

}  // namespace

cvnColorPaletteCtrl::cvnColorPaletteCtrl(QWidget* parent, SPalleteInfo* info)
    : QWidget(parent), m_cache(new CPaletteCache)
{
    const SPalleteInfo record = info ? *info : GetDefaultPalleteInfo();
    m_rows = record.rows;
    m_cols = record.cols;
    m_leftMargin = record.leftMargin;
    m_topMargin = record.topMargin;
    m_indicatorSize = record.indicatorSize;
    m_colors = record.colors;
    m_selectionSize = m_indicatorSize + kSelectionGrowth;
}

cvnColorPaletteCtrl::~cvnColorPaletteCtrl()
{
    // The swatches hold the cache: they go first.
    DestroyControls();
    delete m_cache;
}

cvnColorPaletteCtrl::SPalleteInfo cvnColorPaletteCtrl::GetDefaultPalleteInfo()
{
    SPalleteInfo info;
    info.rows = 4;
    info.cols = 3;
    info.leftMargin = 0;
    info.topMargin = 0;
    info.indicatorSize = 41;
    info.colors = {0xFF0000FFu, 0xFF008200u, 0xFF00008Cu, 0xFFFF0000u, 0xFFFFFF00u, 0xFFFFA600u,
                   0xFF00FFFFu, 0xFFF7F3C6u, 0xFFC6E3C6u, 0xFF8C0000u, 0xFFFF00FFu, 0xFFA52021u};
    return info;
}

uint cvnColorPaletteCtrl::selectedColorIndex() const
{
    return m_current ? static_cast<uint>(m_current->userData()) : 0u;
}

uint cvnColorPaletteCtrl::selectedColorRGB() const
{
    return m_current ? m_current->color() : 0u;
}

void cvnColorPaletteCtrl::setSelectedColorIndex(uint index)
{
    if (m_swatches.isEmpty()) {
        m_pendingIndex = static_cast<int>(index);
        return;
    }
    if (index >= static_cast<uint>(m_swatches.size()))
        return;
    if (m_current)
        m_current->setSelected(false);
    m_current = m_swatches[static_cast<int>(index)];
    m_current->setSelected(true);
}

void cvnColorPaletteCtrl::selectNearestColor(uint rgb)
{
    setSelectedColorIndex(static_cast<uint>(GetNearestColorIndex(rgb)));
}

void cvnColorPaletteCtrl::setDimensions(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    const bool sameCount = size.width() * size.height() == m_cols * m_rows;
    m_cols = size.width();
    m_rows = size.height();
    if (sameCount)
        UpdateControlsPosition();
    else if (m_shown)
        ReCreateControls();
}

void cvnColorPaletteCtrl::setIndicatorSize(int size)
{
    if (size <= 0)
        return;
    m_indicatorSize = size;
    m_selectionSize = std::max(m_selectionSize, size);
    UpdateControlsPosition();
}

void cvnColorPaletteCtrl::setSelectionSize(int size)
{
    if (size < 0)
        return;
    m_selectionSize = size;
    m_indicatorSize = std::min(m_indicatorSize, size);
    UpdateControlsPosition();
}

void cvnColorPaletteCtrl::setLeftMargin(uint margin)
{
    m_leftMargin = margin;
    UpdateControlsPosition();
}

void cvnColorPaletteCtrl::setTopMargin(uint margin)
{
    m_topMargin = margin;
    UpdateControlsPosition();
}

QStringList cvnColorPaletteCtrl::paletteValues() const
{
    QStringList values;
    for (const uint colour : m_colors)
        values << QStringLiteral("%1").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
    return values;
}

void cvnColorPaletteCtrl::setPaletteValues(const QStringList& values)
{
    if (values.isEmpty())
        return;
    QVector<uint> colours;
    colours.reserve(values.size());
    for (const QString& text : values)
        colours << (text.toUInt(nullptr, 16) | 0xFF000000u);
    setColors(colours);
}

void cvnColorPaletteCtrl::setColors(const QVector<uint>& colors)
{
    m_colors = colors;
    if (m_shown)
        ReCreateControls();
}

void cvnColorPaletteCtrl::OnBeginSelection(cvnActiveColorIndicatorCtrl* indicator)
{
    if (m_current)
        m_current->setHilited(cvnActiveColorIndicatorCtrl::eHiliteOff);
    if (indicator)
        indicator->setHilited(cvnActiveColorIndicatorCtrl::eHiliteOn);
}

void cvnColorPaletteCtrl::OnFinishSelection(cvnActiveColorIndicatorCtrl* indicator, bool selected)
{
    if (!indicator)
        return;
    if (!selected) {
        if (m_current)
            m_current->setHilited(cvnActiveColorIndicatorCtrl::eHiliteNone);
        indicator->setHilited(cvnActiveColorIndicatorCtrl::eHiliteNone);
        return;
    }
    if (m_current && m_current != indicator)
        m_current->setSelected(false);
    m_current = indicator;
    m_current->setHilited(cvnActiveColorIndicatorCtrl::eHiliteNone);
    emit sigSelected(m_current->userData());
}

void cvnColorPaletteCtrl::showEvent(QShowEvent* event)
{
    if (!m_shown) {
        // The swatches are made from the event loop, once the palette has its place.
        startTimer(0);
        m_shown = true;
    }
    QWidget::showEvent(event);
}

void cvnColorPaletteCtrl::timerEvent(QTimerEvent* event)
{
    killTimer(event->timerId());
    ReCreateControls();
    if (m_pendingIndex != -1 && m_pendingIndex < m_colors.size())
        setSelectedColorIndex(static_cast<uint>(m_pendingIndex));
    update();
}

QRect cvnColorPaletteCtrl::GetControlGeometry(int row, int col, int size) const
{
    return QRect(static_cast<int>(m_leftMargin) + col * (size + kCellGap),
                 static_cast<int>(m_topMargin) + row * (size + kCellGap), size, size);
}

int cvnColorPaletteCtrl::GetNearestColorIndex(uint rgb) const
{
    int best = kWorstDistance;
    int bestIndex = 0;
    for (int i = 0; i < m_colors.size(); ++i) {
        const uint c = m_colors[i];
        const int distance = std::abs(qBlue(c) - qBlue(rgb)) + std::abs(qGreen(c) - qGreen(rgb)) +
                             std::abs(qRed(c) - qRed(rgb));
        if (distance < best) {
            best = distance;
            bestIndex = i;
        }
    }
    return bestIndex;
}

void cvnColorPaletteCtrl::SetupControlSizes(cvnActiveColorIndicatorCtrl* indicator, int row, int col)
{
    const int cell = std::max(m_indicatorSize, m_selectionSize);
    const int margin = (cell - std::min(m_indicatorSize, m_selectionSize)) / 2;
    indicator->setGeometryAndMargin(GetControlGeometry(row, col, cell), margin);
}

void cvnColorPaletteCtrl::UpdateControlsPosition()
{
    if (!m_shown || m_swatches.isEmpty())
        return;
    int b = 0;
    for (int row = 0; row < m_rows; ++row)
        for (int col = 0; col < m_cols; ++col, ++b) {
            if (b >= m_swatches.size())
                return;
            SetupControlSizes(m_swatches[b], row, col);
        }
}

void cvnColorPaletteCtrl::ReCreateControls()
{
    if (m_colors.isEmpty())
        return;
    DestroyControls();
    int b = 0;
    for (int row = 0; row < m_rows && b < m_colors.size(); ++row)
        for (int col = 0; col < m_cols && b < m_colors.size(); ++col, ++b) {
            auto* swatch = new cvnActiveColorIndicatorCtrl(m_colors[b], this, m_cache);
            swatch->setUserData(b);
            SetupControlSizes(swatch, row, col);
            connect(swatch, &cvnActiveColorIndicatorCtrl::sigBeginSelect, this,
                    &cvnColorPaletteCtrl::OnBeginSelection);
            connect(swatch, &cvnActiveColorIndicatorCtrl::sigEndSelect, this,
                    &cvnColorPaletteCtrl::OnFinishSelection);
            swatch->show();
            m_swatches << swatch;
        }
    if (!m_swatches.isEmpty()) {
        m_current = m_swatches.first();
        m_current->setSelected(true);
    }
}

void cvnColorPaletteCtrl::DestroyControls()
{
    qDeleteAll(m_swatches);
    m_swatches.clear();
    m_current = nullptr;
}
