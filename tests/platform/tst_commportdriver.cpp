// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commportdriver.h"
#include "platform/linespeed.h"
#include "../support/testpty.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Pty = TestPty;

// Exercises the serial port driver against pseudo-terminals, where the test plays the modem on the
// master side and the driver opens the slave side by its path. The tests follow a line's life:
// choosing path and speed, opening with raw settings, passing bytes both ways, being refused with
// a readable reason, and losing the device or the room to send. Waiting for bytes is done by
// polling with a time limit, as they may arrive late or in pieces. Cases that depend on another
// user's rights run in a forked child, which reports back as text.
QByteArray allByteValues()
{
    QByteArray bytes;
    // The counter is an int because a char cannot hold 256 and the loop would not end.
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

// Runs `body` in a child process as the unprivileged user "nobody" and hands back what it printed.
QByteArray runAsNobody(const std::function<QByteArray()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The child works on a copy of the memory, so nothing it assigns reaches the parent; the
        // pipe is the way back. It leaves through _exit so that it does not run the parent's exit
        // handlers or go on with the tests.
        QByteArray out;
        // The order is needed: once the user id is given up, the process may no longer change its
        // groups. Dropping the supplementary groups matters too, since one of them could still
        // grant access to the device.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            out = "could not drop privileges";
        else
            out = body();
        (void)!::write(fds[1], out.constData(), size_t(out.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray out;
    char buf[512];
    ssize_t n;
    // Reads until end of file, which comes when no write end is open any more. That is why the
    // parent closes its own copy of fds[1] first; otherwise this loop would wait for ever.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, n);
    ::close(fds[0]);
    // The wait reaps the child. Its exit status is not looked at, as the text carries the result.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

} // namespace

// BOTHER of the kernel's termbits, which <termios.h> does not define.
constexpr speed_t ArbitrarySpeedFlag = 0010000;

class TestCommPortDriver : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void speedSetter_data();
    void speedSetter();

    void openAndClose();
    void rawLineSettings_data();
    void rawLineSettings();
    void bytesFromModemArriveUnchanged();
    void bytesToModemLeaveUnchanged();
    void pendingInputIsDiscardedAtOpen();
    void waitingAndReading();
    void readTakesAtMost2048();

    void secondOpenIsBusy();
    void busyForAnotherUserHoldingTheLine();
    void openFailures_data();
    void openFailures();
    void onlySerialLinesOpen_data();
    void onlySerialLinesOpen();
    void permissionDeniedNamesTheGroup();
    void failureTexts_data();
    void failureTexts();
    void sendOnClosedPortSetsPortError();

    void vanishedDevice_data();
    void vanishedDevice();
    void notifierIsSwitchedOffWhenTheDeviceGoes();
    void sendWaitsForRoom();
    void sendGivesUpWithoutProgress();
};

void TestCommPortDriver::defaults()
{
    TCommPortDriver port;
    QCOMPARE(port.ComPort(), 1);
    // The path follows from the port number, 1 giving /dev/ttyS1 and 3 giving /dev/ttyS3, until
    // setDevicePath() names a device outright.
    QCOMPARE(port.devicePath(), QStringLiteral("/dev/ttyS1"));
    QCOMPARE(port.ComPortSpeed(), 9600);
    QCOMPARE(port.OutputTimeout(), 4000);
    QVERIFY(!port.isOpen());
    QCOMPARE(port.fd(), -1);
    QCOMPARE(port.PortWaiting(), 0);
    QVERIFY(!port.PortError());
    port.setComPort(3);
    QCOMPARE(port.devicePath(), QStringLiteral("/dev/ttyS3"));
    port.setDevicePath(QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(port.devicePath(), QStringLiteral("/dev/ttyUSB0"));
}

void TestCommPortDriver::speedSetter_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("expected");
    for (int baud : {4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 829440, 921600})
        QTest::addRow("%d", baud) << baud << baud;
    QTest::addRow("2400 keeps the default") << 2400 << 9600;
    QTest::addRow("0 keeps the default") << 0 << 9600;
    QTest::addRow("1000000 keeps the default") << 1000000 << 9600;
    // One above an accepted speed: the setter takes exact matches and does not round to the
    // nearest.
    QTest::addRow("829441 keeps the default") << 829441 << 9600;
    QTest::addRow("negative keeps the default") << -9600 << 9600;
}

void TestCommPortDriver::speedSetter()
{
    QFETCH(int, baud);
    QFETCH(int, expected);
    TCommPortDriver port;
    // A refused speed is one whose row expects something else, so the comparison also gives the
    // return value wanted: 2400 against 9600 is false, 19200 against 19200 is true.
    QCOMPARE(port.setComPortSpeed(baud), baud == expected);
    QCOMPARE(port.ComPortSpeed(), expected);
}

void TestCommPortDriver::openAndClose()
{
    Pty pty;
    QVERIFY(!pty.path.isEmpty());
    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY2(port.PortConnect(), qPrintable(port.lastError()));
    QVERIFY(port.isOpen());
    QVERIFY(port.fd() >= 0);
    QVERIFY(!port.PortError());
    QVERIFY(port.lastError().isEmpty());
    QCOMPARE(port.PortWaiting(), 0);

    // Not the controlling terminal of the test, and not inherited by programs it starts.
    QVERIFY(::fcntl(port.fd(), F_GETFD) & FD_CLOEXEC);

    port.PortDisconnect();
    QVERIFY(!port.isOpen());
    QCOMPARE(port.fd(), -1);
    QCOMPARE(port.PortWaiting(), 0);
    port.PortDisconnect(); // twice is harmless

    // Reopening works: the lock went with the descriptor.
    QVERIFY2(port.PortConnect(), qPrintable(port.lastError()));
    QVERIFY(port.isOpen());
}

void TestCommPortDriver::rawLineSettings_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<uint>("speed");
    // The second column is the code termios uses for the speed, not the number itself;
    // rawLineSettings compares it with what cfgetispeed and cfgetospeed return.
    QTest::addRow("4800") << 4800 << uint(B4800);
    QTest::addRow("9600") << 9600 << uint(B9600);
    QTest::addRow("19200") << 19200 << uint(B19200);
    QTest::addRow("38400") << 38400 << uint(B38400);
    QTest::addRow("57600") << 57600 << uint(B57600);
    QTest::addRow("115200") << 115200 << uint(B115200);
    QTest::addRow("230400") << 230400 << uint(B230400);
    QTest::addRow("460800") << 460800 << uint(B460800);
    QTest::addRow("921600") << 921600 << uint(B921600);
    // No constant of its own: the C library shows the kernel's arbitrary-speed flag instead.
    QTest::addRow("829440") << 829440 << uint(ArbitrarySpeedFlag);
}

void TestCommPortDriver::rawLineSettings()
{
    QFETCH(int, baud);
    QFETCH(uint, speed);
    Pty pty;
    // Start from a line in the usual cooked state, with every translation on.
    termios cooked{};
    QCOMPARE(::tcgetattr(pty.slave, &cooked), 0);
    // Each of these would alter the traffic: ICRNL turns a received CR into LF, ONLCR sends LF as
    // CR LF, ICANON holds bytes back until a line end, and ISIG turns some control bytes into
    // signals. Starting with them on proves that opening the port switches them off.
    cooked.c_iflag |= ICRNL | IXON | IXOFF;
    cooked.c_oflag |= OPOST | ONLCR;
    cooked.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    cooked.c_cflag |= CRTSCTS | PARENB;
    QCOMPARE(::tcsetattr(pty.slave, TCSANOW, &cooked), 0);

    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY(port.setComPortSpeed(baud));
    QVERIFY2(port.PortConnect(), qPrintable(port.lastError()));

    termios t{};
    QCOMPARE(::tcgetattr(port.fd(), &t), 0);
    QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    // CLOCAL makes the line ignore the carrier signal, so a modem without a connection does not
    // block or hang up the port; CREAD lets it receive at all.
    QCOMPARE(t.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    QCOMPARE(t.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK), tcflag_t(0));
    QCOMPARE(t.c_oflag & OPOST, tcflag_t(0));
    QCOMPARE(t.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), tcflag_t(0));
    // With VMIN and VTIME both 0, a read returns at once with whatever is there, even nothing,
    // instead of waiting for a first byte.
    QCOMPARE(int(t.c_cc[VMIN]), 0);
    QCOMPARE(int(t.c_cc[VTIME]), 0);
    QCOMPARE(uint(::cfgetispeed(&t)), speed);
    QCOMPARE(uint(::cfgetospeed(&t)), speed);
    // The kernel keeps the speed itself too, arbitrary ones included.
    QCOMPARE(LineSpeed::read(port.fd()), baud);
}

