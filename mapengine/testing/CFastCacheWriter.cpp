#include "CFastCacheWriter.h"

#include "CHostFileWriter.h"

#include <stdexcept>

namespace cvnMapTesting {

std::string CFastCacheWriter::LayerCache(const std::vector<std::string>& records)
{
    std::string out;
    for (const std::string& record : records) {
        if (record.size() != kLayerRecordSize) {
            throw std::invalid_argument("a layer cache record has 92 bytes");
        }
        out += record;
    }
    return out;
}

std::string CFastCacheWriter::DatabaseCache(const std::vector<std::string>& records)
{
    std::string out;
    for (const std::string& record : records) {
        if (record.size() > kDatabaseRecordSize) {
            throw std::invalid_argument("a database cache record has 164 bytes");
        }
        out += record;
        out.append(kDatabaseRecordSize - record.size(), '\0');
    }
    return out;
}

std::string CFastCacheWriter::FileFlagCache(const std::vector<uint8_t>& flags)
{
    return std::string(flags.begin(), flags.end());
}

bool CFastCacheWriter::Write(std::string_view bytes, const std::string& hostPath)
{
    return CHostFileWriter::Write(bytes, hostPath);
}

}  // namespace cvnMapTesting
