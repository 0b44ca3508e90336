// The small process-wide helpers of the program's start: the root directory (the folder above
// the program's "\APP\" folder), marker files there, the line-appending log writer with its two
// switches (timing marks, interface freezes), the millisecond tick and the serial number, and
// the lazy singleton that refuses use after its destruction.
#pragma once

#include <QString>
#include <cstddef>
#include <stdexcept>

// Milliseconds since the system started.
unsigned GetTickCountMs();

// The text before the first "\APP\" (case-sensitive) of the program's device path, "HDD" when
// there is none; computed once. Application paths are this followed by "\App\...".
QString AppDirectory();
// The same rule for a given module path (at most 260 characters are looked at).
QString AppDirectoryOf(const QString& modulePath);

// True when AppDirectory() + "\" + name can be opened for reading.
bool AppFileExists(const QString& name);

// Appends one printf-formatted line (at most 1023 characters) to AppDirectory() + "\" + name;
// a null format empties the file instead. A file that cannot be opened is skipped.
void AppendLogLine(const QString& name, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Set once at start (from "Timing.req" and "FreezeLog.req"), read afterwards.
void SetTimingLogEnabled(bool on);
bool TimingLogEnabled();
void SetFreezeLogEnabled(bool on);
bool FreezeLogEnabled();

// "<tick>\t<label>" to "Timing.log" while timing is on.
void TimingMark(const char* label);
// "<tick>\t<message>" to "UI_freezes.log" while the freeze log is on; always to the debug
// output.
void FreezeLogLine(const QString& message);

// While it lives, Qt's debug and info lines go to the error log's debug level
// (bvErrorLog_Debug) instead of the console, as a device has no console; warnings and worse
// keep the handler that was installed before, which it gives back at its end.
class DebugLinesToErrorLog {
public:
    DebugLinesToErrorLog();
    ~DebugLinesToErrorLog();
    DebugLinesToErrorLog(const DebugLinesToErrorLog&) = delete;
    DebugLinesToErrorLog& operator=(const DebugLinesToErrorLog&) = delete;
};

// The device serial number as 8-bit text, at most length - 1 bytes; false (buffer cleared)
// when the device has none.
bool GetDeviceSerialNumber(char* buffer, std::size_t length);

// A singleton made on first use that, once destroyed, refuses to come back: asking for it
// afterwards throws std::logic_error("Dead Reference Detected (Singleton)").
template <class T>
class DeadReferenceSingleton {
public:
    static T* Instance()
    {
        if (s_instance == nullptr) {
            if (s_destroyed)
                throw std::logic_error("Dead Reference Detected (Singleton)");
            s_instance = new T;
        }
        return s_instance;
    }
    static bool Exists() { return s_instance != nullptr; }
    static void Destroy()
    {
        delete s_instance;
        s_destroyed = true;
        s_instance = nullptr;
    }
    // Tests only: as before the first use.
    static void ResetForTest()
    {
        delete s_instance;
        s_instance = nullptr;
        s_destroyed = false;
    }

private:
    static inline T* s_instance = nullptr;
    static inline bool s_destroyed = false;
};
