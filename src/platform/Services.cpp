/*
 * Keeps one process-wide set of services, built on first use; Reset assigns over it, so references
 * to it stay valid.
 */
#include "platform/Services.h"

#include "platform/AdService.h"
#include "platform/EventLogSink.h"
#include "platform/PreferenceStore.h"
#include "platform/Resources.h"

namespace thornvale {

Services& Services::Installed() {
    static Services installed;
    return installed;
}

void Services::Reset() {
    Installed() = Services{};
}

}  // namespace thornvale
