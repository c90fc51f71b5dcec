// Operations whose subsystem has not been built yet; each moves to its folder when it lands.
#include "ui/hoofdform.h"

void THoofdForm::ErrorTimer() {}
void THoofdForm::ReceiveWindowMouseDown(Qt::MouseButton) {}
void THoofdForm::ReceiveWindowKeyDown() {}
void THoofdForm::ReceiveWindowKeyPress() {}
void THoofdForm::tempMemoKeyDown(int, Qt::KeyboardModifiers) {}
