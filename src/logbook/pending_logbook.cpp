// Operations whose subsystem has not been built yet; each moves to its folder when it lands.
#include "ui/hoofdform.h"

void THoofdForm::Sub_MenuLogBookAanClick() {}
void THoofdForm::Sub_MenuLogBookUitClick() {}
void THoofdForm::SchryfinLogBook() {}
void THoofdForm::MenuShowLogBookClick() {}
void THoofdForm::MenuEditLogBookClick() {}
