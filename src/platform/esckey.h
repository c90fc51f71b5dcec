// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Keeps the state of the Esc key for the whole application: an event filter on the application sees
// every key press and release, whichever of our windows has the focus. A long job that handles events
// between its steps (file transmission) asks it whether the operator holds Esc.
class EscKeyState final : public QObject
{
    Q_OBJECT

public:
    // Installs the one filter on the application (once; later calls return the same object).
    static EscKeyState* install();
    static EscKeyState* instance();

    bool held() const { return m_held; }
    // A press since the last takeTapped(), so that a short tap between two looks is not missed.
    bool takeTapped();
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EscKeyState(QObject* parent);

    bool m_held = false;
    bool m_tapped = false;
};

// Is Esc held down at this moment? False when the filter is not installed.
bool EscKeyHeld();
// Was Esc pressed since the last call (or since ResetEscQuery)? Clears the mark.
bool EscKeyTapped();
// Forgets any press seen so far, e.g. when a job that watches for Esc begins.
void ResetEscQuery();
