// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAction;
class QWidget;
class ReceivePause;
struct Settings;
struct TerminalContext;
class TYourcallForm;

// The heading of the question for the own call at a start without one.
QString OwnCallMissingText();

// The own call sign and the identification text, both edited in one small dialog.
class OwnCall final
{
public:
    struct Controls
    {
        QWidget& window; // parent of the start-up's question
        QAction& yourCall;
        QAction& yourId;
    };
    OwnCall(const TerminalContext& context, const Controls& controls);

    // The dialog exists from start to end; the wiring creates it in its fixed order.
    void setDialog(TYourcallForm& form) { m_form = &form; }

    void MenuYourcallClick();
    void MenuYourIDClick();
    // At start with no own call set: asks for it before the port is opened. Only the setting
    // changes: the start-up's own MYC line then carries the call.
    void AskOwnCallAtStart();

private:
    Settings& m_settings;
    ReceivePause& m_pause;
    Controls m_controls;
    TYourcallForm* m_form = nullptr;
};
