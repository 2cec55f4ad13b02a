/*
 * Writes one stored usage action when sigWrite fires, then schedules its own deletion; deleteLater
 * lets the running signal delivery finish before the object goes.
 */
#include "core/usage/UEActionWriter.h"

#include "core/usage/StatProbeApi.h"

CUEActionWriter::CUEActionWriter(const wchar_t* category, const wchar_t* action, uint64_t value, int count)
    : m_category(category ? category : L""), m_action(action ? action : L""), m_value(value), m_count(count)
{
    connect(this, &CUEActionWriter::sigWrite, this, &CUEActionWriter::onWriteValue);
}

void CUEActionWriter::onWriteValue()
{
    CStatProbeApi::instance()->writeAction(m_category.c_str(), m_action.c_str(), m_value, m_count);
    deleteLater();
}
