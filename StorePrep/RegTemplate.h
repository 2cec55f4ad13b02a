#pragma once

// The registry template: registry export text in which redirect references
// stand for paths known only on the target machine. The import mode writes
// "impl.reg" under <temp>/Tessarin/InstallProc (references expanded, white
// space trimmed, blank lines left out, every backslash doubled except on key
// lines) and has "regedit.exe" from PATH import it silently. The direct mode
// writes keys, string and number values into the registry's 64-bit view.

#include "KvRegistry.h"

#include <map>
#include <optional>
#include <string>

constexpr int RegTemplateDirect = 1;
constexpr int RegTemplateImport = 2;

// 0 or -1 by the chosen mode's result; another mode does nothing and gives 0.
int applyRegTemplate(const std::string& templatePath, int mode);

// The registry editor's exit code, or -1 when there is no template or no
// file to import. A registry editor that cannot be found or started raises.
int importRegTemplateWithRegedit(const std::string& templatePath);

// The path of the complete "impl.reg", or empty when the template is missing
// or unreadable or the file could not be written whole. Failing to create
// its folder raises.
std::string writeExpandedRegFile(const std::string& templatePath);

// Always 0; a template that cannot be read writes nothing.
int applyRegTemplateDirect(const std::string& templatePath);

using RegTextValues = std::map<std::string, std::string>;
using RegNumberValues = std::map<std::string, uint32_t>;

// "ROOT\sub\key" with ROOT one of the five full root names.
void createRegKey(kvregistry::Registry& registry, const std::string& keyPath);
void writeRegValues(kvregistry::Registry& registry, const std::string& keyPath, const RegTextValues& texts,
                    const RegNumberValues& numbers);
std::optional<kvregistry::Root> rootKeyFromName(const std::string& keyPath);
