#pragma once
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

namespace os {

// Makes sure one copy of the program runs, under a name as the program names its mutex ("QX"
// followed by the application title). The first copy holds a lock file and listens on a local
// socket of that name (on Linux in the abstract namespace, whatever the temporary folder); a
// later copy fails to take the lock, and tells the first one to come forward. A lock left by a
// copy that died is taken over.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstanceGuard(const QString &name, QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    // True when this copy is the only one (it now holds the name until the guard goes);
    // false when another copy holds it.
    bool tryAcquire();
    bool isAcquired() const;

    // From a later copy: asks the running one to come forward. True when it got the request.
    bool requestBringForward(int timeoutMs = 3000) const;

    QString name() const { return m_name; }
    QString lockFilePath() const;
    QString serverName() const;

    // Brings a window forward: restored when minimised, else raised, and activated.
    static void bringWindowForward(QWidget *window);

signals:
    // In the running copy: a later copy asked it to come forward.
    void bringForwardRequested();

private:
    void listen();

    QString m_name;
    QString m_token;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    bool m_acquired = false;
};

} // namespace os
