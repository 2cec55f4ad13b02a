#pragma once

// The Settings popup: the UI language (previewed on the window's own texts
// while browsing, applied on OK) and how videos that need conversion are
// handled when imported (stored in [TRANSCODING] "type" and handed to the
// device library).

#include "widgets/PopupWindow.h"

#include <QStyledItemDelegate>

class CPushButton;
class CRadioButton;
class QButtonGroup;
class QComboBox;
class QLabel;

// The stored transcode type (default 1; a text that is no number reads 0);
// with apply, also hands it to the device library.
int transcodeType(bool apply);
// Records, stores and applies a new transcode type.
void setTranscodeType(int type);

// How OK reaches the main window's command path (CMainWin::runCommand): set
// by the main window; it receives the window's parent and ignores a parent
// that is no main window. Without it, OK changes no language.
using MainWindowCommand = void (*)(QWidget* mainWindow, int command);
void setMainWindowCommand(MainWindowCommand run);

// Paints the language entries: a light-blue hover fill and the text, elided
// when too wide.
class CLangComBoxItemDelegate : public QStyledItemDelegate
{
public:
    explicit CLangComBoxItemDelegate(QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CSettingWnd : public PopupWindow
{
public:
    explicit CSettingWnd(QWidget* parent);

    static QString languageName(int id);
    int selectedLanguageId() const;
    void retranslate();

    QComboBox* languageBox() const { return languageComboBox; }
    QButtonGroup* transcodeButtons() const { return buttonGroup; }
    CPushButton* okButtonWidget() const { return okButton; }
    CPushButton* cancelButtonWidget() const { return cancelButton; }

    void onOk();
    void onCancel();

private:
    void build();
    void previewLanguage();
    void fillLanguages();
    void selectStoredTranscodeType();

    QButtonGroup* buttonGroup = nullptr;
    QComboBox* languageComboBox = nullptr;
    QLabel* languageLabel = nullptr;
    QLabel* transcodeLabel = nullptr;
    CRadioButton* bestQualityRadio = nullptr;
    CRadioButton* smallestSizeRadio = nullptr;
    CRadioButton* noImportRadio = nullptr;
    CPushButton* okButton = nullptr;
    CPushButton* cancelButton = nullptr;
    CLangComBoxItemDelegate* languageDelegate = nullptr;
};
