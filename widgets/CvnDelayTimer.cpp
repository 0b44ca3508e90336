#include "CvnDelayTimer.h"

#include <QTimer>

namespace CorvanaControls {
namespace {

class SingleShotTimer final : public IDelayTimer {
public:
    void Start(int milliseconds, QObject* receiver, const char* slot) override
    {
        QTimer::singleShot(milliseconds, receiver, slot);
    }
};

SingleShotTimer g_singleShot;
IDelayTimer* g_timer = &g_singleShot;

}  // namespace

void SetDelayTimer(IDelayTimer* timer)
{
    g_timer = timer ? timer : &g_singleShot;
}

IDelayTimer& GetDelayTimer()
{
    return *g_timer;
}

}  // namespace CorvanaControls
