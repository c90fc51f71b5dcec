// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/serialportlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// cleanPath folds doubled slashes, so the root "/" gives "/dev" and a test folder "/tmp/x" gives
// "/tmp/x/dev".
QString under(const QString& root, const QString& path)
{
    return QDir::cleanPath(root + QLatin1Char('/') + path);
}

// ttyS2 before ttyS10.
bool deviceNameLess(const QString& a, const QString& b)
{
    // The lazy first group leaves all trailing digits to the second: "ttyS10" gives "ttyS" and 10.
    // A name without digits counts as 0.
    static const QRegularExpression split(QStringLiteral("^(.*?)(\\d*)$"));
    const auto ma = split.match(a);
    const auto mb = split.match(b);
    if (ma.captured(1) != mb.captured(1))
        return ma.captured(1) < mb.captured(1);
    return ma.captured(2).toLongLong() < mb.captured(2).toLongLong();
}

QStringList devicesMatching(const QString& devDir, const QString& pattern)
{
    // Device nodes are listed only with QDir::System; QDir::Files alone would miss them.
    QStringList names = QDir(devDir).entryList({pattern}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(), deviceNameLess);
    return names;
}

// A ttyS node can exist with no hardware behind it. A type that is missing, unreadable, not a
// number or 0 counts as no port.
bool hasUart(const QString& root, const QString& name)
{
    QFile type(under(root, QStringLiteral("sys/class/tty/%1/type").arg(name)));
    if (!type.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const int value = type.readAll().trimmed().toInt(&ok);
    return ok && value != 0;
}

QString canonical(const QString& path)
{
    // canonicalFilePath() is empty for a path that does not exist, so an unplugged device keeps
    // the name it was given.
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? path : c;
}

} // namespace

// "usb-My_Adapter_12-if00-port0" becomes "My Adapter 12". An entry of which nothing would remain
// is returned unchanged.
QString AdapterNameFromById(const QString& entryName)
{
    QString name = entryName;
    static const QRegularExpression bus(QStringLiteral("^(usb|pci|platform)-"));
    static const QRegularExpression interface(QStringLiteral("-if\\d+(-port\\d+)?$"));
    name.remove(bus);
    name.remove(interface);
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    return name.isEmpty() ? entryName : name;
}

// Links are followed first, so a by-id path gives the name of its device, such as "ttyUSB0". Below
// /dev/ the subfolder stays ("pts/3"); elsewhere only the file name is left.
QString ShortDeviceName(const QString& path)
{
    const QString device = canonical(path);
    const QString dev = QStringLiteral("/dev/");
    return device.startsWith(dev) ? device.mid(dev.size()) : QFileInfo(device).fileName();
}

QList<SerialPortEntry> ScanSerialPorts(const QString& root)
{
    QList<SerialPortEntry> entries;
    const QString byId = under(root, QStringLiteral("dev/serial/by-id"));
    const QString devDir = under(root, QStringLiteral("dev"));

    // The by-id links come first, labelled with adapter and device name; the plain ttyUSB and
    // ttyACM nodes follow, then the ttyS ports that have a UART.
    QStringList links = QDir(byId).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& link : links) {
        const QString path = byId + QLatin1Char('/') + link;
        const QString device = canonical(path);
        entries.append({path, device,
                        QStringLiteral("%1 (%2)").arg(AdapterNameFromById(link), QFileInfo(device).fileName())});
    }
    for (const char* pattern : {"ttyUSB*", "ttyACM*"})
        for (const QString& name : devicesMatching(devDir, QString::fromLatin1(pattern))) {
            const QString path = devDir + QLatin1Char('/') + name;
            entries.append({path, path, path});
        }
    for (const QString& name : devicesMatching(devDir, QStringLiteral("ttyS*")))
        if (hasUart(root, name)) {
            const QString path = devDir + QLatin1Char('/') + name;
            entries.append({path, path, path});
        }
    return entries;
}

QString PreferredPortPath(const QString& path, const QString& root)
{
    const QString byId = under(root, QStringLiteral("dev/serial/by-id"));
    // A by-id path is kept even while its adapter is unplugged and the link is gone.
    if (path.startsWith(byId + QLatin1Char('/')))
        return path;
    const QString device = canonical(path);
    const QStringList links = QDir(byId).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // Both sides are resolved before comparing. If several links lead to the device, the first by
    // name wins; with none, the path comes back as given.
    for (const QString& link : links)
        if (canonical(byId + QLatin1Char('/') + link) == device)
            return byId + QLatin1Char('/') + link;
    return path;
}
