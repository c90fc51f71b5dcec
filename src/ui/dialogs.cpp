// The dialogs exist from start to end and are shown when needed; they are created in a fixed order.
#include "ui/hoofdform.h"

void THoofdForm::CreateDialogs()
{
}
