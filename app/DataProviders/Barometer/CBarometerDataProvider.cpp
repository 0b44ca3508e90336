#include "CBarometerDataProvider.h"

#include "IUnitFormatter.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnAltimeterData.h"
#include "cvnCDataItem.h"

#include <QObject>

#include <algorithm>
#include <cmath>

namespace {

using HistoryItem = cvnCDataItem<BarometerHistoryRecord>;
using CurrentItem = cvnCDataItem<cvnAltimeterData_t>;

const uint32_t kBarometerUnitsId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::BAROMETER_UNITS);

constexpr int kSlots = BarometerHistoryRecord::kSlots;
// The day's highest value reaches this share of the graph's height.
constexpr double kPeakShare = 0.8;
// Minutes handed to the time arithmetic stay within a few years either way, whatever the
// caller's pixel.
constexpr double kMinuteLimit = 4.0 * 366 * CBarometerDataProvider::kMinutesPerDay;
// The highest cursor value that still differs from "no value".
constexpr double kHighestCursorValue =
    static_cast<double>(CBarometerDataProvider::kNoCursorValue) - 1.0 - CBarometerDataProvider::kPressureOffset;

QList<cvnData*> ProviderItems()
{
    QList<cvnData*> items;
    items << new HistoryItem(CBarometerDataProvider::kHistoryId, true);
    items << MakeSettingItems({kBarometerUnitsId});
    items << new CurrentItem(CBarometerDataProvider::kCurrentId, true);
    return items;
}

// The integer part of pixels / divisor of a day, plus a half minute; 0 for a divisor that
// measures nothing.
int MinutesAt(double pixels, double divisor)
{
    if (!(divisor > 0.0))
        return 0;
    const double minutes = std::trunc(pixels / divisor * CBarometerDataProvider::kMinutesPerDay + 0.5);
    return static_cast<int>(std::clamp(minutes, -kMinuteLimit, kMinuteLimit));
}

bool IsPressure(double value) { return std::isfinite(value) && value != CBarometerDataProvider::kNoPressure; }

QString PressureText(double value)
{
    IUnitFormatter* formatter = GetUnitFormatter();
    return formatter != nullptr ? formatter->FormatPressure(value) : QString();
}

QString NoPressureText() { return PressureText(-CBarometerDataProvider::kNoPressure); }

}  // namespace

CBarometerDataProvider::CBarometerDataProvider(int width, int height)
    : CvnDataConsumer(ProviderItems()),
      m_height(std::max(1, height)),
      m_width(std::max(1, width)),
      m_cursorPosition(m_width / 2),
      m_span(m_width)  // at 1x
{
}

CBarometerDataProvider::~CBarometerDataProvider() { UnsubscribeAll(); }

int CBarometerDataProvider::SlotValue(int k) const
{
    // A slot index from outside the ring would read past it: such a history is drawn empty.
    if (!m_history.HasCurrentSlot())
        return 0;
    const int32_t sample = m_history.samples[(k + m_history.currentSlot + 1) % kSlots];
    return sample <= 0 ? 0 : sample - kPressureOffset;
}

QString CBarometerDataProvider::TimeText(int minutes)
{
    IUnitFormatter* formatter = GetUnitFormatter();
    if (formatter == nullptr)
        return QString();
    cvnHost::SystemTime time = m_historyTime;
    formatter->AddToTime(time, -1, 0, minutes);
    QString date;
    QString clock;
    formatter->FormatDateTime(date, clock, time);
    return clock + QLatin1Char(' ') + date;
}

QString CBarometerDataProvider::GetStartText(int)
{
    return TimeText(MinutesAt(m_panStart, m_span));
}

QString CBarometerDataProvider::GetEndText(int)
{
    return TimeText(MinutesAt(static_cast<double>(m_panStart) + m_width, m_span));
}

QString CBarometerDataProvider::GetRangeText(int, int)
{
    const int minutes = MinutesAt(m_width, m_span);
    const int rest = minutes % 60;
    return QStringLiteral("%1:%2%3").arg(minutes / 60).arg(rest <= 9 ? QStringLiteral("0") : QString()).arg(rest);
}

void CBarometerDataProvider::GetCursorTexts(int index, int y, QString& first, QString& second)
{
    // At 1x the day's last minute sits two pixels in from the right end.
    const int divisor = m_zoom == 1 ? m_span - 2 : m_span + 1;
    first = TimeText(MinutesAt(index, divisor));

    const double above = std::trunc((static_cast<double>(m_height) - y) / m_yScale);
    if (above > 0.0) {
        m_cursorValue = static_cast<int>(std::min(above, kHighestCursorValue)) + kPressureOffset;
        second = PressureText(m_cursorValue);
    } else {
        m_cursorValue = kNoCursorValue;
        second = NoPressureText();
    }
}

