// Writes a device root on which Kestra2WinCE shows its main frame: the 240x320 layout set
// naming the layout library, that library in the layouts folder, the common pictures as
// "\HDD\App\ImagesCommon.bin", the system's fonts linked (or copied) into the fonts folder
// under the device's file names (beside each ".ttf" the shell's ".ini" naming its family), then the map sets, the ini file and the default settings. A
// keyboard library goes into "\HDD\App\Keyboards\240x320\" beside a keyboard file of the same
// base name that describes it to the keyboard catalog by the name, type and language given after
// the library (the English text keyboard when none are).
//   cvnWriteDemoRoot <device root> <layout library> [--pictures <resource file>]
//                    [--startup <resource file>] [--language <translation file>]...
//                    [--keyboard <keyboard library>[,<name>,<type>,<langID>]]...
//                    [--program <program file>]... [--system-program <program file>]...
//                    [--document <file>,<name>]... [--data <file>]...
//                    [<device font name>=<system font file>...]
// A program is hard-linked into "\HDD\APP\" with its ".version" file (the health monitor Vigilo and the
// fault watch FaultWatch into "\HDD\APP\System\" with their ini files, the fault watch registered as
// the device's debugger for crashed programs) (not the shell: its file would
// stand where its folder "\HDD\APP\cvnShell\" is); with any program given the
// shell's device file "\HDD\App\Info.xml" (the navigation application, ID 1, on a unit of model
// 0151, firmware 1.05) and its start-up file "\HDD\App\cvnShell\StartUp.xml", which marks the
// application for start, are written too.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#ifdef CVN_DEMO_MAPS
#include "DemoRoot.h"

#include <QGuiApplication>
#endif

namespace {

// The ini files of the device utility programs: the health monitor asks for a report with F3,
// F4, F3 and for a screen shot with F4, F4, F4, and writes both into the platform's dump folder
// "\HDD\DumpFiles\" (its error-reporting settings, below), whose earlier contents each start
// moves into "\HDD\DumpFiles.RoundRobin\"; the
// fault watch closes the navigation application and starts it again. An ini file the user
// changed is kept.
const std::string* UtilityIni(const std::string& program)
{
    static const std::string vigilo =
        "; The health monitor's settings.\r\n[VIGILO]\r\n"
        "InternalWathDogType=NO\r\n"
        "SystemReportKeyChain=114,115,114,\r\n"
        "ScreenShotKeyChain=115,115,115,\r\n"
        "TouchScreenApproximate=10\r\n"
        "ScreenShotWidth=240\r\nScreenShotHeight=320\r\n"
        "MemoryMonitorLogType=DETAILED\r\nMemoryMonitorTimeDivisionFactor=60\r\n";
    static const std::string faultWatch =
        "; The fault watch's settings.\r\n[FaultWatch]\r\n"
        "ActionType=CloseAndRestartNavigation\r\n"
        "MessageShowTimeOut=5000\r\n"
        "ClosingTimeOut=1\r\nTerminateTimeOut=3000\r\n"
        "FLTRepName=\\HDD\\App\\System\\FLTCause.log\r\n"
        "ScreenShotFileName=\\HDD\\DumpFiles\\FaultShot.bmp\r\n"
        "pAppListToClose=Kestra2WinCE.exe\r\n"
        "pAppListToStart=\\HDD\\APP\\Kestra2WinCE\r\n";
    if (program == "Vigilo")
        return &vigilo;
    if (program == "FaultWatch")
        return &faultWatch;
    return nullptr;
}

// Beside a font "X.ttf" the shell's font-description file "X.ini": the font's family, as
// fontconfig names it, as 8-bit text without a line end. Nothing when it cannot be asked.
void WriteFontDescription(const std::filesystem::path& font)
{
    if (font.string().find('\'') != std::string::npos)
        return;  // not quotable for the command line
    const std::string command = "fc-query -i 0 -f '%{family[0]}' '" + font.string() + "' 2>/dev/null";
    std::string family;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[128];
        while (family.size() < 63 && std::fgets(buffer, sizeof buffer, pipe))
            family += buffer;
        ::pclose(pipe);
    }
    if (family.empty())
        return;
    std::filesystem::path description = font;
    description.replace_extension(".ini");
    std::ofstream(description, std::ios::binary | std::ios::trunc) << family.substr(0, 63);
}

// A keyboard to put on the device: its library and how its keyboard file describes it.
struct KeyboardDescription {
    std::string library;
    std::string name = "English";
    std::string type = "QWERTY";
    std::string langID = "EN";
};

