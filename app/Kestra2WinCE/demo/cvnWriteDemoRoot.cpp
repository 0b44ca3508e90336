// Writes a device root on which Kestra2WinCE shows its main frame: the 240x320 layout set
// naming the fixture layout library, that library in the layouts folder, and the system's
// fonts linked (or copied) into the fonts folder under the device's file names.
//   cvnWriteDemoRoot <device root> <layout library> [<device font name>=<system font file>...]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <device root> <layout library> [<font name>=<font file>...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::filesystem::path library = argv[2];
    const std::filesystem::path layouts = root / "HDD" / "App" / "Layouts";
    std::error_code error;
    std::filesystem::create_directories(layouts, error);
    if (!error)
        std::filesystem::copy_file(library, layouts / library.filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.message().c_str());
        return 1;
    }
    std::ofstream(layouts / "240x320.ini") << library.filename().string() << " : Images\n";

    const std::filesystem::path fonts = root / "HDD" / "APP" / "Fonts";
    std::filesystem::create_directories(fonts, error);
    for (int i = 3; i < argc && !error; ++i) {
        const std::string pair = argv[i];
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "%s: not <name>=<file>: %s\n", argv[0], argv[i]);
            return 2;
        }
        const std::filesystem::path link = fonts / pair.substr(0, equals);
        // Hard links: the host layer refuses symbolic links that lead out of the device root.
        std::filesystem::remove(link, error);
        std::filesystem::create_hard_link(pair.substr(equals + 1), link, error);
        if (error)
            std::filesystem::copy_file(pair.substr(equals + 1), link, error);
    }
    if (error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.message().c_str());
        return 1;
    }
    return 0;
}
