// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "receive/statustables.h"
#include "receive/streamdecoder.h"

#include <QObject>
#include <QString>

class ReceiveLogWriter;
class ReceivePause;
struct Settings;
class TVkRichEdit;

// The stream decoder's sink on the real receive pane. The pane work happens here; what belongs
// to the window around it (focus, lights, status bar) it says by its signals, which run inside the
// decoder pass (direct connections).
class ReceivePane final : public QObject, public ReceiveSink
{
    Q_OBJECT

public:
    // Each pass's log goes to log while it is open.
    ReceivePane(TVkRichEdit& pane, ReceivePause& pause, ReceiveLogWriter& log, const Settings& settings,
                QObject* parent = nullptr);

    int paneLength() const override;
    bool paneEndsWithLineBreak() const override;
    void typedCharacter() override;
    void appendText(const QByteArray& run, const QColor& colour) override;
    void deleteLastCharacter() override;
    void trimOldestTenth() override;
    void resetScrollMark() override;
    bool logPass(const QByteArray& bytes) override;
    bool logOpen() const override;
    void diskLed(int state) override;
    void statusByteDecoded(const StatusByteEffects& effects) override;
    void resetPortPane() override;
    void beginPass() override;
    void endPass() override;
    void showReceiveBufferLength(int length) override;
    void statusLine() override;

signals:
    // A character the operator typed came back: the keyboard focus goes to the transmit pane; the
    // pane itself keeps the caret at its end.
    void characterTyped();
    void diskLight(int state);
    // The status bar's part of the status decoding, StatusLine included.
    void statusBytesDecoded(const StatusByteEffects& effects);
    void portPaneReset();
    // The scroll-back mark is for the scroll-back rule's owner to reset.
    void scrollMarkReset();
    void receiveBufferLength(int length);
    void statusLineDue();
    // The receive log could not be written. Inside the decoder pass: a message box must be queued,
    // not opened here. When the receivers leave the log open, the pane closes it.
    void logWriteFailed(const QString& reason);

private:
    TVkRichEdit& m_pane;
    ReceivePause& m_pause;
    ReceiveLogWriter& m_log;
    const Settings& m_settings;
    bool m_showEnd = false;
};
