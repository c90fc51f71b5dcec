// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/housekeepingtick.h"

#include "app/settings.h"
#include "modes/mailbox.h"
#include "receive/housekeeping.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

// Runs one repeating timer that start() and stop() control; the constructor only sets it up, so
// nothing ticks before start(). Each tick sets the transmit bar's cursor, then gives the mailbox
// its turn, and goes on to the housekeeping rule unless the mailbox's clipboard step returns true.
HousekeepingTick::HousekeepingTick(Settings& settings, QLabel& transmitBar, Mailbox& mailbox,
                                   Housekeeping& housekeeping, QObject* parent)
    : QObject(parent),
      m_settings(settings),
      m_transmitBar(transmitBar),
      m_mailbox(mailbox),
      m_housekeeping(housekeeping),
      m_error(new QTimer(this))
{
    setObjectName(QStringLiteral("HousekeepingTick"));
    m_error->setObjectName(QStringLiteral("Error"));
    m_error->setInterval(1713);
    m_error->setTimerType(Qt::PreciseTimer);
    connect(m_error, &QTimer::timeout, this, &HousekeepingTick::ErrorTimer);
}

void HousekeepingTick::start()
{
    m_error->start();
}

void HousekeepingTick::stop()
{
    m_error->stop();
}

void HousekeepingTick::ErrorTimer()
{
    m_transmitBar.setCursor(m_settings.MaildropOn ? Qt::ArrowCursor : Qt::SplitVCursor);
    if (m_mailbox.mailWatch()) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        // The order of the tests matters: ClipboardMailStep() runs only when the clipboard holds
        // text, so an empty clipboard leads straight to Tick().
        if (clipboard && !clipboard->text().isEmpty() && m_mailbox.ClipboardMailStep())
            return;
    }
    m_housekeeping.Tick();
}
