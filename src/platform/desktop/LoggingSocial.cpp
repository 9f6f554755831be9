#include "platform/desktop/LoggingSocial.h"

#include "platform/DebugLog.h"

namespace thornvale {

void LoggingSocial::Initialise() {
    DebugLog::Log("social: initialised");
}
void LoggingSocial::ReportActivation() {
    DebugLog::Log("social: app activated");
}
void LoggingSocial::Share(const std::string& file, const std::string& text, const std::string& mimeType) {
    DebugLog::Log("social: share " + file + " (" + mimeType + "): " + text);
}

}  // namespace thornvale
