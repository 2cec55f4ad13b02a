<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en_US">
<context>
    <name>QObject</name>
    <message>
        <source>%1 is running.</source>
        <translation>%1 正在執行中。</translation>
    </message>
    <message>
        <source>Launching, please wait...</source>
        <translation>正在啟動，請稍候...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Device%1 disconnected. Please reconnect and try again.</source>
        <translation>裝置%1已中斷連線。請重新連接後再試一次。</translation>
    </message>
    <message>
        <source>Messages and Voice Mails cannot be transferred if you don&apos;t enter the password below to decrypt iTunes backup.</source>
        <translation>若不在下方輸入密碼以解密 iTunes 備份，將無法傳輸訊息和語音信箱。</translation>
    </message>
    <message>
        <source>Wrong password, please try again.</source>
        <translation>密碼錯誤，請再試一次。</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>驗證中</translation>
    </message>
    <message>
        <source>Decrypt</source>
        <translation>解密</translation>
    </message>
    <message>
        <source>Not Decrypt</source>
        <translation>不解密</translation>
    </message>
    <message>
        <source>Decrypt iTunes Backup</source>
        <translation>解密 iTunes 備份</translation>
    </message>
    <message>
        <source>Verifying the password, please wait...</source>
        <translation>正在驗證密碼，請稍候...</translation>
    </message>
    <message>
        <source>Loading database, please wait...</source>
        <translation>正在載入資料庫，請稍候...</translation>
    </message>
    <message>
        <source>Install Apple Driver</source>
        <translation>安裝 Apple 驅動程式</translation>
    </message>
    <message>
        <source>Apple driver is required to detect the device.%1Click to start installing%2.</source>
        <translation>需要 Apple 驅動程式才能偵測裝置。%1按一下開始安裝%2。</translation>
    </message>
    <message>
        <source>Installing Apple Driver</source>
        <translation>正在安裝 Apple 驅動程式</translation>
    </message>
    <message>
        <source>Tessarin is installing necessary Apple driver for you, please wait a moment...</source>
        <translation>Tessarin 正在為您安裝所需的 Apple 驅動程式，請稍候...</translation>
    </message>
    <message>
        <source>Apple Driver Installation Failed</source>
        <translation>Apple 驅動程式安裝失敗</translation>
    </message>
    <message>
        <source>Sorry, Tessarin failed to install Apple driver for you.%1Click to seek for solutions%2.</source>
        <translation>很抱歉，Tessarin 無法為您安裝 Apple 驅動程式。%1按一下尋找解決方法%2。</translation>
    </message>
    <message>
        <source>Your iTunes is not up to date. %1Click here%2 to download the latest iTunes.</source>
        <translation>您的 iTunes 不是最新版本。%1按一下這裡%2下載最新版 iTunes。</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>說明</translation>
    </message>
    <message>
        <source>Contact Technical Support</source>
        <translation>聯絡技術支援</translation>
    </message>
    <message>
        <source>Online Help</source>
        <translation>線上說明</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>檢查更新</translation>
    </message>
    <message>
        <source>Help Us Translate</source>
        <translation>協助我們翻譯</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>版本：%1</translation>
    </message>
    <message>
        <source>Beta</source>
        <translation>測試版</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>Transcode</source>
        <translation>轉碼</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Best Quality&apos; while importing.</source>
        <translation>匯入時以「最佳品質」轉碼影片。</translation>
    </message>
    <message>
        <source>Transcode videos by &apos;Smallest Size&apos; while importing.</source>
        <translation>匯入時以「最小檔案」轉碼影片。</translation>
    </message>
    <message>
        <source>Do not import videos which need to transcode.</source>
        <translation>不匯入需要轉碼的影片。</translation>
    </message>
    <message>
        <source>Failed to check for updates.</source>
        <translation>無法檢查更新。</translation>
    </message>
    <message>
        <source>Checking for a new version...</source>
        <translation>正在檢查新版本...</translation>
    </message>
    <message>
        <source>A new version of %1 %2 is available.</source>
        <translation>%1 有新版本 %2 可供使用。</translation>
    </message>
    <message>
        <source>If you want to update now, please visit:</source>
        <translation>若要立即更新，請前往：</translation>
    </message>
    <message>
        <source>You are using the latest version.</source>
        <translation>您使用的是最新版本。</translation>
    </message>
    <message>
        <source>No device</source>
        <translation>沒有裝置</translation>
    </message>
    <message>
        <source>1-Click Transfer</source>
        <translation>一鍵傳輸</translation>
    </message>
    <message>
        <source>Video Downloader</source>
        <translation>影片下載器</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>可用</translation>
    </message>
    <message>
        <source>Are you sure you want to eject &quot;%1&quot;?</source>
        <translation>確定要退出「%1」嗎？</translation>
    </message>
    <message>
        <source>Support iOS 8.0 and higher version only</source>
        <translation>僅支援 iOS 8.0 及更新版本</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音訊</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>影片</translation>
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
        <translation>訊息</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>聯絡人</translation>
    </message>
    <message>
        <source>Device can&apos;t be detected?</source>
        <translation>無法偵測到裝置？</translation>
    </message>
    <message>
        <source>Please connect your iOS device with USB cable.</source>
        <translation>請使用 USB 傳輸線連接您的 iOS 裝置。</translation>
    </message>
    <message>
        <source>If Tessarin fails to detect your device, please try to:</source>
        <translation>如果 Tessarin 無法偵測到您的裝置，請嘗試：</translation>
    </message>
    <message>
        <source>Reconnect your device</source>
        <translation>重新連接裝置</translation>
    </message>
    <message>
        <source>Try another USB port</source>
        <translation>改用其他 USB 連接埠</translation>
    </message>
    <message>
        <source>Try another USB cable</source>
        <translation>改用其他 USB 傳輸線</translation>
    </message>
    <message>
        <source>Reinstall iTunes</source>
        <translation>重新安裝 iTunes</translation>
    </message>
    <message>
        <source>Connecting, please wait...</source>
        <translation>正在連接，請稍候...</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>圖片</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Free Space</source>
        <translation>可用空間</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>裝置名稱</translation>
    </message>
    <message>
        <source>Phone Number</source>
        <translation>電話號碼</translation>
    </message>
    <message>
        <source>Device Model</source>
        <translation>裝置型號</translation>
    </message>
    <message>
        <source>Product Type</source>
        <translation>產品類型</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>UDID</source>
        <translation>UDID</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型號</translation>
    </message>
    <message>
        <source>Product Version</source>
        <translation>產品版本</translation>
    </message>
    <message>
        <source>Hardware Model</source>
        <translation>硬體型號</translation>
    </message>
    <message>
        <source>Region</source>
        <translation>地區</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>備忘錄</translation>
    </message>
    <message>
        <source>Voice Mail</source>
        <translation>語音信箱</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>書籍</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>書籤</translation>
    </message>
    <message>
        <source>Camera Roll</source>
        <translation>相機膠卷</translation>
    </message>
    <message>
        <source>Photo Stream</source>
        <translation>照片串流</translation>
    </message>
    <message>
        <source>Photo Library</source>
        <translation>照片圖庫</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>電影</translation>
    </message>
    <message>
        <source>Home Video</source>
        <translation>家庭影片</translation>
    </message>
    <message>
        <source>TV Show</source>
        <translation>電視節目</translation>
    </message>
    <message>
        <source>Music Video</source>
        <translation>音樂錄影帶</translation>
    </message>
    <message>
        <source>Photo Video</source>
        <translation>照片影片</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>音樂</translation>
    </message>
    <message>
        <source>Ringtone</source>
        <translation>鈴聲</translation>
    </message>
    <message>
        <source>Audiobook</source>
        <translation>有聲書</translation>
    </message>
    <message>
        <source>Voice Memo</source>
        <translation>語音備忘錄</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>照片</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>相簿</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>截圖</translation>
    </message>
    <message>
        <source>Recently Deleted</source>
        <translation>最近刪除</translation>
    </message>
    <message>
        <source>picture</source>
        <translation>圖片</translation>
    </message>
    <message>
        <source>No item selected!</source>
        <translation>未選取任何項目！</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the selected item(s)?</source>
        <translation>確定要刪除所選項目嗎？</translation>
    </message>
    <message>
        <source>Failed to add music to playlist.</source>
        <translation>無法將音樂加入播放列表。</translation>
    </message>
    <message>
        <source>No %1 yet.</source>
        <translation>尚無%1。</translation>
    </message>
    <message>
        <source>Selected: %1/%2 item(s)%3.</source>
        <translation>已選取：%1/%2 個項目%3。</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>New Album</source>
        <translation>新增相簿</translation>
    </message>
    <message>
        <source>Transfer Completed!</source>
        <translation>傳輸完成！</translation>
    </message>
    <message>
        <source>Transfer Cancelled!</source>
        <translation>已取消傳輸！</translation>
    </message>
    <message>
        <source>device disconnected</source>
        <translation>裝置已中斷連線</translation>
    </message>
    <message>
        <source>transfer cancelled</source>
        <translation>傳輸已取消</translation>
    </message>
    <message>
        <source>Some files fail to transfer.</source>
        <translation>部分檔案傳輸失敗。</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>詳細資料</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>解決方法</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <source>Failed to access files as your iCloud is on.</source>
        <translation>由於 iCloud 已開啟，無法存取檔案。</translation>
    </message>
    <message>
        <source>Contacts and Notes cannot be transferred if you don&apos;t turn off iCloud.</source>
        <translation>若不關閉 iCloud，將無法傳輸聯絡人和備忘錄。</translation>
    </message>
    <message>
        <source>Please turn off iCloud by steps and then click &quot;Refresh&quot;.</source>
        <translation>請依照步驟關閉 iCloud，然後按一下「重新整理」。</translation>
    </message>
    <message>
        <source>Open settings on your device</source>
        <translation>在裝置上開啟「設定」</translation>
    </message>
    <message>
        <source>Go to iCloud</source>
        <translation>前往「iCloud」</translation>
    </message>
    <message>
        <source>Turn off %1</source>
        <translation>關閉「%1」</translation>
    </message>
    <message>
        <source>Select &quot;Keep on My iPhone&quot;</source>
        <translation>選擇「保留在我的 iPhone 上」</translation>
    </message>
    <message>
        <source>Close iCloud</source>
        <translation>關閉 iCloud</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>All songs</source>
        <translation>所有歌曲</translation>
    </message>
    <message>
        <source>Add Playlist</source>
        <translation>加入播放列表</translation>
    </message>
    <message>
        <source>Create Playlist</source>
        <translation>建立播放列表</translation>
    </message>
    <message>
        <source>Playlist name</source>
        <translation>播放列表名稱</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>照片</translation>
    </message>
    <message>
        <source>Cannot preview because it exceeds maximum size (100 MB) or is corrupted.</source>
        <translation>超過大小上限 (100 MB) 或檔案已損毀，無法預覽。</translation>
    </message>
    <message>
        <source>Please connect 2 devices at least.</source>
        <translation>請至少連接 2 部裝置。</translation>
    </message>
    <message>
        <source>Add to Playlist</source>
        <translation>加入播放列表</translation>
    </message>
    <message>
        <source>Transfer to This Device</source>
        <translation>傳輸到此裝置</translation>
    </message>
    <message>
        <source>Transfer to Other Device</source>
        <translation>傳輸到其他裝置</translation>
    </message>
    <message>
        <source>Transfer to Computer</source>
        <translation>傳輸到電腦</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>加入</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>View by list</source>
        <translation>以清單檢視</translation>
    </message>
    <message>
        <source>View by icon</source>
        <translation>以圖示檢視</translation>
    </message>
    <message>
        <source>Loading, please wait...</source>
        <translation>正在載入，請稍候...</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>演出者</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>類型</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>檔案名稱</translation>
    </message>
    <message>
        <source>not taken: unknown type</source>
        <translation>未接受：未知類型</translation>
    </message>
    <message>
        <source>Transfer Failed!</source>
        <translation>傳輸失敗！</translation>
    </message>
    <message>
        <source>read from a device backup; cannot be imported</source>
        <translation>從裝置備份讀取；無法匯入</translation>
    </message>
    <message>
        <source>Cannot export to the target directory, please select another directory and try again.</source>
        <translation>無法匯出到目標資料夾，請選擇其他資料夾後再試一次。</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 file from folder &apos;%1&apos; for you this time.</source>
        <translation>糟糕，Tessarin 這次未從資料夾「%1」載入任何檔案。</translation>
    </message>
    <message>
        <source>Oops, Tessarin loaded 0 files on device &apos;%1&apos; for you this time.</source>
        <translation>糟糕，Tessarin 這次未從裝置「%1」載入任何檔案。</translation>
    </message>
    <message>
        <source>There is no item in the imported file.</source>
        <translation>匯入的檔案中沒有任何項目。</translation>
    </message>
    <message>
        <source>Are you sure you want to cancel the transcoding?</source>
        <translation>確定要取消轉碼嗎？</translation>
    </message>
    <message>
        <source>Transferring(%1/%2):%3</source>
        <translation>正在傳輸 (%1/%2)：%3</translation>
    </message>
    <message>
        <source>The following files transfer failed:</source>
        <translation>下列檔案傳輸失敗：</translation>
    </message>
    <message>
        <source>Transferred files:%1</source>
        <translation>已傳輸的檔案：%1</translation>
    </message>
    <message>
        <source>You have selected %1 items:</source>
        <translation>您已選取 %1 個項目：</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>傳輸</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>略過</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>Please tap the &quot;Trust&quot; pop-up on %1&apos;s device. And then click &quot;OK&quot;</source>
        <translation>請在 %1 的裝置上點一下彈出視窗中的「信任」，然後按一下「確定」</translation>
    </message>
    <message>
        <source>Please reconnect your iOS device if &quot;Trust This Computer&quot; does not pop up on %1&apos;s device.</source>
        <translation>如果 %1 的裝置上沒有出現「要信任這部電腦嗎？」，請重新連接您的 iOS 裝置。</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping)</source>
        <translation>部分影片必須在傳輸前轉碼，才能在裝置上播放。(若略過，這些影片將不會傳輸)</translation>
    </message>
    <message>
        <source>Some files need to be converted before transferring to play on the device. (Those files won&apos;t be transferred if skipping)</source>
        <translation>部分檔案需要先轉換才能在裝置上播放。(若略過，這些檔案將不會被傳輸)</translation>
    </message>
    <message>
        <source>Some videos need to be transcoded before transferring to play on the device. (Those videos won&apos;t be transferred if skipping.)</source>
        <translation>部分影片必須在傳輸前轉碼，才能在裝置上播放。(若略過，這些影片將不會傳輸。)</translation>
    </message>
    <message>
        <source>Initializing device, please wait...</source>
        <translation>正在初始化裝置，請稍候...</translation>
    </message>
    <message>
        <source>Transcoding:%1</source>
        <translation>正在轉碼：%1</translation>
    </message>
    <message>
        <source>Preparing...</source>
        <translation>正在準備...</translation>
    </message>
    <message>
        <source>Preparing:%1</source>
        <translation>正在準備：%1</translation>
    </message>
    <message>
        <source>Some files have been successfully transferred to &quot;%1&quot; already.</source>
        <translation>部分檔案已成功傳輸到「%1」。</translation>
    </message>
    <message>
        <source>Loading files</source>
        <translation>正在載入檔案</translation>
    </message>
    <message>
        <source>Loading selected files from &apos;%1&apos; for you, please wait a moment...</source>
        <translation>正在從「%1」載入所選檔案，請稍候...</translation>
    </message>
    <message>
        <source>Loading selected files on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>正在載入裝置「%1」上的所選檔案，請稍候...</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>匯入</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>拷貝</translation>
    </message>
    <message>
        <source>Select folder</source>
        <translation>選擇資料夾</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>選擇檔案</translation>
    </message>
    <message>
        <source>PC to iDevice</source>
        <translation>電腦到 iDevice</translation>
    </message>
    <message>
        <source>iDevice to iDevice</source>
        <translation>iDevice 到 iDevice</translation>
    </message>
    <message>
        <source>iDevice to PC</source>
        <translation>iDevice 到電腦</translation>
    </message>
    <message>
        <source>Video formats not supported by Apple need to transcode to be playable on device.</source>
        <translation>Apple 不支援的影片格式必須轉碼，才能在裝置上播放。</translation>
    </message>
    <message>
        <source>Import Completed</source>
        <translation>匯入完成</translation>
    </message>
    <message>
        <source>Copy Completed</source>
        <translation>拷貝完成</translation>
    </message>
    <message>
        <source>Transfer Completed</source>
        <translation>傳輸完成</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>View</source>
        <translation>檢視</translation>
    </message>
    <message>
        <source>iCloud Is Still On</source>
        <translation>iCloud 仍在開啟狀態</translation>
    </message>
    <message>
        <source>iCloud on device &apos;%1&apos; is still on, please try again or click &apos;Skip&apos; to abort transferring Contacts and Notes.</source>
        <translation>裝置「%1」上的 iCloud 仍在開啟狀態，請再試一次，或按一下「略過」以放棄傳輸聯絡人和備忘錄。</translation>
    </message>
    <message>
        <source>Invalid iTunes Backup Password</source>
        <translation>iTunes 備份密碼無效</translation>
    </message>
    <message>
        <source>Please try again or click &apos;Skip&apos; to abort transferring messages and voice mails.</source>
        <translation>請再試一次，或按一下「略過」以放棄傳輸訊息和語音信箱。</translation>
    </message>
    <message>
        <source>Verifying iCloud</source>
        <translation>正在驗證 iCloud</translation>
    </message>
    <message>
        <source>Verifying iCloud on device &apos;%1&apos; for you, please wait a moment...</source>
        <translation>正在驗證裝置「%1」上的 iCloud，請稍候...</translation>
    </message>
    <message>
        <source>Verifying iTunes Backup Password</source>
        <translation>正在驗證 iTunes 備份密碼</translation>
    </message>
    <message>
        <source>Verifying iTunes backup password for you, please wait a moment...</source>
        <translation>正在驗證 iTunes 備份密碼，請稍候...</translation>
    </message>
    <message>
        <source>Contact and note won&apos;t be transferred if skipping</source>
        <translation>若略過，將不會傳輸聯絡人和備忘錄</translation>
    </message>
    <message>
        <source>Messages and voice mails won&apos;t be transferred if skipping.</source>
        <translation>若略過，將不會傳輸訊息和語音信箱。</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>網址</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>建立</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>標題</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>資料夾</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>名字</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>姓氏</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>公司</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>電子郵件</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>住家</translation>
    </message>
    <message>
        <source>Work</source>
        <translation>公司</translation>
    </message>
    <message>
        <source>PC</source>
        <translation>電腦</translation>
    </message>
    <message>
        <source>I would like to download video to </source>
        <translation>我要將影片下載到 </translation>
    </message>
    <message>
        <source>Please enter or copy link</source>
        <translation>請輸入或貼上連結</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Hot Video Link</source>
        <translation>熱門影片網站</translation>
    </message>
    <message>
        <source>Analyzing, please wait...</source>
        <translation>正在分析，請稍候...</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>正在下載...</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>下載失敗</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>縮放</translation>
    </message>
    <message>
        <source>Participate in Customer Experience Improvement Program</source>
        <translation>參與客戶經驗改進計畫</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>沒有檔案</translation>
    </message>
    <message>
        <source>I got it</source>
        <translation>我知道了</translation>
    </message>
    <message>
        <source>Select a head portrait</source>
        <translation>選擇大頭貼照</translation>
    </message>
    <message>
        <source>Images (*.png *.jpg)</source>
        <translation>影像 (*.png *.jpg)</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>號碼</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>開始日期</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>結束日期</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>解析度</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>備忘錄</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>Document Size</source>
        <translation>文件大小</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>修改日期</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>建立日期</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>作者</translation>
    </message>
    <message>
        <source>App Size</source>
        <translation>App 大小</translation>
    </message>
    <message>
        <source>Videos that need transcoding were skipped.</source>
        <translation>已略過需要轉碼的影片。</translation>
    </message>
    <message>
        <source>Skipped, as they need transcoding: %1.</source>
        <translation>需要轉碼，已略過：%1。</translation>
    </message>
    <message>
        <source>Device%1 disconnected: %2 item(s) are on it, %3 failed.</source>
        <translation>裝置%1已中斷連線：%2 個項目已在裝置上，%3 個失敗。</translation>
    </message>
    <message>
        <source>not a type this category takes</source>
        <translation>此類別不接受的類型</translation>
    </message>
    <message>
        <source>skipped, as it needs transcoding</source>
        <translation>已略過，因為需要轉換</translation>
    </message>
    <message>
        <source>left out by the setting &quot;%1&quot;</source>
        <translation>因設定「%1」而略過</translation>
    </message>
    <message>
        <source>A playlist named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>已有名為「%1」的播放列表。請選擇其他名稱。</translation>
    </message>
    <message>
        <source>An album named &quot;%1&quot; already exists. Please choose another name.</source>
        <translation>已有名為「%1」的相簿。請選擇其他名稱。</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>原因</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>無法讀取</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>太大</translation>
    </message>
    <message>
        <source>a page of another category</source>
        <translation>其他類別的頁面</translation>
    </message>
    <message>
        <source>page missing from its series</source>
        <translation>系列中缺少此頁</translation>
    </message>
    <message>
        <source>holds no records</source>
        <translation>沒有任何項目</translation>
    </message>
    <message>
        <source>damaged</source>
        <translation>已損毀</translation>
    </message>
    <message>
        <source>changed while it was read</source>
        <translation>讀取時已變更</translation>
    </message>
    <message>
        <source>no space on the device</source>
        <translation>裝置空間不足</translation>
    </message>
    <message>
        <source>cannot be converted</source>
        <translation>無法轉換</translation>
    </message>
    <message>
        <source>no space in the PC&apos;s temporary folder</source>
        <translation>PC 的暫存資料夾空間不足</translation>
    </message>
    <message>
        <source>conversion stopped</source>
        <translation>轉換已中止</translation>
    </message>
    <message>
        <source>not a picture</source>
        <translation>不是圖片</translation>
    </message>
    <message>
        <source>Choose a device</source>
        <translation>請選擇裝置</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>「%1」</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <translation>下載失敗：%1</translation>
    </message>
    <message>
        <source>the site could not be reached</source>
        <translation>無法連線到網站</translation>
    </message>
</context>
</TS>
