<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>%1 is running.</source>
        <translation>%1 is al actief.</translation>
    </message>
    <message>
        <source>Launching, please wait...</source>
        <translation>Bezig met starten, even geduld...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Afbreken</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nee</translation>
    </message>
    <message>
        <source>Device%1 disconnected. Please reconnect and try again.</source>
        <translation>Apparaat%1 losgekoppeld. Sluit het opnieuw aan en probeer het nog eens.</translation>
    </message>
    <message>
        <source>Messages and Voice Mails cannot be transferred if you don&apos;t enter the password below to decrypt iTunes backup.</source>
        <translation>Berichten en voicemails kunnen niet worden overgezet als u hieronder niet het wachtwoord invoert om de iTunes-reservekopie te ontsleutelen.</translation>
    </message>
    <message>
        <source>Wrong password, please try again.</source>
        <translation>Onjuist wachtwoord, probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Controleren</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Ontsleutelen</translation>
    </message>
    <message>
        <source>Not Decrypt</source>
        <translation>Niet ontsleutelen</translation>
    </message>
    <message>
        <source>Decrypt iTunes Backup</source>
        <translation>iTunes-reservekopie ontsleutelen</translation>
    </message>
    <message>
        <source>Verifying the password, please wait...</source>
        <translation>Wachtwoord wordt gecontroleerd, even geduld...</translation>
    </message>
    <message>
        <source>Loading database, please wait...</source>
        <translation>Database wordt geladen, even geduld...</translation>
    </message>
    <message>
        <source>Install Apple Driver</source>
        <translation>Apple-stuurprogramma installeren</translation>
    </message>
    <message>
        <source>Apple driver is required to detect the device.%1Click to start installing%2.</source>
        <translation>Het Apple-stuurprogramma is nodig om het apparaat te herkennen.%1Klik om de installatie te starten%2.</translation>
    </message>
    <message>
        <source>Installing Apple Driver</source>
        <translation>Apple-stuurprogramma wordt geïnstalleerd</translation>
    </message>
    <message>
        <source>Tessarin is installing necessary Apple driver for you, please wait a moment...</source>
        <translation>Tessarin installeert het benodigde Apple-stuurprogramma, even geduld...</translation>
    </message>
    <message>
        <source>Apple Driver Installation Failed</source>
        <translation>Installatie van Apple-stuurprogramma mislukt</translation>
    </message>
    <message>
        <source>Sorry, Tessarin failed to install Apple driver for you.%1Click to seek for solutions%2.</source>
        <translation>Helaas kon Tessarin het Apple-stuurprogramma niet installeren.%1Klik om naar oplossingen te zoeken%2.</translation>
    </message>
    <message>
        <source>Your iTunes is not up to date. %1Click here%2 to download the latest iTunes.</source>
        <translation>Uw iTunes is niet up-to-date. %1Klik hier%2 om de nieuwste iTunes te downloaden.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Contact Technical Support</source>
        <translation>Contact opnemen met technische ondersteuning</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Online help</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Controleren op updates</translation>
    </message>
    <message>
        <source>Help Us Translate</source>
        <translation>Help ons vertalen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Over</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Terug</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Meer</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Volgende</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Versie: %1</translation>
    </message>
    <message>
        <source>Beta</source>
        <translation>Bèta</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Taal</translation>
    </message>
    <message>
        <source>Transcode</source>
        <translation>Converteren</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Best Quality&apos; while importing.</source>
        <translation>Video&apos;s bij het importeren converteren naar &apos;Beste kwaliteit&apos;.</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Smallest Size&apos; while importing.</source>
        <translation>Video&apos;s bij het importeren converteren naar &apos;Kleinste bestand&apos;.</translation>
    </message>
    <message>
        <source>Do not import videos which need to transcode.</source>
        <translation>Video&apos;s die geconverteerd moeten worden niet importeren.</translation>
    </message>
    <message>
        <source>Failed to check for updates.</source>
        <translation>Kan niet controleren op updates.</translation>
    </message>
    <message>
        <source>Checking for a new version...</source>
        <translation>Zoeken naar een nieuwe versie...</translation>
    </message>
    <message>
        <source>A new version of %1 %2 is available.</source>
        <translation>Er is een nieuwe versie van %1 (%2) beschikbaar.</translation>
    </message>
    <message>
        <source>If you want to update now, please visit:</source>
        <translation>Wilt u nu bijwerken, ga dan naar:</translation>
    </message>
    <message>
        <source>You are using the latest version.</source>
        <translation>U gebruikt de nieuwste versie.</translation>
    </message>
    <message>
        <source>No device</source>
        <translation>Geen apparaat</translation>
    </message>
    <message>
        <source>1-Click Transfer</source>
        <translation>Overzetten met 1 klik</translation>
    </message>
    <message>
        <source>Video Downloader</source>
        <translation>Videodownloader</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>beschikbaar</translation>
    </message>
    <message>
        <source>Are you sure you want to eject &quot;%1&quot;?</source>
        <translation>Weet u zeker dat u &apos;%1&apos; wilt uitwerpen?</translation>
    </message>
    <message>
        <source>Support iOS 8.0 and higher version only</source>
        <translation>Alleen iOS 8.0 en hoger wordt ondersteund</translation>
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
        <translation>Bericht</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>Device can&apos;t be detected?</source>
        <translation>Apparaat wordt niet herkend?</translation>
    </message>
    <message>
        <source>Please connect your iOS device with USB cable.</source>
        <translation>Sluit uw iOS-apparaat aan met een USB-kabel.</translation>
    </message>
    <message>
        <source>If Tessarin fails to detect your device, please try to:</source>
        <translation>Als Tessarin uw apparaat niet herkent, probeer dan het volgende:</translation>
    </message>
    <message>
        <source>Reconnect your device</source>
        <translation>Sluit het apparaat opnieuw aan</translation>
    </message>
    <message>
        <source>Try another USB port</source>
        <translation>Gebruik een andere USB-poort</translation>
    </message>
    <message>
        <source>Try another USB cable</source>
        <translation>Gebruik een andere USB-kabel</translation>
    </message>
    <message>
        <source>Reinstall iTunes</source>
        <translation>Installeer iTunes opnieuw</translation>
    </message>
    <message>
        <source>Connecting, please wait...</source>
        <translation>Bezig met verbinden, even geduld...</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Afbeelding</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Overig</translation>
    </message>
    <message>
        <source>Free Space</source>
        <translation>Vrije ruimte</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>Apparaatnaam</translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation>Telefoonnummer</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>Apparaatmodel</translation>
    </message>
    <message>
        <source>Product Type</source>
        <translation>Producttype</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Serienummer</translation>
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
        <translation>Productversie</translation>
    </message>
    <message>
        <source>Hardware Model</source>
        <translation>Hardwaremodel</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Regio</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notitie</translation>
    </message>
    <message>
        <source>Voice Mail</source>
        <translation>Voicemail</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Boek</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Bladwijzer</translation>
    </message>
    <message>
        <source>Camera Roll</source>
        <translation>Filmrol</translation>
    </message>
    <message>
        <source>Photo Stream</source>
        <translation>Fotostream</translation>
    </message>
    <message>
        <source>Photo Library</source>
        <translation>Fotobibliotheek</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Home Video</source>
        <translation>Thuisvideo</translation>
    </message>
    <message>
        <source>TV Show</source>
        <translation>Tv-programma</translation>
    </message>
    <message>
        <source>Music Video</source>
        <translation>Videoclip</translation>
    </message>
    <message>
        <source>Photo Video</source>
        <translation>Fotovideo</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Muziek</translation>
    </message>
    <message>
        <source>Ringtone</source>
        <translation>Beltoon</translation>
    </message>
    <message>
        <source>Audiobook</source>
        <translation>Audioboek</translation>
    </message>
    <message>
        <source>Voice Memo</source>
        <translation>Spraakmemo</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>Schermafbeeldingen</translation>
    </message>
    <message>
        <source>Recently Deleted</source>
        <translation>Recent verwijderd</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>Afbeeldingen</translation>
    </message>
    <message>
        <source>No item selected!</source>
        <translation>Geen item geselecteerd!</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected item(s)?</source>
        <translation>Weet u zeker dat u de geselecteerde item(s) wilt verwijderen?</translation>
    </message>
    <message>
        <source>Failed to add music to playlist.</source>
        <translation>Kan de muziek niet aan de afspeellijst toevoegen.</translation>
    </message>
    <message>
        <source>No %1 yet.</source>
        <translation>%1: nog geen items.</translation>
    </message>
    <message>
        <source>Selected: %1/%2 item(s)%3.</source>
        <translation>Geselecteerd: %1/%2 item(s)%3.</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alles selecteren</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nieuw album</translation>
    </message>
    <message>
        <source>Transfer Completed!</source>
        <translation>Overzetten voltooid!</translation>
    </message>
    <message>
        <source>Transfer Cancelled!</source>
        <translation>Overzetten geannuleerd!</translation>
    </message>
    <message>
        <source>device disconnected</source>
        <translation>apparaat losgekoppeld</translation>
    </message>
    <message>
        <source>transfer cancelled</source>
        <translation>overzetten geannuleerd</translation>
    </message>
    <message>
        <source>Some files fail to transfer.</source>
        <translation>Sommige bestanden konden niet worden overgezet.</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>Oplossing</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Vernieuwen</translation>
    </message>
    <message>
        <source>Failed to access files as your iCloud is on.</source>
        <translation>Geen toegang tot de bestanden omdat iCloud is ingeschakeld.</translation>
    </message>
    <message>
        <source>Contacts and Notes cannot be transferred if you don&apos;t turn off iCloud.</source>
        <translation>Contacten en notities kunnen niet worden overgezet als u iCloud niet uitschakelt.</translation>
    </message>
    <message>
        <source>Please turn off iCloud by steps and then click &quot;Refresh&quot;.</source>
        <translation>Schakel iCloud uit met de volgende stappen en klik dan op &apos;Vernieuwen&apos;.</translation>
    </message>
    <message>
        <source>Open settings on your device</source>
        <translation>Open Instellingen op uw apparaat</translation>
    </message>
    <message>
        <source>Go to iCloud</source>
        <translation>Ga naar iCloud</translation>
    </message>
    <message>
        <source>Turn off %1</source>
        <translation>Schakel %1 uit</translation>
    </message>
    <message>
        <source>Select &quot;Keep on My iPhone&quot;</source>
        <translation>Kies &apos;Bewaar op mijn iPhone&apos;</translation>
    </message>
    <message>
        <source>Close iCloud</source>
        <translation>iCloud uitschakelen</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alles</translation>
    </message>
    <message>
        <source>All songs</source>
        <translation>Alle nummers</translation>
    </message>
    <message>
        <source>Add Playlist</source>
        <translation>Afspeellijst toevoegen</translation>
    </message>
    <message>
        <source>Create Playlist</source>
        <translation>Afspeellijst maken</translation>
    </message>
    <message>
        <source>Playlist name</source>
        <translation>Naam van afspeellijst</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Foto&apos;s</translation>
    </message>
    <message>
        <source>Cannot preview because it exceeds maximum size (100 MB) or is corrupted.</source>
        <translation>Geen voorvertoning mogelijk: het bestand is groter dan 100 MB of beschadigd.</translation>
    </message>
    <message>
        <source>Please connect 2 devices at least.</source>
        <translation>Sluit minstens 2 apparaten aan.</translation>
    </message>
    <message>
        <source>Add to Playlist</source>
        <translation>Aan afspeellijst toevoegen</translation>
    </message>
    <message>
        <source>Transfer to This Device</source>
        <translation>Naar dit apparaat overzetten</translation>
    </message>
    <message>
        <source>Transfer to Other Device</source>
        <translation>Naar ander apparaat overzetten</translation>
    </message>
    <message>
        <source>Transfer to Computer</source>
        <translation>Naar computer overzetten</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Toevoegen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>View by list</source>
        <translation>Als lijst weergeven</translation>
    </message>
    <message>
        <source>View by icon</source>
        <translation>Als pictogrammen weergeven</translation>
    </message>
    <message>
        <source>Loading, please wait...</source>
        <translation>Bezig met laden, even geduld...</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Artiest</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Duur</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Grootte</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Bestandsnaam</translation>
    </message>
    <message>
        <source>not taken: unknown type</source>
        <translation>niet overgenomen: onbekend type</translation>
    </message>
    <message>
        <source>Transfer Failed!</source>
        <translation>Overzetten mislukt!</translation>
    </message>
    <message>
        <source>read from a device backup; cannot be imported</source>
        <translation>gelezen uit een back-up van het apparaat; kan niet worden geïmporteerd</translation>
    </message>
    <message>
        <source>Cannot export to the target directory, please select another directory and try again.</source>
        <translation>Exporteren naar de doelmap is niet mogelijk. Kies een andere map en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 file from folder &apos;%1&apos; for you this time.</source>
        <translation>Helaas, Tessarin heeft deze keer geen bestanden uit de map &apos;%1&apos; geladen.</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 files on device &apos;%1&apos; for you this time.</source>
        <translation>Helaas, Tessarin heeft deze keer geen bestanden van het apparaat &apos;%1&apos; geladen.</translation>
    </message>
    <message>
        <source>There is no item in the imported file.</source>
        <translation>Het geïmporteerde bestand bevat geen items.</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel the transcoding?</source>
        <translation>Weet u zeker dat u het converteren wilt annuleren?</translation>
    </message>
    <message>
        <source>Transferring(%1/%2):%3</source>
        <translation>Bezig met overzetten (%1/%2): %3</translation>
    </message>
    <message>
        <source>The following files transfer failed:</source>
        <translation>Het overzetten van de volgende bestanden is mislukt:</translation>
    </message>
    <message>
        <source>Transferred files:%1</source>
        <translation>Overgezette bestanden:%1</translation>
    </message>
    <message>
        <source>You have selected %1 items:</source>
        <translation>U hebt %1 items geselecteerd:</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Overzetten</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Overslaan</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Doorgaan</translation>
    </message>
    <message>
        <source>Please tap the &quot;Trust&quot; pop-up on %1&apos;s device. And then click &quot;OK&quot;</source>
        <translation>Tik op &apos;Vertrouw&apos; in de melding op het apparaat van %1 en klik daarna op &apos;OK&apos;</translation>
    </message>
    <message>
        <source>Please reconnect your iOS device if &quot;Trust This Computer&quot; does not pop up on %1&apos;s device.</source>
        <translation>Sluit uw iOS-apparaat opnieuw aan als &apos;Vertrouw deze computer?&apos; niet verschijnt op het apparaat van %1.</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping)</source>
        <translation>Sommige video&apos;s moeten vóór het overzetten worden geconverteerd om op het apparaat te kunnen worden afgespeeld. (Als u dit overslaat, worden die video&apos;s niet overgezet)</translation>
    </message>
    <message>
        <source>Some files need to be converted before transferring to play on the device. (Those files won&apos;t be transferred if skipping)</source>
        <translation>Sommige bestanden moeten vóór de overdracht worden geconverteerd om op het apparaat te kunnen worden afgespeeld. (Die bestanden worden niet overgedragen als u overslaat)</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping.)</source>
        <translation>Sommige video&apos;s moeten vóór het overzetten worden geconverteerd om op het apparaat te kunnen worden afgespeeld. (Als u dit overslaat, worden die video&apos;s niet overgezet.)</translation>
    </message>
    <message>
        <source>Initializing device, please wait...</source>
        <translation>Apparaat wordt voorbereid, even geduld...</translation>
    </message>
    <message>
        <source>Transcoding:%1</source>
        <translation>Bezig met converteren: %1</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>Voorbereiden...</translation>
    </message>
    <message>
        <source>Preparing:%1</source>
        <translation>Voorbereiden: %1</translation>
    </message>
    <message>
        <source>Some files have been successfully transferred to &quot;%1&quot; already.</source>
        <translation>Sommige bestanden zijn al overgezet naar &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Loading files</source>
        <translation>Bestanden laden</translation>
    </message>
    <message>
        <source>Loading selected files from &apos;%1&apos; for you, please wait a moment...</source>
        <translation>De geselecteerde bestanden uit &apos;%1&apos; worden geladen, even geduld...</translation>
    </message>
    <message>
        <source>Loading selected files on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>De geselecteerde bestanden op apparaat &apos;%1&apos; worden geladen, even geduld...</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importeren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
    <message>
        <source>Select folder</source>
        <translation>Map selecteren</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>Bestand selecteren</translation>
    </message>
    <message>
        <source>PC to iDevice</source>
        <translation>Pc naar iDevice</translation>
    </message>
    <message>
        <source>iDevice to iDevice</source>
        <translation>iDevice naar iDevice</translation>
    </message>
    <message>
        <source>iDevice to PC</source>
        <translation>iDevice naar pc</translation>
    </message>
    <message>
        <source>Video formats not supported by Apple need to transcode to be playable on device.</source>
        <translation>Videoformaten die Apple niet ondersteunt, moeten worden geconverteerd om op het apparaat te kunnen worden afgespeeld.</translation>
    </message>
    <message>
        <source>Import Completed</source>
        <translation>Importeren voltooid</translation>
    </message>
    <message>
        <source>Copy Completed</source>
        <translation>Kopiëren voltooid</translation>
    </message>
    <message>
        <source>Transfer Completed</source>
        <translation>Overzetten voltooid</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Voltooien</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Bekijken</translation>
    </message>
    <message>
        <source>iCloud Is Still On</source>
        <translation>iCloud staat nog aan</translation>
    </message>
    <message>
        <source>iCloud on device &apos;%1&apos; is still on, please try again or click &apos;Skip&apos; to abort transferring Contacts and Notes.</source>
        <translation>iCloud staat nog aan op apparaat &apos;%1&apos;. Probeer het opnieuw of klik op &apos;Overslaan&apos; om contacten en notities niet over te zetten.</translation>
    </message>
    <message>
        <source>Invalid iTunes Backup Password</source>
        <translation>Ongeldig wachtwoord voor iTunes-reservekopie</translation>
    </message>
    <message>
        <source>Please try again or click &apos;Skip&apos; to abort transferring messages and voice mails.</source>
        <translation>Probeer het opnieuw of klik op &apos;Overslaan&apos; om berichten en voicemails niet over te zetten.</translation>
    </message>
    <message>
        <source>Verifying iCloud</source>
        <translation>iCloud controleren</translation>
    </message>
    <message>
        <source>Verifying iCloud on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>iCloud op apparaat &apos;%1&apos; wordt gecontroleerd, even geduld...</translation>
    </message>
    <message>
        <source>Verifying iTunes Backup Password</source>
        <translation>Wachtwoord van iTunes-reservekopie controleren</translation>
    </message>
    <message>
        <source>Verifying iTunes backup password for you, please wait a moment...</source>
        <translation>Het wachtwoord van de iTunes-reservekopie wordt gecontroleerd, even geduld...</translation>
    </message>
    <message>
        <source>Contact and note won&apos;t be transferred if skipping</source>
        <translation>Als u dit overslaat, worden contacten en notities niet overgezet</translation>
    </message>
    <message>
        <source>Messages and voice mails won&apos;t be transferred if skipping.</source>
        <translation>Als u dit overslaat, worden berichten en voicemails niet overgezet.</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Maken</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Voornaam</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Achternaam</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Bedrijf</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bewerken</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Thuis</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Werk</translation>
    </message>
    <message>
        <source>PC</source>
        <translation>Pc</translation>
    </message>
    <message>
        <source>I would like to download video to </source>
        <translation>Ik wil de video downloaden naar </translation>
    </message>
    <message>
        <source>Please enter or copy link</source>
        <translation>Voer een link in of plak deze</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Downloaden</translation>
    </message>
    <message>
        <source>Hot Video Link</source>
        <translation>Populaire videosites</translation>
    </message>
    <message>
        <source>Analyzing, please wait...</source>
        <translation>Bezig met analyseren, even geduld...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Bezig met downloaden...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Downloaden mislukt</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimaliseren</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoomen</translation>
    </message>
    <message>
        <source>Participate in Customer Experience Improvement Program</source>
        <translation>Deelnemen aan het programma voor verbetering van de gebruikerservaring</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Venster</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>Geen bestand</translation>
    </message>
    <message>
        <source>I got it</source>
        <translation>Begrepen</translation>
    </message>
    <message>
        <source>Select a head portrait</source>
        <translation>Contactfoto kiezen</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg)</source>
        <translation>Afbeeldingen (*.png *.jpg)</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versie</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Begindatum</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>Einddatum</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolutie</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notities</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Indeling</translation>
    </message>
    <message>
        <source>Document Size</source>
        <translation>Documentgrootte</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Datum gewijzigd</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Datum aangemaakt</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Auteur</translation>
    </message>
    <message>
        <source>App Size</source>
        <translation>Grootte van app</translation>
    </message>
    <message>
        <source>Videos that need transcoding were skipped.</source>
        <translation>Video&apos;s die geconverteerd moeten worden, zijn overgeslagen.</translation>
    </message>
    <message>
        <source>Skipped, as they need transcoding: %1.</source>
        <translation>Overgeslagen, omdat ze geconverteerd moeten worden: %1.</translation>
    </message>
    <message>
        <source>Device%1 disconnected: %2 item(s) are on it, %3 failed.</source>
        <translation>Apparaat%1 losgekoppeld: %2 item(s) staan erop, %3 mislukt.</translation>
    </message>
    <message>
        <source>not a type this category takes</source>
        <translation>geen type dat deze categorie opneemt</translation>
    </message>
    <message>
        <source>skipped, as it needs transcoding</source>
        <translation>overgeslagen, omdat het omgezet moet worden</translation>
    </message>
    <message>
        <source>left out by the setting &quot;%1&quot;</source>
        <translation>weggelaten door de instelling &apos;%1&apos;</translation>
    </message>
    <message>
        <source>A playlist named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>Er bestaat al een afspeellijst met de naam &apos;%1&apos;. Kies een andere naam.</translation>
    </message>
    <message>
        <source>An album named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>Er bestaat al een album met de naam &apos;%1&apos;. Kies een andere naam.</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Reden</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>kan niet worden gelezen</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>te groot</translation>
    </message>
    <message>
        <source>a page of another category</source>
        <translation>een pagina van een andere categorie</translation>
    </message>
    <message>
        <source>page missing from its series</source>
        <translation>pagina ontbreekt in de reeks</translation>
    </message>
    <message>
        <source>holds no records</source>
        <translation>bevat geen items</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>beschadigd</translation>
    </message>
    <message>
        <source>changed while it was read</source>
        <translation>gewijzigd tijdens het lezen</translation>
    </message>
    <message>
        <source>no space on the device</source>
        <translation>geen ruimte op het apparaat</translation>
    </message>
    <message>
        <source>cannot be converted</source>
        <translation>kan niet worden geconverteerd</translation>
    </message>
    <message>
        <source>no space in the PC&apos;s temporary folder</source>
        <translation>geen ruimte in de tijdelijke map van de pc</translation>
    </message>
    <message>
        <source>conversion stopped</source>
        <translation>conversie gestopt</translation>
    </message>
    <message>
        <source>not a picture</source>
        <translation>geen afbeelding</translation>
    </message>
    <message>
        <source>Choose a device</source>
        <translation>Kies een apparaat</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>&apos;%1&apos;</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <translation>Downloaden mislukt: %1</translation>
    </message>
    <message>
        <source>the site could not be reached</source>
        <translation>de site was niet bereikbaar</translation>
    </message>
</context>
</TS>
