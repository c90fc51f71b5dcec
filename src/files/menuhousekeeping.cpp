// The step that runs whenever a main menu opens (and before the action of every menu shortcut), and
// the MenuOpen pause that lasts while a menu is on screen.
#include "ui/hoofdform.h"

#include "app/terminalstate.h"
#include "transmit/transmitwindow.h"
#include "widgets/vkrichedit.h"

#include <QMenu>
#include <QPalette>
#include <QTextCursor>

void THoofdForm::MainmenuFileClick()
{
    MenuOpenStep();
    // Reading pauses only while a menu is really on screen; its closing lets it go on.
    terminalState().MenuOpen = true;
}

void THoofdForm::MainMenuClosed(QMenu* closing)
{
    for (const QMenu* menu : m_menusWithOpenStep)
        if (menu != closing && menu->isVisible())
            return;
    terminalState().MenuOpen = false;
    ScheduleReceivePoll();
}

void THoofdForm::MenuOpenStep()
{
    QPalette palette = TempMemo->palette();
    palette.setColor(QPalette::Base, ReceiveWindow->palette().color(QPalette::Base));
    TempMemo->setPalette(palette);
    TempMemo->setPlainText(ReceiveWindow->toPlainText());
    TempMemo->setFont(ReceiveWindow->font());
    QTextCursor caret = TempMemo->textCursor();
    caret.setPosition(0);
    TempMemo->setTextCursor(caret);
    TempMemo->setTextMargins(6, 6);

    ScrollNaarEnd();
    TransmitWindow->setFocus();
}