void TestCommPortDriver::bytesFromModemArriveUnchanged()
{
    Pty pty;
    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY2(port.PortConnect(), qPrintable(port.lastError()));

    // Every byte value, plus the line ends and flow-control bytes that a cooked line would eat.
    const QByteArray sent = allByteValues() + QByteArrayLiteral("\r\n\n\r\x11\x13\x03\x04\x1a\x7f") + allByteValues();
    QVERIFY(pty.write(sent));
    QByteArray got;
    quint16 count = 0;
    // The comma expression reads first and then tests, so each pass collects what has arrived so
    // far. A pass that finds nothing adds an empty array.
    QTRY_VERIFY_WITH_TIMEOUT((got += port.PortRead(count), got.size() >= sent.size()), 5000);
    QCOMPARE(got.toHex(), sent.toHex());

    // No echo: whatever the line echoed would arrive before this marker.
    QVERIFY(port.PortSend(QByteArrayLiteral("!")));
    QCOMPARE(pty.readThrough('!'), QByteArrayLiteral("!"));
}

void TestCommPortDriver::bytesToModemLeaveUnchanged()
{
    Pty pty;
    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY2(port.PortConnect(), qPrintable(port.lastError()));

    const QByteArray sent = allByteValues() + QByteArrayLiteral("line\rline\n\r\n") + allByteValues();
    QVERIFY(port.PortSend(sent));
    QCOMPARE(pty.read(sent.size()).toHex(), sent.toHex());

    // One byte per call, as the program sends.
    for (char c : QByteArrayLiteral("\r\x1b\x00\xff"))
        QVERIFY(port.PortSend(QByteArray(1, c)));
    // The literal's length is taken from the array and not from a terminator, so the zero byte
    // counts and four bytes are expected.
    QCOMPARE(pty.read(4).toHex(), QByteArrayLiteral("\r\x1b\x00\xff").toHex());
}

