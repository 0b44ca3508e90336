// Writes the seed corpus of the address-book reader's fuzzer: entry documents with every
// element of the reader, special kinds, a deleted entry's comment and a UTF-16 document.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<cvnAddressBook version=\"1\">\r\n";
    const std::vector<std::string> texts = {
        head + "<AbItem type=\"Home\"><name>A&amp;B</name><category>Friends</category><time>2009-05-10T12:30:15Z"
               "</time><sym>Flag</sym><HomePhone>+49 (089) 123-4567</HomePhone><WorkPhone>1</WorkPhone>"
               "<MobilePhone>2</MobilePhone><AbAddress><pos lat=\"47.5\" lon=\"8.25\"/><name>Office</name><sym>S"
               "</sym><Phone>777</Phone><DriverName>Max</DriverName></AbAddress></AbItem>\r\n</cvnAddressBook>",
        head + "<AbItem active=\"true\" type=\"Mdl\"><name>x</name><x><name>y</name></x></AbItem>"
               "<!--cvnDel<AbItem/>-->\r\n</cvnAddressBook>",
        std::string("\xFF\xFE<\0c\0v\0n\0A\0d\0d\0r\0e\0s\0s\0B\0o\0o\0k\0>\0<\0A\0b\0I\0t\0e\0m\0/\0>\0", 48),
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        std::ofstream out(std::string(argv[1]) + "/ab" + std::to_string(i), std::ios::binary | std::ios::trunc);
        out.write(texts[i].data(), static_cast<std::streamsize>(texts[i].size()));
        if (!out)
            return 1;
    }
    return 0;
}
