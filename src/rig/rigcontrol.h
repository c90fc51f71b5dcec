// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rig/rigconfig.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class HamlibRig;
class LinkStatus;
class QThread;

// The rig as the rest of the program sees it: the dial frequency read once a second, whether the
// rig answers, and the frequency at the moment the last link came up. It owns the rig's thread and
// asks HamlibRig there, never waiting for it; with no rig configured nothing of hamlib is touched
// and no thread runs.
//
// A rig that stops answering is shown as such after a silence of two seconds, and is reached again
// with waits that double from 1 s up to 30 s, quietly.
class RigControl final : public QObject
{
    Q_OBJECT

public:
    // The waits, so that tests need not sit through them. retryWait maps the back-off's wait to the
    // one the timer runs (the identity in the program).
    struct Timing
    {
        int pollMs = 1000;
        int silenceMs = 2000;
        // How long hamlib waits for each answer of the rig.
        int answerTimeoutMs = 1500;
        std::function<int(int backoffMs)> retryWait;
    };

    explicit RigControl(LinkStatus& linkStatus, QObject* parent = nullptr);
    ~RigControl() override;

    void setTiming(Timing timing);

    // Opens the rig of the configuration at once (closing the one before); model 0 closes it.
    void configure(const RigConfig& config);
    const RigConfig& config() const { return m_config; }
    bool configured() const { return m_config.model != 0; }

    // The dial frequency while the rig answers; empty without a rig or while it is silent.
    std::optional<qint64> frequencyHz() const;
    // What frequencyHz() was when the status byte's mode last turned to CONNECT; kept after the
    // link ends until the next one comes up.
    std::optional<qint64> frequencyAtLinkStart() const { return m_atLinkStart; }
    bool answering() const { return m_answering; }

    // The pane's text: "14078.50 kHz 20m", "rig: no answer", or empty while the first answer is awaited.
    QString paneText() const;
    // The macros' texts: the kHz with two decimals without the band, and the band; empty without an answer.
    QByteArray khzText() const;
    QByteArray bandText() const;
    // Why the rig was not reached the last time, for the pane's tool tip.
    QString lastProblem() const { return m_lastProblem; }

signals:
    // The frequency, the answering state or the problem changed.
    void changed();
    // The link-start frequency was noted anew.
    void linkStartFrequencyChanged();

private:
    void ensureThread();
    void stopThread();
    void requestOpen();
    void poll();
    void onOpened();
    void onOpenFailed(const QString& reason);
    void onFrequencyRead(qint64 hz);
    void onReadFailed(const QString& reason);
    void scheduleRetry(const QString& reason);
    void onSilence();
    void onModeStatus();

    LinkStatus& m_linkStatus;
    Timing m_timing;
    RigConfig m_config;
    QThread* m_thread = nullptr;
    HamlibRig* m_rig = nullptr;
    QTimer m_pollTimer;
    QTimer m_silenceTimer;
    QTimer m_retryTimer;
    // Answers of a worker that was asked before the last configure are dropped.
    quint64 m_generation = 0;
    bool m_open = false;
    bool m_readPending = false;
    bool m_answering = false;
    bool m_silent = false;
    int m_failures = 0;
    std::optional<qint64> m_hz;
    std::optional<qint64> m_atLinkStart;
    QString m_lastProblem;
    bool m_wasConnectMode = false;
};
