// libFuzzer target of the KMZ reader: the input is the archive, read through the driver and by
// the fragment reader from the document's start.
#include "UGDS.h"
#include "XmlFuzzReader.h"
#include "XmlText.h"
#include "cvnHost.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The device root of the run, removed at exit.
struct Root {
    Root()
    {
        char pattern[] = "/tmp/cvnKmzFuzz.XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        path = pattern;
        cvnHost::SetDeviceRoot(path);
    }
    ~Root()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Root root;
    static UGDS engine;
    const std::string host = root.path + "/input.kmz";
    FILE* file = std::fopen(host.c_str(), "wb");
    if (!file)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    engine.SetError(0, 0);
    XmlFuzzReader reader(&engine, -1);
    reader.path_ = u"\\input.kmz";
    const int result = reader.Run(XmlMode::kPointFile);
    if (result != 0 && result != -1)
        std::abort();
    std::vector<uint8_t> buffer(4097);
    XML_ReadFragment(&engine, u"\\input.kmz", 0, 4096, buffer.data());
    XML_ReadFragment(&engine, u"\\input.kmz", 17, 64, buffer.data());
    return 0;
}
