#pragma once

// What the content tests share: a view that carries the view object as the
// grid or the table would, encoded pictures for device fixtures, and a
// named pipe that holds a device read until the test lets it go.

#include "content/ItemModel.h"
#include "content/ViewObj.h"

#include <QColor>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QWidget>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace contenttest {

// A widget with the view object of the grid (isList false) or the table.
// Every row is visible unless visibleRows says otherwise.
class TestItemView : public QWidget, public CViewObj
{
public:
    explicit TestItemView(bool isList, QWidget* parent = nullptr) : QWidget(parent), CViewObj(isList) {}

    bool isVisible() const override { return shown; }
    bool isIndexVisible(const QModelIndex& index) const override;
    void scrollToTop() override { ++scrollsToTop; }
    void setModel(CItemModel* model) override;
    QAbstractItemModel* model() const override { return m_model; }

    bool shown = true;
    QSet<int> visibleRows;
    int scrollsToTop = 0;

private:
    QPointer<CItemModel> m_model;
};

// A PNG picture of one colour.
std::string pngBytes(QSize size, const QColor& colour);

// A named pipe at path: a reader of the device library that opens it waits
// until release() opens and closes the writing end (from a thread of its
// own, so the caller never blocks). The reader then finds no regular file,
// so its value reads as empty.
class FifoGate
{
public:
    explicit FifoGate(std::filesystem::path path);
    ~FifoGate();
    FifoGate(const FifoGate&) = delete;
    FifoGate& operator=(const FifoGate&) = delete;

    void release();
    // Whether the writing end was opened: a reader was waiting then.
    bool metReader() const { return m_met.load(); }

private:
    std::filesystem::path m_path;
    std::thread m_writer;
    std::atomic<bool> m_met{false};
};

} // namespace contenttest
