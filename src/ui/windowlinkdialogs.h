// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/linkdialogs.h"

#include <QPointer>

class QDialog;
class QWidget;

// The link's dialogs as the window shows them: over the main window, through the operator's
// dialog seam, so that tests answer them.
class WindowLinkDialogs final : public LinkDialogs
{
public:
    explicit WindowLinkDialogs(QWidget& parent) : m_parent(parent) {}

    // The port dialog is made after the link, with the other dialogs.
    void setPortDialog(QDialog& dialog) { m_portDialog = &dialog; }

    void showPortDialog() override;
    void warn(const QString& caption, const QString& text) override;
    bool confirm(const QString& caption, const QString& text) override;

private:
    QWidget& m_parent;
    QPointer<QDialog> m_portDialog;
};
