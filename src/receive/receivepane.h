// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "receive/streamdecoder.h"

#include <QString>
#include <QTextCursor>
#include <functional>

class ReceiveLogWriter;
class ReceivePause;
class TVkRichEdit;

// The stream decoder's sink on the real receive pane. The pane work happens here; what belongs
// to the window around it (focus, lights, status bar) goes through hooks the main window fills.
// A hook left empty does nothing.
class ReceivePane final : public ReceiveSink
{
public:
    // Each pass's log goes to log while it is open.
    ReceivePane(TVkRichEdit& pane, ReceivePause& pause, ReceiveLogWriter& log);

    // Keyboard focus to the transmit pane; the pane itself keeps the caret at its end.
    std::function<void()> onTypedCharacter;
    std::function<void(int state)> onDiskLed;
    // Runs the status bar part of the status decoding, StatusLine included.
    std::function<void(const StatusByteEffects&)> onStatusByteDecoded;
    std::function<void()> onResetPortPane;
    std::function<void(int length)> onReceiveBufferLength;
    std::function<void()> onStatusLine;
    // The receive log could not be written. Called inside the decoder pass: queue any message box
    // instead of opening it here. When the hook leaves the log open, the pane closes it.
    std::function<void(const QString& reason)> onLogWriteFailed;

    int paneLength() const override;
    bool paneEndsWithLineBreak() const override;
    void typedCharacter() override;
    void appendText(const QByteArray& run, const QColor& colour) override;
    void deleteLastCharacter() override;
    void trimOldestTenth() override;
    bool logPass(const QByteArray& bytes) override;
    bool logOpen() const override;
    void diskLed(int state) override;
    void statusByteDecoded(const StatusByteEffects& effects) override;
    void resetPortPane() override;
    void beginPass() override;
    void endPass() override;
    void showReceiveBufferLength(int length) override;
    void statusLine() override;

private:
    TVkRichEdit& m_pane;
    ReceivePause& m_pause;
    ReceiveLogWriter& m_log;
    QTextCursor m_passCursor;
    bool m_showEnd = false;
};