void TestCommPortDriver::pendingInputIsDiscardedAtOpen()
{
    Pty pty;
    termios raw{};
    QCOMPARE(::tcgetattr(pty.slave, &raw), 0);
    ::cfmakeraw(&raw);
    // The line must be raw first: in cooked mode text without a line end is not readable yet, and
    // the poll below would time out although the bytes had arrived.
    QCOMPARE(::tcsetattr(pty.slave, TCSANOW, &raw), 0);
    QVERIFY(pty.write(QByteArrayLiteral("stale bytes from before")));
    pollfd p{pty.slave, POLLIN, 0};
    QCOMPARE(::poll(&p, 1, 5000), 1); // they have reached the line

    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY2(port.PortConnect(), qPrintable(port.lastError()));
    // Zero right after opening shows that the old bytes were thrown away; the 5 below then counts
    // "fresh" alone.
    QCOMPARE(port.PortWaiting(), 0);
    QVERIFY(pty.write(QByteArrayLiteral("fresh")));
    QTRY_COMPARE_WITH_TIMEOUT(port.PortWaiting(), 5, 5000);
    quint16 count = 0;
    QCOMPARE(port.PortRead(count), QByteArrayLiteral("fresh"));
}

void TestCommPortDriver::waitingAndReading()
{
    Pty pty;
    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY2(port.PortConnect(), qPrintable(port.lastError()));

    // Nothing waiting: empty, and the count keeps its value.
    quint16 count = 512;
    QVERIFY(port.PortRead(count).isEmpty());
    QCOMPARE(count, quint16(512));

    QVERIFY(pty.write(QByteArrayLiteral("0123456789")));
    QTRY_COMPARE_WITH_TIMEOUT(port.PortWaiting(), 10, 5000);
    QCOMPARE(port.PortRead(count), QByteArrayLiteral("0123456789"));
    QCOMPARE(count, quint16(10));
    QCOMPARE(port.PortWaiting(), 0);
    QVERIFY(port.PortRead(count).isEmpty());
    QCOMPARE(count, quint16(10));
    QVERIFY(!port.isDeviceLost());
}

