// The MIF files of the fixture resource, shared by the program that writes them at build time
// and the tests that read them back through Qt's image reader.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace cvnMifFixtures {

// A file of the test writer and what reading it gives.
struct WriterFixture {
    std::string name;
    std::string bytes;
    bool reads = false;
    // When it reads: the picture's pixel code, size and rows (padding zero).
    uint8_t code = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::string rows;
};

const std::vector<WriterFixture>& WriterFixtures();

// The name of the file Qt's image writer wrote of SourceImage(format), through the plug-in.
std::string WrittenName(QImage::Format format);
// A small picture with colours, alpha and a gradient, in format.
QImage SourceImage(QImage::Format format);

}  // namespace cvnMifFixtures
