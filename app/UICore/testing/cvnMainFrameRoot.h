// The program's main frame as the root the flows are made under, as the flow tests stand on it.
#pragma once

#include "TescaMainFrame.h"
#include "UIFlowMngr.h"

namespace cvnUICoreTesting {

// The main frame made the root, at the screen's size and shown; the test puts
// SetRootFrame(nullptr) back when it ends.
inline TescaMainFrame* ShowMainFrameAsRoot()
{
    TescaMainFrame* frame = TescaMainFrame::Instance();
    SetRootFrame(frame);
    frame->setGeometry(0, 0, 240, 320);
    frame->show();
    return frame;
}

}  // namespace cvnUICoreTesting