void TestCommPortDriver::readTakesAtMost2048()
{
    Pty pty;
    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY2(port.PortConnect(), qPrintable(port.lastError()));

    QByteArray sent;
    for (int i = 0; i < 3000; ++i)
        sent.append(char(i * 7));
    QVERIFY(pty.write(sent));
    // Waits until everything is there, so a first read of less than 3000 bytes comes from the
    // driver's limit and not from bytes still on their way.
    QTRY_COMPARE_WITH_TIMEOUT(port.PortWaiting(), 3000, 5000);
    quint16 count = 0;
    const QByteArray first = port.PortRead(count);
    QCOMPARE(first.size(), 2048);
    QCOMPARE(count, quint16(2048));
    QCOMPARE(port.PortWaiting(), 3000 - 2048);
    const QByteArray second = port.PortRead(count);
    // 3000 - 2048 = 952 bytes are left for the second read; joined in order, the two parts must
    // give back what was sent.
    QCOMPARE(count, quint16(3000 - 2048));
    QCOMPARE((first + second).toHex(), sent.toHex());
}

void TestCommPortDriver::secondOpenIsBusy()
{
    Pty pty;
    TCommPortDriver first;
    first.setDevicePath(pty.path);
    QVERIFY2(first.PortConnect(), qPrintable(first.lastError()));

    TCommPortDriver second;
    second.setDevicePath(pty.path);
    QVERIFY(!second.PortConnect());
    QVERIFY(second.PortError());
    QVERIFY(!second.isOpen());
    QCOMPARE(second.lastError(), pty.path + QStringLiteral(" is in use by another program"));
    // A port that failed to open answers 0 and does not look at the line the other driver is
    // holding.
    QCOMPARE(second.PortWaiting(), 0);

    // The first is untouched by the failed attempt.
    QVERIFY(pty.write(QByteArrayLiteral("x")));
    QTRY_COMPARE_WITH_TIMEOUT(first.PortWaiting(), 1, 5000);

    first.PortDisconnect();
    // The same object can try again after a refusal, with no reset in between.
    QVERIFY2(second.PortConnect(), qPrintable(second.lastError()));
}

void TestCommPortDriver::busyForAnotherUserHoldingTheLine()
{
    if (::geteuid() != 0)
        QSKIP("needs root to run the other program as a different user");
    Pty pty;
    const QByteArray path = QFile::encodeName(pty.path);
    // Opened to all users, so that the refusal below cannot come from missing permissions.
    QCOMPARE(::chmod(path.constData(), 0666), 0);
    TCommPortDriver holder;
    holder.setDevicePath(pty.path);
    QVERIFY2(holder.PortConnect(), qPrintable(holder.lastError()));

    // Another user is kept out by TIOCEXCL already (EBUSY from open), also one that does not see
    // our lock file.
    const QByteArray out = runAsNobody([&] {
        // Changes the lock folder in the child's copy of the program; the parent and the later
        // child keep the usual one. Without a visible lock file, only the exclusive mark on the
        // line is left to refuse the open.
        UucpLock::setFolder(QStringLiteral("/nonexistent"));
        TCommPortDriver other;
        other.setDevicePath(pty.path);
        return other.PortConnect() ? QByteArray("opened") : other.lastError().toUtf8();
    });
    QCOMPARE(QString::fromUtf8(out), pty.path + QStringLiteral(" is in use by another program"));

    // Letting go must also lift the exclusive mark, though the line itself stays open elsewhere.
    holder.PortDisconnect();
    // The fixture still has the slave side open at this point, so the exclusive mark would not
    // vanish by itself on the last close; PortDisconnect() has to clear it.
    const QByteArray after = runAsNobody([&] {
        TCommPortDriver other;
        other.setDevicePath(pty.path);
        return other.PortConnect() ? QByteArray("opened") : other.lastError().toUtf8();
    });
    QCOMPARE(after, QByteArray("opened"));
}

void TestCommPortDriver::openFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reasonAfterPath");
    QTest::addRow("no such device") << QStringLiteral("ttyNOPE") << QStringLiteral(" does not exist");
    QTest::addRow("no such folder") << QStringLiteral("missing/ttyUSB0") << QStringLiteral(" does not exist");
    QTest::addRow("a plain file") << QStringLiteral("plain") << QStringLiteral(" is not a serial port");
    QTest::addRow("a folder") << QStringLiteral("folder") << QStringLiteral(" is not a serial port");
}

