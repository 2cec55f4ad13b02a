/*
 * Hands the parent to the page stack and the id to CIDObj.
 */
#include "widgets/IDTab.h"

CIDTab::CIDTab(const CKvID& id, QWidget* parent) : CTab(parent), CIDObj(id)
{
}
