#include "ActivationChannel.h"

#include "InstanceLock.h"

#include <QLocalSocket>

namespace kvplatform {

namespace {
constexpr int kMaxRequestBytes = 4096;
const QByteArray kVerb = QByteArrayLiteral("activate\n");
} // namespace

QString activationSocketPath(const QString& name)
{
    return QString::fromStdString(runtimeFolder()) + QLatin1Char('/') + name + QStringLiteral(".socket");
}

ActivationServer::ActivationServer(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler))
{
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
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QByteArray request = socket->peek(kMaxRequestBytes + 1);
            if (request.size() > kMaxRequestBytes) {
                socket->abort();
                return;
            }
            const int end = request.indexOf('\n', kVerb.size());
            if (end < 0)
                return; // wait for the whole line
            socket->read(end + 1);
            bool shown = false;
            if (request.startsWith(kVerb) && m_handler)
                shown = m_handler(QString::fromUtf8(request.mid(kVerb.size(), end - kVerb.size())));
            socket->write(shown ? "1" : "0");
            socket->disconnectFromServer();
        });
    }
}

bool requestActivation(const QString& name, const QString& title, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(activationSocketPath(name));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kVerb + title.toUtf8().replace('\n', ' ') + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.read(1) == "1";
}

} // namespace kvplatform
