#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "framework/mono_singleton.h"

namespace Vorn {

// The developers' log capture: once started, every engine log line is appended to
// "outLog.txt" (one frame later), and errors and exceptions are kept, with their stacks, as the
// last 21 screen lines.
class DebugLogger : public TMonoSingleton<DebugLogger> {
public:
    static constexpr std::string_view kMonoSingletonPath = "[Tools]/DebugLogger";
    static constexpr int MAX_DUMP_STACK_LINE = 6;
    static constexpr std::size_t kMaxScreenLines = 21;

    ~DebugLogger() override;

    // Starts the capture into `dumpPath` (the persistent data folder when empty); a file capture
    // begins a new file.
    void InitDebuggerLog(const std::string& dumpPath, bool dump2File, bool dump2Screen);

    // Logs the caller's stack as three warnings (below the fixed log level, so unseen).
    static void DumpStack();
    // The frames DumpStack writes of a trace that begins with its own frame: frames 1 to 5,
    // one a line.
    static std::string CallerFrames(const std::string& trace);

    void HandleLog(const std::string& logString, const std::string& stackTrace,
                   engine::LogType type);
    // Joins the texts with ", " into one screen line.
    static void SaveLog(const std::vector<std::string>& objs);

    // The screen lines, oldest first, and the lines still waiting for the file.
    static const std::deque<std::string>& lines();
    static const std::vector<std::string>& pendingFileLines();

    const std::string& outPath() const { return m_Outpath; }
    // Whether an on-screen overlay should show lines().
    bool dump2Screen() const { return m_Dump2Screen; }

protected:
    void Update() override;

private:
    void WritePendingLines();

    bool m_Dump2Screen = true;
    bool m_Dump2File = true;
    std::string m_Outpath;
    int m_logHandle = 0;
    bool m_writeFailed = false;
};

}  // namespace Vorn
