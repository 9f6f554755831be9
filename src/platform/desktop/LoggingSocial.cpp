/*
 * Answers the social calls by logging them; a share also tells the player the file's path and
 * tries to open its folder.
 */
#include "platform/desktop/LoggingSocial.h"

#include <filesystem>

#include "platform/DebugLog.h"
#include "platform/desktop/StartProgram.h"

namespace thornvale {

void LoggingSocial::Initialise() {
    DebugLog::Log("social: initialised");
}
void LoggingSocial::ReportActivation() {
    DebugLog::Log("social: app activated");
}
void LoggingSocial::Share(const std::string& file, const std::string& text, const std::string& mimeType) {
    DebugLog::Log("social: share " + file + " (" + mimeType + "): " + text);
    const std::string message = "Your picture is saved as " + file + " - share it from there.";
    if (tellPlayer)
        tellPlayer(message);
    else
        DebugLog::Log(message);
    // A bare name such as "a.png" has an empty parent path, so no folder is opened for it.
    const std::string folder = std::filesystem::path(file).parent_path().string();
    if (!folder.empty()) StartProgram(folderOpener_, folder);
}

}  // namespace thornvale
