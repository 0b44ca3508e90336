#include "EngFileCallbacks.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// Every distinct record installed, kept for the process: a reader may still hold an older one.
struct PortRecordNode {
    EngDbPortRecord record;
    PortRecordNode* next;
};

std::mutex g_installMutex;
PortRecordNode* g_installed = nullptr;
std::atomic<const EngDbPortRecord*> g_current{nullptr};

bool Complete(const EngDbPortRecord& r)
{
    return r.Open && r.Close && r.Seek && r.Read && r.Exists && r.IsValidPath && r.GetDirectory && r.GetFileName &&
           r.JoinPath;
}

}  // namespace

void EngSetDbPortState(const EngDbPortRecord* record)
{
    if (record == nullptr || !Complete(*record)) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_installMutex);
    for (PortRecordNode* node = g_installed; node != nullptr; node = node->next) {
        if (std::memcmp(&node->record, record, sizeof *record) == 0) {
            g_current.store(&node->record, std::memory_order_release);
            return;
        }
    }
    auto* node = new (std::nothrow) PortRecordNode{*record, g_installed};
    if (node == nullptr) {
        return;
    }
    g_installed = node;
    g_current.store(&node->record, std::memory_order_release);
}

const EngDbPortRecord* EngGetDbPortState()
{
    return g_current.load(std::memory_order_acquire);
}
