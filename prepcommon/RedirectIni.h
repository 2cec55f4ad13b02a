#pragma once

// The variable engine over "setupPrep_redirect.ini": named text variables
// whose values refer to other variables as {%NAME%} and to special folders
// as {%#n#%} (n a CSIDL number). The section [StrEqual64] or [StrEqual32],
// chosen by getOsBits, defines the variables; [WORKARG] redirectCount bounds
// the expansion passes over the table (3 by default). SELFDIR is the folder
// of the running program.

#include <map>
#include <memory>
#include <optional>
#include <string>

class CRedirectIni
{
public:
    // Name to value, ordered by the names' bytes.
    using Variables = std::map<std::string, std::string>;

    // The process-wide instance. The first load builds it from the predefined
    // variables and SELFDIR and reads the file; a later load with another
    // non-empty path re-reads into the same table. Errors of the INI reader
    // (missing file, syntax) propagate and leave no new instance.
    static void load(std::string iniPath, Variables predefined);
    static std::shared_ptr<CRedirectIni> instance();
    // The variable's value; empty when it is unknown or nothing is loaded.
    static std::string getValue(const std::string& name);
    // Expands the text with the process-wide instance; unchanged without one.
    static void expandLoaded(std::string& text);

    // A table holding the non-empty-named predefined variables and, when
    // known, SELFDIR; the file is not read yet.
    CRedirectIni(std::string iniPath, const Variables& predefined, const std::optional<std::string>& selfDir);

    // Reads the file (nothing for an empty path) and runs the passes.
    void readIni();

    // Replaces every reference whose name is known; unknown references stay
    // as written, and an empty one ({%%}) ends the expansion of the text.
    // Replaced text is scanned again, so references inside a value expand in
    // the same call. A reference met again inside its own expansion, one
    // nested more than MaxNesting deep, or one that would grow the text past
    // MaxExpandedLength stays as written too. Work stays linear in the size
    // of what is expanded; a text that would take more than MaxWork steps
    // raises boost::property_tree::ini_parser_error.
    void expand(std::string& text) const;

    void setValue(const std::string& name, const std::string& value);
    std::string value(const std::string& name) const;
    const Variables& variables() const { return m_variables; }

    static constexpr int DefaultRedirectCount = 3;
    static constexpr std::size_t MaxExpandedLength = 64 * 1024;
    static constexpr std::size_t MaxNesting = 64;
    // Bounds of one expand() call and of the passes of readIni() together,
    // in characters scanned and placed.
    static constexpr std::size_t MaxWork = 1u << 20;
    static constexpr std::size_t MaxPassesWork = 4u << 20;
    // All values together after the passes; a file that expands further
    // raises boost::property_tree::ini_parser_error.
    static constexpr std::size_t MaxTableSize = 1u << 20;

private:
    void expandFrom(std::string& text, const std::optional<std::string>& owner, std::size_t& work) const;
    bool anyValueHasReference() const;

    Variables m_variables;
    std::string m_iniPath;
};

// The folder of a special-folder name "#n#"; empty for another name or for a
// number without a folder.
std::string specialFolderPath(const std::string& name);
