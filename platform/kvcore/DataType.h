#pragma once

// The data types of device content (EDataType, the second segment of every
// category and item id) and the categories of the device page that group them
// (ECategory). One numbering for the program and the device library.

enum EDataType : int
{
    DT_None = -1, // no data type, in the file-type lookups
    DT_MusicAllSong = 0,
    DT_Ringtone = 1,
    DT_AudioBook = 2,
    DT_Music = 3, // playlists: containers of songs
    DT_VoiceMemo = 4,
    DT_Movies = 5,
    DT_HomeVideo = 6,
    DT_TVShows = 7,
    DT_MusicVideo = 8,
    DT_Timelapse = 9,
    DT_Slomo = 10,
    DT_Album = 11, // photo albums: containers of photos
    DT_PhotoLibrary = 12,
    DT_Cameraroll = 13,
    DT_PhotoVideo = 14,
    DT_PhotoStream = 15,
    DT_PhotoShare = 16,
    DT_Photo = 17,
    DT_Bursts = 18,
    DT_Panoramas = 19,
    DT_SafariBookmark = 20,
    DT_SafariHistory = 21,
    DT_Book = 22,
    DT_App = 23,
    DT_PodCast = 24,
    DT_ItunesU = 25,
    DT_Note = 26,
    DT_VoiceMail = 27,
    DT_Message = 28,
    DT_Contact = 29,
    DT_Calendar = 30,
    DT_NoDefault = 33, // defaultTypeOfCategory of a category without one
};

constexpr int DT_First = DT_MusicAllSong;
constexpr int DT_Last = DT_Calendar;

// "A_DATATYPE" of playlists, albums and bookmark folders.
constexpr int DT_ContainerValue = 5120;

// "A_MEDIATYPE" of a video among songs and videos, and of a video podcast episode.
constexpr int MT_Video = 0x100003;
constexpr int MT_PodcastVideo = 6;

enum ECategory : int
{
    CT_More = 34, // the default category
    CT_Audio = 35,
    CT_Video = 36,
    CT_Picture = 37,
    CT_Bookmark = 38,
    CT_Book = 39,
    CT_App = 40,
    CT_Podcast = 41,
    CT_Note = 42,
    CT_VoiceMail = 43,
    CT_Message = 44,
    CT_Contact = 45,
    CT_Calendar = 46,
    CT_AllFiles = 47, // all importable files, for the file filter only
    CT_MoreDisplay = 48, // "More" as a translated name only
};
