/*
 * Shows the playlists of one music category and turns mouse presses into signals for switching and
 * deleting. The delegate and the view meet in the model: painting a hovered row stores the
 * rectangle of its delete icon there, and a press is later tested against it. Loading disables the
 * list until the model reports that it has finished. A press on another row does not change the
 * current row here; the view emits sigSwitchPlaylist and leaves the change to the receiver.
 */
#include "content/views/PlaylistView.h"

#include "content/models/CellValues.h"
#include "content/models/ItemRoles.h"
#include "content/models/PlaylistModel.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/DataCategory.h"
#include "core/controller/UIController.h"
#include "core/settings/ResourceFiles.h"
#include "widgets/TipWindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPointer>

#include <algorithm>

namespace {

const QColor kRowBackground(255, 255, 255);
const QColor kHoverBackground(237, 248, 255);
const QColor kCurrentText(51, 179, 238);
constexpr int TextIndent = 15;
constexpr int IconGap = 5;
constexpr int CountRoomLimit = 80;

// Decides whether rows give up ScrollBarWidth: 11 rows still get the full width, 12 do not.
// Painting and sizeHint share this answer so that texts and rows narrow together. A null model
// counts as not crowded.
bool isCrowded(const QAbstractItemModel* model)
{
    return model && model->rowCount() > PlaylistItemDelegate::RowsWithoutScrollBar;
}

} // namespace

PlaylistItemDelegate::PlaylistItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_deleteIcon(resPath(QStringLiteral("../res/tableList/delete.png")))
{
}

QRect PlaylistItemDelegate::textRect(const QRect& rowRect, int iconWidth, bool crowded)
{
    QRect text = rowRect;
    // Counts from ItemWidth, not from the width of rowRect, whose left edge paint has already
    // moved by TextIndent. With an icon 20 pixels wide a crowded row leaves 220 - 15 - 20 - 5 - 15
    // = 165 pixels, the first row 185.
    text.setWidth(ItemWidth - TextIndent - iconWidth - IconGap - (crowded ? ScrollBarWidth : 0));
    return text;
}

PlaylistItemDelegate::RowText PlaylistItemDelegate::layoutRowText(const QFontMetrics& metrics, const QString& name,
                                                                  int songCount, const QRect& textRect)
{
    RowText texts;
    const QString count = QStringLiteral("(%1)").arg(songCount);
    // Reserves the count's real width, at most 80. With 165 pixels and a count 30 wide the name
    // may take 135; a longer name is elided, a shorter one hands its rest to the count, whose
    // rectangle starts where the name really ends.
    const int room = textRect.width() - std::min(metrics.horizontalAdvance(count), CountRoomLimit);
    texts.name = metrics.horizontalAdvance(name) > room ? metrics.elidedText(name, Qt::ElideRight, room) : name;
    texts.nameRect = textRect;
    texts.countRect = textRect.adjusted(metrics.horizontalAdvance(texts.name), 0, 0, 0);
    texts.count = metrics.elidedText(count, Qt::ElideLeft, texts.countRect.width());
    return texts;
}

void PlaylistItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QFont font = option.font;
    font.setPixelSize(14);
    painter->setFont(font);
    const auto* model = qobject_cast<const PlaylistModel*>(index.model());
    // The return comes before save(), so that save and restore stay paired.
    if (!index.isValid() || !model)
        return;
    painter->save();
    const QPixmap icon = index.row() == 0 ? QPixmap() : m_deleteIcon;
    const QRect rowRect = option.rect.adjusted(TextIndent, 0, 0, 0);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kRowBackground);
    painter->drawRect(rowRect);

    const bool current = index.row() == model->currentRow();
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool enabled = option.widget && option.widget->isEnabled();
    // The hover colour covers option.rect and so also the indent that the white background leaves
    // out.
    if (hovered) {
        painter->setBrush(kHoverBackground);
        painter->drawRect(option.rect);
    }
    painter->setPen(current ? kCurrentText : QColor(Qt::black));

    const QRect text = textRect(rowRect, icon.width(), isCrowded(model));
    const RowText texts = layoutRowText(QFontMetrics(font), index.data(Qt::DisplayRole).toString(),
                                        index.data(PlaylistSongCountRole).toInt(), text);
    painter->drawText(texts.nameRect, Qt::AlignLeft | Qt::AlignVCenter, texts.name);
    painter->drawText(texts.countRect, Qt::AlignLeft | Qt::AlignVCenter, texts.count);
    painter->setPen(Qt::NoPen);

    if (enabled && hovered) {
        // An icon 16 high sits (38 - 16) / 2 = 11 pixels below the row's top. In the first row the
        // size is 0 by 0, so the stored rectangle contains no point and cannot be hit.
        const QRect iconRect(QPoint(text.topRight().x() + IconGap, text.top() + (RowHeight - icon.height()) / 2),
                             icon.size());
        // mousePressEvent reads this rectangle back. An index hands out its model only as const,
        // while setData is not const, hence the cast.
        const_cast<QAbstractItemModel*>(index.model())->setData(index, iconRect, DeleteRectRole);
        if (!icon.isNull())
            painter->drawPixmap(iconRect, icon);
    }
    painter->restore();
}

