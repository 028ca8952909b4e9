// The chart reader. Lines end at CR, LF, CR LF or LF CR; a line longer than the 1023 characters the
// original's line buffer holds is read as several lines, as that buffer read it. Numbers are read
// as `sscanf` reads them: leading blanks, a sign, digits; a field without digits is left as it was.
#include "minigame/chart.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace qeli::minigame {

namespace {

constexpr size_t kLineBufferChars = 1023;

int32_t saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// One `%d`/`%ld` field from the front of `text`, which moves past it. Values past the 32-bit range
// are held at its ends rather than wrapping.
std::optional<int64_t> readNumber(std::string_view& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\v' || text[i] == '\f')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t digits = i;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{1} << 40);
    if (i == digits) return std::nullopt;
    text.remove_prefix(i);
    return saturated(negative ? -value : value);
}

bool takePrefix(std::string_view& line, std::string_view prefix) {
    if (!line.starts_with(prefix)) return false;
    line.remove_prefix(prefix.size());
    return true;
}

class ChartReader {
public:
    void readLine(std::string_view line);
    Chart finish();

private:
    void readNote(std::string_view line);

    Chart m_chart;
    int64_t m_startDelay = 0;
    int64_t m_latestNote = 0;
    bool m_totalTimeGiven = false;
};

void ChartReader::readLine(std::string_view line) {
    if (takePrefix(line, "BackGraphicType,")) {
        if (auto v = readNumber(line)) m_chart.background = saturated(*v);
    } else if (takePrefix(line, "SoundFile,")) {
        m_chart.soundFile = std::string(line);
    } else if (takePrefix(line, "SuccessBorder,")) {
        if (auto v = readNumber(line)) m_chart.successBorder = saturated(*v);
    } else if (takePrefix(line, "MusicTotalTime,")) {
        if (auto v = readNumber(line)) {
            m_chart.totalTime = saturated(*v);
            m_totalTimeGiven = true;
        }
    } else if (takePrefix(line, "StartDelay,")) {
        if (auto v = readNumber(line)) m_startDelay = *v;
    } else {
        readNote(line);
    }
}

void ChartReader::readNote(std::string_view line) {
    const auto lane = readNumber(line);
    if (!lane || !takePrefix(line, ",")) return;
    const auto time = readNumber(line);
    if (!time) return;
    std::optional<int64_t> special;
    if (takePrefix(line, ",")) special = readNumber(line);
    if (*lane < 1 || *lane > kLaneCount || *time == 0) return;
    auto& notes = m_chart.lanes[size_t(*lane - 1)];
    if (notes.size() >= kMaxNotesPerLane) return;
    notes.push_back({saturated(*time + m_startDelay), special.value_or(0) == 1});
    m_latestNote = std::max(m_latestNote, *time);
}

Chart ChartReader::finish() {
    if (!m_totalTimeGiven) m_chart.totalTime = saturated(m_startDelay + m_latestNote + 5000);
    return std::move(m_chart);
}

}  // namespace

Chart parseChart(std::span<const uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ChartReader reader;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        for (size_t piece = start; piece < end; piece += kLineBufferChars)
            reader.readLine(text.substr(piece, std::min(kLineBufferChars, end - piece)));
        start = end + 1;
    }
    return reader.finish();
}

}  // namespace qeli::minigame
