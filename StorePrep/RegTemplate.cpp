/*
 * Applies a registry template in one of two ways that share one line reader. The import way builds
 * the expanded text in memory, writes it as impl.reg and waits for regedit.exe to take it in. The
 * direct way gathers the values below a key line and writes them through the registry object once
 * the next key line or the end of the template is reached. Redirect references are expanded from
 * the variables held by CRedirectIni, so those have to be loaded before either way is used.
 */
#include "RegTemplate.h"

#include "HostInfo.h"
#include "OwnFolder.h"
#include "RedirectIni.h"
#include "ReplacingFile.h"
#include "TextRules.h"
#include "WideText.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/process/child.hpp>
#include <boost/process/search_path.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The template's lines as both modes use them: references expanded, white
// space trimmed, empty lines skipped. Lines are read whole, whatever their
// length.
class RegTemplateLines
{
public:
    explicit RegTemplateLines(const std::string& templatePath) : m_in(templatePath, std::ios::binary) { }

    bool isOpen() const { return m_in.is_open(); }
    // True when the template was read to its end without an error.
    bool readWhole() const { return m_in.eof() && !m_in.bad(); }

    // Gives the next usable line, never an empty one; callers rely on that when they call front()
    // and back(). False means that reading stopped, for which readWhole() tells the end of the
    // file from an error.
    bool next(std::string& line)
    {
        while (std::getline(m_in, line)) {
            if (line.empty())
                continue;
            // Expansion comes before trimming, so white space brought in by a variable is removed
            // too, and a line that expands to nothing is skipped. The trim also takes the carriage
            // return that binary reading leaves on CRLF lines.
            CRedirectIni::expandLoaded(line);
            boost::algorithm::trim(line, std::locale::classic());
            if (!line.empty())
                return true;
        }
        return false;
    }

private:
    std::ifstream m_in;
};

bool isKeyLine(const std::string& line)
{
    // One bracket is enough here, whereas the direct mode takes a line for a key only with both.
    // The line must not be empty.
    return line.front() == '[' || line.back() == ']';
}

// "<temp>/Tessarin/InstallProc", a folder of the user's own: links and other
// users' folders on the way are refused (see kvplatform::OwnFolder).
kvplatform::OwnFolder implRegFolder()
{
    kvplatform::OwnFolder folder = kvplatform::OwnFolder::forProduct(fs::temp_directory_path().string(), "Tessarin",
                                                                     {"InstallProc"});
    // Raised rather than reported, so the caller's handler gets the folder's path and error code
    // along with the text.
    if (!folder.ready())
        throw fs::filesystem_error("no folder of this user's own for impl.reg: " + folder.error(), folder.path(),
                                   std::error_code(folder.errorCode(), std::generic_category()));
    return folder;
}

// The data of a direct-mode value that is not quoted: a decimal number read
// as by "%d", or dword: with up to eight hex digits; nothing otherwise.
std::optional<uint32_t> directNumber(const std::string& data)
{
    std::size_t pos = data.find_first_not_of(" \t\n\v\f\r");
    if (pos != std::string::npos && (data[pos] == '+' || data[pos] == '-'))
        ++pos;
    // One digit after the optional sign is enough to choose the decimal reading. The cast wraps
    // negative numbers: -1 is stored as 4294967295.
    if (pos != std::string::npos && pos < data.size() && data[pos] >= '0' && data[pos] <= '9')
        return static_cast<uint32_t>(leadingInt(data));
    const std::string prefix = "dword:";
    const std::string digits = data.substr(0, prefix.size()) == prefix ? data.substr(prefix.size()) : std::string();
    // At most eight hex digits keep the value within 32 bits, and checking them first means
    // std::stoul cannot throw. "dword:0000001f" gives 31, while "dword:" alone gives nothing. The
    // prefix is matched in lower case only.
    if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    return static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
}

