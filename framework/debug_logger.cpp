/*
 * Collects engine log entries in two process-wide lists: a queue of messages for the log file, and
 * a bounded list of recent lines that receives errors and exceptions with their stack traces.
 * InitDebuggerLog chooses the outputs and subscribes HandleLog, which fills the lists; Update then
 * writes the queue to the file. Nothing is captured until InitDebuggerLog has run with at least
 * one output on.
 */
#include "framework/debug_logger.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/application.h"
#include "framework/log.h"

namespace Vorn {
namespace {

constexpr const char* kFileName = "/outLog.txt";

// The lists shared by the whole process.
class CaptureState : public TSingleton<CaptureState> {
public:
    std::deque<std::string> m_Lines;
    // Messages waiting for the file in order of arrival; each leaves only after it has been
    // written.
    std::vector<std::string> m_WriteTxt;
};

}  // namespace

DebugLogger::~DebugLogger() {
    // The subscribed function captures this object, so it must not outlive it; a zero handle means
    // none was subscribed.
    if (m_logHandle != 0) {
        engine::Log::Unsubscribe(m_logHandle);
    }
}

void DebugLogger::InitDebuggerLog(const std::string& dumpPath, bool dump2File, bool dump2Screen) {
    Log::i("Init[DebugLogger]");
    m_Dump2File = dump2File;
    m_Dump2Screen = dump2Screen;
    const std::string folder =
        dumpPath.empty() ? engine::Application::persistentDataPath() : dumpPath;
    m_Outpath = folder + kFileName;
    Log::i("日志记录文件：{0}", m_Outpath);
    if (!dump2File && !dump2Screen) {
        return;
    }
    // Starts a new file. A failed removal is ignored, and new lines are then appended to the old
    // content.
    if (dump2File) {
        std::error_code ignored;
        std::filesystem::remove(m_Outpath, ignored);
    }
    // A repeated call changes the outputs but keeps the one subscription, so entries are not
    // handled twice.
    if (m_logHandle == 0) {
        m_logHandle = engine::Log::Subscribe([this](const engine::LogEntry& entry) {
            HandleLog(entry.message, entry.stackTrace, entry.type);
        });
    }
}

// The skipped first frame counts towards the limit, so at most MAX_DUMP_STACK_LINE - 1 frames are
// returned.
std::string DebugLogger::CallerFrames(const std::string& trace) {
    std::istringstream frames(trace);
    std::string text;
    std::string frame;
    for (int line = 0; line < MAX_DUMP_STACK_LINE && std::getline(frames, frame); ++line) {
        // The first frame is this function.
        if (line > 0) {
            text += frame + "\n";
        }
    }
    return text;
}

void DebugLogger::DumpStack() {
    const std::string text = CallerFrames(engine::Log::CaptureStackTrace());
    if (!text.empty()) {
        Log::w("********** BEGIN STACK **********");
        Log::w(text);
        Log::w("**********  END STACK **********");
    }
}

void DebugLogger::HandleLog(const std::string& logString, const std::string& stackTrace,
                            engine::LogType type) {
    if (m_Dump2File) {
        CaptureState::S().m_WriteTxt.push_back(logString);
    }
    if (type == engine::LogType::Error || type == engine::LogType::Exception) {
        // Message and trace are stored separately, so one error takes two places in the bounded
        // list.
        SaveLog({logString});
        SaveLog({stackTrace});
    }
}

void DebugLogger::SaveLog(const std::vector<std::string>& objs) {
    if (!engine::Engine::HasCurrent()) {
        return;
    }
    std::string line;
    for (std::size_t i = 0; i < objs.size(); ++i) {
        line += (i > 0 ? ", " : "") + objs[i];
    }
    std::deque<std::string>& lines = CaptureState::S().m_Lines;
    // Drops the oldest line first, so the list stays within kMaxScreenLines.
    if (lines.size() >= kMaxScreenLines) {
        lines.pop_front();
    }
    lines.push_back(std::move(line));
}

const std::deque<std::string>& DebugLogger::lines() {
    return CaptureState::S().m_Lines;
}

const std::vector<std::string>& DebugLogger::pendingFileLines() {
    return CaptureState::S().m_WriteTxt;
}

void DebugLogger::Update() {
    if (m_Dump2File && !CaptureState::S().m_WriteTxt.empty()) {
        WritePendingLines();
    }
}

void DebugLogger::WritePendingLines() {
    std::vector<std::string>& queue = CaptureState::S().m_WriteTxt;
    // Walks a copy, because erasing shifts the queue and the error logged below can itself add to
    // it through HandleLog.
    const std::vector<std::string> batch = queue;
    for (const std::string& text : batch) {
        std::ofstream file(m_Outpath, std::ios::app | std::ios::binary);
        file << text << '\n';
        // Closing flushes the text, so the check after it also sees a write that fails only then.
        file.close();
        if (!file) {
            // Kept queued for the next frame; reported once, not every frame.
            if (!m_writeFailed) {
                m_writeFailed = true;
                engine::Log::Error("DebugLogger cannot write " + m_Outpath);
            }
            return;
        }
        m_writeFailed = false;
        // Lines go out in queue order, so the first match is the one just written; an equal
        // message further back stays queued.
        queue.erase(std::find(queue.begin(), queue.end(), text));
    }
}

}  // namespace Vorn
