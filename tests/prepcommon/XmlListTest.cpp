/*
 * These tests check that XML lists are refused by depth, size and file type before they can
 * exhaust the stack, the memory or the caller's patience. elementDepth counts nesting up to a
 * limit, parse refuses text that is too deep, and read adds the checks on the file itself. Each
 * refusal is an xml_parser_error that carries the file name, and its message tells the causes
 * apart.
 */
#include "XmlList.h"
#include "support/TestEnv.h"

#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sys/stat.h>

namespace fs = std::filesystem;
using boost::property_tree::xml_parser_error;

namespace {

// Gives depth elements inside one another: nested(2) is <a><a></a></a>, and depth 0 gives an empty
// text.
std::string nested(std::size_t depth, const std::string& name = "a")
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += "<" + name + ">";
    for (std::size_t i = 0; i < depth; ++i)
        text += "</" + name + ">";
    return text;
}

} // namespace

// The count must follow the reader's own idea of where elements start: markup
// inside comments, CDATA, declarations and attribute values is no element.
TEST(XmlList, ElementDepthFollowsTheReader)
{
    // The last case passes its length, 16, because a plain literal would end at the zero byte and
    // hide the elements behind it.
    const struct
    {
        const char* name;
        std::string text;
        std::size_t depth;
    } cases[] = {
        {"empty", "", 0},
        {"one empty element", "<a/>", 1},
        {"nested", "<a><b><c/></b><d></d></a>", 3},
        {"byte order mark", "\xEF\xBB\xBF<a><b/></a>", 2},
        {"comment", "<a><!-- <b><b><b> --></a>", 1},
        {"CDATA", "<a><![CDATA[<b><b>]]></a>", 1},
        {"declaration and instruction", "<?xml version=\"1.0\"?><a><?pi <b><b> ?></a>", 1},
        {"doctype with internal subset", "<!DOCTYPE a [<!ELEMENT a (b)> [<b>]]><a><b/></a>", 2},
        {"other <! markup", "<a><!foo <b>></a>", 1},
        {"markup in attribute values", "<a x='>' y=\"<b><b>\"><c/></a>", 2},
        {"quotes in names", "<a\"><b' q=\"1\"></b'></a\">", 2},
        {"text between elements", "<a>text <b>more</b> tail</a>", 2},
        {"second top element", "<a/><b><c><d/></c></b>", 3},
        {"unclosed: as deep as the reader gets", "<a><b><c>", 3},
        {"text after the end is an error", "<a></a>x<b><c/></b>", 1},
        {"nothing after a zero byte", std::string("<a/>\0<b><c/></b>", 16), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xmllist::elementDepth(c.text, 100), c.depth) << c.name;
    // Past the limit the result is limit + 1, here 257 for a real depth of 1000, so it only says
    // "too deep".
    EXPECT_EQ(xmllist::elementDepth(nested(1000), 256), 257u) << "counting stops past the limit";
}

TEST(XmlList, DeepNestingIsRefusedBeforeParsing)
{
    EXPECT_NO_THROW(xmllist::parse(nested(xmllist::MaxDepth), "list.xml"));
    // This has one element more than MaxDepth but is no deeper: the closing tags bring the count
    // back to 1 before <b/> opens. A count of opening tags alone would refuse it.
    EXPECT_NO_THROW(xmllist::parse("<a>" + nested(xmllist::MaxDepth - 1) + "<b/></a>", "list.xml"));
    for (const std::string& deep : {nested(xmllist::MaxDepth + 1), nested(40000), std::string(280000, '<')}) {
        try {
            xmllist::parse(deep, "list.xml");
            ADD_FAILURE() << "no error for " << deep.substr(0, 20);
        } catch (const xml_parser_error& e) {
            EXPECT_EQ(e.filename(), "list.xml");
            // The text made only of "<" contains no element, so an error is required there but not
            // this message.
            if (deep.find('>') != std::string::npos) {
                EXPECT_EQ(e.message(), "elements nested deeper than 256 levels");
            }
        }
    }
    // Opening tags that an attribute value hides are not counted.
    EXPECT_NO_THROW(xmllist::parse("<a x=\"" + std::string(40000, '<') + "a>\"/>", "list.xml"));
}

TEST(XmlList, ReadsOnlyRegularFilesOfBoundedSize)
{
    const fs::path folder = testsupport::makeTempDir("xml");
    testsupport::writeFileBytes(folder / "ok.xml", "<COPY><COPY64/></COPY>");
    EXPECT_EQ(xmllist::read((folder / "ok.xml").string()).count("COPY"), 1u);

    testsupport::writeFileBytes(folder / "deep.xml", nested(40000));
    // The tags add 7 bytes to MaxSize, so the file is just over the limit.
    testsupport::writeFileBytes(folder / "big.xml", "<a>" + std::string(xmllist::MaxSize, 'x') + "</a>");
    // Opening a pipe for reading normally blocks until a writer comes, and here none does. That is
    // why each read runs in a thread with a time limit.
    ASSERT_EQ(mkfifo((folder / "fifo.xml").c_str(), 0600), 0);
    const struct
    {
        const char* file;
        const char* message;
    } cases[] = {
        {"deep.xml", "elements nested deeper than 256 levels"},
        {"big.xml", "larger than 16 MiB"},
        {"fifo.xml", "not a regular file"},
        {"missing.xml", "No such file or directory"},
    };
    for (const auto& c : cases) {
        const std::string path = (folder / c.file).string();
        auto read = std::async(std::launch::async, [&] {
            try {
                xmllist::read(path);
            } catch (const xml_parser_error& e) {
                return std::make_pair(e.filename(), e.message());
            }
            // Reached when nothing was thrown. The empty name and "read" then fail both
            // comparisons below.
            return std::make_pair(std::string(), std::string("read"));
        });
        ASSERT_EQ(read.wait_for(std::chrono::seconds(20)), std::future_status::ready) << c.file;
        const auto [file, message] = read.get();
        EXPECT_EQ(file, path);
        EXPECT_EQ(message, c.message) << c.file;
    }
}