void TestCommPortDriver::openFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, reasonAfterPath);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file and the folder are made for each row, whichever name it tests; the two rows about
    // missing devices use names that are not created here.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    TCommPortDriver port;
    const QString path = dir.filePath(name);
    port.setDevicePath(path);
    QVERIFY(!port.PortConnect());
    QVERIFY(port.PortError());
    QVERIFY(!port.isOpen());
    QCOMPARE(port.fd(), -1);
    QCOMPARE(port.lastError(), path + reasonAfterPath);
    QVERIFY(!port.lastError().contains(QLatin1Char('\n')));
    QCOMPARE(port.PortWaiting(), 0);
    // The port still takes calls after a failed open: reading gives nothing and leaves the 7
    // untouched, and sending returns false.
    quint16 count = 7;
    QVERIFY(port.PortRead(count).isEmpty());
    QCOMPARE(count, quint16(7));
    QVERIFY(!port.PortSend(QByteArrayLiteral("\r")));
}

// What a PTC can hang on: a serial line and a pseudo-terminal's slave side (also through a link);
// never the process's terminal, the console, a virtual console or the pseudo-terminal multiplexer,
// each of which opens as a terminal and would take the start-up's commands.
void TestCommPortDriver::onlySerialLinesOpen_data()
{
    QTest::addColumn<QString>("path"); // "pty" and "link to pty" stand for a fresh pseudo-terminal
    QTest::addColumn<bool>("serial");
    QTest::addRow("pseudo-terminal slave") << QStringLiteral("pty") << true;
    QTest::addRow("link to a pseudo-terminal slave") << QStringLiteral("link to pty") << true;
    QTest::addRow("/dev/ttyS0, a UART the kernel knows") << QStringLiteral("/dev/ttyS0") << true;
    QTest::addRow("/dev/ptmx") << QStringLiteral("/dev/ptmx") << false;
    QTest::addRow("/dev/pts/ptmx") << QStringLiteral("/dev/pts/ptmx") << false;
    QTest::addRow("/dev/tty") << QStringLiteral("/dev/tty") << false;
    QTest::addRow("/dev/console") << QStringLiteral("/dev/console") << false;
    QTest::addRow("/dev/tty0") << QStringLiteral("/dev/tty0") << false;
    QTest::addRow("/dev/tty1") << QStringLiteral("/dev/tty1") << false;
    QTest::addRow("/dev/null, a character device of another kind") << QStringLiteral("/dev/null") << false;
    QTest::addRow("a FIFO") << QStringLiteral("fifo") << false;
}

