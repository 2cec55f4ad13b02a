#pragma once

// Detection of the Apple support software in the registry: the desktop
// installation (Apple Application Support and Apple Mobile Device Support)
// and the Store package of iTunes, and the Windows version.

#include <memory>
#include <string>
#include <vector>

// The install folder of the Store package of iTunes, once found.
class CItunes
{
public:
    static std::shared_ptr<CItunes> instance();

    // Takes the first registered package named AppleInc.iTunes for this
    // bitness (x64 or x86) and keeps its folder when the Apple libraries are
    // in it.
    bool findStorePackage();
    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder;
};

struct UninstallEntry
{
    std::string displayName;
    std::string installLocation;
};

// Matches an entry whose display name contains the first text and whose
// install location contains the second.
struct UninstallPattern
{
    std::string displayNamePart;
    std::string installLocationPart;
};

// 0: not usable; 1: the desktop Apple support is installed; 2: Windows 10
// with a usable Store package.
int checkAppleEnvironment();

bool isDesktopAppleSupportInstalled();

// The entries of the Uninstall key in the 32-bit (bits 32) or 64-bit view
// that have both a display name and an install location; -1 when the key
// does not exist.
int listUninstallEntries(int bits, std::vector<UninstallEntry>& list);

// Every pattern matches an entry of the 32-bit view or, on 64-bit Windows,
// of the 64-bit view.
bool findUninstallEntries(const std::vector<UninstallPattern>& patterns);

// CurrentMajorVersionNumber of the registry's Windows NT\CurrentVersion key;
// 0 when it is not recorded.
int windowsMajorVersion();
