#include "UgdsProgress.h"

#include "cvnHost.h"

#include <algorithm>
#include <atomic>

namespace {

uint32_t HostTicks() { return cvnHost::TickCount(); }

std::atomic<uint32_t (*)()> tickSource{&HostTicks};

uint32_t Now() { return tickSource.load()(); }

}  // namespace

void UgdsProgress::SetTickSource(uint32_t (*ticks)())
{
    tickSource.store(ticks ? ticks : &HostTicks);
}

void UgdsProgress::Begin(uint32_t value, double total)
{
    if (depth_ < kLevels)
        ++depth_;
    Level& level = levels_[depth_];
    if (depth_ == 1) {
        level.start = 0;
        level.end = 100;
    } else {
        const Level& parent = levels_[depth_ - 1];
        level.start = parent.start + parent.current * parent.perStep;
        level.end = level.start + parent.perStep;
    }
    level.total = total < 1 ? 10 : total;
    level.perStep = (level.end - level.start) / level.total;
    level.current = 0;
    level.value = value;
    lastReport_ = Now();
}

void UgdsProgress::Step(double step)
{
    if (depth_ == 0)
        return;
    Level& level = levels_[depth_];
    level.current = step > level.total ? 1 : step;
    if (Now() - lastReport_ >= kReportMs)
        Report(level.current);
}

void UgdsProgress::Report(double step)
{
    if (depth_ == 0)
        return;
    Level& level = levels_[depth_];
    level.current = step;
    const double percent = std::min(level.start + level.current * level.perStep, level.end);
    if (callback_)
        callback_(user_, static_cast<int>(percent));
    lastReport_ = Now();
}

void UgdsProgress::End()
{
    if (depth_ > 0)
        --depth_;
}
