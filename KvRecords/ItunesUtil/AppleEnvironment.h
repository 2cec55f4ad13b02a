#pragma once

// Where the Apple support software is and which versions are installed, as
// the registry (kvregistry, the project's stand-in) records them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A display-name part and an install-folder part of an installed program.
using InstalledProgram = std::pair<std::wstring, std::wstring>;

// "InstallDir" of Apple Application Support and "AirTrafficHostDLL" of Apple
// Mobile Device Support; empty when not recorded.
std::wstring appleApplicationSupportFolder();
std::wstring airTrafficHostLibraryPath();

// The Apple files are there, and Apple Application Support is installed on
// the desktop or iTunes as a Store package.
bool isAppleSupportPresent();
// Application Support's InstallDir with its CoreFoundation.dll, and Mobile
// Device Support's AirTrafficHostDLL, exist.
bool areAppleSupportFilesPresent();
bool isAppleApplicationSupportInstalled();
// A Store package of iTunes for this machine's bitness is registered.
bool isStoreITunesInstalled();

// Every wanted pair matches one installed program: its display name holds
// the name part and its install location the folder part (case counts). The
// 32-bit view is searched, then on 64-bit machines the 64-bit view.
bool areProgramsInstalled(const std::vector<InstalledProgram>& wanted);
// The (display name, install location) of every program of the Uninstall key
// of one view (bitness 32 or 64) that has both; -1 when the key is missing.
int listInstalledPrograms(int bitness, std::vector<InstalledProgram>& programs);

enum ProcessorArchitecture : uint16_t
{
    ArchitectureIntel = 0,
    ArchitectureIa64 = 6,
    ArchitectureAmd64 = 9,
    ArchitectureArm64 = 12,
};

struct KvNativeSystemInfo
{
    uint16_t processorArchitecture = ArchitectureIntel;
};

// The machine's processor; TESSARIN_OS_BITS (32 or 64) names the bitness of
// the Windows the registry stands for instead. Nothing for a null record.
void getNativeSystemInfo(KvNativeSystemInfo* info);
// 64 on AMD64 or IA64, else 32.
int nativeBitness();

bool pathExists(const std::wstring& path);

// "Version" of Apple Application Support and of Apple Mobile Device Support
// (64-bit view); empty when not recorded. Read again while empty.
std::wstring appleApplicationSupportVersion();
std::wstring appleMobileDeviceSupportVersion();

constexpr const char* DefaultITunesVersion = "12.6.0.100";
// "Version" of iTunes, else DefaultITunesVersion; read again while it is
// the default.
std::string iTunesVersion();
