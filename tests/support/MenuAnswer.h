#pragma once

// Answers the next popup menu a GUI test opens (a QMenu shown with exec or
// popup, for example the menu of a push button): while events are handled
// it waits for the menu, records the texts of its entries and triggers the
// entry with the given text, or closes the menu when no entry has it.
//
//   testsupport::MenuAnswer answer(QStringLiteral("Demo iPad"));
//   QTest::mousePress(button, Qt::LeftButton);   // the menu runs in exec()
//   EXPECT_EQ(answer.entries(), QStringList{"Demo iPad"});

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace testsupport {

class MenuAnswer : public QObject
{
public:
    explicit MenuAnswer(QString choice);

    // Whether a menu was answered.
    bool answered() const { return m_answered; }
    // The texts of the menu's entries, separators left out.
    QStringList entries() const { return m_entries; }

private:
    void poll();

    QString m_choice;
    QStringList m_entries;
    bool m_answered = false;
    QTimer m_timer;
};

} // namespace testsupport
