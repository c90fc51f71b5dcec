// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/esckey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

// Follows the Esc key through an event filter on the application object and answers polls about
// it. A press sets two marks: one falls again on release, the other stays until takeTapped() or
// reset() clears it. The free functions reach the single object through the guarded pointer kept
// here, which turns null when the application deletes the object, so they answer false before
// install() and afterwards.
QPointer<EscKeyState>& theInstance()
{
    static QPointer<EscKeyState> instance;
    return instance;
}

} // namespace

EscKeyState::EscKeyState(QObject* parent) : QObject(parent) {}

EscKeyState* EscKeyState::install()
{
    QPointer<EscKeyState>& instance = theInstance();
    // Without an application object nothing is created and null is returned; a later call can
    // still install the filter.
    if (!instance && QCoreApplication::instance()) {
        instance = new EscKeyState(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(instance);
    }
    return instance;
}

EscKeyState* EscKeyState::instance()
{
    return theInstance();
}

bool EscKeyState::takeTapped()
{
    const bool tapped = m_tapped;
    m_tapped = false;
    return tapped;
}

void EscKeyState::reset()
{
    m_held = false;
    m_tapped = false;
}

bool EscKeyState::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_held = true;
            // Auto-repeat presses come through here too, so while Esc stays down the mark can
            // return after takeTapped() cleared it.
            m_tapped = true;
        }
        break;
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat sends release/press pairs while the key stays down.
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
            m_held = false;
        break;
    }
    case QEvent::ApplicationDeactivate:
        // The release will go to another program's window; do not leave the key stuck down.
        m_held = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool EscKeyHeld()
{
    const EscKeyState* state = EscKeyState::instance();
    return state && state->held();
}

bool EscKeyTapped()
{
    EscKeyState* state = EscKeyState::instance();
    return state && state->takeTapped();
}

void ResetEscQuery()
{
    if (EscKeyState* state = EscKeyState::instance())
        state->reset();
}
