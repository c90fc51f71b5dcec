// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT (a shutdown or logout, a closed terminal, Ctrl+C) as requests to close.
// The handler only writes the signal's number into a socket pair; the event loop reads it there and
// reports it with received(), so the close runs as any other event does. A second of these signals,
// once one has come, ends the process at once with _exit(128 + its number): the close that is under
// way is taking too long for whoever sent it.
class CloseSignals final : public QObject
{
    Q_OBJECT

public:
    // Makes the socket pair and installs the handlers; done once, as early as possible, so that a
    // signal during the start-up waits in the socket until the event loop runs. False when the socket
    // pair cannot be made (the signals then keep their default action).
    static bool install();
    static QList<int> handledSignals();

    // Watches the socket; the application object must exist.
    explicit CloseSignals(QObject* parent = nullptr);
    ~CloseSignals() override;

signals:
    void received(int signalNumber);

private:
    void readSocket();

    QSocketNotifier* m_notifier = nullptr;
};
