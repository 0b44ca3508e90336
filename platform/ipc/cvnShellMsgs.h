// The numbered messages between the navigation application and the shell, and their
// payload sizes and field offsets. Integers are 32-bit little-endian; texts are 8-bit and
// zero-terminated inside their field.
#pragma once

#include <cstdint>

constexpr uint32_t CVN_SHELL_MSG_GET_UNIT_INFO = 1;
constexpr uint32_t CVN_SHELL_MSG_UNIT_INFO = 2;
constexpr uint32_t CVN_SHELL_MSG_SET_BACKLIGHT = 3;
constexpr uint32_t CVN_SHELL_MSG_SET_VOLUME = 4;
constexpr uint32_t CVN_SHELL_MSG_SET_SUSPEND_TIMEOUT = 5;
constexpr uint32_t CVN_SHELL_MSG_SUSPEND_TIMER_ACTIVITY = 6;
constexpr uint32_t CVN_SHELL_MSG_SD_CARD_INSERTED = 7;
constexpr uint32_t CVN_SHELL_MSG_SD_CARD_REMOVED = 8;
constexpr uint32_t CVN_SHELL_MSG_SET_BACKLIGHT_TIMEOUT = 9;
constexpr uint32_t CVN_SHELL_MSG_BACKLIGHT_TIMER_ACTIVITY = 10;
constexpr uint32_t CVN_SHELL_MSG_SET_BATTERY_TYPE = 11;
constexpr uint32_t CVN_SHELL_MSG_POWER_OFF = 12;
constexpr uint32_t CVN_SHELL_MSG_SUSPEND = 13;
constexpr uint32_t CVN_SHELL_MSG_SET_POWEROFF_TIMEOUT = 14;
constexpr uint32_t CVN_SHELL_MSG_POWEROFF_TIMER_ACTIVITY = 15;
constexpr uint32_t CVN_SHELL_MSG_SERIAL_WRITE = 16;
constexpr uint32_t CVN_SHELL_MSG_SET_USB_MODE = 17;
constexpr uint32_t CVN_SHELL_MSG_SET_SERIAL_PARAMS = 18;
constexpr uint32_t CVN_SHELL_MSG_SET_USB_SERIAL_PARAMS = 19;
constexpr uint32_t CVN_SHELL_MSG_POWER_CHANGE = 20;
constexpr uint32_t CVN_SHELL_MSG_STORE_VOLUME = 21;
constexpr uint32_t CVN_SHELL_MSG_SUSPEND_QUIET = 22;
constexpr uint32_t CVN_SHELL_MSG_SET_SUSPEND2_TIMEOUT = 23;
constexpr uint32_t CVN_SHELL_MSG_SUSPEND2_TIMER_ACTIVITY = 24;
constexpr uint32_t CVN_SHELL_MSG_RESUME = 25;
constexpr uint32_t CVN_SHELL_MSG_USB_CONNECTED = 26;
constexpr uint32_t CVN_SHELL_MSG_USB_DISCONNECTED = 27;
constexpr uint32_t CVN_SHELL_MSG_CLOSE_SPLASH = 28;
constexpr uint32_t CVN_SHELL_MSG_SET_LANGUAGE = 29;
constexpr uint32_t CVN_SHELL_MSG_QUERY_ACCEPT_A = 30;
constexpr uint32_t CVN_SHELL_MSG_ACCEPTED_A = 31;
constexpr uint32_t CVN_SHELL_MSG_QUERY_ACCEPT_B = 32;
constexpr uint32_t CVN_SHELL_MSG_ACCEPTED_B = 33;
constexpr uint32_t CVN_SHELL_MSG_RESTART_APPLICATION = 34;
constexpr uint32_t CVN_SHELL_MSG_CLOSE_APPLICATION = 35;
constexpr uint32_t CVN_SHELL_MSG_SHELL_SCREEN_SHOWN = 36;
constexpr uint32_t CVN_SHELL_MSG_PULSE = 37;
constexpr uint32_t CVN_SHELL_MSG_BEEP = 38;
constexpr uint32_t CVN_SHELL_MSG_BACKLIGHT_SWITCHED = 40;
constexpr uint32_t CVN_SHELL_MSG_ENABLE_SERIAL = 41;
constexpr uint32_t CVN_SHELL_MSG_SWITCH_TO_MASS_STORAGE = 42;
constexpr uint32_t CVN_IPC_MSG_REQUEST = 1000;
constexpr uint32_t CVN_IPC_MSG_CONSUMER_ADDED = 1001;
constexpr uint32_t CVN_IPC_MSG_CONSUMER_REMOVED = 1002;

// Payload lengths in bytes.
constexpr uint32_t CVN_SHELL_INT_PAYLOAD = 4;
constexpr uint32_t CVN_SHELL_GET_UNIT_INFO_PAYLOAD = 12;  // application id, process id, IPC address
constexpr uint32_t CVN_SHELL_UNIT_INFO_FIXED = 988;       // block, record length, 4 spare bytes
constexpr uint32_t CVN_SHELL_BACKLIGHT_PAYLOAD = 8;
constexpr uint32_t CVN_SHELL_SD_CARD_PAYLOAD = 32;
constexpr uint32_t CVN_SHELL_SERIAL_WRITE_PAYLOAD = 1028;
constexpr uint32_t CVN_SHELL_SERIAL_DATA_MAX = 1024;
constexpr uint32_t CVN_SHELL_SERIAL_PARAMS_PAYLOAD = 132;
constexpr uint32_t CVN_SHELL_POWER_STATUS_PAYLOAD = 24;
constexpr uint32_t CVN_SHELL_RESUME_PAYLOAD = 8;
constexpr uint32_t CVN_SHELL_LANGUAGE_PAYLOAD = 128;
constexpr uint32_t CVN_SHELL_RESTART_PAYLOAD = 16;
constexpr uint32_t CVN_SHELL_SCREEN_SHOWN_PAYLOAD = 8;
constexpr uint32_t CVN_SHELL_PULSE_PAYLOAD = 8;
constexpr uint32_t CVN_SHELL_BACKLIGHT_SWITCHED_PAYLOAD = 1;

// Unit information (message 2).
constexpr uint32_t CVN_SHELL_UNIT_INFO_BLOCK = 980;
constexpr uint32_t CVN_SHELL_UNIT_MODEL_NAME = 0;
constexpr uint32_t CVN_SHELL_UNIT_MODEL_NUMBER = 128;
constexpr uint32_t CVN_SHELL_UNIT_SERIAL_NUMBER = 260;
constexpr uint32_t CVN_SHELL_UNIT_CORE_VERSION = 396;
constexpr uint32_t CVN_SHELL_UNIT_FIRMWARE_MAJOR = 836;
constexpr uint32_t CVN_SHELL_UNIT_FIRMWARE_MINOR = 840;
constexpr uint32_t CVN_SHELL_UNIT_FIRMWARE_DATE = 852;
constexpr uint32_t CVN_SHELL_UNIT_RECORDS_LENGTH = 980;  // 20 bytes per application record
constexpr uint32_t CVN_SHELL_UNIT_RECORDS = 984;
constexpr uint32_t CVN_SHELL_UNIT_RECORD_SIZE = 20;
