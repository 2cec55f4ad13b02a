#pragma once

// Builds a realistic folder device for demos: photos with dates and albums,
// songs and videos with tags made by FFmpeg, contacts with non-ASCII names,
// notes, message threads, a bookmark tree, playlists and calendar events.

#include <string>

namespace devbridge {

struct DemoOptions
{
    std::string folder;    // the device folder to create; must not exist or be empty
    std::string name = "Demo iPhone";
    int photos = 300;
    int songs = 12;
    int videos = 3;
};

// Returns "" on success, else what went wrong.
std::string makeDemoDevice(const DemoOptions& options);

} // namespace devbridge
