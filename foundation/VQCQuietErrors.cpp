/*
 * The constructor replaces the process error mode; the destructor restores the saved one.
 */
#include "foundation/VQCQuietErrors.h"

#include "platform/files/Files.h"

VQCQuietErrors::VQCQuietErrors() : m_OldMode(win::SetErrorMode(win::SEM_FAILCRITICALERRORS)) {}
VQCQuietErrors::~VQCQuietErrors() { win::SetErrorMode(m_OldMode); }
