// make-demo-device <device folder> [options]: builds a demo device for the
// folder-device library (see usage below).

#include "DemoDevice.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: make-demo-device <device folder> [options]\n"
    "  --name NAME              device name (default \"Demo iPhone\")\n"
    "  --ipad                   the facts of an iPad\n"
    "  --index N                wanted device number\n"
    "  --photos N               photos (default 300)\n"
    "  --photo-size WxH         photo size in pixels, at most 12 megapixels (default 320x240)\n"
    "  --songs N, --videos N    songs (default 12), videos (default 3)\n"
    "  --contacts N, --notes N, --bookmarks N   records (defaults 13, 5, 5)\n"
    "  --threads N              message threads (default 3)\n"
    "  --messages N             messages per thread (default 4)\n"
    "  --attachment-threads N   threads whose first message has a picture attached (default 1)\n";

// Takes a decimal number from 0 to 1000000: "12" gives 12, while "", "12x" and "-1" are refused.
// The upper limit also keeps the cast to int within range. On failure out keeps its old value.
bool readCount(const char* text, int& out)
{
    char* end = nullptr;
    // strtol reports overflow through errno but never sets it back to zero, so an error left by an
    // earlier call would refuse a good number.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno || end == text || *end || v < 0 || v > 1000000)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool readSize(const char* text, int& width, int& height)
{
    const char* x = std::strchr(text, 'x');
    // The text is split at the first 'x': "640x480" reads "640" from a temporary copy and "480" in
    // place. "640x" fails on its empty second half, with width already written by then.
    return x && readCount(std::string(text, x).c_str(), width) && readCount(x + 1, height);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // pictures are painted without text: no window system needed
    devbridge::DemoOptions o;
    struct CountOption
    {
        const char* flag;
        int* value;
    };
    // Each entry points into o, so a matched flag stores its number straight into the options.
    const CountOption counts[] = {{"--index", &o.index},         {"--photos", &o.photos},
                                  {"--songs", &o.songs},         {"--videos", &o.videos},
                                  {"--contacts", &o.contacts},   {"--notes", &o.notes},
                                  {"--bookmarks", &o.bookmarks}, {"--threads", &o.threads},
                                  {"--messages", &o.messages},   {"--attachment-threads", &o.attachmentThreads}};
    bool ok = true;
    for (int i = 1; ok && i < argc; ++i) {
        const char* arg = argv[i];
        // Null when the flag is the last argument; the branches that need a value test for that
        // first.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        const auto count = std::find_if(std::begin(counts), std::end(counts),
                                        [&](const CountOption& c) { return !std::strcmp(arg, c.flag); });
        if (count != std::end(counts)) {
            ok = value && readCount(value, *count->value);
            ++i;
        } else if (!std::strcmp(arg, "--photo-size")) {
            ok = value && readSize(value, o.photoWidth, o.photoHeight);
            ++i;
        } else if (!std::strcmp(arg, "--name")) {
            ok = value != nullptr;
            o.name = value ? value : "";
            ++i;
        } else if (!std::strcmp(arg, "--ipad")) {
            o.ipad = true;
        } else if (arg[0] != '-' && o.folder.empty()) {
            // The first argument that is no flag names the folder. A second one falls through to
            // the branch below and ends in the usage text.
            o.folder = arg;
        } else {
            ok = false;
        }
    }
    if (!ok || o.folder.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Exit code 2 marks a command line that cannot be used, found before makeDemoDevice is called;
    // 1 marks a build that failed. Success prints just the folder to stdout.
    if (const std::string problem = devbridge::checkDemoOptions(o); !problem.empty()) {
        std::fprintf(stderr, "make-demo-device: %s\n%s", problem.c_str(), kUsage);
        return 2;
    }
    const std::string error = devbridge::makeDemoDevice(o);
    if (!error.empty()) {
        std::fprintf(stderr, "make-demo-device: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", o.folder.c_str());
    return 0;
}
