// The Windows headers as the backend includes them: without the rarely used
// parts and without the min/max macros, and without the ReplaceFile macro that
// would rename platform::ReplaceFile to ReplaceFileA.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#undef ReplaceFile
