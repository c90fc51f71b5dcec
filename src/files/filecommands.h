// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <QString>

class QAction;
class QPlainTextEdit;
class QWidget;
struct Settings;
struct TerminalContext;
class Housekeeping;
class LinkStatus;
class ReceivePause;
class TFileBestaatForm;
class TVkRichEdit;

// The commands of the File and Configuration menus that work on files and the program's own
// settings: saving and clearing the receive buffer, the operator's editor, the help, the receive
// buffer's length and the tool tips.
class FileCommands final : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QWidget& window; // parent of the dialogs, the boxes and the help window
        TVkRichEdit& receivePane;
        QPlainTextEdit& keyCatcher;
        QAction& hintsOn;
        QAction& hintsOff;
    };
    // The general file dialog's title and filter are shared with the file transmission: "Install
    // Editor" changes the title for good, and each dialog leaves its filter for the next.
    struct FileDialog
    {
        QString& title;
        QString& filter;
    };
    // Clearing the receive pane starts the scroll-back rule of housekeeping afresh.
    FileCommands(const TerminalContext& context, const Controls& controls, const FileDialog& fileDialog);

    // The dialog exists from start to end; the wiring creates it in its fixed order.
    void setDialog(TFileBestaatForm& fileExists) { m_fileExists = &fileExists; }

    void SaveBufferClick();
    void MenuClearRxScreenClick();
    void SpeedRxClearClick();
    void MenuEditaFileClick();
    // "Edit a file" with no editor set.
    void EditWithDesktopDefault();
    void MenuInstallEditorClick();
    void Help1Click();
    void MenuMaxLengthReceivebufferClick();
    void Sub_MenuHintsOnClick();
    void Sub_MenuHintsOffClick();

signals:
    // An editor was started (or the desktop's was offered): a mail may now be copied from it.
    void editorStarted();

private:
    Settings& m_settings;
    Housekeeping& m_housekeeping;
    LinkStatus& m_linkStatus;
    ReceivePause& m_pause;
    Controls m_controls;
    FileDialog m_fileDialog;
    TFileBestaatForm* m_fileExists = nullptr;
    // Where "Install Editor" starts: the last program chosen.
    QString m_installEditorFileName = QStringLiteral("*.exe");
};
