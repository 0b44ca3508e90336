// The shell manager's singleton: the object through which the application talks to the shell
// program. What it does comes with the settings and providers; here it is the process-wide
// object that main destroys at shutdown and that refuses to come back afterwards, with the
// shell's notices as signals and the NMEA text it passes on.
#pragma once

#include "AppEnvironment.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>

class ShellManager : public QObject {
    Q_OBJECT
public:
    using singleton_t = DeadReferenceSingleton<ShellManager>;

    static constexpr uint32_t kNmeaMessage = 16;
    static constexpr uint32_t kNmeaPayloadBytes = 1028;
    static constexpr uint32_t kNmeaTextBytes = 1024;

    // How messages reach the shell: code, payload and its length; true when sent. Without one
    // nothing is sent.
    using Sender = std::function<bool(uint32_t code, const void* payload, uint32_t length)>;
    void SetSender(Sender sender);

    // Message 16: the 32-bit length, then the text, zero-filled to 1024 bytes; a longer text
    // is cut. Any thread. False for a length of 0 or less, or when nothing was sent.
    bool SendNmeaText(const char* text, int length);

    static constexpr uint32_t kLanguageMessage = 29;
    static constexpr uint32_t kLanguageBytes = 128;
    static constexpr uint32_t kKeyBeepMessage = 38;

    // Message 29: the language text, 8-bit, at most 127 characters, zero-padded to 128 bytes.
    bool SendLanguage(const QString& language);
    // Message 38 (4 bytes): the shell sounds its key beep at that volume. Nothing on model
    // kind 0, whose shell has no key beep.
    bool SendValue(int value);

    // The shell link's own handlers (suspend, power-off, resume) join with the link itself.
    void ConnectHandlers() {}

signals:
    void SigSdCardInserted(QString root);
    void SigSdCardRemoved(QString root);
    void SigPrepareForSuspend();
    void SigResume(bool fromPowerOff);
    void SigOpenNmeaRetranslator(bool open);

private:
    std::mutex m_senderLock;
    Sender m_sender;
};
