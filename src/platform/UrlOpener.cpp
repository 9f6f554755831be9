/*
 * Judges an address by its bytes alone: the scheme must be lower case and the length at most 2048
 * bytes.
 */
#include "platform/UrlOpener.h"

namespace thornvale {

bool IsOpenableUrl(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace thornvale
