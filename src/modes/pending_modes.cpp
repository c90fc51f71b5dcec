// Operations whose subsystem has not been built yet; each moves to its folder when it lands.
#include "ui/hoofdform.h"

// Gives these THoofdForm operations empty bodies, so that calls to them link and do nothing. An
// operation that gets its real definition elsewhere must lose its line here, or the linker finds
// two definitions of it.
void THoofdForm::MenuStandbyClick() {}
void THoofdForm::MenuToggleListenClick() {}
void THoofdForm::SwitchListenOn() {}
void THoofdForm::SwitchListenOff() {}
void THoofdForm::MenuDisconnectClick() {}
void THoofdForm::MenuHardDisconnectClick() {}
void THoofdForm::MenuChangeOverClick() {}
void THoofdForm::PactorDuplexClick() {}
void THoofdForm::Pactor3ButtonClick() {}
void THoofdForm::PactorUnproClick() {}
void THoofdForm::UnprotoClick(int) {}
void THoofdForm::Sub_MenuMessagesOnScreenOnClick() {}
void THoofdForm::Sub_MenuMessagesOnScreenOffClick() {}
void THoofdForm::Sub_MenuPtcOnClick() {}
void THoofdForm::Sub_MenuPtcOffClick() {}
void THoofdForm::MenuCallAstationClick() {}
void THoofdForm::MenuCallAListStationClick() {}
void THoofdForm::MenuCallCQClick() {}
void THoofdForm::PactorCQClick() {}
void THoofdForm::MenuToggleMaildropClick() {}
void THoofdForm::MenuMaildropCheckClick() {}
// The one operation here with an answer: it is false each time, and the clipboard is not looked
// at.
bool THoofdForm::ClipboardMailStep() { return false; }
void THoofdForm::MenuYourcallClick() {}
void THoofdForm::MenuYourIDClick() {}
void THoofdForm::MenuComPortClick() {}
void THoofdForm::MenuWordwraplengthClick() {}
