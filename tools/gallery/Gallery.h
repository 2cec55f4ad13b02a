#pragma once

#include <QWidget>

// Every widget of the kit in its states, side by side, for a person to judge.
class WidgetGallery : public QWidget
{
public:
    explicit WidgetGallery(QWidget* parent = nullptr);

    // The framed panels, one per widget family.
    QList<QWidget*> sections() const { return m_sections; }

private:
    QWidget* section(const QString& title, QWidget* content);
    QWidget* drawLineSamples();
    QWidget* pageStackSample();
    QWidget* buttonSamples();
    QWidget* checkSamples();
    QWidget* labelAndEditSamples();
    QWidget* progressSamples();
    QWidget* busySamples();
    QWidget* titleSample();
    QWidget* dialogSample();

    QList<QWidget*> m_sections;
};
