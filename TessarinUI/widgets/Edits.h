#pragma once

#include <QLineEdit>
#include <QTextEdit>

// The program's single-line and multi-line editors; no behaviour of their own.
class CLineEdit : public QLineEdit
{
public:
    explicit CLineEdit(QWidget* parent = nullptr) : QLineEdit(parent) { }
    CLineEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) { }
};

class CTextEdit : public QTextEdit
{
public:
    explicit CTextEdit(QWidget* parent = nullptr) : QTextEdit(parent) { }
    CTextEdit(const QString& text, QWidget* parent) : QTextEdit(text, parent) { }
};
