/*
 * Gives each new record its type code and next uid, and writes uids as id texts.
 */
#include "IOSInfoParser/ExportRecords.h"

#include "DeviceUtil/DeviceFile.h"
#include "IOSInfoParser/TextHelpers.h"

iRecordNode::iRecordNode(uint32_t typeCode) : typeCode(typeCode), uid(nextObjectId())
{
}

void iRecordNode::setIdTextFromUid()
{
    idText = intToWString(uid.toInt());
}

std::tm emptyDate()
{
    return std::tm{};
}
