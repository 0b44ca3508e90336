// What the geocache flow tests share: the flow under test over its harness, the queued calls and
// deferred deletions run, and the screen the flow shows.
#pragma once

#include "GcFlowDoubles.h"
#include "GcFlowMngr.h"
#include "GeocacheScreenFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <memory>

namespace geocachescreentest {

class GcFlowFixture : public GeocacheScreenTest {
protected:
    void Deliver() const
    {
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Settle();
    }
    template <class Screen>
    Screen* Shown() const
    {
        return flow_ != nullptr ? qobject_cast<Screen*>(flow_->CurrentSubScreen()) : nullptr;
    }

    std::unique_ptr<GcFlowTesting::GcFlowHarness> h_;
    QPointer<GcFlowMngr> flow_;
};

}  // namespace geocachescreentest
