#pragma once

// IViewer: how an item model talks to the views that show it. The models
// hold nothing but ids; every cell value, thumbnail and visibility question
// goes to an attached view through this interface (CViewObj implements it).

#include <QModelIndex>
#include <QPixmap>
#include <QVariant>

#include <functional>

class CThreadOwerObj;

// Where a started thumbnail load hands its picture (GUI thread); loaded is
// false when the view loads no thumbnails or went meanwhile.
using ThumbnailDone = std::function<void(bool loaded, const QPixmap& picture)>;

template <typename T>
class IViewer
{
public:
    // Starts loading the picture of an index's item for the thumbnail cache
    // as a task of owner and returns; done runs once when it ends (maybe
    // before this returns), unless owner went or stopped its tasks first.
    virtual void startThumbnail(const QModelIndex& index, CThreadOwerObj* owner, ThumbnailDone done) = 0;
    virtual bool isVisible() const = 0;
    // The category or album whose items the view shows.
    virtual T rootId() const = 0;
    virtual void setRootId(const T& id) = 0;
    // Whether the index lies in the visible part of the view.
    virtual bool isIndexVisible(const QModelIndex& index) const = 0;
    // The value of an item's cell in the index's column; refresh reads it
    // anew (and loads pictures that a plain read leaves out).
    virtual QVariant cellData(const T& item, const QModelIndex& index, bool refresh) = 0;
    virtual bool isListView() const = 0;
    virtual void scrollToTop() = 0;

protected:
    ~IViewer() = default;
};