void TestCommPortDriver::onlySerialLinesOpen()
{
    QFETCH(QString, path);
    QFETCH(bool, serial);
    Pty pty;
    QVERIFY(!pty.path.isEmpty());
    QTemporaryDir dir;
    if (path == QLatin1String("pty")) {
        path = pty.path;
    } else if (path == QLatin1String("link to pty")) {
        path = dir.filePath(QStringLiteral("ptc"));
        QVERIFY(QFile::link(pty.path, path));
    } else if (path == QLatin1String("fifo")) {
        path = dir.filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (!QFile::exists(path)) {
        QSKIP("this system has no such device");
    }
    if (path == QLatin1String("/dev/ttyS0") && !QFile::exists(QStringLiteral("/sys/class/tty/ttyS0/device")))
        QSKIP("no UART behind /dev/ttyS0 here");

    // serialDeviceError() gives an errno value, with 0 for an acceptable line; ENOTTY is what
    // portOpenFailureText() turns into "is not a serial port".
    QCOMPARE(serialDeviceError(path), serial ? 0 : ENOTTY);
    // Accepted lines are judged by that function alone and the test does not connect to them, so
    // the machine's own /dev/ttyS0 is not set up or sent to.
    if (serial)
        return;
    TCommPortDriver port;
    port.setDevicePath(path);
    QVERIFY(!port.PortConnect());
    QVERIFY(port.PortError());
    QCOMPARE(port.fd(), -1);
    QCOMPARE(port.lastError(), path + QStringLiteral(" is not a serial port"));
    // Refused before any lock is taken.
    QVERIFY(!port.uucpLock().isHeld());
    QVERIFY(port.uucpLock().lockPath().isEmpty());
}

void TestCommPortDriver::permissionDeniedNamesTheGroup()
{
    Pty pty;
    const QByteArray path = QFile::encodeName(pty.path);
    if (::geteuid() != 0) {
        // Without root the line cannot be given to another group; a node nobody may open still must
        // come back as permission denied.
        QCOMPARE(::chmod(path.constData(), 0), 0);
        TCommPortDriver port;
        port.setDevicePath(pty.path);
        QVERIFY(!port.PortConnect());
        QVERIFY(port.PortError());
        QVERIFY2(port.lastError().startsWith(QStringLiteral("Permission denied on ") + pty.path),
                 qPrintable(port.lastError()));
        return;
    }
    const group* dialout = ::getgrnam("dialout");
    // Where no dialout group exists, number 20 is used, and the message is then expected to show
    // the number, as there may be no name to give.
    const gid_t gid = dialout ? dialout->gr_gid : 20;
    const QString groupName = dialout ? QStringLiteral("dialout") : QStringLiteral("20");
    QCOMPARE(::chown(path.constData(), 0, gid), 0);
    // Owner and group may read and write, others may not. The child runs as nobody with its groups
    // dropped, so it falls under the others, and membership of the group really would help.
    QCOMPARE(::chmod(path.constData(), 0660), 0);

    const QByteArray out = runAsNobody([&] {
        TCommPortDriver port;
        port.setDevicePath(pty.path);
        if (port.PortConnect())
            return QByteArray("opened");
        // The child can hand back nothing but text, so a missing error flag is reported as a
        // prefix, which makes the comparison below fail.
        return (port.PortError() ? QByteArray() : QByteArray("no PortError: ")) + port.lastError().toUtf8();
    });
    QCOMPARE(QString::fromUtf8(out), QStringLiteral("Permission denied on %1: the user must be a member of group %2, "
                                                    "which owns the device (log in again after joining it)")
                                         .arg(pty.path, groupName));

    // A node whose group may not read and write: naming the group would send the operator the wrong way.
    QCOMPARE(::chmod(path.constData(), 0600), 0);
    const QByteArray plain = runAsNobody([&] {
        TCommPortDriver port;
        port.setDevicePath(pty.path);
        return port.PortConnect() ? QByteArray("opened") : port.lastError().toUtf8();
    });
    QCOMPARE(QString::fromUtf8(plain), QStringLiteral("Permission denied on ") + pty.path);
}

void TestCommPortDriver::failureTexts_data()
{
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("expected");
    const QString p = QStringLiteral("/dev/ttyUSB0");
    QTest::addRow("ENOENT") << ENOENT << QString() << p + QStringLiteral(" does not exist");
    // The node is there: the system's own words say what is wrong with it.
    QTest::addRow("ENODEV") << ENODEV << QString()
                            << p + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(ENODEV));
    QTest::addRow("ENXIO") << ENXIO << QString() << p + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(ENXIO));
    // The group argument decides between two texts for the same errno: with a name the advice
    // about membership is given, without one just the refusal and the path.
    QTest::addRow("EACCES with group") << EACCES << QStringLiteral("uucp")
                                       << QStringLiteral("Permission denied on /dev/ttyUSB0: the user must be a member "
                                                         "of group uucp, which owns the device (log in again after "
                                                         "joining it)");
    QTest::addRow("EACCES without group") << EACCES << QString() << QStringLiteral("Permission denied on /dev/ttyUSB0");
    QTest::addRow("EPERM") << EPERM << QStringLiteral("dialout")
                           << QStringLiteral("Permission denied on /dev/ttyUSB0: the user must be a member of group "
                                             "dialout, which owns the device (log in again after joining it)");
    QTest::addRow("EBUSY") << EBUSY << QString() << p + QStringLiteral(" is in use by another program");
    // A lock held by someone else can be reported with this code instead of EBUSY; for the
    // operator both mean the same.
    QTest::addRow("EWOULDBLOCK") << EWOULDBLOCK << QString() << p + QStringLiteral(" is in use by another program");
    QTest::addRow("ENOTTY") << ENOTTY << QString() << p + QStringLiteral(" is not a serial port");
    QTest::addRow("other errno") << EISDIR << QString() << p + QStringLiteral(": Is a directory");
}

void TestCommPortDriver::failureTexts()
{
    QFETCH(int, err);
    QFETCH(QString, group);
    QFETCH(QString, expected);
    QCOMPARE(portOpenFailureText(err, QStringLiteral("/dev/ttyUSB0"), group), expected);
}

