// Operations whose subsystem has not been built yet; each moves to its folder when it lands.
#include "ui/hoofdform.h"

void THoofdForm::MenuOpenLogFileClick() {}
void THoofdForm::MenuCloseLogFileClick() {}
void THoofdForm::OpenLogFileClick() {}
void THoofdForm::SaveBufferClick() {}
void THoofdForm::MenuClearRxScreenClick() {}
void THoofdForm::SpeedRxClearClick() {}
void THoofdForm::DiskLed(quint8) {}
void THoofdForm::MainmenuFileClick() {}
void THoofdForm::MenuEditaFileClick() {}
void THoofdForm::MenuInstallEditorClick() {}
void THoofdForm::Help1Click() {}
void THoofdForm::MenuMaxLengthReceivebufferClick() {}
void THoofdForm::Sub_MenuHintsOnClick() {}
void THoofdForm::Sub_MenuHintsOffClick() {}
