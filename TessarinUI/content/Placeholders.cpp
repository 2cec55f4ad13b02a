#include "content/Placeholders.h"

#include "content/CellValues.h"
#include "content/ItemRoles.h"
#include "content/ViewObj.h"
#include "widgets/Box.h"

#include <QLabel>

ImageViewer::ImageViewer(const CKvID& root, const QModelIndex& index, QWidget* parent) : PopupWindow(parent)
{
    const CKvID item = root + CKvID(lastSegment(index.data(ItemIdRole).value<CKvID>()));
    setTitle(CViewObj::joinedText(item, {L"A_NAME"}, L" "));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ImageViewerPicture"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(CViewObj::loadPixmap(item, L"A_CONTENT", QSize(MaxWidth, MaxHeight), true, false));
    contentLayout->setContentsMargins(10, 10, 10, 10);
    contentLayout->addWidget(picture);
}
