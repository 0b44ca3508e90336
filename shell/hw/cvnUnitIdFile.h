// The two description files a PC reads on the SD card while the unit is its mass storage:
// "Unit.xml", the unit information as one line of XML, and "USBTrans\Unit_ID.dat", eighteen
// "name=value" lines of 8-bit text with the versions of the shell and the navigation program.
// The shell writes "Unit_ID.dat" too; the light shell writes both when it takes over.
#pragma once

#include "cvnFileVersion.h"
#include "cvnUnitInfo.h"

#include <string>
#include <string_view>

// kernelVersion null: it could not be read ("00.00.00.0000" is written instead).
std::string cvnUnitIdText(const cvnUnitInfo_t& info, const char* kernelVersion, const cvnFileVersion_t& shell,
                          const cvnFileVersion_t& navigator);

// "Unit.xml" as one line without a line end. Texts are read within their fields and escaped,
// so that a "&" or "<" of the shell's texts keeps the document well-formed; the document is
// ISO-8859-1 as it declares: a character beyond it is written as a character reference.
std::string cvnUnitXmlText(const cvnUnitInfo_t& info);

// Writes "Unit.xml" at the device path, replacing an existing file; false when the file cannot
// be created or written whole.
bool cvnWriteUnitXml(const cvnUnitInfo_t& info, std::u16string_view path);

// The program files whose versions "Unit_ID.dat" carries; the light shell's copy takes the
// shell's version from the shell's program "cvnShell.exe".
constexpr char16_t kCvnShellProgramFile[] = u"\\HDD\\App\\KestraShell.exe";
constexpr char16_t kCvnLightShellShellProgramFile[] = u"\\HDD\\App\\cvnShell.exe";
constexpr char16_t kCvnNavigatorProgramFile[] = u"\\HDD\\App\\Kestra2WinCE.exe";

// Writes "Unit_ID.dat" at the device path with the kernel version and the versions of the
// shell's and the navigation program's files, its lines ending in CR LF; a read-only file of
// an earlier run is made writable first. False when the file cannot be created or written whole.
bool cvnWriteUnitIdFile(const cvnUnitInfo_t& info, std::u16string_view path,
                        const char16_t* shellProgramFile = kCvnShellProgramFile);

// The light shell's step before the PC sees the card: finds the card's folder and
// identification, takes the identification into the unit information when it differs, and
// writes "Unit.xml" and "USBTrans\Unit_ID.dat" on the card. False, with nothing written and the
// information unchanged, when there is no card folder or no card identification.
bool cvnWriteDeviceFiles(cvnUnitInfo_t& info);
