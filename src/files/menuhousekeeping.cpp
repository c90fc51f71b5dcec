// The step that runs whenever a main menu opens (and before the action of every menu shortcut).
#include "ui/hoofdform.h"

#include "app/terminalstate.h"
#include "transmit/transmitwindow.h"
#include "ui/vkrichedit.h"

#include <QPalette>
#include <QTextCursor>

void THoofdForm::MainmenuFileClick()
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

    terminalState().MenuOpen = true;
    ScrollNaarEnd();
    TransmitWindow->setFocus();
}
