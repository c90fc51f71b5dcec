// SPDX-License-Identifier: GPL-3.0-or-later
#include "receive/receivepaneevents.h"

#include "link/receivepause.h"
#include "receive/housekeeping.h"
#include "widgets/keytable.h"
#include "widgets/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QTimer>

ReceivePaneEvents::ReceivePaneEvents(TVkRichEdit& pane, TKeyCatcher& keyCatcher, Housekeeping& housekeeping,
                                     ReceivePause& pause)
    : QObject(&pane), m_pane(pane), m_keyCatcher(keyCatcher), m_housekeeping(housekeeping), m_pause(pause),
      m_paneViewport(pane.viewport()), m_keyCatcherViewport(keyCatcher.viewport()),
      m_pressPending(new QTimer(this))
{
    // The pane first makes its selection (a double click selects the word); the handler then works
    // on what is selected. The second press of a double click arrives as a press and a double click
    // at once: one press for the handler, or the logbook form would be opened a second time from
    // inside itself.
    m_pressPending->setSingleShot(true);
    m_pressPending->setInterval(0);
    connect(m_pressPending, &QTimer::timeout, this, [this] { emit pressed(m_pressedButton); });
    for (QObject* watched : {static_cast<QObject*>(&m_pane), m_paneViewport, static_cast<QObject*>(&m_keyCatcher),
                             m_keyCatcherViewport})
        watched->installEventFilter(this);
}

bool ReceivePaneEvents::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();

    if (watched == &m_pane) {
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            m_housekeeping.ReceiveWindowKeyDown();
            const bool types = TypedCode(*key).has_value();
            if (types)
                m_housekeeping.ReceiveWindowKeyPress();
            // The pane shows what was received: no key of the operator may edit that text.
            if (types || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace ||
                key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
                key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
                return true;
        }
        return false;
    }
    if (watched == m_paneViewport) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            m_pressedButton = static_cast<QMouseEvent*>(event)->button();
            m_pressPending->start();
        } else if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
            m_pause.release(ReceivePause::Reason::Menu);
        }
        return false;
    }
    if (watched == &m_keyCatcher) {
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            m_housekeeping.tempMemoKeyDown(key->key(), key->modifiers());
            return true;
        }
        return false;
    }
    if (watched == m_keyCatcherViewport) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove)
            m_pause.release(ReceivePause::Reason::Menu);
        return false;
    }
    return QObject::eventFilter(watched, event);
}
