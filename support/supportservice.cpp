/*
 * Keeps one replaceable pointer to the service in use; when none is installed, a built-in HTTP
 * service, created on first use, answers instead.
 */
#include "support/supportservice.h"

#include "support/httpsupportservice.h"

namespace {

SupportService *&installed()
{
    static SupportService *service = nullptr;
    return service;
}

} // namespace

SupportService &supportService()
{
    static HttpSupportService builtIn;
    return installed() ? *installed() : builtIn;
}

SupportService *setSupportService(SupportService *service)
{
    SupportService *previous = installed();
    installed() = service;
    return previous;
}
