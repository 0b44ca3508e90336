// Turns an attribute field's raw value into display text. Two forms:
//  - the field settings' form rewrites a value text in place (Interpret(text, column));
//  - the address database's form reads the field's raw bytes at a position of its value store
//    into the kind's raw buffer and writes the text into the output the user set
//    (Interpret(position), which asks the kind for its buffer and then for the text).
// This class is also the plain interpreter: its text is always empty.
#pragma once

#include <cstddef>
#include <cstdint>

class CRefStrStd;

// Where an interpreter reads raw bytes and texts: a value store of the address database.
class IFieldByteSource {
public:
    // A stop byte of this value is none.
    static constexpr uint8_t kNoStopByte = 255;

    virtual ~IFieldByteSource() = default;
    // count bytes from position on; a stop byte other than kNoStopByte ends the read after it.
    // 1 when the bytes (or the stop byte) were read, else 0.
    virtual int ReadBytes(uint32_t position, uint8_t* out, uint32_t count, uint8_t stop = kNoStopByte) = 0;
    // The position bytes further on; 0xFFFFFFFF when it lies beyond what positions can name.
    virtual uint32_t Advance(uint32_t position, uint32_t bytes) const = 0;
};

class CFieldInterpreter {
public:
    // Raw buffer of the kinds that keep one (numbers, character codes).
    static constexpr uint32_t kRawBufferSize = 8;
    // Longest text read from the text store, without its zero byte.
    static constexpr uint32_t kMaxStoreText = 85;

    CFieldInterpreter() = default;
    CFieldInterpreter(IFieldByteSource* fieldSource, IFieldByteSource* textStore, uint32_t rawSize)
        : source(fieldSource), texts(textStore), size(rawSize)
    {
    }
    virtual ~CFieldInterpreter() = default;
    CFieldInterpreter(const CFieldInterpreter&) = delete;
    CFieldInterpreter& operator=(const CFieldInterpreter&) = delete;

    // Reads what the kind needs before its fields are interpreted (the texts of a text list)
    // starting at position. 1.
    virtual int Prepare(uint32_t position);
    // The text of the raw buffer into the output; 1 on success. The plain interpreter's text is
    // empty.
    virtual int ToText();
    // The raw buffer made ready for a read, the bytes to read into it and a stop byte
    // (kNoStopByte none). The plain interpreter reads nothing.
    virtual uint8_t* GetBuffer(uint32_t& bytes, uint8_t& stop);
    // 0 without an output, a capacity or a field source; else clears the output, reads the
    // kind's bytes at position and gives ToText's result. A read that fails leaves the output
    // empty and answers 0.
    virtual int Interpret(uint32_t position);

    // The in-place form: unchanged by default.
    virtual void Interpret(CRefStrStd& text, int column);

    // The output, set by the user before interpreting; capacity counts the terminating zero.
    void SetOutput(char* text, uint32_t capacity)
    {
        output = text;
        outputCapacity = capacity;
    }

    IFieldByteSource* source = nullptr;   // not owned
    IFieldByteSource* texts = nullptr;    // not owned
    char* output = nullptr;
    uint32_t outputCapacity = 0;
    uint32_t size = 0;                    // raw bytes of the field

protected:
    // Writes up to length characters of text into the output, within its capacity, stopping
    // at a zero byte; the output ends after them. The characters written.
    uint32_t WriteOutput(const char* text, size_t length);
    uint32_t WriteOutput(const char* text);
};
