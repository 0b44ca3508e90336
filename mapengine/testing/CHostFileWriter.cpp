#include "CHostFileWriter.h"

#include <filesystem>
#include <fstream>

namespace cvnMapTesting {

bool CHostFileWriter::Write(std::string_view bytes, const std::string& hostPath)
{
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path(), ignored);
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace cvnMapTesting
