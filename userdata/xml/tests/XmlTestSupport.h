// Test support of the XML readers: a reader that records what the driver hands it, archives
// written with minizip's writer (names no archiver would write), and the command-line tools.
#pragma once

#include "UGDS.h"
#include "XmlFileReader.h"
#include "cvnOSAbstraction.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace XmlTesting {

inline std::string Narrow(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// Records every event with its byte index; accepts the modes it is told; collects all text
// through the base's bounded append; in the split mode makes a file for each <make> element.
class RecordingReader : public XmlFileReader {
public:
    using XmlFileReader::XmlFileReader;

    bool OnBegin() override
    {
        ++begins;
        stack_.Reset();
        if (refuseStopped)
            stopped_ = true;
        pieceFilter_ = filter;
        return accept;
    }
    void OnEnd() override { ++ends; }
    int OnStartElement(const char16_t* name, const char16_t** attributes) override
    {
        std::string event = "<" + Narrow(name);
        for (int i = 0; attributes[i]; i += 2)
            event += ' ' + Narrow(attributes[i]) + '=' + Narrow(attributes[i + 1]);
        events.push_back(event);
        starts.push_back(ByteIndex());
        if (!stack_.Push(1)) {
            StopParse();
            return 0;
        }
        if (mode_ == XmlMode::kSplit && std::u16string_view(name) == u"make") {
            const std::u16string path = folders_[0] + u"\\" + std::u16string(attributes[1]);
            FILE* file = cvnOS_OpenStream(path.c_str(), u"wb");
            if (file)
                std::fclose(file);
            outputs_[0]->push_back(path);
        }
        if (finishAt == events.size())
            Finish();
        return 0;
    }
    int OnEndElement(const char16_t* name) override
    {
        events.push_back("/" + Narrow(name));
        if (!stack_.Pop())
            StopParse();
        return 0;
    }
    int OnCharacterData(const char16_t* data, int length) override
    {
        AppendText(text, data, length);
        return 0;
    }
    int OnComment(const char16_t* data, int length) override
    {
        events.push_back("!" + Narrow(std::u16string_view(data, static_cast<size_t>(length)).substr(0, 20)));
        CountDeletedComment(data, length);
        return 0;
    }

    bool accept = true;
    bool refuseStopped = false;
    void (*filter)(uint8_t*, size_t) = nullptr;  // set as the piece filter in OnBegin
    size_t finishAt = 0;  // Finish() at this many events, 0 never
    int begins = 0;
    int ends = 0;
    std::vector<std::string> events;
    std::vector<int64_t> starts;
    std::u16string text;
    XmlElementStack stack_;
};

// A zip archive written entry by entry with minizip's writer.
class ZipWriter {
public:
    explicit ZipWriter(const std::string& hostPath) : zip_(zipOpen64(hostPath.c_str(), APPEND_STATUS_CREATE)) {}
    ~ZipWriter() { Close(); }
    bool Ok() const { return zip_ != nullptr; }
    // method 0 stores, Z_DEFLATED deflates.
    bool Add(const std::string& name, const std::string& bytes, int method)
    {
        return Begin(name, method) && Write(bytes.data(), bytes.size()) && End();
    }
    bool Begin(const std::string& name, int method, int level = 9)
    {
        zip_fileinfo info{};
        return zipOpenNewFileInZip64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                     method ? level : 0, 1) == ZIP_OK;
    }
    bool Write(const void* bytes, size_t count) { return zipWriteInFileInZip(zip_, bytes, unsigned(count)) == ZIP_OK; }
    bool End() { return zipCloseFileInZip(zip_) == ZIP_OK; }
    void Close()
    {
        if (zip_)
            zipClose(zip_, nullptr);
        zip_ = nullptr;
    }

private:
    zipFile zip_;
};

// Runs a shell command; its exit status.
inline int Shell(const std::string& command)
{
    return std::system(command.c_str());
}

inline std::string Quote(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// UTF-16LE bytes with the mark FF FE of ASCII text.
inline std::string Utf16File(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// A reader on a fresh device root, with an engine for its error words.
class ReaderTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        engine_ = std::make_unique<UGDS>();
        engine_->SetError(0, 0);
    }
    void TearDown() override
    {
        engine_.reset();
        DeviceRootTest::TearDown();
    }
    int Error() const { return engine_->LastError(); }
    int Details() const { return engine_->LastErrorDetails(); }

    std::unique_ptr<UGDS> engine_;
};

}  // namespace XmlTesting
