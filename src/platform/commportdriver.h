// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>

#include "platform/networkport.h"
#include "platform/uucplock.h"

class QTimer;
class TelnetComPort;

// The serial port to the PTC, on POSIX termios. Raw 8N1, no flow control by the driver (the program
// handles XON/XOFF itself), DTR on, RTS off, opened exclusively. Everything is non-blocking except
// PortSend, which waits for room in the output queue; PortWriteSome never waits.
//
// A pseudo-terminal slave works as a port; that is how the tests and the simulator connect.
//
// A device path of the form tcp://host:port is a PTC served on the network: the same descriptor
// operations run on a TCP socket instead of a terminal. Such a port opens in the background (the
// name is looked up and the connection made without blocking the event loop): PortConnect returns
// false with isConnecting() set, and networkOpened or networkOpenFailed tells how it ended.
// rfc2217://host:port is the same with telnet's com-port control: the far port is asked for the
// speed and 8N1 without flow control, and the 0xFF byte is doubled on the wire and undoubled on
// receipt; what the server refuses or leaves unanswered comes as portNotice.
class TCommPortDriver final : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultSpeed = 9600;
    static constexpr int DefaultOutputTimeoutMs = 4000;
    static constexpr int ReadBlockSize = 2048;

    explicit TCommPortDriver(QObject* parent = nullptr);
    ~TCommPortDriver() override;

    // 0 is COM1. The device opened is /dev/ttyS<ComPort> unless a device path is set.
    int ComPort() const { return m_comPort; }
    void setComPort(int port) { m_comPort = port; }

    // Only the speeds of LineSpeed::Offered are taken (4800 to 921600, 829440 among them); any other
    // value is refused and the speed stays as it was (false is returned).
    int ComPortSpeed() const { return m_speed; }
    bool setComPortSpeed(int baud);
    static bool isSupportedSpeed(int baud);

    // The device to open; overrides ComPort when not empty.
    QString devicePath() const;
    void setDevicePath(const QString& path) { m_devicePath = path; }

    // How long PortSend waits for the output queue to take a byte before it gives up.
    int OutputTimeout() const { return m_outputTimeoutMs; }
    void setOutputTimeout(int ms) { m_outputTimeoutMs = ms; }

    bool PortConnect();
    // The device path names a network address (see parseNetworkAddress).
    bool isNetwork() const { return m_network.isNetwork(); }
    // A network port is being looked up or connected.
    bool isConnecting() const;
    // A telnet port still waits for the server's answer to a setting it asked for.
    bool awaitingSettings() const;
    void PortDisconnect();
    int PortWaiting();
    QByteArray PortRead(quint16& count);
    bool PortSend(const QByteArray& bytes);
    // Writes what the output queue takes now, without waiting: the number of bytes written (0 when
    // the queue is full), -1 when the port is not open or has gone away.
    qsizetype PortWriteSome(const char* data, qsizetype size);

    // Set when opening failed or a send was tried on a port that is not open.
    bool PortError() const { return m_portError; }
    // One line naming why the last PortConnect failed, in the words of the system's reason.
    QString lastError() const { return m_lastError; }
    // Once per driver, the first time a port was opened without a lock file because the lock folder
    // takes none: the line that says so. Empty otherwise; reading it clears it.
    QString takeLockWarning() { return std::exchange(m_lockWarning, QString()); }
    // The lock file held while the port is open (empty path when none).
    const UucpLock& uucpLock() const { return m_uucpLock; }

    bool isOpen() const { return m_fd >= 0 && !m_lost; }
    // The descriptor, for a QSocketNotifier; -1 when closed.
    int fd() const { return m_fd; }

    // The device went away while open (far end of a pseudo-terminal closed, USB adapter pulled).
    bool isDeviceLost() const { return m_lost; }
    QString deviceLostReason() const { return m_lostReason; }

signals:
    // Emitted once per open, before the descriptor is closed, so a notifier on fd() can be switched
    // off in the slot. The driver's operations are already inert when this arrives.
    void deviceLost(const QString& reason);
    // A network port's connection is made: the port is open now.
    void networkOpened();
    // A network port could not be connected: lastError() says why.
    void networkOpenFailed(const QString& reason);
    // A telnet port took the PTC's bytes off its socket while counting them: they wait in the
    // driver now, where the socket's readiness no longer shows them.
    void bytesTakenIn();
    // Something about the far port the operator should know (a setting the server refused).
    void portNotice(const QString& text);

private:
    bool fail(int err);
    void loseDevice(int err);
    void loseConnection(const QString& why);
    bool connectNetwork();
    void networkConnected();
    void networkFailed(const QString& reason);
    ssize_t writeFd(const char* data, size_t size);
    ssize_t writeTelnet(const char* data, size_t size);
    bool sendRaw(const QByteArray& bytes);
    // Takes what the server sent into the inbox, through the telnet layer.
    void fillInbox();
    void readInbox();
    void telnetNotices();
    bool checkHangup();
    void closeFd();

    QString m_devicePath;
    QString m_lastError;
    QString m_lostReason;
    QString m_lockWarning;
    UucpLock m_uucpLock;
    NetworkAddress m_network;
    NetworkConnector* m_connector = nullptr;
    std::unique_ptr<TelnetComPort> m_telnet;
    QTimer* m_answerWait = nullptr;
    QByteArray m_inbox;       // the PTC's bytes, out of the telnet stream, not read yet
    QByteArray m_wirePending; // the second half of a doubled 0xFF the socket did not take
    bool m_lockWarned = false;
    int m_comPort = 1;
    int m_speed = DefaultSpeed;
    int m_outputTimeoutMs = DefaultOutputTimeoutMs;
    int m_fd = -1;
    bool m_portError = false;
    bool m_lost = false;
};

// Whether a PTC can hang on path (symbolic links followed): 0 for a serial line, one the kernel has
// a device behind (/sys/class/tty/<name>/device), and for the slave side of a pseudo-terminal;
// ENOTTY for anything else (the terminal of the process, the console, the virtual consoles, the
// pseudo-terminal multiplexer, a device of another kind, anything not a character device); the
// errno of the look itself when path cannot be looked at.
int serialDeviceError(const QString& path);

// The line that says why a port could not be opened: err is the errno of the failing call, path
// the device, ownerGroup the group that owns it (used for permission problems; may be empty).
QString portOpenFailureText(int err, const QString& path, const QString& ownerGroup);
