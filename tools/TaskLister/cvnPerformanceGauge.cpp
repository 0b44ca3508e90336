#include "cvnPerformanceGauge.h"

#include "cvnTaskSampler.h"

#include <QEvent>
#include <QPainter>

namespace {

const QColor kSilver(192, 192, 192);
// The gauges' widths in the full-width dialog: the places below are laid out for these.
constexpr int kFigureGaugeWidth = 97;
constexpr int kCpuGaugeWidth = 67;

QString Megabytes(uint64_t bytes, const char* unit)
{
    const float mb = static_cast<float>(static_cast<double>(static_cast<float>(bytes)) / (1024.0 * 1024.0));
    return QString::asprintf("%2.2f%s", static_cast<double>(mb), unit);
}

}  // namespace

cvnPerformanceGauge::cvnPerformanceGauge(Kind kind, cvnTaskSampler& sampler, std::function<bool()> pageShown,
                                         QWidget* parent)
    : QWidget(parent), m_kind(kind), m_sampler(sampler), m_pageShown(std::move(pageShown))
{
    m_timer.setInterval(kStartPeriodMs);
    connect(&m_timer, &QTimer::timeout, this, &cvnPerformanceGauge::Tick);
}

int cvnPerformanceGauge::LitSegments(int percent)
{
    return percent / 10 + (percent % 10 > 5 ? 1 : 0);
}

void cvnPerformanceGauge::SetPeriod(int ms)
{
    m_timer.start(ms);
}

bool cvnPerformanceGauge::event(QEvent* event)
{
    // A hidden gauge hears nothing else: its first showing prepares it, unless a tick came first.
    if (!m_prepared && event->type() == QEvent::Show)
        Prepare();
    return QWidget::event(event);
}

void cvnPerformanceGauge::Prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    m_picture = QPixmap(size());
    TakeFigures(true);
    Draw();
    m_timer.start(kStartPeriodMs);
}

void cvnPerformanceGauge::TakeFigures(bool first)
{
    switch (m_kind) {
    case Kind::Memory:
    case Kind::Storage: {
        if (m_kind == Kind::Memory)
            m_sampler.ReadMemoryFigures();
        else
            m_sampler.ReadStorageFigures();
        const cvnTaskSampler::Figures& f = m_sampler.SystemFigures();
        m_total = f.total;
        m_used = f.used;
        m_percent = m_total == 0 ? 0
                                 : static_cast<int>(static_cast<double>(static_cast<float>(m_used)) * 100.0 /
                                                    static_cast<double>(static_cast<float>(m_total)));
        break;
    }
    case Kind::Cpu:
        if (first)
            m_sampler.StartCpuLoad();
        else
            m_sampler.ReadCpuLoad();
        m_percent = m_sampler.SystemFigures().cpuLoad;
        break;
    }
}

void cvnPerformanceGauge::Tick()
{
    // A tick of a timer that a speed change started is the first thing the gauge hears.
    Prepare();
    if (!m_pageShown || !m_pageShown())
        return;
    TakeFigures(false);
    Draw();
    update();
}

void cvnPerformanceGauge::Draw()
{
    if (m_picture.size() != size())
        m_picture = QPixmap(size());
    const int right = width();
    const int bottom = height();
    // A gauge narrowed with its dialog narrows its bars and figures with it.
    const int full = m_kind == Kind::Cpu ? kCpuGaugeWidth : kFigureGaugeWidth;
    const auto x = [&](int at) { return right >= full ? at : at * right / full; };
    const int lit = std::clamp(LitSegments(m_percent), 0, 10);
    QPainter p(&m_picture);
    p.fillRect(m_picture.rect(), kSilver);
    for (int i = 0; i < 10; ++i) {
        // The lit ones from the bottom up to y 116 - 10 n, the unlit ones above them.
        const int y = i < lit ? 116 - 10 * lit + 10 * i : 106 - 10 * lit - 10 * (i - lit);
        p.fillRect(QRect(QPoint(x(5), y), QPoint(x(49), y + 8)), i < lit ? QColor(0, 0, 255) : QColor(Qt::white));
    }
    p.setPen(Qt::black);
    p.drawLine(0, 8, 0, bottom - 1);
    p.drawLine(0, 8, 20, 8);
    p.drawLine(right - 22, 8, right - 2, 8);
    p.drawLine(right - 2, 8, right - 2, bottom - 1);
    p.drawLine(right - 2, bottom - 1, 0, bottom - 1);
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    const QString label = m_kind == Kind::Memory ? QStringLiteral("Memory")
                          : m_kind == Kind::Storage ? QStringLiteral("Strage")
                                                    : QStringLiteral("CPU");
    p.drawText(QRect(QPoint(0, 0), QPoint(right - 1, 14)), Qt::AlignCenter, label);
    if (m_kind == Kind::Cpu) {
        p.drawText(QRect(QPoint(0, 115), QPoint(right - 1, 138)), Qt::AlignCenter, QString::asprintf("%d %%", m_percent));
        return;
    }
    const uint64_t free = m_total - m_used;
    p.drawText(QRect(QPoint(0, 115), QPoint(right - 1, 138)), Qt::AlignCenter, Megabytes(m_total, "MB"));
    p.drawText(QRect(QPoint(x(5), 25), QPoint(x(49), 44)), Qt::AlignCenter, QStringLiteral("Free"));
    p.drawText(QRect(QPoint(x(53), 25), QPoint(x(96), 44)), Qt::AlignLeft | Qt::AlignVCenter, Megabytes(free, "M"));
    p.drawText(QRect(QPoint(x(5), 95), QPoint(x(49), 114)), Qt::AlignCenter, QStringLiteral("Used"));
    p.drawText(QRect(QPoint(x(53), 95), QPoint(x(96), 114)), Qt::AlignLeft | Qt::AlignVCenter, Megabytes(m_used, "M"));
}

void cvnPerformanceGauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}
