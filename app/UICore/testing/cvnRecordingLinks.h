// The shell manager and media flow links as recorders: one line per call, installed while the
// recorder lives.
#pragma once

#include "ApplicationLinks.h"

#include <string>
#include <vector>

namespace cvnUICoreTesting {

class RecordingLinks final : public IShellManagerLink, public IMediaPopupNotice {
public:
    RecordingLinks()
    {
        SetShellManagerLink(this);
        SetMediaPopupNotice(this);
    }
    ~RecordingLinks() override
    {
        SetShellManagerLink(nullptr);
        SetMediaPopupNotice(nullptr);
    }
    RecordingLinks(const RecordingLinks&) = delete;
    RecordingLinks& operator=(const RecordingLinks&) = delete;

    void OnPowerButton(bool longPress, bool fromKey) override
    {
        calls.push_back(std::string("power ") + (longPress ? "long" : "short") + (fromKey ? " key" : ""));
    }
    void SetBatteryDoorState(int state) override { calls.push_back("battery door " + std::to_string(state)); }
    void NotifyMediaFlowExternalPopup(bool shown, int value) override
    {
        calls.push_back(std::string("popup ") + (shown ? "shown " : "hidden ") + std::to_string(value));
    }

    std::vector<std::string> calls;
};

}  // namespace cvnUICoreTesting
