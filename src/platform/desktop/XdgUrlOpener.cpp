/*
 * Passes an accepted address to the helper program, and shows or logs it when the helper does not
 * start.
 */
#include "platform/desktop/XdgUrlOpener.h"

#include "platform/DebugLog.h"
#include "platform/desktop/StartProgram.h"

namespace thornvale {

bool XdgUrlOpener::Open(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        DebugLog::LogWarning("refused to open an address that is not http(s): " + url);
        return false;
    }
    if (StartProgram(program_, url)) return true;
    if (showAddress)
        showAddress(url);
    else
        DebugLog::Log("open this address in a browser: " + url);
    // True also when the address was only shown or logged.
    return true;
}

}  // namespace thornvale
