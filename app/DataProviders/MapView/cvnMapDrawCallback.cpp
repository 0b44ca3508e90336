#include "cvnMapDrawCallback.h"

#include "AppEnvironment.h"
#include "MapUserLayerItems.h"
#include "cvnHost.h"
#include "cvnHostFile.h"

#include <QEvent>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File OpenAppFile(const std::u16string& path, std::u16string_view mode)
{
    return File(cvnHost::OpenStream(path, mode));
}

std::u16string AppPath(const char16_t* name) { return (AppDirectory() + QString::fromUtf16(name)).toStdU16String(); }

// Five decimals with a point, whatever the process's locale.
std::string Fixed5(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 5);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0.00000");
}

bool IsFinalStep(int32_t step) { return step == 4 || step == 18 || step == 19; }
bool IsLayerStep(int32_t step) { return step >= 12 && step <= 16; }

}  // namespace

bool cvnMapDrawCallback::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != nullptr && watched->inherits("CvnPopup")) {
        if (type != QEvent::Paint && type != QEvent::WindowActivate && type != QEvent::WindowDeactivate)
            m_inputPending = true;
    } else if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Close ||
               type == QEvent::ShowWindowRequest) {
        m_inputPending = true;
    }
    // What the thread's queue of mouse-button messages told the device.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseButtonDblClick)
        m_buttonWaiting.store(true, std::memory_order_relaxed);
    return QObject::eventFilter(watched, event);
}

int32_t cvnMapDrawCallback::AcceptStep(int32_t step, int32_t)
{
    const uint32_t now = cvnHost::TickCount();
    const bool timeLeft = now - m_drawStart <= Limit();
    if (m_inputPending || ForcedLimit()) {
        const bool limited = IsFinalStep(step) || (IsLayerStep(step) && m_inputPending);
        if (!limited || timeLeft)
            return 1;
        m_stopped = true;
        return 0;
    }
    if (now - m_lastCheck <= Limit())
        return 1;
    if (ButtonWaiting()) {
        if (!IsFinalStep(step))
            return 1;
        m_stopped = true;
        return 0;
    }
    m_lastCheck = now;
    return 1;
}

int32_t cvnMapDrawCallback::OnFrame(int32_t, int32_t, const uint8_t status[4], const int32_t[2])
{
    for (size_t i = 0; i < m_flags.size(); ++i)
        m_flags[i] = status[i];
    m_skipRequested = false;
    if (ForcedLimit()) {
        m_stopped = true;
        m_stoppedByRequest = true;
        m_skipRequested = true;
    }
    return m_skipRequested ? 1 : 0;
}

int32_t cvnMapDrawCallback::CheckFrame(const FrameRect&) { return 0; }

int32_t cvnMapDrawCallback::GroupRoadLayers()
{
    if (!ForcedLimit())
        return 0;
    m_stopped = true;
    return 1;
}

void cvnMapDrawCallback::ClearInput()
{
    m_inputPending = false;
    m_stopped = false;
    m_stoppedByRequest = false;
    m_buttonWaiting.store(false, std::memory_order_relaxed);
}

int cvnMapDrawCallback::LoadTestTour()
{
    EndTestTour();
    File file = OpenAppFile(AppPath(u"\\to_test.pos"), u"r");
    if (!file)
        return 0;
    char line[512];
    int count = 0;
    if (std::fgets(line, sizeof line, file.get()) == nullptr || std::sscanf(line, "%d", &count) != 1 || count < 1 ||
        count > kMaxTourPositions)
        return 0;
    // The count announces the entries; only those the file holds are kept.
    while (static_cast<int>(m_tour.size()) < count && std::fgets(line, sizeof line, file.get()) != nullptr) {
        int longitude = 0, latitude = 0, third = 0;
        if (std::sscanf(line, "%d,%d,%d", &longitude, &latitude, &third) != 3)
            continue;
        m_tour.push_back({longitude * 0.00001, latitude * 0.00001, static_cast<double>(third)});
    }
    if (m_tour.empty())
        return 0;
    m_logPath = AppPath(u"\\to_test_pos.log");
    return 1;
}

void cvnMapDrawCallback::EndTestTour()
{
    m_logPath.clear();
    m_tour.clear();
}

void cvnMapDrawCallback::WriteTourHeader(int32_t lowestLevel)
{
    if (m_logPath.empty())
        return;
    File file = OpenAppFile(m_logPath, u"w");
    if (!file || lowestLevel > 26)
        return;
    const auto& scales = ZoomLevelScaleTable();
    for (int32_t z = 26; z >= std::max(lowestLevel, 0); --z) {
        const double low = scales[static_cast<size_t>(z)];
        const double high = scales[static_cast<size_t>(z + 1)];
        for (int f = 10; f >= 1; --f) {
            const auto scale = static_cast<int32_t>(low + (high - low) * f * 0.1);
            if (scale == m_lastHeaderScale)
                continue;
            std::fprintf(file.get(), "\t%d", scale);
            m_lastHeaderScale = scale;
        }
    }
}

void cvnMapDrawCallback::WriteTourPosition(int32_t index, bool threeDimensional)
{
    if (m_logPath.empty() || index < 0 || index >= static_cast<int32_t>(m_tour.size()))
        return;
    File file = OpenAppFile(m_logPath, u"a+");
    if (!file)
        return;
    const TourPosition& p = m_tour[static_cast<size_t>(index)];
    std::fprintf(file.get(), "\n%s:%s,%d,%s", Fixed5(p.longitude).c_str(), Fixed5(p.latitude).c_str(),
                 static_cast<int>(p.third), threeDimensional ? "3D" : "2D");
}

void cvnMapDrawCallback::AppendDrawTime()
{
    if (m_logPath.empty())
        return;
    File file = OpenAppFile(m_logPath, u"a+");
    if (file)
        std::fprintf(file.get(), "\t%d", static_cast<int>(cvnHost::TickCount() - m_drawStart));
}
