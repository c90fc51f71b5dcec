// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The dialogs the link's commands open, shown by the window side: the link itself knows no widget.
class LinkDialogs
{
public:
    // The port dialog, modal: returns when it is closed.
    virtual void showPortDialog() = 0;
    // A warning with an OK button.
    virtual void warn(const QString& caption, const QString& text) = 0;
    // OK and Cancel; true for OK.
    virtual bool confirm(const QString& caption, const QString& text) = 0;

protected:
    ~LinkDialogs() = default;
};