QSize PlaylistItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return QSize(ItemWidth - (isCrowded(index.model()) ? ScrollBarWidth : 0), RowHeight);
}

PlaylistView::PlaylistView(const CKvID& id, QWidget* parent) : QListView(parent), CIDObj(id)
{
    // A view takes no ownership of its delegate or model; both are its children and go with it.
    setItemDelegate(new PlaylistItemDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* playlists = new PlaylistModel(id, this);
    setModel(playlists);
    connect(playlists, &PlaylistModel::sigLoadPlaylistFinished, this, &PlaylistView::onLoadPlaylistFinished);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Hover painting, and with it the delete icon, depends on pointer moves that arrive with no
    // button pressed.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setObjectName(QStringLiteral("PlaylistView"));
    setStyleSheet(QStringLiteral("QListView#PlaylistView {border: 0px;}"));
}

PlaylistModel* PlaylistView::playlistModel() const
{
    return qobject_cast<PlaylistModel*>(model());
}

void PlaylistView::loadPlaylists(const QVector<CKvID>& ids)
{
    // Disabled first, so that a model that finishes within setPlaylists still leaves the list
    // enabled. A disabled list also paints no delete icon.
    setEnabled(false);
    if (PlaylistModel* playlists = playlistModel())
        playlists->setPlaylists(ids);
}

void PlaylistView::onLoadPlaylistFinished()
{
    setEnabled(true);
    emit sigShowMusic();
}

int PlaylistView::currentRow() const
{
    PlaylistModel* playlists = playlistModel();
    return playlists ? playlists->currentRow() : 0;
}

CKvID PlaylistView::currentPlaylistId() const
{
    PlaylistModel* playlists = playlistModel();
    return playlists ? playlists->playlistId(playlists->currentRow()) : CKvID();
}

void PlaylistView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    PlaylistModel* playlists = playlistModel();
    if (playlists && index.isValid()) {
        // The icon is tested before the row, so that pressing it neither switches the playlist nor
        // reaches QListView's selection handling.
        if (index.data(DeleteRectRole).toRect().contains(event->pos())) {
            deletePlaylistAt(index);
            event->ignore();
            return;
        }
        if (index.row() != playlists->currentRow())
            emit sigSwitchPlaylist(index.row());
    }
    QListView::mousePressEvent(event);
}

bool PlaylistView::deletePlaylistAt(const QModelIndex& index)
{
    PlaylistModel* playlists = playlistModel();
    // All songs are no playlist that could go.
    if (!playlists || !index.isValid() || typeOfId(playlists->playlistId(index.row())) == DT_MusicAllSong)
        return false;
    // The persistent index follows its row when others come or go and turns invalid when the row
    // itself goes; the QPointer turns null with the view. A plain index could not be relied on
    // after the question.
    const QPersistentModelIndex target(index);
    const QPointer<PlaylistView> alive(this);
    TipWindow question(QObject::tr("Are you sure you want to delete the selected item(s)?"), QObject::tr("Yes"),
                       QObject::tr("No"), this);
    // The question ran events: the list may have been reloaded meanwhile.
    if (question.exec() != 1 || !alive || !target.isValid())
        return false;
    const int row = target.row();
    // Id and current row are read before the removal, after which row belongs to the next playlist
    // and the model's current row may differ.
    const CKvID id = playlists->playlistId(row);
    const int current = playlists->currentRow();
    playlists->removePlaylist(row, target.parent());
    emit sigOperateItem(TBO_DELETE, lastSegment(id));
    const int left = playlists->rowCount();
    // With row 3 current, deleting row 1 announces 2, and deleting row 3 out of five announces
    // min(3, 3) = 3. If row 3 was the last of four, min(2, 3) = 2. Deleting a row below the
    // current one announces 3 again.
    if (left > 0) {
        // The shown playlist stays shown when another one goes; when it
        // goes itself, the one that took its place (or the last) shows.
        emit sigSwitchPlaylist(row < current ? current - 1 : std::min(left - 1, current));
    } else {
        emit sigResetStatus();
    }
    if (CUIController* controller = CUIController::instance())
        controller->refreshCategoryCount(id.toInt(), typeOfId(id), 0, left);
    viewport()->update();
    return true;
}
