// The platform's user-data-store manager. The user geodata store keeps its own data, so in
// this system the object has nothing to set up or tear down.
#pragma once

class cvnCUDSManager {
public:
    cvnCUDSManager() = default;
    ~cvnCUDSManager() = default;
    cvnCUDSManager(const cvnCUDSManager&) = delete;
    cvnCUDSManager& operator=(const cvnCUDSManager&) = delete;

    // 0.
    int Init();
    // 0.
    int Shutdown();
};
