#include "CBrandNamesWriter.h"

namespace cvnAddressTesting {

namespace {

void Put16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

}  // namespace

std::string BrandNamesFile::Pack() const
{
    std::string out = tag.substr(0, 11);
    out.resize(11, ' ');
    std::string v = version.substr(0, 3);
    v.resize(3, '\0');
    out += v;
    Put16(out, brandCount);
    Put16(out, static_cast<uint16_t>(declaredRecords >= 0 ? declaredRecords : static_cast<int32_t>(records.size())));
    Put16(out, 0);
    for (const Record& record : records) {
        Put16(out, record.id);
        std::string name = record.name.substr(0, 42);
        name.resize(42, '\0');
        out += name;
        out.push_back(static_cast<char>(record.cls));
        out.push_back('\0');
    }
    return out;
}

}  // namespace cvnAddressTesting
