/*
 * Creates a private folder tree, points the process's environment variables at it, and offers
 * helpers for files and variables. A TestEnv must exist before makeTempDir is called, since that
 * finds its folder through TestEnv::current(), and before any code reads HOME, TMPDIR or the XDG
 * variables, since values read earlier name other folders.
 */
#include "support/TestEnv.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

namespace {
TestEnv* g_current = nullptr;
}

TestEnv::TestEnv()
{
    const char* base = std::getenv("TESSARIN_TEST_TMP");
    std::string pattern = std::string(base ? base : "/tmp") + "/tessarin-test-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern holds the real path of the new
    // folder afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the test folder");
    m_root = pattern;
    for (const fs::path& dir :
         {home(), tmp(), dataDir(), configHome(), runtimeDir(), childrenDir(), m_root / "data-home", m_root / "cache"})
        fs::create_directories(dir);
    // The XDG specification wants the runtime folder open to its owner alone (mode 0700), while
    // create_directories leaves the mode to the umask.
    fs::permissions(runtimeDir(), fs::perms::owner_all, fs::perm_options::replace);

    setenv("HOME", home().c_str(), 1);
    setenv("TMPDIR", tmp().c_str(), 1);
    setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
    setenv("XDG_DATA_HOME", (m_root / "data-home").c_str(), 1);
    setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtimeDir().c_str(), 1);
    setenv("TESSARIN_DATA_DIR", dataDir().c_str(), 1);
    setenv("TESSARIN_TEST_TMP", childrenDir().c_str(), 1);
    // The device library's log of calls, which tests read.
    setenv("TESSARIN_DEVBRIDGE_CALL_LOG", "1", 1);
    // The first instance stays the current one; the destructor clears the pointer only for that
    // instance.
    if (!g_current)
        g_current = this;
}

TestEnv::~TestEnv()
{
    if (g_current == this)
        g_current = nullptr;
    // With an error code remove_all reports failure without a filesystem_error, which must not
    // leave a destructor.
    std::error_code ec;
    if (!std::getenv("TESSARIN_KEEP_TEST_TMP"))
        fs::remove_all(m_root, ec);
}

TestEnv& TestEnv::current()
{
    if (!g_current)
        throw std::logic_error("no test environment installed");
    return *g_current;
}

ScopedVariable::ScopedVariable(const char* name, const char* value) : m_name(name)
{
    // The old value is copied because setenv may invalidate the pointer. An empty m_before means
    // the variable was unset, which differs from set to "".
    if (const char* before = std::getenv(name))
        m_before = before;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

ScopedVariable::~ScopedVariable()
{
    if (m_before)
        setenv(m_name.c_str(), m_before->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

fs::path makeTempDir(const std::string& stem)
{
    static std::atomic<int> counter{0};
    fs::path dir = TestEnv::current().tmp() / (stem + "-" + std::to_string(++counter));
    fs::create_directories(dir);
    return dir;
}

std::string readFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> entryNames(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    return names;
}

bool holdsFileWithExtension(const fs::path& folder, const std::string& extension)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == extension)
            return true;
    return false;
}

std::string caseName(std::string description)
{
    for (char& c : description) {
        // The cast matters: isalnum is undefined for negative char values. "50% up" becomes
        // "50__up", and a two-byte UTF-8 letter becomes two underscores.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return description;
}

void writeFileBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace testsupport
