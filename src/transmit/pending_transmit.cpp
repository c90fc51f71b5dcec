// Operations whose subsystem has not been built yet; each moves to its folder when it lands.
#include "ui/hoofdform.h"

void THoofdForm::TransmitWindowKeyPress(quint8) {}
void THoofdForm::TransmitWindowKeyDown(int, Qt::KeyboardModifiers) {}
void THoofdForm::TransmitWindowClick() {}
void THoofdForm::TransmitWindowMouseMove() {}
void THoofdForm::TransmitWindowChange() {}
void THoofdForm::ClearTransmitBufferClick() {}
void THoofdForm::MenuClearTxScreenClick() {}
void THoofdForm::ZetTransmitbalkTerug() {}
void THoofdForm::TransmitTextFile(quint8) {}
void THoofdForm::MenuSendHiscalldeMycallClick() {}
void THoofdForm::MenuSendHiscalldeMycallChoClick() {}
void THoofdForm::MenuTransmitFileClick() {}
