#pragma once

#include <QBoxLayout>

// Box layout without margins or spacing, the layout primitive of every window.
class CBox : public QBoxLayout
{
public:
    explicit CBox(bool horizontal);

    // Adds a w x h spacer that grows along the box (0 x 0 serves as a stretch).
    void addSpacer(int w, int h);

private:
    bool horizontal;
};

class CVBox : public CBox
{
public:
    CVBox() : CBox(false) { }
};

class CHBox : public CBox
{
public:
    CHBox() : CBox(true) { }
};
