#include "ApiNameScanner.h"

#include "UniqueFd.h"
#include "support/TestEnv.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>

namespace {

// Every (record, offset) of every old name, by comparing at each position.
std::vector<std::pair<std::size_t, std::uint64_t>> plainSearch(const std::string& contents)
{
    const ApiRenameTable& table = apiRenameTable();
    std::vector<std::pair<std::size_t, std::uint64_t>> hits;
    for (std::size_t k = 0; k < table.size(); ++k) {
        const std::string_view name = table[k].oldText();
        for (std::size_t i = 0; i + name.size() <= contents.size(); ++i) {
            if (contents.compare(i, name.size(), name) == 0)
                hits.emplace_back(k, i);
        }
    }
    return hits;
}

std::vector<std::pair<std::size_t, std::uint64_t>> scan(const std::filesystem::path& file, std::size_t blockSize)
{
    kvplatform::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    ApiNameScanner scanner(apiRenameTable());
    EXPECT_TRUE(scanner.scanFile(fd.get(), blockSize));
    std::vector<std::pair<std::size_t, std::uint64_t>> hits;
    for (const ApiHit& hit : scanner.hits())
        hits.emplace_back(static_cast<std::size_t>(hit.rename - apiRenameTable().data()), hit.offset);
    return hits;
}

// Random text over the names' own letters (many near misses), with names and
// name fragments planted at random places, some touching or overlapping.
std::string randomContents(std::mt19937& random, std::size_t size)
{
    const ApiRenameTable& table = apiRenameTable();
    const std::string letters("_stroknycpfwaeGIVSWCx\0", 22);
    std::string contents(size, ' ');
    for (char& c : contents)
        c = letters[random() % letters.size()];
    for (std::size_t n = size / 40; n > 0; --n) {
        std::string_view name = table[random() % table.size()].oldText();
        if (random() % 3 == 0)
            name = name.substr(0, name.size() - 1 - random() % 3);
        if (name.size() <= size)
            contents.replace(random() % (size - name.size() + 1), name.size(), name);
    }
    return contents;
}

} // namespace

// The scanner reads in blocks and searches in vector-sized strides: names
// across block edges, near the end and in short files must all be found
// exactly once, in table order then by offset.
TEST(ApiNameScanner, findsWhatAPlainSearchFinds)
{
    std::mt19937 random(2024);
    const std::size_t sizes[] = {0, 5, 8, 40, 63, 64, 65, 100, 1000, 5000, 70000};
    const std::size_t blockSizes[] = {1, 7, 26, 64, 4096, ApiNameScanner::kDefaultBlockSize};
    for (std::size_t size : sizes) {
        for (int round = 0; round < 4; ++round) {
            const std::string contents = randomContents(random, size);
            const auto file = testsupport::makeTempDir() / "sample.bin";
            testsupport::writeFileBytes(file, contents);
            const auto expected = plainSearch(contents);
            for (std::size_t blockSize : blockSizes)
                ASSERT_EQ(scan(file, blockSize), expected) << "size " << size << ", block " << blockSize;
        }
    }
}

TEST(ApiNameScanner, reportsAReadError)
{
    kvplatform::UniqueFd directory(::open(testsupport::makeTempDir().c_str(), O_RDONLY | O_DIRECTORY));
    ApiNameScanner scanner(apiRenameTable());
    EXPECT_FALSE(scanner.scanFile(directory.get()));
}
