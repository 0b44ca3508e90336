// The shell's only road to the device's drivers and to the platform's power, memory and
// storage services, shared with the light shell. Each function opens what it needs, does one
// thing, closes it again and returns 1 on success, 0 on failure. The only state is the
// backlight's: an on flag and the remembered level. Debug lines go to the kernel debug output.
#pragma once

#include <cstdint>

// Byte counts of the callers' buffers.
constexpr int CVN_HW_SD_CID_BYTES = 16;
constexpr int CVN_HW_SD_SERIAL_BYTES = 32;    // 24 digits and a zero fit
constexpr int CVN_HW_KERNEL_VERSION_BYTES = 14;
constexpr int CVN_HW_SERIAL_NUMBER_BYTES = 15;

// USB function client codes.
constexpr int CVN_HW_USB_MASS_STORAGE = 1;
constexpr int CVN_HW_USB_SERIAL = 2;
constexpr int CVN_HW_USB_USBSER = 3;
constexpr int CVN_HW_USB_MASS_STORAGE_SD = 4;
constexpr int CVN_HW_USB_OTHER = 5;

// Platform control codes sent before a suspend and before the power-off.
constexpr uint32_t CVN_HW_IOCTL_BEFORE_SUSPEND = 0x0101020C;
constexpr uint32_t CVN_HW_IOCTL_BEFORE_POWER_OFF = 0x01010210;
constexpr uint32_t CVN_HW_SUSPEND_PRELUDE_VALUE = 66000000;

// Beeper control codes.
constexpr uint32_t CVN_HW_BEEP_FIRST_PARAMETER = 0x430D4;
constexpr uint32_t CVN_HW_BEEP_SECOND_PARAMETER = 0x430D8;
constexpr uint32_t CVN_HW_BEEP_VOLUME = 0x430E0;
constexpr uint32_t CVN_HW_BEEP_SOUND = 0x430DC;

// Receiver frames: start bytes, length, payload, checksum, end bytes.
constexpr uint32_t CVN_HW_GPS_INIT_FRAME_BYTES = 33;
constexpr uint32_t CVN_HW_GPS_POLL_FRAME_BYTES = 10;

int cvnHW_GetTotalMemory(uint32_t* bytes);
int cvnHW_GetDiskSpace(const char* path, uint32_t* totalMb, uint32_t* freeMb);
int cvnHW_EnsureStoreSpace(uint32_t low, uint32_t high);

int cvnHW_ReadSdCid(uint8_t* cid);
// text takes 25 bytes: 24 upper-case hexadecimal digits and a zero.
int cvnHW_FormatSdSerialNumber(const uint8_t* cid, char* text);
int cvnHW_GetSdSerialNumber(char* text);
int cvnHW_GetSdCardFolder(char* buffer, int size);

int cvnHW_GetUsbHostState(int* state);
int cvnHW_GetUsbFunctionClient(int* code);
int cvnHW_SetUsbFunctionClient(int code);

// The kernel version in a buffer of 14 bytes; the light shell gives its buffer's size, of
// which one byte is kept for the zero.
int cvnHW_GetKernelVersion(char* buffer, int size = CVN_HW_KERNEL_VERSION_BYTES);
int cvnHW_GetSerialNumber(char* buffer);

int cvnHW_Suspend();
int cvnHW_ForceSuspend();
int cvnHW_PowerOff();
int cvnHW_ForceReset();

int cvnHW_SetBacklightLevel(int level);
int cvnHW_BacklightOn();
int cvnHW_BacklightOff();
int cvnHW_IsBacklightOn();

int cvnHW_SetVolume(int volume);
void cvnHW_SetBatteryThresholds(int kind);
void cvnHW_Beep(int level);

int cvnHW_ResetGpsReceiver();
// Fills in the checksum of the frame in message (capacity bytes) from its length field and
// reports the frame's total length; a frame that does not fit the capacity is left alone and
// its length reported as 0.
void cvnHW_CompleteGpsMessage(uint8_t* message, uint32_t capacity, uint32_t* total);
int cvnHW_InstallLightShell();
// count bytes as 2 × count hexadecimal digits and a zero.
int cvnHW_BytesToHex(const uint8_t* bytes, int count, char* text);

// Tests: the backlight state as at the start of the process (on, level 20).
void cvnHW_ResetBacklightState();
