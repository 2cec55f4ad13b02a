<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>%1 is running.</source>
        <translation>%1 はすでに実行中です。</translation>
    </message>
    <message>
        <source>Launching, please wait...</source>
        <translation>起動しています。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>No</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>Device%1 disconnected. Please reconnect and try again.</source>
        <translation>デバイス%1の接続が切断されました。もう一度接続してからやり直してください。</translation>
    </message>
    <message>
        <source>Messages and Voice Mails cannot be transferred if you don&apos;t enter the password below to decrypt iTunes backup.</source>
        <translation>下にパスワードを入力して iTunes バックアップを復号しないと、メッセージと留守番電話は転送できません。</translation>
    </message>
    <message>
        <source>Wrong password, please try again.</source>
        <translation>パスワードが正しくありません。もう一度入力してください。</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>確認中</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>復号</translation>
    </message>
    <message>
        <source>Not Decrypt</source>
        <translation>復号しない</translation>
    </message>
    <message>
        <source>Decrypt iTunes Backup</source>
        <translation>iTunes バックアップを復号</translation>
    </message>
    <message>
        <source>Verifying the password, please wait...</source>
        <translation>パスワードを確認しています。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>Loading database, please wait...</source>
        <translation>データベースを読み込んでいます。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>Install Apple Driver</source>
        <translation>Apple ドライバをインストール</translation>
    </message>
    <message>
        <source>Apple driver is required to detect the device.%1Click to start installing%2.</source>
        <translation>デバイスを検出するには Apple ドライバが必要です。%1クリックしてインストールを開始%2してください。</translation>
    </message>
    <message>
        <source>Installing Apple Driver</source>
        <translation>Apple ドライバをインストール中</translation>
    </message>
    <message>
        <source>Tessarin is installing necessary Apple driver for you, please wait a moment...</source>
        <translation>Tessarin が必要な Apple ドライバをインストールしています。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>Apple Driver Installation Failed</source>
        <translation>Apple ドライバのインストールに失敗しました</translation>
    </message>
    <message>
        <source>Sorry, Tessarin failed to install Apple driver for you.%1Click to seek for solutions%2.</source>
        <translation>申し訳ありません。Tessarin は Apple ドライバをインストールできませんでした。%1クリックして解決方法を確認%2してください。</translation>
    </message>
    <message>
        <source>Your iTunes is not up to date. %1Click here%2 to download the latest iTunes.</source>
        <translation>iTunes が最新ではありません。%1ここをクリック%2して最新の iTunes をダウンロードしてください。</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Contact Technical Support</source>
        <translation>テクニカルサポートに問い合わせる</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>オンラインヘルプ</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>アップデートを確認</translation>
    </message>
    <message>
        <source>Help Us Translate</source>
        <translation>翻訳に協力する</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>More</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>バージョン: %1</translation>
    </message>
    <message>
        <source>Beta</source>
        <translation>ベータ版</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Transcode</source>
        <translation>変換</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Best Quality&apos; while importing.</source>
        <translation>読み込み時にビデオを「最高画質」で変換する。</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Smallest Size&apos; while importing.</source>
        <translation>読み込み時にビデオを「最小サイズ」で変換する。</translation>
    </message>
    <message>
        <source>Do not import videos which need to transcode.</source>
        <translation>変換が必要なビデオは読み込まない。</translation>
    </message>
    <message>
        <source>Failed to check for updates.</source>
        <translation>アップデートを確認できませんでした。</translation>
    </message>
    <message>
        <source>Checking for a new version...</source>
        <translation>新しいバージョンを確認しています...</translation>
    </message>
    <message>
        <source>A new version of %1 %2 is available.</source>
        <translation>%1 の新しいバージョン %2 が利用可能です。</translation>
    </message>
    <message>
        <source>If you want to update now, please visit:</source>
        <translation>今すぐアップデートするには、次のページにアクセスしてください:</translation>
    </message>
    <message>
        <source>You are using the latest version.</source>
        <translation>最新バージョンを使用しています。</translation>
    </message>
    <message>
        <source>No device</source>
        <translation>デバイスなし</translation>
    </message>
    <message>
        <source>1-Click Transfer</source>
        <translation>ワンクリック転送</translation>
    </message>
    <message>
        <source>Video Downloader</source>
        <translation>ビデオダウンローダー</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>使用可能</translation>
    </message>
    <message>
        <source>Are you sure you want to eject &quot;%1&quot;?</source>
        <translation>「%1」を取り出してもよろしいですか?</translation>
    </message>
    <message>
        <source>Support iOS 8.0 and higher version only</source>
        <translation>iOS 8.0 以降のみに対応しています</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>オーディオ</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>ビデオ</translation>
    </message>
    <message>
        <source>App</source>
        <translation>アプリ</translation>
    </message>
    <message>
        <source>Podcast</source>
        <translation>ポッドキャスト</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>メッセージ</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>連絡先</translation>
    </message>
    <message>
        <source>Device can&apos;t be detected?</source>
        <translation>デバイスが検出されませんか?</translation>
    </message>
    <message>
        <source>Please connect your iOS device with USB cable.</source>
        <translation>iOS デバイスを USB ケーブルで接続してください。</translation>
    </message>
    <message>
        <source>If Tessarin fails to detect your device, please try to:</source>
        <translation>Tessarin がデバイスを検出できない場合は、次をお試しください:</translation>
    </message>
    <message>
        <source>Reconnect your device</source>
        <translation>デバイスを接続し直す</translation>
    </message>
    <message>
        <source>Try another USB port</source>
        <translation>別の USB ポートを使う</translation>
    </message>
    <message>
        <source>Try another USB cable</source>
        <translation>別の USB ケーブルを使う</translation>
    </message>
    <message>
        <source>Reinstall iTunes</source>
        <translation>iTunes を再インストールする</translation>
    </message>
    <message>
        <source>Connecting, please wait...</source>
        <translation>接続しています。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Free Space</source>
        <translation>空き領域</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>デバイス名</translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation>電話番号</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>デバイスの種類</translation>
    </message>
    <message>
        <source>Product Type</source>
        <translation>製品タイプ</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>シリアル番号</translation>
    </message>
    <message>
        <source>UDID</source>
        <translation>UDID</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>モデル</translation>
    </message>
    <message>
        <source>Product Version</source>
        <translation>製品バージョン</translation>
    </message>
    <message>
        <source>Hardware Model</source>
        <translation>ハードウェアモデル</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>地域</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>メモ</translation>
    </message>
    <message>
        <source>Voice Mail</source>
        <translation>留守番電話</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>ブック</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>ブックマーク</translation>
    </message>
    <message>
        <source>Camera Roll</source>
        <translation>カメラロール</translation>
    </message>
    <message>
        <source>Photo Stream</source>
        <translation>フォトストリーム</translation>
    </message>
    <message>
        <source>Photo Library</source>
        <translation>フォトライブラリ</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>映画</translation>
    </message>
    <message>
        <source>Home Video</source>
        <translation>ホームビデオ</translation>
    </message>
    <message>
        <source>TV Show</source>
        <translation>テレビ番組</translation>
    </message>
    <message>
        <source>Music Video</source>
        <translation>ミュージックビデオ</translation>
    </message>
    <message>
        <source>Photo Video</source>
        <translation>写真アプリのビデオ</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>ミュージック</translation>
    </message>
    <message>
        <source>Ringtone</source>
        <translation>着信音</translation>
    </message>
    <message>
        <source>Audiobook</source>
        <translation>オーディオブック</translation>
    </message>
    <message>
        <source>Voice Memo</source>
        <translation>ボイスメモ</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>写真</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>アルバム</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>スクリーンショット</translation>
    </message>
    <message>
        <source>Recently Deleted</source>
        <translation>最近削除した項目</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>No item selected!</source>
        <translation>項目が選択されていません。</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected item(s)?</source>
        <translation>選択した項目を削除してもよろしいですか?</translation>
    </message>
    <message>
        <source>Failed to add music to playlist.</source>
        <translation>プレイリストにミュージックを追加できませんでした。</translation>
    </message>
    <message>
        <source>No %1 yet.</source>
        <translation>%1はまだありません。</translation>
    </message>
    <message>
        <source>Selected: %1/%2 item(s)%3.</source>
        <translation>選択済み: %1/%2 項目%3。</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>新規アルバム</translation>
    </message>
    <message>
        <source>Transfer Completed!</source>
        <translation>転送が完了しました!</translation>
    </message>
    <message>
        <source>Transfer Cancelled!</source>
        <translation>転送をキャンセルしました!</translation>
    </message>
    <message>
        <source>device disconnected</source>
        <translation>デバイスが切断されました</translation>
    </message>
    <message>
        <source>transfer cancelled</source>
        <translation>転送がキャンセルされました</translation>
    </message>
    <message>
        <source>Some files fail to transfer.</source>
        <translation>一部のファイルを転送できませんでした。</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>詳細</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>解決方法</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Failed to access files as your iCloud is on.</source>
        <translation>iCloud がオンになっているため、ファイルにアクセスできませんでした。</translation>
    </message>
    <message>
        <source>Contacts and Notes cannot be transferred if you don&apos;t turn off iCloud.</source>
        <translation>iCloud をオフにしないと、連絡先とメモは転送できません。</translation>
    </message>
    <message>
        <source>Please turn off iCloud by steps and then click &quot;Refresh&quot;.</source>
        <translation>次の手順で iCloud をオフにしてから、「更新」をクリックしてください。</translation>
    </message>
    <message>
        <source>Open settings on your device</source>
        <translation>デバイスで「設定」を開く</translation>
    </message>
    <message>
        <source>Go to iCloud</source>
        <translation>「iCloud」に移動する</translation>
    </message>
    <message>
        <source>Turn off %1</source>
        <translation>%1をオフにする</translation>
    </message>
    <message>
        <source>Select &quot;Keep on My iPhone&quot;</source>
        <translation>「iPhone に残す」を選択する</translation>
    </message>
    <message>
        <source>Close iCloud</source>
        <translation>iCloud をオフにする</translation>
    </message>
    <message>
        <source>All</source>
        <translation>すべて</translation>
    </message>
    <message>
        <source>All songs</source>
        <translation>すべての曲</translation>
    </message>
    <message>
        <source>Add Playlist</source>
        <translation>プレイリストを追加</translation>
    </message>
    <message>
        <source>Create Playlist</source>
        <translation>プレイリストを作成</translation>
    </message>
    <message>
        <source>Playlist name</source>
        <translation>プレイリスト名</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>写真</translation>
    </message>
    <message>
        <source>Cannot preview because it exceeds maximum size (100 MB) or is corrupted.</source>
        <translation>最大サイズ (100 MB) を超えているか破損しているため、プレビューできません。</translation>
    </message>
    <message>
        <source>Please connect 2 devices at least.</source>
        <translation>2 台以上のデバイスを接続してください。</translation>
    </message>
    <message>
        <source>Add to Playlist</source>
        <translation>プレイリストに追加</translation>
    </message>
    <message>
        <source>Transfer to This Device</source>
        <translation>このデバイスに転送</translation>
    </message>
    <message>
        <source>Transfer to Other Device</source>
        <translation>他のデバイスに転送</translation>
    </message>
    <message>
        <source>Transfer to Computer</source>
        <translation>コンピュータに転送</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>View by list</source>
        <translation>リスト表示</translation>
    </message>
    <message>
        <source>View by icon</source>
        <translation>アイコン表示</translation>
    </message>
    <message>
        <source>Loading, please wait...</source>
        <translation>読み込んでいます。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>アーティスト</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>not taken: unknown type</source>
        <translation>取り込まれません: 不明な種類</translation>
    </message>
    <message>
        <source>Transfer Failed!</source>
        <translation>転送に失敗しました!</translation>
    </message>
    <message>
        <source>read from a device backup; cannot be imported</source>
        <translation>デバイスのバックアップから読み込んだもの。インポートできません</translation>
    </message>
    <message>
        <source>Cannot export to the target directory, please select another directory and try again.</source>
        <translation>保存先フォルダにエクスポートできません。別のフォルダを選択してやり直してください。</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 file from folder &apos;%1&apos; for you this time.</source>
        <translation>フォルダ「%1」から読み込めたファイルはありませんでした。</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 files on device &apos;%1&apos; for you this time.</source>
        <translation>デバイス「%1」から読み込めたファイルはありませんでした。</translation>
    </message>
    <message>
        <source>There is no item in the imported file.</source>
        <translation>読み込んだファイルに項目がありません。</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel the transcoding?</source>
        <translation>変換をキャンセルしてもよろしいですか?</translation>
    </message>
    <message>
        <source>Transferring(%1/%2):%3</source>
        <translation>転送中 (%1/%2): %3</translation>
    </message>
    <message>
        <source>The following files transfer failed:</source>
        <translation>次のファイルを転送できませんでした:</translation>
    </message>
    <message>
        <source>Transferred files:%1</source>
        <translation>転送したファイル:%1</translation>
    </message>
    <message>
        <source>You have selected %1 items:</source>
        <translation>%1 個の項目を選択しました:</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>転送</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>スキップ</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>続行</translation>
    </message>
    <message>
        <source>Please tap the &quot;Trust&quot; pop-up on %1&apos;s device. And then click &quot;OK&quot;</source>
        <translation>%1 のデバイスに表示される「信頼」をタップしてから、「OK」をクリックしてください</translation>
    </message>
    <message>
        <source>Please reconnect your iOS device if &quot;Trust This Computer&quot; does not pop up on %1&apos;s device.</source>
        <translation>%1 のデバイスに「このコンピュータを信頼しますか?」が表示されない場合は、iOS デバイスを接続し直してください。</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping)</source>
        <translation>一部のビデオは、デバイスで再生するために転送前に変換する必要があります。(スキップした場合、それらのビデオは転送されません)</translation>
    </message>
    <message>
        <source>Some files need to be converted before transferring to play on the device. (Those files won&apos;t be transferred if skipping)</source>
        <translation>一部のファイルは、デバイスで再生するために転送前に変換する必要があります。(スキップした場合、それらのファイルは転送されません)</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping.)</source>
        <translation>一部のビデオは、デバイスで再生するために転送前に変換する必要があります。(スキップした場合、それらのビデオは転送されません。)</translation>
    </message>
    <message>
        <source>Initializing device, please wait...</source>
        <translation>デバイスを準備しています。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>Transcoding:%1</source>
        <translation>変換中: %1</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>準備しています...</translation>
    </message>
    <message>
        <source>Preparing:%1</source>
        <translation>準備中: %1</translation>
    </message>
    <message>
        <source>Some files have been successfully transferred to &quot;%1&quot; already.</source>
        <translation>一部のファイルはすでに「%1」に転送されています。</translation>
    </message>
    <message>
        <source>Loading files</source>
        <translation>ファイルを読み込んでいます</translation>
    </message>
    <message>
        <source>Loading selected files from &apos;%1&apos; for you, please wait a moment...</source>
        <translation>「%1」から選択したファイルを読み込んでいます。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>Loading selected files on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>デバイス「%1」の選択したファイルを読み込んでいます。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>読み込む</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Select folder</source>
        <translation>フォルダを選択</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>ファイルを選択</translation>
    </message>
    <message>
        <source>PC to iDevice</source>
        <translation>PC から iDevice へ</translation>
    </message>
    <message>
        <source>iDevice to iDevice</source>
        <translation>iDevice から iDevice へ</translation>
    </message>
    <message>
        <source>iDevice to PC</source>
        <translation>iDevice から PC へ</translation>
    </message>
    <message>
        <source>Video formats not supported by Apple need to transcode to be playable on device.</source>
        <translation>Apple が対応していないビデオ形式は、デバイスで再生するために変換が必要です。</translation>
    </message>
    <message>
        <source>Import Completed</source>
        <translation>読み込みが完了しました</translation>
    </message>
    <message>
        <source>Copy Completed</source>
        <translation>コピーが完了しました</translation>
    </message>
    <message>
        <source>Transfer Completed</source>
        <translation>転送が完了しました</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>View</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>iCloud Is Still On</source>
        <translation>iCloud がまだオンです</translation>
    </message>
    <message>
        <source>iCloud on device &apos;%1&apos; is still on, please try again or click &apos;Skip&apos; to abort transferring Contacts and Notes.</source>
        <translation>デバイス「%1」の iCloud がまだオンです。もう一度お試しいただくか、「スキップ」をクリックして連絡先とメモの転送を中止してください。</translation>
    </message>
    <message>
        <source>Invalid iTunes Backup Password</source>
        <translation>iTunes バックアップのパスワードが無効です</translation>
    </message>
    <message>
        <source>Please try again or click &apos;Skip&apos; to abort transferring messages and voice mails.</source>
        <translation>もう一度お試しいただくか、「スキップ」をクリックしてメッセージと留守番電話の転送を中止してください。</translation>
    </message>
    <message>
        <source>Verifying iCloud</source>
        <translation>iCloud を確認しています</translation>
    </message>
    <message>
        <source>Verifying iCloud on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>デバイス「%1」の iCloud を確認しています。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>Verifying iTunes Backup Password</source>
        <translation>iTunes バックアップのパスワードを確認しています</translation>
    </message>
    <message>
        <source>Verifying iTunes backup password for you, please wait a moment...</source>
        <translation>iTunes バックアップのパスワードを確認しています。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>Contact and note won&apos;t be transferred if skipping</source>
        <translation>スキップすると、連絡先とメモは転送されません</translation>
    </message>
    <message>
        <source>Messages and voice mails won&apos;t be transferred if skipping.</source>
        <translation>スキップすると、メッセージと留守番電話は転送されません。</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>作成</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>タイトル</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>名</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>姓</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>会社</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>メール</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>自宅</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>勤務先</translation>
    </message>
    <message>
        <source>PC</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>I would like to download video to </source>
        <translation>ビデオのダウンロード先: </translation>
    </message>
    <message>
        <source>Please enter or copy link</source>
        <translation>リンクを入力または貼り付けてください</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Hot Video Link</source>
        <translation>人気のビデオサイト</translation>
    </message>
    <message>
        <source>Analyzing, please wait...</source>
        <translation>解析しています。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>ダウンロードしています...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>ダウンロードに失敗しました</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>拡大/縮小</translation>
    </message>
    <message>
        <source>Participate in Customer Experience Improvement Program</source>
        <translation>カスタマーエクスペリエンス向上プログラムに参加する</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>ウインドウ</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>ファイルがありません</translation>
    </message>
    <message>
        <source>I got it</source>
        <translation>了解</translation>
    </message>
    <message>
        <source>Select a head portrait</source>
        <translation>連絡先の写真を選択</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg)</source>
        <translation>画像 (*.png *.jpg)</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>番号</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>開始日</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>終了日</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>解像度</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>メモ</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>フォーマット</translation>
    </message>
    <message>
        <source>Document Size</source>
        <translation>書類サイズ</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>変更日</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>作成日</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>作成者</translation>
    </message>
    <message>
        <source>App Size</source>
        <translation>App のサイズ</translation>
    </message>
    <message>
        <source>Videos that need transcoding were skipped.</source>
        <translation>変換が必要なビデオはスキップされました。</translation>
    </message>
    <message>
        <source>Skipped, as they need transcoding: %1.</source>
        <translation>変換が必要なためスキップ: %1。</translation>
    </message>
    <message>
        <source>Device%1 disconnected: %2 item(s) are on it, %3 failed.</source>
        <translation>デバイス%1の接続が切断されました: %2 件がデバイス上にあり、%3 件が失敗しました。</translation>
    </message>
    <message>
        <source>not a type this category takes</source>
        <translation>このカテゴリが受け付けない種類</translation>
    </message>
    <message>
        <source>skipped, as it needs transcoding</source>
        <translation>変換が必要なためスキップ</translation>
    </message>
    <message>
        <source>left out by the setting &quot;%1&quot;</source>
        <translation>設定「%1」により除外</translation>
    </message>
    <message>
        <source>A playlist named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>「%1」という名前のプレイリストはすでにあります。別の名前を選んでください。</translation>
    </message>
    <message>
        <source>An album named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>「%1」という名前のアルバムはすでにあります。別の名前を選んでください。</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>理由</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>読み取れません</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>大きすぎます</translation>
    </message>
    <message>
        <source>a page of another category</source>
        <translation>別のカテゴリのページ</translation>
    </message>
    <message>
        <source>page missing from its series</source>
        <translation>シリーズのページがありません</translation>
    </message>
    <message>
        <source>holds no records</source>
        <translation>項目がありません</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>破損しています</translation>
    </message>
    <message>
        <source>changed while it was read</source>
        <translation>読み込み中に変更されました</translation>
    </message>
    <message>
        <source>no space on the device</source>
        <translation>デバイスに空き容量がありません</translation>
    </message>
    <message>
        <source>cannot be converted</source>
        <translation>変換できません</translation>
    </message>
    <message>
        <source>no space in the PC&apos;s temporary folder</source>
        <translation>PC の一時フォルダーに空き容量がありません</translation>
    </message>
    <message>
        <source>conversion stopped</source>
        <translation>変換が中断されました</translation>
    </message>
    <message>
        <source>not a picture</source>
        <translation>画像ではありません</translation>
    </message>
    <message>
        <source>Choose a device</source>
        <translation>デバイスを選択してください</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>「%1」</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <translation>ダウンロードに失敗しました: %1</translation>
    </message>
    <message>
        <source>the site could not be reached</source>
        <translation>サイトに接続できませんでした</translation>
    </message>
</context>
</TS>
