// One application object per test, over a device root of its own (so that its window and the
// peers' windows are the test's alone), with a clock the test steps and the shell manager and
// media links recorded.
#pragma once

#include "ManualUiClock.h"
#include "TescaApplication.h"
#include "cvnRecordingLinks.h"
#include "cvnWatchDog.h"
#include "testing/cvnHostWindowTesting.h"

#include <memory>

namespace cvnUICoreTesting {

class ApplicationTest : public cvnHostTesting::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        cvnWatchDogResetForTest();
        // Without a health server the link would ask the kernel's watchdog: nothing to ask here.
        cvnSetWatchDogKernelCall([](uint32_t, uint32_t, const cvnWatchDogKernelArgs&) -> uintptr_t { return 0; });
    }
    void TearDown() override
    {
        window_.reset();
        app_.reset();
        cvnWatchDogResetForTest();
        WindowTest::TearDown();
    }

    // The application with a shown top-level widget as its window.
    void MakeApplication()
    {
        app_ = std::make_unique<TescaApplication>(argc_, argv_);
        window_ = std::make_unique<QWidget>();
        window_->setFocusPolicy(Qt::StrongFocus);
        app_->SetApplicationWindow(window_.get());
    }
    NativeMessage Message(uint32_t message, cvnHost::WParam wParam = 0, cvnHost::LParam lParam = 0) const
    {
        return NativeMessage {app_->NativeWindow(), message, wParam, lParam};
    }

    ManualUiClock clock_;
    RecordingLinks links_;
    std::unique_ptr<TescaApplication> app_;
    std::unique_ptr<QWidget> window_;

private:
    static inline char name_[] = "cvnUICoreApplicationTests";
    static inline char* argv_[] = {name_, nullptr};
    static inline int argc_ = 1;
};

}  // namespace cvnUICoreTesting
