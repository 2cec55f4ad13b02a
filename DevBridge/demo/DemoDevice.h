#pragma once

// Builds a realistic folder device for demos: photos with dates and albums,
// songs and videos with tags made by FFmpeg, contacts with non-ASCII names,
// notes, message threads (some with an attachment), a bookmark tree,
// playlists and calendar events. Every device made gets its own serial
// number, device id and network addresses, as two real devices do.

#include <cstdint>
#include <string>

namespace devbridge {

struct DemoOptions
{
    std::string folder; // the device folder to create; must not exist or be empty
    std::string name = "Demo iPhone";
    bool ipad = false; // the facts of an iPad instead of an iPhone
    int index = 0; // wanted device number; 0: any
    int photos = 300;
    int photoWidth = 320;
    int photoHeight = 240;
    int songs = 12;
    int videos = 3;
    int contacts = 13;
    int notes = 5;
    int bookmarks = 5;
    int threads = 3; // message threads
    int messages = 4; // messages per thread
    int attachmentThreads = 1; // the first threads whose first message has a picture attached
};

// Photos hold at most the pixels of a 12-megapixel camera (4032x3024).
constexpr int64_t kMaxDemoPhotoPixels = int64_t(4032) * 3024;

// Returns "" when the options can be used, else what is wrong with them.
std::string checkDemoOptions(const DemoOptions& options);

// Returns "" on success, else what went wrong.
std::string makeDemoDevice(const DemoOptions& options);

} // namespace devbridge
