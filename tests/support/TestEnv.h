#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A private folder tree for one test process. HOME, TMPDIR, the XDG folders
// and the program's data folder all point into it, so tests run in parallel
// without touching the user's files. Removed again on destruction, with the
// trees of the processes started from it (children that are killed or end
// with _Exit make theirs inside it).
class TestEnv
{
public:
    TestEnv();
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    // The process-wide instance installed by the test main.
    static TestEnv& current();

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path home() const { return m_root / "home"; }
    std::filesystem::path tmp() const { return m_root / "tmp"; }
    std::filesystem::path dataDir() const { return m_root / "data"; }
    std::filesystem::path configHome() const { return m_root / "config"; }
    std::filesystem::path runtimeDir() const { return m_root / "run"; }
    std::filesystem::path childrenDir() const { return m_root / "children"; }

private:
    std::filesystem::path m_root;
};

// An environment variable set (or, for a null value, unset) for a scope and
// restored after it: the locale a library reads, say.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_before;
};

// A fresh empty folder under the test's temporary tree.
std::filesystem::path makeTempDir(const std::string& stem = "dir");

// Reads a whole file as bytes; empty when it cannot be read.
std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);
// The names in folder, hidden ones included, in no particular order; none when it cannot be read.
std::vector<std::string> entryNames(const std::filesystem::path& folder);
// Whether a file below folder, in hidden folders too, ends in extension (".part").
bool holdsFileWithExtension(const std::filesystem::path& folder, const std::string& extension);

// A description made fit to name a parameterised case: every character but
// ASCII letters and digits becomes "_".
std::string caseName(std::string description);

} // namespace testsupport