// Root and subkey of "ROOT\sub\key"; nothing for an empty path, one without
// a backslash or an unknown root.
std::optional<std::pair<kvregistry::Root, std::wstring>> splitKeyPath(const std::string& keyPath)
{
    const auto slash = keyPath.find('\\');
    if (keyPath.empty() || slash == std::string::npos)
        return std::nullopt;
    const auto root = rootKeyFromName(keyPath);
    if (!root)
        return std::nullopt;
    // "HKEY_USERS\a\b" becomes the Users root and the subkey "a\b"; the first backslash belongs to
    // neither.
    return std::make_pair(*root, widetext::fromUtf8(keyPath.substr(slash + 1)));
}

} // namespace

int applyRegTemplate(const std::string& templatePath, int mode)
{
    int result = 0;
    if (mode == RegTemplateImport)
        result = importRegTemplateWithRegedit(templatePath);
    else if (mode == RegTemplateDirect)
        result = applyRegTemplateDirect(templatePath);
    // Folds the result into 0 or -1, so a positive exit code of regedit.exe also counts as
    // failure. Exceptions pass through to the caller.
    return result == 0 ? 0 : -1;
}

int importRegTemplateWithRegedit(const std::string& templatePath)
{
    if (templatePath.empty()) {
        reportFailure("no registry template named");
        return -1;
    }
    const std::string regFile = writeExpandedRegFile(templatePath);
    // An empty path means that the writer has already reported the reason, so no second message is
    // given.
    if (regFile.empty() || !fs::exists(regFile))
        return -1;
    const auto regedit = boost::process::search_path("regedit.exe");
    if (regedit.empty())
        throw std::runtime_error("regedit.exe is not on PATH");
    // "/s" keeps regedit.exe from asking for confirmation. The path is an argument of its own, so
    // spaces in it do not split it.
    boost::process::child editor(regedit, "/s", regFile);
    if (!editor.valid())
        return -1;
    // The exit code is only meaningful after the wait.
    editor.wait();
    const int code = editor.exit_code();
    if (code != 0)
        reportFailure("regedit.exe could not import " + regFile + " (exit code " + std::to_string(code) + ")");
    return code;
}

std::string writeExpandedRegFile(const std::string& templatePath)
{
    if (templatePath.empty() || !fs::exists(templatePath)) {
        reportFailure("registry template not found: " + templatePath);
        return {};
    }
    // Called outside the try block below: a folder that cannot be used raises to the caller, while
    // a failed write of the file is reported and gives an empty path.
    const kvplatform::OwnFolder folder = implRegFolder();
    const fs::path output = fs::path(folder.path()) / "impl.reg";
    RegTemplateLines lines(templatePath);
    if (!lines.isOpen()) {
        reportFailure("cannot read the registry template " + templatePath);
        return {};
    }
    std::string text;
    std::string line;
    while (lines.next(line)) {
        // Backslashes in the data of a .reg file must be escaped, those in a key path must not.
        // "Dir"="C:\Temp" is written as "Dir"="C:\\Temp"; a backslash already doubled in the
        // template comes out as four.
        if (!isKeyLine(line))
            boost::algorithm::replace_all(line, "\\", "\\\\");
        text += line;
        text += "\r\n";
    }
    // Checked before the output is opened, so a template that breaks off midway never replaces an
    // earlier impl.reg with a partial one.
    if (!lines.readWhole()) {
        reportFailure("cannot read the registry template " + templatePath + " to its end");
        return {};
    }
    try {
        kvplatform::ReplacingFile out(folder.fd(), folder.path(), "impl.reg");
        out.write(text);
        out.commit();
    } catch (const fs::filesystem_error& e) {
        reportFailure(std::string("cannot write impl.reg: ") + e.what());
        return {};
    }
    return output.string();
}

