// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class Housekeeping;
class LinkControl;
class LinkStatus;
class ReceivePause;
struct Settings;
class PtcLink;
class QAction;
class RigControl;
class QLabel;
class QWidget;
class StatusModel;
class TTransmitWindow;
class TVkRichEdit;
struct FileTransmissionRun;

// What goes from this station to the PTC: the transmit pane's keys (transmitpane.cpp), the stored
// texts and the call-sign exchange (storedtexts.cpp), and text files sent line by line under the
// PTC's flow control (filetransmission.cpp). The mailbox's check runs through its menu entry's check
// mark, which allows a file without a link and echoes it.
class TransmitPath final : public QObject
{
    Q_OBJECT

public:
    TransmitPath(LinkControl& linkControl, PtcLink& link, ReceivePause& pause, LinkStatus& linkStatus,
                 Settings& settings,
                 Housekeeping& housekeeping, StatusModel& status,
                 TTransmitWindow& transmitPane, TVkRichEdit& receivePane, const QLabel& receiveBar,
                 const QAction& maildropCheck, QWidget& dialogParent, QObject* parent = nullptr);
    ~TransmitPath() override;

    // ---- the transmit pane's keys ----
    void TransmitWindowKeyPress(quint8 character);
    void TransmitWindowKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // A character the PTC cannot take was typed or pasted and left out of the pane.
    void TransmitWindowCharacterRefused(const QString& character);
    // A paste too large for the pane was left out; size: its length in characters.
    void TransmitWindowPasteRefused(qsizetype size);
    void TransmitWindowClick();
    void TransmitWindowMouseMove();
    void ClearTransmitBufferClick();
    void MenuClearTxScreenClick();
    // The transmit bar's own caption and colour again, the mailbox off.
    void ZetTransmitbalkTerug();
    // text on the transmit bar in white on red, until ZetTransmitbalkTerug.
    void ShowTransmitBarNotice(const QString& text);
    void AppendTransmitLine(const QByteArray& line);

    // ---- stored texts and the exchange ----
    void TransmitTextFile(quint8 n);
    void MenuSendHiscalldeMycallClick();
    void MenuSendHiscalldeMycallChoClick();
    QByteArray ExpandLine(const QByteArray& line);
    // The rig whose frequency and band the macros send; none leaves them empty.
    void setRig(const RigControl* rig) { m_rig = rig; }

    // ---- file transmission ----
    bool FileTransmitAllowed();
    void SendFile(const QString& fileName);
    // Picks the file in the window's general file dialog, which keeps the filter chosen last.
    void MenuTransmitFileClick(const QString& dialogTitle, QString& dialogFilter);
    // The file that follows is a CQ call: it may go out without a link, and its end steps end it.
    void beginCqCall() { m_cqSending = true; }
    bool cqSending() const { return m_cqSending; }
    // Text from the transmit pane, under the PTC's flow control as a file, byte for byte as given
    // (no macros, no echo, none of a file's end steps); Esc stops it as it stops a file.
    void SendText(const QByteArray& text, const QString& shownName);
    // One pass of the transmission on top, on each tick of the link's poll.
    void FileTransmissionPass();
    // Ends every running transmission at once; report: say in the receive pane how far each got.
    void StopTransmissions(bool report);
    bool FileTransmissionRunning() const;
    // Esc was seen during the transmission on top; cleared when it ends.
    bool FileSendAborted() const { return m_fileSendAborted; }

signals:
    // The Disk light: 1 while a file is read.
    void diskLed(quint8 state);

private:
    void FinishTransmission();
    void CountSomeLines(FileTransmissionRun& run);
    // Sends the next piece of the run; true when it was echoed in the pane.
    bool SendNextPiece(FileTransmissionRun& run);
    void LookForEsc();
    void ShowTransmissionProgress(bool now);

    LinkControl& m_linkControl;
    PtcLink& m_link;
    ReceivePause& m_pause;
    LinkStatus& m_linkStatus;
    Settings& m_settings;
    const RigControl* m_rig = nullptr;
    Housekeeping& m_housekeeping;
    StatusModel& m_status;
    TTransmitWindow& m_transmitPane;
    TVkRichEdit& m_receivePane;
    const QLabel& m_receiveBar;
    const QAction& m_maildropCheck;
    QWidget& m_dialogParent;

    // The running transmissions, the one started last on top.
    std::vector<std::unique_ptr<FileTransmissionRun>> m_transmissions;
    bool m_inTransmissionPass = false;
    // Stopped while a pass still works on them; let go when the pass ends.
    std::vector<std::unique_ptr<FileTransmissionRun>> m_stoppedTransmissions;
    QString m_transmitBarText;
    QElapsedTimer m_progressShown;
    // Shows the last state of a burst of lines once the progress interval is over.
    QTimer m_progressTimer;
    bool m_refusedCharacterNoted = false;
    bool m_fileSendAborted = false;
    bool m_cqSending = false;
};
