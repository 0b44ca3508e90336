// One acceptance round before a suspend or a power-off: the endpoints that listen for the
// question are counted in, their answers counted, and the round ends, always accepted, when
// every one answered or the time is up.
#pragma once

#include "cvnIShellClock.h"
#include "cvnIpcAddr.h"

#include <QObject>

#include <map>
#include <memory>
#include <mutex>

class cvnCAcceptor : public QObject {
    Q_OBJECT

public:
    // The manager gives 8000 ms for a round and 2000 ms after its first answer.
    cvnCAcceptor(int roundTimeout, int answerTimeout, cvnIShellClock& clock = cvnShellSystemClock());
    // Stops a running round; emits nothing.
    ~cvnCAcceptor() override;

    void AddClient(cvn_ipc_addr_t address);
    void RemoveClient(cvn_ipc_addr_t address);
    void DropClient(cvn_ipc_addr_t address);
    void StartRound();
    void OnAnswer(cvn_ipc_addr_t address);
    bool IsRoundActive();
    bool HasClient(cvn_ipc_addr_t address);

signals:
    void accept();
    void requestAccept(cvn_ipc_addr_t address);

public slots:
    void accepted();

private:
    struct Counts {
        int required = 1;
        int received = 0;
    };
    void CompletionTest();
    void OnTimer();

    int m_roundTimeout;
    int m_answerTimeout;
    int m_answerCount = 0;
    // The round runs exactly while this is set; the timer only wakes it.
    bool m_running = false;
    std::unique_ptr<cvnIShellTimer> m_timer;
    std::map<cvn_ipc_addr_t, Counts> m_clients;
    // The IPC thread counts answers while the shell's thread starts and ends rounds; a standard
    // lock, which the thread sanitizer sees (Qt's recursive one is a futex inside Qt).
    std::recursive_mutex m_mutex;
};
