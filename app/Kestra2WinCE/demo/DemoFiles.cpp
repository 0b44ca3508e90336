#include "DemoFiles.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace cvnDemoRoot {

namespace {

std::string Fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

bool MakeFolder(const std::filesystem::path& folder, std::string& error)
{
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure)
        error = folder.string() + ": " + failure.message();
    return !failure;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& error)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool WriteFileBelow(const std::filesystem::path& root, const char* file, const std::string& bytes, std::string& error)
{
    const std::filesystem::path path = root / file;
    return MakeFolder(path.parent_path(), error) && WriteFile(path, bytes, error);
}

std::string GpxHead(const char* namespaces)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<gpx version=\"1.1\" creator=\"cvnWriteDemoRoot\" "
                       "xmlns=\"http://www.topografix.com/GPX/1/1\"") +
           namespaces + ">\r\n";
}

std::string GpxPointStart(const char* element, double latitude, double longitude)
{
    return std::string("<") + element + " lat=\"" + Fixed(latitude, 6) + "\" lon=\"" + Fixed(longitude, 6) + "\">";
}

}  // namespace cvnDemoRoot
