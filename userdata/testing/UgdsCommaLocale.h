// A comma locale for tests: de_DE.UTF-8 built by localedef below a folder of the test and set
// for the whole process, where the C library's number functions read "8.5" as 8 and write 8,5.
// The C locale again when it goes.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace UgdsTesting {

class CommaLocale {
public:
    explicit CommaLocale(const std::string& folder)
    {
        std::filesystem::create_directories(folder);
        std::string quoted = "'";
        for (char c : folder)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        quoted += "/de_DE.UTF-8'";
        // localedef answers 1 for warnings only.
        if (std::system(("localedef -i de_DE -f UTF-8 " + quoted + " >/dev/null 2>&1").c_str()) > 256)
            return;
        setenv("LOCPATH", folder.c_str(), 1);
        ok_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool Ok() const { return ok_; }

private:
    bool ok_ = false;
};

}  // namespace UgdsTesting
