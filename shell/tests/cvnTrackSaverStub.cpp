// The track saver's part in the USB flow tests, run by the shell without arguments: it logs its
// run to "tracksaver.log" in the device root and ends, or, when the root holds
// "tracksaver.hang", waits far longer than the shell's 5000 ms so that the shell ends it.
#include "cvnHost.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

int main(int argc, char**)
{
    const std::string root = cvnHost::DeviceRoot();
    std::ofstream(root + "/tracksaver.log", std::ios::app) << "run " << argc - 1 << "\n";
    if (std::filesystem::exists(root + "/tracksaver.hang"))
        std::this_thread::sleep_for(std::chrono::seconds(60));
    return 0;
}
