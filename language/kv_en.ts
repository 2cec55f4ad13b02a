<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>%1 is running.</source>
        <translation>%1 is running.</translation>
    </message>
    <message>
        <source>Launching, please wait...</source>
        <translation>Launching, please wait...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Device%1 disconnected. Please reconnect and try again.</source>
        <translation>Device%1 disconnected. Please reconnect and try again.</translation>
    </message>
    <message>
        <source>Messages and Voice Mails cannot be transferred if you don&apos;t enter the password below to decrypt iTunes backup.</source>
        <translation>Messages and Voice Mails cannot be transferred if you don&apos;t enter the password below to decrypt iTunes backup.</translation>
    </message>
    <message>
        <source>Wrong password, please try again.</source>
        <translation>Wrong password, please try again.</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Verifying</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Decrypt</translation>
    </message>
    <message>
        <source>Not Decrypt</source>
        <translation>Not Decrypt</translation>
    </message>
    <message>
        <source>Decrypt iTunes Backup</source>
        <translation>Decrypt iTunes Backup</translation>
    </message>
    <message>
        <source>Verifying the password, please wait...</source>
        <translation>Verifying the password, please wait...</translation>
    </message>
    <message>
        <source>Loading database, please wait...</source>
        <translation>Loading database, please wait...</translation>
    </message>
    <message>
        <source>Install Apple Driver</source>
        <translation>Install Apple Driver</translation>
    </message>
    <message>
        <source>Apple driver is required to detect the device.%1Click to start installing%2.</source>
        <translation>Apple driver is required to detect the device.%1Click to start installing%2.</translation>
    </message>
    <message>
        <source>Installing Apple Driver</source>
        <translation>Installing Apple Driver</translation>
    </message>
    <message>
        <source>Tessarin is installing necessary Apple driver for you, please wait a moment...</source>
        <translation>Tessarin is installing necessary Apple driver for you, please wait a moment...</translation>
    </message>
    <message>
        <source>Apple Driver Installation Failed</source>
        <translation>Apple Driver Installation Failed</translation>
    </message>
    <message>
        <source>Sorry, Tessarin failed to install Apple driver for you.%1Click to seek for solutions%2.</source>
        <translation>Sorry, Tessarin failed to install Apple driver for you.%1Click to seek for solutions%2.</translation>
    </message>
    <message>
        <source>Your iTunes is not up to date. %1Click here%2 to download the latest iTunes.</source>
        <translation>Your iTunes is not up to date. %1Click here%2 to download the latest iTunes.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Contact Technical Support</source>
        <translation>Contact Technical Support</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Online Help</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <source>Help Us Translate</source>
        <translation>Help Us Translate</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>Beta</source>
        <translation>Beta</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Transcode</source>
        <translation>Transcode</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Best Quality&apos; while importing.</source>
        <translation>Transcode videos by &apos;Best Quality&apos; while importing.</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Smallest Size&apos; while importing.</source>
        <translation>Transcode videos by &apos;Smallest Size&apos; while importing.</translation>
    </message>
    <message>
        <source>Do not import videos which need to transcode.</source>
        <translation>Do not import videos which need to transcode.</translation>
    </message>
    <message>
        <source>Failed to check for updates.</source>
        <translation>Failed to check for updates.</translation>
    </message>
    <message>
        <source>Checking for a new version...</source>
        <translation>Checking for a new version...</translation>
    </message>
    <message>
        <source>A new version of %1 %2 is available.</source>
        <translation>A new version of %1 %2 is available.</translation>
    </message>
    <message>
        <source>If you want to update now, please visit:</source>
        <translation>If you want to update now, please visit:</translation>
    </message>
    <message>
        <source>You are using the latest version.</source>
        <translation>You are using the latest version.</translation>
    </message>
    <message>
        <source>No device</source>
        <translation>No device</translation>
    </message>
    <message>
        <source>1-Click Transfer</source>
        <translation>1-Click Transfer</translation>
    </message>
    <message>
        <source>Video Downloader</source>
        <translation>Video Downloader</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>Are you sure you want to eject &quot;%1&quot;?</source>
        <translation>Are you sure you want to eject &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Support iOS 8.0 and higher version only</source>
        <translation>Support iOS 8.0 and higher version only</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>App</source>
        <translation>App</translation>
    </message>
    <message>
        <source>Podcast</source>
        <translation>Podcast</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>Device can&apos;t be detected?</source>
        <translation>Device can&apos;t be detected?</translation>
    </message>
    <message>
        <source>Please connect your iOS device with USB cable.</source>
        <translation>Please connect your iOS device with USB cable.</translation>
    </message>
    <message>
        <source>If Tessarin fails to detect your device, please try to:</source>
        <translation>If Tessarin fails to detect your device, please try to:</translation>
    </message>
    <message>
        <source>Reconnect your device</source>
        <translation>Reconnect your device</translation>
    </message>
    <message>
        <source>Try another USB port</source>
        <translation>Try another USB port</translation>
    </message>
    <message>
        <source>Try another USB cable</source>
        <translation>Try another USB cable</translation>
    </message>
    <message>
        <source>Reinstall iTunes</source>
        <translation>Reinstall iTunes</translation>
    </message>
    <message>
        <source>Connecting, please wait...</source>
        <translation>Connecting, please wait...</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Free Space</source>
        <translation>Free Space</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>Device Name</translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation>Phone Number</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>Device Model</translation>
    </message>
    <message>
        <source>Product Type</source>
        <translation>Product Type</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Serial Number</translation>
    </message>
    <message>
        <source>UDID</source>
        <translation>UDID</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Product Version</source>
        <translation>Product Version</translation>
    </message>
    <message>
        <source>Hardware Model</source>
        <translation>Hardware Model</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Voice Mail</source>
        <translation>Voice Mail</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Book</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Bookmark</translation>
    </message>
    <message>
        <source>Camera Roll</source>
        <translation>Camera Roll</translation>
    </message>
    <message>
        <source>Photo Stream</source>
        <translation>Photo Stream</translation>
    </message>
    <message>
        <source>Photo Library</source>
        <translation>Photo Library</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Movie</translation>
    </message>
    <message>
        <source>Home Video</source>
        <translation>Home Video</translation>
    </message>
    <message>
        <source>TV Show</source>
        <translation>TV Show</translation>
    </message>
    <message>
        <source>Music Video</source>
        <translation>Music Video</translation>
    </message>
    <message>
        <source>Photo Video</source>
        <translation>Photo Video</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>Ringtone</source>
        <translation>Ringtone</translation>
    </message>
    <message>
        <source>Audiobook</source>
        <translation>Audiobook</translation>
    </message>
    <message>
        <source>Voice Memo</source>
        <translation>Voice Memo</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>Screenshots</translation>
    </message>
    <message>
        <source>Recently Deleted</source>
        <translation>Recently Deleted</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>picture</translation>
    </message>
    <message>
        <source>No item selected!</source>
        <translation>No item selected!</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected item(s)?</source>
        <translation>Are you sure you want to delete the selected item(s)?</translation>
    </message>
    <message>
        <source>Failed to add music to playlist.</source>
        <translation>Failed to add music to playlist.</translation>
    </message>
    <message>
        <source>No %1 yet.</source>
        <translation>No %1 yet.</translation>
    </message>
    <message>
        <source>Selected: %1/%2 item(s)%3.</source>
        <translation>Selected: %1/%2 item(s)%3.</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>New Album</translation>
    </message>
    <message>
        <source>Transfer Completed!</source>
        <translation>Transfer Completed!</translation>
    </message>
    <message>
        <source>Transfer Cancelled!</source>
        <translation>Transfer Cancelled!</translation>
    </message>
    <message>
        <source>device disconnected</source>
        <translation>device disconnected</translation>
    </message>
    <message>
        <source>transfer cancelled</source>
        <translation>transfer cancelled</translation>
    </message>
    <message>
        <source>Some files fail to transfer.</source>
        <translation>Some files fail to transfer.</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>Solution</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Failed to access files as your iCloud is on.</source>
        <translation>Failed to access files as your iCloud is on.</translation>
    </message>
    <message>
        <source>Contacts and Notes cannot be transferred if you don&apos;t turn off iCloud.</source>
        <translation>Contacts and Notes cannot be transferred if you don&apos;t turn off iCloud.</translation>
    </message>
    <message>
        <source>Please turn off iCloud by steps and then click &quot;Refresh&quot;.</source>
        <translation>Please turn off iCloud by steps and then click &quot;Refresh&quot;.</translation>
    </message>
    <message>
        <source>Open settings on your device</source>
        <translation>Open settings on your device</translation>
    </message>
    <message>
        <source>Go to iCloud</source>
        <translation>Go to iCloud</translation>
    </message>
    <message>
        <source>Turn off %1</source>
        <translation>Turn off %1</translation>
    </message>
    <message>
        <source>Select &quot;Keep on My iPhone&quot;</source>
        <translation>Select &quot;Keep on My iPhone&quot;</translation>
    </message>
    <message>
        <source>Close iCloud</source>
        <translation>Close iCloud</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>All songs</source>
        <translation>All songs</translation>
    </message>
    <message>
        <source>Add Playlist</source>
        <translation>Add Playlist</translation>
    </message>
    <message>
        <source>Create Playlist</source>
        <translation>Create Playlist</translation>
    </message>
    <message>
        <source>Playlist name</source>
        <translation>Playlist name</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>Cannot preview because it exceeds maximum size (100 MB) or is corrupted.</source>
        <translation>Cannot preview because it exceeds maximum size (100 MB) or is corrupted.</translation>
    </message>
    <message>
        <source>Please connect 2 devices at least.</source>
        <translation>Please connect 2 devices at least.</translation>
    </message>
    <message>
        <source>Add to Playlist</source>
        <translation>Add to Playlist</translation>
    </message>
    <message>
        <source>Transfer to This Device</source>
        <translation>Transfer to This Device</translation>
    </message>
    <message>
        <source>Transfer to Other Device</source>
        <translation>Transfer to Other Device</translation>
    </message>
    <message>
        <source>Transfer to Computer</source>
        <translation>Transfer to Computer</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>View by list</source>
        <translation>View by list</translation>
    </message>
    <message>
        <source>View by icon</source>
        <translation>View by icon</translation>
    </message>
    <message>
        <source>Loading, please wait...</source>
        <translation>Loading, please wait...</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>not taken: unknown type</source>
        <translation>not taken: unknown type</translation>
    </message>
    <message>
        <source>Transfer Failed!</source>
        <translation>Transfer Failed!</translation>
    </message>
    <message>
        <source>read from a device backup; cannot be imported</source>
        <translation>read from a device backup; cannot be imported</translation>
    </message>
    <message>
        <source>Cannot export to the target directory, please select another directory and try again.</source>
        <translation>Cannot export to the target directory, please select another directory and try again.</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 file from folder &apos;%1&apos; for you this time.</source>
        <translation>Oops, Tessarin loaded 0 file from folder &apos;%1&apos; for you this time.</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 files on device &apos;%1&apos; for you this time.</source>
        <translation>Oops, Tessarin loaded 0 files on device &apos;%1&apos; for you this time.</translation>
    </message>
    <message>
        <source>There is no item in the imported file.</source>
        <translation>There is no item in the imported file.</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel the transcoding?</source>
        <translation>Are you sure you want to cancel the transcoding?</translation>
    </message>
    <message>
        <source>Transferring(%1/%2):%3</source>
        <translation>Transferring(%1/%2):%3</translation>
    </message>
    <message>
        <source>The following files transfer failed:</source>
        <translation>The following files transfer failed:</translation>
    </message>
    <message>
        <source>Transferred files:%1</source>
        <translation>Transferred files:%1</translation>
    </message>
    <message>
        <source>You have selected %1 items:</source>
        <translation>You have selected %1 items:</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Please tap the &quot;Trust&quot; pop-up on %1&apos;s device. And then click &quot;OK&quot;</source>
        <translation>Please tap the &quot;Trust&quot; pop-up on %1&apos;s device. And then click &quot;OK&quot;</translation>
    </message>
    <message>
        <source>Please reconnect your iOS device if &quot;Trust This Computer&quot; does not pop up on %1&apos;s device.</source>
        <translation>Please reconnect your iOS device if &quot;Trust This Computer&quot; does not pop up on %1&apos;s device.</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping)</source>
        <translation>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping)</translation>
    </message>
    <message>
        <source>Some files need to be converted before transferring to play on the device. (Those files won&apos;t be transferred if skipping)</source>
        <translation>Some files need to be converted before transferring to play on the device. (Those files won&apos;t be transferred if skipping)</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping.)</source>
        <translation>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping.)</translation>
    </message>
    <message>
        <source>Initializing device, please wait...</source>
        <translation>Initializing device, please wait...</translation>
    </message>
    <message>
        <source>Transcoding:%1</source>
        <translation>Transcoding:%1</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>Preparing...</translation>
    </message>
    <message>
        <source>Preparing:%1</source>
        <translation>Preparing:%1</translation>
    </message>
    <message>
        <source>Some files have been successfully transferred to &quot;%1&quot; already.</source>
        <translation>Some files have been successfully transferred to &quot;%1&quot; already.</translation>
    </message>
    <message>
        <source>Loading files</source>
        <translation>Loading files</translation>
    </message>
    <message>
        <source>Loading selected files from &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Loading selected files from &apos;%1&apos; for you, please wait a moment...</translation>
    </message>
    <message>
        <source>Loading selected files on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Loading selected files on device &apos;%1&apos; for you, please wait a moment...</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Select folder</source>
        <translation>Select folder</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>Select file</translation>
    </message>
    <message>
        <source>PC to iDevice</source>
        <translation>PC to iDevice</translation>
    </message>
    <message>
        <source>iDevice to iDevice</source>
        <translation>iDevice to iDevice</translation>
    </message>
    <message>
        <source>iDevice to PC</source>
        <translation>iDevice to PC</translation>
    </message>
    <message>
        <source>Video formats not supported by Apple need to transcode to be playable on device.</source>
        <translation>Video formats not supported by Apple need to transcode to be playable on device.</translation>
    </message>
    <message>
        <source>Import Completed</source>
        <translation>Import Completed</translation>
    </message>
    <message>
        <source>Copy Completed</source>
        <translation>Copy Completed</translation>
    </message>
    <message>
        <source>Transfer Completed</source>
        <translation>Transfer Completed</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>iCloud Is Still On</source>
        <translation>iCloud Is Still On</translation>
    </message>
    <message>
        <source>iCloud on device &apos;%1&apos; is still on, please try again or click &apos;Skip&apos; to abort transferring Contacts and Notes.</source>
        <translation>iCloud on device &apos;%1&apos; is still on, please try again or click &apos;Skip&apos; to abort transferring Contacts and Notes.</translation>
    </message>
    <message>
        <source>Invalid iTunes Backup Password</source>
        <translation>Invalid iTunes Backup Password</translation>
    </message>
    <message>
        <source>Please try again or click &apos;Skip&apos; to abort transferring messages and voice mails.</source>
        <translation>Please try again or click &apos;Skip&apos; to abort transferring messages and voice mails.</translation>
    </message>
    <message>
        <source>Verifying iCloud</source>
        <translation>Verifying iCloud</translation>
    </message>
    <message>
        <source>Verifying iCloud on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Verifying iCloud on device &apos;%1&apos; for you, please wait a moment...</translation>
    </message>
    <message>
        <source>Verifying iTunes Backup Password</source>
        <translation>Verifying iTunes Backup Password</translation>
    </message>
    <message>
        <source>Verifying iTunes backup password for you, please wait a moment...</source>
        <translation>Verifying iTunes backup password for you, please wait a moment...</translation>
    </message>
    <message>
        <source>Contact and note won&apos;t be transferred if skipping</source>
        <translation>Contact and note won&apos;t be transferred if skipping</translation>
    </message>
    <message>
        <source>Messages and voice mails won&apos;t be transferred if skipping.</source>
        <translation>Messages and voice mails won&apos;t be transferred if skipping.</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>First Name</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Last Name</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Work</translation>
    </message>
    <message>
        <source>PC</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>I would like to download video to </source>
        <translation>I would like to download video to </translation>
    </message>
    <message>
        <source>Please enter or copy link</source>
        <translation>Please enter or copy link</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Hot Video Link</source>
        <translation>Hot Video Link</translation>
    </message>
    <message>
        <source>Analyzing, please wait...</source>
        <translation>Analyzing, please wait...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Participate in Customer Experience Improvement Program</source>
        <translation>Participate in Customer Experience Improvement Program</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>No File</translation>
    </message>
    <message>
        <source>I got it</source>
        <translation>I got it</translation>
    </message>
    <message>
        <source>Select a head portrait</source>
        <translation>Select a head portrait</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg)</source>
        <translation>Images (*.png *.jpg)</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Start Date</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>End Date</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Document Size</source>
        <translation>Document Size</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Date Modified</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Date Created</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>App Size</source>
        <translation>App Size</translation>
    </message>
    <message>
        <source>Videos that need transcoding were skipped.</source>
        <translation>Videos that need transcoding were skipped.</translation>
    </message>
    <message>
        <source>Skipped, as they need transcoding: %1.</source>
        <translation>Skipped, as they need transcoding: %1.</translation>
    </message>
    <message>
        <source>Device%1 disconnected: %2 item(s) are on it, %3 failed.</source>
        <translation>Device%1 disconnected: %2 item(s) are on it, %3 failed.</translation>
    </message>
    <message>
        <source>not a type this category takes</source>
        <translation>not a type this category takes</translation>
    </message>
    <message>
        <source>skipped, as it needs transcoding</source>
        <translation>skipped, as it needs transcoding</translation>
    </message>
    <message>
        <source>left out by the setting &quot;%1&quot;</source>
        <translation>left out by the setting &quot;%1&quot;</translation>
    </message>
    <message>
        <source>A playlist named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>A playlist named &quot;%1&quot; already exists. Please choose another name.</translation>
    </message>
    <message>
        <source>An album named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>An album named &quot;%1&quot; already exists. Please choose another name.</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>too large</translation>
    </message>
    <message>
        <source>a page of another category</source>
        <translation>a page of another category</translation>
    </message>
    <message>
        <source>page missing from its series</source>
        <translation>page missing from its series</translation>
    </message>
    <message>
        <source>holds no records</source>
        <translation>holds no records</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>damaged</translation>
    </message>
    <message>
        <source>changed while it was read</source>
        <translation>changed while it was read</translation>
    </message>
    <message>
        <source>no space on the device</source>
        <translation>no space on the device</translation>
    </message>
    <message>
        <source>cannot be converted</source>
        <translation>cannot be converted</translation>
    </message>
    <message>
        <source>no space in the PC&apos;s temporary folder</source>
        <translation>no space in the PC&apos;s temporary folder</translation>
    </message>
    <message>
        <source>conversion stopped</source>
        <translation>conversion stopped</translation>
    </message>
    <message>
        <source>not a picture</source>
        <translation>not a picture</translation>
    </message>
    <message>
        <source>Choose a device</source>
        <translation>Choose a device</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <translation>Download failed: %1</translation>
    </message>
    <message>
        <source>the site could not be reached</source>
        <translation>the site could not be reached</translation>
    </message>
</context>
</TS>
