// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/transmitpaneevents.h"

#include "widgets/keytable.h"
#include "transmit/transmitpath.h"
#include "widgets/menushortcuts.h"
#include "widgets/transmitwindow.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>

TransmitPaneEvents::TransmitPaneEvents(TTransmitWindow& pane, TransmitPath& transmit, const QWidget& window)
    : QObject(&pane), m_pane(pane), m_paneViewport(pane.viewport()), m_transmit(transmit), m_window(window)
{
    m_pane.installEventFilter(this);
    m_paneViewport->installEventFilter(this);
}

bool TransmitPaneEvents::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == &m_pane) {
        if (type == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The menu takes its shortcuts before the pane sees them (End, Ctrl+End, Alt+digits, ...).
            if (ShortcutBelongsToMenu(m_window, QKeySequence(key->keyCombination()))) {
                event->ignore();
                return true;
            }
        } else if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods =
                key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            m_transmit.TransmitWindowKeyDown(key->key(), key->modifiers());
            // Ctrl+Ins and Shift+Ins were handled above; the text box's own copy and paste would do
            // them a second time.
            if (key->key() == Qt::Key_Insert && (mods == Qt::ControlModifier || mods == Qt::ShiftModifier))
                return true;
            if (const auto code = TypedCode(*key)) {
                m_transmit.TransmitWindowKeyPress(*code);
                // A control key is a byte for the PTC, not an editing command of the pane; only the
                // text box's clipboard keys keep working.
                const int k = key->key();
                if (mods.testFlag(Qt::ControlModifier) && k >= Qt::Key_A && k <= Qt::Key_Z && k != Qt::Key_C &&
                    k != Qt::Key_V && k != Qt::Key_X)
                    return true;
            }
            return false;
        }
        return false;
    }
    if (watched == m_paneViewport) {
        if (type == QEvent::MouseMove)
            m_transmit.TransmitWindowMouseMove();
        else if (type == QEvent::MouseButtonRelease)
            m_transmit.TransmitWindowClick();
        return false;
    }
    return QObject::eventFilter(watched, event);
}
