#include "platform/os/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace os {

namespace {
const QByteArray kRequest = QByteArrayLiteral("bring-forward\n");
const QByteArray kReply = QByteArrayLiteral("ok\n");

QString runtimeFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

#ifdef Q_OS_LINUX
// A name in the abstract namespace is no file: only its owner's copies may talk to it.
bool fromThisUser(const QLocalSocket *socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == getuid();
}
#endif
} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString &name, QObject *parent)
    : QObject(parent), m_name(name)
{
    // The title may hold any character; file and socket names use a digest of it.
    m_token = QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

QString SingleInstanceGuard::lockFilePath() const
{
    return runtimeFolder() + QLatin1String("/duzazor-") + m_token + QLatin1String(".lock");
}

QString SingleInstanceGuard::serverName() const
{
#ifdef Q_OS_LINUX
    // In the abstract namespace, so that no socket file lands in the temporary folder, whose
    // path would count against the length limit of a socket address; the user's id keeps the
    // copies of two users apart.
    return QStringLiteral("duzazor-%1-").arg(getuid()) + m_token;
#else
    return QLatin1String("duzazor-") + m_token;
#endif
}

bool SingleInstanceGuard::isAcquired() const
{
    return m_acquired;
}

bool SingleInstanceGuard::tryAcquire()
{
    if (m_acquired)
        return true;
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // Held for the whole run: never stale by age, only when its process is gone.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    m_acquired = true;
    listen();
    return true;
}

void SingleInstanceGuard::listen()
{
    m_server = new QLocalServer(this);
#ifdef Q_OS_LINUX
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
#else
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket of this name is a leftover of a copy that died.
    QLocalServer::removeServer(serverName());
#endif
    if (!m_server->listen(serverName()))
        qWarning("Single instance: cannot listen on %s: %s", qPrintable(serverName()),
                 qPrintable(m_server->errorString()));
    connect(m_server, &QLocalServer::newConnection, this, [this]() {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
#ifdef Q_OS_LINUX
            if (!fromThisUser(socket)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
#endif
            auto handle = [this, socket]() {
                if (!socket->canReadLine())
                    return;
                const QByteArray line = socket->readLine(256);
                if (line == kRequest) {
                    socket->write(kReply);
                    socket->flush();
                    emit bringForwardRequested();
                }
                socket->disconnectFromServer();
            };
            connect(socket, &QLocalSocket::readyRead, this, handle);
            handle();
        }
    });
}

bool SingleInstanceGuard::requestBringForward(int timeoutMs) const
{
    QLocalSocket socket;
#ifdef Q_OS_LINUX
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
#endif
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine(256) == kReply;
}

void SingleInstanceGuard::bringWindowForward(QWidget *window)
{
    if (!window)
        return;
    QWidget *top = window->window();
    if (top->isMinimized())
        top->setWindowState((top->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    top->show();
    top->raise();
    top->activateWindow();
}

} // namespace os
