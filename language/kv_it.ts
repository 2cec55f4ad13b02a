<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>%1 is running.</source>
        <translation>%1 è già in esecuzione.</translation>
    </message>
    <message>
        <source>Launching, please wait...</source>
        <translation>Avvio in corso, attendere...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Device%1 disconnected. Please reconnect and try again.</source>
        <translation>Dispositivo%1 scollegato. Ricollegalo e riprova.</translation>
    </message>
    <message>
        <source>Messages and Voice Mails cannot be transferred if you don&apos;t enter the password below to decrypt iTunes backup.</source>
        <translation>Non è possibile trasferire messaggi e segreteria se non inserisci qui sotto la password per decifrare il backup di iTunes.</translation>
    </message>
    <message>
        <source>Wrong password, please try again.</source>
        <translation>Password errata, riprova.</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Verifica</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Decifra</translation>
    </message>
    <message>
        <source>Not Decrypt</source>
        <translation>Non decifrare</translation>
    </message>
    <message>
        <source>Decrypt iTunes Backup</source>
        <translation>Decifra backup di iTunes</translation>
    </message>
    <message>
        <source>Verifying the password, please wait...</source>
        <translation>Verifica della password in corso, attendere...</translation>
    </message>
    <message>
        <source>Loading database, please wait...</source>
        <translation>Caricamento del database, attendere...</translation>
    </message>
    <message>
        <source>Install Apple Driver</source>
        <translation>Installa driver Apple</translation>
    </message>
    <message>
        <source>Apple driver is required to detect the device.%1Click to start installing%2.</source>
        <translation>Per rilevare il dispositivo è necessario il driver Apple.%1Fai clic per avviare l&apos;installazione%2.</translation>
    </message>
    <message>
        <source>Installing Apple Driver</source>
        <translation>Installazione del driver Apple</translation>
    </message>
    <message>
        <source>Tessarin is installing necessary Apple driver for you, please wait a moment...</source>
        <translation>Tessarin sta installando il driver Apple necessario, attendi un momento...</translation>
    </message>
    <message>
        <source>Apple Driver Installation Failed</source>
        <translation>Installazione del driver Apple non riuscita</translation>
    </message>
    <message>
        <source>Sorry, Tessarin failed to install Apple driver for you.%1Click to seek for solutions%2.</source>
        <translation>Spiacenti, Tessarin non è riuscito a installare il driver Apple.%1Fai clic per cercare una soluzione%2.</translation>
    </message>
    <message>
        <source>Your iTunes is not up to date. %1Click here%2 to download the latest iTunes.</source>
        <translation>iTunes non è aggiornato. %1Fai clic qui%2 per scaricare la versione più recente di iTunes.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aiuto</translation>
    </message>
    <message>
        <source>Contact Technical Support</source>
        <translation>Contatta l&apos;assistenza tecnica</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Guida online</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Verifica aggiornamenti</translation>
    </message>
    <message>
        <source>Help Us Translate</source>
        <translation>Aiutaci a tradurre</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Altro</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Avanti</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Versione: %1</translation>
    </message>
    <message>
        <source>Beta</source>
        <translation>Beta</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Transcode</source>
        <translation>Conversione</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Best Quality&apos; while importing.</source>
        <translation>Converti i video in “Qualità migliore” durante l&apos;importazione.</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Smallest Size&apos; while importing.</source>
        <translation>Converti i video in “Dimensioni minime” durante l&apos;importazione.</translation>
    </message>
    <message>
        <source>Do not import videos which need to transcode.</source>
        <translation>Non importare i video che richiedono la conversione.</translation>
    </message>
    <message>
        <source>Failed to check for updates.</source>
        <translation>Impossibile verificare la disponibilità di aggiornamenti.</translation>
    </message>
    <message>
        <source>Checking for a new version...</source>
        <translation>Ricerca di una nuova versione...</translation>
    </message>
    <message>
        <source>A new version of %1 %2 is available.</source>
        <translation>È disponibile una nuova versione di %1 (%2).</translation>
    </message>
    <message>
        <source>If you want to update now, please visit:</source>
        <translation>Per aggiornare subito, visita:</translation>
    </message>
    <message>
        <source>You are using the latest version.</source>
        <translation>Stai utilizzando la versione più recente.</translation>
    </message>
    <message>
        <source>No device</source>
        <translation>Nessun dispositivo</translation>
    </message>
    <message>
        <source>1-Click Transfer</source>
        <translation>Trasferimento in 1 clic</translation>
    </message>
    <message>
        <source>Video Downloader</source>
        <translation>Download video</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>disponibili</translation>
    </message>
    <message>
        <source>Are you sure you want to eject &quot;%1&quot;?</source>
        <translation>Vuoi davvero espellere “%1”?</translation>
    </message>
    <message>
        <source>Support iOS 8.0 and higher version only</source>
        <translation>Sono supportati solo iOS 8.0 e versioni successive</translation>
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
        <translation>Messaggio</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contatto</translation>
    </message>
    <message>
        <source>Device can&apos;t be detected?</source>
        <translation>Il dispositivo non viene rilevato?</translation>
    </message>
    <message>
        <source>Please connect your iOS device with USB cable.</source>
        <translation>Collega il dispositivo iOS con un cavo USB.</translation>
    </message>
    <message>
        <source>If Tessarin fails to detect your device, please try to:</source>
        <translation>Se Tessarin non rileva il dispositivo, prova a:</translation>
    </message>
    <message>
        <source>Reconnect your device</source>
        <translation>Ricollegare il dispositivo</translation>
    </message>
    <message>
        <source>Try another USB port</source>
        <translation>Usare un&apos;altra porta USB</translation>
    </message>
    <message>
        <source>Try another USB cable</source>
        <translation>Usare un altro cavo USB</translation>
    </message>
    <message>
        <source>Reinstall iTunes</source>
        <translation>Reinstallare iTunes</translation>
    </message>
    <message>
        <source>Connecting, please wait...</source>
        <translation>Connessione in corso, attendere...</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Immagine</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Altro</translation>
    </message>
    <message>
        <source>Free Space</source>
        <translation>Spazio libero</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>Nome dispositivo</translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation>Numero di telefono</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>Modello dispositivo</translation>
    </message>
    <message>
        <source>Product Type</source>
        <translation>Tipo di prodotto</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Numero di serie</translation>
    </message>
    <message>
        <source>UDID</source>
        <translation>UDID</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modello</translation>
    </message>
    <message>
        <source>Product Version</source>
        <translation>Versione prodotto</translation>
    </message>
    <message>
        <source>Hardware Model</source>
        <translation>Modello hardware</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Regione</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Voice Mail</source>
        <translation>Segreteria</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Libro</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Segnalibro</translation>
    </message>
    <message>
        <source>Camera Roll</source>
        <translation>Rullino foto</translation>
    </message>
    <message>
        <source>Photo Stream</source>
        <translation>Streaming foto</translation>
    </message>
    <message>
        <source>Photo Library</source>
        <translation>Libreria foto</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Home Video</source>
        <translation>Video personale</translation>
    </message>
    <message>
        <source>TV Show</source>
        <translation>Programma TV</translation>
    </message>
    <message>
        <source>Music Video</source>
        <translation>Video musicale</translation>
    </message>
    <message>
        <source>Photo Video</source>
        <translation>Video di Foto</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musica</translation>
    </message>
    <message>
        <source>Ringtone</source>
        <translation>Suoneria</translation>
    </message>
    <message>
        <source>Audiobook</source>
        <translation>Audiolibro</translation>
    </message>
    <message>
        <source>Voice Memo</source>
        <translation>Memo vocale</translation>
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
        <translation>Istantanee schermo</translation>
    </message>
    <message>
        <source>Recently Deleted</source>
        <translation>Eliminati di recente</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>Immagini</translation>
    </message>
    <message>
        <source>No item selected!</source>
        <translation>Nessun elemento selezionato!</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected item(s)?</source>
        <translation>Vuoi davvero eliminare gli elementi selezionati?</translation>
    </message>
    <message>
        <source>Failed to add music to playlist.</source>
        <translation>Impossibile aggiungere la musica alla playlist.</translation>
    </message>
    <message>
        <source>No %1 yet.</source>
        <translation>%1: ancora nessun elemento.</translation>
    </message>
    <message>
        <source>Selected: %1/%2 item(s)%3.</source>
        <translation>Selezionati: %1/%2 elementi%3.</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nuovo album</translation>
    </message>
    <message>
        <source>Transfer Completed!</source>
        <translation>Trasferimento completato!</translation>
    </message>
    <message>
        <source>Transfer Cancelled!</source>
        <translation>Trasferimento annullato!</translation>
    </message>
    <message>
        <source>device disconnected</source>
        <translation>dispositivo scollegato</translation>
    </message>
    <message>
        <source>transfer cancelled</source>
        <translation>trasferimento annullato</translation>
    </message>
    <message>
        <source>Some files fail to transfer.</source>
        <translation>Alcuni file non sono stati trasferiti.</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Dettagli</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>Soluzione</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>Failed to access files as your iCloud is on.</source>
        <translation>Impossibile accedere ai file perché iCloud è attivo.</translation>
    </message>
    <message>
        <source>Contacts and Notes cannot be transferred if you don&apos;t turn off iCloud.</source>
        <translation>Non è possibile trasferire contatti e note se non disattivi iCloud.</translation>
    </message>
    <message>
        <source>Please turn off iCloud by steps and then click &quot;Refresh&quot;.</source>
        <translation>Disattiva iCloud seguendo i passaggi, quindi fai clic su “Aggiorna”.</translation>
    </message>
    <message>
        <source>Open settings on your device</source>
        <translation>Apri Impostazioni sul dispositivo</translation>
    </message>
    <message>
        <source>Go to iCloud</source>
        <translation>Vai a iCloud</translation>
    </message>
    <message>
        <source>Turn off %1</source>
        <translation>Disattiva %1</translation>
    </message>
    <message>
        <source>Select &quot;Keep on My iPhone&quot;</source>
        <translation>Seleziona “Mantieni su iPhone”</translation>
    </message>
    <message>
        <source>Close iCloud</source>
        <translation>Disattiva iCloud</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tutto</translation>
    </message>
    <message>
        <source>All songs</source>
        <translation>Tutti i brani</translation>
    </message>
    <message>
        <source>Add Playlist</source>
        <translation>Aggiungi playlist</translation>
    </message>
    <message>
        <source>Create Playlist</source>
        <translation>Crea playlist</translation>
    </message>
    <message>
        <source>Playlist name</source>
        <translation>Nome playlist</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Cannot preview because it exceeds maximum size (100 MB) or is corrupted.</source>
        <translation>Impossibile visualizzare l&apos;anteprima: il file supera le dimensioni massime (100 MB) o è danneggiato.</translation>
    </message>
    <message>
        <source>Please connect 2 devices at least.</source>
        <translation>Collega almeno 2 dispositivi.</translation>
    </message>
    <message>
        <source>Add to Playlist</source>
        <translation>Aggiungi alla playlist</translation>
    </message>
    <message>
        <source>Transfer to This Device</source>
        <translation>Trasferisci su questo dispositivo</translation>
    </message>
    <message>
        <source>Transfer to Other Device</source>
        <translation>Trasferisci su un altro dispositivo</translation>
    </message>
    <message>
        <source>Transfer to Computer</source>
        <translation>Trasferisci sul computer</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>View by list</source>
        <translation>Visualizza come elenco</translation>
    </message>
    <message>
        <source>View by icon</source>
        <translation>Visualizza come icone</translation>
    </message>
    <message>
        <source>Loading, please wait...</source>
        <translation>Caricamento in corso, attendere...</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Artista</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Durata</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensioni</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nome file</translation>
    </message>
    <message>
        <source>not taken: unknown type</source>
        <translation>non accettato: tipo sconosciuto</translation>
    </message>
    <message>
        <source>Transfer Failed!</source>
        <translation>Trasferimento non riuscito!</translation>
    </message>
    <message>
        <source>read from a device backup; cannot be imported</source>
        <translation>letto da un backup del dispositivo; non può essere importato</translation>
    </message>
    <message>
        <source>Cannot export to the target directory, please select another directory and try again.</source>
        <translation>Impossibile esportare nella cartella di destinazione. Scegli un&apos;altra cartella e riprova.</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 file from folder &apos;%1&apos; for you this time.</source>
        <translation>Spiacenti, questa volta Tessarin non ha caricato alcun file dalla cartella “%1”.</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 files on device &apos;%1&apos; for you this time.</source>
        <translation>Spiacenti, questa volta Tessarin non ha caricato alcun file dal dispositivo “%1”.</translation>
    </message>
    <message>
        <source>There is no item in the imported file.</source>
        <translation>Il file importato non contiene elementi.</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel the transcoding?</source>
        <translation>Vuoi davvero annullare la conversione?</translation>
    </message>
    <message>
        <source>Transferring(%1/%2):%3</source>
        <translation>Trasferimento (%1/%2): %3</translation>
    </message>
    <message>
        <source>The following files transfer failed:</source>
        <translation>Il trasferimento dei seguenti file non è riuscito:</translation>
    </message>
    <message>
        <source>Transferred files:%1</source>
        <translation>File trasferiti:%1</translation>
    </message>
    <message>
        <source>You have selected %1 items:</source>
        <translation>Hai selezionato %1 elementi:</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Trasferisci</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Salta</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continua</translation>
    </message>
    <message>
        <source>Please tap the &quot;Trust&quot; pop-up on %1&apos;s device. And then click &quot;OK&quot;</source>
        <translation>Tocca “Autorizza” nel messaggio sul dispositivo di %1, quindi fai clic su “OK”</translation>
    </message>
    <message>
        <source>Please reconnect your iOS device if &quot;Trust This Computer&quot; does not pop up on %1&apos;s device.</source>
        <translation>Se sul dispositivo di %1 non compare “Autorizzare questo computer?”, ricollega il dispositivo iOS.</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping)</source>
        <translation>Alcuni video devono essere convertiti prima del trasferimento per poter essere riprodotti sul dispositivo. (Se salti, quei video non verranno trasferiti)</translation>
    </message>
    <message>
        <source>Some files need to be converted before transferring to play on the device. (Those files won&apos;t be transferred if skipping)</source>
        <translation>Alcuni file devono essere convertiti prima del trasferimento per essere riprodotti sul dispositivo. (Questi file non verranno trasferiti se si salta)</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping.)</source>
        <translation>Alcuni video devono essere convertiti prima del trasferimento per poter essere riprodotti sul dispositivo. (Se salti, quei video non verranno trasferiti.)</translation>
    </message>
    <message>
        <source>Initializing device, please wait...</source>
        <translation>Inizializzazione del dispositivo, attendere...</translation>
    </message>
    <message>
        <source>Transcoding:%1</source>
        <translation>Conversione: %1</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>Preparazione...</translation>
    </message>
    <message>
        <source>Preparing:%1</source>
        <translation>Preparazione: %1</translation>
    </message>
    <message>
        <source>Some files have been successfully transferred to &quot;%1&quot; already.</source>
        <translation>Alcuni file sono già stati trasferiti su “%1”.</translation>
    </message>
    <message>
        <source>Loading files</source>
        <translation>Caricamento dei file</translation>
    </message>
    <message>
        <source>Loading selected files from &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Caricamento dei file selezionati da “%1”, attendi un momento...</translation>
    </message>
    <message>
        <source>Loading selected files on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Caricamento dei file selezionati sul dispositivo “%1”, attendi un momento...</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importa</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Select folder</source>
        <translation>Seleziona cartella</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>Seleziona file</translation>
    </message>
    <message>
        <source>PC to iDevice</source>
        <translation>Da PC a iDevice</translation>
    </message>
    <message>
        <source>iDevice to iDevice</source>
        <translation>Da iDevice a iDevice</translation>
    </message>
    <message>
        <source>iDevice to PC</source>
        <translation>Da iDevice a PC</translation>
    </message>
    <message>
        <source>Video formats not supported by Apple need to transcode to be playable on device.</source>
        <translation>I formati video non supportati da Apple devono essere convertiti per poter essere riprodotti sul dispositivo.</translation>
    </message>
    <message>
        <source>Import Completed</source>
        <translation>Importazione completata</translation>
    </message>
    <message>
        <source>Copy Completed</source>
        <translation>Copia completata</translation>
    </message>
    <message>
        <source>Transfer Completed</source>
        <translation>Trasferimento completato</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Visualizza</translation>
    </message>
    <message>
        <source>iCloud Is Still On</source>
        <translation>iCloud è ancora attivo</translation>
    </message>
    <message>
        <source>iCloud on device &apos;%1&apos; is still on, please try again or click &apos;Skip&apos; to abort transferring Contacts and Notes.</source>
        <translation>iCloud è ancora attivo sul dispositivo “%1”. Riprova oppure fai clic su “Salta” per non trasferire contatti e note.</translation>
    </message>
    <message>
        <source>Invalid iTunes Backup Password</source>
        <translation>Password del backup di iTunes non valida</translation>
    </message>
    <message>
        <source>Please try again or click &apos;Skip&apos; to abort transferring messages and voice mails.</source>
        <translation>Riprova oppure fai clic su “Salta” per non trasferire messaggi e segreteria.</translation>
    </message>
    <message>
        <source>Verifying iCloud</source>
        <translation>Verifica di iCloud</translation>
    </message>
    <message>
        <source>Verifying iCloud on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Verifica di iCloud sul dispositivo “%1”, attendi un momento...</translation>
    </message>
    <message>
        <source>Verifying iTunes Backup Password</source>
        <translation>Verifica della password del backup di iTunes</translation>
    </message>
    <message>
        <source>Verifying iTunes backup password for you, please wait a moment...</source>
        <translation>Verifica della password del backup di iTunes, attendi un momento...</translation>
    </message>
    <message>
        <source>Contact and note won&apos;t be transferred if skipping</source>
        <translation>Se salti, contatti e note non verranno trasferiti</translation>
    </message>
    <message>
        <source>Messages and voice mails won&apos;t be transferred if skipping.</source>
        <translation>Se salti, messaggi e segreteria non verranno trasferiti.</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Crea</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titolo</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Cartella</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Cognome</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Azienda</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Casa</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Lavoro</translation>
    </message>
    <message>
        <source>PC</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>I would like to download video to </source>
        <translation>Voglio scaricare il video su </translation>
    </message>
    <message>
        <source>Please enter or copy link</source>
        <translation>Inserisci o incolla un link</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Scarica</translation>
    </message>
    <message>
        <source>Hot Video Link</source>
        <translation>Siti video popolari</translation>
    </message>
    <message>
        <source>Analyzing, please wait...</source>
        <translation>Analisi in corso, attendere...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Download in corso...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download non riuscito</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Riduci a icona</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Participate in Customer Experience Improvement Program</source>
        <translation>Partecipa al programma di miglioramento dell&apos;esperienza utente</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Finestra</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>Nessun file</translation>
    </message>
    <message>
        <source>I got it</source>
        <translation>Ho capito</translation>
    </message>
    <message>
        <source>Select a head portrait</source>
        <translation>Seleziona foto del contatto</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg)</source>
        <translation>Immagini (*.png *.jpg)</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versione</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Data di inizio</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>Data di fine</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Risoluzione</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Document Size</source>
        <translation>Dimensioni documento</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Data modifica</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Data creazione</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autore</translation>
    </message>
    <message>
        <source>App Size</source>
        <translation>Dimensioni app</translation>
    </message>
    <message>
        <source>Videos that need transcoding were skipped.</source>
        <translation>I video che richiedono la conversione sono stati saltati.</translation>
    </message>
    <message>
        <source>Skipped, as they need transcoding: %1.</source>
        <translation>Saltati perché richiedono la conversione: %1.</translation>
    </message>
    <message>
        <source>Device%1 disconnected: %2 item(s) are on it, %3 failed.</source>
        <translation>Dispositivo%1 scollegato: %2 elemento/i sono sul dispositivo, %3 non riusciti.</translation>
    </message>
    <message>
        <source>not a type this category takes</source>
        <translation>tipo non accettato da questa categoria</translation>
    </message>
    <message>
        <source>skipped, as it needs transcoding</source>
        <translation>saltato, perché richiede la conversione</translation>
    </message>
    <message>
        <source>left out by the setting &quot;%1&quot;</source>
        <translation>escluso dall&apos;impostazione “%1”</translation>
    </message>
    <message>
        <source>A playlist named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>Esiste già una playlist denominata “%1”. Scegli un altro nome.</translation>
    </message>
    <message>
        <source>An album named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>Esiste già un album denominato “%1”. Scegli un altro nome.</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>impossibile leggere</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>troppo grande</translation>
    </message>
    <message>
        <source>a page of another category</source>
        <translation>una pagina di un’altra categoria</translation>
    </message>
    <message>
        <source>page missing from its series</source>
        <translation>pagina mancante nella sua serie</translation>
    </message>
    <message>
        <source>holds no records</source>
        <translation>non contiene voci</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>danneggiato</translation>
    </message>
    <message>
        <source>changed while it was read</source>
        <translation>modificato durante la lettura</translation>
    </message>
    <message>
        <source>no space on the device</source>
        <translation>spazio insufficiente sul dispositivo</translation>
    </message>
    <message>
        <source>cannot be converted</source>
        <translation>non può essere convertito</translation>
    </message>
    <message>
        <source>no space in the PC&apos;s temporary folder</source>
        <translation>spazio insufficiente nella cartella temporanea del PC</translation>
    </message>
    <message>
        <source>conversion stopped</source>
        <translation>conversione interrotta</translation>
    </message>
    <message>
        <source>not a picture</source>
        <translation>non è un'immagine</translation>
    </message>
    <message>
        <source>Choose a device</source>
        <translation>Scegli un dispositivo</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <translation>Download non riuscito: %1</translation>
    </message>
    <message>
        <source>the site could not be reached</source>
        <translation>impossibile raggiungere il sito</translation>
    </message>
</context>
</TS>
