// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/dialfrequency.h"
#include "logbook/logbookposition.h"

#include <QPointer>

#include <memory>

class AdifImportRun;
class LogBookSwitch;
class QAction;
class QWidget;
class Housekeeping;
struct Settings;
struct TerminalContext;
class LinkStatus;
class ReceivePause;
class TLogBookEditForm;
class TLogBookInvulForm;
class TLogBookShowForm;
class TVkRichEdit;
struct LogBookOpenResult;

// The logbook as the operator works it: the switch, the entry from a pick in the receive pane, the
// viewer, the editor and the ADIF export and import.
class LogBookController final
{
public:
    struct Controls
    {
        QWidget& window; // parent of the logbook windows and the boxes
        TVkRichEdit& receivePane;
        QWidget& transmitPane;
        QAction& logBookOn;
        QAction& logBookOff;
        QAction& showLogBook;
        QAction& editLogBook;
        QAction& exportAdif;
        QAction& importAdif;
    };
    LogBookController(const TerminalContext& context, const Controls& controls);
    ~LogBookController();

    void Sub_MenuLogBookAanClick();
    void Sub_MenuLogBookUitClick();
    void ApplyLogBookAtStartup();
    // The pick in the receive pane: the entry window with what was selected.
    void SchryfinLogBook();
    // "Log This Contact": the entry window filled from the last link; with the logbook off the
    // operator is asked once whether to switch it on.
    void MenuLogThisContactClick();
    // The entry form's pick key: the selection of the receive pane, or the word at its caret, as
    // the pick of a double click.
    void PickWordAtCaret();
    void MenuShowLogBookClick();
    void MenuEditLogBookClick();
    void MenuExportLogbookAdifClick();
    // Starts the import in the background; its summary comes when it has ended.
    void MenuImportAdifClick();
    // While an import runs the logbook is its own: the logbook's entries and the pick wait for it.
    bool importRunning() const;
    AdifImportRun* importRun() const { return m_import.get(); }
    // The edit and entry windows exist from start to end (the viewer comes with them).
    void CreateLogBookForms();
    // Where the entry form finds the rig's frequency.
    void setDialFrequency(const DialFrequency& dial);

    TLogBookEditForm* editForm() const;
    TLogBookInvulForm* invulForm() const;
    TLogBookShowForm* showForm() const;
    LogBookPosition& position() { return m_position; }
    // What the receive pane's last press picked (the window sets it when the logbook is off; the
    // entry window takes its own pick).
    const QByteArray& pickedText() const { return m_position.PickedText; }
    void setPickedText(const QByteArray& text) { m_position.PickedText = text; }

private:
    void switched(bool on);
    void ReportLogBookOpen(const LogBookOpenResult& result);
    void setImportBusy(bool busy);
    bool refusedWhileImporting();

    Housekeeping& m_housekeeping;
    Settings& m_settings;
    LinkStatus& m_linkStatus;
    ReceivePause& m_pause;
    Controls m_controls;
    LogBookPosition m_position;
    DialFrequency m_dialFrequency;
    LogBookSwitch* m_switch;
    QPointer<TLogBookEditForm> m_editForm;
    QPointer<TLogBookInvulForm> m_invulForm;
    QPointer<TLogBookShowForm> m_showForm;
    std::unique_ptr<AdifImportRun> m_import;
};
