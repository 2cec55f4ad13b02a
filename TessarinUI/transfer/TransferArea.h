#pragma once

// CTransferArea: the bottom of the 1-Click prepare page, with the one
// button that starts loading the source ("Import", "Copy" or "Transfer"
// after the direction). Whether the button may be pressed is asked of the
// side and content selections through sigWillGoOn.

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

class CClrButton;
class CHBox;

class CTransferArea : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    CTransferArea(int mode, QWidget* parent = nullptr);

    // The argument means disabled.
    void setButtonDisabled(bool disabled);
    // True without a button.
    bool isButtonDisabled() const;
    // The low-version bar above takes room: less bottom margin while shown.
    void setLowTipShown(bool shown);
    void updateMargins();
    void retranslate() override;

    CClrButton* button() const { return m_button; }

signals:
    // true when loading starts.
    void sigDisableBack(bool disable);
    void sigStartTrans();
    // The selections clear ok when the button must stay disabled.
    void sigWillGoOn(bool& ok);

public slots:
    void onBtnClicked();
    // Asks the selections and enables or disables the button.
    void onSetEnabled();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_mode;
    CClrButton* m_button = nullptr;
    CHBox* m_layout = nullptr;
    bool m_lowTipShown = false;
};