bool CBarometerDataProvider::ConnectDataUpdated(const QObject* receiver, const char* member)
{
    return ConnectOnce(this, SIGNAL(DataUpdated(int)), receiver, member);
}

bool CBarometerDataProvider::DisconnectDataUpdated(const QObject* receiver, const char* member)
{
    return QObject::disconnect(this, SIGNAL(DataUpdated(int)), receiver, member);
}

void CBarometerDataProvider::SetPanning(int panStart, int cursorPosition)
{
    m_panStart = panStart;
    m_cursorPosition = cursorPosition;
    emit DataUpdated(cursorPosition);
}

QString CBarometerDataProvider::GetCurrentPressureText()
{
    return IsPressure(m_current[1]) ? PressureText(m_current[1]) : NoPressureText();
}

QString CBarometerDataProvider::GetPressureChangeText()
{
    if (!IsPressure(m_current[1]) || m_cursorValue == kNoCursorValue)
        return NoPressureText();
    // In doubles: a reading far outside any pressure must not overflow the difference.
    return PressureText(std::trunc(m_current[1]) - m_cursorValue);
}

int CBarometerDataProvider::ZoomIn(int cursorPosition)
{
    if (m_zoom >= kMaxZoom)
        return -1;
    m_zoom *= 2;
    m_span = m_width * m_zoom;
    m_cursorPosition = 2 * cursorPosition;
    m_panStart = std::max(0, m_cursorPosition - m_width / 2);
    return m_cursorPosition;
}

int CBarometerDataProvider::ZoomOut(int cursorPosition)
{
    if (m_zoom < 2)
        return -1;
    m_zoom /= 2;
    m_span = m_width * m_zoom;
    m_cursorPosition = cursorPosition / 2;
    m_panStart = m_cursorPosition < m_width / 2 ? 0 : m_cursorPosition - m_width / 2;
    if (m_width + m_panStart >= m_span)
        m_panStart = 0;
    return m_cursorPosition;
}

void CBarometerDataProvider::BuildGraph(QVector<QPoint>& points)
{
    int highest = 0;
    for (int k = 0; k < kSlots; ++k)
        highest = std::max(highest, SlotValue(k));
    m_yScale = highest >= 1 ? m_height * kPeakShare / highest : 1.0;

    // Each slot's value is held and then sloped towards the next one over its 15 minutes.
    const double minutesPerPixel = static_cast<double>(kMinutesPerDay) / m_span;
    double elapsed = 2.0 * kMinutesPerSlot;  // loads a slot at the first column
    double start = 0.0;
    double slope = 0.0;
    points.clear();
    points.reserve(m_span);
    for (int j = 0; j < m_span; ++j) {
        if (elapsed > kMinutesPerSlot) {
            const int v = static_cast<int>(j * minutesPerPixel / kMinutesPerSlot + 0.5);
            const int from = v >= kSlots - 1 ? kSlots - 2 : v;
            start = SlotValue(from);
            slope = (SlotValue(from + 1) - start) / kMinutesPerSlot;
            elapsed = 0.0;
        }
        const double y = std::max(0.0, (elapsed * slope + start) * m_yScale + 0.5);
        points.append(QPoint(j, m_height - static_cast<int>(y)));
        elapsed += minutesPerPixel;
    }
}

void CBarometerDataProvider::OnDataArrived(int dataId, int index)
{
    const auto id = static_cast<uint32_t>(dataId);
    if (id == kCurrentId) {
        auto* item = dynamic_cast<CurrentItem*>(FindData(id, index));
        if (item == nullptr || item->Lock() != 0)
            return;
        m_current[0] = item->Record().altitude;
        m_current[1] = item->Record().reading;
        item->Unlock();
        emit DataUpdated(0);
    } else if (id == kHistoryId) {
        auto* item = dynamic_cast<HistoryItem*>(FindData(id, index));
        if (item == nullptr || item->Lock() != 0)
            return;
        const BarometerHistoryRecord& record = item->Record();
        m_history.lastUpdate = record.lastUpdate;
        m_history.currentSlot = record.currentSlot;
        std::copy(std::begin(record.samples), std::end(record.samples), std::begin(m_history.samples));
        item->Unlock();
        const cvnHost::SystemTime now = cvnHost::GetSystemTime();
        IUnitFormatter* formatter = GetUnitFormatter();
        if (formatter != nullptr)
            formatter->UtcToLocal(m_historyTime, now);
        else
            m_historyTime = now;
        emit DataUpdated(-1);
    }
    // The barometer unit needs nothing here: the formatter applies it.
}
