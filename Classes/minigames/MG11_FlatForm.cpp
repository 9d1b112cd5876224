/*
 * Makes platforms through createObject, with the header's defaults for their fields.
 */
#include "MG11_FlatForm.h"

MG11_FlatForm* MG11_FlatForm::createFlatForm() { return engine::createObject<MG11_FlatForm>(); }