// "<library>" or "<library>,<name>,<type>,<langID>"; the three words are split off from the
// right, so a library path may hold commas. The words go into XML attributes: plain ones only.
bool ParseKeyboard(const std::string& value, KeyboardDescription& keyboard)
{
    std::string rest = value;
    std::string words[3];
    std::size_t found = 0;
    for (; found < 3; ++found) {
        const std::size_t comma = rest.rfind(',');
        if (comma == std::string::npos)
            break;
        words[2 - found] = rest.substr(comma + 1);
        rest.resize(comma);
    }
    if (found != 0 && found != 3)
        return false;
    keyboard.library = rest;
    if (found == 3) {
        for (const std::string& word : words) {
            if (word.empty() || word.size() > 32)
                return false;
            for (const char c : word) {
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '_' && c != '-')
                    return false;
            }
        }
        keyboard.name = words[0];
        keyboard.type = words[1];
        keyboard.langID = words[2];
    }
    return !keyboard.library.empty();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s <device root> <layout library> [--pictures <resource file>] "
                     "[--startup <resource file>] [--language <translation file>]... "
                     "[--keyboard <keyboard library>[,<name>,<type>,<langID>]]... [<font name>=<font file>...]\n",
                     argv[0]);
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

    // Files of the build copied in: the pictures the program registers at start as
    // "\HDD\App\ImagesCommon.bin" (without them an earlier root's file goes, so that no stale set
    // stands in), the start-up screen's pictures "\HDD\App\Startup.bin" and the translations
    // into the language folder.
    int next = 3;
    const std::filesystem::path app = layouts.parent_path();
    const std::filesystem::path common = app / "ImagesCommon.bin";
    bool pictures = false;
    bool shellFiles = false;
    for (; next + 1 < argc && std::string(argv[next]).rfind("--", 0) == 0 && !error; next += 2) {
        const std::string option = argv[next];
        const std::filesystem::path source = argv[next + 1];
        std::filesystem::path target;
        if (option == "--pictures") {
            target = common;
            pictures = true;
        } else if (option == "--startup") {
            target = app / "Startup.bin";
        } else if (option == "--document") {
            // "<file>,<name>": a document of the device, such as a licence, under a plain name.
            const std::string value = argv[next + 1];
            const std::size_t comma = value.rfind(',');
            const std::string name = comma == std::string::npos ? std::string() : value.substr(comma + 1);
            if (name.empty() || name.size() > 64 || name.find_first_of("/\\") != std::string::npos || name[0] == '.') {
                std::fprintf(stderr, "%s: not <file>,<plain name>: %s\n", argv[0], value.c_str());
                return 2;
            }
            std::filesystem::create_directories(app / "Documents", error);
            target = app / "Documents" / name;
            if (!error)
                std::filesystem::copy_file(value.substr(0, comma), target, std::filesystem::copy_options::overwrite_existing,
                    error);
            if (error) {
                std::fprintf(stderr, "%s: %s: %s\n", argv[0], target.string().c_str(), error.message().c_str());
                return 1;
            }
            continue;
        } else if (option == "--data") {
            // A data file the program reads beside itself ("\HDD\APP\<name>").
            target = app / source.filename();
        } else if (option == "--language") {
            std::filesystem::create_directories(app / "Lang", error);
            target = app / "Lang" / source.filename();
        } else if (option == "--keyboard") {
            KeyboardDescription keyboard;
            if (!ParseKeyboard(argv[next + 1], keyboard)) {
                std::fprintf(stderr, "%s: not <library>[,<name>,<type>,<langID>]: %s\n", argv[0], argv[next + 1]);
                return 2;
            }
            const std::filesystem::path keyboards = app / "Keyboards" / "240x320";
            std::filesystem::create_directories(keyboards, error);
            const std::filesystem::path library = keyboard.library;
            target = keyboards / library.filename();
            // The library and its translation are named relative to this file's folder; the
            // keyboards' texts need no translation, so it names none.
            if (!error) {
                std::ofstream description(keyboards / std::filesystem::path(library.filename()).replace_extension(".xml"));
                description << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<KEYBOARDS_CONFIGURATION>\n"
                               "  <KEYBOARD name=\"" << keyboard.name << "\" type=\"" << keyboard.type
                            << "\" langID=\"" << keyboard.langID << "\" layout=\""
                            << library.filename().string() << "\" translation=\"\"/>\n"
                               "</KEYBOARDS_CONFIGURATION>\n";
                if (!description)
                    error = std::make_error_code(std::errc::io_error);
            }
            if (!error)
                std::filesystem::copy_file(library, target, std::filesystem::copy_options::overwrite_existing, error);
            if (error) {
                std::fprintf(stderr, "%s: %s: %s\n", argv[0], target.string().c_str(), error.message().c_str());
                return 1;
            }
            continue;
        } else if (option == "--program" || option == "--system-program") {
            // Hard links, so that a rebuilt program is what the device runs; its version beside it.
            // The device utility programs live in "\HDD\APP\System\" beside their ini files; a
            // service program given as such lies there too.
            target = (option == "--system-program" ? app / "System" : app) / source.filename();
            if (option == "--system-program" && !std::filesystem::is_directory(app / "System"))
                std::filesystem::create_directories(app / "System", error);
            if (const std::string* ini = UtilityIni(source.filename().string())) {
                std::filesystem::create_directories(app / "System", error);
                // The platform's dump folder, where the reports and shots go, and its error-reporting
                // settings (a key file of the device's registry) naming it.
                if (!error)
                    std::filesystem::create_directories(app.parent_path() / "DumpFiles", error);
                const std::filesystem::path settings = root / "Registry" / "HKEY_LOCAL_MACHINE" / "System" /
                                                       "ErrorReporting" / "DumpSettings";
                if (!error && source.filename() == "Vigilo" && !std::filesystem::exists(settings / ".values", error)) {
                    std::filesystem::create_directories(settings, error);
                    std::ofstream out(settings / ".values", std::ios::binary);
                    out << "CVNREG 1\nd @DumpEnabled 1\nd @DumpType 2\ns @DumpDirectory @\\HDD\\DumpFiles\n";
                    if (!out)
                        error = std::make_error_code(std::errc::io_error);
                }
                // The device's crash reporting starts the fault watch for a program that dies by
                // a fault: the just-in-time debugger of its registry.
                const std::filesystem::path debug = root / "Registry" / "HKEY_LOCAL_MACHINE" / "Debug";
                if (!error && source.filename() == "FaultWatch" && !std::filesystem::exists(debug / ".values", error)) {
                    std::filesystem::create_directories(debug, error);
                    std::ofstream out(debug / ".values", std::ios::binary);
                    out << "CVNREG 1\ns @JITDebugger @\\HDD\\APP\\System\\FaultWatch\n";
                    if (!out)
                        error = std::make_error_code(std::errc::io_error);
                }
                target = app / "System" / source.filename();
                const std::filesystem::path iniFile = app / "System" / (source.filename().string() + ".ini");
                if (!error && !std::filesystem::exists(iniFile, error)) {
                    std::ofstream out(iniFile, std::ios::binary);
                    out << *ini;
                    if (!out)
                        error = std::make_error_code(std::errc::io_error);
                }
            }
            std::filesystem::remove(target, error);
            if (!error)
                std::filesystem::create_hard_link(source, target, error);
            if (error) {
                error.clear();
                std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
            }
            shellFiles = true;
            target += ".version";
            std::filesystem::path version = source;
            version += ".version";
            if (!error)
                std::filesystem::copy_file(version, target, std::filesystem::copy_options::overwrite_existing, error);
            if (error) {
                std::fprintf(stderr, "%s: %s: %s\n", argv[0], target.string().c_str(), error.message().c_str());
                return 1;
            }
            continue;
        } else {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], option.c_str());
            return 2;
        }
        if (!error)
            std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "%s: %s: %s\n", argv[0], target.string().c_str(), error.message().c_str());
            return 1;
        }
    }
    if (!pictures)
        std::filesystem::remove(common, error);
    if (error) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], common.string().c_str(), error.message().c_str());
        return 1;
    }

    // Earlier roots had the fonts in "HDD/APP", where the program's "\HDD\APP\..." paths look
    // first: beside "HDD/App" it would hide the ini file and the layouts.
    const std::filesystem::path stale = root / "HDD" / "APP";
    if (std::filesystem::exists(stale, error) && !std::filesystem::equivalent(stale, app, error) && !error &&
        std::filesystem::remove_all(stale, error) == static_cast<std::uintmax_t>(-1)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], stale.string().c_str(), error.message().c_str());
        return 1;
    }
    const std::filesystem::path fonts = app / "Fonts";
    std::filesystem::create_directories(fonts, error);
    for (int i = next; i < argc && !error; ++i) {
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
        if (!error && link.extension() == ".ttf")
            WriteFontDescription(link);
    }
    if (error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.message().c_str());
        return 1;
    }

    if (shellFiles) {
        std::filesystem::create_directories(app / "cvnShell", error);
        std::ofstream info(app / "Info.xml");
        info << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<CorvanaGPS>\n"
                "    <ModelName>Ventrix\xC2\xAE" " A1</ModelName>\n"
                "    <ModelNumber>0151</ModelNumber>\n"
                "    <ID>151</ID>\n"
                "    <CoreVersion>CE 5.00 core 1.05</CoreVersion>\n"
                "    <FirmwarePackage>\n"
                "        <Version><Major>1</Major><Minor>5</Minor><Internal>0</Internal><Build>0</Build></Version>\n"
                "        <Date>2026-12-31</Date>\n"
                "    </FirmwarePackage>\n"
                "    <Application ID=\"1\">\n"
                "        <FileName>Kestra2WinCE.exe</FileName>\n"
                "        <Path>\\HDD\\APP</Path>\n"
                "    </Application>\n"
                "</CorvanaGPS>\n";
        std::ofstream startUp(app / "cvnShell" / "StartUp.xml");
        startUp << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<StartUp>\n"
                   "    <Application ID=\"1\"><CommandLine></CommandLine></Application>\n"
                   "</StartUp>\n";
        if (error || !info || !startUp) {
            std::fprintf(stderr, "%s: the shell's files cannot be written\n", argv[0]);
            return 1;
        }
    }

#ifdef CVN_DEMO_MAPS
    // The demonstration's slides draw texts, which take the toolkit's fonts; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::string failure;
    if (!cvnDemoRoot::WriteDemoDevice(root, failure)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure.c_str());
        return 1;
    }
#endif
    return 0;
}
