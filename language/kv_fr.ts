<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>%1 is running.</source>
        <translation>%1 est déjà en cours d&apos;exécution.</translation>
    </message>
    <message>
        <source>Launching, please wait...</source>
        <translation>Démarrage en cours, veuillez patienter...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Device%1 disconnected. Please reconnect and try again.</source>
        <translation>Appareil%1 déconnecté. Veuillez le reconnecter et réessayer.</translation>
    </message>
    <message>
        <source>Messages and Voice Mails cannot be transferred if you don&apos;t enter the password below to decrypt iTunes backup.</source>
        <translation>Les messages et la messagerie vocale ne peuvent pas être transférés si vous ne saisissez pas ci-dessous le mot de passe qui déchiffre la sauvegarde iTunes.</translation>
    </message>
    <message>
        <source>Wrong password, please try again.</source>
        <translation>Mot de passe incorrect, veuillez réessayer.</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Vérification</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Déchiffrer</translation>
    </message>
    <message>
        <source>Not Decrypt</source>
        <translation>Ne pas déchiffrer</translation>
    </message>
    <message>
        <source>Decrypt iTunes Backup</source>
        <translation>Déchiffrer la sauvegarde iTunes</translation>
    </message>
    <message>
        <source>Verifying the password, please wait...</source>
        <translation>Vérification du mot de passe, veuillez patienter...</translation>
    </message>
    <message>
        <source>Loading database, please wait...</source>
        <translation>Chargement de la base de données, veuillez patienter...</translation>
    </message>
    <message>
        <source>Install Apple Driver</source>
        <translation>Installer le pilote Apple</translation>
    </message>
    <message>
        <source>Apple driver is required to detect the device.%1Click to start installing%2.</source>
        <translation>Le pilote Apple est nécessaire pour détecter l&apos;appareil.%1Cliquez pour lancer l&apos;installation%2.</translation>
    </message>
    <message>
        <source>Installing Apple Driver</source>
        <translation>Installation du pilote Apple</translation>
    </message>
    <message>
        <source>Tessarin is installing necessary Apple driver for you, please wait a moment...</source>
        <translation>Tessarin installe le pilote Apple nécessaire, veuillez patienter un instant...</translation>
    </message>
    <message>
        <source>Apple Driver Installation Failed</source>
        <translation>Échec de l&apos;installation du pilote Apple</translation>
    </message>
    <message>
        <source>Sorry, Tessarin failed to install Apple driver for you.%1Click to seek for solutions%2.</source>
        <translation>Désolé, Tessarin n&apos;a pas pu installer le pilote Apple.%1Cliquez pour trouver des solutions%2.</translation>
    </message>
    <message>
        <source>Your iTunes is not up to date. %1Click here%2 to download the latest iTunes.</source>
        <translation>Votre iTunes n&apos;est pas à jour. %1Cliquez ici%2 pour télécharger la dernière version d&apos;iTunes.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Contact Technical Support</source>
        <translation>Contacter l&apos;assistance technique</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Aide en ligne</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Help Us Translate</source>
        <translation>Aidez-nous à traduire</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Version : %1</translation>
    </message>
    <message>
        <source>Beta</source>
        <translation>Bêta</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Transcode</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Best Quality&apos; while importing.</source>
        <translation>Convertir les vidéos en « Meilleure qualité » lors de l&apos;importation.</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Smallest Size&apos; while importing.</source>
        <translation>Convertir les vidéos en « Taille minimale » lors de l&apos;importation.</translation>
    </message>
    <message>
        <source>Do not import videos which need to transcode.</source>
        <translation>Ne pas importer les vidéos qui doivent être converties.</translation>
    </message>
    <message>
        <source>Failed to check for updates.</source>
        <translation>Impossible de rechercher des mises à jour.</translation>
    </message>
    <message>
        <source>Checking for a new version...</source>
        <translation>Recherche d&apos;une nouvelle version...</translation>
    </message>
    <message>
        <source>A new version of %1 %2 is available.</source>
        <translation>Une nouvelle version de %1 (%2) est disponible.</translation>
    </message>
    <message>
        <source>If you want to update now, please visit:</source>
        <translation>Pour effectuer la mise à jour maintenant, rendez-vous sur :</translation>
    </message>
    <message>
        <source>You are using the latest version.</source>
        <translation>Vous utilisez la dernière version.</translation>
    </message>
    <message>
        <source>No device</source>
        <translation>Aucun appareil</translation>
    </message>
    <message>
        <source>1-Click Transfer</source>
        <translation>Transfert en 1 clic</translation>
    </message>
    <message>
        <source>Video Downloader</source>
        <translation>Téléchargeur de vidéos</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>disponibles</translation>
    </message>
    <message>
        <source>Are you sure you want to eject &quot;%1&quot;?</source>
        <translation>Voulez-vous vraiment éjecter « %1 » ?</translation>
    </message>
    <message>
        <source>Support iOS 8.0 and higher version only</source>
        <translation>Seuls iOS 8.0 et les versions ultérieures sont pris en charge</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vidéo</translation>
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
        <translation>L&apos;appareil n&apos;est pas détecté ?</translation>
    </message>
    <message>
        <source>Please connect your iOS device with USB cable.</source>
        <translation>Veuillez connecter votre appareil iOS avec un câble USB.</translation>
    </message>
    <message>
        <source>If Tessarin fails to detect your device, please try to:</source>
        <translation>Si Tessarin ne détecte pas votre appareil, essayez de :</translation>
    </message>
    <message>
        <source>Reconnect your device</source>
        <translation>Reconnecter votre appareil</translation>
    </message>
    <message>
        <source>Try another USB port</source>
        <translation>Utiliser un autre port USB</translation>
    </message>
    <message>
        <source>Try another USB cable</source>
        <translation>Utiliser un autre câble USB</translation>
    </message>
    <message>
        <source>Reinstall iTunes</source>
        <translation>Réinstaller iTunes</translation>
    </message>
    <message>
        <source>Connecting, please wait...</source>
        <translation>Connexion en cours, veuillez patienter...</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Autre</translation>
    </message>
    <message>
        <source>Free Space</source>
        <translation>Espace libre</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>Nom de l&apos;appareil</translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation>Numéro de téléphone</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>Modèle de l&apos;appareil</translation>
    </message>
    <message>
        <source>Product Type</source>
        <translation>Type de produit</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Numéro de série</translation>
    </message>
    <message>
        <source>UDID</source>
        <translation>UDID</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Product Version</source>
        <translation>Version du produit</translation>
    </message>
    <message>
        <source>Hardware Model</source>
        <translation>Modèle matériel</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Région</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Voice Mail</source>
        <translation>Messagerie vocale</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Livre</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Signet</translation>
    </message>
    <message>
        <source>Camera Roll</source>
        <translation>Pellicule</translation>
    </message>
    <message>
        <source>Photo Stream</source>
        <translation>Flux de photos</translation>
    </message>
    <message>
        <source>Photo Library</source>
        <translation>Photothèque</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Home Video</source>
        <translation>Vidéo personnelle</translation>
    </message>
    <message>
        <source>TV Show</source>
        <translation>Série TV</translation>
    </message>
    <message>
        <source>Music Video</source>
        <translation>Clip vidéo</translation>
    </message>
    <message>
        <source>Photo Video</source>
        <translation>Vidéo de Photos</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musique</translation>
    </message>
    <message>
        <source>Ringtone</source>
        <translation>Sonnerie</translation>
    </message>
    <message>
        <source>Audiobook</source>
        <translation>Livre audio</translation>
    </message>
    <message>
        <source>Voice Memo</source>
        <translation>Mémo vocal</translation>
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
        <translation>Captures d&apos;écran</translation>
    </message>
    <message>
        <source>Recently Deleted</source>
        <translation>Supprimés récemment</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>No item selected!</source>
        <translation>Aucun élément sélectionné !</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected item(s)?</source>
        <translation>Voulez-vous vraiment supprimer le ou les éléments sélectionnés ?</translation>
    </message>
    <message>
        <source>Failed to add music to playlist.</source>
        <translation>Impossible d&apos;ajouter la musique à la liste de lecture.</translation>
    </message>
    <message>
        <source>No %1 yet.</source>
        <translation>%1 : aucun élément pour le moment.</translation>
    </message>
    <message>
        <source>Selected: %1/%2 item(s)%3.</source>
        <translation>Sélection : %1/%2 élément(s)%3.</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Nouvel album</translation>
    </message>
    <message>
        <source>Transfer Completed!</source>
        <translation>Transfert terminé !</translation>
    </message>
    <message>
        <source>Transfer Cancelled!</source>
        <translation>Transfert annulé !</translation>
    </message>
    <message>
        <source>device disconnected</source>
        <translation>appareil déconnecté</translation>
    </message>
    <message>
        <source>transfer cancelled</source>
        <translation>transfert annulé</translation>
    </message>
    <message>
        <source>Some files fail to transfer.</source>
        <translation>Certains fichiers n&apos;ont pas pu être transférés.</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>Solution</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Failed to access files as your iCloud is on.</source>
        <translation>Impossible d&apos;accéder aux fichiers, car iCloud est activé.</translation>
    </message>
    <message>
        <source>Contacts and Notes cannot be transferred if you don&apos;t turn off iCloud.</source>
        <translation>Les contacts et les notes ne peuvent pas être transférés si vous ne désactivez pas iCloud.</translation>
    </message>
    <message>
        <source>Please turn off iCloud by steps and then click &quot;Refresh&quot;.</source>
        <translation>Désactivez iCloud en suivant les étapes, puis cliquez sur « Actualiser ».</translation>
    </message>
    <message>
        <source>Open settings on your device</source>
        <translation>Ouvrez Réglages sur votre appareil</translation>
    </message>
    <message>
        <source>Go to iCloud</source>
        <translation>Accédez à iCloud</translation>
    </message>
    <message>
        <source>Turn off %1</source>
        <translation>Désactivez %1</translation>
    </message>
    <message>
        <source>Select &quot;Keep on My iPhone&quot;</source>
        <translation>Choisissez « Conserver sur mon iPhone »</translation>
    </message>
    <message>
        <source>Close iCloud</source>
        <translation>Désactiver iCloud</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tout</translation>
    </message>
    <message>
        <source>All songs</source>
        <translation>Tous les morceaux</translation>
    </message>
    <message>
        <source>Add Playlist</source>
        <translation>Ajouter une liste de lecture</translation>
    </message>
    <message>
        <source>Create Playlist</source>
        <translation>Créer une liste de lecture</translation>
    </message>
    <message>
        <source>Playlist name</source>
        <translation>Nom de la liste de lecture</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>Cannot preview because it exceeds maximum size (100 MB) or is corrupted.</source>
        <translation>Aperçu impossible : le fichier dépasse la taille maximale (100 Mo) ou est endommagé.</translation>
    </message>
    <message>
        <source>Please connect 2 devices at least.</source>
        <translation>Veuillez connecter au moins 2 appareils.</translation>
    </message>
    <message>
        <source>Add to Playlist</source>
        <translation>Ajouter à la liste de lecture</translation>
    </message>
    <message>
        <source>Transfer to This Device</source>
        <translation>Transférer vers cet appareil</translation>
    </message>
    <message>
        <source>Transfer to Other Device</source>
        <translation>Transférer vers un autre appareil</translation>
    </message>
    <message>
        <source>Transfer to Computer</source>
        <translation>Transférer vers l&apos;ordinateur</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>View by list</source>
        <translation>Afficher en liste</translation>
    </message>
    <message>
        <source>View by icon</source>
        <translation>Afficher en icônes</translation>
    </message>
    <message>
        <source>Loading, please wait...</source>
        <translation>Chargement en cours, veuillez patienter...</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Artiste</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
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
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>not taken: unknown type</source>
        <translation>non pris en charge : type inconnu</translation>
    </message>
    <message>
        <source>Transfer Failed!</source>
        <translation>Échec du transfert !</translation>
    </message>
    <message>
        <source>read from a device backup; cannot be imported</source>
        <translation>lu depuis une sauvegarde de l&apos;appareil ; ne peut pas être importé</translation>
    </message>
    <message>
        <source>Cannot export to the target directory, please select another directory and try again.</source>
        <translation>Impossible d&apos;exporter vers le dossier cible. Veuillez choisir un autre dossier et réessayer.</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 file from folder &apos;%1&apos; for you this time.</source>
        <translation>Oups, Tessarin n&apos;a chargé aucun fichier du dossier « %1 » cette fois-ci.</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 files on device &apos;%1&apos; for you this time.</source>
        <translation>Oups, Tessarin n&apos;a chargé aucun fichier de l&apos;appareil « %1 » cette fois-ci.</translation>
    </message>
    <message>
        <source>There is no item in the imported file.</source>
        <translation>Le fichier importé ne contient aucun élément.</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel the transcoding?</source>
        <translation>Voulez-vous vraiment annuler la conversion ?</translation>
    </message>
    <message>
        <source>Transferring(%1/%2):%3</source>
        <translation>Transfert (%1/%2) : %3</translation>
    </message>
    <message>
        <source>The following files transfer failed:</source>
        <translation>Le transfert des fichiers suivants a échoué :</translation>
    </message>
    <message>
        <source>Transferred files:%1</source>
        <translation>Fichiers transférés :%1</translation>
    </message>
    <message>
        <source>You have selected %1 items:</source>
        <translation>Vous avez sélectionné %1 éléments :</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Transférer</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Please tap the &quot;Trust&quot; pop-up on %1&apos;s device. And then click &quot;OK&quot;</source>
        <translation>Touchez « Se fier » dans la fenêtre qui s&apos;affiche sur l&apos;appareil de %1, puis cliquez sur « OK »</translation>
    </message>
    <message>
        <source>Please reconnect your iOS device if &quot;Trust This Computer&quot; does not pop up on %1&apos;s device.</source>
        <translation>Si « Se fier à cet ordinateur ? » ne s&apos;affiche pas sur l&apos;appareil de %1, reconnectez votre appareil iOS.</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping)</source>
        <translation>Certaines vidéos doivent être converties avant le transfert pour être lues sur l&apos;appareil. (Si vous ignorez cette étape, ces vidéos ne seront pas transférées)</translation>
    </message>
    <message>
        <source>Some files need to be converted before transferring to play on the device. (Those files won&apos;t be transferred if skipping)</source>
        <translation>Certains fichiers doivent être convertis avant le transfert pour être lus sur l&apos;appareil. (Ces fichiers ne seront pas transférés si vous les ignorez)</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping.)</source>
        <translation>Certaines vidéos doivent être converties avant le transfert pour être lues sur l&apos;appareil. (Si vous ignorez cette étape, ces vidéos ne seront pas transférées.)</translation>
    </message>
    <message>
        <source>Initializing device, please wait...</source>
        <translation>Initialisation de l&apos;appareil, veuillez patienter...</translation>
    </message>
    <message>
        <source>Transcoding:%1</source>
        <translation>Conversion : %1</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>Préparation...</translation>
    </message>
    <message>
        <source>Preparing:%1</source>
        <translation>Préparation : %1</translation>
    </message>
    <message>
        <source>Some files have been successfully transferred to &quot;%1&quot; already.</source>
        <translation>Certains fichiers ont déjà été transférés vers « %1 ».</translation>
    </message>
    <message>
        <source>Loading files</source>
        <translation>Chargement des fichiers</translation>
    </message>
    <message>
        <source>Loading selected files from &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Chargement des fichiers sélectionnés depuis « %1 », veuillez patienter un instant...</translation>
    </message>
    <message>
        <source>Loading selected files on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Chargement des fichiers sélectionnés sur l&apos;appareil « %1 », veuillez patienter un instant...</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Select folder</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>Choisir un fichier</translation>
    </message>
    <message>
        <source>PC to iDevice</source>
        <translation>PC vers iDevice</translation>
    </message>
    <message>
        <source>iDevice to iDevice</source>
        <translation>iDevice vers iDevice</translation>
    </message>
    <message>
        <source>iDevice to PC</source>
        <translation>iDevice vers PC</translation>
    </message>
    <message>
        <source>Video formats not supported by Apple need to transcode to be playable on device.</source>
        <translation>Les formats vidéo non pris en charge par Apple doivent être convertis pour être lus sur l&apos;appareil.</translation>
    </message>
    <message>
        <source>Import Completed</source>
        <translation>Importation terminée</translation>
    </message>
    <message>
        <source>Copy Completed</source>
        <translation>Copie terminée</translation>
    </message>
    <message>
        <source>Transfer Completed</source>
        <translation>Transfert terminé</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>iCloud Is Still On</source>
        <translation>iCloud est toujours activé</translation>
    </message>
    <message>
        <source>iCloud on device &apos;%1&apos; is still on, please try again or click &apos;Skip&apos; to abort transferring Contacts and Notes.</source>
        <translation>iCloud est toujours activé sur l&apos;appareil « %1 ». Réessayez ou cliquez sur « Ignorer » pour ne pas transférer les contacts et les notes.</translation>
    </message>
    <message>
        <source>Invalid iTunes Backup Password</source>
        <translation>Mot de passe de sauvegarde iTunes non valide</translation>
    </message>
    <message>
        <source>Please try again or click &apos;Skip&apos; to abort transferring messages and voice mails.</source>
        <translation>Réessayez ou cliquez sur « Ignorer » pour ne pas transférer les messages et la messagerie vocale.</translation>
    </message>
    <message>
        <source>Verifying iCloud</source>
        <translation>Vérification d&apos;iCloud</translation>
    </message>
    <message>
        <source>Verifying iCloud on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Vérification d&apos;iCloud sur l&apos;appareil « %1 », veuillez patienter un instant...</translation>
    </message>
    <message>
        <source>Verifying iTunes Backup Password</source>
        <translation>Vérification du mot de passe de sauvegarde iTunes</translation>
    </message>
    <message>
        <source>Verifying iTunes backup password for you, please wait a moment...</source>
        <translation>Vérification du mot de passe de sauvegarde iTunes, veuillez patienter un instant...</translation>
    </message>
    <message>
        <source>Contact and note won&apos;t be transferred if skipping</source>
        <translation>Si vous ignorez cette étape, les contacts et les notes ne seront pas transférés</translation>
    </message>
    <message>
        <source>Messages and voice mails won&apos;t be transferred if skipping.</source>
        <translation>Si vous ignorez cette étape, les messages et la messagerie vocale ne seront pas transférés.</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Prénom</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Société</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Domicile</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Travail</translation>
    </message>
    <message>
        <source>PC</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>I would like to download video to </source>
        <translation>Je souhaite télécharger la vidéo vers </translation>
    </message>
    <message>
        <source>Please enter or copy link</source>
        <translation>Saisissez ou collez un lien</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Hot Video Link</source>
        <translation>Sites vidéo populaires</translation>
    </message>
    <message>
        <source>Analyzing, please wait...</source>
        <translation>Analyse en cours, veuillez patienter...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Téléchargement...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Échec du téléchargement</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Participate in Customer Experience Improvement Program</source>
        <translation>Participer au programme d&apos;amélioration de l&apos;expérience client</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenêtre</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>Aucun fichier</translation>
    </message>
    <message>
        <source>I got it</source>
        <translation>J&apos;ai compris</translation>
    </message>
    <message>
        <source>Select a head portrait</source>
        <translation>Choisir une photo de contact</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg)</source>
        <translation>Images (*.png *.jpg)</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Numéro</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Date de début</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>Date de fin</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Résolution</translation>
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
        <translation>Taille du document</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Date de modification</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Date de création</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Auteur</translation>
    </message>
    <message>
        <source>App Size</source>
        <translation>Taille de l&apos;app</translation>
    </message>
    <message>
        <source>Videos that need transcoding were skipped.</source>
        <translation>Les vidéos à convertir ont été ignorées.</translation>
    </message>
    <message>
        <source>Skipped, as they need transcoding: %1.</source>
        <translation>Ignorées, car elles doivent être converties : %1.</translation>
    </message>
    <message>
        <source>Device%1 disconnected: %2 item(s) are on it, %3 failed.</source>
        <translation>Appareil%1 déconnecté : %2 élément(s) s'y trouvent, %3 en échec.</translation>
    </message>
    <message>
        <source>not a type this category takes</source>
        <translation>type non pris en charge par cette catégorie</translation>
    </message>
    <message>
        <source>skipped, as it needs transcoding</source>
        <translation>ignoré, car une conversion serait nécessaire</translation>
    </message>
    <message>
        <source>left out by the setting &quot;%1&quot;</source>
        <translation>exclu par le réglage « %1 »</translation>
    </message>
    <message>
        <source>A playlist named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>Une liste de lecture nommée « %1 » existe déjà. Veuillez choisir un autre nom.</translation>
    </message>
    <message>
        <source>An album named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>Un album nommé « %1 » existe déjà. Veuillez choisir un autre nom.</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Raison</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>illisible</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>trop volumineux</translation>
    </message>
    <message>
        <source>a page of another category</source>
        <translation>une page d’une autre catégorie</translation>
    </message>
    <message>
        <source>page missing from its series</source>
        <translation>page manquante dans sa série</translation>
    </message>
    <message>
        <source>holds no records</source>
        <translation>ne contient aucun élément</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>endommagé</translation>
    </message>
    <message>
        <source>changed while it was read</source>
        <translation>modifié pendant la lecture</translation>
    </message>
    <message>
        <source>no space on the device</source>
        <translation>espace insuffisant sur l&apos;appareil</translation>
    </message>
    <message>
        <source>cannot be converted</source>
        <translation>ne peut pas être converti</translation>
    </message>
    <message>
        <source>no space in the PC&apos;s temporary folder</source>
        <translation>espace insuffisant dans le dossier temporaire du PC</translation>
    </message>
    <message>
        <source>conversion stopped</source>
        <translation>conversion interrompue</translation>
    </message>
    <message>
        <source>not a picture</source>
        <translation>pas une image</translation>
    </message>
    <message>
        <source>Choose a device</source>
        <translation>Choisissez un appareil</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>« %1 »</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <translation>Échec du téléchargement : %1</translation>
    </message>
    <message>
        <source>the site could not be reached</source>
        <translation>le site est injoignable</translation>
    </message>
</context>
</TS>
