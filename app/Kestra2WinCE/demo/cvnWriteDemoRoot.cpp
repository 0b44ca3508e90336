// Writes a device root on which Kestra2WinCE shows its main frame: the 240x320 layout set
// naming the fixture layout library, and that library in the layouts folder.
//   cvnWriteDemoRoot <device root> <layout library>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <device root> <layout library>\n", argv[0]);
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
    return 0;
}
