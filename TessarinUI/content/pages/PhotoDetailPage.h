#pragma once

// The photo pages:
//  - CPhotoDetailPage: photo categories; the thumbnail grid only, whatever
//    view the user picks.
//  - CAlbumDetailPage: the device's albums, or the photos of one album once
//    its tile was double-clicked (the category page then refreshes the page
//    with the album's id). Adding appends a "New Album" tile whose name is
//    edited in place; the base page reports the name (sigCreateNewNameItem)
//    or drops the tile.
//  - CPodCastDetailPage: podcasts; the grid and the podcast table.
// GUI thread only.

#include "content/pages/MediaDetailPage.h"

class CPhotoDetailPage : public CMediaDetailPage
{
    Q_OBJECT

public:
    CPhotoDetailPage(const CKvID& id, QWidget* parent);

protected:
    // None: the page has no table.
    QWidget* createListPage() override;
};

class CAlbumDetailPage : public CPhotoDetailPage
{
    Q_OBJECT

public:
    CAlbumDetailPage(const CKvID& id, QWidget* parent);

    // Starts naming a new album in place; false (the album is made once named).
    bool addNewItem() override;

protected:
    QWidget* createIconPage() override;

private slots:
    void onViewAlubms(CKvID album);
};

class CPodCastDetailPage : public CMediaDetailPage
{
    Q_OBJECT

public:
    CPodCastDetailPage(const CKvID& id, QWidget* parent);

protected:
    QWidget* createListPage() override;
};
