// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/linerecordformat.h"

#include <QString>

#include <memory>

class LineRecordFile;
class LinkControl;
class PtcLink;
class QAction;
class QWidget;
class TVkRichEdit;
struct Settings;
struct TerminalContext;
class LinkStatus;
class ReceivePause;

// The record of every byte on the line: "Save Line Record..." writes the ring to a file of the
// operator's choice, the "Line Record" item keeps Varnek.rec in the station folder, and a record
// file that cannot be written is told in the receive pane.
class LineRecordControl final
{
public:
    struct Controls
    {
        QWidget& window; // parent of the dialogs
        TVkRichEdit& receivePane;
        QAction& lineRecord; // the check item
    };
    // The header names the port the context's link control has chosen.
    LineRecordControl(const TerminalContext& context, PtcLink& link, const Controls& controls);
    ~LineRecordControl();

    // From the settings, before the port opens, so that the file holds the line from its opening.
    void ApplyAtStartup();
    void MenuLineRecordClick();
    void MenuSaveLineRecordClick();

    // Varnek.rec's limit before it rolls over (a test makes it small).
    void setFileLimit(qint64 bytes);
    LineRecordFile& file() { return *m_file; }

    // The header of a record written now.
    LineRecordFormat::Header Header() const;

private:
    void SwitchFile(bool on);

    Settings& m_settings;
    LinkStatus& m_linkStatus;
    ReceivePause& m_pause;
    PtcLink& m_link;
    const LinkControl& m_linkControl;
    Controls m_controls;
    std::unique_ptr<LineRecordFile> m_file;
};
