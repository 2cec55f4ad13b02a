/*
 * Supplies the names that the resource tests hold against the image list and the built folder. The
 * names are kept as compact patterns, and a second function expands them through
 * resgen::expandPath, the same expansion the manifest tests check. ResourceFilesTest.cpp adds the
 * icons of the configured video sites and then compares in both directions: a name given here must
 * be in the image list, and a listed path must be named here or by a site. An image added, renamed
 * or dropped therefore has to change here and in the manifest together.
 */
#include "ResourceNames.h"

#include "ResourceManifest.h"

// The patterns are relative to res/ and use forward slashes. Spellings such as "fuction_ptd",
// "vide_complete", "vociememo" and "warnning" are compared literally with the manifest paths and
// opened as files, so correcting one here alone makes the tests fail. The same file name in two
// folders counts as two names: radiobtn_sel.png and widgets/radiobtn_sel.png both have to exist.
// "user_s" and "user-s" in tableList are likewise separate images.
QStringList programResourcePatterns()
{
    // An empty alternative stands for the name without a suffix:
    // "titleBar/close{,_disable,_hover,_press}.png" covers close.png and three state images.
    // Alternatives may include the extension, as with startup.png and startup.gif, and
    // "Voice%20Mail" means a file with a blank in its name. Suffixes have consequences in the
    // tests: _hover, _press, _disable and Hover images must differ from their normal image where
    // one exists, and a .gif must have more than five frames and loop forever. No name may be
    // covered by two patterns, because the tests reject duplicates.
    return {
        // identity, splash, main window
        QStringLiteral("tessarin.ico"),
        QStringLiteral("titleLogo.png"),
        QStringLiteral("warning_b.png"),
        QStringLiteral("{radiobtn_sel,radiobtn_unsel}.png"),
        QStringLiteral("main/{startup.png,startup.gif,DeviceBg.png,AboutLogo.png,logo_korvane.png}"),
        QStringLiteral(
            "main/{titlebar_bg,arrow,arrow_d,arrow_d_hover,user,useractive,transfer,transferactive,download,downloadactive}.png"),
        QStringLiteral("main/{ic_reconnect,ic_usbinterface,ic_usbcable,ic_reinstall}.png"),
        QStringLiteral("main/{img_connect,loading_24x24}.gif"),
        QStringLiteral("main/trust_{en,ja,de,fr,pt,es,it,zh_TW,nl}.png"),
        QStringLiteral("HtmlImage/{AboutLogo_small,default_contact}.png"),
        // title bar
        QStringLiteral("titleBar/close{,_disable,_hover,_press}.png"),
        QStringLiteral("titleBar/minimize{,_disable,_hover,_press}.png"),
        QStringLiteral("titleBar/maximize{,_disable,_hover,_press}.png"),
        QStringLiteral("titleBar/restore{,_disable,_hover,_press}.png"),
        QStringLiteral("titleBar/more{,_disable,_hover,_press}.png"),
        QStringLiteral("titleBar/title_back{,_disable,_hover,_press}.png"),
        QStringLiteral(
            "titleBar/{line,sel,icon_online_support,icon_help,icon_settings,icon_updates,icon_translate,icon_about}.png"),
        // widgets and message boxes
        QStringLiteral("widgets/{alert,info,warnning,complete,question,help}.png"),
        QStringLiteral("widgets/{itunes_install,itunes_installfailed}.png"),
        QStringLiteral("widgets/progress_close{,_hover,_press}.png"),
        QStringLiteral("widgets/{radiobtn_sel,radiobtn_unsel}.png"),
        QStringLiteral("widgets/dropdown{,_hover,_press,_disable}.png"),
        QStringLiteral("widgets/{Unselected,HalfSelected,Selected}.png"),
        QStringLiteral("widgets/{arrowright,drop_pc,drop_iphone,drop_ipad}.png"),
        // device switch bar and device information
        QStringLiteral("deviceInfo/info{,_hover,_press}.png"),
        QStringLiteral("deviceInfo/eject{,_hover,_press}.png"),
        QStringLiteral("deviceInfo/{ipad_s,iphone_s}.png"),
        // category grid, category menus, wizard expanders
        QStringLiteral("categoryIcon/{audio_h,video_h,graphic_h,ic_audio,ic_video,ic_graphic}.png"),
        QStringLiteral("categoryIcon/{app_stores,podcasts,messages,contacts,mores}.png"),
        QStringLiteral("categoryIcon/{app_stores,podcasts,messages,contacts,mores}_hover.png"),
        QStringLiteral("categoryIcon/{ringtone,audiobook,music,vociememo,movie,tvshow,music_video,album,photo}.png"),
        QStringLiteral(
            "categoryIcon/{ringtone,audiobook,music,vociememo,movie,tvshow,music_video,album,photo}_hover.png"),
        QStringLiteral(
            "categoryIcon/{More,Audio,Video,Picture,Bookmark,Book,App,Podcast,Note,Voice%20Mail,Message,Contact,Calendar}.png"),
        QStringLiteral("categoryIcon/{photo_a,photo_e,audio_a,audio_e,video_a,video_e,other_a,other_e}.png"),
        // data types (menus, columns, wizard type buttons)
        QStringLiteral(
            "typeIcon/{Contact,Message,Note,Voice%20Mail,Book,Photo,Album,Movie,TV%20Show,Music%20Video,Music,Ringtone,Audiobook,Voice%20Memo,App,Podcast}.png"),
        QStringLiteral(
            "transfer/types/{Contact,Message,Note,Voice%20Mail,Book,Photo,Album,Movie,TV%20Show,Music%20Video,Music,Ringtone,Audiobook,Voice%20Memo,App,Podcast}.png"),
        QStringLiteral(
            "transfer/types/{Contact,Message,Note,Voice%20Mail,Book,Photo,Album,Movie,TV%20Show,Music%20Video,Music,Ringtone,Audiobook,Voice%20Memo,App,Podcast}_hover.png"),
        // content pages
        QStringLiteral("topicons/home{_normal,_disable,_hover,_press}.png"),
        QStringLiteral("topicons/playlist{_normal,_disable,_hover,_press}.png"),
        QStringLiteral("topicons/fuction_ptd{_normal,_disable,_hover,_press}.png"),
        QStringLiteral("topicons/fuction_dtd{_normal,_disable,_hover,_press}.png"),
        QStringLiteral("topicons/fuction_dtp{_normal,_disable,_hover,_press}.png"),
        QStringLiteral("topicons/add{_normal,_disable,_hover,_press}.png"),
        QStringLiteral("topicons/delete{_normal,_disable,_hover,_press}.png"),
        QStringLiteral("topicons/refresh{_normal,_disable,_hover,_press}.png"),
        QStringLiteral("topicons/view_list{_normal,_disable,_hover,_press}.png"),
        QStringLiteral("topicons/view_row{_normal,_disable,_hover,_press}.png"),
        QStringLiteral("topicons/close{,_disable,_hover}.png"),
        QStringLiteral("imageViewer/pre{,_disable,_hover,_press}.png"),
        QStringLiteral("imageViewer/next{,_disable,_hover,_press}.png"),
        QStringLiteral("imageViewer/rotate_left{,_disable,_hover,_press}.png"),
        QStringLiteral("imageViewer/rotate_right{,_disable,_hover,_press}.png"),
        QStringLiteral("tableList/{trash,Music,add,arrow_d,arrow_r,delete,detail,icon_icloud,icon_locked}.png"),
        QStringLiteral(
            "tableList/{bg_audio,bg_video,bg_podcast_audio,bg_podcast_mov,default_photo,default_recentdelete}.png"),
        QStringLiteral("tableList/{mov_icon,podcast_icon_audio,podcast_iconvideo,podcast_s,user_s,user-s}.png"),
        QStringLiteral("tableList/add{_normal,_active,_selected}.png"),
        QStringLiteral("tableList/delete{_normal,_hover,_press,_active,_selected}.png"),
        QStringLiteral("tableList/edit{,_hover,_press}.png"),
        QStringLiteral("tableList/{contact_addphoto,link}.png"),
        QStringLiteral("loading/loading[00-23].png"),
        // transfer windows and the 1-Click wizard
        QStringLiteral("transfer/{passwordProtected,img_startup,no_trans_item,tips_transcoding}.png"),
        QStringLiteral("transfer/iCloudTip_{1,2,3,4,turnoff_notes}.png"),
        QStringLiteral("transfer/{c2p,p2p,p2c,trans_arrow,transTypeTip-p2p,transTypeTipc2p}.png"),
        QStringLiteral("transfer/detail{,_disable,_hover,_press}.png"),
        QStringLiteral("transfer/{t_ipad,t_iphone,t_pc,tr_openPath,tr_openPathHover,open_folder,fileIcon}.png"),
        QStringLiteral("transfer/browser{,_hover,_press}.png"),
        QStringLiteral(
            "transfer/{transItem_complete,transProgressDev_phone,transProgressDev_pad,transProgress_local}.png"),
        QStringLiteral("transfer/{pc_complete,ipad_complete,iphone_complete}.png"),
        QStringLiteral("transfer/{pc_stopped,ipad_stopped,iphone_stopped}.png"),
        QStringLiteral("transfer/loading_{photo,audio,video,other}.gif"),
        QStringLiteral("transfer/transfer_{photo,audio,video,other}.gif"),
        QStringLiteral("transfer/{transcoding,arrow}.gif"),
        QStringLiteral("transfer/transferring/transfer[00-39].png"),
        QStringLiteral("transfer/photo_complete/photo00[00-07].png"),
        QStringLiteral("transfer/audio_complete/audio00[00-07].png"),
        QStringLiteral("transfer/vide_complete/video00[00-07].png"),
        QStringLiteral("transfer/other_complete/other00[00-07].png"),
        // video download page (site icons come with the configured sites)
        QStringLiteral("downloadVideo/close{_normal,_hover,_press}.png"),
        QStringLiteral("downloadVideo/redownload{_normal,_hover,_press}.png"),
        QStringLiteral("downloadVideo/view{_normal,_hover,_press}.png"),
        QStringLiteral("downloadVideo/delete{_normal,_hover,_press}.png"),
        QStringLiteral("downloadVideo/default_video.png"),
    };
}

// Builds the list afresh on each call and returns it by value, so callers may extend their copy,
// as allNames() does with the site icons. Nothing is cached, sorted or filtered: names follow the
// order of the patterns, and a name produced twice stays in twice, so that the uniqueness test can
// see it.
QStringList programResourceNames()
{
    QStringList names;
    // Appends the whole expansion of one pattern before the next. "loading/loading[00-23].png"
    // adds 24 names and "transfer/transferring/transfer[00-39].png" adds 40, which is how a short
    // table passes the test's minimum of more than 400 names.
    for (const QString& pattern : programResourcePatterns())
        names += resgen::expandPath(pattern);
    return names;
}
