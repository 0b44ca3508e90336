// The device's font under a device root of the benchmark's own, so font benchmarks read it as
// the device does.
#pragma once

#include "cvnHost.h"

#include <filesystem>
#include <string>
#include <unistd.h>

inline constexpr const char* kBenchFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct BenchFontRoot {
    explicit BenchFontRoot(const std::string& name)
    {
        root = std::filesystem::temp_directory_path() / (name + "." + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "HDD/APP");
        std::filesystem::copy_file(kBenchFontFile, root / "HDD/APP/BT_Bold.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        cvnHost::SetDeviceRoot(root.string());
    }
    ~BenchFontRoot() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};
