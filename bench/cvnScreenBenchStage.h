// The stage of a screen benchmark over the layouts library: a device root of its own, the
// stand-in pictures and the host, made in main after the application and gone before it. The
// including target defines LAYOUT_KESTRA, STANDIN_PICTURES and CVN_PLUGIN_DIR.
#pragma once

#include "cvnBenchRatios.h"

#include "AppScreen.h"
#include "CorvanaControls.h"
#include "IUnitFormatter.h"
#include "ProductConfig.h"
#include "UiHelpers.h"
#include "UnitFormatter.h"
#include "cvnHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QResource>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cvnBenchScreens {

struct StageOptions {
    // The product configuration reset to model 1 before anything reads it.
    bool productConfig = false;
    // A unit formatter of the stage's own for the screens' distances.
    bool unitFormatter = false;
};

struct ScreenStage {
    // name: the device root's folder prefix in the temporary folder.
    explicit ScreenStage(const char* name, StageOptions options = {})
    {
        if (options.unitFormatter)
            formatter = std::make_unique<UnitFormatter>();
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
        char real[PATH_MAX];
        if (::mkdtemp(pattern.data()) == nullptr || ::realpath(pattern.c_str(), real) == nullptr)
            return;
        root = real;
        cvnHost::SetDeviceRoot(root);
        if (options.productConfig) {
            ProductConfig::ResetForTest(1);
            ProductConfig::GetModelKind();
        }
        CorvanaControls::SetKeypadNavigation(false);
        RegisterSignatureArgumentTypes();
        if (formatter != nullptr)
            SetUnitFormatter(formatter.get());
        QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
        pictures = QResource::registerResource(QStringLiteral(STANDIN_PICTURES));
        host = AppLayout::Instance();
        host->SetLayoutLibrary(QStringLiteral(LAYOUT_KESTRA), 240, 320);
        host->show();
        QCoreApplication::processEvents();
    }
    ~ScreenStage()
    {
        delete host;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (formatter != nullptr)
            SetUnitFormatter(nullptr);
        if (pictures)
            QResource::unregisterResource(QStringLiteral(STANDIN_PICTURES));
        cvnHost::SetDeviceRoot("");
        if (!root.empty())
            std::filesystem::remove_all(root);
    }
    ScreenStage(const ScreenStage&) = delete;
    ScreenStage& operator=(const ScreenStage&) = delete;

    bool Ready() const { return host != nullptr && host->IsReady(); }

    std::string root;
    bool pictures = false;
    std::unique_ptr<UnitFormatter> formatter;
    AppLayout* host = nullptr;
};

// Runs the benchmarks offscreen on a stage S made after the application, reachable through
// stage while they run, and prints the ratios.
template <class S>
int RunOnStage(int argc, char** argv, S*& stage, std::vector<cvnBenchRatio> ratios)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    S made;
    stage = &made;
    const int result = cvnRunBenchmarksWithRatios(argc, argv, std::move(ratios));
    stage = nullptr;
    return result;
}

}  // namespace cvnBenchScreens
