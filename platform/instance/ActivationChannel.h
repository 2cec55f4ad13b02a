#pragma once

// How a second start reaches the running instance: the running one listens
// on a local socket; the second sends "activate\n<window title>\n" and gets
// "1" when a visible window of that title was brought to the front, else "0".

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
    // Answers a request: true when the window with that title was shown.
    using Handler = std::function<bool(const QString& title)>;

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

} // namespace kvplatform
