// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// The application-wide switch for tool tips. While tips are off every tool tip of every window and
// dialog is swallowed; while on, a tip wider than TipWidth is shown wrapped to that width.
class ToolTipGate final : public QObject
{
    Q_OBJECT

public:
    static constexpr int TipWidth = 200;

    // The one gate, installed on the application the first time it is asked for.
    static ToolTipGate& instance();

    void setEnabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }

    // The tip as rich text that wraps at TipWidth pixels (plain text, escaped).
    static QString wrapped(const QString& plainTip);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    bool m_enabled = true;
};
