#pragma once

// What an import does with the files the device cannot play: the stored
// transcode type ([TRANSCODING] "type", default 1), which the Settings
// window changes and the main window hands to the device library. Types 1
// and 2 convert them (best quality, smallest size); type 0 leaves them out.

// The stored type; a text that is no number reads 0, as the library is handed it.
int storedTranscodeType();

// Whether imports leave out the files that need converting (type 0).
bool importsLeaveConversionsOut();

// The Settings window's option texts, untranslated (context "QObject").
extern const char* const kTranscodeBestQualityOption;
extern const char* const kTranscodeSmallestSizeOption;
extern const char* const kTranscodeLeaveOutOption;
