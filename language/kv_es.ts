<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>%1 is running.</source>
        <translation>%1 ya se está ejecutando.</translation>
    </message>
    <message>
        <source>Launching, please wait...</source>
        <translation>Iniciando, espere un momento...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Anular</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Device%1 disconnected. Please reconnect and try again.</source>
        <translation>Dispositivo%1 desconectado. Vuelva a conectarlo e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Messages and Voice Mails cannot be transferred if you don&apos;t enter the password below to decrypt iTunes backup.</source>
        <translation>Los mensajes y el buzón de voz no se pueden transferir si no introduce a continuación la contraseña para descifrar la copia de seguridad de iTunes.</translation>
    </message>
    <message>
        <source>Wrong password, please try again.</source>
        <translation>Contraseña incorrecta. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Verificando</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Descifrar</translation>
    </message>
    <message>
        <source>Not Decrypt</source>
        <translation>No descifrar</translation>
    </message>
    <message>
        <source>Decrypt iTunes Backup</source>
        <translation>Descifrar copia de seguridad de iTunes</translation>
    </message>
    <message>
        <source>Verifying the password, please wait...</source>
        <translation>Verificando la contraseña, espere un momento...</translation>
    </message>
    <message>
        <source>Loading database, please wait...</source>
        <translation>Cargando la base de datos, espere un momento...</translation>
    </message>
    <message>
        <source>Install Apple Driver</source>
        <translation>Instalar controlador de Apple</translation>
    </message>
    <message>
        <source>Apple driver is required to detect the device.%1Click to start installing%2.</source>
        <translation>Se necesita el controlador de Apple para detectar el dispositivo.%1Haga clic para empezar la instalación%2.</translation>
    </message>
    <message>
        <source>Installing Apple Driver</source>
        <translation>Instalando el controlador de Apple</translation>
    </message>
    <message>
        <source>Tessarin is installing necessary Apple driver for you, please wait a moment...</source>
        <translation>Tessarin está instalando el controlador de Apple necesario, espere un momento...</translation>
    </message>
    <message>
        <source>Apple Driver Installation Failed</source>
        <translation>Error al instalar el controlador de Apple</translation>
    </message>
    <message>
        <source>Sorry, Tessarin failed to install Apple driver for you.%1Click to seek for solutions%2.</source>
        <translation>Lo sentimos, Tessarin no ha podido instalar el controlador de Apple.%1Haga clic para buscar soluciones%2.</translation>
    </message>
    <message>
        <source>Your iTunes is not up to date. %1Click here%2 to download the latest iTunes.</source>
        <translation>Su iTunes no está actualizado. %1Haga clic aquí%2 para descargar la última versión de iTunes.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Contact Technical Support</source>
        <translation>Contactar con el soporte técnico</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Ayuda en línea</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Help Us Translate</source>
        <translation>Ayúdenos a traducir</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Más</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Versión: %1</translation>
    </message>
    <message>
        <source>Beta</source>
        <translation>Beta</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Transcode</source>
        <translation>Conversión</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Best Quality&apos; while importing.</source>
        <translation>Convertir los vídeos con «Mejor calidad» al importarlos.</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Smallest Size&apos; while importing.</source>
        <translation>Convertir los vídeos con «Tamaño mínimo» al importarlos.</translation>
    </message>
    <message>
        <source>Do not import videos which need to transcode.</source>
        <translation>No importar los vídeos que necesiten conversión.</translation>
    </message>
    <message>
        <source>Failed to check for updates.</source>
        <translation>No se han podido buscar actualizaciones.</translation>
    </message>
    <message>
        <source>Checking for a new version...</source>
        <translation>Buscando una versión nueva...</translation>
    </message>
    <message>
        <source>A new version of %1 %2 is available.</source>
        <translation>Hay una nueva versión de %1 (%2) disponible.</translation>
    </message>
    <message>
        <source>If you want to update now, please visit:</source>
        <translation>Si desea actualizar ahora, visite:</translation>
    </message>
    <message>
        <source>You are using the latest version.</source>
        <translation>Está usando la versión más reciente.</translation>
    </message>
    <message>
        <source>No device</source>
        <translation>Ningún dispositivo</translation>
    </message>
    <message>
        <source>1-Click Transfer</source>
        <translation>Transferencia en 1 clic</translation>
    </message>
    <message>
        <source>Video Downloader</source>
        <translation>Descargador de vídeos</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>disponibles</translation>
    </message>
    <message>
        <source>Are you sure you want to eject &quot;%1&quot;?</source>
        <translation>¿Seguro que desea expulsar «%1»?</translation>
    </message>
    <message>
        <source>Support iOS 8.0 and higher version only</source>
        <translation>Solo es compatible con iOS 8.0 o posterior</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vídeo</translation>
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
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contacto</translation>
    </message>
    <message>
        <source>Device can&apos;t be detected?</source>
        <translation>¿No se detecta el dispositivo?</translation>
    </message>
    <message>
        <source>Please connect your iOS device with USB cable.</source>
        <translation>Conecte su dispositivo iOS con un cable USB.</translation>
    </message>
    <message>
        <source>If Tessarin fails to detect your device, please try to:</source>
        <translation>Si Tessarin no detecta su dispositivo, pruebe a:</translation>
    </message>
    <message>
        <source>Reconnect your device</source>
        <translation>Volver a conectar el dispositivo</translation>
    </message>
    <message>
        <source>Try another USB port</source>
        <translation>Usar otro puerto USB</translation>
    </message>
    <message>
        <source>Try another USB cable</source>
        <translation>Usar otro cable USB</translation>
    </message>
    <message>
        <source>Reinstall iTunes</source>
        <translation>Reinstalar iTunes</translation>
    </message>
    <message>
        <source>Connecting, please wait...</source>
        <translation>Conectando, espere un momento...</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Otros</translation>
    </message>
    <message>
        <source>Free Space</source>
        <translation>Espacio libre</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>Nombre del dispositivo</translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation>Número de teléfono</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>Modelo del dispositivo</translation>
    </message>
    <message>
        <source>Product Type</source>
        <translation>Tipo de producto</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Número de serie</translation>
    </message>
    <message>
        <source>UDID</source>
        <translation>UDID</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modelo</translation>
    </message>
    <message>
        <source>Product Version</source>
        <translation>Versión del producto</translation>
    </message>
    <message>
        <source>Hardware Model</source>
        <translation>Modelo de hardware</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Región</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Voice Mail</source>
        <translation>Buzón de voz</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Libro</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Favorito</translation>
    </message>
    <message>
        <source>Camera Roll</source>
        <translation>Carrete</translation>
    </message>
    <message>
        <source>Photo Stream</source>
        <translation>Fotos en streaming</translation>
    </message>
    <message>
        <source>Photo Library</source>
        <translation>Fototeca</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Película</translation>
    </message>
    <message>
        <source>Home Video</source>
        <translation>Vídeo casero</translation>
    </message>
    <message>
        <source>TV Show</source>
        <translation>Programa de TV</translation>
    </message>
    <message>
        <source>Music Video</source>
        <translation>Videoclip</translation>
    </message>
    <message>
        <source>Photo Video</source>
        <translation>Vídeo de Fotos</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Música</translation>
    </message>
    <message>
        <source>Ringtone</source>
        <translation>Tono</translation>
    </message>
    <message>
        <source>Audiobook</source>
        <translation>Audiolibro</translation>
    </message>
    <message>
        <source>Voice Memo</source>
        <translation>Nota de voz</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Álbum</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>Capturas de pantalla</translation>
    </message>
    <message>
        <source>Recently Deleted</source>
        <translation>Eliminado recientemente</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>Imágenes</translation>
    </message>
    <message>
        <source>No item selected!</source>
        <translation>¡No hay ningún elemento seleccionado!</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected item(s)?</source>
        <translation>¿Seguro que desea eliminar los elementos seleccionados?</translation>
    </message>
    <message>
        <source>Failed to add music to playlist.</source>
        <translation>No se ha podido añadir la música a la lista de reproducción.</translation>
    </message>
    <message>
        <source>No %1 yet.</source>
        <translation>%1: todavía no hay elementos.</translation>
    </message>
    <message>
        <source>Selected: %1/%2 item(s)%3.</source>
        <translation>Seleccionados: %1/%2 elemento(s)%3.</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Álbum nuevo</translation>
    </message>
    <message>
        <source>Transfer Completed!</source>
        <translation>¡Transferencia completada!</translation>
    </message>
    <message>
        <source>Transfer Cancelled!</source>
        <translation>¡Transferencia cancelada!</translation>
    </message>
    <message>
        <source>device disconnected</source>
        <translation>dispositivo desconectado</translation>
    </message>
    <message>
        <source>transfer cancelled</source>
        <translation>transferencia cancelada</translation>
    </message>
    <message>
        <source>Some files fail to transfer.</source>
        <translation>Algunos archivos no se han podido transferir.</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Detalles</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>Solución</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Failed to access files as your iCloud is on.</source>
        <translation>No se puede acceder a los archivos porque iCloud está activado.</translation>
    </message>
    <message>
        <source>Contacts and Notes cannot be transferred if you don&apos;t turn off iCloud.</source>
        <translation>Los contactos y las notas no se pueden transferir si no desactiva iCloud.</translation>
    </message>
    <message>
        <source>Please turn off iCloud by steps and then click &quot;Refresh&quot;.</source>
        <translation>Desactive iCloud siguiendo los pasos y haga clic en «Actualizar».</translation>
    </message>
    <message>
        <source>Open settings on your device</source>
        <translation>Abra Ajustes en su dispositivo</translation>
    </message>
    <message>
        <source>Go to iCloud</source>
        <translation>Vaya a iCloud</translation>
    </message>
    <message>
        <source>Turn off %1</source>
        <translation>Desactive %1</translation>
    </message>
    <message>
        <source>Select &quot;Keep on My iPhone&quot;</source>
        <translation>Seleccione «Conservar en mi iPhone»</translation>
    </message>
    <message>
        <source>Close iCloud</source>
        <translation>Desactivar iCloud</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Todo</translation>
    </message>
    <message>
        <source>All songs</source>
        <translation>Todas las canciones</translation>
    </message>
    <message>
        <source>Add Playlist</source>
        <translation>Añadir lista de reproducción</translation>
    </message>
    <message>
        <source>Create Playlist</source>
        <translation>Crear lista de reproducción</translation>
    </message>
    <message>
        <source>Playlist name</source>
        <translation>Nombre de la lista de reproducción</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Cannot preview because it exceeds maximum size (100 MB) or is corrupted.</source>
        <translation>No se puede previsualizar porque supera el tamaño máximo (100 MB) o está dañado.</translation>
    </message>
    <message>
        <source>Please connect 2 devices at least.</source>
        <translation>Conecte al menos 2 dispositivos.</translation>
    </message>
    <message>
        <source>Add to Playlist</source>
        <translation>Añadir a la lista de reproducción</translation>
    </message>
    <message>
        <source>Transfer to This Device</source>
        <translation>Transferir a este dispositivo</translation>
    </message>
    <message>
        <source>Transfer to Other Device</source>
        <translation>Transferir a otro dispositivo</translation>
    </message>
    <message>
        <source>Transfer to Computer</source>
        <translation>Transferir al ordenador</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>View by list</source>
        <translation>Ver como lista</translation>
    </message>
    <message>
        <source>View by icon</source>
        <translation>Ver como iconos</translation>
    </message>
    <message>
        <source>Loading, please wait...</source>
        <translation>Cargando, espere un momento...</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Artista</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nombre del archivo</translation>
    </message>
    <message>
        <source>not taken: unknown type</source>
        <translation>no transferido: tipo desconocido</translation>
    </message>
    <message>
        <source>Transfer Failed!</source>
        <translation>¡Error en la transferencia!</translation>
    </message>
    <message>
        <source>read from a device backup; cannot be imported</source>
        <translation>leído de una copia de seguridad del dispositivo; no se puede importar</translation>
    </message>
    <message>
        <source>Cannot export to the target directory, please select another directory and try again.</source>
        <translation>No se puede exportar a la carpeta de destino. Seleccione otra carpeta e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 file from folder &apos;%1&apos; for you this time.</source>
        <translation>Vaya, esta vez Tessarin no ha cargado ningún archivo de la carpeta «%1».</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 files on device &apos;%1&apos; for you this time.</source>
        <translation>Vaya, esta vez Tessarin no ha cargado ningún archivo del dispositivo «%1».</translation>
    </message>
    <message>
        <source>There is no item in the imported file.</source>
        <translation>El archivo importado no contiene ningún elemento.</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel the transcoding?</source>
        <translation>¿Seguro que desea cancelar la conversión?</translation>
    </message>
    <message>
        <source>Transferring(%1/%2):%3</source>
        <translation>Transfiriendo (%1/%2): %3</translation>
    </message>
    <message>
        <source>The following files transfer failed:</source>
        <translation>No se han podido transferir los siguientes archivos:</translation>
    </message>
    <message>
        <source>Transferred files:%1</source>
        <translation>Archivos transferidos:%1</translation>
    </message>
    <message>
        <source>You have selected %1 items:</source>
        <translation>Ha seleccionado %1 elementos:</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Transferir</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Omitir</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Please tap the &quot;Trust&quot; pop-up on %1&apos;s device. And then click &quot;OK&quot;</source>
        <translation>Toque «Confiar» en el aviso que aparece en el dispositivo de %1 y haga clic en «Aceptar»</translation>
    </message>
    <message>
        <source>Please reconnect your iOS device if &quot;Trust This Computer&quot; does not pop up on %1&apos;s device.</source>
        <translation>Si «¿Confiar en este ordenador?» no aparece en el dispositivo de %1, vuelva a conectar su dispositivo iOS.</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping)</source>
        <translation>Algunos vídeos deben convertirse antes de transferirlos para poder reproducirse en el dispositivo. (Si los omite, esos vídeos no se transferirán)</translation>
    </message>
    <message>
        <source>Some files need to be converted before transferring to play on the device. (Those files won&apos;t be transferred if skipping)</source>
        <translation>Algunos archivos deben convertirse antes de transferirlos para poder reproducirse en el dispositivo. (Esos archivos no se transferirán si se omiten)</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping.)</source>
        <translation>Algunos vídeos deben convertirse antes de transferirlos para poder reproducirse en el dispositivo. (Si los omite, esos vídeos no se transferirán.)</translation>
    </message>
    <message>
        <source>Initializing device, please wait...</source>
        <translation>Inicializando el dispositivo, espere un momento...</translation>
    </message>
    <message>
        <source>Transcoding:%1</source>
        <translation>Convirtiendo: %1</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>Preparando...</translation>
    </message>
    <message>
        <source>Preparing:%1</source>
        <translation>Preparando: %1</translation>
    </message>
    <message>
        <source>Some files have been successfully transferred to &quot;%1&quot; already.</source>
        <translation>Algunos archivos ya se han transferido correctamente a «%1».</translation>
    </message>
    <message>
        <source>Loading files</source>
        <translation>Cargando archivos</translation>
    </message>
    <message>
        <source>Loading selected files from &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Cargando los archivos seleccionados de «%1», espere un momento...</translation>
    </message>
    <message>
        <source>Loading selected files on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Cargando los archivos seleccionados del dispositivo «%1», espere un momento...</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Select folder</source>
        <translation>Seleccionar carpeta</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>Seleccionar archivo</translation>
    </message>
    <message>
        <source>PC to iDevice</source>
        <translation>PC a iDevice</translation>
    </message>
    <message>
        <source>iDevice to iDevice</source>
        <translation>iDevice a iDevice</translation>
    </message>
    <message>
        <source>iDevice to PC</source>
        <translation>iDevice a PC</translation>
    </message>
    <message>
        <source>Video formats not supported by Apple need to transcode to be playable on device.</source>
        <translation>Los formatos de vídeo no compatibles con Apple deben convertirse para poder reproducirse en el dispositivo.</translation>
    </message>
    <message>
        <source>Import Completed</source>
        <translation>Importación completada</translation>
    </message>
    <message>
        <source>Copy Completed</source>
        <translation>Copia completada</translation>
    </message>
    <message>
        <source>Transfer Completed</source>
        <translation>Transferencia completada</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Finalizar</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>iCloud Is Still On</source>
        <translation>iCloud sigue activado</translation>
    </message>
    <message>
        <source>iCloud on device &apos;%1&apos; is still on, please try again or click &apos;Skip&apos; to abort transferring Contacts and Notes.</source>
        <translation>iCloud sigue activado en el dispositivo «%1». Inténtelo de nuevo o haga clic en «Omitir» para no transferir los contactos ni las notas.</translation>
    </message>
    <message>
        <source>Invalid iTunes Backup Password</source>
        <translation>Contraseña de la copia de seguridad de iTunes no válida</translation>
    </message>
    <message>
        <source>Please try again or click &apos;Skip&apos; to abort transferring messages and voice mails.</source>
        <translation>Inténtelo de nuevo o haga clic en «Omitir» para no transferir los mensajes ni el buzón de voz.</translation>
    </message>
    <message>
        <source>Verifying iCloud</source>
        <translation>Verificando iCloud</translation>
    </message>
    <message>
        <source>Verifying iCloud on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Verificando iCloud en el dispositivo «%1», espere un momento...</translation>
    </message>
    <message>
        <source>Verifying iTunes Backup Password</source>
        <translation>Verificando la contraseña de la copia de seguridad de iTunes</translation>
    </message>
    <message>
        <source>Verifying iTunes backup password for you, please wait a moment...</source>
        <translation>Verificando la contraseña de la copia de seguridad de iTunes, espere un momento...</translation>
    </message>
    <message>
        <source>Contact and note won&apos;t be transferred if skipping</source>
        <translation>Si omite este paso, no se transferirán los contactos ni las notas</translation>
    </message>
    <message>
        <source>Messages and voice mails won&apos;t be transferred if skipping.</source>
        <translation>Si omite este paso, no se transferirán los mensajes ni el buzón de voz.</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Crear</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Apellidos</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Correo electrónico</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Casa</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Trabajo</translation>
    </message>
    <message>
        <source>PC</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>I would like to download video to </source>
        <translation>Quiero descargar el vídeo en </translation>
    </message>
    <message>
        <source>Please enter or copy link</source>
        <translation>Escriba o pegue un enlace</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message>
        <source>Hot Video Link</source>
        <translation>Sitios de vídeo populares</translation>
    </message>
    <message>
        <source>Analyzing, please wait...</source>
        <translation>Analizando, espere un momento...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Descargando...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Error en la descarga</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Participate in Customer Experience Improvement Program</source>
        <translation>Participar en el programa de mejora de la experiencia del cliente</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Ventana</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>Ningún archivo</translation>
    </message>
    <message>
        <source>I got it</source>
        <translation>Entendido</translation>
    </message>
    <message>
        <source>Select a head portrait</source>
        <translation>Seleccionar foto del contacto</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg)</source>
        <translation>Imágenes (*.png *.jpg)</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Fecha de inicio</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>Fecha de finalización</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolución</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Document Size</source>
        <translation>Tamaño del documento</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Fecha de modificación</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Fecha de creación</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>App Size</source>
        <translation>Tamaño de la app</translation>
    </message>
    <message>
        <source>Videos that need transcoding were skipped.</source>
        <translation>Se omitieron los vídeos que necesitan conversión.</translation>
    </message>
    <message>
        <source>Skipped, as they need transcoding: %1.</source>
        <translation>Omitidos porque necesitan conversión: %1.</translation>
    </message>
    <message>
        <source>Device%1 disconnected: %2 item(s) are on it, %3 failed.</source>
        <translation>Dispositivo%1 desconectado: %2 elemento(s) están en él, %3 fallaron.</translation>
    </message>
    <message>
        <source>not a type this category takes</source>
        <translation>tipo que esta categoría no admite</translation>
    </message>
    <message>
        <source>skipped, as it needs transcoding</source>
        <translation>omitido, porque necesita conversión</translation>
    </message>
    <message>
        <source>left out by the setting &quot;%1&quot;</source>
        <translation>excluido por el ajuste «%1»</translation>
    </message>
    <message>
        <source>A playlist named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>Ya existe una lista de reproducción llamada «%1». Elija otro nombre.</translation>
    </message>
    <message>
        <source>An album named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>Ya existe un álbum llamado «%1». Elija otro nombre.</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>no se puede leer</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>demasiado grande</translation>
    </message>
    <message>
        <source>a page of another category</source>
        <translation>una página de otra categoría</translation>
    </message>
    <message>
        <source>page missing from its series</source>
        <translation>falta una página de su serie</translation>
    </message>
    <message>
        <source>holds no records</source>
        <translation>no contiene registros</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>dañado</translation>
    </message>
    <message>
        <source>changed while it was read</source>
        <translation>modificado durante la lectura</translation>
    </message>
    <message>
        <source>no space on the device</source>
        <translation>sin espacio en el dispositivo</translation>
    </message>
    <message>
        <source>cannot be converted</source>
        <translation>no se puede convertir</translation>
    </message>
    <message>
        <source>no space in the PC&apos;s temporary folder</source>
        <translation>sin espacio en la carpeta temporal del PC</translation>
    </message>
    <message>
        <source>conversion stopped</source>
        <translation>conversión detenida</translation>
    </message>
    <message>
        <source>not a picture</source>
        <translation>no es una imagen</translation>
    </message>
    <message>
        <source>Choose a device</source>
        <translation>Elija un dispositivo</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>«%1»</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <translation>Error en la descarga: %1</translation>
    </message>
    <message>
        <source>the site could not be reached</source>
        <translation>no se pudo acceder al sitio</translation>
    </message>
</context>
</TS>