void TestCommPortDriver::sendOnClosedPortSetsPortError()
{
    TCommPortDriver port;
    QVERIFY(!port.PortError());
    QVERIFY(!port.PortSend(QByteArrayLiteral("x")));
    // Sending on a port that was not opened counts as an error and sets the flag, whereas asking
    // PortWaiting() in the same state does not, as defaults() shows.
    QVERIFY(port.PortError());
}

void TestCommPortDriver::vanishedDevice_data()
{
    QTest::addColumn<int>("noticedBy");
    // The numbers select the branch of the switch in vanishedDevice(), that is, which call gets to
    // find out that the line is gone.
    QTest::addRow("noticed by PortWaiting") << 0;
    QTest::addRow("noticed by PortRead") << 1;
    QTest::addRow("noticed by PortSend") << 2;
    QTest::addRow("noticed with bytes still arriving") << 3;
}

void TestCommPortDriver::vanishedDevice()
{
    QFETCH(int, noticedBy);
    Pty pty;
    // Only the driver holds the line, as in the program.
    ::close(pty.slave);
    pty.slave = -1;
    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY2(port.PortConnect(), qPrintable(port.lastError()));
    QSignalSpy lost(&port, &TCommPortDriver::deviceLost);
    // Neither a real descriptor nor the -1 of a closed port, so a slot that did not run can be
    // told from one that ran too late.
    int fdInSlot = -2;
    // The signal comes between two states: the port already counts as closed, but fd() still gives
    // the old descriptor. A receiver has to use it during the signal, since it is -1 afterwards.
    connect(&port, &TCommPortDriver::deviceLost, this, [&] {
        fdInSlot = port.fd();
        QVERIFY(!port.isOpen()); // already inert
        QCOMPARE(port.PortWaiting(), 0);
    });

    if (noticedBy == 3) {
        QVERIFY(pty.write(QByteArray(500, 'a')));
        // Makes sure that unread bytes are lying in the line before the master closes, so the loss
        // happens with input pending.
        QTRY_VERIFY_WITH_TIMEOUT(port.PortWaiting() > 0, 5000);
    }
    pty.closeMaster();

    quint16 count = 0;
    QByteArray received;
    switch (noticedBy) {
    case 0:
        // The comma expression makes the call on each pass and then compares the number of
        // signals, because the driver finds out about the loss when it is used.
        QTRY_COMPARE_WITH_TIMEOUT((port.PortWaiting(), lost.count()), 1, 5000);
        break;
    case 1:
        QTRY_COMPARE_WITH_TIMEOUT((port.PortRead(count), lost.count()), 1, 5000);
        break;
    case 2:
        QTRY_COMPARE_WITH_TIMEOUT((port.PortSend(QByteArrayLiteral("x")), lost.count()), 1, 5000);
        break;
    case 3:
        QTRY_COMPARE_WITH_TIMEOUT(
            (port.PortWaiting() > 0 ? received += port.PortRead(count) : QByteArray(), lost.count()), 1, 5000);
        break;
    }
    QVERIFY(fdInSlot >= 0); // the slot could still switch off a notifier on it
    QVERIFY(port.isDeviceLost());
    QVERIFY(!port.isOpen());
    QCOMPARE(port.fd(), -1);
    // The signal's first argument is the reason, and it must be the same text that
    // deviceLostReason() keeps for later.
    const QString reason = lost.at(0).at(0).toString();
    QVERIFY2(reason.startsWith(pty.path + QStringLiteral(" has gone away")), qPrintable(reason));
    QCOMPARE(port.deviceLostReason(), reason);
    QVERIFY(!reason.contains(QLatin1Char('\n')));

    // Afterwards everything is inert and quick, and the loss is not reported again.
    for (int i = 0; i < 1000; ++i) {
        // Repeated many times because a caller may go on polling after the loss: each call must
        // return at once, leave count at 42 and raise no second signal.
        QCOMPARE(port.PortWaiting(), 0);
        count = 42;
        QVERIFY(port.PortRead(count).isEmpty());
        QCOMPARE(count, quint16(42));
        QVERIFY(!port.PortSend(QByteArrayLiteral("y")));
    }
    QCOMPARE(lost.count(), 1);
    port.PortDisconnect();
    QCOMPARE(lost.count(), 1);
}

