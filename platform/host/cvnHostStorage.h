// The SD card as the device's storage manager sees it: a volume that can be dismounted,
// formatted and mounted again. On a desktop the card is the device folder configured for it
// (SdCardFolder, cvnHostDevice.h) inside the device root; formatting empties that folder.
// Every request is recorded in order, with its outcome, as the device requests are, so that a
// test can read what the program asked; a test can also make a step fail.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvnHost {

struct StorageRequest {
    enum class Kind { Dismount, Format, Mount } kind = Kind::Dismount;
    // The card's device folder when the request was made.
    std::u16string folder;
    bool succeeded = false;
};

// Each is false, with the last error set, when there is no card, the card's folder does not lie
// strictly inside the device root (links followed), or the step does not fit the card's state:
// a card is formatted only while dismounted, and dismounted only while mounted.
bool DismountSdCard();
// Removes every entry of the card's folder; a symbolic link is removed, never followed, so
// nothing outside the card is touched. False when an entry could not be removed.
bool FormatSdCard();
bool MountSdCard();
// Present (SdCardPresent) and not dismounted.
bool SdCardMounted();

std::vector<StorageRequest> StorageRequests();
// Also mounts the card again.
void ClearStorageRequests();
// Tests: asked before each step runs; true makes that step fail untouched. Null removes it.
void SetStorageFailureHook(std::function<bool(StorageRequest::Kind)> hook);

}  // namespace cvnHost
