<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>%1 is running.</source>
        <translation>%1 já está em execução.</translation>
    </message>
    <message>
        <source>Launching, please wait...</source>
        <translation>Iniciando, aguarde...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
        <translation>Sim</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
    </message>
    <message>
        <source>Device%1 disconnected. Please reconnect and try again.</source>
        <translation>Dispositivo%1 desconectado. Conecte-o novamente e tente outra vez.</translation>
    </message>
    <message>
        <source>Messages and Voice Mails cannot be transferred if you don&apos;t enter the password below to decrypt iTunes backup.</source>
        <translation>Mensagens e correio de voz não poderão ser transferidos se você não digitar abaixo a senha para descriptografar o backup do iTunes.</translation>
    </message>
    <message>
        <source>Wrong password, please try again.</source>
        <translation>Senha incorreta. Tente novamente.</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Verificando</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>Descriptografar</translation>
    </message>
    <message>
        <source>Not Decrypt</source>
        <translation>Não descriptografar</translation>
    </message>
    <message>
        <source>Decrypt iTunes Backup</source>
        <translation>Descriptografar backup do iTunes</translation>
    </message>
    <message>
        <source>Verifying the password, please wait...</source>
        <translation>Verificando a senha, aguarde...</translation>
    </message>
    <message>
        <source>Loading database, please wait...</source>
        <translation>Carregando o banco de dados, aguarde...</translation>
    </message>
    <message>
        <source>Install Apple Driver</source>
        <translation>Instalar driver da Apple</translation>
    </message>
    <message>
        <source>Apple driver is required to detect the device.%1Click to start installing%2.</source>
        <translation>O driver da Apple é necessário para detectar o dispositivo.%1Clique para iniciar a instalação%2.</translation>
    </message>
    <message>
        <source>Installing Apple Driver</source>
        <translation>Instalando driver da Apple</translation>
    </message>
    <message>
        <source>Tessarin is installing necessary Apple driver for you, please wait a moment...</source>
        <translation>O Tessarin está instalando o driver da Apple necessário, aguarde um momento...</translation>
    </message>
    <message>
        <source>Apple Driver Installation Failed</source>
        <translation>Falha na instalação do driver da Apple</translation>
    </message>
    <message>
        <source>Sorry, Tessarin failed to install Apple driver for you.%1Click to seek for solutions%2.</source>
        <translation>Desculpe, o Tessarin não conseguiu instalar o driver da Apple.%1Clique para buscar soluções%2.</translation>
    </message>
    <message>
        <source>Your iTunes is not up to date. %1Click here%2 to download the latest iTunes.</source>
        <translation>Seu iTunes não está atualizado. %1Clique aqui%2 para baixar a versão mais recente do iTunes.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Contact Technical Support</source>
        <translation>Falar com o suporte técnico</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>Ajuda on-line</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Verificar atualizações</translation>
    </message>
    <message>
        <source>Help Us Translate</source>
        <translation>Ajude-nos a traduzir</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mais</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Versão: %1</translation>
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
        <translation>Conversão</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Best Quality&apos; while importing.</source>
        <translation>Converter os vídeos em “Melhor qualidade” ao importar.</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Smallest Size&apos; while importing.</source>
        <translation>Converter os vídeos em “Menor tamanho” ao importar.</translation>
    </message>
    <message>
        <source>Do not import videos which need to transcode.</source>
        <translation>Não importar vídeos que precisem ser convertidos.</translation>
    </message>
    <message>
        <source>Failed to check for updates.</source>
        <translation>Não foi possível verificar se há atualizações.</translation>
    </message>
    <message>
        <source>Checking for a new version...</source>
        <translation>Procurando uma nova versão...</translation>
    </message>
    <message>
        <source>A new version of %1 %2 is available.</source>
        <translation>Uma nova versão do %1 (%2) está disponível.</translation>
    </message>
    <message>
        <source>If you want to update now, please visit:</source>
        <translation>Para atualizar agora, acesse:</translation>
    </message>
    <message>
        <source>You are using the latest version.</source>
        <translation>Você está usando a versão mais recente.</translation>
    </message>
    <message>
        <source>No device</source>
        <translation>Nenhum dispositivo</translation>
    </message>
    <message>
        <source>1-Click Transfer</source>
        <translation>Transferência em 1 clique</translation>
    </message>
    <message>
        <source>Video Downloader</source>
        <translation>Baixador de vídeos</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>disponíveis</translation>
    </message>
    <message>
        <source>Are you sure you want to eject &quot;%1&quot;?</source>
        <translation>Tem certeza de que deseja ejetar “%1”?</translation>
    </message>
    <message>
        <source>Support iOS 8.0 and higher version only</source>
        <translation>Compatível apenas com iOS 8.0 ou posterior</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Áudio</translation>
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
        <translation>Mensagem</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contato</translation>
    </message>
    <message>
        <source>Device can&apos;t be detected?</source>
        <translation>O dispositivo não foi detectado?</translation>
    </message>
    <message>
        <source>Please connect your iOS device with USB cable.</source>
        <translation>Conecte seu dispositivo iOS com um cabo USB.</translation>
    </message>
    <message>
        <source>If Tessarin fails to detect your device, please try to:</source>
        <translation>Se o Tessarin não detectar seu dispositivo, tente:</translation>
    </message>
    <message>
        <source>Reconnect your device</source>
        <translation>Reconectar o dispositivo</translation>
    </message>
    <message>
        <source>Try another USB port</source>
        <translation>Usar outra porta USB</translation>
    </message>
    <message>
        <source>Try another USB cable</source>
        <translation>Usar outro cabo USB</translation>
    </message>
    <message>
        <source>Reinstall iTunes</source>
        <translation>Reinstalar o iTunes</translation>
    </message>
    <message>
        <source>Connecting, please wait...</source>
        <translation>Conectando, aguarde...</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Imagem</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Outros</translation>
    </message>
    <message>
        <source>Free Space</source>
        <translation>Espaço livre</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>Nome do dispositivo</translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation>Número de telefone</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>Modelo do dispositivo</translation>
    </message>
    <message>
        <source>Product Type</source>
        <translation>Tipo de produto</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Número de série</translation>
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
        <translation>Versão do produto</translation>
    </message>
    <message>
        <source>Hardware Model</source>
        <translation>Modelo de hardware</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>Região</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Voice Mail</source>
        <translation>Correio de voz</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>Livro</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Favorito</translation>
    </message>
    <message>
        <source>Camera Roll</source>
        <translation>Rolo da câmera</translation>
    </message>
    <message>
        <source>Photo Stream</source>
        <translation>Compartilhamento de fotos</translation>
    </message>
    <message>
        <source>Photo Library</source>
        <translation>Fototeca</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Filme</translation>
    </message>
    <message>
        <source>Home Video</source>
        <translation>Vídeo caseiro</translation>
    </message>
    <message>
        <source>TV Show</source>
        <translation>Programa de TV</translation>
    </message>
    <message>
        <source>Music Video</source>
        <translation>Videoclipe</translation>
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
        <translation>Toque</translation>
    </message>
    <message>
        <source>Audiobook</source>
        <translation>Audiolivro</translation>
    </message>
    <message>
        <source>Voice Memo</source>
        <translation>Memorando de voz</translation>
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
        <translation>Capturas de tela</translation>
    </message>
    <message>
        <source>Recently Deleted</source>
        <translation>Apagados recentemente</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>Imagens</translation>
    </message>
    <message>
        <source>No item selected!</source>
        <translation>Nenhum item selecionado!</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected item(s)?</source>
        <translation>Tem certeza de que deseja apagar o(s) item(ns) selecionado(s)?</translation>
    </message>
    <message>
        <source>Failed to add music to playlist.</source>
        <translation>Não foi possível adicionar as músicas à playlist.</translation>
    </message>
    <message>
        <source>No %1 yet.</source>
        <translation>%1: nenhum item ainda.</translation>
    </message>
    <message>
        <source>Selected: %1/%2 item(s)%3.</source>
        <translation>Selecionados: %1/%2 item(ns)%3.</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>Novo álbum</translation>
    </message>
    <message>
        <source>Transfer Completed!</source>
        <translation>Transferência concluída!</translation>
    </message>
    <message>
        <source>Transfer Cancelled!</source>
        <translation>Transferência cancelada!</translation>
    </message>
    <message>
        <source>device disconnected</source>
        <translation>dispositivo desconectado</translation>
    </message>
    <message>
        <source>transfer cancelled</source>
        <translation>transferência cancelada</translation>
    </message>
    <message>
        <source>Some files fail to transfer.</source>
        <translation>Alguns arquivos não foram transferidos.</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Detalhes</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>Solução</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>Failed to access files as your iCloud is on.</source>
        <translation>Não foi possível acessar os arquivos porque o iCloud está ativado.</translation>
    </message>
    <message>
        <source>Contacts and Notes cannot be transferred if you don&apos;t turn off iCloud.</source>
        <translation>Contatos e notas não poderão ser transferidos se você não desativar o iCloud.</translation>
    </message>
    <message>
        <source>Please turn off iCloud by steps and then click &quot;Refresh&quot;.</source>
        <translation>Desative o iCloud seguindo as etapas e clique em “Atualizar”.</translation>
    </message>
    <message>
        <source>Open settings on your device</source>
        <translation>Abra os Ajustes no dispositivo</translation>
    </message>
    <message>
        <source>Go to iCloud</source>
        <translation>Vá para iCloud</translation>
    </message>
    <message>
        <source>Turn off %1</source>
        <translation>Desative %1</translation>
    </message>
    <message>
        <source>Select &quot;Keep on My iPhone&quot;</source>
        <translation>Selecione “Manter no Meu iPhone”</translation>
    </message>
    <message>
        <source>Close iCloud</source>
        <translation>Desativar o iCloud</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tudo</translation>
    </message>
    <message>
        <source>All songs</source>
        <translation>Todas as músicas</translation>
    </message>
    <message>
        <source>Add Playlist</source>
        <translation>Adicionar playlist</translation>
    </message>
    <message>
        <source>Create Playlist</source>
        <translation>Criar playlist</translation>
    </message>
    <message>
        <source>Playlist name</source>
        <translation>Nome da playlist</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Cannot preview because it exceeds maximum size (100 MB) or is corrupted.</source>
        <translation>Não é possível visualizar porque o arquivo excede o tamanho máximo (100 MB) ou está corrompido.</translation>
    </message>
    <message>
        <source>Please connect 2 devices at least.</source>
        <translation>Conecte pelo menos 2 dispositivos.</translation>
    </message>
    <message>
        <source>Add to Playlist</source>
        <translation>Adicionar à playlist</translation>
    </message>
    <message>
        <source>Transfer to This Device</source>
        <translation>Transferir para este dispositivo</translation>
    </message>
    <message>
        <source>Transfer to Other Device</source>
        <translation>Transferir para outro dispositivo</translation>
    </message>
    <message>
        <source>Transfer to Computer</source>
        <translation>Transferir para o computador</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>View by list</source>
        <translation>Ver em lista</translation>
    </message>
    <message>
        <source>View by icon</source>
        <translation>Ver em ícones</translation>
    </message>
    <message>
        <source>Loading, please wait...</source>
        <translation>Carregando, aguarde...</translation>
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
        <translation>Duração</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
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
        <translation>Nome do arquivo</translation>
    </message>
    <message>
        <source>not taken: unknown type</source>
        <translation>não transferido: tipo desconhecido</translation>
    </message>
    <message>
        <source>Transfer Failed!</source>
        <translation>Falha na transferência!</translation>
    </message>
    <message>
        <source>read from a device backup; cannot be imported</source>
        <translation>lido de um backup do dispositivo; não pode ser importado</translation>
    </message>
    <message>
        <source>Cannot export to the target directory, please select another directory and try again.</source>
        <translation>Não é possível exportar para a pasta de destino. Selecione outra pasta e tente novamente.</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 file from folder &apos;%1&apos; for you this time.</source>
        <translation>Ops, desta vez o Tessarin não carregou nenhum arquivo da pasta “%1”.</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 files on device &apos;%1&apos; for you this time.</source>
        <translation>Ops, desta vez o Tessarin não carregou nenhum arquivo do dispositivo “%1”.</translation>
    </message>
    <message>
        <source>There is no item in the imported file.</source>
        <translation>O arquivo importado não contém nenhum item.</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel the transcoding?</source>
        <translation>Tem certeza de que deseja cancelar a conversão?</translation>
    </message>
    <message>
        <source>Transferring(%1/%2):%3</source>
        <translation>Transferindo (%1/%2): %3</translation>
    </message>
    <message>
        <source>The following files transfer failed:</source>
        <translation>Falha na transferência dos seguintes arquivos:</translation>
    </message>
    <message>
        <source>Transferred files:%1</source>
        <translation>Arquivos transferidos:%1</translation>
    </message>
    <message>
        <source>You have selected %1 items:</source>
        <translation>Você selecionou %1 itens:</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Transferir</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Please tap the &quot;Trust&quot; pop-up on %1&apos;s device. And then click &quot;OK&quot;</source>
        <translation>Toque em “Confiar” no aviso exibido no dispositivo de %1 e clique em “OK”</translation>
    </message>
    <message>
        <source>Please reconnect your iOS device if &quot;Trust This Computer&quot; does not pop up on %1&apos;s device.</source>
        <translation>Se “Confiar neste computador?” não aparecer no dispositivo de %1, conecte novamente o dispositivo iOS.</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping)</source>
        <translation>Alguns vídeos precisam ser convertidos antes da transferência para serem reproduzidos no dispositivo. (Se você ignorar, esses vídeos não serão transferidos)</translation>
    </message>
    <message>
        <source>Some files need to be converted before transferring to play on the device. (Those files won&apos;t be transferred if skipping)</source>
        <translation>Alguns arquivos precisam ser convertidos antes da transferência para serem reproduzidos no dispositivo. (Esses arquivos não serão transferidos se forem ignorados)</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping.)</source>
        <translation>Alguns vídeos precisam ser convertidos antes da transferência para serem reproduzidos no dispositivo. (Se você ignorar, esses vídeos não serão transferidos.)</translation>
    </message>
    <message>
        <source>Initializing device, please wait...</source>
        <translation>Inicializando o dispositivo, aguarde...</translation>
    </message>
    <message>
        <source>Transcoding:%1</source>
        <translation>Convertendo: %1</translation>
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
        <translation>Alguns arquivos já foram transferidos para “%1”.</translation>
    </message>
    <message>
        <source>Loading files</source>
        <translation>Carregando arquivos</translation>
    </message>
    <message>
        <source>Loading selected files from &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Carregando os arquivos selecionados de “%1”, aguarde um momento...</translation>
    </message>
    <message>
        <source>Loading selected files on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Carregando os arquivos selecionados no dispositivo “%1”, aguarde um momento...</translation>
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
        <translation>Selecionar pasta</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>Selecionar arquivo</translation>
    </message>
    <message>
        <source>PC to iDevice</source>
        <translation>PC para iDevice</translation>
    </message>
    <message>
        <source>iDevice to iDevice</source>
        <translation>iDevice para iDevice</translation>
    </message>
    <message>
        <source>iDevice to PC</source>
        <translation>iDevice para PC</translation>
    </message>
    <message>
        <source>Video formats not supported by Apple need to transcode to be playable on device.</source>
        <translation>Formatos de vídeo não suportados pela Apple precisam ser convertidos para serem reproduzidos no dispositivo.</translation>
    </message>
    <message>
        <source>Import Completed</source>
        <translation>Importação concluída</translation>
    </message>
    <message>
        <source>Copy Completed</source>
        <translation>Cópia concluída</translation>
    </message>
    <message>
        <source>Transfer Completed</source>
        <translation>Transferência concluída</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Concluir</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>iCloud Is Still On</source>
        <translation>O iCloud ainda está ativado</translation>
    </message>
    <message>
        <source>iCloud on device &apos;%1&apos; is still on, please try again or click &apos;Skip&apos; to abort transferring Contacts and Notes.</source>
        <translation>O iCloud ainda está ativado no dispositivo “%1”. Tente novamente ou clique em “Ignorar” para não transferir contatos e notas.</translation>
    </message>
    <message>
        <source>Invalid iTunes Backup Password</source>
        <translation>Senha do backup do iTunes inválida</translation>
    </message>
    <message>
        <source>Please try again or click &apos;Skip&apos; to abort transferring messages and voice mails.</source>
        <translation>Tente novamente ou clique em “Ignorar” para não transferir mensagens e correio de voz.</translation>
    </message>
    <message>
        <source>Verifying iCloud</source>
        <translation>Verificando o iCloud</translation>
    </message>
    <message>
        <source>Verifying iCloud on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>Verificando o iCloud no dispositivo “%1”, aguarde um momento...</translation>
    </message>
    <message>
        <source>Verifying iTunes Backup Password</source>
        <translation>Verificando a senha do backup do iTunes</translation>
    </message>
    <message>
        <source>Verifying iTunes backup password for you, please wait a moment...</source>
        <translation>Verificando a senha do backup do iTunes, aguarde um momento...</translation>
    </message>
    <message>
        <source>Contact and note won&apos;t be transferred if skipping</source>
        <translation>Se você ignorar, os contatos e as notas não serão transferidos</translation>
    </message>
    <message>
        <source>Messages and voice mails won&apos;t be transferred if skipping.</source>
        <translation>Se você ignorar, as mensagens e o correio de voz não serão transferidos.</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Criar</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Pasta</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Sobrenome</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Residencial</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>Trabalho</translation>
    </message>
    <message>
        <source>PC</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>I would like to download video to </source>
        <translation>Quero baixar o vídeo para </translation>
    </message>
    <message>
        <source>Please enter or copy link</source>
        <translation>Digite ou cole um link</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Baixar</translation>
    </message>
    <message>
        <source>Hot Video Link</source>
        <translation>Sites de vídeo populares</translation>
    </message>
    <message>
        <source>Analyzing, please wait...</source>
        <translation>Analisando, aguarde...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>Baixando...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Falha no download</translation>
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
        <translation>Participar do Programa de Aperfeiçoamento da Experiência do Cliente</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Janela</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>Nenhum arquivo</translation>
    </message>
    <message>
        <source>I got it</source>
        <translation>Entendi</translation>
    </message>
    <message>
        <source>Select a head portrait</source>
        <translation>Selecionar foto do contato</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg)</source>
        <translation>Imagens (*.png *.jpg)</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versão</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Data de início</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>Data de término</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolução</translation>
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
        <translation>Tamanho do documento</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Data de modificação</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>Data de criação</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>App Size</source>
        <translation>Tamanho do app</translation>
    </message>
    <message>
        <source>Videos that need transcoding were skipped.</source>
        <translation>Os vídeos que precisam de conversão foram ignorados.</translation>
    </message>
    <message>
        <source>Skipped, as they need transcoding: %1.</source>
        <translation>Ignorados, pois precisam de conversão: %1.</translation>
    </message>
    <message>
        <source>Device%1 disconnected: %2 item(s) are on it, %3 failed.</source>
        <translation>Dispositivo%1 desconectado: %2 item(ns) estão nele, %3 falharam.</translation>
    </message>
    <message>
        <source>not a type this category takes</source>
        <translation>tipo não aceito por esta categoria</translation>
    </message>
    <message>
        <source>skipped, as it needs transcoding</source>
        <translation>ignorado, pois precisaria ser convertido</translation>
    </message>
    <message>
        <source>left out by the setting &quot;%1&quot;</source>
        <translation>deixado de fora pela configuração “%1”</translation>
    </message>
    <message>
        <source>A playlist named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>Já existe uma playlist chamada “%1”. Escolha outro nome.</translation>
    </message>
    <message>
        <source>An album named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>Já existe um álbum chamado “%1”. Escolha outro nome.</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>não é possível ler</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>muito grande</translation>
    </message>
    <message>
        <source>a page of another category</source>
        <translation>uma página de outra categoria</translation>
    </message>
    <message>
        <source>page missing from its series</source>
        <translation>página em falta na sua série</translation>
    </message>
    <message>
        <source>holds no records</source>
        <translation>não contém registos</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>danificado</translation>
    </message>
    <message>
        <source>changed while it was read</source>
        <translation>alterado durante a leitura</translation>
    </message>
    <message>
        <source>no space on the device</source>
        <translation>sem espaço no dispositivo</translation>
    </message>
    <message>
        <source>cannot be converted</source>
        <translation>não pode ser convertido</translation>
    </message>
    <message>
        <source>no space in the PC&apos;s temporary folder</source>
        <translation>sem espaço na pasta temporária do PC</translation>
    </message>
    <message>
        <source>conversion stopped</source>
        <translation>conversão interrompida</translation>
    </message>
    <message>
        <source>not a picture</source>
        <translation>não é uma imagem</translation>
    </message>
    <message>
        <source>Choose a device</source>
        <translation>Escolha um dispositivo</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <translation>Falha no download: %1</translation>
    </message>
    <message>
        <source>the site could not be reached</source>
        <translation>não foi possível acessar o site</translation>
    </message>
</context>
</TS>