// Keeps the values of one key at a time in two maps, one for strings and one for numbers. They
// belong to currentKey, which stays empty until the first key line; values before that line are
// dropped, because an empty path has no root.
int applyRegTemplateDirect(const std::string& templatePath)
{
    kvregistry::Registry registry;
    RegTemplateLines lines(templatePath);
    std::string currentKey;
    RegTextValues texts;
    RegNumberValues numbers;
    std::string line;
    while (lines.next(line)) {
        if (line.front() == '[' && line.back() == ']') {
            const std::string key = line.substr(1, line.size() - 2);
            createRegKey(registry, key);
            // The maps still hold the values of the previous key, so they must be written under
            // currentKey before they are cleared and currentKey moves on.
            writeRegValues(registry, currentKey, texts, numbers);
            texts.clear();
            numbers.clear();
            currentKey = key;
            continue;
        }
        // The first equals sign divides the line, so the data may contain more of them: in
        // "A"="x=y" the data is "x=y".
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string name = line.substr(0, equals);
        trimUnquote(name);
        std::string data = boost::algorithm::trim_copy(line.substr(equals + 1), std::locale::classic());
        if (!data.empty() && data.front() == '"' && data.back() == '"') {
            trimUnquote(data);
            // A name is kept in one map only, so the last usable line for it wins whatever its
            // type: "A"="x" followed by "A"=5 leaves just the number 5. Data that is neither
            // quoted nor a number changes nothing.
            numbers.erase(name);
            texts[name] = data;
        } else if (auto number = directNumber(data)) {
            texts.erase(name);
            numbers[name] = *number;
        }
    }
    // No key line follows the last key, so its values are written here. For a template without key
    // lines both calls do nothing.
    createRegKey(registry, currentKey);
    writeRegValues(registry, currentKey, texts, numbers);
    return 0;
}

void createRegKey(kvregistry::Registry& registry, const std::string& keyPath)
{
    // A path with an unknown root is passed over in silence. This covers "-HKEY_USERS\a" from a
    // deletion line "[-HKEY_USERS\a]", which deletes nothing.
    if (auto key = splitKeyPath(keyPath))
        registry.createKey(key->first, key->second, kvregistry::View::Key64);
}

void writeRegValues(kvregistry::Registry& registry, const std::string& keyPath, const RegTextValues& texts,
                    const RegNumberValues& numbers)
{
    if (texts.empty() && numbers.empty())
        return;
    const auto key = splitKeyPath(keyPath);
    // The key may be absent because its creation failed; its values are then dropped.
    if (!key || !registry.keyExists(key->first, key->second, kvregistry::View::Key64))
        return;
    // The maps are sorted, so values are written in order of name and not in template order. A
    // failed write ends its own loop only: after a failing string the numbers are still tried.
    for (const auto& [name, text] : texts) {
        if (!registry.setValue(key->first, key->second, widetext::fromUtf8(name),
                               kvregistry::Value::string(widetext::fromUtf8(text)), kvregistry::View::Key64))
            break;
    }
    for (const auto& [name, number] : numbers) {
        if (!registry.setValue(key->first, key->second, widetext::fromUtf8(name), kvregistry::Value::dword(number),
                               kvregistry::View::Key64))
            break;
    }
}

std::optional<kvregistry::Root> rootKeyFromName(const std::string& keyPath)
{
    static const std::pair<const char*, kvregistry::Root> roots[] = {
        {"HKEY_CLASSES_ROOT", kvregistry::Root::ClassesRoot},
        {"HKEY_CURRENT_USER", kvregistry::Root::CurrentUser},
        {"HKEY_USERS", kvregistry::Root::Users},
        {"HKEY_LOCAL_MACHINE", kvregistry::Root::LocalMachine},
        {"HKEY_CURRENT_CONFIG", kvregistry::Root::CurrentConfig},
    };
    // The comparison is exact, so short forms such as "HKLM" or lower case names give nothing.
    // Without a backslash the whole text is taken as the root name.
    const std::string rootName = keyPath.substr(0, keyPath.find('\\'));
    for (const auto& [name, root] : roots) {
        if (rootName == name)
            return root;
    }
    return std::nullopt;
}
