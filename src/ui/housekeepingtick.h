// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class Housekeeping;
class Mailbox;
class QLabel;
class QTimer;
struct Settings;

// The housekeeping tick, every 1713 ms: the transmit bar's pointer for the maildrop, the mailbox's
// look at the clipboard, then the receive pane's housekeeping rule.
class HousekeepingTick final : public QObject
{
    Q_OBJECT

public:
    HousekeepingTick(Settings& settings, QLabel& transmitBar, Mailbox& mailbox, Housekeeping& housekeeping,
                     QObject* parent = nullptr);

    void start();
    void stop();
    void ErrorTimer();

private:
    Settings& m_settings;
    QLabel& m_transmitBar;
    Mailbox& m_mailbox;
    Housekeeping& m_housekeeping;
    QTimer* m_error = nullptr;
};
