<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>%1 is running.</source>
        <translation>%1 wird bereits ausgeführt.</translation>
    </message>
    <message>
        <source>Launching, please wait...</source>
        <translation>Wird gestartet, bitte warten...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Device%1 disconnected. Please reconnect and try again.</source>
        <translation>Gerät%1 getrennt. Bitte erneut verbinden und noch einmal versuchen.</translation>
    </message>
    <message>
        <source>Messages and Voice Mails cannot be transferred if you don&apos;t enter the password below to decrypt iTunes backup.</source>
        <translation>Nachrichten und Voicemails können nicht übertragen werden, wenn Sie unten nicht das Passwort zum Entschlüsseln des iTunes-Backups eingeben.</translation>
    </message>
    <message>
        <source>Wrong password, please try again.</source>
        <translation>Falsches Passwort, bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Wird geprüft</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Entschlüsseln</translation>
    </message>
    <message>
        <source>Not Decrypt</source>
        <translation>Nicht entschlüsseln</translation>
    </message>
    <message>
        <source>Decrypt iTunes Backup</source>
        <translation>iTunes-Backup entschlüsseln</translation>
    </message>
    <message>
        <source>Verifying the password, please wait...</source>
        <translation>Das Passwort wird geprüft, bitte warten...</translation>
    </message>
    <message>
        <source>Loading database, please wait...</source>
        <translation>Datenbank wird geladen, bitte warten...</translation>
    </message>
    <message>
        <source>Install Apple Driver</source>
        <translation>Apple-Treiber installieren</translation>
    </message>
    <message>
        <source>Apple driver is required to detect the device.%1Click to start installing%2.</source>
        <translation>Der Apple-Treiber wird benötigt, um das Gerät zu erkennen.%1Klicken Sie hier, um die Installation zu starten%2.</translation>
    </message>
    <message>
        <source>Installing Apple Driver</source>
        <translation>Apple-Treiber wird installiert</translation>
    </message>
    <message>
        <source>Tessarin is installing necessary Apple driver for you, please wait a moment...</source>
        <translation>Tessarin installiert den nötigen Apple-Treiber für Sie, bitte einen Moment warten...</translation>
    </message>
    <message>
        <source>Apple Driver Installation Failed</source>
        <translation>Installation des Apple-Treibers fehlgeschlagen</translation>
    </message>
    <message>
        <source>Sorry, Tessarin failed to install Apple driver for you.%1Click to seek for solutions%2.</source>
        <translation>Tessarin konnte den Apple-Treiber leider nicht installieren.%1Klicken Sie hier, um Lösungen zu finden%2.</translation>
    </message>
    <message>
        <source>Your iTunes is not up to date. %1Click here%2 to download the latest iTunes.</source>
        <translation>Ihr iTunes ist nicht aktuell. %1Klicken Sie hier%2, um das neueste iTunes herunterzuladen.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Contact Technical Support</source>
        <translation>Technischen Support kontaktieren</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Online-Hilfe</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Help Us Translate</source>
        <translation>Beim Übersetzen helfen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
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
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Transcode</source>
        <translation>Umwandeln</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Best Quality&apos; while importing.</source>
        <translation>Videos beim Importieren in „Beste Qualität“ umwandeln.</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Smallest Size&apos; while importing.</source>
        <translation>Videos beim Importieren in „Kleinste Größe“ umwandeln.</translation>
    </message>
    <message>
        <source>Do not import videos which need to transcode.</source>
        <translation>Videos, die umgewandelt werden müssten, nicht importieren.</translation>
    </message>
    <message>
        <source>Failed to check for updates.</source>
        <translation>Die Suche nach Updates ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Checking for a new version...</source>
        <translation>Es wird nach einer neuen Version gesucht...</translation>
    </message>
    <message>
        <source>A new version of %1 %2 is available.</source>
        <translation>Eine neue Version von %1 %2 ist verfügbar.</translation>
    </message>
    <message>
        <source>If you want to update now, please visit:</source>
        <translation>Wenn Sie jetzt aktualisieren möchten, besuchen Sie bitte:</translation>
    </message>
    <message>
        <source>You are using the latest version.</source>
        <translation>Sie verwenden die neueste Version.</translation>
    </message>
    <message>
        <source>No device</source>
        <translation>Kein Gerät</translation>
    </message>
    <message>
        <source>1-Click Transfer</source>
        <translation>1-Klick-Übertragung</translation>
    </message>
    <message>
        <source>Video Downloader</source>
        <translation>Video-Downloader</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>verfügbar</translation>
    </message>
    <message>
        <source>Are you sure you want to eject &quot;%1&quot;?</source>
        <translation>Möchten Sie „%1“ wirklich auswerfen?</translation>
    </message>
    <message>
        <source>Support iOS 8.0 and higher version only</source>
        <translation>Nur iOS 8.0 und höher wird unterstützt</translation>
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
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Device can&apos;t be detected?</source>
        <translation>Gerät wird nicht erkannt?</translation>
    </message>
    <message>
        <source>Please connect your iOS device with USB cable.</source>
        <translation>Bitte verbinden Sie Ihr iOS-Gerät mit einem USB-Kabel.</translation>
    </message>
    <message>
        <source>If Tessarin fails to detect your device, please try to:</source>
        <translation>Wenn Tessarin Ihr Gerät nicht erkennt, versuchen Sie bitte Folgendes:</translation>
    </message>
    <message>
        <source>Reconnect your device</source>
        <translation>Gerät erneut verbinden</translation>
    </message>
    <message>
        <source>Try another USB port</source>
        <translation>Einen anderen USB-Anschluss verwenden</translation>
    </message>
    <message>
        <source>Try another USB cable</source>
        <translation>Ein anderes USB-Kabel verwenden</translation>
    </message>
    <message>
        <source>Reinstall iTunes</source>
        <translation>iTunes neu installieren</translation>
    </message>
    <message>
        <source>Connecting, please wait...</source>
        <translation>Verbindung wird hergestellt, bitte warten...</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Free Space</source>
        <translation>Freier Speicher</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation>Telefonnummer</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>Gerätemodell</translation>
    </message>
    <message>
        <source>Product Type</source>
        <translation>Produkttyp</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>UDID</source>
        <translation>UDID</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Product Version</source>
        <translation>Produktversion</translation>
    </message>
    <message>
        <source>Hardware Model</source>
        <translation>Hardwaremodell</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Voice Mail</source>
        <translation>Voicemail</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Buch</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>Camera Roll</source>
        <translation>Aufnahmen</translation>
    </message>
    <message>
        <source>Photo Stream</source>
        <translation>Fotostream</translation>
    </message>
    <message>
        <source>Photo Library</source>
        <translation>Fotomediathek</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Home Video</source>
        <translation>Heimvideo</translation>
    </message>
    <message>
        <source>TV Show</source>
        <translation>TV-Sendung</translation>
    </message>
    <message>
        <source>Music Video</source>
        <translation>Musikvideo</translation>
    </message>
    <message>
        <source>Photo Video</source>
        <translation>Fotovideo</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musik</translation>
    </message>
    <message>
        <source>Ringtone</source>
        <translation>Klingelton</translation>
    </message>
    <message>
        <source>Audiobook</source>
        <translation>Hörbuch</translation>
    </message>
    <message>
        <source>Voice Memo</source>
        <translation>Sprachmemo</translation>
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
        <translation>Bildschirmfotos</translation>
    </message>
    <message>
        <source>Recently Deleted</source>
        <translation>Zuletzt gelöscht</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>No item selected!</source>
        <translation>Kein Element ausgewählt!</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected item(s)?</source>
        <translation>Möchten Sie die ausgewählten Elemente wirklich löschen?</translation>
    </message>
    <message>
        <source>Failed to add music to playlist.</source>
        <translation>Die Musik konnte nicht zur Wiedergabeliste hinzugefügt werden.</translation>
    </message>
    <message>
        <source>No %1 yet.</source>
        <translation>Noch keine Einträge: %1.</translation>
    </message>
    <message>
        <source>Selected: %1/%2 item(s)%3.</source>
        <translation>Ausgewählt: %1/%2 Element(e)%3.</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Neues Album</translation>
    </message>
    <message>
        <source>Transfer Completed!</source>
        <translation>Übertragung abgeschlossen!</translation>
    </message>
    <message>
        <source>Transfer Cancelled!</source>
        <translation>Übertragung abgebrochen!</translation>
    </message>
    <message>
        <source>device disconnected</source>
        <translation>Gerät getrennt</translation>
    </message>
    <message>
        <source>transfer cancelled</source>
        <translation>Übertragung abgebrochen</translation>
    </message>
    <message>
        <source>Some files fail to transfer.</source>
        <translation>Einige Dateien konnten nicht übertragen werden.</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>Lösung</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Failed to access files as your iCloud is on.</source>
        <translation>Auf die Dateien kann nicht zugegriffen werden, weil iCloud eingeschaltet ist.</translation>
    </message>
    <message>
        <source>Contacts and Notes cannot be transferred if you don&apos;t turn off iCloud.</source>
        <translation>Kontakte und Notizen können nicht übertragen werden, wenn Sie iCloud nicht ausschalten.</translation>
    </message>
    <message>
        <source>Please turn off iCloud by steps and then click &quot;Refresh&quot;.</source>
        <translation>Bitte schalten Sie iCloud Schritt für Schritt aus und klicken Sie dann auf „Aktualisieren“.</translation>
    </message>
    <message>
        <source>Open settings on your device</source>
        <translation>Öffnen Sie die Einstellungen auf Ihrem Gerät</translation>
    </message>
    <message>
        <source>Go to iCloud</source>
        <translation>Gehen Sie zu iCloud</translation>
    </message>
    <message>
        <source>Turn off %1</source>
        <translation>%1 ausschalten</translation>
    </message>
    <message>
        <source>Select &quot;Keep on My iPhone&quot;</source>
        <translation>Wählen Sie „Auf meinem iPhone behalten“</translation>
    </message>
    <message>
        <source>Close iCloud</source>
        <translation>iCloud schließen</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>All songs</source>
        <translation>Alle Titel</translation>
    </message>
    <message>
        <source>Add Playlist</source>
        <translation>Wiedergabeliste hinzufügen</translation>
    </message>
    <message>
        <source>Create Playlist</source>
        <translation>Wiedergabeliste erstellen</translation>
    </message>
    <message>
        <source>Playlist name</source>
        <translation>Name der Wiedergabeliste</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Cannot preview because it exceeds maximum size (100 MB) or is corrupted.</source>
        <translation>Keine Vorschau möglich, weil die Datei größer als 100 MB oder beschädigt ist.</translation>
    </message>
    <message>
        <source>Please connect 2 devices at least.</source>
        <translation>Bitte verbinden Sie mindestens 2 Geräte.</translation>
    </message>
    <message>
        <source>Add to Playlist</source>
        <translation>Zur Wiedergabeliste hinzufügen</translation>
    </message>
    <message>
        <source>Transfer to This Device</source>
        <translation>Auf dieses Gerät übertragen</translation>
    </message>
    <message>
        <source>Transfer to Other Device</source>
        <translation>Auf anderes Gerät übertragen</translation>
    </message>
    <message>
        <source>Transfer to Computer</source>
        <translation>Auf den Computer übertragen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>View by list</source>
        <translation>Als Liste anzeigen</translation>
    </message>
    <message>
        <source>View by icon</source>
        <translation>Als Symbole anzeigen</translation>
    </message>
    <message>
        <source>Loading, please wait...</source>
        <translation>Wird geladen, bitte warten...</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>not taken: unknown type</source>
        <translation>nicht übernommen: unbekannter Typ</translation>
    </message>
    <message>
        <source>Transfer Failed!</source>
        <translation>Übertragung fehlgeschlagen!</translation>
    </message>
    <message>
        <source>read from a device backup; cannot be imported</source>
        <translation>aus einem Geräte-Backup gelesen; kann nicht importiert werden</translation>
    </message>
    <message>
        <source>Cannot export to the target directory, please select another directory and try again.</source>
        <translation>In den Zielordner kann nicht exportiert werden. Bitte wählen Sie einen anderen Ordner und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 file from folder &apos;%1&apos; for you this time.</source>
        <translation>Hoppla, Tessarin hat diesmal 0 Dateien aus dem Ordner „%1“ geladen.</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 files on device &apos;%1&apos; for you this time.</source>
        <translation>Hoppla, Tessarin hat diesmal 0 Dateien vom Gerät „%1“ geladen.</translation>
    </message>
    <message>
        <source>There is no item in the imported file.</source>
        <translation>Die importierte Datei enthält keine Elemente.</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel the transcoding?</source>
        <translation>Möchten Sie die Umwandlung wirklich abbrechen?</translation>
    </message>
    <message>
        <source>Transferring(%1/%2):%3</source>
        <translation>Übertragung (%1/%2): %3</translation>
    </message>
    <message>
        <source>The following files transfer failed:</source>
        <translation>Die Übertragung folgender Dateien ist fehlgeschlagen:</translation>
    </message>
    <message>
        <source>Transferred files:%1</source>
        <translation>Übertragene Dateien: %1</translation>
    </message>
    <message>
        <source>You have selected %1 items:</source>
        <translation>Sie haben %1 Elemente ausgewählt:</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Übertragen</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Please tap the &quot;Trust&quot; pop-up on %1&apos;s device. And then click &quot;OK&quot;</source>
        <translation>Bitte tippen Sie auf dem Gerät von %1 im Hinweis auf „Vertrauen“. Klicken Sie dann auf „OK“.</translation>
    </message>
    <message>
        <source>Please reconnect your iOS device if &quot;Trust This Computer&quot; does not pop up on %1&apos;s device.</source>
        <translation>Bitte verbinden Sie Ihr iOS-Gerät erneut, falls „Diesem Computer vertrauen?“ auf dem Gerät von %1 nicht erscheint.</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping)</source>
        <translation>Einige Videos müssen vor der Übertragung umgewandelt werden, damit sie auf dem Gerät abspielbar sind. (Diese Videos werden beim Überspringen nicht übertragen)</translation>
    </message>
    <message>
        <source>Some files need to be converted before transferring to play on the device. (Those files won&apos;t be transferred if skipping)</source>
        <translation>Einige Dateien müssen vor der Übertragung umgewandelt werden, damit sie auf dem Gerät abspielbar sind. (Diese Dateien werden beim Überspringen nicht übertragen)</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping.)</source>
        <translation>Einige Videos müssen vor der Übertragung umgewandelt werden, damit sie auf dem Gerät abspielbar sind. (Diese Videos werden beim Überspringen nicht übertragen.)</translation>
    </message>
    <message>
        <source>Initializing device, please wait...</source>
        <translation>Gerät wird vorbereitet, bitte warten...</translation>
    </message>
    <message>
        <source>Transcoding:%1</source>
        <translation>Umwandlung: %1</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>Vorbereitung...</translation>
    </message>
    <message>
        <source>Preparing:%1</source>
        <translation>Vorbereitung: %1</translation>
    </message>
    <message>
        <source>Some files have been successfully transferred to &quot;%1&quot; already.</source>
        <translation>Einige Dateien wurden bereits erfolgreich nach „%1“ übertragen.</translation>
    </message>
    <message>
        <source>Loading files</source>
        <translation>Dateien werden geladen</translation>
    </message>
    <message>
        <source>Loading selected files from &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Die ausgewählten Dateien werden aus „%1“ geladen, bitte einen Moment warten...</translation>
    </message>
    <message>
        <source>Loading selected files on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Die ausgewählten Dateien werden vom Gerät „%1“ geladen, bitte einen Moment warten...</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Select folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>Datei auswählen</translation>
    </message>
    <message>
        <source>PC to iDevice</source>
        <translation>PC zu iDevice</translation>
    </message>
    <message>
        <source>iDevice to iDevice</source>
        <translation>iDevice zu iDevice</translation>
    </message>
    <message>
        <source>iDevice to PC</source>
        <translation>iDevice zu PC</translation>
    </message>
    <message>
        <source>Video formats not supported by Apple need to transcode to be playable on device.</source>
        <translation>Videoformate, die Apple nicht unterstützt, müssen umgewandelt werden, damit sie auf dem Gerät abspielbar sind.</translation>
    </message>
    <message>
        <source>Import Completed</source>
        <translation>Import abgeschlossen</translation>
    </message>
    <message>
        <source>Copy Completed</source>
        <translation>Kopieren abgeschlossen</translation>
    </message>
    <message>
        <source>Transfer Completed</source>
        <translation>Übertragung abgeschlossen</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>iCloud Is Still On</source>
        <translation>iCloud ist noch eingeschaltet</translation>
    </message>
    <message>
        <source>iCloud on device &apos;%1&apos; is still on, please try again or click &apos;Skip&apos; to abort transferring Contacts and Notes.</source>
        <translation>iCloud ist auf dem Gerät „%1“ noch eingeschaltet. Bitte versuchen Sie es erneut oder klicken Sie auf „Überspringen“, um die Übertragung von Kontakten und Notizen abzubrechen.</translation>
    </message>
    <message>
        <source>Invalid iTunes Backup Password</source>
        <translation>Ungültiges iTunes-Backup-Passwort</translation>
    </message>
    <message>
        <source>Please try again or click &apos;Skip&apos; to abort transferring messages and voice mails.</source>
        <translation>Bitte versuchen Sie es erneut oder klicken Sie auf „Überspringen“, um die Übertragung von Nachrichten und Voicemails abzubrechen.</translation>
    </message>
    <message>
        <source>Verifying iCloud</source>
        <translation>iCloud wird geprüft</translation>
    </message>
    <message>
        <source>Verifying iCloud on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>iCloud wird auf dem Gerät „%1“ geprüft, bitte einen Moment warten...</translation>
    </message>
    <message>
        <source>Verifying iTunes Backup Password</source>
        <translation>iTunes-Backup-Passwort wird geprüft</translation>
    </message>
    <message>
        <source>Verifying iTunes backup password for you, please wait a moment...</source>
        <translation>Das iTunes-Backup-Passwort wird geprüft, bitte einen Moment warten...</translation>
    </message>
    <message>
        <source>Contact and note won&apos;t be transferred if skipping</source>
        <translation>Kontakte und Notizen werden beim Überspringen nicht übertragen</translation>
    </message>
    <message>
        <source>Messages and voice mails won&apos;t be transferred if skipping.</source>
        <translation>Nachrichten und Voicemails werden beim Überspringen nicht übertragen.</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Firma</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Arbeit</translation>
    </message>
    <message>
        <source>PC</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>I would like to download video to </source>
        <translation>Ich möchte das Video herunterladen auf </translation>
    </message>
    <message>
        <source>Please enter or copy link</source>
        <translation>Bitte Link eingeben oder einfügen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Hot Video Link</source>
        <translation>Beliebte Videoseiten</translation>
    </message>
    <message>
        <source>Analyzing, please wait...</source>
        <translation>Wird analysiert, bitte warten...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Wird heruntergeladen...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoomen</translation>
    </message>
    <message>
        <source>Participate in Customer Experience Improvement Program</source>
        <translation>Am Programm zur Verbesserung der Benutzerfreundlichkeit teilnehmen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>Keine Datei</translation>
    </message>
    <message>
        <source>I got it</source>
        <translation>Verstanden</translation>
    </message>
    <message>
        <source>Select a head portrait</source>
        <translation>Kontaktfoto auswählen</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg)</source>
        <translation>Bilder (*.png *.jpg)</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Document Size</source>
        <translation>Dokumentgröße</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Änderungsdatum</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Erstellungsdatum</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>App Size</source>
        <translation>App-Größe</translation>
    </message>
    <message>
        <source>Videos that need transcoding were skipped.</source>
        <translation>Videos, die umgewandelt werden müssten, wurden übersprungen.</translation>
    </message>
    <message>
        <source>Skipped, as they need transcoding: %1.</source>
        <translation>Übersprungen, da eine Umwandlung nötig wäre: %1.</translation>
    </message>
    <message>
        <source>Device%1 disconnected: %2 item(s) are on it, %3 failed.</source>
        <translation>Gerät%1 getrennt: %2 Element(e) sind darauf, %3 fehlgeschlagen.</translation>
    </message>
    <message>
        <source>not a type this category takes</source>
        <translation>kein Typ, den diese Kategorie aufnimmt</translation>
    </message>
    <message>
        <source>skipped, as it needs transcoding</source>
        <translation>übersprungen, da eine Umwandlung nötig wäre</translation>
    </message>
    <message>
        <source>left out by the setting &quot;%1&quot;</source>
        <translation>ausgelassen wegen der Einstellung „%1“</translation>
    </message>
    <message>
        <source>A playlist named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>Eine Wiedergabeliste namens „%1“ gibt es bereits. Bitte wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>An album named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>Ein Album namens „%1“ gibt es bereits. Bitte wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>zu groß</translation>
    </message>
    <message>
        <source>a page of another category</source>
        <translation>eine Seite einer anderen Kategorie</translation>
    </message>
    <message>
        <source>page missing from its series</source>
        <translation>Seite fehlt in ihrer Reihe</translation>
    </message>
    <message>
        <source>holds no records</source>
        <translation>enthält keine Einträge</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>beschädigt</translation>
    </message>
    <message>
        <source>changed while it was read</source>
        <translation>während des Lesens geändert</translation>
    </message>
    <message>
        <source>no space on the device</source>
        <translation>kein Speicherplatz auf dem Gerät</translation>
    </message>
    <message>
        <source>cannot be converted</source>
        <translation>kann nicht umgewandelt werden</translation>
    </message>
    <message>
        <source>no space in the PC&apos;s temporary folder</source>
        <translation>kein Speicherplatz im temporären Ordner des PCs</translation>
    </message>
    <message>
        <source>conversion stopped</source>
        <translation>Umwandlung abgebrochen</translation>
    </message>
    <message>
        <source>not a picture</source>
        <translation>kein Bild</translation>
    </message>
    <message>
        <source>Choose a device</source>
        <translation>Gerät auswählen</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <translation>Download fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>the site could not be reached</source>
        <translation>die Website war nicht erreichbar</translation>
    </message>
</context>
</TS>
