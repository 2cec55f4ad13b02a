// make-demo-device <device folder> [--name NAME] [--photos N] [--songs N] [--videos N]
// Builds a demo device for the folder-device library.

#include "DemoDevice.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns the command line into DemoOptions, hands them to makeDemoDevice() and maps the outcome to
// an exit code: 2 for bad arguments, 1 for a failed build, 0 for success. Errors go to stderr, so
// stdout carries the folder path alone and only after success. An empty folder doubles as the mark
// of bad arguments.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // pictures are painted without text: no window system needed
    devbridge::DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--name") && i + 1 < argc)
            options.name = argv[++i];
        else if (!std::strcmp(argv[i], "--photos") && i + 1 < argc)
            options.photos = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--songs") && i + 1 < argc)
            options.songs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--videos") && i + 1 < argc)
            options.videos = std::atoi(argv[++i]);
        else if (argv[i][0] != '-' && options.folder.empty())
            options.folder = argv[i];
        else
            options.folder.clear(), i = argc;
    }
    // A second folder, an unknown option or an option without its value ("demo --photos") clears
    // the folder and ends the loop, so it lands here like a missing folder.
    if (options.folder.empty() || options.photos < 0 || options.songs < 0 || options.videos < 0) {
        std::fprintf(stderr,
                     "usage: make-demo-device <device folder> [--name NAME] [--photos N] [--songs N] [--videos N]\n");
        return 2;
    }
    const std::string error = devbridge::makeDemoDevice(options);
    if (!error.empty()) {
        std::fprintf(stderr, "make-demo-device: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", options.folder.c_str());
    return 0;
}
