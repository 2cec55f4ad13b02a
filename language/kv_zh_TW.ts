<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>%1 is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launching, please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device%1 disconnected. Please reconnect and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messages and Voice Mails cannot be transferred if you don&apos;t enter the password below to decrypt iTunes backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong password, please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Decrypt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrypt iTunes Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verifying the password, please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading database, please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install Apple Driver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apple driver is required to detect the device.%1Click to start installing%2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installing Apple Driver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tessarin is installing necessary Apple driver for you, please wait a moment...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apple Driver Installation Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry, Tessarin failed to install Apple driver for you.%1Click to seek for solutions%2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your iTunes is not up to date. %1Click here%2 to download the latest iTunes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Technical Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help Us Translate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcode vidoes by &apos;Best Quality&apos; while importing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcode vidoes by &apos;Smallest Size&apos; while importing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not import videos which need to transcode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to check for updates.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking for a new version...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new version of %1 %2 is available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you want to update now, please visit:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are using the latest version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1-Click Transfer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Downloader</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to eject this device?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support iOS 8.0 and higher version only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graphic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Podcast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device can&apos;t be detected?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please connect your iOS device with USB cable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If Tessarin fails to detect your device, please try to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reconnect your device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try another USB port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try another USB cable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reinstall iTunes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting, please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Product Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Product Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Region</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice Mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera Roll</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo Stream</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Movie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TV Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Music Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Music</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ringtone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audiobook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice Memo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Album</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recently Deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No item selected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected item(s)?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to add music to playlist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No %1 yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected: %1/%2 item(s)%3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Album</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer Completed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer Cancelled!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some files fail to transfer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to access files as your iCloud is on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contacts and Notes cannot be transferred if you don&apos;t turn off iCloud.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please turn off iCloud by steps and then click &quot;Refresh&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open settings on your device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to iCloud</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn off %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &quot;Keep on My iPhone&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close iCloud</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All songs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Playlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Playlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playlist name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot preview because it exceeds maximum size (100 MB) or is corrupted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please connect 2 devices at least.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to Playlist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer to This Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer to Other Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer to Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View by list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View by icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading, please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Artist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot export to the target directory, please select another directory and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 file from folder &apos;%1&apos; for you this time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 files on device &apos;%1&apos; for you this time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no item in the imported file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to cancel the transcoding?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transferring(%1/%2):%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The following files transfer failed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfered files:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have selected %1 items:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please tap the &quot;Trust&quot; pop-up on %1&apos;s device. And then click &quot;OK&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please reconnect your iOS device if &quot;Trust This Computer&quot; does not pup up on %1&apos;s device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initializing device, please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcoding:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some files have been successfully transferred to &quot;%1&quot; already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading selected files from &apos;%1&apos; for you, please wait a moment...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading selected files on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PC to iDevice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>iDevice to iDevice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>iDevice to PC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video formats not supported by Apple need to transcode to be playable on device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>iCloud Is Still On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>iCloud on device &apos;%1&apos; is still on, please try again or click &apos;Skip&apos; to abort transferring Contacts and Notes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid iTunes Backup Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please try again or click &apos;Skip&apos; to abort transferring messages and voice mails.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verifying iCloud</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verifying iCloud on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verifying iTunes Backup Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verifying iTunes backup password for you, please wait a moment...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact and note won&apos;t be transferred if skipping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messages and voice mails won&apos;t be transferred if skipping.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I would like to download video to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter or copy link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hot Video Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analyzing, please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Participate in Customer Experience Improvement Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I got it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a head portrait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (*.png *.jpg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Author</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
