// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class Housekeeping;
class LinkControl;
class LinkStatus;
class PtcLink;
class StreamDecoder;
class TVkRichEdit;
struct Settings;

// What follows every layout of the window: the blocks kept meanwhile decoded and the poll
// rescheduled, the model's name shown, the pane back at its end; after the first layout also the
// start-up's answers read with the PTC's messages on screen. What only the window's controls can
// show it says by its signals, at their place in the sequence.
class ReceiveResumption final : public QObject
{
    Q_OBJECT

public:
    ReceiveResumption(Settings& settings, PtcLink& port, LinkControl& link, LinkStatus& linkStatus,
                      StreamDecoder& decoder, Housekeeping& housekeeping, TVkRichEdit& receiveWindow,
                      QObject* parent = nullptr);

    void ResumeReceiving(bool firstLayout);

signals:
    // The port pane fits its text to its width, which the layout may have changed.
    void portPaneDue();
    // The PTC's model is known (1 to 5): which unproto speeds it offers.
    void modelKnown(quint8 ptcType);
    void firstLayoutRead();
    void modelNameDue(const QString& name);
    // The start-up did not reach the PTC: the commands that need one are of no use.
    void ptcNotReady();

private:
    Settings& m_settings;
    PtcLink& m_port;
    LinkControl& m_link;
    LinkStatus& m_linkStatus;
    StreamDecoder& m_decoder;
    Housekeeping& m_housekeeping;
    TVkRichEdit& m_receiveWindow;
};
