// The firmware updater's one screen and its worker: white "Updating please wait ...." on
// black over the whole screen while the worker checks, flashes and deletes the image files in
// the root of the internal storage; "Update Fail..." for a while when the update failed; then
// the program ends. The dialog never closes by itself.
#pragma once

#include <QDialog>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class QLabel;
class cvnIFlashLibraries;

// The worker's run, on its own: true when nothing failed (also when no file was present).
bool cvnRunFlashUpdate(cvnIFlashLibraries& libraries);

class FlashUpdaterDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr uint32_t kFailureShowMs = 5000;

    // end: called on the worker's thread once it is done (the program ends the process there).
    FlashUpdaterDialog(cvnIFlashLibraries& libraries, std::function<void()> end, uint32_t failureShowMs = kFailureShowMs);
    ~FlashUpdaterDialog() override;

    QLabel* Message() const { return m_message; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Work();

    cvnIFlashLibraries& m_libraries;
    std::function<void()> m_end;
    const uint32_t m_failureShowMs;
    QLabel* m_message = nullptr;
    std::thread m_worker;
    std::atomic<bool> m_started{false};
};
