#include "CIniTextWriter.h"

#include "CHostFileWriter.h"

namespace cvnMapTesting {

std::string CIniTextWriter::Build(const IniContent& content)
{
    std::string out;
    for (const IniSection& section : content.sections) {
        out += "[" + section.name + "]\r\n";
        for (const IniKey& key : section.keys) {
            out += key.key + "=" + key.value + "\r\n";
        }
    }
    return out;
}

bool CIniTextWriter::Write(const IniContent& content, const std::string& hostPath)
{
    return CHostFileWriter::Write(Build(content), hostPath);
}

}  // namespace cvnMapTesting
