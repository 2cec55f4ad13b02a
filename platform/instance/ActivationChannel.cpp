/*
 * Carries short requests between processes over a local socket, with both ends in one place. The
 * client side connects, sends a verb and a title, and blocks until one answer byte arrives. The
 * server side runs on Qt signals: it collects a request, passes it to the handler and answers with
 * the handler's result. Both sides take the socket path from activationSocketPath() and the verbs
 * from kVerbs, so they cannot drift apart.
 */
#include "ActivationChannel.h"

#include "InstanceLock.h"

#include <QLocalSocket>

namespace kvplatform {

namespace {

constexpr int kMaxRequestBytes = 4096;

struct Verb
{
    ActivationServer::Request request;
    QByteArray text;
};
const Verb kVerbs[] = {{ActivationServer::Request::Activate, QByteArrayLiteral("activate")},
                       {ActivationServer::Request::Close, QByteArrayLiteral("close")}};

QByteArray verbText(ActivationServer::Request request)
{
    for (const Verb& verb : kVerbs) {
        if (verb.request == request)
            return verb.text;
    }
    return {};
}

// One request, one answer byte; true only on "1" within timeoutMs.
bool sendRequest(const QString& name, ActivationServer::Request request, const QString& title, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(activationSocketPath(name));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // A newline ends a field, so one inside the title becomes a space; otherwise the server would
    // cut the title short there.
    socket.write(verbText(request) + '\n' + title.toUtf8().replace('\n', ' ') + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.read(1) == "1";
}

} // namespace

QString activationSocketPath(const QString& name)
{
    return QString::fromStdString(runtimeFolder()) + QLatin1Char('/') + name + QStringLiteral(".socket");
}

ActivationServer::ActivationServer(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler))
{
    // Must be set before listen(), which creates the socket with these access rights.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &ActivationServer::onNewConnection);
}

bool ActivationServer::listen(const QString& name)
{
    const QString path = activationSocketPath(name);
    QLocalServer::removeServer(path);
    return m_server.listen(path);
}

void ActivationServer::onNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // The server object owns its sockets until it is destroyed; this frees each one as soon as
        // its connection ends.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Peeking leaves a partial request in the buffer for the next readyRead. The extra
            // byte tells a full-size request (4096) from one that is too long (4097).
            QByteArray request = socket->peek(kMaxRequestBytes + 1);
            if (request.size() > kMaxRequestBytes) {
                socket->abort();
                return;
            }
            const int verbEnd = request.indexOf('\n');
            // For "close\nNotes\n" verbEnd is 5 and end is 11, so the title is the 5 bytes from 6.
            const int end = verbEnd < 0 ? -1 : request.indexOf('\n', verbEnd + 1);
            if (end < 0)
                return; // wait for the whole request
            socket->read(end + 1);
            const QByteArray verbName = request.left(verbEnd);
            const QString title = QString::fromUtf8(request.mid(verbEnd + 1, end - verbEnd - 1));
            // Stays false for an unknown verb or an empty handler, so the client still gets an
            // answer.
            bool done = false;
            for (const Verb& verb : kVerbs) {
                if (verb.text == verbName && m_handler)
                    done = m_handler(verb.request, title);
            }
            socket->write(done ? "1" : "0");
            socket->flush(); // the answer goes out before anything the request started
            socket->disconnectFromServer();
        });
    }
}

bool requestActivation(const QString& name, const QString& title, int timeoutMs)
{
    return sendRequest(name, ActivationServer::Request::Activate, title, timeoutMs);
}

bool requestClose(const QString& name, const QString& title, int timeoutMs)
{
    return sendRequest(name, ActivationServer::Request::Close, title, timeoutMs);
}

} // namespace kvplatform
