// The program's main frame as the root the flows are made under, as the flow tests stand on it.
#pragma once

#include "TescaMainFrame.h"
#include "UIFlowMngr.h"

#include <QList>
#include <QPointer>

#include <initializer_list>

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

// Deletes every flow under the frame and the others named, each once: a flow deleted may take
// others with it.
inline void DeleteFlows(QWidget* frame, std::initializer_list<UIFlowMngr*> others = {})
{
    QList<QPointer<UIFlowMngr>> flows;
    if (frame != nullptr) {
        for (UIFlowMngr* flow : frame->findChildren<UIFlowMngr*>())
            flows.append(flow);
    }
    for (UIFlowMngr* flow : others)
        flows.append(flow);
    for (const QPointer<UIFlowMngr>& flow : flows)
        delete flow.data();
}

}  // namespace cvnUICoreTesting
