#pragma once

// How other processes reach the running instance: it listens on a local
// socket of its user. A request is "<verb>\n<window title>\n"; the answer is
// "1" when the window of that title did what was asked, else "0".
//   activate  a second start asks the running window to come to the front;
//   close     the window runs its own close command (as its title bar does).

#include <QLocalServer>
#include <QString>

#include <functional>

namespace kvplatform {

// The socket path of a channel name, in the runtime folder.
QString activationSocketPath(const QString& name);

class ActivationServer : public QObject
{
    Q_OBJECT

public:
    enum class Request
    {
        Activate,
        Close
    };
    // Answers a request: true when the window with that title did it.
    using Handler = std::function<bool(Request request, const QString& title)>;

    ActivationServer(Handler handler, QObject* parent = nullptr);

    // Starts listening, replacing a socket left behind by a crashed holder;
    // call only while holding the instance lock.
    bool listen(const QString& name);

private:
    void onNewConnection();

    Handler m_handler;
    QLocalServer m_server;
};

// Asks the running instance to show its window; true only on the answer "1"
// within timeoutMs.
bool requestActivation(const QString& name, const QString& title, int timeoutMs);
// Asks the running instance to close its window; true only on the answer "1"
// within timeoutMs (the close itself follows the answer).
bool requestClose(const QString& name, const QString& title, int timeoutMs);

} // namespace kvplatform