void TestCommPortDriver::notifierIsSwitchedOffWhenTheDeviceGoes()
{
    // The window wakes on a notifier; a hung-up line stays readable for ever, so the notifier must go
    // when the device does, or the event loop spins.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Pty pty;
    ::close(pty.slave);
    pty.slave = -1;
    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY2(port.PortConnect(), qPrintable(port.lastError()));
    // Made after PortConnect(), as there is no descriptor to watch before that.
    QSocketNotifier notifier(port.fd(), QSocketNotifier::Read);
    QByteArray received;
    int wakeUps = 0;
    connect(&notifier, &QSocketNotifier::activated, this, [&] {
        ++wakeUps;
        quint16 count = 0;
        if (port.PortWaiting() > 0)
            received += port.PortRead(count);
    });
    QSignalSpy lost(&port, &TCommPortDriver::deviceLost);
    // The wake-up caused by the hang-up calls PortWaiting(), which finds the loss and emits the
    // signal from inside that call. The notifier is thus switched off while its descriptor is
    // still valid.
    connect(&port, &TCommPortDriver::deviceLost, &notifier, [&] { notifier.setEnabled(false); });

    QVERIFY(pty.write(QByteArrayLiteral("last words")));
    QTRY_COMPARE_WITH_TIMEOUT(received, QByteArrayLiteral("last words"), 5000);
    pty.closeMaster();
    // wait() runs the event loop, and nothing else here calls the port, so the loss has to be
    // noticed through the notifier's own wake-up.
    QVERIFY(lost.wait(5000));
    QVERIFY(!notifier.isEnabled());
    const int wakeUpsAtLoss = wakeUps;
    // A notifier left on would fire on every one of these passes.
    for (int i = 0; i < 100; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCOMPARE(wakeUps, wakeUpsAtLoss);
    QCOMPARE(lost.count(), 1);
}

void TestCommPortDriver::sendWaitsForRoom()
{
    Pty pty;
    TCommPortDriver port;
    port.setDevicePath(pty.path);
    QVERIFY2(port.PortConnect(), qPrintable(port.lastError()));

    // Far more than the line holds, so the send has to wait for the modem to take it.
    QByteArray sent(1 << 20, Qt::Uninitialized);
    // i * 31 alone would repeat every 256 bytes. Adding i >> 9 shifts the pattern after each 512
    // bytes, so neighbouring blocks differ and swapped ones would be seen.
    for (qsizetype i = 0; i < sent.size(); ++i)
        sent[i] = char(i * 31 + (i >> 9));
    QByteArray got;
    // The reader needs its own thread because PortSend() blocks this one until the line has taken
    // all 1048576 bytes. It writes into got, which may not be touched here before the join.
    std::thread modem([&] { got = pty.read(sent.size(), 10000); });
    const bool ok = port.PortSend(sent);
    modem.join();
    // Checked after the join: a failing QVERIFY returns from the test, and destroying a thread
    // that is still joinable ends the whole program.
    QVERIFY(ok);
    QCOMPARE(got.size(), sent.size());
    QVERIFY(got == sent);
}

void TestCommPortDriver::sendGivesUpWithoutProgress()
{
    Pty pty;
    TCommPortDriver port;
    port.setDevicePath(pty.path);
    // Far below the default of 4000, so the send that gets nowhere gives up soon.
    port.setOutputTimeout(50);
    QVERIFY2(port.PortConnect(), qPrintable(port.lastError()));

    // The modem takes nothing: the send must come back with false instead of blocking for good.
    QVERIFY(!port.PortSend(QByteArray(1 << 20, 'z')));
    // Running out of time is not a loss of the device: the port stays open and can be used again
    // without a reconnect.
    QVERIFY(port.isOpen());
    QVERIFY(!port.isDeviceLost());

    // Once the modem reads again, sending works again.
    QByteArray drained;
    std::thread modem([&] { drained = pty.readThrough('!'); });
    const bool ok = port.PortSend(QByteArrayLiteral("ok!"));
    modem.join();
    QVERIFY(ok);
    // The line still held part of the z bytes from the send that gave up. They come out first and
    // the new text follows directly, so accepted bytes are not withdrawn and the rest is not sent
    // later.
    QVERIFY(drained.endsWith(QByteArrayLiteral("zok!")));
}

QTEST_GUILESS_MAIN(TestCommPortDriver)
#include "tst_commportdriver.moc"
