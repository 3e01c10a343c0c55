/*
 * Gives the general mapping dialog the client import's member, adding no behaviour.
 */
#include "registers/imports/SelectClientExcelFieldFormUnit.h"

#include "registers/imports/members/ImportMembersUnit.h"

TSelectClientExcelFieldForm::TSelectClientExcelFieldForm(QWidget *parent)
    : TSheetImportFieldForm(ClientImportMember(), parent)
{
}
